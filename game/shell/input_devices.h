// The DirectInput keyboard and mouse: created at start-up, read once per pass.
#pragma once

#include <dinput.h>

#include <array>
#include <cstdint>

// By DirectInput scan code; a key is down while bit 7 of its byte is set.
extern std::array<std::uint8_t, 256> keyState;

const char* createInputDevices();
void readKeyboard();
void readMouse(DIMOUSESTATE& mouse);
const char* reacquireKeyboard();
void releaseInputDevices();

inline bool keyDown(int scanCode) { return (keyState[scanCode] & 0x80) != 0; }

void resetInputDevicesForLoad();
