// What a windowing backend supplies under the core's windows and message queues.
//
// The core (core_windows.h, core_messages.h) keeps every Win32 rule of windows, classes,
// queues, focus and activation, and sends every message. A backend only makes the real
// windows, reads the desktop's events and hands them to the core, and keeps the thread's last
// error and clock. It defines windowBackend() once; the core calls it from any of its entry
// points. Every call comes without the core's lock held.
//
// A backend's library takes in the object libraries platform_core_windows (the rules),
// platform_core_win32 (the Win32 entry points straight onto them, unless it writes its own, as
// the recording double does to log them) and platform_dialog_core_host (the dialog manager's
// windows), so that the core and the backend it calls link as one archive. Its event pump
// reports what the desktop does through the "from the desktop" calls of core_windows.h and
// core_messages.h's postInput; everything else (messages, focus, activation, destruction) is
// the core's.
#pragma once

#include <windows.h>

namespace platform_core {

// What becomes of a top-level window's real window; the core has already changed its own
// state and sends the messages itself.
enum class NativeShow { Hide, Show, Minimize, Maximize, Restore };

// The keys TranslateMessage needs to make a character.
struct KeyModifiers {
    bool shift = false;
    bool capsLock = false;
    bool control = false;
};

class WindowBackend {
public:
    // The real window of a new top-level window, made hidden; null (with the last error set)
    // when it cannot be made, and CreateWindowExA then fails. Called on the creating thread.
    virtual void* createNative(const CREATESTRUCTA& create) = 0;
    virtual void destroyNative(void* native) = 0;
    virtual void showNative(void* native, NativeShow how) = 0;
    virtual void setNativeTitle(void* native, const char* title) = 0;
    // Where the real window's client area is now, in screen coordinates.
    virtual RECT nativePlacement(void* native) = 0;
    // Asks the desktop for the keyboard on behalf of the window (SetForegroundWindow, showing).
    virtual void requestFocus(void* native) = 0;

    // Reads the desktop's events and hands them to the core (core_windows.h, "from the
    // desktop"); runs before every look at the calling thread's queue.
    virtual void pumpEvents() = 0;
    // Waits up to `milliseconds` for a desktop event or a message for the calling thread
    // (waitForMessages). False when nothing can ever arrive: GetMessageA then fails.
    virtual bool waitForEvents(int milliseconds) = 0;

    virtual void setLastError(DWORD error) = 0;
    // The time and cursor position a posted message carries.
    virtual DWORD messageTime() = 0;
    virtual POINT cursorPosition() = 0;
    virtual KeyModifiers keyModifiers() = 0;

protected:
    ~WindowBackend() = default;
};

// Defined by the backend the program links.
WindowBackend& windowBackend() noexcept;

}  // namespace platform_core
