// The 34 textures of the game, loaded once at start-up.
#pragma once

#include <d3d8.h>

#include "game/state/game_state.h"

// Null on success, otherwise the message for the first file that failed.
const char* loadTextures();
void releaseTextures();
