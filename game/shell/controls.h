// The key and mouse bindings: which key or button, in which state, does what.
#pragma once

#include <dinput.h>

#include "game/state/game_state.h"

void applyKeyboardControls();
void applyMouseControls(const DIMOUSESTATE& mouse);
