#include "platform/pause.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {
std::function<void(int)> &sleeper() {
    static std::function<void(int)> fn;
    return fn;
}
} // namespace

void Sleep(int milliseconds) {
    if (sleeper()) {
        sleeper()(milliseconds);
        return;
    }
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetSleepFunction(std::function<void(int)> fn) {
    sleeper() = std::move(fn);
}

} // namespace platform
