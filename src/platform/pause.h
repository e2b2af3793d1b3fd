#pragma once

#include <functional>

namespace platform {

// Blocks the calling thread for the given milliseconds. Goes through a
// replaceable function so tests can record pauses instead of waiting.
void Sleep(int milliseconds);

// Installs a replacement for Sleep; an empty function restores the real one.
void SetSleepFunction(std::function<void(int)> sleeper);

} // namespace platform
