// The arena mesh drawn subset by subset, and the pool floor under the water.
#pragma once

#include "game/state/game_state.h"

// Start-up: the mesh from "models/Arena.x"; null or "Load Arena Mesh Failed.".
const char* loadArena();
// Start-up, the two halves of building the floor: the vertices always, then, while no start-up
// failure is held, the buffer (null, or the message for a buffer that could not be made).
void buildPoolFloorVertices();
const char* createPoolFloorBuffer();
// Per drawn pass, between BeginScene and EndScene.
void drawArena();
const char* drawPoolFloor();
// Shut-down: each skips what was never created.
void releaseArena();
void releasePoolFloorBuffer();
void freePoolFloorVertices();
