// DirectInput's window questions answered from the core's windows, for a backend whose windows
// are the core's: it adds only how an exclusive mouse holds the pointer.
#pragma once

#include "platform/core/core_input.h"
#include "platform/core/core_windows.h"

namespace platform_core {

class CoreWindowsInputBackend : public InputBackend {
public:
    HWND topLevelWindow(HWND window) noexcept override { return platform_core::topLevelWindow(window); }
    bool inForeground(HWND window) noexcept override { return window && activeWindow() == window; }

protected:
    ~CoreWindowsInputBackend() = default;
};

}  // namespace platform_core
