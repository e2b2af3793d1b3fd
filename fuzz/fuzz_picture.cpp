// Feeds arbitrary bytes as a picture file to TBitmap::LoadFromFile, the reader
// of every card sheet and back. Any broken promise aborts, so libFuzzer records
// the input:
// - a refused file gives a short message that names the file;
// - an accepted one is a picture within the limits (16384 pixels a side);
// - an opaque picture gives exactly the pixels Qt's own reader gives for the
//   same file, whichever way it was read (the program reads the common 24-bit
//   BMP itself, every other kind through Qt).
// Needs no display: only QImage, no application object.

#include "fuzzing.h"
#include "platform/core/errors.h"
#include "platform/core/picture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// A working directory that lives for the whole run.
struct Workspace {
    QTemporaryDir root{scratchTemplate(QStringLiteral("project1-picture"))};
    Workspace() {
        require(root.isValid(), "temporary folder");
        QDir::setCurrent(root.path());
    }
};

// Longer than any message the program makes about a picture.
constexpr qsizetype MaxMessage = 300;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static Workspace workspace;
    const QString name = QStringLiteral("obrazok.bmp");
    {
        QFile file(name);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "input written");
        require(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size),
                "input written whole");
    }
    try {
        const platform::TBitmap picture = platform::TBitmap::LoadFromFile(name);
        const QImage &image = picture.Image();
        require(!image.isNull() && image.width() <= 16384 && image.height() <= 16384,
                "an accepted picture is within the limits");
        if (image.hasAlphaChannel())
            return 0;
        // Read as the program reads: a BMP by Qt's BMP reader, else by its guess.
        QImageReader qt(name);
        if (QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).startsWith("BM")) {
            qt.setFormat("bmp");
            qt.setAutoDetectImageFormat(false);
        }
        qt.setAllocationLimit(64);
        const QImage expected = qt.read();
        // Qt decodes a cut file without a word; the program refuses it first.
        if (!expected.isNull() && !expected.hasAlphaChannel())
            require(expected.convertToFormat(image.format()) == image,
                    "the same pixels as Qt's reader");
    } catch (const platform::PictureError &error) {
        require(error.message().size() <= MaxMessage, "a short message");
        require(error.message().contains(name), "the message names the file");
    }
    return 0;
}
