#pragma once

namespace platform {

// For start-up measurements: when PROJECT1_BENCH_FIRST_FRAME=1 is set, prints
// "first-frame-us N" (N the wall clock in microseconds, CLOCK_REALTIME) once
// the first frame has been painted, then quits the application. Does nothing
// otherwise. Call after the application object exists.
void WatchFirstFrame();

} // namespace platform
