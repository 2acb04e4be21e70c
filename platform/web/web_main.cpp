// The programs' main() in a browser: WinMain with the module instance, and its exit code to
// the page.
#include <windows.h>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// Under Asyncify main() comes back long after the page started it, when the runtime no longer
// takes it for the program's end: the page hears the code here (Module.programEnded).
EM_JS(void, tellPageOfEnd, (int code), {
    if (typeof Module['programEnded'] === 'function') Module['programEnded'](code);
});

}  // namespace

int main() {
    const int code = WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    // Nor does the runtime's end remove the program's event handlers: they would go on taking
    // the page's keys from the program that runs next (the game after its config tool).
    emscripten_html5_remove_all_event_listeners();
    tellPageOfEnd(code);
    return code;
}
