// The dialog manager's modal loop in a page: the dialog drawn by the page's own controls, built
// from the dialog's model, and the page's clicks and keys handed back to the manager.
#pragma once

#include "platform/dialog/dialog_manager.h"

namespace platform_web {

// The page hands the module a dialog to show (Module.dialog).
bool pageShowsDialogs() noexcept;

// Shows the session's dialog on the page and feeds it the page's input until it ends; the code
// waits back in the browser between inputs.
void runPageDialog(dialog::DialogManager& manager, dialog::DialogSession& session);

}  // namespace platform_web
