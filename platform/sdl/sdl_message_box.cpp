// MessageBoxA as a modal dialog of the layer's own dialog manager (SDL's message box where that
// cannot be shown): the caption is its title, the text its message.
#include <SDL.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/dialog_template_writer.h"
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
        if (!wasActive) return;
        if (activeWindow() == owner) {
            inputForegroundChanged(owner);
            SendMessageA(owner, WM_NCACTIVATE, TRUE, 0);
            SendMessageA(owner, WM_ACTIVATE, WA_ACTIVE, 0);
        }
        // The box's own window had the keyboard; without a window manager to hand it back,
        // the owner asks for it.
        requestInputFocus(sdlWindowFromHwnd(owner));
    }
};

constexpr short kCharWidth = 4;  // dialog units of an average character

// The longest line, within 60 and 280 units.
short boxTextWidth(const std::string& text) {
    size_t longest = 0, start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        longest = std::max(longest, end - start);
    longest = std::max(longest, text.size() - start);
    return static_cast<short>(std::clamp<size_t>(longest * kCharWidth + 4, 60, 280));
}

int wrappedLines(const std::string& text, short width) {
    const size_t perLine = static_cast<size_t>(width / kCharWidth);
    int lines = 0;
    for (size_t start = 0, end;; start = end + 1) {
        end = text.find('\n', start);
        const size_t length = (end == std::string::npos ? text.size() : end) - start;
        lines += static_cast<int>(std::max<size_t>(1, (length + perLine - 1) / perLine));
        if (end == std::string::npos) return lines;
    }
}

// The box as a dialog template, in dialog units: the text at the top left, wrapped to at most
// 280 units, and the buttons in a row under it, the first one the default.
std::vector<std::uint32_t> boxTemplate(const char* caption, const char* text, const std::vector<Button>& buttons) {
    constexpr WORD kNoId = 0xFFFF, kButton = kButtonClassOrdinal, kStatic = kStaticClassOrdinal;
    constexpr short kMargin = 10, kButtonWidth = 50, kButtonHeight = 14, kGap = 6;
    const short textWidth = boxTextWidth(text);
    const short textHeight = static_cast<short>(8 * wrappedLines(text, textWidth) + 2);
    const short row = static_cast<short>(buttons.size() * (kButtonWidth + kGap) - kGap);
    const short width = static_cast<short>(std::max(textWidth, row) + 2 * kMargin);
    const short buttonTop = static_cast<short>(kMargin + textHeight + kMargin);

    DialogTemplateWriter out;
    out.header(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFOREGROUND | DS_SETFONT,
               static_cast<WORD>(buttons.size() + 1), 0, 0, width,
               static_cast<short>(buttonTop + kButtonHeight + 8), caption, 8, "MS Shell Dlg");
    out.control(kNoId, kStatic, text, WS_CHILD | WS_VISIBLE | SS_LEFT, kMargin, kMargin, textWidth, textHeight);
    short x = static_cast<short>((width - row) / 2);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const DWORD style =
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP | BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        out.control(static_cast<WORD>(buttons[i].id), kButton, buttons[i].text, style, x, buttonTop,
                    kButtonWidth, kButtonHeight);
        x = static_cast<short>(x + kButtonWidth + kGap);
    }
    return out.finish();
}

// What Enter (the first button) and Escape or the frame's close (the escape button, if any)
// stand for while a box is up. Boxes are modal, and one opened from inside another box's
// procedure keeps its own for as long as it is up.
struct BoxKeys {
    int enter = 0;
    int escape = 0;
};
thread_local BoxKeys boxKeys;

INT_PTR CALLBACK boxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    if (GetDlgItem(box, id)) {
        EndDialog(box, id);
    } else if (id == IDCANCEL && boxKeys.escape != 0) {
        EndDialog(box, boxKeys.escape);
    } else if (id == IDOK) {
        EndDialog(box, boxKeys.enter);
    }
    return TRUE;
}

}  // namespace

// The box as a dialog of ours, as Windows makes its boxes.
int showBoxAsDialog(HWND owner, const char* caption, const char* text, UINT type) {
    const std::vector<Button> buttons = buttonsOf(type);
    if (buttons.empty()) return 0;
    const int escape = escapeButton(buttons);
    const std::vector<std::uint32_t> words = boxTemplate(caption, text, buttons);
    const BoxKeys outer = boxKeys;
    boxKeys = {buttons.front().id, escape};
    const INT_PTR pressed = DialogBoxIndirectParamA(nullptr, reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner,
                                                    boxProcedure, 0);
    boxKeys = outer;
    return pressed > 0 ? static_cast<int>(pressed) : 0;
}

}  // namespace platform_sdl

using namespace platform_sdl;

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) noexcept {
    try {
        if (hWnd && !IsWindow(hWnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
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
        // The box is a dialog of ours, in this process. SDL's own box on X11 runs in a child
        // forked from this many-threaded process, which now and then hangs for good before it
        // shows anything (a lock held by another thread at the fork); it is what is left where
        // our dialog cannot be shown.
        if (videoReady() && (pressed = showBoxAsDialog(hWnd, caption, text, uType)) != 0) return pressed;
        int shown = -1;
        for (int attempt = 0; attempt < kBoxAttempts && shown != 0; ++attempt)
            shown = SDL_ShowMessageBox(&box, &pressed);
        if (shown != 0) {
            std::fprintf(stderr, "(the box could not be shown: %s)\n", SDL_GetError());
            SetLastError(ERROR_DEVICE_NOT_CONNECTED);
            return 0;
        }
        return pressed > 0 ? pressed : escape;
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}
