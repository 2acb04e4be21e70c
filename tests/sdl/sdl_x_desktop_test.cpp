// Whether a window manager runs: the full-screen switch asks it and waits for its answer, so a
// wrong "yes" costs the launch a wait and a wrong "no" leaves a managed window with its frame.
#include "platform/sdl/sdl_window_link.h"

#include <SDL.h>
#include <gtest/gtest.h>
// After gtest, whose names Xlib's macros (None, Bool) would replace.
#include <X11/Xlib.h>

#include <cstring>

#include "tests/sdl/sdl_test_support.h"

namespace {

struct ManagerRow {
    const char* name;
    bool managerConnected;  // a second client holds the root's structure redirection
    bool running;
};

const ManagerRow kManagerRows[] = {
    {"a client redirects the root window's structure requests, as a manager does", true, true},
    {"that client gone again", false, false},
};

TEST(SdlXDesktop, WindowManagerIsTheClientRedirectingTheRootWindow) {
    SKIP_WITHOUT_DISPLAY();
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) GTEST_SKIP() << "SDL video is not on X11";
    SDL_Window* window = SDL_CreateWindow("Managed?", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    if (windowManagerRunning(window)) {
        SDL_DestroyWindow(window);
        GTEST_SKIP() << "this display already has a window manager";
    }
    Display* manager = nullptr;
    for (const ManagerRow& row : kManagerRows) {
        SCOPED_TRACE(row.name);
        if (row.managerConnected && !manager) {
            manager = XOpenDisplay(nullptr);
            ASSERT_NE(manager, nullptr);
            XSelectInput(manager, DefaultRootWindow(manager), SubstructureRedirectMask);
            XSync(manager, False);
        } else if (!row.managerConnected && manager) {
            XCloseDisplay(manager);
            manager = nullptr;
        }
        EXPECT_EQ(windowManagerRunning(window), row.running);
    }
    if (manager) XCloseDisplay(manager);
    SDL_DestroyWindow(window);
}

TEST(SdlXDesktop, NoWindowIsTakenAsManaged) {
    // Where it cannot be told, the switch is asked for as before.
    EXPECT_TRUE(windowManagerRunning(nullptr));
}

}  // namespace
