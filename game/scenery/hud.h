// Screen-space overlay: the title banner and the HUD of score, camera, lives, paused sign and rate.
#pragma once

#include <d3d8.h>

#include <array>
#include <cstdint>
#include <vector>

#include "game/graphics/math.h"
#include "game/graphics/scene_vertex.h"

inline constexpr int kQuadVertexCount = 6;
inline constexpr int kHudQuadCount = 15;
inline constexpr int kHudVertexCount = kHudQuadCount * kQuadVertexCount;  // 90

// Fifteen quads rebuilt on every drawn pass: quads 0-3 the frame-rate digits, 4-7 the score
// digits, 8 the camera cell, 9-13 the life icons, 14 the paused sign.
struct Hud {
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    Matrix world;
    std::vector<ScreenVertex> vertices;         // allocated by the first build, then reused
    std::array<std::int32_t, 4> scoreDigits{};  // thousands, hundreds, tens, units
};

// The title banner across the top of the screen, built once.
struct LogoOverlay {
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    Matrix world;
    std::vector<ScreenVertex> vertices;
};

extern Hud hud;
extern LogoOverlay logoOverlay;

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

void resetHudForLoad();
