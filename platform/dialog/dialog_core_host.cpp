// The dialog manager's windows made, destroyed and enabled through the core's windows.
#include "platform/dialog/dialog_core_host.h"

#include "platform/core/core_windows.h"

namespace dialog {

using namespace platform_core;

// Registers the class only when the lookup misses, so `procedure` takes effect just for the first
// window of a class name; later windows reuse the existing registration. Null means the
// registration or the creation failed.
HWND CoreWindowHost::createWindow(HWND parent, int id, const std::string& className, const std::string& text,
                                  DWORD style, WNDPROC procedure) {
    // The template reader leaves the class name empty for an ordinal it does not know, such as
    // 0x0090.
    const std::string name = className.empty() ? "DialogControl" : className;
    ClassRecord existing;
    if (!findClass(name.c_str(), existing)) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = name.c_str();
        if (!registerClass(windowClass)) return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    // The menu argument carries the id of a child window; for a top-level window it would mean a
    // menu, so `id` is dropped there.
    return platform_core::createWindow(0, name.c_str(), text.c_str(), style & ~static_cast<DWORD>(WS_VISIBLE),
                                       0, 0, child ? 0 : 640, child ? 0 : 480, parent,
                                       child ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr, nullptr,
                                       nullptr);
}

// The qualifier matters: unqualified, the name would find this member and call itself without end.
void CoreWindowHost::destroyWindow(HWND window) { platform_core::destroyWindow(window); }

bool CoreWindowHost::isEnabled(HWND window) { return isWindowEnabled(window) != FALSE; }

void CoreWindowHost::setEnabled(HWND window, bool enabled) { enableWindow(window, enabled ? TRUE : FALSE); }

LRESULT CoreWindowHost::defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return platform_core::defaultProcedure(window, message, wParam, lParam);
}

}  // namespace dialog
