#include "platform/timer.h"

namespace platform {

TTimer::TTimer(int milliseconds, QObject *parent) : QObject(parent), timer_(new QTimer(this)) {
    // Seconds are counted tick by tick, so ticks must not drift by a coarse slack.
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(milliseconds);
    connect(timer_, &QTimer::timeout, this, &TTimer::tick);
    timer_->start();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == timer_->isActive())
        return;
    due_ = false;
    if (enabled)
        timer_->start();
    else
        timer_->stop();
}

void TTimer::Hold() {
    held_ = true;
}

void TTimer::Release() {
    held_ = false;
    if (due_)
        QMetaObject::invokeMethod(this, &TTimer::deliverDue, Qt::QueuedConnection);
}

void TTimer::deliverDue() {
    if (held_ || !due_ || !timer_->isActive())
        return;
    due_ = false;
    timer_->start(); // the next tick one interval from now
    emit ticked();
}

void TTimer::tick() {
    if (held_) {
        due_ = true;
        return;
    }
    emit ticked();
}

} // namespace platform
