// The programs' main(): starts the desktop layer and hands over to WinMain.
#include <SDL.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/sdl/sdl_heap.h"
#include "platform/sdl/sdl_windows.h"

int main(int argc, char** argv) {
    platform_sdl::settleHeap();
    // WinMain gets the arguments after the program name as one line, as Windows passes them.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    // Without a display there is nothing to show a window or a box on: the program ends at
    // once, saying why.
    if (!platform_sdl::videoReady()) {
        std::fprintf(stderr, "%s\n", platform_sdl::videoFailure());
        return 1;
    }
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
    SDL_Quit();
    return code;
}
