#include "platform/core/timer.h"

#include <QTimer>

namespace platform {

namespace {

class QtClock final : public TTimerClock {
public:
    explicit QtClock(QObject *owner) : timer_(new QTimer(owner)) {
        // Seconds are counted tick by tick, so ticks must not drift by a coarse slack.
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, [this] { due_(); });
    }
    void Start(int milliseconds, std::function<void()> due) override {
        due_ = std::move(due);
        timer_->start(milliseconds);
    }
    void Stop() override { timer_->stop(); }

private:
    QTimer *timer_; // owned by the timer's object tree
    std::function<void()> due_;
};

} // namespace

TTimer::TTimer(int milliseconds, QObject *parent)
    : QObject(parent), interval_(milliseconds), real_(std::make_unique<QtClock>(this)),
      clock_(real_.get()) {
    SetEnabled(true);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    due_ = false;
    if (enabled)
        start();
    else
        clock_->Stop();
}

void TTimer::SetClock(TTimerClock *clock) {
    clock_->Stop();
    clock_ = clock ? clock : real_.get();
    if (enabled_)
        start();
}

void TTimer::start() {
    clock_->Start(interval_, [this] { tick(); });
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
    if (held_ || !due_ || !enabled_)
        return;
    due_ = false;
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
