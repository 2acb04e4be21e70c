// The module handle and the system's stock icon, cursor and brushes, for every backend that
// has no resources of the programs' own.
#include <windows.h>

#include "platform/core/core_unsupported.h"

namespace {

// Handles of things the programs only pass back to the layer. Distinct addresses, never
// dereferenced.
struct Stock {
    char module, arrowCursor, applicationIcon, blackBrush, whiteBrush;
};
Stock stock;

constexpr ULONG_PTR kIdcArrow = 32512;
constexpr ULONG_PTR kIdiApplication = 32512;

// Only the system's own resource of that id exists: null instance, numeric name.
bool isSystemResource(HINSTANCE instance, LPCSTR name, ULONG_PTR id) {
    return !instance && IS_INTRESOURCE(name) && reinterpret_cast<ULONG_PTR>(name) == id;
}

}  // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) noexcept {
    if (lpModuleName)
        return platform_core::unsupported("GetModuleHandleA for a named module", static_cast<HMODULE>(nullptr));
    return reinterpret_cast<HMODULE>(&stock.module);
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) noexcept {
    if (isSystemResource(hInstance, lpIconName, kIdiApplication)) return reinterpret_cast<HICON>(&stock.applicationIcon);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) noexcept {
    if (isSystemResource(hInstance, lpCursorName, kIdcArrow)) return reinterpret_cast<HCURSOR>(&stock.arrowCursor);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HGDIOBJ WINAPI GetStockObject(int i) noexcept {
    switch (i) {
    case BLACK_BRUSH: return reinterpret_cast<HGDIOBJ>(&stock.blackBrush);
    case WHITE_BRUSH: return reinterpret_cast<HGDIOBJ>(&stock.whiteBrush);
    default:
        return platform_core::unsupported("GetStockObject for an object other than the black and white brushes",
                                          static_cast<HGDIOBJ>(nullptr));
    }
}
