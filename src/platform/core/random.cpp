/*
 * Draws from one process-wide generator, which repeats the same sequence in each run until
 * Randomize seeds it.
 */
#include "platform/core/random.h"

#include "platform/core/clock.h"

#include <random>

namespace platform {

namespace {
std::mt19937 &generator() {
    static std::mt19937 generator;
    return generator;
}
} // namespace

void Randomize() {
    generator().seed(Clock().TickCount());
}

int32_t Random(int32_t n) {
    if (n <= 0)
        return 0;
    const uint64_t out = generator()();
    // For n = 6 an output of 2^31 gives 3; the product stays below 2^63.
    return static_cast<int32_t>((out * static_cast<uint64_t>(n)) >> 32);
}

} // namespace platform
