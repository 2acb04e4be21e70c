// Shared pieces of the desktop layer's tests.
#include "tests/sdl/sdl_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/sdl/sdl_windows.h"

namespace sdl_test {
namespace {

// Turns the messages a window procedure receives into lines of text, and gives the tests windows,
// a pump and a way to run commands. recordingProc appends to one log shared by all windows of the
// class, and takeReceived empties it, so a test takes the log before the step it wants to examine.
// createTestWindow relies on registerTestClass having run.
const std::map<UINT, const char*> kNames = {
    {WM_CREATE, "WM_CREATE"},         {WM_DESTROY, "WM_DESTROY"},       {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},             {WM_ACTIVATE, "WM_ACTIVATE"},     {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},   {WM_ENABLE, "WM_ENABLE"},         {WM_CLOSE, "WM_CLOSE"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},   {WM_NCACTIVATE, "WM_NCACTIVATE"},
};

}  // namespace

bool haveDisplay() { return platform_sdl::videoReady(); }

std::vector<std::string>& received() {
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> takeReceived() {
    std::vector<std::string> out;
    // The swap hands over the log and leaves it empty in one step, so the next call returns only
    // what came later.
    out.swap(received());
    return out;
}

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto it = kNames.find(message);
    if (it != kNames.end()) {
        char line[96];
        // The casts to SHORT keep the sign: a low word of 0xFFFF is written as -1, not 65535.
        if (message == WM_SIZE || message == WM_MOVE)
            std::snprintf(line, sizeof line, "%s(%u,%dx%d)", it->second, static_cast<unsigned>(wParam),
                          static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        else if (message == WM_ACTIVATE)
            std::snprintf(line, sizeof line, "%s(%u,%u)", it->second, LOWORD(wParam), HIWORD(wParam));
        else if (message == WM_ACTIVATEAPP || message == WM_NCACTIVATE || message == WM_SHOWWINDOW ||
                 message == WM_ENABLE)
            std::snprintf(line, sizeof line, "%s(%u)", it->second, static_cast<unsigned>(wParam));
        else
            std::snprintf(line, sizeof line, "%s", it->second);
        // Logged before the default handling, so messages sent from inside it, such as WM_DESTROY
        // as a result of WM_CLOSE, come after their cause.
        received().push_back(line);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void registerTestClass() {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    wc.lpfnWndProc = recordingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TestClass";
    ASSERT_NE(RegisterClassA(&wc), 0) << "RegisterClassA failed, last error " << GetLastError();
}

HWND createTestWindow(const char* title) {
    return CreateWindowExA(0, "TestClass", title, WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

bool pumpUntil(const std::function<bool()>& done) {
    const Uint32 start = SDL_GetTicks();
    MSG msg;
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (SDL_GetTicks() - start > 3000) return false;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        SDL_Delay(2);
    }
    return true;
}

int run(const std::string& command, std::string* output) {
    char path[] = "/tmp/sdl_test_outputXXXXXX";
    // mkstemp writes the final name into path, which must therefore be a writable array. The
    // descriptor is closed because the shell opens the file again by name.
    const int fd = mkstemp(path);
    if (fd < 0) return -1;
    close(fd);
    const int status = std::system(("timeout 5 " + command + " >" + path + " 2>/dev/null").c_str());
    std::string text;
    if (FILE* file = std::fopen(path, "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, file)) text += line;
        std::fclose(file);
    }
    unlink(path);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (output) *output = text;
    // A command stopped for taking too long gives 124, the status of timeout itself; -1 means
    // there was no normal exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveCommand(const char* name) {
    return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

int xdotool(const std::string& arguments, std::string* output) { return run("xdotool " + arguments, output); }

ForeignWindow::ForeignWindow() {
    window = SDL_CreateWindow("Another Program", 700, 100, 200, 150, SDL_WINDOW_SHOWN);
}

ForeignWindow::~ForeignWindow() {
    if (window) SDL_DestroyWindow(window);
}

void ForeignWindow::takeFocus() {
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

}  // namespace sdl_test
