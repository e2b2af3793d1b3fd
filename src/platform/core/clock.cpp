#include "platform/core/clock.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

namespace platform {

uint32_t TClock::TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

namespace {

const char *const TimerName = "platform-clock";

// The timer's QTimer is its child, so the object tree shows it and it ends
// with the timer.
QTimer *qtTimerOf(QObject &timer) {
    return timer.findChild<QTimer *>(TimerName, Qt::FindDirectChildrenOnly);
}

} // namespace

void TClock::StartTimer(QObject &timer, int milliseconds, std::function<void()> due) {
    QTimer *qt = qtTimerOf(timer);
    if (!qt) {
        qt = new QTimer(&timer);
        qt->setObjectName(TimerName);
        // Seconds are counted tick by tick, so ticks must not drift by a coarse slack.
        qt->setTimerType(Qt::PreciseTimer);
    }
    qt->disconnect();
    QObject::connect(qt, &QTimer::timeout, qt, std::move(due));
    qt->start(milliseconds);
}

void TClock::StopTimer(QObject &timer) {
    if (QTimer *qt = qtTimerOf(timer))
        qt->stop();
}

void TClock::Pause(int milliseconds, QObject &context, std::function<void()> over) {
    QTimer::singleShot(std::max(milliseconds, 0), Qt::PreciseTimer, &context, std::move(over));
}

namespace {

// What Clock() returns: it passes each request to the installed clock and
// keeps the running timers, so that a clock installed later takes them over.
class Installed final : public TClock {
public:
    TClock *clock = &own;

    uint32_t TickCount() override { return clock->TickCount(); }
    void StartTimer(QObject &timer, int milliseconds, std::function<void()> due) override {
        forget(timer);
        running_.push_back({&timer, milliseconds, due});
        clock->StartTimer(timer, milliseconds, std::move(due));
    }
    void StopTimer(QObject &timer) override {
        forget(timer);
        clock->StopTimer(timer);
    }
    void Pause(int milliseconds, QObject &context, std::function<void()> over) override {
        clock->Pause(milliseconds, context, std::move(over));
    }

    TClock *Install(TClock *next) {
        TClock *const was = clock;
        for (const Running &r : running_)
            clock->StopTimer(*r.timer);
        clock = next ? next : &own;
        for (const Running &r : running_)
            clock->StartTimer(*r.timer, r.milliseconds, r.due);
        return was;
    }

private:
    struct Running {
        QObject *timer;
        int milliseconds;
        std::function<void()> due;
    };
    std::vector<Running> running_;
    TClock own;

    void forget(QObject &timer) {
        std::erase_if(running_, [&timer](const Running &r) { return r.timer == &timer; });
    }
};

Installed &installed() {
    static Installed installed;
    return installed;
}

} // namespace

TClock &Clock() {
    return installed();
}

TClock *SetClock(TClock *clock) {
    return installed().Install(clock);
}

} // namespace platform
