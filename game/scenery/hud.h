// Screen-space overlay: the title banner and the HUD of score, camera, lives, paused sign and rate.
#pragma once

#include "game/state/game_state.h"

// Start-up, in this order: the HUD block and its buffer (before the arena), later the banner.
// The buffer steps return null, or the message for a buffer that could not be made.
void buildHud();
const char* createHudBuffer();
const char* buildLogoOverlay();
// Per drawn pass: rebuild and upload the HUD, draw the banner (Ready only) and the HUD.
void uploadHud();
const char* drawLogoOverlay();
const char* drawHud();
// Shut-down: the banner's and the HUD's buffers, then their vertex blocks.
void releaseOverlayBuffers();
void freeOverlayVertices();
