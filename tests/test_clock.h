#pragma once

#include "platform/core/clock.h"

#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// Stands in for the program's clock: what a test does not replace goes on to
// the clock that was in use before. It is installed as InUse<...>.
class TestClock : public platform::TClock {
public:
    TestClock() = default;
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    uint32_t TickCount() override { return previous_->TickCount(); }
    void StartTimer(QObject &timer, int milliseconds, std::function<void()> due) override {
        previous_->StartTimer(timer, milliseconds, std::move(due));
    }
    void StopTimer(QObject &timer) override { previous_->StopTimer(timer); }
    void Pause(int milliseconds, QObject &context, std::function<void()> over) override {
        previous_->Pause(milliseconds, context, std::move(over));
    }

protected:
    platform::TClock *previous_ = nullptr;
};

// The program's clock while it lives. It is installed once it is whole, so
// that a running timer starts afresh on it, and gives way while it is still
// whole. Test clocks end in the reverse order they began, as scopes and
// members end.
template <typename Clock> class InUse : public Clock {
public:
    template <typename... A> explicit InUse(A &&...args) : Clock(std::forward<A>(args)...) {
        this->previous_ = platform::SetClock(this);
    }
    ~InUse() override {
        if (platform::SetClock(this->previous_) != this)
            qFatal("a test clock ended before one installed after it");
    }
};

// Moves the count that reseeds the random generator by `step` milliseconds a
// read from `start`, so every reseed gives other draws (or, with a step of 0,
// the same).
struct SteppingTicks : TestClock {
    uint32_t next;
    const uint32_t step;
    explicit SteppingTicks(uint32_t start = 0, uint32_t step = 1) : next(start), step(step) {}
    uint32_t TickCount() override {
        const uint32_t now = next;
        next += step;
        return now;
    }
};
using SteppingClock = InUse<SteppingTicks>;

// Pauses that take no time: each runs `during` with its length inside the
// pause's event loop, and the pause ends once what `during` queued is handled.
struct NoWait : TestClock {
    std::function<void(int milliseconds)> during;
    explicit NoWait(std::function<void(int)> during = {}) : during(std::move(during)) {}
    void Pause(int milliseconds, QObject &context, std::function<void()> over) override {
        QTimer::singleShot(0, &context, [this, milliseconds, &context, over = std::move(over)] {
            if (during)
                during(milliseconds);
            QTimer::singleShot(0, &context, over);
        });
    }
};
using InstantPauses = InUse<NoWait>;

// Timers' clock that moves only when the test moves it: Advance delivers each
// tick that comes due meanwhile, in order, with Now() at its moment. A timer
// that runs when it begins starts a fresh interval on it, and goes back to the
// clock before with a fresh one when it ends.
class SteppedTime : public TestClock {
public:
    void StartTimer(QObject &timer, int milliseconds, std::function<void()> due) override {
        StopTimer(timer);
        running_.push_back({&timer, milliseconds, now_ + milliseconds, std::move(due)});
    }
    void StopTimer(QObject &timer) override {
        std::erase_if(running_, [&timer](const Running &r) { return r.timer == &timer; });
    }

    void Advance(int milliseconds) { AdvanceTo(now_ + milliseconds); }
    void AdvanceTo(qint64 until) {
        for (;;) {
            const auto first = std::min_element(
                running_.begin(), running_.end(),
                [](const Running &a, const Running &b) { return a.next < b.next; });
            if (first == running_.end() || first->next > until)
                break;
            now_ = first->next;
            first->next = now_ + first->interval;
            const std::function<void()> due = first->due; // it may stop or start timers
            due();
        }
        now_ = std::max(now_, until);
    }
    qint64 Now() const { return now_; }

private:
    struct Running {
        QObject *timer;
        int interval;
        qint64 next;
        std::function<void()> due;
    };
    qint64 now_ = 0;
    std::vector<Running> running_;
};
using SteppedClock = InUse<SteppedTime>;
