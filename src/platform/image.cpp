#include "platform/image.h"

#include "platform/paintbands.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cstring>

namespace platform {

QImage BlankPicture(const QSize &size, qreal scale) {
    if (scale == 1)
        return TBitmap(size.width(), size.height()).Image();
    QImage picture = TBitmap(qRound(size.width() * scale), qRound(size.height() * scale)).Image();
    picture.setDevicePixelRatio(scale);
    return picture;
}

TImage::TImage(QWidget *parent) : QWidget(parent) {}

TImage::~TImage() = default;

TCanvas *TImage::Canvas() {
    return Canvas(QImage());
}

TCanvas *TImage::Canvas(QImage blank) {
    if (!canvas_) {
        const qreal scale = devicePixelRatioF();
        const QSize part = blank.deviceIndependentSize().toSize();
        const bool fits = !blank.isNull() && blank.devicePixelRatio() == scale &&
                          part.height() == height() && part.width() <= width();
        picture_ = fits ? std::move(blank) : BlankPicture(size(), scale);
        canvasSize_ = size();
        canvas_ = std::make_unique<TCanvas>(&picture_, canvasSize_, [this] { makeWhole(); });
        canvas_->OnChange = [this](const QRect &rect) {
            changed_ += rect;
            update(rect);
            emit pictureChanged(rect);
        };
    }
    return canvas_.get();
}

const QImage &TImage::Picture() const {
    makeWhole();
    return picture_;
}

void TImage::makeWhole() const {
    if (!canvas_ || picture_.deviceIndependentSize().toSize() == canvasSize_)
        return;
    QImage whole = BlankPicture(canvasSize_, picture_.devicePixelRatio());
    const qsizetype rowBytes = qsizetype(picture_.width()) * (picture_.depth() / 8);
    for (int row = 0; row < picture_.height(); ++row)
        std::memcpy(whole.scanLine(row), picture_.constScanLine(row), size_t(rowBytes));
    picture_ = std::move(whole);
}

void TImage::SetPicture(const QImage &picture, std::function<QImage()> readDouble) {
    // A preview never has a canvas; the two uses do not mix.
    Q_ASSERT(!canvas_);
    picture_ = picture;
    readDouble_ = std::move(readDouble);
    double_ = QImage();
    update();
}

void TImage::RepaintChanged() {
    const QRegion region = changed_ & rect();
    changed_ = QRegion();
    if (!region.isEmpty())
        repaint(region);
}

void TImage::followScale() {
    const qreal scale = devicePixelRatioF();
    if (canvas_ && picture_.devicePixelRatio() != scale) {
        picture_ = BlankPicture(canvasSize_, scale);
        changed_ = QRegion();
        update();
        emit scaleChanged();
    }
    if (readDouble_ && scale > 1) {
        QImage picture = std::exchange(readDouble_, {})();
        if (!picture.isNull() && picture.size() == picture_.size() * 2) {
            picture.setDevicePixelRatio(2);
            double_ = std::move(picture);
        }
    }
}

bool TImage::event(QEvent *event) {
    // Sent to every widget of a window that came to another screen.
    if (event->type() == QEvent::ScreenChangeInternal)
        followScale();
    return QWidget::event(event);
}

void TImage::paintEvent(QPaintEvent *event) {
    // A ratio can also change on the same screen; a repaint always follows.
    followScale();
    changed_ -= event->region();
    const QImage &shown = double_.isNull() ? picture_ : double_;
    if (shown.isNull())
        return;
    QPainter painter(this);
    const qreal ratio = shown.devicePixelRatio();
    const QRect area =
        event->rect().intersected(QRect(QPoint(0, 0), shown.deviceIndependentSize().toSize()));
    if (canvas_) {
        // Past the part of the picture made so far it is white.
        const int made = int(picture_.deviceIndependentSize().width());
        const QRect white =
            event->rect() & QRect(made, 0, canvasSize_.width() - made, canvasSize_.height());
        if (!white.isEmpty())
            painter.fillRect(white, Qt::white);
    }
    const auto draw = [&](const QRect &part) {
        if (ratio == 1)
            painter.drawImage(part.topLeft(), shown, part);
        else
            painter.drawImage(QRectF(part), shown,
                              QRectF(part.x() * ratio, part.y() * ratio, part.width() * ratio,
                                     part.height() * ratio));
    };
    // Pixel for pixel where the picture has the screen's ratio, smoothly scaled
    // where it has not (a preview's double at 1.5): that in one draw, whose
    // filter reads across the whole area.
    if (ratio != 1 && ratio != devicePixelRatioF()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        draw(area);
        return;
    }
    PaintInBands(painter, area, [&] { draw(area); });
}

void TImage::mousePressEvent(QMouseEvent *event) {
    // Qt grabs the mouse for the widget under the press until every button is
    // up; only the left button is meant to capture, which mouseReleaseEvent honours.
    if (event->button() == Qt::LeftButton)
        leftCaptured_ = true;
    const QPoint p = event->position().toPoint();
    emit mousePressed(event->button(), event->buttons(), p.x(), p.y());
}

void TImage::mouseReleaseEvent(QMouseEvent *event) {
    const bool captured = leftCaptured_;
    if (event->button() == Qt::LeftButton)
        leftCaptured_ = false;
    const QPoint p = event->position().toPoint();
    if (captured || rect().contains(p))
        emit mouseReleased(event->button(), event->buttons(), p.x(), p.y());
}

} // namespace platform
