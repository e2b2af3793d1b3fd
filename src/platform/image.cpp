#include "platform/image.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

TImage::TImage(QWidget *parent) : QWidget(parent) {}

TImage::~TImage() = default;

TCanvas *TImage::Canvas() {
    if (!canvas_) {
        picture_ = TBitmap(width(), height()).Image();
        canvas_ = std::make_unique<TCanvas>(&picture_);
        canvas_->OnChange = [this](const QRect &rect) {
            changed_ += rect;
            update(rect);
            emit pictureChanged(rect);
        };
    }
    return canvas_.get();
}

void TImage::SetPicture(const QImage &picture) {
    // A preview never has a canvas; the two uses do not mix.
    Q_ASSERT(!canvas_);
    picture_ = picture;
    update();
}

void TImage::RepaintChanged() {
    const QRegion region = changed_ & rect();
    changed_ = QRegion();
    if (!region.isEmpty())
        repaint(region);
}

void TImage::paintEvent(QPaintEvent *event) {
    changed_ -= event->region();
    if (picture_.isNull())
        return;
    QPainter painter(this);
    const QRect area = event->rect().intersected(picture_.rect());
    painter.drawImage(area.topLeft(), picture_, area);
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
