// The DirectInput object, the keyboard and the mouse: creation, per-pass snapshots, release.
#include "game/shell/input_devices.h"

#include "game/state/game_state.h"

namespace {

// A focus loss unacquires a foreground device. DirectInput reports that as lost input on the
// first read and as not acquired after it (some implementations say not acquired at once), so
// either answer means the device is to be taken again.
bool inputLost(HRESULT readResult) {
    return readResult == DIERR_INPUTLOST || readResult == DIERR_NOTACQUIRED;
}

void releaseDevice(IDirectInputDevice8*& inputDevice) {
    if (inputDevice == nullptr) return;
    inputDevice->Unacquire();
    inputDevice->Release();
    inputDevice = nullptr;
}

}  // namespace

// Each step that fails ends the creation with its message; what exists by then is released at
// shut-down.
const char* createInputDevices() {
    if (DirectInput8Create(appInstance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                           reinterpret_cast<void**>(&directInput), nullptr) != DI_OK)
        return "Obtain DI Interface Failed.";

    if (directInput->CreateDevice(GUID_SysKeyboard, &keyboardDevice, nullptr) != DI_OK)
        return "Create DI Keyboard Device Failed.";
    if (keyboardDevice->SetDataFormat(&c_dfDIKeyboard) != DI_OK)
        return "Set Keyboard Data Format Failed.";
    if (keyboardDevice->SetCooperativeLevel(appWindow, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND) != DI_OK)
        return "Set Keyboard Co-Operative Level Failed.";
    // Kept on purpose: the keyboard messages spell "Aquire"; see behaviour.md "Message texts".
    if (keyboardDevice->Acquire() != DI_OK) return "Aquire Keyboard Failed.";

    if (directInput->CreateDevice(GUID_SysMouse, &mouseDevice, nullptr) != DI_OK)
        return "Create DI Mouse Device Failed.";
    if (mouseDevice->SetDataFormat(&c_dfDIMouse) != DI_OK) return "Set Mouse Data Format Failed.";
    if (mouseDevice->SetCooperativeLevel(appWindow, DISCL_EXCLUSIVE | DISCL_FOREGROUND) != DI_OK)
        return "Set Mouse Co-operative Level Failed.";
    if (mouseDevice->Acquire() != DI_OK) return "Acquire Mouse Failed.";
    return nullptr;
}

void readKeyboard() { keyboardDevice->GetDeviceState(sizeof keyState, keyState.data()); }

// A failed read counts as no motion and no button, so the controls never see stale bytes.
// A mouse that lost its input with the focus is taken again once the game is back in front,
// so that the bat follows it after Alt+Tab; only the keyboard is re-taken by the device reset.
// Changed on purpose: the lost mouse is acquired again; see behaviour.md "The mouse after Alt+Tab".
void readMouse(DIMOUSESTATE& state) {
    const HRESULT result = mouseDevice->GetDeviceState(sizeof state, &state);
    if (inputLost(result)) mouseDevice->Acquire();
    if (result != DI_OK) state = DIMOUSESTATE{};
}

// After a device reset the keyboard may have lost its acquisition with the focus.
// Changed on purpose: DIERR_NOTACQUIRED re-acquires too; see behaviour.md "The keyboard after
// Alt+Tab".
const char* reacquireKeyboard() {
    std::array<std::uint8_t, 256> scratch{};
    const HRESULT result = keyboardDevice->GetDeviceState(sizeof scratch, scratch.data());
    if (inputLost(result) && keyboardDevice->Acquire() != DI_OK)
        return "Re-aquire Keyboard Failed.";
    return nullptr;
}

void releaseInputDevices() {
    releaseDevice(keyboardDevice);
    releaseDevice(mouseDevice);
    if (directInput != nullptr) {
        directInput->Release();
        directInput = nullptr;
    }
}
