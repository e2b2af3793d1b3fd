#include "platform/pause.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace platform {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Takes the user's input as the window system hands it to a window, before any
// widget sees it: into a list, or nowhere.
class InputCatcher : public QObject {
public:
    explicit InputCatcher(THeldInput *into) : into_(into) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputCatcher() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!watched->isWindowType() || !isUserInput(event->type()))
            return false;
        if (into_)
            into_->Add(watched, event->clone());
        return true;
    }

private:
    THeldInput *into_;
};

// Held input waits in the window system's queue until the event loop next
// looks there, which it does only when woken.
void wakeEventLoop() {
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

} // namespace

THeldInput::~THeldInput() = default;

void THeldInput::Add(QObject *receiver, QEvent *event) {
    events_.emplace_back(receiver, std::unique_ptr<QEvent>(event));
}

void THeldInput::Replay() {
    for (auto &[receiver, event] : events_)
        if (receiver)
            QCoreApplication::postEvent(receiver, event.release());
    events_.clear();
}

TPause::TPause(QObject *parent) : QObject(parent) {}

void TPause::enter() {
    if (depth_++ == 0)
        emit begun();
}

void TPause::leave() {
    if (--depth_ == 0) {
        emit ended();
        wakeEventLoop();
    }
}

void TPause::Wait(int milliseconds) {
    enter();
    QEventLoop loop;
    if (clock_) {
        QTimer::singleShot(0, &loop, [this, &loop, milliseconds] {
            clock_(milliseconds);
            // After whatever the clock queued.
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
        });
    } else {
        QTimer::singleShot(std::max(milliseconds, 0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    }
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    leave();
}

void TPause::drain(THeldInput *into) {
    enter();
    {
        InputCatcher catcher(into);
        wakeEventLoop();
        // Until nothing is left, and no longer than a moment if input keeps coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    leave();
}

THeldInput TPause::TakeHeldInput() {
    THeldInput held;
    drain(&held);
    return held;
}

void TPause::DropHeldInput() {
    drain(nullptr);
}

} // namespace platform
