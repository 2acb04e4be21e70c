// The cursor: ShowCursor's display counter, its position, and the desktop's size.
#include <SDL.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/sdl/sdl_windows.h"
#include "tests/sdl/sdl_test_support.h"

namespace {

// Compares the cursor and screen calls with what SDL itself reports about the same display, and
// skips where there is none.
TEST(SdlCursor, ShowCursorCountsAndShowsWhileTheCountIsNotNegative) {
    SKIP_WITHOUT_DISPLAY();
    struct Row {
        BOOL show;
        int count;
    };
    // Each row starts from the count the row before it left, so their order matters. From 0, two
    // hides give -1 and -2, one show gives -1 with the cursor still hidden, and only the next one,
    // at 0, brings it back.
    const Row rows[] = {{FALSE, -1}, {FALSE, -2}, {TRUE, -1}, {TRUE, 0}, {TRUE, 1}, {FALSE, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE("ShowCursor(" + std::to_string(row.show) + ") to " + std::to_string(row.count));
        EXPECT_EQ(ShowCursor(row.show), row.count);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), row.count >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
}

TEST(SdlCursor, TheCursorGoesWhereItIsPut) {
    SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(SetCursorPos(200, 200));
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.x, 200);
    EXPECT_EQ(at.y, 200);
}

TEST(SdlCursor, TheScreenIsTheDesktopsSize) {
    SKIP_WITHOUT_DISPLAY();
    SDL_DisplayMode mode{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), mode.w);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), mode.h);
    EXPECT_EQ(mode.w, 1280) << "the test display's width";
}

}  // namespace
