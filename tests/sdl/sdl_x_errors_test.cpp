// X errors: the layer's handler writes each one to stderr and the process goes on, where Xlib's
// own handler would end it with exit code 1.
#include <SDL.h>
#include <gtest/gtest.h>
// After gtest, whose names Xlib's macros (None, Bool) would replace.
#include <X11/Xlib.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/sdl/sdl_test_support.h"

namespace {

struct BadRequestRow {
    const char* name;
    std::function<void(Display*)> request;
    std::string reported;  // the line the handler writes, less the resource id
};

// A window that was made and destroyed again: what a box's window is once dismissed.
Window goneWindow(Display* display) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
    XDestroyWindow(display, window);
    return window;
}

const BadRequestRow kBadRequests[] = {
    {"an event sent to a window already gone",
     [](Display* display) {
         XEvent event{};
         event.xclient.type = ClientMessage;
         event.xclient.format = 32;
         XSendEvent(display, goneWindow(display), False, NoEventMask, &event);
     },
     "X error, ignored: BadWindow (invalid Window parameter) in request 25.0 (X_SendEvent) on 0x"},
    {"mapping an id that names no window",
     [](Display* display) { XMapWindow(display, XAllocID(display)); },
     "X error, ignored: BadWindow (invalid Window parameter) in request 8.0 (X_MapWindow) on 0x"},
    {"freeing a pixmap that is not there",
     [](Display* display) { XFreePixmap(display, XAllocID(display)); },
     "X error, ignored: BadPixmap (invalid Pixmap parameter) in request 54.0 (X_FreePixmap) on 0x"},
};

TEST(SdlXErrors, EachErrorIsWrittenDownAndTheProgramGoesOn) {
    SKIP_WITHOUT_DISPLAY();
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) GTEST_SKIP() << "SDL video is not on X11";
    // A connection of the test's own: the handler is the whole process's, for every connection.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    for (const BadRequestRow& row : kBadRequests) {
        SCOPED_TRACE(row.name);
        testing::internal::CaptureStderr();
        row.request(display);
        XSync(display, False);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(written.rfind(row.reported, 0), 0u) << "stderr: " << written;
        EXPECT_EQ(written.find('\n'), written.size() - 1) << "one line per error; stderr: " << written;
    }
    XCloseDisplay(display);
}

}  // namespace
