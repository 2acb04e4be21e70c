// DirectInput 8 over any backend: what a backend supplies (keys, mouse motion, window answers,
// the foreground moving) and the one entry that makes the DirectInput object.
//
// The rules live here once: DirectInput8Create's and CreateDevice's checks, SetDataFormat,
// SetCooperativeLevel, the acquire/lost state machine and the snapshot layouts
// (core_input_devices.h). A backend only
//   1. feeds the input it sees through keyChanged ... buttonChanged, from any thread;
//   2. calls inputForegroundChanged whenever the program's foreground window changes;
//   3. defines inputBackend(), answering the three questions of InputBackend;
//   4. defines DirectInput8Create as a call of createDirectInput.
#pragma once

#include <dinput.h>
#include <windows.h>

#include <array>
#include <cstdint>

namespace platform_core {

// The window-system answers the state machine asks for. Called from any thread, never under a
// lock of the caller's that the backend might take itself.
class InputBackend {
public:
    // The top-level window `window` belongs to (itself when it has no parent), or null when
    // `window` is no live window.
    virtual HWND topLevelWindow(HWND window) noexcept = 0;
    // Whether the top-level window `window` is the one in front, the program being the
    // foreground program.
    virtual bool inForeground(HWND window) noexcept = 0;
    // An acquired exclusive mouse holds the pointer: hidden, its motion read raw. Called with
    // true when such a mouse is acquired and false when it is no longer (Unacquire, loss,
    // Release).
    virtual void captureMouse(bool captured) noexcept = 0;

protected:
    ~InputBackend() = default;
};

// The backend of this program; each backend library defines it once.
InputBackend& inputBackend() noexcept;

// ---- Input the backend sees --------------------------------------------------------------
// A key went down or up; `dik` is the DirectInput scan code (DIK_ESCAPE ...).
void keyChanged(BYTE dik, bool down) noexcept;
// Every key and button up (the keyboard left the program, the test starts afresh).
void allKeysUp() noexcept;
// Relative mouse motion, in counts, summed until a mouse read takes it.
void mouseMoved(std::int64_t dx, std::int64_t dy) noexcept;
// The wheel turned by `delta` in WHEEL_DELTA units (120 per notch).
void wheelTurned(std::int64_t delta) noexcept;
// A mouse button went down or up: 0 left, 1 right, 2 middle, 3 the first side button.
void buttonChanged(int button, bool down) noexcept;

// The foreground moved to the program's top-level window `active`, or to another program when
// null. Every acquired DISCL_FOREGROUND device bound to another window is unacquired, and its
// reads say DIERR_INPUTLOST until it is acquired again. Call it before the window system's own
// activation messages go out, so a window procedure that reads input already sees the loss.
void inputForegroundChanged(HWND active) noexcept;

// ---- The entry point ----------------------------------------------------------------------
class DirectInput;
// Makes the DirectInput object for DirectInput8Create; a backend that extends the objects
// (the recording double logs their calls) passes its own.
using DirectInputFactory = DirectInput* (*)();
DirectInput* newDirectInput();

// DirectInput8Create's checks and answer: DIERR_INVALIDPARAM without an out-pointer or module
// instance, DIERR_NOAGGREGATION with an outer object, DIERR_OLD/BETADIRECTINPUTVERSION for a
// version other than 0x0800, DIERR_NOINTERFACE for another interface than IID_IDirectInput8A,
// DIERR_OUTOFMEMORY; *out is null on every failure.
HRESULT createDirectInput(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* out, LPUNKNOWN outer,
                          DirectInputFactory make = newDirectInput) noexcept;

}  // namespace platform_core
