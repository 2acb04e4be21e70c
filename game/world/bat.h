// The player's bat: its moves within the limits, the wake it raises and its 30-vertex box.
#pragma once

#include <d3d8.h>

#include "game/graphics/math.h"
#include "game/graphics/scene_vertex.h"

struct Bat {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    Matrix world;

    void place(float x, float y);
    void setUp(float x, float y);
    void movePlusX(float d);
    void moveMinusX(float d);
    void seatBall();
    const char* draw();
    void release();
};

extern Bat bat;

inline constexpr int kBatVertexCount = 30;
void buildBatVertices();
void freeBatVertices();

void resetBatForLoad();
