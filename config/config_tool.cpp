// The config tool's entry sequence and start-up.
#include "config/config_tool.h"

#include "config/adapter_survey.h"
#include "config/config_dialog.h"
#include "config/dialog_template.h"

#include <d3d8.h>

// Takes the config tool from window class to exit code. runConfigTool creates the owner window,
// and startConfigTool then prepares Direct3D and blocks in the modal dialog. The outcome comes
// back as a text pointer: null after "Save", kCancelled after "Cancel", any other text for a
// failed start. The interface object in d3d is released on all of these paths before the exit code
// is chosen.
HWND ownerWindow = nullptr;

namespace {

LRESULT CALLBACK ownerWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Recognised by its address, not its characters, so startConfigTool has to return this very
// pointer for a cancel to end with 0.
const char* const kCancelled = "User Clicked Cancel.";

// Changed on purpose: a tool that cannot start says why and ends with 1; see behaviour.md
// "The config tool says why it cannot start".
int reportStartFailure(const char* failure) {
    MessageBoxA(ownerWindow, failure, "Fatal Error!", MB_ICONERROR);
    return 1;
}

}  // namespace

const char* startConfigTool() {
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (!d3d) return "Failed to obtain pointer to D3D Interface.";
    if (FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktopMode)))
        return "Failed to obtain current display mode.";
    // Must come before the dialog, whose WM_INITDIALOG handler fills its lists from adapterTable.
    if (const char* failure = surveyAdapters()) return failure;
    static const DialogTemplateBuffer dialogTemplate(kConfigDialog);
    const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate.get(),
                                                   ownerWindow, configDialogProcedure, 0);
    if (result == 0) return kCancelled;
    return nullptr;
}

int runConfigTool(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = ownerWindowProcedure;
    windowClass.hInstance = instance;
    // The tool carries no icon resource, so the class ends up without an icon.
    windowClass.hIcon = LoadIconA(instance, "D3D_Zandor.ico");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = "DXClass";
    if (!RegisterClassA(&windowClass)) return 1;
    ownerWindow = CreateWindowExA(0, "DXClass", "D3D Zandor", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                  nullptr, nullptr, instance, nullptr);
    if (!ownerWindow) return 1;
    const char* failure = startConfigTool();
    // Still null when Direct3DCreate8 failed. The release comes before a failure box, which would
    // otherwise hold the interface until the user closes it.
    if (d3d) {
        d3d->Release();
        d3d = nullptr;
    }
    return failure == nullptr || failure == kCancelled ? 0 : reportStartFailure(failure);
}

void resetConfigToolForLoad() { ownerWindow = nullptr; }
