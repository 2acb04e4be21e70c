// A probe for whole-process benchmarks of a game: preloaded into it (LD_PRELOAD), it stands in
// front of SDL_GL_SwapWindow (SDL 2, our game) and SDL_GL_SwapBuffers (SDL 1.2, the games it
// is measured beside) and writes the wall-clock time of every presented frame, in nanoseconds
// since the epoch, one a line, to the file named by ZANDOR_FRAME_LOG, followed by the KiB the
// process holds from malloc at that moment: the blocks in its heap and those it mapped on their
// own (large ones, unless the heap takes them). The game itself is not
// changed; without the variable the probe only passes the call on.
#include <dlfcn.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using SwapWindow = void (*)(void*);
using SwapBuffers = void (*)();

std::FILE* frameLog() {
    static std::FILE* log = [] {
        const char* path = std::getenv("ZANDOR_FRAME_LOG");
        std::FILE* file = path ? std::fopen(path, "w") : nullptr;
        if (file) std::setvbuf(file, nullptr, _IOLBF, 0);  // a killed game keeps its lines
        return file;
    }();
    return log;
}

void noteFrame() {
    if (std::FILE* log = frameLog()) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const struct mallinfo2 heap = mallinfo2();
        std::fprintf(log, "%lld %zu\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                     (heap.uordblks + heap.hblkhd) / 1024);
    }
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    static const auto next = reinterpret_cast<SwapWindow>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (next) next(window);
    noteFrame();
}

extern "C" void SDL_GL_SwapBuffers() {
    static const auto next = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    if (next) next();
    noteFrame();
}
