// MessageBoxA as SDL's modal message box: the caption is its title, the text its message.
#include <SDL.h>
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/sdl/sdl_errors.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/sdl_window_link.h"

namespace platform_sdl {
namespace {

constexpr int kBoxAttempts = 3;

constexpr int kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5;
constexpr UINT kTypeMask = 0x0f, kIconMask = 0xf0;

struct Button {
    int id;
    const char* text;
};

// The buttons of each box type, left to right; Return picks the first, Escape the Cancel or
// No button (OK when it is alone).
std::vector<Button> buttonsOf(UINT type) {
    switch (type & kTypeMask) {
    case MB_OK: return {{IDOK, "OK"}};
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case 2: return {{kIdAbort, "Abort"}, {kIdRetry, "Retry"}, {kIdIgnore, "Ignore"}};
    case 3: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    case 5: return {{kIdRetry, "Retry"}, {IDCANCEL, "Cancel"}};
    default: return {};
    }
}

int escapeButton(const std::vector<Button>& buttons) {
    for (const Button& b : buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    if (buttons.size() == 1) return buttons[0].id;
    if (buttons.size() == 2 && buttons[1].id == IDNO) return IDNO;
    return 0;
}

Uint32 iconFlags(UINT type) {
    switch (type & kIconMask) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

// While the box is up its owner is disabled and, if it was active, inactive (it keeps the
// program in the foreground, so there is no WM_ACTIVATEAPP); afterwards both come back.
struct OwnerDuringBox {
    HWND owner = nullptr;
    bool disabled = false;
    bool wasActive = false;

    explicit OwnerDuringBox(HWND window) : owner(topLevelWindow(window)) {
        if (!owner) return;
        wasActive = activeWindow() == owner;
        // Disabling takes the focus (WM_KILLFOCUS, WM_ENABLE); then the box takes the activation.
        disabled = IsWindowEnabled(owner) && !EnableWindow(owner, FALSE);
        if (wasActive) {
            inputForegroundChanged(nullptr);
            SetFocus(nullptr);
            SendMessageA(owner, WM_NCACTIVATE, FALSE, 0);
            SendMessageA(owner, WM_ACTIVATE, WA_INACTIVE, 0);
        }
    }
    ~OwnerDuringBox() {
        if (!IsWindow(owner)) return;
        if (disabled) EnableWindow(owner, TRUE);
        if (wasActive && activeWindow() == owner) {
            inputForegroundChanged(owner);
            SendMessageA(owner, WM_NCACTIVATE, TRUE, 0);
            SendMessageA(owner, WM_ACTIVATE, WA_ACTIVE, 0);
            requestInputFocus(sdlWindowFromHwnd(owner));
        }
    }
};

}  // namespace
}  // namespace platform_sdl

using namespace platform_sdl;

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) noexcept {
    try {
        if (hWnd && !IsWindow(hWnd)) {
            SetLastError(kErrorInvalidWindowHandle);
            return 0;
        }
        const std::vector<Button> buttons = buttonsOf(uType);
        if (buttons.empty()) return unsupported("MessageBoxA with this button set", 0);
        const char* caption = lpCaption ? lpCaption : "Error";
        const char* text = lpText ? lpText : "";

        std::vector<SDL_MessageBoxButtonData> data;
        const int escape = escapeButton(buttons);
        for (size_t i = 0; i < buttons.size(); ++i) {
            Uint32 flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
            if (buttons[i].id == escape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            data.push_back({flags, buttons[i].id, buttons[i].text});
        }
        SDL_Window* parent = nullptr;
        if (videoReady()) {
            SDL_Window* sdl = sdlWindowFromHwnd(topLevelWindow(hWnd));
            if (sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN)) parent = sdl;
        }
        const SDL_MessageBoxData box{iconFlags(uType) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT, parent,
                                     caption, text, static_cast<int>(data.size()), data.data(), nullptr};

        // The pointer must be free to reach the box.
        const bool wasCaptured = mouseCaptured();
        OwnerDuringBox ownerState(hWnd);
        if (wasCaptured) setMouseCaptured(false);
        int pressed = 0;
        // The box draws its text itself; the terminal (and a test watching from outside, or a
        // run with no display to show the box on) reads it here.
        std::fprintf(stderr, "%s: %s\n", caption, text);
        // On X11 the box runs in a child process of ours; when that child dies before showing
        // anything (seen on a loaded machine) another try usually shows it.
        int shown = -1;
        for (int attempt = 0; attempt < kBoxAttempts && shown != 0; ++attempt)
            shown = SDL_ShowMessageBox(&box, &pressed);
        if (shown != 0) {
            std::fprintf(stderr, "(the box could not be shown: %s)\n", SDL_GetError());
            SetLastError(kErrorDeviceNotConnected);
            return 0;
        }
        return pressed > 0 ? pressed : escape;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}
