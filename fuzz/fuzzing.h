#pragma once
// What the fuzz targets share.

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <cstdlib>

// A broken promise aborts, so libFuzzer records the input.
inline void require(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// The template of a temporary folder for `name`: every input is written to a
// file, and memory-backed storage keeps that fast where there is some.
inline QString scratchTemplate(const QString &name) {
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                             ? QStringLiteral("/dev/shm")
                             : QDir::tempPath();
    return base + QLatin1Char('/') + name + QStringLiteral("-XXXXXX");
}
