// The page's events (keys, mouse, focus, visibility) as the desktop layer's state, and the
// return to the browser once a frame is drawn.
#include "platform/core/core_input.h"
#include "platform/web/web_link.h"
#include "platform/web/web_page.h"

#include <dinput.h>

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

namespace platform_web {
namespace {

// Turns browser events into calls on the core's input functions and keeps two flags, visible and
// focused, whose combination decides whether the page is in front. The handlers work only after
// listenToPage has installed them, and they run while the program is suspended in yieldToPage. A
// drawn frame sets a flag through framePresented; the event pump reads it with framePending and
// yields, which clears it again.
struct Key {
    const char* code;  // KeyboardEvent.code
    BYTE dik;
};

// The codes name key positions, not letters: on a French keyboard the key printed A still reports
// KeyQ and gives DIK_Q. A key missing here stays with the browser.
constexpr Key kKeys[] = {
    {"Escape", DIK_ESCAPE}, {"Digit1", DIK_1}, {"Digit2", DIK_2}, {"Digit3", DIK_3}, {"Digit4", DIK_4},
    {"Digit5", DIK_5}, {"Digit6", DIK_6}, {"Digit7", DIK_7}, {"Digit8", DIK_8}, {"Digit9", DIK_9},
    {"Digit0", DIK_0}, {"Minus", DIK_MINUS}, {"Equal", DIK_EQUALS}, {"Backspace", DIK_BACK},
    {"Tab", DIK_TAB}, {"KeyQ", DIK_Q}, {"KeyW", DIK_W}, {"KeyE", DIK_E}, {"KeyR", DIK_R},
    {"KeyT", DIK_T}, {"KeyY", DIK_Y}, {"KeyU", DIK_U}, {"KeyI", DIK_I}, {"KeyO", DIK_O},
    {"KeyP", DIK_P}, {"BracketLeft", DIK_LBRACKET}, {"BracketRight", DIK_RBRACKET},
    {"Enter", DIK_RETURN}, {"ControlLeft", DIK_LCONTROL}, {"KeyA", DIK_A}, {"KeyS", DIK_S},
    {"KeyD", DIK_D}, {"KeyF", DIK_F}, {"KeyG", DIK_G}, {"KeyH", DIK_H}, {"KeyJ", DIK_J},
    {"KeyK", DIK_K}, {"KeyL", DIK_L}, {"Semicolon", DIK_SEMICOLON}, {"Quote", DIK_APOSTROPHE},
    {"Backquote", DIK_GRAVE}, {"ShiftLeft", DIK_LSHIFT}, {"Backslash", DIK_BACKSLASH},
    {"KeyZ", DIK_Z}, {"KeyX", DIK_X}, {"KeyC", DIK_C}, {"KeyV", DIK_V}, {"KeyB", DIK_B},
    {"KeyN", DIK_N}, {"KeyM", DIK_M}, {"Comma", DIK_COMMA}, {"Period", DIK_PERIOD},
    {"Slash", DIK_SLASH}, {"ShiftRight", DIK_RSHIFT}, {"NumpadMultiply", DIK_MULTIPLY},
    {"AltLeft", DIK_LMENU}, {"Space", DIK_SPACE}, {"CapsLock", DIK_CAPITAL}, {"F1", DIK_F1},
    {"F2", DIK_F2}, {"F3", DIK_F3}, {"F4", DIK_F4}, {"F5", DIK_F5}, {"F6", DIK_F6}, {"F7", DIK_F7},
    {"F8", DIK_F8}, {"F9", DIK_F9}, {"F10", DIK_F10}, {"F11", DIK_F11}, {"F12", DIK_F12},
    {"NumLock", DIK_NUMLOCK}, {"ScrollLock", DIK_SCROLL}, {"Numpad7", DIK_NUMPAD7},
    {"Numpad8", DIK_NUMPAD8}, {"Numpad9", DIK_NUMPAD9}, {"NumpadSubtract", DIK_SUBTRACT},
    {"Numpad4", DIK_NUMPAD4}, {"Numpad5", DIK_NUMPAD5}, {"Numpad6", DIK_NUMPAD6},
    {"NumpadAdd", DIK_ADD}, {"Numpad1", DIK_NUMPAD1}, {"Numpad2", DIK_NUMPAD2},
    {"Numpad3", DIK_NUMPAD3}, {"Numpad0", DIK_NUMPAD0}, {"NumpadDecimal", DIK_DECIMAL},
    {"NumpadEnter", DIK_NUMPADENTER}, {"ControlRight", DIK_RCONTROL}, {"NumpadDivide", DIK_DIVIDE},
    {"AltRight", DIK_RMENU}, {"Pause", DIK_PAUSE}, {"Home", DIK_HOME}, {"ArrowUp", DIK_UP},
    {"PageUp", DIK_PRIOR}, {"ArrowLeft", DIK_LEFT}, {"ArrowRight", DIK_RIGHT}, {"End", DIK_END},
    {"ArrowDown", DIK_DOWN}, {"PageDown", DIK_NEXT}, {"Insert", DIK_INSERT}, {"Delete", DIK_DELETE},
};

// Both flags start as if the page were in front; listenToPage then corrects the visibility, while
// the focus waits for its first event.
bool gVisible = true;
bool gFocused = true;
// Whether capture is wanted, not whether the pointer is locked: the browser can refuse or end the
// lock while this stays true.
bool gCaptured = false;
bool gPresented = false;
bool gListening = false;

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    const auto key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                  [&](const Key& k) { return std::strcmp(k.code, event->code) == 0; });
    if (key == std::end(kKeys)) return EM_FALSE;
    platform_core::keyChanged(key->dik, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;  // the game has the key: no scrolling, no browser shortcut
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // Relative motion, which keeps arriving while the pointer is locked and its position
        // stands still.
        platform_core::mouseMoved(event->movementX, event->movementY);
        return EM_FALSE;
    }
    // Further buttons, such as back (3) and forward (4), are dropped.
    if (event->button < 0 || event->button > 2) return EM_FALSE;
    // DOM numbers the middle button 1 and the right one 2; DirectInput the other way round.
    const int button = event->button == 0 ? 0 : (event->button == 1 ? 2 : 1);
    platform_core::buttonChanged(button, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
    // A lock needs a user gesture, so each press asks again; this also regains a lock the user
    // left with Escape.
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && gCaptured) emscripten_request_pointerlock(kCanvas, EM_FALSE);
    return EM_FALSE;
}

