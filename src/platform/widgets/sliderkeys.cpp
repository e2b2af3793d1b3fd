#include "platform/widgets/sliderkeys.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace platform {

namespace {

// Qt's scroll bar reads a tilted wheel for inverted controls: mirrored here,
// it moves the way it is tilted once the controls are not inverted.
class TiltMirror : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Wheel || forwarding_)
            return false;
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->angleDelta().x() == 0 && wheel->pixelDelta().x() == 0)
            return false;
        const auto mirror = [](QPoint p) { return QPoint(-p.x(), p.y()); };
        QWheelEvent mirrored(wheel->position(), wheel->globalPosition(),
                             mirror(wheel->pixelDelta()), mirror(wheel->angleDelta()),
                             wheel->buttons(), wheel->modifiers(), wheel->phase(),
                             wheel->inverted(), wheel->source(), wheel->pointingDevice());
        forwarding_ = true;
        QCoreApplication::sendEvent(watched, &mirrored);
        forwarding_ = false;
        event->setAccepted(mirrored.isAccepted());
        return true;
    }

private:
    bool forwarding_ = false;
};

} // namespace

void RunAsSlider(QScrollBar *bar) {
    bar->setInvertedControls(false);
    bar->installEventFilter(new TiltMirror(bar)); // the bar owns it
}

} // namespace platform
