// Drawn-frame rate, the movement factor speedScale and the 1,000-pass average with its digits.
#pragma once

#include "game/state/game_state.h"

// Start-up: the measurement clock starts now, then one updateFrameTiming.
void startFrameClock();
void updateFrameTiming();
