#pragma once

#include <QObject>
#include <QPointer>
#include <concepts>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

class QEvent;
class QWidget;

namespace platform {

class TTimer;

// The rules of input during a turn, in one place. The window says what
// happens: it runs its handlers through Handler (its timer's through
// TickHandler), pauses with Wait, plays the computer's turn through
// ComputerTurn and asks DeferClose when a close comes. The gate keeps these
// rules:
//
// 1. Input made during a pause of a player's turn (presses, releases, moves,
//    keys, for any window) is held and handled after the handler that paused
//    has returned, in the order it was made, all of it. Held input that
//    starts another pause is handled like any other: what is left waits
//    behind it, and input made in that pause joins the end.
// 2. Input made during the computer's turn is dropped for the game window:
//    it was made on a board the player could not follow. Input for any other
//    window (a dialog open meanwhile) is kept and handled after the turn.
// 3. No game handler runs inside a pause, during the computer's turn or
//    while a modal box is open; a call then is refused (a screen reader's
//    action, a button's click that comes by a timer). The timer's tick alone
//    still runs under a box: the turn's seconds go on while a dialog is open.
// 4. The timer's ticks wait for a pause's end: a tick due meanwhile comes
//    right after it.
// 5. A close asked for while a game handler runs (in its pause, or under the
//    box it opened) acts once that handler is over: a result box is shown
//    and read, and the window closes when it is dismissed. Input held then is
//    dropped.
class TTurnGate : public QObject {
    Q_OBJECT

public:
    // `window`: the game window, whose input is dropped after the computer's
    // turn and which a deferred close closes; `timer`: the turn's timer.
    TTurnGate(QWidget &window, TTimer &timer, QObject *parent = nullptr);
    ~TTurnGate() override;

    // Wraps a handler of the user's input (a press, a key, a button, a
    // screen reader's action) so that rules 1, 3 and 5 hold around it.
    template <typename F> auto Handler(F handler) {
        return wrap(Source::Input, std::move(handler));
    }
    // The same for the timer's tick, which runs under a modal box.
    template <typename F> auto TickHandler(F handler) {
        return wrap(Source::Tick, std::move(handler));
    }

    // A pause of the turn: waits the given milliseconds while the window
    // paints and answers the window system and screen readers.
    void Wait(int milliseconds);
    // Runs the computer's turn, its pauses included.
    void ComputerTurn(const std::function<void()> &turn);
    // True when a close must wait for the turn (rule 5); it is then done later.
    bool DeferClose();

    // Inside a pause, or taking input aside.
    bool Paused() const { return pauseDepth_ > 0; }

    // For tests: what happens in place of waiting the time. It runs inside
    // the pause's event loop, which ends when it returns and the events it
    // queued have been handled; an empty function restores the real clock.
    void SetClock(std::function<void(int milliseconds)> clock) { clock_ = std::move(clock); }

signals:
    void pauseBegun();
    void pauseEnded();

private:
    enum class Source { Input, Tick };
    struct Held;
    class Catcher;

    template <typename F> auto wrap(Source source, F handler);
    bool admits(Source source) const;
    void handlerBegun() { ++handlerDepth_; }
    void handlerEnded();

    void enterPause();
    void leavePause();
    // Takes the input waiting in the window system's queue aside: kept, or,
    // for the game window, dropped.
    enum class Keep { All, OtherWindows };
    void takeAside(Keep keep);
    // Starts catching input as it comes, behind what is held.
    void catchFromNowOn();
    // Held input or a close waits to be settled.
    bool waiting() const;
    void settleLater();
    // Handles what is held as far as the rules allow now, and a close asked for.
    void settle();
    bool isGameWindow(const QObject *receiver) const;

    QWidget &window_;
    int pauseDepth_ = 0;
    int handlerDepth_ = 0;
    int turnDepth_ = 0;
    bool replaying_ = false;
    bool closePending_ = false;
    bool settleQueued_ = false;
    std::deque<Held> held_;
    std::unique_ptr<Catcher> catcher_; // while input waits behind held input
    std::function<void(int)> clock_;
};

template <typename F> auto TTurnGate::wrap(Source source, F handler) {
    // Constrained, so that Qt's connect sees how many arguments the handler takes.
    return [ this, source, handler = std::move(handler) ]<typename... A>(
        A && ...args) requires std::invocable<const F &, A...> {
        if (!admits(source))
            return;
        handlerBegun();
        struct Ended {
            TTurnGate *gate;
            ~Ended() { gate->handlerEnded(); }
        } ended{this};
        handler(std::forward<A>(args)...);
    };
}

} // namespace platform
