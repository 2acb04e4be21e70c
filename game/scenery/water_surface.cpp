// The rippling water: the 63 by 47 height grid, its disturbances and its blended mesh.
#include "game/scenery/water_surface.h"

#include <algorithm>
#include <cstring>

#include "game/graphics/math.h"
#include "game/state/game_state.h"

namespace {

// The 60 by 45 quads use 16,200 vertices of six per quad; the buffer holds 16,560.
constexpr UINT kVertexBytes = kWaterVertexCount * sizeof(SceneVertex);  // 529,920
// Strip k joins rows k + 1 and k + 2, so the border rows 0 and 62 are left out of the mesh.
constexpr int kDrawnStrips = 60;                                      // rows 1 to 61
constexpr int kDrawnQuads = 45;                                       // columns 1 to 46
constexpr UINT kWaterTriangles = kWaterVertexCount / 3;               // 5,520

// Row-major and unchecked: row 2, column 3 is cell 97. Indices from outside must pass waterRow()
// and waterColumn() first.
int cellIndex(int row, int column) { return row * kWaterColumns + column; }

}  // namespace

// Agrees with the mesh, where row i stands at x = 10 (i + 1): x = 325 scales to -32.5, truncates
// to -32 and gives row 31, whose vertices are at 320. Results can be negative or past the grid.
int waterCell(float v) {
    // Held within the range of an int (NaN included) before truncating; callers clamp the
    // result to the grid.
    float scaled = v * -0.1f;
    // The negated test is what catches NaN, since every ordered comparison with NaN is false;
    // casting it to int would be undefined. NaN becomes cell 999,999 and clamps to the far edge.
    if (!(scaled > -1.0e6f)) scaled = -1.0e6f;
    if (scaled > 1.0e6f) scaled = 1.0e6f;
    return -1 - static_cast<int>(scaled);
}

// Changed on purpose: a position beyond the pool lands on its edge cell; see behaviour.md
// "Water disturbances beyond the pool".
int waterRow(int row) { return std::clamp(row, 0, kWaterRows - 1); }

int waterColumn(int column) { return std::clamp(column, 0, kWaterColumns - 1); }

// The zeros in next matter beyond the start: step() never writes its border cells, so they stay
// zero and hold the pool's rim flat.
void WaterSurface::clear() {
    current.fill(0.0f);
    previous.fill(0.0f);
    next.fill(0.0f);
}

// Each inner cell becomes half the sum of its four neighbours minus its own height one step
// earlier. A lone cell at -1 on still water returns to 0 after one step, while its neighbours go
// to -0.4975. Results go to next first, so no cell reads a neighbour that has already moved.
void WaterSurface::step() {
    for (int i = 1; i <= kWaterRows - 2; ++i) {
        for (int j = 1; j <= kWaterColumns - 2; ++j) {
            next[cellIndex(i, j)] = (current[cellIndex(i + 1, j)] + current[cellIndex(i, j + 1)] +
                                     current[cellIndex(i, j - 1)] + current[cellIndex(i - 1, j)]) *
                                        0.5f -
                                    previous[cellIndex(i, j)];
        }
    }
    // Must come before current is overwritten, as the next step subtracts these heights.
    previous = current;
    // The factor takes half a percent off each step so ripples die out. The loop covers the border
    // too, resetting a disturbance there to zero after it has acted on its neighbours once.
    for (int k = 0; k < kWaterCells; ++k) current[k] = next[k] * 0.995f;
}

namespace {

// One mesh vertex over a cell of height h: the normal leans by 0.05 h and is not normalised.
inline void putVertex(SceneVertex& vertex, float x, float h, float z, float u, float v) {
    const float lean = 0.05f * h;
    vertex.x = x;
    vertex.y = h;
    vertex.z = z;
    vertex.nx = lean;
    vertex.ny = 1.0f;
    vertex.nz = lean;
    vertex.u = u;
    vertex.v = v;
}

}  // namespace

void WaterSurface::buildVertices() {
    // Zero-filled once, so the 360 vertices past the mesh make degenerate triangles.
    if (vertices == nullptr) vertices = new SceneVertex[kWaterVertexCount]();
    SceneVertex* out = vertices;
    for (int k = 0; k < kDrawnStrips; ++k) {
        const float x = static_cast<float>(20 + 10 * k);
        // Offset to column 1, so q reads column q + 1; the last quad ends on border column 46.
        const float* nearRow = &current[cellIndex(k + 1, 1)];  // row i = k + 1, from column 1
        const float* farRow = &current[cellIndex(k + 2, 1)];   // row i + 1
        for (int q = 0; q < kDrawnQuads; ++q) {
            const float z = static_cast<float>(20 + 10 * q);
            // There is no index buffer, so the two corners on the shared diagonal are written
            // twice, as vertices 1 and 4 and as 2 and 3.
            putVertex(out[0], x, nearRow[q], z, 0.0f, 0.0f);
            putVertex(out[1], x + 10.0f, farRow[q], z, 1.0f, 0.0f);
            putVertex(out[2], x, nearRow[q + 1], z + 10.0f, 0.0f, 1.0f);
            putVertex(out[3], x, nearRow[q + 1], z + 10.0f, 0.0f, 1.0f);
            putVertex(out[4], x + 10.0f, farRow[q], z, 1.0f, 0.0f);
            putVertex(out[5], x + 10.0f, farRow[q + 1], z + 10.0f, 1.0f, 1.0f);
            out += 6;
        }
    }
}

