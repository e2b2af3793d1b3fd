#include "platform/turngate.h"

#include "platform/timer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>
#include <qpa/qwindowsysteminterface_p.h>

namespace platform {

namespace {

using WSI = QWindowSystemInterfacePrivate;

// A call of a Handler that waits in the window system's queue like a press.
struct CallEvent : WSI::UserEvent {
    static constexpr auto Kind = WSI::EventType(WSI::UserInputEvent | 0x7f);
    CallEvent(QWindow *window, QPointer<TTurnGate> gate, std::function<void()> call)
        : UserEvent(window, ulong(WSI::eventTime.elapsed()), Kind), gate(std::move(gate)),
          call(std::move(call)) {}
    QPointer<TTurnGate> gate;
    std::function<void()> call;
};

// A copy of the user's input event, or nothing for an event that is not held
// (entering and leaving a window, for one, only follow the pointer).
std::unique_ptr<WSI::WindowSystemEvent> copyOf(const WSI::WindowSystemEvent &e) {
    switch (int(e.type)) {
    case WSI::Mouse:
        return std::make_unique<WSI::MouseEvent>(static_cast<const WSI::MouseEvent &>(e));
    case WSI::Wheel:
        return std::make_unique<WSI::WheelEvent>(static_cast<const WSI::WheelEvent &>(e));
    case WSI::Key:
        return std::make_unique<WSI::KeyEvent>(static_cast<const WSI::KeyEvent &>(e));
    case WSI::Touch:
        return std::make_unique<WSI::TouchEvent>(static_cast<const WSI::TouchEvent &>(e));
    case WSI::Tablet:
        return std::make_unique<WSI::TabletEvent>(static_cast<const WSI::TabletEvent &>(e));
    case WSI::ContextMenu:
        return std::make_unique<WSI::ContextMenuEvent>(
            static_cast<const WSI::ContextMenuEvent &>(e));
    case WSI::Close:
        return std::make_unique<WSI::CloseEvent>(static_cast<const WSI::CloseEvent &>(e));
    case CallEvent::Kind:
        return std::make_unique<CallEvent>(static_cast<const CallEvent &>(e));
    default:
        return nullptr;
    }
}

QWindow *windowOf(const WSI::WindowSystemEvent &e) {
    switch (int(e.type)) {
    case WSI::Close:
        return static_cast<const WSI::CloseEvent &>(e).window;
    case WSI::ContextMenu:
        return static_cast<const WSI::ContextMenuEvent &>(e).window;
    default:
        return static_cast<const WSI::UserEvent &>(e).window;
    }
}

// Input waits in the window system's queue until the event loop next looks
// there, which it does only when woken.
void wakeEventLoop() {
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

bool inputQueued() {
    for (auto kind :
         {WSI::Mouse, WSI::Key, WSI::Touch, WSI::Wheel, WSI::Tablet, WSI::Close, CallEvent::Kind})
        if (WSI::windowSystemEventQueue.peekAtFirstOfType(kind))
            return true;
    return false;
}

} // namespace

struct TTurnGate::Held {
    std::unique_ptr<WSI::WindowSystemEvent> event;
};

// Sees every window-system event as Qt takes it from its queue: holds the
// user's input while a gate holds it, runs the calls that waited there, and
// keeps a close for a window whose handler runs. Everything else goes on to
// Qt as usual. One for the program, installed with the first gate.
class TTurnGate::Inbox : public QWindowSystemEventHandler {
public:
    static Inbox &instance() {
        static Inbox inbox;
        return inbox;
    }
    std::vector<TTurnGate *> gates;

