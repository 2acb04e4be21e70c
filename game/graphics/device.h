// The Direct3D object and the full-screen device: creation, fixed states, reset and release.
#pragma once

#include <d3d8.h>

#include "game/state/game_state.h"

D3DPRESENT_PARAMETERS buildPresentParameters();
const char* createDevice();
void setRenderStates();
void setLight();
const char* setMaterial();
void setTextureFiltering();
// The device's part of coming back from a loss: once TestCooperativeLevel says it can be
// reset, Reset and the fixed states again, and deviceLost cleared (also when Reset fails).
const char* resetDevice();
void releaseDevice();

// Vertex buffer usage and pool by the hardwareVertexProcessing setting, for static buffers.
DWORD staticBufferUsage();
D3DPOOL staticBufferPool();
