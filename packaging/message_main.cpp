// zandor-message CAPTION TEXT: shows TEXT in an error box titled CAPTION, as the programs show
// theirs; the launchers use it for a failure before either program runs.
#include <SDL.h>
#include <windows.h>

#include <cstdio>

#include "platform/sdl/sdl_windows.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zandor-message CAPTION TEXT\n");
        return 2;
    }
    // Without a display the box goes to stderr alone, as the programs' boxes do.
    platform_sdl::videoReady();
    MessageBoxA(nullptr, argv[2], argv[1], MB_OK | MB_ICONERROR);
    SDL_Quit();
    return 0;
}