    bool sendEvent(WSI::WindowSystemEvent *e) override {
        for (TTurnGate *gate : gates)
            if (gate->holding())
                if (auto copy = copyOf(*e)) {
                    gate->held_.push_back({std::move(copy)});
                    return true;
                }
        if (int(e->type) == CallEvent::Kind) {
            auto *call = static_cast<CallEvent *>(e);
            if (call->gate)
                call->call();
            return true;
        }
        if (e->type == WSI::Close)
            for (TTurnGate *gate : gates)
                if (windowOf(*e) == gate->window_.windowHandle() && gate->handlerDepth_ > 0) {
                    gate->closePending_ = true;
                    return true;
                }
        if (!(e->type & WSI::UserInputEvent))
            return QWindowSystemEventHandler::sendEvent(e);
        ++delivering;
        const struct Delivered {
            int &depth;
            ~Delivered() { --depth; }
        } delivered{delivering};
        return QWindowSystemEventHandler::sendEvent(e);
    }
    // Qt is handling the user's input now: what it calls runs now.
    int delivering = 0;

private:
    Inbox() {
        WSI::installWindowSystemEventHandler(this);
        Q_ASSERT(WSI::eventHandler == this);
    }
};

TTurnGate::TTurnGate(QWidget &window, TTimer &timer, QObject *parent)
    : QObject(parent), window_(window) {
    connect(this, &TTurnGate::pauseBegun, &timer, &TTimer::Hold);
    connect(this, &TTurnGate::pauseEnded, &timer, &TTimer::Release);
    Inbox::instance().gates.push_back(this);
}

TTurnGate::~TTurnGate() {
    std::erase(Inbox::instance().gates, this);
}

bool TTurnGate::admits(Source source) const {
    if (holding())
        return false;
    return source == Source::Tick || !QGuiApplication::modalWindow();
}

bool TTurnGate::queuedAsInput(std::function<void()> call) {
    const bool hold = holding() || !held_.empty();
    if (!hold && (Inbox::instance().delivering > 0 || !inputQueued()))
        return false;
    auto event = std::make_unique<CallEvent>(window_.windowHandle(), this, std::move(call));
    if (hold) {
        held_.push_back({std::move(event)});
    } else {
        WSI::windowSystemEventQueue.append(event.release());
        wakeEventLoop();
    }
    return true;
}

void TTurnGate::handlerEnded() {
    if (--handlerDepth_ == 0)
        release();
}

void TTurnGate::enterPause() {
    if (pauseDepth_++ == 0)
        emit pauseBegun();
}

void TTurnGate::leavePause() {
    if (--pauseDepth_ > 0)
        return;
    emit pauseEnded();
    release();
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
        loop.exec(); // input that comes is held
    }
    leavePause();
}

void TTurnGate::takeAside() {
    enterPause();
    // Whatever the window system has sent until now reaches Qt's queue, and
    // from there the held input.
    if (QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration())
        platform->sync();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    leavePause();
}

void TTurnGate::ComputerTurn(const std::function<void()> &turn) {
    ++turnDepth_;
    // Input made before the turn, in the player's pause, is the player's.
    takeAside();
    struct Over {
        TTurnGate &gate;
        const size_t players;
        ~Over() {
            gate.takeAside();
            const auto inTurn = gate.held_.begin() + std::ptrdiff_t(players);
            gate.held_.erase(std::remove_if(inTurn, gate.held_.end(),
                                            [this](const Held &held) {
                                                return held.event->type != WSI::Close &&
                                                       windowOf(*held.event) ==
                                                           gate.window_.windowHandle();
                                            }),
                             gate.held_.end());
            --gate.turnDepth_;
            gate.release();
        }
    } over{*this, held_.size()};
    turn();
}

bool TTurnGate::DeferClose() {
    if (!holding() && handlerDepth_ == 0)
        return false;
    closePending_ = true;
    return true;
}

void TTurnGate::release() {
    if (holding())
        return;
    if (!held_.empty()) {
        for (auto it = held_.rbegin(); it != held_.rend(); ++it)
            WSI::windowSystemEventQueue.prepend(it->event.release());
        held_.clear();
        wakeEventLoop();
    }
    if (closePending_ && handlerDepth_ == 0) {
        closePending_ = false;
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window_.windowHandle());
    }
}

} // namespace platform
