// The programs' main() in a browser: WinMain with the module instance, and its exit code to
// the page.
#include <windows.h>

#include <emscripten.h>

namespace {

// Under Asyncify main() comes back long after the page started it, when the runtime no longer
// takes it for the program's end: the page hears the code here (Module.programEnded).
EM_JS(void, tellPageOfEnd, (int code), {
    if (typeof Module['programEnded'] === 'function') Module['programEnded'](code);
});

}  // namespace

int main() {
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    tellPageOfEnd(code);
    return code;
}
