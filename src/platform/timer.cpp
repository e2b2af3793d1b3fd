#include "platform/timer.h"

namespace platform {

TTimer::TTimer(QObject *parent) : QObject(parent) {
    // Seconds are counted tick by tick, so ticks must not drift by a coarse slack.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &TTimer::tick);
    start();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == timer_.isActive())
        return;
    if (enabled) {
        start();
    } else {
        timer_.stop();
        nextTick_ = QDeadlineTimer(QDeadlineTimer::Forever);
    }
}

void TTimer::start() {
    timer_.start();
    nextTick_ = QDeadlineTimer(timer_.interval(), Qt::PreciseTimer);
}

void TTimer::tick() {
    nextTick_ += timer_.interval();
    if (OnTimer)
        OnTimer();
}

} // namespace platform
