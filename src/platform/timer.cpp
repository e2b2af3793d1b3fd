#include "platform/timer.h"

namespace platform {

TTimer::TTimer(QObject *parent) : QObject(parent) {
    // Seconds are counted tick by tick, so ticks must not drift by a coarse slack.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &TTimer::tick);
    timer_.start();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == timer_.isActive())
        return;
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}

void TTimer::tick() {
    if (OnTimer)
        OnTimer();
}

} // namespace platform
