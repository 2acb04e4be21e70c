// The page's size, the module handle, the stock icons, cursors and brushes, and the cursor.
#include "platform/core/core_unsupported.h"
#include "platform/web/web_link.h"

#include <windows.h>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// Handles of things the programs only pass back to the layer. Distinct addresses, never
// dereferenced.
struct Stock {
    char module, arrowCursor, applicationIcon, blackBrush, whiteBrush;
};
Stock stock;

constexpr ULONG_PTR kIdcArrow = 32512;
constexpr ULONG_PTR kIdiApplication = 32512;

int cursorCount = 0;
POINT cursorPosition{};

EM_JS(void, showPageCursor, (int show), { Module['canvas'].style.cursor = show ? 'default' : 'none'; });

}  // namespace

int WINAPI GetSystemMetrics(int nIndex) noexcept {
    if (nIndex != SM_CXSCREEN && nIndex != SM_CYSCREEN) {
        platform_core::reportUnsupported("GetSystemMetrics for a metric other than the screen size");
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return 0;
    }
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(platform_web::kCanvas, &width, &height);
    return nIndex == SM_CXSCREEN ? width : height;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) noexcept {
    if (lpModuleName) {
        platform_core::reportUnsupported("GetModuleHandleA for a named module");
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(&stock.module);
}

// The programs carry no resources in the page; only the system's own icon and cursor exist.
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) noexcept {
    if (!hInstance && IS_INTRESOURCE(lpIconName) && reinterpret_cast<ULONG_PTR>(lpIconName) == kIdiApplication)
        return reinterpret_cast<HICON>(&stock.applicationIcon);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) noexcept {
    if (!hInstance && IS_INTRESOURCE(lpCursorName) && reinterpret_cast<ULONG_PTR>(lpCursorName) == kIdcArrow)
        return reinterpret_cast<HCURSOR>(&stock.arrowCursor);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HGDIOBJ WINAPI GetStockObject(int i) noexcept {
    switch (i) {
    case BLACK_BRUSH: return reinterpret_cast<HGDIOBJ>(&stock.blackBrush);
    case WHITE_BRUSH: return reinterpret_cast<HGDIOBJ>(&stock.whiteBrush);
    default:
        platform_core::reportUnsupported("GetStockObject for an object other than the black and white brushes");
        return nullptr;
    }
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
