// What the desktop layer's tests share: a display or a reason to skip, a window procedure
// that writes down what it receives, a pump that waits for the X server, and xdotool.
#pragma once

#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace sdl_test {

// SDL video on this process's own display (private_display.cpp), or on the inherited one
// when Xvfb is missing. False without a display.
bool haveDisplay();

// The messages a window procedure received, as "WM_ACTIVATE(1,0)" (wParam low and high word)
// or "WM_SIZE(0,640x480)", in order. Messages not named here are left out.
std::vector<std::string>& received();
std::vector<std::string> takeReceived();
LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers "TestClass" with recordingProc.
void registerTestClass();
HWND createTestWindow(const char* title = "Sdl Test Window");

// Pumps (PeekMessageA with PM_NOREMOVE) until `done` or about 3 seconds have passed.
bool pumpUntil(const std::function<bool()>& done);

// Runs a shell command (for at most 5 seconds) and returns its exit status and what it
// printed (without the last line end). No pipe is held open meanwhile: SDL's message box forks, and a child that
// inherited a pipe would keep it from ending.
int run(const std::string& command, std::string* output = nullptr);
bool haveCommand(const char* name);
int xdotool(const std::string& arguments, std::string* output = nullptr);

// A window of some other program, as far as the layer can tell: a plain SDL window it did
// not create. Taking the keyboard to it is what alt-tab does.
struct ForeignWindow {
    ForeignWindow();
    ~ForeignWindow();
    void takeFocus();
    SDL_Window* window = nullptr;
};

}  // namespace sdl_test

// Skips the test when the layer has no display to work with.
#define SKIP_WITHOUT_DISPLAY()                                                       \
    do {                                                                             \
        if (!sdl_test::haveDisplay()) GTEST_SKIP() << "no display for SDL video"; \
    } while (0)
