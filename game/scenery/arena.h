// The arena mesh drawn subset by subset, and the pool floor under the water.
#pragma once

#include <d3dx8.h>

#include <vector>

#include "game/graphics/math.h"
#include "game/graphics/scene_vertex.h"

// The surroundings: one mesh of thirty subsets, each drawn with a texture of its own.
struct Arena {
    ID3DXMesh* mesh = nullptr;
    Matrix world;
};

// The textured rectangle 100 units under the water's rest level.
struct PoolFloor {
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    Matrix world;
    std::vector<SceneVertex> vertices;  // the six vertices the buffer is filled from
};

extern Arena arena;
extern PoolFloor poolFloor;

inline constexpr int kPoolFloorVertexCount = 6;

// Start-up: the mesh from "models/Arena.x"; null or "Load Arena Mesh Failed.".
const char* loadArena();
// Start-up, the two halves of building the floor: the vertices always, then, while no start-up
// failure is held, the buffer (null, or the message for a buffer that could not be made).
void buildPoolFloorVertices();
const char* createPoolFloorBuffer();
// Per drawn pass, between BeginScene and EndScene.
void drawArena();
const char* drawPoolFloor();
// Shut-down: each skips what was never created.
void releaseArena();
void releasePoolFloorBuffer();
void freePoolFloorVertices();

void resetArenaForLoad();
