#include "platform/core/picture.h"

#include "platform/core/bmpfile.h"
#include "platform/core/errors.h"

#include <QPainter>
#include <array>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {

TBitmap::TBitmap(int width, int height) : image_(width, height, OpaqueFormat) {
    image_.fill(Qt::white);
}

namespace {

// The part of a picture on a white ground, as TBitmap::Tile describes it.
QImage cut(const QImage &image, const QRect &part) {
    // An opaque part inside the picture is its pixels as they are.
    if (!image.hasAlphaChannel() && image.rect().contains(part))
        return image.copy(part).convertToFormat(OpaqueFormat);
    QImage tile(part.size(), OpaqueFormat);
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
    if (once.format() == OpaqueFormat && twice.format() == OpaqueFormat)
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

TBitmap TBitmap::LoadFromFile(const QString &fileName) {
    TBitmap bitmap(ReadPictureFile(fileName));
    bitmap.twice_ = std::make_shared<Twice>();
    bitmap.twice_->file = std::make_shared<Twice::File>();
    bitmap.twice_->file->name = fileName;
    bitmap.twice_->file->size = bitmap.image_.size();
    bitmap.twice_->part = bitmap.image_.rect();
    return bitmap;
}

} // namespace platform
