// Screen-space overlay: the title banner and the HUD of score, camera, lives, paused sign and rate.
#pragma once

void buildHud();
void createHudBuffer();
void uploadHud();
const char* drawHud();
void buildLogoOverlay();
const char* drawLogoOverlay();
void releaseOverlayBuffers();
void freeOverlayVertices();
