#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start, truncated to 32 bits: what the random
// generator is reseeded from.
uint32_t TickCount();

// Tests replace the clock that TickCount reads; an empty function restores it.
void SetTickSource(std::function<uint32_t()> source);

} // namespace platform
