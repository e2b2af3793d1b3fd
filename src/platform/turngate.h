#pragma once

#include <QObject>
#include <concepts>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace platform {

class TTimer;

// The rules of input during a turn, in one place. The window says what
// happens: it runs its handlers through Handler (its timer's through
// TickHandler), pauses with Wait, plays the computer's turn through
// ComputerTurn and asks DeferClose when a close comes.
//
// Qt decides where input goes: a press, release, tap or wheel turn to the
// window under it, a key to the window that has the focus when the window
// system hands the key over, and none of them to a window a modal box blocks
// at the moment the event is handled. The gate decides only when input is
// handled, and it does so by holding window-system events back and giving
// them to Qt's queue again, unchanged, so that Qt routes each one when it is
// handled, as it would have in a program that was simply busy:
//
// 1. Input made during a pause of a player's turn (for any window) is handled
//    after the pause, all of it, in the order made: a box that held input
//    opens takes the typing made for it, and what held input made for the
//    game window is refused while that box is up. Input that comes while
//    held input still waits to be handled comes after it.
// 2. A screen reader's action, or a click that comes by a timer (any call of
//    a Handler that is not Qt handling a window-system event), is input like
//    a press: made in a pause, or while held input waits, it is held in its
//    place; made under a modal box, it is refused.
// 3. The game window's input made during the computer's turn is dropped: it
//    was made on a board the player could not follow. Another window's (a
//    dialog open meanwhile) is kept. The turn's bounds are asked of the
//    window system by a round trip; no time limit decides what is kept.
// 4. No game handler runs inside a pause or during the computer's turn; under
//    a modal box only the timer's tick does: the turn's seconds go on while
//    a dialog is open. A tick that comes due in a pause comes right after it.
// 5. A close is input too: held in its place. One that reaches the window
//    while a game handler runs (in a box that handler opened) acts once that
//    handler is over: a result box is shown and read first, and the window
//    closes when it is dismissed.
class TTurnGate : public QObject {
    Q_OBJECT

public:
    // `window`: the game window, whose input is dropped after the computer's
    // turn and which a deferred close closes; `timer`: the turn's timer.
    TTurnGate(QWidget &window, TTimer &timer, QObject *parent = nullptr);
    ~TTurnGate() override;

    // Wraps a handler of the user's input (a press, a key, a button, a
    // screen reader's action) so that rules 1 to 5 hold around it.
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
    class Inbox;
    struct Held;

    template <typename F> auto wrap(Source source, F handler);
    // Holds or queues a call made while input waits (rule 2); false: run it now.
    bool queuedAsInput(std::function<void()> call);
    bool admits(Source source) const;
    void handlerEnded();

    bool holding() const { return pauseDepth_ > 0 || turnDepth_ > 0; }
    void enterPause();
    void leavePause();
    // Takes every event the window system has handed over until now into the
    // held input.
    void takeAside();
    // Gives what is held back to the front of Qt's queue, and a close asked
    // for behind it once no handler runs.
    void release();

    QWidget &window_;
    int pauseDepth_ = 0;
    int turnDepth_ = 0;
    int handlerDepth_ = 0;
    bool closePending_ = false;
    std::vector<Held> held_; // in the order made
    std::function<void(int)> clock_;
};

template <typename F> auto TTurnGate::wrap(Source source, F handler) {
    // Constrained, so that Qt's connect sees how many arguments the handler takes.
    return [ this, source, handler = std::move(handler) ]<typename... A>(
        A && ...args) requires std::invocable<const F &, A...> {
        auto run = [this, source, handler, ... args = std::decay_t<A>(args)] {
            if (!admits(source))
                return;
            ++handlerDepth_;
            struct Ended {
                TTurnGate *gate;
                ~Ended() { gate->handlerEnded(); }
            } ended{this};
            handler(args...);
        };
        if (source == Source::Input && queuedAsInput(run))
            return;
        run();
    };
}

} // namespace platform
