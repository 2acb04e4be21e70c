// The dialog procedure of "MyDB": fills the lists, keeps the options in step with the adapter,
// and turns "Save" into "d3d.ini".
#include "config/config_dialog.h"

#include "common/settings.h"
#include "config/adapter_survey.h"
#include "config/dialog_template.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

std::uint32_t currentAdapter = 0;

namespace {

// "16" or "32" for the formats the mode list shows, null for the rest.
const char* bitDepthText(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
        return "16";
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return "32";
    default:
        return nullptr;
    }
}

bool listed(const D3DDISPLAYMODE& mode) { return bitDepthText(mode.Format) != nullptr; }

// List position of a mode-table position of the adapter, or -1 when the list does not show it.
int listPositionOf(const AdapterInfo& info, std::uint32_t tablePosition) {
    if (tablePosition >= info.modeCount || !listed(info.modes[tablePosition])) return -1;
    int position = 0;
    for (std::uint32_t k = 0; k < tablePosition; ++k)
        if (listed(info.modes[k])) ++position;
    return position;
}

// Mode-table position shown at a list position, or -1 when there is no such entry.
int tablePositionOf(const AdapterInfo& info, LRESULT listPosition) {
    if (listPosition < 0) return -1;
    LRESULT position = 0;
    for (std::uint32_t k = 0; k < info.modeCount; ++k) {
        if (!listed(info.modes[k])) continue;
        if (position == listPosition) return static_cast<int>(k);
        ++position;
    }
    return -1;
}

