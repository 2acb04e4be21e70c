// The dialogs in a page: each modal dialog shown by the page's own controls.
#include "platform/dialog/dialog_win32.h"
#include "platform/web/web_dialog_page.h"

#include <windows.h>

bool dialog::backendShowsDialogs() noexcept {
    // A page that shows no dialogs could never end one.
    if (platform_web::pageShowsDialogs()) return true;
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return false;
}

void dialog::runBackendDialog(DialogManager& manager, DialogSession& session) {
    platform_web::runPageDialog(manager, session);
}
