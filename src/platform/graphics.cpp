#include "platform/graphics.h"

#include "platform/errors.h"
#include "platform/fileaccess.h"
#include "platform/filename.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace {
// Opaque pictures all take one format of 24 bits per pixel, so that drawing
// one onto another is a plain copy of rows.
constexpr QImage::Format Opaque = QImage::Format_RGB888;
} // namespace

TBitmap::TBitmap(int width, int height) : image_(width, height, Opaque) {
    image_.fill(Qt::white);
}

namespace {

// The part of a picture on a white ground, as TBitmap::Tile describes it.
QImage cut(const QImage &image, const QRect &part) {
    // An opaque part inside the picture is its pixels as they are.
    if (!image.hasAlphaChannel() && image.rect().contains(part))
        return image.copy(part).convertToFormat(Opaque);
    QImage tile(part.size(), Opaque);
    tile.fill(Qt::white);
    QPainter painter(&tile);
    painter.drawImage(-part.x(), -part.y(), image);
    return tile;
}

} // namespace

// Where a picture's double comes from, shared by the picture's copies.
struct TBitmap::Twice {
    // The double of one picture file, read once for every picture cut from it.
    struct File {
        QString name; // the picture's own
        QSize size;   // the picture's own
        std::once_flag read;
        QImage image; // null when missing, unreadable or not twice the size

        const QImage &Read() {
            std::call_once(read, [this] {
                try {
                    QImage twice = LoadFromFile(DoubleName(name)).image_;
                    if (twice.size() == size * 2)
                        image = std::move(twice);
                } catch (const Error &) {
                    // Only an extra: the picture itself is drawn instead.
                }
            });
            return image;
        }
    };

    std::mutex mutex;
    std::shared_ptr<File> file; // until the double is looked at
    QRect part;                 // this picture's part of the file's picture
    bool looked = false;
    QImage image; // once looked at: the double, or null
};

namespace {
QRect twice(const QRect &rect) {
    return QRect(rect.topLeft() * 2, rect.size() * 2);
}
} // namespace

const QImage &TBitmap::Double() const {
    static const QImage none;
    if (!twice_)
        return none;
    Twice &t = *twice_;
    const std::lock_guard lock(t.mutex);
    if (!t.looked) {
        const QImage &whole = t.file->Read();
        if (!whole.isNull()) {
            QImage part =
                t.part == QRect(QPoint(0, 0), t.file->size) ? whole : cut(whole, twice(t.part));
            if (SameAtDouble(image_, part))
                t.image = std::move(part);
        }
        t.looked = true;
        t.file.reset();
    }
    return t.image;
}

void TBitmap::Prepare(qreal scale) const {
    if (scale > 1)
        Double();
}

TBitmap TBitmap::Tile(int x, int y, int width, int height) const {
    const QRect part(x, y, width, height);
    TBitmap tile(cut(image_, part));
    if (!twice_)
        return tile;
    tile.twice_ = std::make_shared<Twice>();
    Twice &t = *twice_;
    const std::lock_guard lock(t.mutex);
    if (t.looked) {
        tile.twice_->looked = true;
        if (!t.image.isNull())
            tile.twice_->image = cut(t.image, twice(part));
    } else {
        tile.twice_->file = t.file;
        tile.twice_->part = part.translated(t.part.topLeft());
    }
    return tile;
}

QString TBitmap::DoubleName(const QString &fileName) {
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype at = dot > slash + 1 ? dot : fileName.size();
    return QString(fileName).insert(at, QStringLiteral("@2x"));
}

