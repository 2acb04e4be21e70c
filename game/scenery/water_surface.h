// The rippling water: the 63 by 47 height grid, its disturbances and its blended mesh.
#pragma once

#include <d3d8.h>

#include <array>

#include "game/graphics/math.h"
#include "game/graphics/scene_vertex.h"

inline constexpr int kWaterRows = 63;     // along world x
inline constexpr int kWaterColumns = 47;  // along world z (play y)
inline constexpr int kWaterCells = kWaterRows * kWaterColumns;
inline constexpr int kWaterVertexCount = 16560;

// The grid index of a world coordinate: -1 - trunc(v * -0.1), single precision.
int waterCell(float v);

struct WaterSurface {
    std::array<float, kWaterCells> current{};
    std::array<float, kWaterCells> previous{};
    std::array<float, kWaterCells> next{};
    IDirect3DVertexBuffer8* vertexBuffer = nullptr;
    Matrix world;
    SceneVertex* vertices = nullptr;

    void clear();
    void step();
    void buildVertices();
    void createVertexBuffer();
    void uploadVertices();
    const char* draw();
    void release();
    // Every index below is held inside the grid (waterRow, waterColumn), whatever the caller
    // passes: nothing reads or writes outside the three fields.
    float height(int row, int column) const;
    void splash(float x0, float x1, float z0, float z1);
    void wake(float xEdge, float z0, float z1);
    void press(int row, int column);
};

extern WaterSurface water;

void resetWaterSurfaceForLoad();
