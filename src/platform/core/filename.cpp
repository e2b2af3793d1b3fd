/*
 * Finds the file a name means where letter case matters: a name that exists, even as a folder,
 * returns at once; otherwise the first listed file differing only in case wins.
 */
#include "platform/core/filename.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString ResolveFileName(const QString &fileName) {
    const QFileInfo info(fileName);
    if (info.exists() || fileName.isEmpty())
        return fileName;
    const QDir dir = info.dir();
    const QString wanted = info.fileName();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return fileName;
}

} // namespace platform
