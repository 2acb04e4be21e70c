// The bat's vertex block: its 30-vertex box, built at start-up and freed at shut-down.
#pragma once

#include "game/state/game_state.h"

void buildBatVertices();
void freeBatVertices();
