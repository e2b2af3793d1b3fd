#include "platform/turngate.h"

#include "platform/timer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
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

// Input waits in the window system's queue until the event loop next looks
// there, which it does only when woken.
void wakeEventLoop() {
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

} // namespace

struct TTurnGate::Held {
    QPointer<QObject> receiver;
    std::function<std::unique_ptr<QEvent>()> event; // made when it is handled
};

namespace {

// A copy of an input event, made anew when it is handled. A pointer event's
// points are shared with the device's, which the window system moves on with
// every later event: a copy keeps its values, not the event.
std::function<std::unique_ptr<QEvent>()> copyOf(const QEvent *event) {
    if (auto *m = dynamic_cast<const QMouseEvent *>(event)) {
        return [type = m->type(), local = m->position(), scene = m->scenePosition(),
                global = m->globalPosition(), button = m->button(), buttons = m->buttons(),
                modifiers = m->modifiers(), device = QPointer(m->pointingDevice()),
                time = m->timestamp()] {
            auto copy = std::make_unique<QMouseEvent>(type, local, scene, global, button, buttons,
                                                      modifiers, device.get());
            copy->setTimestamp(time);
            return copy;
        };
    }
    if (auto *w = dynamic_cast<const QWheelEvent *>(event)) {
        return
            [local = w->position(), global = w->globalPosition(), pixels = w->pixelDelta(),
             angle = w->angleDelta(), buttons = w->buttons(), modifiers = w->modifiers(),
             phase = w->phase(), inverted = w->inverted(), device = QPointer(w->pointingDevice())] {
                return std::make_unique<QWheelEvent>(local, global, pixels, angle, buttons,
                                                     modifiers, phase, inverted,
                                                     Qt::MouseEventNotSynthesized, device.get());
            };
    }
    if (dynamic_cast<const QPointerEvent *>(event))
        return {}; // touch and tablet: not held
    return [copy = std::shared_ptr<QEvent>(event->clone())] {
        return std::unique_ptr<QEvent>(copy->clone());
    };
}

} // namespace

// Takes the user's input as the window system hands it to a window, before
// any widget sees it: to the end of the held input, or nowhere when it is
// for the game window and only other windows' input is kept.
class TTurnGate::Catcher : public QObject {
public:
    Catcher(TTurnGate &gate, Keep keep) : gate_(gate), keep_(keep) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~Catcher() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (!watched->isWindowType() || !isUserInput(event->type()))
            return false;
        if (keep_ == Keep::All || !gate_.isGameWindow(watched))
            if (auto copy = copyOf(event))
                gate_.held_.push_back({watched, std::move(copy)});
        return true;
    }

private:
    TTurnGate &gate_;
    Keep keep_;
};

TTurnGate::TTurnGate(QWidget &window, TTimer &timer, QObject *parent)
    : QObject(parent), window_(window) {
    connect(this, &TTurnGate::pauseBegun, &timer, &TTimer::Hold);
    connect(this, &TTurnGate::pauseEnded, &timer, &TTimer::Release);
}

TTurnGate::~TTurnGate() = default;

bool TTurnGate::isGameWindow(const QObject *receiver) const {
    return receiver && receiver == window_.windowHandle();
}

bool TTurnGate::admits(Source source) const {
    if (pauseDepth_ > 0 || turnDepth_ > 0)
        return false;
    return source == Source::Tick || !QGuiApplication::modalWindow();
}

void TTurnGate::handlerEnded() {
    if (--handlerDepth_ > 0 || replaying_)
        return;
    if (waiting()) {
        // Nothing may overtake what waits until it is handled.
        catchFromNowOn();
        settleLater();
    }
}

void TTurnGate::enterPause() {
    if (pauseDepth_++ == 0)
        emit pauseBegun();
}

void TTurnGate::leavePause() {
    if (--pauseDepth_ > 0)
        return;
    emit pauseEnded();
    wakeEventLoop();
    if (waiting())
        settleLater();
}

void TTurnGate::Wait(int milliseconds) {
    enterPause();
    {
        QEventLoop loop;
        if (clock_) {
            QTimer::singleShot(0, &loop, [this, &loop, milliseconds] {
                clock_(milliseconds);
                // After whatever the clock queued.
                QTimer::singleShot(0, &loop, &QEventLoop::quit);
            });
        } else {
            QTimer::singleShot(std::max(milliseconds, 0), Qt::PreciseTimer, &loop,
                               &QEventLoop::quit);
        }
        // Input stays in the window system's queue meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The player's pause: what was made in it waits for the handler to end,
    // where no box the handler opens next can take it. The computer's turn
    // sorts its input once, at its end.
    if (turnDepth_ == 0)
        takeAside(Keep::All);
    leavePause();
}

void TTurnGate::takeAside(Keep keep) {
    enterPause();
    {
        Catcher catcher(*this, keep);
        wakeEventLoop();
        // Until nothing is left, and no longer than a moment if input keeps coming.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    leavePause();
}

void TTurnGate::ComputerTurn(const std::function<void()> &turn) {
    // Input made before the turn (in the player's pause) is the player's.
    takeAside(Keep::All);
    ++turnDepth_;
    struct Over {
        TTurnGate &gate;
        ~Over() {
            gate.takeAside(Keep::OtherWindows);
            --gate.turnDepth_;
            if (gate.waiting())
                gate.settleLater();
        }
    } over{*this};
    turn();
}

bool TTurnGate::DeferClose() {
    if (pauseDepth_ == 0 && handlerDepth_ == 0 && turnDepth_ == 0)
        return false;
    closePending_ = true;
    return true;
}

void TTurnGate::catchFromNowOn() {
    if (!catcher_)
        catcher_ = std::make_unique<Catcher>(*this, Keep::All);
}

bool TTurnGate::waiting() const {
    return closePending_ || !held_.empty();
}

void TTurnGate::settleLater() {
    if (settleQueued_)
        return;
    settleQueued_ = true;
    QMetaObject::invokeMethod(this, &TTurnGate::settle, Qt::QueuedConnection);
}

void TTurnGate::settle() {
    settleQueued_ = false;
    if (pauseDepth_ > 0 || turnDepth_ > 0 || replaying_)
        return; // the pause's or the turn's end settles again
    const bool handlerRuns = handlerDepth_ > 0;
    if (!handlerRuns) {
        catcher_.reset();
        if (closePending_) {
            closePending_ = false;
            held_.clear();
            window_.close();
            return;
        }
    }
    // One event at a time, each handled whole before the next: one that
    // pauses holds the rest. While a handler runs, only a box it opened (a
    // dialog the turn's timer played under) takes its input; the rest waits
    // for the handler's end.
    const QWindow *box = handlerRuns ? QGuiApplication::modalWindow() : nullptr;
    if (handlerRuns && !box)
        return;
    replaying_ = true;
    const struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{replaying_};
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->receiver && box && it->receiver != box) {
            ++it;
            continue;
        }
        Held next = std::move(*it);
        held_.erase(it);
        if (next.receiver) {
            const std::unique_ptr<QEvent> event = next.event();
            QCoreApplication::sendEvent(next.receiver, event.get());
        }
        if (closePending_ && pauseDepth_ == 0 && handlerDepth_ == 0)
            break;
        it = held_.begin();
    }
    if (closePending_ && handlerDepth_ == 0)
        settleLater();
}

} // namespace platform