namespace {

// SameAtDouble over two pictures of one format, whose pixels `pixel` reads:
// pixel(row, x) gives the red, green, blue and alpha of pixel x of a row.
template <typename Pixel> bool sameAtDouble(const QImage &a, const QImage &b, Pixel pixel) {
    // Drawn anew at twice the size, a picture's edges and fine lines fall on
    // other pixels (up to 190 of 255 apart in the shipped cards), but each
    // square of them keeps its colour (to 22 of 255 in the shipped cards, 3 on
    // average over a picture's squares).
    constexpr int Square = 10;
    constexpr int Tolerance = 32;
    constexpr int AverageTolerance = 6;
    const int width = a.width();
    const int columns = (width + Square - 1) / Square;
    std::vector<std::array<qint64, 4>> sums(static_cast<size_t>(columns));
    double total = 0; // of each square's largest difference of a channel
    int squares = 0;
    for (int top = 0; top < a.height(); top += Square) {
        const int bottom = std::min(top + Square, a.height());
        std::fill(sums.begin(), sums.end(), std::array<qint64, 4>{});
        for (int y = top; y < bottom; ++y) {
            const uchar *once = a.constScanLine(y);
            const uchar *twice[] = {b.constScanLine(2 * y), b.constScanLine(2 * y + 1)};
            for (int x = 0; x < width; ++x) {
                std::array<qint64, 4> &sum = sums[size_t(x / Square)];
                const std::array<int, 4> p = pixel(once, x);
                const std::array<int, 4> q[] = {pixel(twice[0], 2 * x), pixel(twice[0], 2 * x + 1),
                                                pixel(twice[1], 2 * x), pixel(twice[1], 2 * x + 1)};
                for (size_t c = 0; c < 4; ++c)
                    sum[c] += 4 * p[c] - q[0][c] - q[1][c] - q[2][c] - q[3][c];
            }
        }
        for (int column = 0; column < columns; ++column) {
            // Four times the pixels: the sums are of 2 x 2 pixels each.
            const qint64 pixels =
                4 * qint64(std::min(Square, width - column * Square)) * (bottom - top);
            qint64 largest = 0;
            for (const qint64 sum : sums[size_t(column)])
                largest = std::max(largest, std::abs(sum));
            if (largest > Tolerance * pixels)
                return false;
            total += double(largest) / double(pixels);
            ++squares;
        }
    }
    return total <= AverageTolerance * squares;
}

} // namespace

