/*
 * Ticks from the installed clock enter at tick(), which emits ticked or, while held, only sets
 * due_; Release then queues deliverDue on the event loop.
 */
#include "platform/core/timer.h"

#include "platform/core/clock.h"

#include <QMetaObject>

namespace platform {

TTimer::TTimer(int milliseconds, QObject *parent) : QObject(parent), interval_(milliseconds) {
    SetEnabled(true);
}

TTimer::~TTimer() {
    SetEnabled(false);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    due_ = false;
    if (enabled)
        start();
    else
        Clock().StopTimer(*this);
}

void TTimer::start() {
    Clock().StartTimer(*this, interval_, [this] { tick(); });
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
    // Checked anew because the timer may have been held again, disabled or already served since
    // the call was queued.
    if (held_ || !due_ || !enabled_)
        return;
    due_ = false;
    // Started before the signal, so a handler that disables the timer also stops this run.
    start(); // the next tick one interval from now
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
