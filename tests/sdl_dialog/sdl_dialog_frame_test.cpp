// What a dialog's frame asks of the window manager for each window style.
#include "platform/sdl/sdl_dialog_frame.h"

#include <gtest/gtest.h>

namespace {

using namespace platform_sdl;

// The last three fields are the whole expected answer: they are compared for equality, so an extra
// bit fails a row as surely as a missing one.
struct FrameRow {
    const char* name;
    DWORD style;
    unsigned long flags, functions, decorations;
};

// Expected wherever there is a caption: both masks are then meant to be obeyed, including what
// they leave out.
constexpr unsigned long kBoth = kMotifHasFunctions | kMotifHasDecorations;
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | DS_MODALFRAME;

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. The last row sets WS_BORDER alone, so a test
// for any caption bit, and not for both, would wrongly ask for a frame there.
const FrameRow kFrameRows[] = {
    {"a dialog without a system menu is only moved: no buttons, no resizing",
     kDialog | DS_SETFOREGROUND | DS_SETFONT, kBoth, kMotifMove, kMotifBorder | kMotifTitle},
    {"the system menu brings the close button", kDialog | WS_SYSMENU | DS_CENTER, kBoth, kMotifMove | kMotifClose,
     kMotifBorder | kMotifTitle | kMotifMenu},
    {"minimise and maximise boxes without a system menu are not drawn",
     kDialog | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, kBoth, kMotifMove, kMotifBorder | kMotifTitle},
    {"a thick frame resizes", kDialog | WS_THICKFRAME, kBoth, kMotifMove | kMotifResize,
     kMotifBorder | kMotifTitle | kMotifResizeHandles},
    {"an overlapped window has every button and action", WS_OVERLAPPEDWINDOW, kBoth,
     kMotifMove | kMotifResize | kMotifMinimize | kMotifMaximize | kMotifClose,
     kMotifBorder | kMotifTitle | kMotifResizeHandles | kMotifMenu | kMotifMinimizeButton | kMotifMaximizeButton},
    {"without a caption nothing is asked", WS_POPUP | WS_BORDER | WS_SYSMENU, 0, 0, 0},
};

TEST(SdlDialogFrame, HintsFollowTheWindowStyle) {
    for (const FrameRow& row : kFrameRows) {
        SCOPED_TRACE(row.name);
        const SdlMotifHints hints = dialogFrameHints(row.style);
        EXPECT_EQ(hints.flags, row.flags);
        EXPECT_EQ(hints.functions, row.functions);
        EXPECT_EQ(hints.decorations, row.decorations);
    }
}

}  // namespace
