#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace platform {

// The program's one pseudo-random generator: MT19937, reseeded from the
// millisecond tick count. Two reseeds within one millisecond repeat the draws.
std::mt19937 &RandomGenerator();

// Standard MT19937 initialisation from the current tick count.
void Randomize();

// A number in 0..n-1: the high 32 bits of the 32-bit output times n.
int32_t Random(int32_t n);

// Milliseconds since an arbitrary start, truncated to 32 bits.
uint32_t TickCount();

// Tests replace the clock that Randomize reads; an empty function restores it.
void SetTickSource(std::function<uint32_t()> source);

} // namespace platform
