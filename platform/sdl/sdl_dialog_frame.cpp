// The Motif hints of a dialog's frame, from its window style as Windows draws that frame.
#include "platform/sdl/sdl_dialog_frame.h"

namespace platform_sdl {

SdlMotifHints dialogFrameHints(DWORD style) {
    SdlMotifHints hints;
    if ((style & WS_CAPTION) != WS_CAPTION) return hints;
    hints.flags = kMotifHasFunctions | kMotifHasDecorations;
    hints.functions = kMotifMove;
    hints.decorations = kMotifBorder | kMotifTitle;
    if (style & WS_THICKFRAME) {
        hints.functions |= kMotifResize;
        hints.decorations |= kMotifResizeHandles;
    }
    // On a top-level window the group and tab-stop bits are the minimise and maximise boxes,
    // which Windows draws only beside a system menu.
    if (style & WS_SYSMENU) {
        hints.functions |= kMotifClose;
        hints.decorations |= kMotifMenu;
        if (style & WS_MINIMIZEBOX) {
            hints.functions |= kMotifMinimize;
            hints.decorations |= kMotifMinimizeButton;
        }
        if (style & WS_MAXIMIZEBOX) {
            hints.functions |= kMotifMaximize;
            hints.decorations |= kMotifMaximizeButton;
        }
    }
    return hints;
}

}  // namespace platform_sdl
