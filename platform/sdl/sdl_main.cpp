// The programs' main(): starts the desktop layer and hands over to WinMain.
#include <SDL.h>
#include <windows.h>

#include <string>

#include "platform/sdl/sdl_windows.h"

int main(int argc, char** argv) {
    // WinMain gets the arguments after the program name as one line, as Windows passes them.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    // Without a display WinMain still runs; its window calls then fail and its boxes go to
    // the terminal.
    platform_sdl::videoReady();
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
    SDL_Quit();
    return code;
}