// Call after buildVertices(): without a vertex block the upload at the end does nothing and the
// new buffer stays unfilled.
void WaterSurface::createVertexBuffer() {
    world = matrixIdentity();
    const DWORD usage = settings.hardwareVertexProcessing
                            ? D3DUSAGE_DYNAMIC
                            : D3DUSAGE_DYNAMIC | D3DUSAGE_SOFTWAREPROCESSING;
    IDirect3DVertexBuffer8* created = nullptr;
    if (device->CreateVertexBuffer(kVertexBytes, usage, kSceneVertexFormat, D3DPOOL_SYSTEMMEM,
                                   &created) != D3D_OK) {
        // Changed on purpose: the water is then not drawn; see behaviour.md "A bat or water
        // surface without a vertex buffer".
        return;
    }
    vertexBuffer = created;
    uploadVertices();
}

// Makes the last buildVertices() visible to draw(). If the lock fails, this update is skipped.
void WaterSurface::uploadVertices() {
    if (vertexBuffer == nullptr || vertices == nullptr) return;
    BYTE* data = nullptr;
    if (vertexBuffer->Lock(0, kVertexBytes, &data, D3DLOCK_DISCARD) != D3D_OK || data == nullptr) {
        return;
    }
    // The lock discards the old contents, so the whole buffer is copied, including the unused
    // tail.
    std::memcpy(data, vertices, kVertexBytes);
    vertexBuffer->Unlock();
}

// Sets no vertex format, so kSceneVertexFormat must already be current. Without a buffer it
// reports success and draws nothing.
const char* WaterSurface::draw() {
    if (vertexBuffer == nullptr) return nullptr;
    device->SetTransform(D3DTS_WORLD, asD3DMatrix(world));
    if (device->SetStreamSource(0, vertexBuffer, sizeof(SceneVertex)) != D3D_OK) {
        return "Set Stream Source Failed.";
    }
    device->SetTexture(0, settings.environmentMapping ? textures.water1 : textures.water2);
    if (settings.environmentMapping) {
        device->SetTexture(1, textures.sky);
        // Stage 1 takes its coordinates from the reflection vector, not from u and v, so the
        // leaning normals make the sky shift with the ripples.
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX,
                                     D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    }
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // A factor whose setting is off is not touched and keeps the device's current value.
    if (settings.blendSrcColor) device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
    if (settings.blendDestColor) device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTCOLOR);
    if (device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kWaterTriangles) != D3D_OK) {
        return "Draw Primitive Failed.";
    }
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    if (settings.environmentMapping) {
        // Switches stage 1 off again, or the sky would be modulated onto whatever is drawn next.
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
    return nullptr;
}

void WaterSurface::release() {
    if (vertexBuffer != nullptr) {
        vertexBuffer->Release();
        vertexBuffer = nullptr;
    }
    // Nulling the pointer makes a repeated call harmless and lets buildVertices() allocate afresh.
    delete[] vertices;
    vertices = nullptr;
}

// Positions off the grid read the nearest edge cell: (-5, 100) gives row 0, column 46.
float WaterSurface::height(int row, int column) const {
    return current[cellIndex(waterRow(row), waterColumn(column))];
}

// The end cells are excluded: x from 325 to 355 lowers rows 31 to 33. The depth is subtracted, so
// repeated splashes add up. An area wholly beyond one side clamps to an empty range and changes
// nothing.
void WaterSurface::splash(float x0, float x1, float z0, float z1) {
    const int firstRow = waterRow(waterCell(x0));
    const int endRow = waterRow(waterCell(x1));
    if (firstRow >= endRow) return;
    const int firstColumn = waterColumn(waterCell(z0));
    const int endColumn = waterColumn(waterCell(z1));
    const float depth = settings.waveHeight * 15.0f;
    for (int i = firstRow; i < endRow; ++i) {
        for (int j = firstColumn; j < endColumn; ++j) current[cellIndex(i, j)] -= depth;
    }
}

// Raises two single cells in the row of xEdge; if z0 and z1 share a column, that cell gets 0.2.
void WaterSurface::wake(float xEdge, float z0, float z1) {
    const int row = waterRow(waterCell(xEdge));
    current[cellIndex(row, waterColumn(waterCell(z0)))] += 0.1f;
    current[cellIndex(row, waterColumn(waterCell(z1)))] += 0.1f;
}

// Takes grid indices, not world coordinates as splash() and wake() do.
void WaterSurface::press(int row, int column) {
    current[cellIndex(waterRow(row), waterColumn(column))] -= 0.05f;
}
