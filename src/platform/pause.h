#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QEvent;

namespace platform {

// Presses, releases, moves and keys taken out of the window system's queue
// during a pause, in the order they were made, to be handled later.
class THeldInput {
public:
    THeldInput() = default;
    THeldInput(THeldInput &&) = default;
    THeldInput &operator=(THeldInput &&) = default;
    ~THeldInput();

    bool Empty() const { return events_.empty(); }
    size_t Size() const { return events_.size(); }
    void Add(QObject *receiver, QEvent *event);
    // Queues every event for its receiver again, in order, to be handled
    // once the running handler is over.
    void Replay();

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> events_;
};

// The turn flow's pause. For its length the event loop runs for everything but
// the user's input: the window paints and presents frames, answers the window
// system and screen readers, while presses and keys wait in the window
// system's queue, in order. The game's own handlers are not run inside it:
// its timer holds its ticks between begun and ended, and the window asks
// Active() before it runs a handler.
class TPause : public QObject {
    Q_OBJECT

public:
    explicit TPause(QObject *parent = nullptr);

    // Waits the given milliseconds.
    void Wait(int milliseconds);
    // Inside a pause, or taking held input out of the queue.
    bool Active() const { return depth_ > 0; }

    // The input held so far, taken out of the queue for later.
    THeldInput TakeHeldInput();
    // The input held so far, taken out of the queue and handled by nobody.
    void DropHeldInput();

    // For tests: what happens in place of waiting the time. It runs inside
    // the pause's event loop, which ends when it returns and the events it
    // queued have been handled; an empty function restores the real clock.
    void SetClock(std::function<void(int milliseconds)> clock) { clock_ = std::move(clock); }

signals:
    void begun();
    void ended();

private:
    void drain(THeldInput *into);
    void enter();
    void leave();

    int depth_ = 0;
    std::function<void(int)> clock_;
};

} // namespace platform
