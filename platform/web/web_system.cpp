// The page's size and the cursor.
#include "platform/core/core_unsupported.h"
#include "platform/web/web_link.h"

#include <windows.h>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

int cursorCount = 0;
POINT cursorPosition{};

EM_JS(void, showPageCursor, (int show), { Module['canvas'].style.cursor = show ? 'default' : 'none'; });

}  // namespace

int WINAPI GetSystemMetrics(int nIndex) noexcept {
    if (nIndex != SM_CXSCREEN && nIndex != SM_CYSCREEN)
        return platform_core::unsupported("GetSystemMetrics for a metric other than the screen size", 0);
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(platform_web::kCanvas, &width, &height);
    return nIndex == SM_CXSCREEN ? width : height;
}

int WINAPI ShowCursor(BOOL bShow) noexcept {
    const int count = bShow ? ++cursorCount : --cursorCount;
    showPageCursor(count >= 0);
    return count;
}

// A page cannot move the pointer: the position is only what GetCursorPos reports, as on
// Windows under an exclusive mouse, whose motion is read raw.
BOOL WINAPI SetCursorPos(int X, int Y) noexcept {
    cursorPosition = {X, Y};
    return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) noexcept {
    if (!lpPoint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpPoint = cursorPosition;
    return TRUE;
}
