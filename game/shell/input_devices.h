// The DirectInput keyboard and mouse: created at start-up, read once per pass.
#pragma once

#include <dinput.h>

#include "game/state/game_state.h"

const char* createInputDevices();
void readKeyboard();
void readMouse(DIMOUSESTATE& mouse);
const char* reacquireKeyboard();
void releaseInputDevices();

inline bool keyDown(int scanCode) { return (keyState[scanCode] & 0x80) != 0; }
