// MessageBoxA as an overlay on the page: the caption, the text and one button per answer; the
// program waits, back in the browser, until one is clicked.
#include <windows.h>

#include <emscripten.h>

namespace {

// The page's showMessageBox(caption, text, buttons) resolves with the index of the button
// clicked; a page without one answers the first button at once.
EM_ASYNC_JS(int, showPageMessageBox, (const char* caption, const char* text, int withCancel), {
    const buttons = withCancel ? ['OK', 'Cancel'] : ['OK'];
    if (typeof Module['showMessageBox'] !== 'function') return 0;
    return await Module['showMessageBox'](UTF8ToString(caption), UTF8ToString(text), buttons);
});

}  // namespace

int WINAPI MessageBoxA(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT uType) noexcept {
    const UINT buttons = uType & 0xF;
    if (buttons != MB_OK && buttons != MB_OKCANCEL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const int chosen = showPageMessageBox(lpCaption ? lpCaption : "Error", lpText ? lpText : "", buttons == MB_OKCANCEL);
    return chosen == 1 ? IDCANCEL : IDOK;
}
