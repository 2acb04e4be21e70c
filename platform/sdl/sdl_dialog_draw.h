// Drawing a dialog's controls with Dear ImGui in the look of a classic Windows dialog, and
// seeing which of them the mouse clicked.
#pragma once

#include "platform/dialog/dialog_manager.h"

#include <imgui.h>

#include <cstddef>
#include <vector>

namespace platform_sdl {

// Pixel sizes of one dialog: base units from its font, and the scale of the screen.
struct SdlDialogLayout {
    float scale = 1.0f;
    dialog::BaseUnits units{6, 13};
    ImFont* font = nullptr;
    float fontSize = 13.0f;
    int listRowHeight = 13;
};

// A click the frame saw; applied once the frame is drawn, since it runs the dialog procedure.
struct SdlDialogClick {
    std::size_t control;
    int item;  // a list box row, or -1 for the control itself
};

// What the drawing remembers between frames: the list selections last shown (a new one is
// scrolled into view) and how many rows each list shows.
struct SdlDialogDrawState {
    std::vector<int> shownSelection;
    std::vector<int> visibleRows;
};

// Draws every control of the session into the current ImGui frame, which covers the
// dialog's client area, and appends the clicks it saw.
void drawSdlDialog(const dialog::DialogSession& session, const dialog::EnabledTest& enabled,
                   const SdlDialogLayout& layout, SdlDialogDrawState& state,
                   std::vector<SdlDialogClick>& clicks);

// The dialog's background colour.
ImVec4 sdlDialogFaceColor();

}  // namespace platform_sdl
