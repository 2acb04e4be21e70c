// The four camera presets, their follow and orbit moves, and the view and projection matrices.
#pragma once

#include "game/graphics/math.h"
#include "game/state/game_state.h"

void setCameraPresets();
void wrapCameraAngles();
Matrix buildProjectionMatrix();
void updateCamera();
Matrix buildViewMatrix();
