// The dialogs on SDL: each modal dialog shown in a window of its own, while there is a display.
#include "platform/dialog/dialog_win32.h"
#include "platform/sdl/sdl_dialog_window.h"
#include "platform/sdl/sdl_windows.h"

bool dialog::backendShowsDialogs() noexcept { return platform_sdl::videoReady(); }

void dialog::runBackendDialog(DialogManager& manager, DialogSession& session) {
    platform_sdl::runSdlDialog(manager, session);
}
