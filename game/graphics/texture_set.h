// The 34 textures of the game, loaded once at start-up.
#pragma once

#include <d3d8.h>

#include <array>

// Holds the texture pointers that drawing code reads between loadTextures and releaseTextures;
// outside that span they are null, and a failed load can leave some of them null.
struct TextureSet {
    IDirect3DTexture8* paused = nullptr;
    IDirect3DTexture8* life = nullptr;
    IDirect3DTexture8* cameras = nullptr;
    IDirect3DTexture8* digits = nullptr;
    IDirect3DTexture8* logo = nullptr;
    IDirect3DTexture8* bat = nullptr;
    IDirect3DTexture8* floor = nullptr;
    // The water surface uses this one with environment mapping on, and water2 with it off.
    IDirect3DTexture8* water1 = nullptr;
    IDirect3DTexture8* water2 = nullptr;
    IDirect3DTexture8* ball = nullptr;
    IDirect3DTexture8* arena2 = nullptr;
    IDirect3DTexture8* arena3 = nullptr;
    // Entries 0 to 5 hold BLOCK1.bmp to BLOCK6.bmp.
    std::array<IDirect3DTexture8*, 6> block{};
    IDirect3DTexture8* marble = nullptr;
    IDirect3DTexture8* path = nullptr;
    IDirect3DTexture8* concrete = nullptr;
    IDirect3DTexture8* grass = nullptr;
    IDirect3DTexture8* wood = nullptr;
    IDirect3DTexture8* wood2 = nullptr;
    IDirect3DTexture8* sky = nullptr;
    IDirect3DTexture8* wall = nullptr;
    IDirect3DTexture8* wall2 = nullptr;
    IDirect3DTexture8* bronze = nullptr;
    IDirect3DTexture8* glass = nullptr;
    IDirect3DTexture8* hedge = nullptr;
    IDirect3DTexture8* background = nullptr;
    IDirect3DTexture8* redPaint = nullptr;
    IDirect3DTexture8* rope = nullptr;
    IDirect3DTexture8* dirt = nullptr;
};

extern TextureSet textures;

// Null on success, otherwise the message for the first file that failed.
const char* loadTextures();
void releaseTextures();

// Call with nothing loaded: it drops the pointers unreleased.
void resetTextureSetForLoad();
