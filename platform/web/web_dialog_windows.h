// The windows of the page's dialogs, for the dialog manager: handles apart from the canvas
// windows, each with its parent, id and enabled state.
#pragma once

#include "platform/dialog/dialog_manager.h"

#include <windows.h>

#include <string>

namespace platform_web {

class WebDialogHost final : public dialog::WindowHost {
public:
    HWND createWindow(HWND parent, int id, const std::string& className, const std::string& text, DWORD style,
                      WNDPROC procedure) override;
    void destroyWindow(HWND window) override;
    bool isEnabled(HWND window) override;
    void setEnabled(HWND window, bool enabled) override;
    LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace platform_web
