// The ball: flight, brick, bat and wall collisions, loss, and its ride on the water.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "game/graphics/math.h"

struct Ball {
    float x = 0.0f;
    float height = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vHeight = 0.0f;
    float vy = 0.0f;
    std::int32_t launched = 0;
    ID3DXMesh* mesh = nullptr;
    Matrix world;

    const char* setUp();
    void advance();
    void updateWorld();
    void collideBricks();
    void collideBat();
    void collideWalls();
    void draw();
    void release();
};

extern Ball ball;
extern bool carried;  // the moving bat pushes the ball sideways

void resetBallForLoad();
