#pragma once

#include "platform/core/timer.h"

#include <QPointer>
#include <algorithm>
#include <functional>
#include <optional>

// A clock for a timer that moves only when the test moves it: Advance delivers
// each tick that comes due meanwhile, in order, with Now() at its moment. It
// is the timer's clock while it lives; the timer goes back to its own after.
class SteppedClock : public platform::TTimerClock {
public:
    explicit SteppedClock(platform::TTimer &timer) : timer_(&timer) { timer.SetClock(this); }
    ~SteppedClock() override {
        if (timer_)
            timer_->SetClock(nullptr);
    }
    SteppedClock(const SteppedClock &) = delete;
    SteppedClock &operator=(const SteppedClock &) = delete;

    void Start(int milliseconds, std::function<void()> due) override {
        interval_ = milliseconds;
        next_ = now_ + milliseconds;
        due_ = std::move(due);
    }
    void Stop() override { next_.reset(); }

    void Advance(int milliseconds) { AdvanceTo(now_ + milliseconds); }
    void AdvanceTo(qint64 until) {
        while (next_ && *next_ <= until) {
            now_ = *next_;
            next_ = now_ + interval_;
            due_();
        }
        now_ = std::max(now_, until);
    }
    qint64 Now() const { return now_; }

private:
    QPointer<platform::TTimer> timer_;
    qint64 now_ = 0;
    std::optional<qint64> next_;
    int interval_ = 0;
    std::function<void()> due_;
};
