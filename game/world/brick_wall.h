// The wall of 90 floating bricks: layout, hits, floating and sinking, the shared mesh.
#pragma once

#include <d3dx8.h>

#include <array>
#include <cstdint>

#include "game/graphics/math.h"

// Holds a brick's footprint, hit count and drawing state, and the fixed array of bricks that is
// built, reset, drawn and released as one.
enum BrickState : std::int32_t { Sunk = 0, Standing = 1, Sinking = 2 };

struct Brick {
    BrickState state = Standing;
    ID3DXMesh* mesh = nullptr;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    float sinkDepth = 0.0f;
    // Hits the brick still absorbs; at 0 the next one sinks it.
    std::int32_t hitsLeft = 0;
    std::int32_t kind = 0;
    std::int32_t points = 0;
    // Borrowed from the texture set; release leaves it alone.
    IDirect3DTexture8* texture = nullptr;
    Matrix world;
    bool ownsMesh = false;  // brick 0 loads the shared mesh and alone releases it

    void place(float x, float y, std::int32_t kind);
    const char* loadMesh(bool first, ID3DXMesh* shared);
    bool contains(float px, float py) const;
    void hit();
    void update();
    void draw();
    void reset(std::int32_t kind);
    void release();
};

inline constexpr int kBrickColumns = 15;
inline constexpr int kBrickRows = 6;
inline constexpr int kBrickCount = kBrickColumns * kBrickRows;

struct BrickWall {
    // Row by row from the far wall: index 17 is row 1, column 2, placed at x = 100, y = 120.
    std::array<Brick, kBrickCount> bricks;

    const char* build();
    void reset();
    void drawAll();
    void release();
};

extern BrickWall brickWall;

void resetBrickWallForLoad();
