#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace platform {

// Where a timer's time comes from. Started, it calls its `due` one interval
// from then and every interval after, until stopped; starting it again begins
// a fresh interval. The program's is a precise QTimer; a test gives one it
// moves by hand.
class TTimerClock {
public:
    virtual ~TTimerClock() = default;
    virtual void Start(int milliseconds, std::function<void()> due) = 0;
    virtual void Stop() = 0;
};

// A repeating timer switched by an Enabled property. Enabling a running timer
// changes nothing (its ticks are neither restarted nor shifted), disabling
// stops it at once, and enabling a stopped one starts a fresh interval.
// It comes into being enabled; ticks arrive only while an event loop runs.
class TTimer : public QObject {
    Q_OBJECT

public:
    TTimer(int milliseconds, QObject *parent);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // While held, a tick that comes due is kept; at Release it is delivered
    // once, as soon as the event loop runs, and the next interval starts then,
    // as for a timer whose thread was blocked. A timer disabled meanwhile
    // delivers nothing.
    void Hold();
    void Release();

    // For tests: the clock the timer runs on from now, which it does not own; a
    // running timer starts a fresh interval on it. Null restores the real one.
    void SetClock(TTimerClock *clock);

signals:
    void ticked();

private:
    void start();
    void tick();
    void deliverDue();

    const int interval_;
    std::unique_ptr<TTimerClock> real_; // its QTimer is a child, so the object tree shows it
    TTimerClock *clock_;
    bool enabled_ = false;
    bool held_ = false;
    bool due_ = false;
};

} // namespace platform
