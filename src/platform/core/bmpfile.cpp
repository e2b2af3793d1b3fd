#include "platform/core/bmpfile.h"

#include "platform/core/errors.h"
#include "platform/core/fileaccess.h"
#include "platform/core/filename.h"

#include <QFile>
#include <QImageReader>
#include <climits>
#include <cstdlib>

namespace platform {

namespace {

constexpr int MaxSide = 16384;
constexpr qint64 MaxDecodedBytes = 64 * 1024 * 1024;

quint32 le32(const QByteArray &b, int at) {
    return quint32(uchar(b[at])) | quint32(uchar(b[at + 1])) << 8 |
           quint32(uchar(b[at + 2])) << 16 | quint32(uchar(b[at + 3])) << 24;
}

quint16 le16(const QByteArray &b, int at) {
    return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8);
}

// A BMP's headers as Qt reads them: an information header of 40, 64, 108 or
// 124 bytes as Windows' (and OS/2's second), with sides of 32 bits; any other
// as the old one of 12 bytes, with sides of 16 bits and no compression.
struct BmpHeader {
    // The bytes of the file header and the information header Qt reads; 0
    // when the file is too short to tell.
    qint64 headers = 0;
    // Whether the file holds them; the fields below are read only then.
    bool whole = false;
    quint32 infoSize = 0;
    qint64 pixelsAt = 0;
    qint64 width = 0;
    qint64 height = 0; // negative when the rows run top down
    int planes = 0;
    int bits = 0;
    quint32 compression = 0;
    quint32 imageSize = 0;
    quint32 colours = 0;
};

// The headers of the BMP at the file's position, which stays where it is.
BmpHeader peekBmpHeader(QFile &file) {
    BmpHeader b;
    const QByteArray h = file.peek(14 + 40);
    if (h.size() < 14 + 4)
        return b;
    b.infoSize = le32(h, 14);
    const bool windows =
        b.infoSize == 40 || b.infoSize == 64 || b.infoSize == 108 || b.infoSize == 124;
    b.headers = 14 + (windows ? qint64(b.infoSize) : 12);
    // Of a longer header only its first 40 bytes are needed here.
    b.whole = b.headers <= file.size() && h.size() >= std::min<qint64>(b.headers, 14 + 40);
    if (!b.whole)
        return b;
    b.pixelsAt = le32(h, 10);
    if (windows) {
        b.width = qint32(le32(h, 18));
        b.height = qint32(le32(h, 22));
        b.planes = le16(h, 26);
        b.bits = le16(h, 28);
        b.compression = le32(h, 30);
        b.imageSize = le32(h, 34);
        b.colours = le32(h, 46);
    } else {
        b.width = qint16(le16(h, 18));
        b.height = qint16(le16(h, 20));
        b.planes = le16(h, 22);
        b.bits = le16(h, 24);
    }
    return b;
}

// How many bytes the headers say the file holds: the headers, the colour
// masks and palette that follow them, and the pixels from where they start;
// 0 when the file is too short to tell (the decoder then judges it).
qint64 declaredLength(const BmpHeader &b) {
    if (!b.whole)
        return b.headers;
    constexpr quint32 plain = 0, bitFields = 3, alphaBitFields = 6;
    // The masks a 40-byte header leaves to the bytes after it, then the
    // palette of a picture of up to 8 bits a pixel: 3 bytes a colour after
    // the 12-byte header, 4 after any other.
    qint64 extras = 0;
    if (b.infoSize == 40 && b.compression == bitFields)
        extras += 12;
    if (b.infoSize == 40 && b.compression == alphaBitFields)
        extras += 16;
    if (b.bits > 0 && b.bits <= 8)
        extras += qint64(b.colours > 0 ? std::min<quint32>(b.colours, 256) : 1u << b.bits) *
                  (b.infoSize == 12 ? 3 : 4);
    const qint64 rows = std::abs(b.height);
    qint64 pixelsEnd = 0;
    if (b.compression == plain || b.compression == bitFields || b.compression == alphaBitFields) {
        // Sides out of bounds are refused by the size check or by the decoder.
        if (b.width > 0 && b.width <= MaxSide && rows <= MaxSide && b.bits > 0 && b.bits <= 32)
            pixelsEnd = b.pixelsAt + (b.width * b.bits + 31) / 32 * 4 * rows;
    } else {
        pixelsEnd = b.pixelsAt + b.imageSize; // run-length coded: the header gives the size
    }
    return std::max(b.headers + extras, pixelsEnd);
}

// Opens a picture file for `reader` and checks all that can be judged before
// decoding: a regular file, a size within bounds, a BMP as long as its header
// says. Throws PictureError naming the file. Returns a BMP's headers (none for
// another format).
BmpHeader openPicture(const QString &fileName, QFile &file, QImageReader &reader) {
    if (fileName.startsWith(QLatin1Char(':'))) {
        // Carried in the program: no file system to ask.
        file.setFileName(fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw PictureError(
                CannotReadPicture(fileName, QStringLiteral("v programe taký obrázok nie je")));
    } else if (const QString why = OpenRegularFile(file, ResolveFileName(fileName));
               !why.isEmpty()) {
        throw PictureError(CannotReadPicture(fileName, why));
    }
    // A BMP goes straight to Qt's own reader: letting it guess the format asks
    // every image plugin, which loads them all (and libjpeg) at start-up.
    const bool bmp = file.peek(2) == "BM";
    // Read before the reader moves past the headers.
    const BmpHeader header = bmp ? peekBmpHeader(file) : BmpHeader();
    reader.setDevice(&file);
    reader.setFormat(bmp ? QByteArrayLiteral("bmp") : QByteArray());
    reader.setAutoDetectImageFormat(!bmp);
    // The header is read first: a picture far larger than any sheet or back is
    // refused before a pixel is decoded. A BMP's sides are its header's, rows
    // counted whichever way they run (Qt gives a top-down picture's height as
    // negative, a size that is not valid).
    const QSize size = header.whole ? QSize(int(header.width),
                                            int(std::min<qint64>(std::abs(header.height), INT_MAX)))
                                    : reader.size();
    if (size.isValid()) {
        const QPixelFormat pixels = QImage::toPixelFormat(reader.imageFormat());
        const int bitsPerPixel = pixels.bitsPerPixel() > 0 ? int(pixels.bitsPerPixel()) : 32;
        // Any header's sides, up to 2^31 each, multiply without overflow; the
        // bytes are capped far above the limit.
        const double bytes = double(size.width()) * double(size.height()) * bitsPerPixel / 8;
        const qint64 decoded = bytes < 0x1p62 ? qint64(bytes) : qint64(1) << 62;
        if (size.width() > MaxSide || size.height() > MaxSide || decoded > MaxDecodedBytes)
            throw PictureError(CannotReadPicture(
                fileName, QStringLiteral("je príliš veľký, hlavička udáva %1 × %2 bodov (%3 MiB), "
                                         "najviac sa načíta %4 bodov na stranu a %5 MiB")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(decoded / (1024 * 1024))
                              .arg(MaxSide)
                              .arg(MaxDecodedBytes / (1024 * 1024))));
    }
    // Qt decodes a cut BMP without a word, the missing rows left blank, and
    // what lies past the end of a header cut short as garbage.
    if (const qint64 declared = declaredLength(header); declared > file.size())
        throw PictureError(CannotReadPicture(
            fileName, QStringLiteral("súbor je kratší, ako udáva jeho hlavička (má %1 "
                                     "bajtov, hlavička udáva %2)")
                          .arg(file.size())
                          .arg(declared)));
    return header;
}

// A BMP of 24 bits per pixel, uncompressed, with the common 40-byte header:
// what every sheet and back is. Its rows are read straight into the opaque
// format, the bytes of each pixel turned from blue-green-red; Qt's reader
// would take each pixel through 32 bits and a conversion that it hands to
// its thread pool. Any other BMP, and every other format, goes to Qt.
// `b` is what openPicture gave for `file`. Returns false, having read nothing,
// when the picture is not of that kind; throws PictureError naming fileName
// when a row cannot be read.
bool readPlainBmp(const QString &fileName, QFile &file, const BmpHeader &b, QImage &image) {
    const qint64 rows = std::abs(b.height);
    const qint64 rowBytes = (b.width * 24 + 31) / 32 * 4;
    if (!b.whole || b.infoSize != 40 || b.planes != 1 || b.bits != 24 || b.compression != 0 ||
        b.width <= 0 || b.width > MaxSide || rows == 0 || rows > MaxSide || b.pixelsAt < 14 + 40 ||
        b.pixelsAt + rowBytes * rows > file.size())
        return false;
    QImage picture(int(b.width), int(rows), OpaqueFormat);
    if (picture.isNull())
        return false;
    const auto cannotRead = [&] {
        return PictureError(CannotReadPicture(fileName, QStringLiteral("chyba pri čítaní súboru")));
    };
    if (!file.seek(b.pixelsAt))
        throw cannotRead();
    QByteArray row(rowBytes, Qt::Uninitialized);
    for (qint64 i = 0; i < rows; ++i) {
        if (file.read(row.data(), rowBytes) != rowBytes)
            throw cannotRead();
        // Rows run from the bottom up unless the height is negative.
        uchar *to = picture.scanLine(int(b.height > 0 ? rows - 1 - i : i));
        const auto *from = reinterpret_cast<const uchar *>(row.constData());
        for (qint64 x = 0; x < b.width; ++x, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    image = std::move(picture);
    return true;
}

} // namespace

QImage ReadPictureFile(const QString &fileName) {
    QFile file;
    QImageReader reader;
    const BmpHeader header = openPicture(fileName, file, reader);
    if (QImage image; readPlainBmp(fileName, file, header, image))
        return image;
    // A second guard for formats whose header tells no size.
    reader.setAllocationLimit(int(MaxDecodedBytes / (1024 * 1024)));
    QImage image = reader.read();
    if (image.isNull()) {
        const QString why = reader.error() == QImageReader::DeviceError
                                ? QStringLiteral("chyba pri čítaní súboru")
                                : QStringLiteral("súbor nie je obrázok alebo je poškodený");
        throw PictureError(CannotReadPicture(fileName, why));
    }
    // Opaque pictures in another format are converted once here, so that every
    // later draw is a plain copy instead of a conversion of each pixel.
    if (!image.hasAlphaChannel() && image.format() != OpaqueFormat)
        image.convertTo(OpaqueFormat);
    return image;
}

} // namespace platform
