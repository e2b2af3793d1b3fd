// Loads one saved game into a live board, as "Nahrať hru" does, and lays out
// and paints the error box the program would show for it. Prints how long the
// load and the box took and how long the message is; run it under
// /usr/bin/time -v for the peak memory (bench/hostile_files.sh does both).
//   load_saved_game FILE
// The board's pictures are copies of data/ in a scratch working directory.
#include "board/hraunit.h"
#include "platform/core/errors.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: load_saved_game FILE\n");
        return 2;
    }
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QTemporaryDir work;
    for (const char *name : {"kartix1.bmp", "kartix2.bmp", "kartix3.bmp", "pozadie.bmp"})
        QFile::copy(QStringLiteral(DATA_DIR "/") + QLatin1String(name), work.filePath(name));
    QDir::setCurrent(work.path());

    QImage picture(902, 400, QImage::Format_RGB888);
    platform::TCanvas canvas(&picture);
    TPlocha board(5, &canvas, 1000, 1, QStringLiteral("kartix1.bmp"));

    QElapsedTimer clock;
    clock.start();
    QString message;
    try {
        board.Load(file);
    } catch (const platform::Error &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    const qint64 loadMs = clock.restart();

    qint64 boxMs = 0;
    if (!message.isEmpty()) {
        // The box of the error display, shown and painted once.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("project1"), message);
        box.addButton(QStringLiteral("Pokračovať"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("Ukončiť program"), QMessageBox::DestructiveRole);
        box.show();
        QApplication::processEvents();
        box.grab();
        boxMs = clock.elapsed();
    }
    std::printf("load %lld ms, box %lld ms, message %lld characters: %s\n",
                static_cast<long long>(loadMs), static_cast<long long>(boxMs),
                static_cast<long long>(message.size()),
                message.isEmpty() ? "(loaded)" : qPrintable(message.left(160)));
    return 0;
}