void fillModeList(HWND dialog, bool refill) {
    if (refill) SendDlgItemMessageA(dialog, kModeList, LB_RESETCONTENT, 0, 0);
    const AdapterInfo& info = adapterTable[currentAdapter];
    char label[64];
    for (std::uint32_t k = 0; k < info.modeCount; ++k)
        if (modeLabel(info.modes[k], label, sizeof label))
            SendDlgItemMessageA(dialog, kModeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    SendDlgItemMessageA(dialog, kModeList, LB_SETCURSEL,
                        static_cast<WPARAM>(listPositionOf(info, preselectedMode)), 0);
}

void enableControl(HWND dialog, int id, bool enable) {
    EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

// A box the adapter supports is checked; one it lacks is greyed and left unchecked.
void openBox(HWND dialog, int id, bool supported) {
    if (supported)
        CheckDlgButton(dialog, id, BST_CHECKED);
    else
        enableControl(dialog, id, false);
}

void setOptionsOnOpen(HWND dialog) {
    const AdapterInfo& info = adapterTable[currentAdapter];
    openBox(dialog, kHardwareVertexProcessingBox, info.canHardwareVertexProcessing);
    if (!info.canAnisotropic) enableControl(dialog, kAnisotropicFilteringButton, false);
    if (info.canLinear) {
        CheckDlgButton(dialog, kLinearFilteringButton, BST_CHECKED);
    } else {
        enableControl(dialog, kLinearFilteringButton, false);
        CheckDlgButton(dialog, kPointFilteringButton, BST_CHECKED);
    }
    openBox(dialog, kMipMappingBox, info.canMipMap);
    openBox(dialog, kWBufferingBox, info.canWBuffer);
    openBox(dialog, kEnvironmentMappingBox, info.canEnvironmentMap);
    CheckDlgButton(dialog, kHighDetailButton, BST_CHECKED);
    CheckDlgButton(dialog, kNormalWavesButton, BST_CHECKED);
}

// Kept on purpose: a box greyed for the new adapter keeps its check mark, and "Save" writes
// it; see behaviour.md "A greyed option can stay ticked".
void switchBox(HWND dialog, int id, bool supported) {
    enableControl(dialog, id, supported);
    if (supported) CheckDlgButton(dialog, id, BST_CHECKED);
}

void setOptionsOnSwitch(HWND dialog) {
    const AdapterInfo& info = adapterTable[currentAdapter];
    switchBox(dialog, kHardwareVertexProcessingBox, info.canHardwareVertexProcessing);
    enableControl(dialog, kAnisotropicFilteringButton, info.canAnisotropic);
    enableControl(dialog, kLinearFilteringButton, info.canLinear);
    CheckRadioButton(dialog, kPointFilteringButton, kAnisotropicFilteringButton,
                     info.canLinear ? kLinearFilteringButton : kPointFilteringButton);
    switchBox(dialog, kMipMappingBox, info.canMipMap);
    switchBox(dialog, kWBufferingBox, info.canWBuffer);
    switchBox(dialog, kEnvironmentMappingBox, info.canEnvironmentMap);
    CheckRadioButton(dialog, kNormalWavesButton, kVeryLargeWavesButton, kNormalWavesButton);
}

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Index of the checked button of a radio group whose ids run from `first`, or 0 when none is.
std::uint32_t checkedIndex(HWND dialog, int first, int count) {
    for (int i = 0; i < count; ++i)
        if (checked(dialog, first + i)) return static_cast<std::uint32_t>(i);
    return 0;
}

// The writer's message, then the file that failed and why the system refused, so the user
// can fix the folder and press "Save" again.
std::string saveFailureText(const char* failure, const std::string& failedFile, int error) {
    std::string text = failure;
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::current_path(ignored);
    text += "\n\n";
    text += (folder / failedFile).string();
    if (error != 0) {
        text += ": ";
        text += std::strerror(error);
    }
    return text;
}

void showSaveProblem(HWND dialog, const char* text, UINT icon) {
    MessageBoxA(dialog, text, kConfigBoxCaption, MB_OK | icon);
}

void save(HWND dialog) {
    const LRESULT adapter = SendDlgItemMessageA(dialog, kAdapterList, LB_GETCURSEL, 0, 0);
    const AdapterInfo& info = adapterTable[currentAdapter];
    const int mode =
        tablePositionOf(info, SendDlgItemMessageA(dialog, kModeList, LB_GETCURSEL, 0, 0));
    // Changed on purpose: without a selected mode nothing is saved; see behaviour.md "Save
    // needs a screen resolution".
    if (adapter < 0 || mode < 0) {
        showSaveProblem(dialog, kNoModeSelectedText, MB_ICONWARNING);
        return;
    }
    Settings settings;
    settings.adapter = static_cast<std::uint32_t>(adapter);
    settings.width = info.modes[mode].Width;
    settings.height = info.modes[mode].Height;
    settings.refreshRate = info.modes[mode].RefreshRate;
    settings.backBufferFormat = info.modes[mode].Format;
    settings.depthStencilFormat = info.modeDepthFormats[mode];
    settings.filterMethod = checkedIndex(dialog, kPointFilteringButton, 3);
    settings.hardwareVertexProcessing = checked(dialog, kHardwareVertexProcessingBox);
    settings.mipMapping = checked(dialog, kMipMappingBox);
    settings.wBuffering = checked(dialog, kWBufferingBox);
    settings.environmentMapping = checked(dialog, kEnvironmentMappingBox);
    settings.meshDetail = checkedIndex(dialog, kLowDetailButton, 3);
    settings.hardwareLights = info.hasHardwareLights;
    settings.blendSrcColor = info.hasBlendSrcColor;
    settings.blendDestColor = info.hasBlendDestColor;
    settings.blendDestSrcColor = info.hasBlendDestSrcColor;
    settings.maxTextureWidth = info.maxTextureWidth;
    settings.maxTextureHeight = info.maxTextureHeight;
    constexpr float kWaveHeights[] = {1.0f, 1.5f, 2.0f};
    settings.waveHeight = kWaveHeights[checkedIndex(dialog, kNormalWavesButton, 3)];
    // Changed on purpose: a file that cannot be written is reported and the dialog stays
    // open; see behaviour.md "Saving the settings".
    errno = 0;
    std::string failedFile;
    if (const char* failure = writeSettings(settings, &failedFile)) {
        const std::string text = saveFailureText(failure, failedFile, errno);
        showSaveProblem(dialog, text.c_str(), MB_ICONERROR);
        return;
    }
    EndDialog(dialog, 1);
}

// Any message may follow a change of the adapter list; the options then follow the adapter.
void followAdapterList(HWND dialog) {
    const LRESULT selected = SendDlgItemMessageA(dialog, kAdapterList, LB_GETCURSEL, 0, 0);
    if (selected < 0 || static_cast<std::uint64_t>(selected) >= adapterCount) return;
    if (static_cast<std::uint32_t>(selected) == currentAdapter) return;
    currentAdapter = static_cast<std::uint32_t>(selected);
    fillModeList(dialog, true);
    setOptionsOnSwitch(dialog);
}

}  // namespace

bool modeLabel(const D3DDISPLAYMODE& mode, char* text, std::size_t size) {
    const char* depth = bitDepthText(mode.Format);
    if (!depth) return false;
    std::snprintf(text, size, "%d x %d - %s bit", static_cast<int>(mode.Width),
                  static_cast<int>(mode.Height), depth);
    return true;
}

INT_PTR CALLBACK configDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        for (const AdapterInfo& info : adapterTable)
            SendDlgItemMessageA(dialog, kAdapterList, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(info.description.data()));
        SendDlgItemMessageA(dialog, kAdapterList, LB_SETCURSEL, 0, 0);
        currentAdapter = 0;
        fillModeList(dialog, false);
        setOptionsOnOpen(dialog);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kSaveButton) {
        save(dialog);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kCancelButton) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    // Kept on purpose: Enter (IDOK), Escape and the frame's close (IDCANCEL) end nothing;
    // see behaviour.md "The config dialog closes only by its buttons".
    followAdapterList(dialog);
    return FALSE;
}

void resetConfigDialogForLoad() { currentAdapter = 0; }
