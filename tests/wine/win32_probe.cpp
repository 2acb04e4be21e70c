// A window inspector for the tests under Wine: runs in the same Wine session as the program
// under test and prints what its windows show, one line each, as a person reads them.
//
//   win32_probe windows              every visible top-level window:
//                                    title|class|x,y,w,h|owner's title
//   win32_probe foreground           the title of the window in the foreground
//   win32_probe controls TITLE       the controls of that window, in creation order:
//                                    id|class|text|checked|enabled|focused|list items|
//                                    selection|x,y,w,h on the screen
//   win32_probe wait TITLE SECONDS   waits until a visible window of that title exists
//   win32_probe restore TITLE        restores that window from the task bar and brings it to
//                                    the front, as a click on its task bar button does
//   win32_probe close TITLE          asks that window to close, as its frame's close box does
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Texts are asked for in UTF-16, the controls' own form, which crosses processes unchanged.
std::string narrow(const wchar_t* text) {
    char out[1024] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, nullptr, nullptr);
    return out;
}

std::string windowText(HWND window) {
    wchar_t text[512] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, nullptr);
    return narrow(text);
}

std::string className(HWND window) {
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

BOOL CALLBACK printTopLevel(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) return TRUE;
    RECT rect{};
    GetWindowRect(window, &rect);
    HWND owner = GetWindow(window, GW_OWNER);
    std::printf("%s|%s|%ld,%ld,%ld,%ld|%s\n", windowText(window).c_str(),
                className(window).c_str(), rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, owner ? windowText(owner).c_str() : "");
    return TRUE;
}

std::string listItems(HWND list) {
    std::string items;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT k = 0; k < count; ++k) {
        wchar_t item[256] = {};
        if (SendMessageW(list, LB_GETTEXTLEN, k, 0) < 256)
            SendMessageW(list, LB_GETTEXT, k, reinterpret_cast<LPARAM>(item));
        if (k) items += ";";
        items += narrow(item);
    }
    return items;
}

struct ControlWalk {
    HWND focus;
};

BOOL CALLBACK printControl(HWND control, LPARAM context) {
    const auto* walk = reinterpret_cast<const ControlWalk*>(context);
    const std::string name = className(control);
    const bool isList = _stricmp(name.c_str(), "ListBox") == 0;
    const bool isButton = _stricmp(name.c_str(), "Button") == 0;
    RECT rect{};
    GetWindowRect(control, &rect);
    std::printf("%d|%s|%s|%d|%d|%d|%s|%ld|%ld,%ld,%ld,%ld\n", GetDlgCtrlID(control), name.c_str(),
                windowText(control).c_str(),
                isButton ? static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0)) : 0,
                IsWindowEnabled(control) ? 1 : 0, control == walk->focus ? 1 : 0,
                isList ? listItems(control).c_str() : "",
                isList ? static_cast<long>(SendMessageA(control, LB_GETCURSEL, 0, 0)) : -1L,
                rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return TRUE;
}

HWND findVisible(const char* title) {
    HWND window = FindWindowA(nullptr, title);
    return window && IsWindowVisible(window) ? window : nullptr;
}

int usage() {
    std::fprintf(stderr, "usage: win32_probe windows | foreground | controls TITLE | wait TITLE SECONDS |\n"
                         "       restore TITLE | close TITLE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "windows") {
        EnumWindows(printTopLevel, 0);
        return 0;
    }
    if (command == "foreground") {
        HWND window = GetForegroundWindow();
        std::printf("%s\n", window ? windowText(window).c_str() : "");
        return 0;
    }
    if (command == "controls" && argc == 3) {
        HWND window = findVisible(argv[2]);
        if (!window) {
            std::fprintf(stderr, "no visible window \"%s\"\n", argv[2]);
            return 1;
        }
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
        ControlWalk walk{thread.hwndFocus};
        EnumChildWindows(window, printControl, reinterpret_cast<LPARAM>(&walk));
        return 0;
    }
    if ((command == "restore" || command == "close") && argc == 3) {
        HWND window = findVisible(argv[2]);
        if (!window) {
            std::fprintf(stderr, "no visible window \"%s\"\n", argv[2]);
            return 1;
        }
        if (command == "close") {
            PostMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        }
        ShowWindow(window, SW_RESTORE);
        SetForegroundWindow(window);
        return 0;
    }
    if (command == "wait" && argc == 4) {
        const DWORD limit = static_cast<DWORD>(std::atoi(argv[3])) * 1000;
        const DWORD start = GetTickCount();
        while (!findVisible(argv[2])) {
            if (GetTickCount() - start > limit) {
                std::fprintf(stderr, "no window \"%s\" within %s s\n", argv[2], argv[3]);
                return 1;
            }
            Sleep(100);
        }
        return 0;
    }
    return usage();
}
