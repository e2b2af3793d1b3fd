#pragma once

#include <QObject>

namespace platform {

// A repeating timer switched by an Enabled property. Enabling a running timer
// changes nothing (its ticks are neither restarted nor shifted), disabling
// stops it at once, and enabling a stopped one starts a fresh interval.
// It comes into being enabled; ticks arrive only while an event loop runs.
// Its intervals are the installed clock's (platform/core/clock.h).
class TTimer : public QObject {
    Q_OBJECT

public:
    TTimer(int milliseconds, QObject *parent);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // While held, a tick that comes due is kept; at Release it is delivered
    // once, as soon as the event loop runs, and the next interval starts then,
    // as for a timer whose thread was blocked. A timer disabled meanwhile
    // delivers nothing.
    void Hold();
    void Release();

signals:
    void ticked();

private:
    void start();
    void tick();
    void deliverDue();

    const int interval_;
    bool enabled_ = false;
    bool held_ = false;
    bool due_ = false;
};

} // namespace platform
