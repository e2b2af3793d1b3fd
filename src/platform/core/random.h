#pragma once

#include <cstdint>

namespace platform {

// The program's one pseudo-random generator: MT19937, reseeded from the tick
// count (platform/clock.h).
// Two reseeds within one millisecond repeat the draws.

// Standard MT19937 initialisation from the current tick count.
void Randomize();

// A number in 0..n-1: the high 32 bits of the 32-bit output times n.
int32_t Random(int32_t n);

} // namespace platform
