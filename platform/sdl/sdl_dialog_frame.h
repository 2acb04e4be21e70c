// What a dialog's frame offers under a window manager, from its template's window style.
#pragma once

#include <windows.h>

namespace platform_sdl {

// The Motif window-manager hints (_MOTIF_WM_HINTS), which window managers read for the
// buttons and actions of a frame.
struct SdlMotifHints {
    unsigned long flags = 0;
    unsigned long functions = 0;
    unsigned long decorations = 0;
};

constexpr unsigned long kMotifHasFunctions = 1, kMotifHasDecorations = 2;
constexpr unsigned long kMotifResize = 2, kMotifMove = 4, kMotifMinimize = 8, kMotifMaximize = 16,
                        kMotifClose = 32;
constexpr unsigned long kMotifBorder = 2, kMotifResizeHandles = 4, kMotifTitle = 8, kMotifMenu = 16,
                        kMotifMinimizeButton = 32, kMotifMaximizeButton = 64;

// A frame with a caption is moved by it; a thick frame resizes; the system menu brings the
// close button and, with the boxes, minimise and maximise. Without a caption nothing is asked.
SdlMotifHints dialogFrameHints(DWORD style);

}  // namespace platform_sdl
