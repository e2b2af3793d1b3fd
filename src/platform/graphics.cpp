#include "platform/graphics.h"

#include "platform/errors.h"
#include "platform/filename.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace platform {

TBitmap::TBitmap(int width, int height) : image_(width, height, QImage::Format_RGB888) {
    image_.fill(Qt::white);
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
    // Opaque pictures take the faces' own format once here, so that every later
    // draw is a plain copy instead of a conversion of each pixel.
    if (!image.hasAlphaChannel() && image.format() != QImage::Format_RGB888)
        image.convertTo(QImage::Format_RGB888);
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
    {
        QPainter painter(target_);
        painter.drawImage(x, y, bitmap.Image());
    }
    changed(QRect(x, y, bitmap.Width(), bitmap.Height()));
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
