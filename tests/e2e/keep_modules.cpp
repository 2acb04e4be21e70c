// Preloaded into the programs of the sanitizer build's end-to-end tests: every library the
// program opens stays loaded until the process ends (RTLD_NODELETE). The OpenGL driver is
// opened and closed by the desktop library at run time; closed, its frames in LeakSanitizer's
// exit report are "<unknown module>" and tools/lsan-suppressions.txt cannot name them.
#include <dlfcn.h>

extern "C" void* dlopen(const char* file, int mode) {
    using Open = void* (*)(const char*, int);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    return next ? next(file, mode | RTLD_NODELETE) : nullptr;
}
