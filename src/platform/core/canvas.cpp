#include "platform/core/canvas.h"

#include "platform/core/bmpfile.h"

#include <QPainter>
#include <cstring>

namespace platform {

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
    if (!scaled.hasAlphaChannel() && scaled.format() != OpaqueFormat)
        scaled.convertTo(OpaqueFormat);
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