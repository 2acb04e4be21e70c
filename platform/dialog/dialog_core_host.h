// The dialog manager's windows as the platform core's (platform/core/core_windows.h): dialogs and
// controls are ordinary windows, of classes registered on first use with the manager's procedures.
#pragma once

#include "platform/dialog/dialog_manager.h"

#include <string>

namespace dialog {

class CoreWindowHost final : public WindowHost {
public:
    // Every window starts hidden: a dialog at a stand-in size of 640x480, which the layer's
    // modal loop sizes and shows; a control at 0x0, drawn by the loop from the dialog's model.
    HWND createWindow(HWND parent, int id, const std::string& className, const std::string& text, DWORD style,
                      WNDPROC procedure) override;
    void destroyWindow(HWND window) override;
    bool isEnabled(HWND window) override;
    void setEnabled(HWND window, bool enabled) override;
    LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace dialog
