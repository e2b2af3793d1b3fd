/*
 * Keeps one generator and one replaceable clock for the whole program. Randomize seeds the first
 * from the second; until then the generator runs from the library's fixed default seed, so its
 * draws repeat from run to run.
 */
#include "platform/random.h"

#include <chrono>

namespace platform {

namespace {
std::function<uint32_t()> &tickSource() {
    static std::function<uint32_t()> source;
    return source;
}
} // namespace

std::mt19937 &RandomGenerator() {
    static std::mt19937 generator;
    return generator;
}

uint32_t TickCount() {
    if (tickSource())
        return tickSource()();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Randomize() {
    RandomGenerator().seed(TickCount());
}

int32_t Random(int32_t n) {
    if (n <= 0)
        return 0;
    // For n = 6, an output of 2147483648 gives 3, and the largest, 4294967295, gives 5, so n
    // itself is not reached.
    const uint64_t out = RandomGenerator()();
    return static_cast<int32_t>((out * static_cast<uint64_t>(n)) >> 32);
}

void SetTickSource(std::function<uint32_t()> source) {
    tickSource() = std::move(source);
}

} // namespace platform