// Only the sign of deltaY counts: -3 and -100 both send 120, and a purely sideways turn sends
// nothing.
EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void*) {
    // One notch of WHEEL_DELTA per event, away from the user positive, as Windows counts.
    if (event->deltaY != 0) platform_core::wheelTurned(event->deltaY < 0 ? 120 : -120);
    return EM_FALSE;
}

// Callers read pageShowing before they change their flag and pass the result here. Switching tabs
// can bring both a blur and a visibility event, but only the first changes the answer, so
// pageFrontChanged hears of it once and does not record the active window a second time.
void frontChanged(bool wasFront) {
    const bool front = pageShowing();
    if (front != wasFront) pageFrontChanged(front);
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void*) {
    const bool wasFront = pageShowing();
    gFocused = type == EMSCRIPTEN_EVENT_FOCUS;
    frontChanged(wasFront);
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    const bool wasFront = pageShowing();
    gVisible = !event->hidden;
    frontChanged(wasFront);
    return EM_FALSE;
}

// Suspends the C++ caller until the promise resolves, by the next frame or after 100 ms, whichever
// comes first; done makes the later one do nothing.
EM_ASYNC_JS(void, waitForAnimationFrame, (), {
    // A hidden tab runs no animation frames: a timer brings the loop back to look again.
    await new Promise(resolve => {
        let done = false;
        const finish = () => { if (!done) { done = true; resolve(); } };
        requestAnimationFrame(finish);
        setTimeout(finish, 100);
    });
});

// The page hears of every frame (its frame counter and first-frame time).
EM_JS(void, tellPageOfFrame, (), {
    if (typeof Module['framePresented'] === 'function') Module['framePresented']();
});

}  // namespace

void listenToPage() noexcept {
    // Every window made calls this, but one set of handlers serves them all.
    if (gListening) return;
    gListening = true;
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(page, nullptr, EM_TRUE, onKey);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousedown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_wheel_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onWheel);
    emscripten_set_focus_callback(page, nullptr, EM_TRUE, onFocus);
    emscripten_set_blur_callback(page, nullptr, EM_TRUE, onFocus);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
    EmscriptenVisibilityChangeEvent visibility;
    // The event reports changes only, so a page opened in a background tab must be asked for its
    // state here.
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) gVisible = !visibility.hidden;
}

void setMouseCaptured(bool captured) noexcept {
    // Stored even if the request below is refused, so that the next mouse press can retry.
    gCaptured = captured;
    if (captured) emscripten_request_pointerlock(kCanvas, EM_FALSE);
    else emscripten_exit_pointerlock();
}

// A page in plain view still counts as behind once another window has the focus.
bool pageShowing() noexcept { return gVisible && gFocused; }

void framePresented() noexcept {
    gPresented = true;
    tellPageOfFrame();
}

void yieldToPage() noexcept {
    // Cleared before the wait, so several frames drawn between two yields cost one wait. Handlers
    // run during it: focus, visibility and keys may differ on return.
    gPresented = false;
    waitForAnimationFrame();
}

bool framePending() noexcept { return gPresented; }

}  // namespace platform_web
