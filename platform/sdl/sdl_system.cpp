// The desktop's size, the module handle, and the stock icons, cursors and brushes.
#include <SDL.h>
#include <windows.h>

#include "platform/sdl/sdl_errors.h"
#include "platform/sdl/sdl_internal.h"

namespace platform_sdl {
namespace {

// Handles of things the programs only pass back to the layer. Distinct addresses, never
// dereferenced.
struct Stock {
    char module, arrowCursor, applicationIcon, blackBrush, whiteBrush;
};
Stock stock;

constexpr ULONG_PTR kIdcArrow = 32512;
constexpr ULONG_PTR kIdiApplication = 32512;

}  // namespace
}  // namespace platform_sdl

using namespace platform_sdl;

int WINAPI GetSystemMetrics(int nIndex) noexcept {
    if (nIndex != SM_CXSCREEN && nIndex != SM_CYSCREEN)
        return unsupported("GetSystemMetrics for a metric other than the screen size", 0);
    SDL_DisplayMode mode{};
    if (!videoReady() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return nIndex == SM_CXSCREEN ? mode.w : mode.h;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) noexcept {
    if (lpModuleName) return unsupported("GetModuleHandleA for a named module", static_cast<HMODULE>(nullptr));
    return reinterpret_cast<HMODULE>(&stock.module);
}

// The programs carry no resources on Linux; only the system's own icon and cursor exist.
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
    default: return unsupported("GetStockObject for an object other than the black and white brushes", static_cast<HGDIOBJ>(nullptr));
    }
}