bool SameAtDouble(const QImage &once, const QImage &twice) {
    if (once.isNull() || twice.size() != once.size() * 2)
        return false;
    // Every sheet and back is read as 24 bits per pixel: compared as it is.
    if (once.format() == Opaque && twice.format() == Opaque)
        return sameAtDouble(once, twice, [](const uchar *row, int x) {
            const uchar *p = row + 3 * x;
            return std::array<int, 4>{p[0], p[1], p[2], 255};
        });
    constexpr QImage::Format Premultiplied = QImage::Format_ARGB32_Premultiplied;
    return sameAtDouble(once.convertToFormat(Premultiplied), twice.convertToFormat(Premultiplied),
                        [](const uchar *row, int x) {
                            const QRgb p = reinterpret_cast<const QRgb *>(row)[x];
                            return std::array<int, 4>{qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
                        });
}

PartMadePicture::PartMadePicture(QImage picture, int width)
    : image_(std::move(picture)), width_(width) {}

QImage &PartMadePicture::Whole() {
    if (MadeWidth() >= width_)
        return image_;
    const qreal scale = image_.devicePixelRatio();
    QImage whole(qRound(width_ * scale), image_.height(), image_.format());
    whole.setDevicePixelRatio(scale);
    whole.fill(Qt::white);
    const size_t rowBytes = size_t(image_.width()) * size_t(image_.depth() / 8);
    for (int row = 0; row < image_.height(); ++row)
        std::memcpy(whole.scanLine(row), image_.constScanLine(row), rowBytes);
    image_ = std::move(whole);
    return image_;
}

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
    QImage picture(int(b.width), int(rows), Opaque);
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

TBitmap TBitmap::LoadFromFile(const QString &fileName) {
    QFile file;
    QImageReader reader;
    const BmpHeader header = openPicture(fileName, file, reader);
    const auto withDouble = [&fileName](QImage image) {
        TBitmap bitmap(std::move(image));
        bitmap.twice_ = std::make_shared<Twice>();
        bitmap.twice_->file = std::make_shared<Twice::File>();
        bitmap.twice_->file->name = fileName;
        bitmap.twice_->file->size = bitmap.image_.size();
        bitmap.twice_->part = bitmap.image_.rect();
        return bitmap;
    };
    if (QImage image; readPlainBmp(fileName, file, header, image))
        return withDouble(std::move(image));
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
    if (!image.hasAlphaChannel() && image.format() != Opaque)
        image.convertTo(Opaque);
    return withDouble(std::move(image));
}

QRect TCanvas::bounds() const {
    const QSize made = image().deviceIndependentSize().toSize();
    return QRect(0, 0, partMade_ ? partMade_->Width() : made.width(), made.height());
}

QImage &TCanvas::reach(const QRect &rect) {
    if (!partMade_)
        return *target_;
    if (!rect.isEmpty() && rect.right() >= partMade_->MadeWidth())
        return partMade_->Whole();
    return partMade_->Made();
}

void TCanvas::changed(const QRect &rect) {
    const QRect visible = rect.intersected(bounds());
    if (OnChange && !visible.isEmpty())
        OnChange(visible);
}

namespace {

// The pixels of a bitmap for `size` pixels of a surface: the picture itself at
// scale 1, its double at scale 2, else the better of the two scaled.
QImage pixelsFor(const TBitmap &bitmap, const QSize &size) {
    const QImage &image = bitmap.Image();
    if (size == image.size())
        return image;
    const QImage &source = bitmap.Double().isNull() ? image : bitmap.Double();
    if (size == source.size())
        return source;
    const bool whole = size.width() % source.width() == 0 && size.height() % source.height() == 0 &&
                       size.width() / source.width() == size.height() / source.height();
    QImage scaled = source.scaled(size, Qt::IgnoreAspectRatio,
                                  whole ? Qt::FastTransformation : Qt::SmoothTransformation);
    if (!scaled.hasAlphaChannel() && scaled.format() != Opaque)
        scaled.convertTo(Opaque);
    return scaled;
}

} // namespace

void TCanvas::Draw(int x, int y, const TBitmap &bitmap) {
    if (bitmap.Empty())
        return;
    const QRect placed = QRect(x, y, bitmap.Width(), bitmap.Height()) & bounds();
    if (placed.isEmpty())
        return;
    QImage &target = reach(placed);
    // The picture's corners on the surface's own pixels.
    const qreal scale = Scale();
    const QPoint from(qRound(x * scale), qRound(y * scale));
    const QPoint to(qRound((x + bitmap.Width()) * scale), qRound((y + bitmap.Height()) * scale));
    QImage picture = pixelsFor(bitmap, QSize(to.x() - from.x(), to.y() - from.y()));
    if (picture.format() != target.format() || picture.hasAlphaChannel()) {
        {
            // The picture replaces the pixels under it: a back with transparent
            // parts must still hide the face it covers.
            picture.setDevicePixelRatio(scale);
            QPainter painter(&target);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPointF(from) / scale, picture);
        }
        changed(placed);
        return;
    }
    // The same opaque format: plain row copies, and rows that already hold
    // these pixels are left alone, so that only a real change is reported.
    const QRect pixels = QRect(from, picture.size()) & target.rect();
    const int bytesPerPixel = picture.depth() / 8;
    const size_t rowBytes = size_t(pixels.width()) * size_t(bytesPerPixel);
    bool differs = false;
    for (int row = pixels.top(); row <= pixels.bottom(); ++row) {
        const uchar *source =
            picture.constScanLine(row - from.y()) + (pixels.left() - from.x()) * bytesPerPixel;
        const uchar *now = target.constScanLine(row) + pixels.left() * bytesPerPixel;
        if (std::memcmp(source, now, rowBytes) == 0)
            continue;
        std::memcpy(target.scanLine(row) + pixels.left() * bytesPerPixel, source, rowBytes);
        differs = true;
    }
    if (differs)
        changed(placed);
}

void TCanvas::FillRect(const QRect &rect) {
    QImage &target = reach(rect & bounds());
    {
        QPainter painter(&target);
        painter.fillRect(rect, brush_);
    }
    changed(rect);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const QRect rect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
    if (rect.isEmpty())
        return;
    QImage &target = reach(rect & bounds());
    {
        // A one-pixel outline in the pen colour around a brush-coloured inside,
        // made of two solid fills: on a 24-bit surface a stroked outline goes
        // through the generic span path, which costs many times more.
        QPainter painter(&target);
        painter.fillRect(rect, pen_);
        const QRect inside = rect.adjusted(1, 1, -1, -1);
        if (!inside.isEmpty())
            painter.fillRect(inside, brush_);
    }
    changed(rect);
}

} // namespace platform
