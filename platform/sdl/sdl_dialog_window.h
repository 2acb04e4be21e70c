// The window of a modal dialog on SDL: the layer's top-level window for the dialog, with a GL
// context and a Dear ImGui context of its own, laid out from the template in pixels of the
// dialog font at the desktop's scale.
#pragma once

#include "platform/dialog/dialog_manager.h"

namespace platform_sdl {

// Shows the session's dialog and feeds it mouse and keys until it ends. A dialog that cannot
// be shown (no GL context) ends at once with -1.
void runSdlDialog(dialog::DialogManager& manager, dialog::DialogSession& session);

}  // namespace platform_sdl
