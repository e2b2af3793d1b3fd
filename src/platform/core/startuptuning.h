#pragma once

#include "platform/core/decodeahead.h"

#include <future>

namespace platform {

// What the start-up is tuned with on Linux (glibc and Fontconfig), in one
// place: nothing here changes what the program does, only how soon its window
// shows and how much memory it holds. Called first thing in main, before the
// application connects to the display. The font configuration is read on
// `helper`'s thread; the returned future is waited for before anything asks
// for a font (the window's first caption).
std::future<void> TuneStartUp(DecodeAhead &helper);

} // namespace platform
