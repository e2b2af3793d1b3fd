#include "platform/core/startuptuning.h"

#include <fontconfig/fontconfig.h>
#include <malloc.h>

namespace platform {

std::future<void> TuneStartUp(DecodeAhead &helper) {
    // glibc gives each thread that allocates a malloc arena of its own. The
    // program's own threads only help the start (the font configuration, the
    // pictures) and end with it; with one arena for all, what they allocated
    // does not stay behind in arenas of their own (0.1 to 0.2 MB at the peak).
    mallopt(M_ARENA_MAX, 1);
    // Fontconfig reads the system's font configuration, the larger part of
    // what the first caption costs, once for the whole process: begun here it
    // runs while the application connects to the display. Asking for a font
    // before it is done reads the files a second time (correct, only slower).
    return helper.Start([] { FcInit(); });
}

} // namespace platform
