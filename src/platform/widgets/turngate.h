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
// handled: it holds window-system events back and gives them to Qt's queue
// again, unchanged, so that Qt routes each one when it is handled, as in a
// program that was simply busy.
//
// 1. The program is busy during a pause and through the computer's whole turn
//    with its pauses: the player's release that ends a move, its pause and
//    the computer's turn after it are one busy stretch. Input made meanwhile,
//    for any window, is held and handled after it, all of it, in the order
//    made, before input that comes later: a press and its release are never
//    parted, a card clicked during the computer's turn is turned for the
//    player once the turn is theirs, and what a modal box blocks when the
//    held input is handled is refused.
// 2. A screen reader's action, or a click that comes by a timer (any call of
//    a Handler that is not Qt handling a window-system event), is input like
//    a press: made while busy, or while input waits in Qt's queue, it waits
//    in its place; made under a modal box, it is refused.
// 3. No game handler runs while busy; under a modal box only the timer's tick
//    does: the turn's seconds go on while a dialog is open. A tick that comes
//    due in a pause comes right after it.
// 4. A close is input too: one made while busy, by the window system or by
//    code, is held in its place. When its place comes while a game handler
//    still runs (the result box after the last pair, a dialog a held click
//    opened), the window closes once that handler is over. A close that
//    reaches the window while a modal box blocks it is refused, as Qt refuses
//    it; one asked by code then (which Qt lets through) waits for the handler.
// 5. Qt has one window-system event handler for the program. When something
//    else holds it, no gate can hold input: constructing one throws Error.
class TTurnGate : public QObject {
    Q_OBJECT

public:
    // `window`: the game window, which a held close closes; `timer`: the
    // turn's timer.
    TTurnGate(QWidget &window, TTimer &timer, QObject *parent = nullptr);
    ~TTurnGate() override;

    // Wraps a handler of the user's input (a press, a key, a button, a
    // screen reader's action) so that rules 1 to 4 hold around it.
    template <typename F> auto Handler(F handler) {
        return wrap(Source::Input, std::move(handler));
    }
    // The same for the timer's tick, which runs under a modal box.
    template <typename F> auto TickHandler(F handler) {
        return wrap(Source::Tick, std::move(handler));
    }

    // A pause of the turn: waits the given milliseconds, as the installed
    // clock counts them, while the window paints and answers the window
    // system and screen readers.
    void Wait(int milliseconds);
    // Runs the computer's turn, its pauses included.
    void ComputerTurn(const std::function<void()> &turn);
    // True when a close must wait (rule 4); it is then done in its place.
    bool DeferClose();

    // Inside a pause.
    bool Paused() const { return pauseDepth_ > 0; }

signals:
    void pauseBegun();
    void pauseEnded();

private:
    enum class Source { Input, Tick };
    class Inbox;
    struct Held;

    template <typename F> auto wrap(Source source, F handler);
    // Puts a call in its place among held or queued input (rule 2); false:
    // run it now.
    bool queuedAsInput(std::function<void()> call);
    bool admits(Source source) const;
    void handlerEnded();

    bool busy() const { return pauseDepth_ > 0 || turnDepth_ > 0; }
    void enterPause();
    void leavePause();
    // Gives what is held back to the front of Qt's queue once not busy.
    void release();
    // A held close whose place has come.
    void closeInItsPlace();
    void closeIfAsked();

    QWidget &window_;
    int pauseDepth_ = 0;
    int turnDepth_ = 0;
    int handlerDepth_ = 0;
    bool closePending_ = false;
    std::vector<Held> held_; // in the order made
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
