#include "platform/image.h"

#include <QCoreApplication>
#include <QKeyEvent>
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
    if (hasFocus() && !focusFrame_.isEmpty())
        paintFocusFrame(painter);
}

// How far the frame's strokes reach beyond the frame rectangle.
constexpr int FrameOutset = 1;

QRect TImage::frameBounds() const {
    return focusFrame_.adjusted(-FrameOutset, -FrameOutset, FrameOutset, FrameOutset);
}

void TImage::paintFocusFrame(QPainter &painter) const {
    // Yellow inside black, so that it stands out on any face, back or blank cell.
    // Strokes are centred on a path 4 pixels inside the frame: the black one
    // fills the frame's outer 8 pixels and nothing outside it, the yellow one
    // leaves 2 black pixels on either side.
    const QRectF path = QRectF(focusFrame_).adjusted(4, 4, -4, -4);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(path);
    painter.setPen(QPen(Qt::yellow, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(path);
}

void TImage::SetFocusFrame(const QRect &frame) {
    if (frame == focusFrame_)
        return;
    update(frameBounds());
    focusFrame_ = frame;
    update(frameBounds());
}

void TImage::SetTabStop(bool stop) {
    setFocusPolicy(stop ? Qt::TabFocus : Qt::NoFocus);
}

void TImage::keyPressEvent(QKeyEvent *event) {
    if (!OnKeyDown) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!OnKeyDown(event->key(), event->isAutoRepeat()))
        event->ignore();
}

void TImage::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    update(frameBounds());
    emit focusChanged(true);
}

void TImage::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update(frameBounds());
    emit focusChanged(false);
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
