// A probe for whole-process benchmarks of the real game: preloaded into it (LD_PRELOAD), it
// stands in front of SDL_GL_SwapWindow and writes the wall-clock time of every presented frame,
// in nanoseconds since the epoch, one a line, to the file named by ZANDOR_FRAME_LOG. The game
// itself is not changed; without the variable the probe only passes the call on.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using SwapWindow = void (*)(void*);

std::FILE* frameLog() {
    static std::FILE* log = [] {
        const char* path = std::getenv("ZANDOR_FRAME_LOG");
        std::FILE* file = path ? std::fopen(path, "w") : nullptr;
        if (file) std::setvbuf(file, nullptr, _IOLBF, 0);  // a killed game keeps its lines
        return file;
    }();
    return log;
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    static const auto next = reinterpret_cast<SwapWindow>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (next) next(window);
    if (std::FILE* log = frameLog()) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(log, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    }
}
