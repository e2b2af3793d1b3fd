#pragma once

#include <cstdint>
#include <functional>

class QObject;

namespace platform {

// Where the program's time comes from, in one place: the millisecond count the
// random generator is reseeded from, the intervals of a repeating timer and
// the length of a turn's pause. The program runs on this class as it is: the
// steady clock and Qt's precise timers. A test derives from it, replaces only
// what it moves by hand and installs it with SetClock.
class TClock {
public:
    virtual ~TClock() = default;

    // Milliseconds since an arbitrary start, truncated to 32 bits.
    virtual uint32_t TickCount();

    // Starts `timer`'s intervals, or a fresh one when they run: `due` is
    // called from the event loop one interval from now and every interval
    // after, until StopTimer, which a timer asks before it is destroyed.
    virtual void StartTimer(QObject &timer, int milliseconds, std::function<void()> due);
    virtual void StopTimer(QObject &timer);

    // A pause in the event loop that runs it: `over` is called from that loop
    // once the time has passed, unless `context` is destroyed first.
    virtual void Pause(int milliseconds, QObject &context, std::function<void()> over);
};

// The clock in use; what it is asked goes to the installed one.
TClock &Clock();

// Installs `clock` (null: the program's own) and returns the one it replaces.
// Timers that run go on on the new clock, each from a fresh interval.
TClock *SetClock(TClock *clock);

} // namespace platform
