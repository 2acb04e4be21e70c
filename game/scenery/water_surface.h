// The rippling water's map from a world coordinate to a cell of its 63 by 47 grid.
#pragma once

#include "game/state/game_state.h"

// The grid index of a world coordinate: -1 - trunc(v * -0.1), single precision.
int waterCell(float v);
