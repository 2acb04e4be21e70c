// What a backend supplies under the dialog entry points of dialog_win32.cpp, which run the
// shared dialog manager over the core's windows: whether a dialog can be shown now, and the
// modal loop that shows one until it ends.
#pragma once

#include "platform/dialog/dialog_manager.h"

namespace dialog {

// False (with the last error set, when there is one to give) where no dialog can be shown;
// DialogBoxIndirectParamA then fails with -1.
bool backendShowsDialogs() noexcept;
// Shows the session's dialog and runs its messages until it has ended.
void runBackendDialog(DialogManager& manager, DialogSession& session);

}  // namespace dialog
