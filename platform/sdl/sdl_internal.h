// What the desktop layer's own files share: the window records, the message queues, the
// activation state and the hand-offs between windows, messages and input.
#pragma once

#include <SDL.h>
#include <windows.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_windows.h"

namespace platform_sdl {

// A message sent from another thread, waiting for the owner thread to run the procedure.
struct SdlSentMessage {
    MSG msg{};
    LRESULT result = 0;
    bool done = false;
};

// One per thread. Posted messages come before input (keyboard and mouse) messages, and the
// quit flag of PostQuitMessage is looked at between the two, as on Windows.
struct SdlMessageQueue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::deque<std::shared_ptr<SdlSentMessage>> sent;
    bool quit = false;
    int quitCode = 0;
    std::thread::id thread;
};
std::shared_ptr<SdlMessageQueue> currentQueue();

struct SdlWindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    int windows = 0;
};

struct SdlWindow {
    HWND handle = nullptr;
    std::shared_ptr<SdlWindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // WS_CHILD only
    HWND owner = nullptr;   // top-level only
    int controlId = 0;
    std::string text;
    bool enabled = true;
    bool visible = false;
    bool shownOnce = false;
    bool minimized = false;
    bool maximized = false;
    bool destroying = false;
    RECT rect{};  // parent client coordinates for a child, screen for a top-level window
    SDL_Window* sdl = nullptr;
    std::shared_ptr<SdlMessageQueue> queue;
    // The last WM_SIZE and WM_MOVE sent, so that SDL's repeats are not passed on.
    UINT sizeType = ~0u;
    int sizeWidth = -1, sizeHeight = -1;
    int moveX = 0x7fffffff, moveY = 0x7fffffff;
    void* userData = nullptr;
    SdlEventHook hook = nullptr;
    void* hookContext = nullptr;
};

// Guards the window and class tables and the activation state. Never held while a window
// procedure runs: copy what is needed, unlock, then call.
std::recursive_mutex& windowsMutex();
SdlWindow* findWindow(HWND window);  // caller holds windowsMutex
HWND windowOfSdlId(Uint32 windowId) noexcept;
std::vector<HWND> topLevelWindows();
std::shared_ptr<SdlMessageQueue> queueOfWindow(HWND window);

// SDL's window events (focus, minimise, size, move, close) as Windows sends them.
void handleWindowEvent(const SDL_WindowEvent& event) noexcept;
// The window that gets keyboard messages: the focus window, else the active one.
HWND keyboardTarget() noexcept;
HWND activeWindow() noexcept;
// Moves the activation to `window` or away from the program, with the messages Windows sends.
void activate(HWND window, WORD how) noexcept;
void deactivateApp() noexcept;
// Asks the X server for the keyboard and waits (briefly) until SDL reports it.
void requestInputFocus(SDL_Window* window) noexcept;

// Posting and dropping messages, used by the event pump and DestroyWindow.
void postInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
void forgetMessagesOf(SdlMessageQueue& queue, HWND window) noexcept;

// Input: the SDL event watch feeds the keyboard and mouse snapshots; DirectInput hears of
// every change of the active window (its foreground devices lose their input on it).
void installInputWatch() noexcept;
void inputForegroundChanged(HWND active) noexcept;
void setMouseCaptured(bool captured) noexcept;
bool mouseCaptured() noexcept;

// From then on an X error is written to stderr and the program goes on; Xlib's own handler
// would end it. Called once SDL's X11 driver is up, so that it replaces SDL's, which passes
// errors on to Xlib's.
void installXErrorHandler() noexcept;
// The socket of the X connection that SDL reads for `window`'s events, or -1 where SDL video
// is not on X11.
int xConnectionOf(SDL_Window* window) noexcept;
// Waits up to `milliseconds` for the X server to send something on that socket.
void waitForXInput(int connection, int milliseconds) noexcept;

// MessageBoxA's box as a dialog of the layer's own dialog manager: the button pressed, or 0
// when the dialog could not be shown.
int showBoxAsDialog(HWND owner, const char* caption, const char* text, UINT type);

}  // namespace platform_sdl
