#include "platform/graphics.h"

#include "platform/errors.h"
#include "platform/filename.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cstring>

namespace platform {

namespace {
// Opaque pictures all take one format of 24 bits per pixel, so that drawing
// one onto another is a plain copy of rows.
constexpr QImage::Format Opaque = QImage::Format_RGB888;
} // namespace

TBitmap::TBitmap(int width, int height) : image_(width, height, Opaque) {
    image_.fill(Qt::white);
}

TBitmap TBitmap::Tile(int x, int y, int width, int height) const {
    const QRect part(x, y, width, height);
    // An opaque part inside the picture is its pixels as they are.
    if (!image_.hasAlphaChannel() && image_.rect().contains(part))
        return TBitmap(image_.copy(part).convertToFormat(Opaque));
    TBitmap tile(width, height);
    QPainter painter(&tile.image_);
    painter.drawImage(-x, -y, image_);
    return tile;
}

TBitmap TBitmap::LoadFromFile(const QString &fileName) {
    const QString path = ResolveFileName(fileName);
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw PictureError(QStringLiteral("Obrázok \"%1\" sa nepodarilo načítať: súbor neexistuje.")
                               .arg(fileName));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PictureError(
            QStringLiteral("Obrázok \"%1\" sa nepodarilo načítať: súbor sa nedá otvoriť.")
                .arg(fileName));
    // A BMP goes straight to Qt's own reader: letting it guess the format asks
    // every image plugin, which loads them all (and libjpeg) at start-up.
    const bool bmp = file.peek(2) == "BM";
    QImageReader reader(&file, bmp ? QByteArrayLiteral("bmp") : QByteArray());
    reader.setAutoDetectImageFormat(!bmp);
    QImage image = reader.read();
    if (image.isNull()) {
        const QString why = reader.error() == QImageReader::FileNotFoundError ||
                                    reader.error() == QImageReader::DeviceError
                                ? QStringLiteral("súbor sa nedá otvoriť")
                                : QStringLiteral("súbor nie je obrázok alebo je poškodený");
        throw PictureError(
            QStringLiteral("Obrázok \"%1\" sa nepodarilo načítať: %2.").arg(fileName, why));
    }
    // Opaque pictures in another format are converted once here, so that every
    // later draw is a plain copy instead of a conversion of each pixel.
    if (!image.hasAlphaChannel() && image.format() != Opaque)
        image.convertTo(Opaque);
    return TBitmap(std::move(image));
}

void TCanvas::changed(const QRect &rect) {
    const QRect visible = rect.intersected(target_->rect());
    if (OnChange && !visible.isEmpty())
        OnChange(visible);
}

void TCanvas::Draw(int x, int y, const TBitmap &bitmap) {
    if (bitmap.Empty())
        return;
    const QImage &picture = bitmap.Image();
    const QRect placed = QRect(x, y, picture.width(), picture.height()) & target_->rect();
    if (placed.isEmpty())
        return;
    if (picture.format() != target_->format() || picture.hasAlphaChannel()) {
        {
            QPainter painter(target_);
            painter.drawImage(x, y, picture);
        }
        changed(placed);
        return;
    }
    // The same opaque format: plain row copies, and rows that already hold
    // these pixels are left alone, so that only a real change is reported.
    const int bytesPerPixel = picture.depth() / 8;
    const size_t rowBytes = size_t(placed.width()) * size_t(bytesPerPixel);
    bool differs = false;
    for (int row = placed.top(); row <= placed.bottom(); ++row) {
        const uchar *from = picture.constScanLine(row - y) + (placed.left() - x) * bytesPerPixel;
        const uchar *now = target_->constScanLine(row) + placed.left() * bytesPerPixel;
        if (std::memcmp(from, now, rowBytes) == 0)
            continue;
        std::memcpy(target_->scanLine(row) + placed.left() * bytesPerPixel, from, rowBytes);
        differs = true;
    }
    if (differs)
        changed(placed);
}

void TCanvas::FillRect(const QRect &rect) {
    {
        QPainter painter(target_);
        painter.fillRect(rect, brush_);
    }
    changed(rect);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const QRect rect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
    if (rect.isEmpty())
        return;
    {
        // A one-pixel outline in the pen colour around a brush-coloured inside,
        // made of two solid fills: on a 24-bit surface a stroked outline goes
        // through the generic span path, which costs many times more.
        QPainter painter(target_);
        painter.fillRect(rect, pen_);
        const QRect inside = rect.adjusted(1, 1, -1, -1);
        if (!inside.isEmpty())
            painter.fillRect(inside, brush_);
    }
    changed(rect);
}

} // namespace platform
