#include "platform/widgets/turngate.h"

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/timer.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <qpa/qwindowsysteminterface_p.h>

namespace platform {

namespace {

using WSI = QWindowSystemInterfacePrivate;

// A call of a Handler that waits in the window system's queue like a press.
struct CallEvent : WSI::UserEvent {
    static constexpr auto Kind = WSI::EventType(WSI::UserInputEvent | 0x7f);
    CallEvent(QWindow *window, QPointer<TTurnGate> gate, std::function<void()> call)
        : UserEvent(window, 0, Kind), gate(std::move(gate)), call(std::move(call)) {}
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
        // Whether a key overrides a shortcut Qt asks as the key comes, and waits
        // for the answer (through this handler on Qt 6.8); the key is held.
        if (static_cast<const WSI::KeyEvent &>(e).keyType == QEvent::ShortcutOverride)
            return nullptr;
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

bool inputQueued() {
    for (auto kind :
         {WSI::Mouse, WSI::Key, WSI::Touch, WSI::Wheel, WSI::Tablet, WSI::Close, CallEvent::Kind})
        if (WSI::windowSystemEventQueue.peekAtFirstOfType(kind))
            return true;
    return false;
}

// Input waits in the window system's queue until the event loop next looks
// there, which it does only when woken.
void wakeEventLoop() {
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

} // namespace

struct TTurnGate::Held {
    std::unique_ptr<WSI::WindowSystemEvent> event;
};

// Sees every window-system event as Qt takes it from its queue (and, on some
// Qt versions, one a platform hands over synchronously): holds the user's
// input while a gate is busy and runs the calls that waited there. Everything
// else goes on to Qt as usual. One for the program, installed with the first
// gate.
class TTurnGate::Inbox : public QWindowSystemEventHandler {
public:
    static Inbox &instance() {
        static Inbox inbox;
        return inbox;
    }
    std::vector<TTurnGate *> gates;
    // Qt is handling the user's input now: what it calls runs now.
    int delivering = 0;

    bool sendEvent(WSI::WindowSystemEvent *e) override {
        if (!(e->type & WSI::UserInputEvent))
            return QWindowSystemEventHandler::sendEvent(e);
        for (TTurnGate *gate : gates)
            if (gate->busy())
                if (auto copy = heldCopy(*gate, *e)) {
                    gate->held_.push_back({std::move(copy)});
                    // A sender that waits for the answer learns that nothing
                    // was done yet.
                    e->eventAccepted = false;
                    return true;
                }
        ++delivering;
        const struct Delivered {
            int &depth;
            ~Delivered() { --depth; }
        } delivered{delivering};
        if (int(e->type) == CallEvent::Kind) {
            auto *call = static_cast<CallEvent *>(e);
            if (call->gate)
                call->call();
            return true;
        }
        return QWindowSystemEventHandler::sendEvent(e);
    }

private:
    // A close of the gate's window is held as a call, which decides when its
    // place comes whether a handler still runs.
    static std::unique_ptr<WSI::WindowSystemEvent> heldCopy(TTurnGate &gate,
                                                            const WSI::WindowSystemEvent &e) {
        if (e.type == WSI::Close &&
            static_cast<const WSI::CloseEvent &>(e).window == gate.window_.windowHandle())
            return std::make_unique<CallEvent>(gate.window_.windowHandle(), &gate,
                                               [&gate] { gate.closeInItsPlace(); });
        return copyOf(e);
    }
};

TTurnGate::TTurnGate(QWidget &window, TTimer &timer, QObject *parent)
    : QObject(parent), window_(window) {
    Inbox &inbox = Inbox::instance();
    WSI::installWindowSystemEventHandler(&inbox);
    if (WSI::eventHandler != &inbox)
        throw Error(QStringLiteral("Hra nemôže zadržať vstup počas ťahu: udalosti okenného "
                                   "systému už preberá iná časť programu."));
    connect(this, &TTurnGate::pauseBegun, &timer, &TTimer::Hold);
    connect(this, &TTurnGate::pauseEnded, &timer, &TTimer::Release);
    inbox.gates.push_back(this);
}

TTurnGate::~TTurnGate() {
    std::erase(Inbox::instance().gates, this);
}

bool TTurnGate::admits(Source source) const {
    if (busy())
        return false;
    return source == Source::Tick || !QGuiApplication::modalWindow();
}

bool TTurnGate::queuedAsInput(std::function<void()> call) {
    const bool waiting = busy() || !held_.empty();
    if (!waiting && Inbox::instance().delivering > 0)
        return false;
    auto event = std::make_unique<CallEvent>(window_.windowHandle(), this, std::move(call));
    if (inputQueued()) {
        // Behind input made before it, held there too if still busy then.
        WSI::windowSystemEventQueue.append(event.release());
        wakeEventLoop();
    } else if (waiting) {
        held_.push_back({std::move(event)});
    } else {
        return false;
    }
    return true;
}

void TTurnGate::handlerEnded() {
    --handlerDepth_;
    closeIfAsked();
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
        Clock().Pause(milliseconds, loop, [&loop] { loop.quit(); });
        loop.exec(); // input that comes is held
    }
    leavePause();
}

void TTurnGate::ComputerTurn(const std::function<void()> &turn) {
    // What the player's pause gave back to Qt's queue and no event loop has
    // taken yet is held again by the turn's first pause, in front of the rest.
    ++turnDepth_;
    const struct Over {
        TTurnGate &gate;
        ~Over() {
            --gate.turnDepth_;
            gate.release();
        }
    } over{*this};
    turn();
}

bool TTurnGate::DeferClose() {
    if (busy() || !held_.empty())
        return queuedAsInput([this] { closeInItsPlace(); });
    if (handlerDepth_ == 0)
        return false;
    closePending_ = true;
    return true;
}

void TTurnGate::closeInItsPlace() {
    closePending_ = true;
    closeIfAsked();
}

void TTurnGate::closeIfAsked() {
    if (!closePending_ || busy() || handlerDepth_ > 0)
        return;
    closePending_ = false;
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window_.windowHandle());
}

void TTurnGate::release() {
    if (busy() || held_.empty())
        return;
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
        WSI::windowSystemEventQueue.prepend(it->event.release());
    held_.clear();
    wakeEventLoop();
}

} // namespace platform
