/*
 * A widget that shows a picture kept at the screen's pixel ratio, either drawn through a canvas or
 * copied from a preview bitmap. Drawing on the canvas adds to changed_ and schedules an update;
 * painting takes away what it has shown, and RepaintChanged paints the remainder at once. When the
 * ratio changes, followScale remakes the picture. Mouse presses and releases go out as signals in
 * widget coordinates.
 */
#include "platform/widgets/image.h"

#include "platform/widgets/paintbands.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

// `size` is in logical pixels: 101 by 50 at a scale of 1.5 gives 152 by 75 device pixels.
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

// Only the first call makes the picture, at the size the widget has then; later calls ignore
// `blank`. It is used if it has the widget's ratio and full height and is no wider; otherwise a
// new blank one takes its place.
TCanvas *TImage::Canvas(QImage blank) {
    if (!canvas_) {
        const qreal scale = devicePixelRatioF();
        const QSize part = blank.deviceIndependentSize().toSize();
        const bool fits = !blank.isNull() && blank.devicePixelRatio() == scale &&
                          part.height() == height() && part.width() <= width();
        picture_ = PartMadePicture(fits ? std::move(blank) : BlankPicture(size(), scale), width());
        // The canvas keeps the address of picture_, so later code assigns a new picture into that
        // member.
        canvas_ = std::make_unique<TCanvas>(&picture_);
        canvas_->OnChange = [this](const QRect &rect) {
            changed_ += rect;
            update(rect);
        };
    }
    return canvas_.get();
}

const QImage &TImage::Picture() {
    return picture_.Whole();
}

void TImage::SetPicture(TBitmap picture) {
    // A preview never has a canvas; the two uses do not mix.
    Q_ASSERT(!canvas_);
    // Kept so that the preview can be drawn afresh at another ratio.
    preview_ = std::move(picture);
    drawPreview();
    update();
}

void TImage::drawPreview() {
    QImage picture = BlankPicture(QSize(preview_.Width(), preview_.Height()), devicePixelRatioF());
    // The temporary canvas is gone at the end of this statement, before the picture is moved away.
    TCanvas(&picture).Draw(0, 0, preview_);
    picture_ = PartMadePicture(std::move(picture), preview_.Width());
}

void TImage::RepaintChanged() {
    // Holds only what no paint event has shown since it was drawn.
    const QRegion region = changed_ & rect();
    changed_ = QRegion();
    if (!region.isEmpty())
        repaint(region);
}

void TImage::followScale() {
    const qreal scale = devicePixelRatioF();
    if (picture_.Made().isNull() || picture_.Made().devicePixelRatio() == scale)
        return;
    if (!preview_.Empty()) {
        drawPreview();
        return;
    }
    // What was drawn on the canvas cannot be redrawn from here: the picture starts blank again,
    // and scaleChanged, emitted once it is in place, tells listeners to draw anew.
    picture_ = PartMadePicture(
        BlankPicture(QSize(picture_.Width(), int(picture_.Made().deviceIndependentSize().height())),
                     scale),
        picture_.Width());
    changed_ = QRegion();
    update();
    emit scaleChanged();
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
    const QImage &shown = picture_.Made();
    if (shown.isNull())
        return;
    QPainter painter(this);
    const qreal ratio = shown.devicePixelRatio();
    const QRect area =
        event->rect().intersected(QRect(QPoint(0, 0), shown.deviceIndependentSize().toSize()));
    // Past the part of the picture made so far it is white.
    const int made = picture_.MadeWidth();
    // With 300 of 800 columns made, this covers columns 300 to 799.
    const QRect white = event->rect() & QRect(made, 0, picture_.Width() - made,
                                              shown.deviceIndependentSize().toSize().height());
    if (!white.isEmpty())
        painter.fillRect(white, Qt::white);
    // The source rectangle counts device pixels: at a ratio of 1.5 an area at (10, 0) of 20 by 10
    // is read from (15, 0), 30 by 15.
    PaintInBands(painter, area, [&] {
        if (ratio == 1)
            painter.drawImage(area.topLeft(), shown, area);
        else
            painter.drawImage(QRectF(area), shown,
                              QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                                     area.height() * ratio));
    });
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
    // Read before it is cleared, so the left button's own release outside the widget is still
    // reported. Another button's release out there is dropped unless the left one is held.
    const bool captured = leftCaptured_;
    if (event->button() == Qt::LeftButton)
        leftCaptured_ = false;
    const QPoint p = event->position().toPoint();
    if (captured || rect().contains(p))
        emit mouseReleased(event->button(), event->buttons(), p.x(), p.y());
}

} // namespace platform
