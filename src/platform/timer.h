#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// A repeating timer switched by an Enabled property. Enabling a running timer
// changes nothing (its ticks are neither restarted nor shifted), disabling
// stops it at once, and enabling a stopped one starts a fresh interval.
// It comes into being enabled; ticks arrive only while an event loop runs.
class TTimer : public QObject {
    Q_OBJECT

public:
    TTimer(int milliseconds, QObject *parent);

    bool Enabled() const { return timer_->isActive(); }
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
    void tick();
    void deliverDue();

    QTimer *timer_; // a child, so the object tree shows it
    bool held_ = false;
    bool due_ = false;
};

} // namespace platform
