#include "platform/image.h"

#include "platform/random.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

// Input events carry the window system's timestamps, in milliseconds of a
// clock of its own. Every input event the program receives bounds the
// difference between that clock and the tick count: it was made no later than
// it arrived. The least difference seen tells, for a later event, when it was
// made in ticks, at worst a little late. Differences wrap at 32 bits, as both
// clocks do.
class InputClock : public QObject {
public:
    explicit InputClock(QObject *parent) : QObject(parent) {}

    static InputClock *Instance() {
        static InputClock *clock = [] {
            auto *c = new InputClock(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(c);
            return c;
        }();
        return clock;
    }

    // The tick at which the event was made, when the clocks are known.
    std::optional<uint32_t> MadeAt(const QInputEvent *event) {
        learn(event);
        if (!offset_ || event->timestamp() == 0)
            return std::nullopt;
        return static_cast<uint32_t>(event->timestamp()) + *offset_;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            learn(static_cast<const QInputEvent *>(event));
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void learn(const QInputEvent *event) {
        if (event->timestamp() == 0)
            return;
        const uint32_t offset = TickCount() - static_cast<uint32_t>(event->timestamp());
        if (!offset_ || static_cast<int32_t>(offset - *offset_) < 0)
            offset_ = offset;
    }

    std::optional<uint32_t> offset_;
};

bool within(uint32_t tick, std::pair<uint32_t, uint32_t> span) {
    return static_cast<int32_t>(tick - span.first) >= 0 &&
           static_cast<int32_t>(span.second - tick) >= 0;
}

} // namespace

TImage::TImage(QWidget *parent) : QWidget(parent) {
    InputClock::Instance();
}

TImage::~TImage() = default;

TCanvas *TImage::Canvas() {
    if (!canvas_) {
        picture_ = TBitmap(width(), height()).Image();
        canvas_ = std::make_unique<TCanvas>(&picture_);
        canvas_->OnChange = [this](const QRect &rect) {
            changed_ += rect;
            update(rect);
            if (OnPictureChange)
                OnPictureChange(rect);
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
    // A key made while input was ignored is dropped as a press would be.
    if (madeWhileIgnored(event))
        return;
    if (!OnKeyDown(event->key(), event->isAutoRepeat()))
        event->ignore();
}

void TImage::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    update(frameBounds());
    if (OnFocusChange)
        OnFocusChange(true);
}

void TImage::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    update(frameBounds());
    if (OnFocusChange)
        OnFocusChange(false);
}

void TImage::IgnoreInputDuring(const std::function<void()> &blocking) {
    struct Span {
        std::optional<std::pair<uint32_t, uint32_t>> &ignored;
        uint32_t first = TickCount();
        ~Span() { ignored = std::pair(first, TickCount()); }
    } span{ignored_};
    blocking();
}

bool TImage::madeWhileIgnored(const QInputEvent *event) const {
    const std::optional<uint32_t> made = InputClock::Instance()->MadeAt(event);
    return ignored_ && made && within(*made, *ignored_);
}

void TImage::mousePressEvent(QMouseEvent *event) {
    if (!OnMouseDown) {
        event->ignore();
        return;
    }
    if (madeWhileIgnored(event))
        return;
    // Qt grabs the mouse for the widget under the press until every button is
    // up; only the left button is meant to capture, which mouseReleaseEvent honours.
    if (event->button() == Qt::LeftButton)
        leftCaptured_ = true;
    const QPoint p = event->position().toPoint();
    OnMouseDown(event->button(), event->buttons(), p.x(), p.y());
}

void TImage::mouseReleaseEvent(QMouseEvent *event) {
    if (!OnMouseUp) {
        event->ignore();
        return;
    }
    if (madeWhileIgnored(event)) {
        if (event->button() == Qt::LeftButton)
            leftCaptured_ = false;
        return;
    }
    const bool captured = leftCaptured_;
    if (event->button() == Qt::LeftButton)
        leftCaptured_ = false;
    const QPoint p = event->position().toPoint();
    if (captured || rect().contains(p))
        OnMouseUp(event->button(), event->buttons(), p.x(), p.y());
}

} // namespace platform
