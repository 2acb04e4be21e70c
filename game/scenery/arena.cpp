// The arena mesh drawn subset by subset, and the pool floor under the water.
#include "game/scenery/arena.h"

#include <iterator>

#include "game/graphics/math.h"
#include "game/graphics/vertex_buffer.h"
#include "game/state/game_state.h"

namespace {

// Loads and draws the arena mesh, and builds, draws and releases the flat floor of the pool. The
// mesh is one object whose numbered subsets are drawn one at a time, each with a texture chosen
// here in code or in a table. Render states are shared by the whole device, so code that changes
// the ambient colour, cull mode or stage 1 puts a fixed value back afterwards. For the floor, the
// vertices are built first, then copied into a vertex buffer, after which the copy in memory can
// be freed. The two draw functions go in the order arena, then floor.
constexpr DWORD kAmbientNormal = 0x44444444;
constexpr DWORD kAmbientBright = 0xEEEEEEEE;
constexpr DWORD kAmbientBlueGlass = 0x444444DD;  // the blue channel raised

char kArenaFile[] = "models/Arena.x";  // the loader takes a non-const name

// Holds a pointer to a member instead of a texture, so the tables can be compile-time constants
// although the textures are loaded later. The texture itself is looked up at each draw.
struct SubsetTexture {
    DWORD subset;
    IDirect3DTexture8* TextureSet::*texture;
};

// The structures around the pool that only the orbiting camera of Ready sees.
constexpr SubsetTexture kReadyStructures[] = {
    {8, &TextureSet::wood},      {9, &TextureSet::bronze},    {13, &TextureSet::concrete},
    {14, &TextureSet::concrete}, {15, &TextureSet::wall},     {19, &TextureSet::wood},
    {16, &TextureSet::wood},     {18, &TextureSet::wood},     {27, &TextureSet::redPaint},
    {28, &TextureSet::wood},     {22, &TextureSet::rope},     {23, &TextureSet::wood},
    {24, &TextureSet::redPaint},
};

// Drawn in every state after the background.
constexpr SubsetTexture kAlwaysAfterBackground[] = {
    {17, &TextureSet::wood},     {20, &TextureSet::concrete}, {21, &TextureSet::marble},
    {25, &TextureSet::redPaint}, {26, &TextureSet::wood},     {29, &TextureSet::dirt},
};

void setAmbient(DWORD color) { device->SetRenderState(D3DRS_AMBIENT, color); }

// DrawSubset sets no texture itself, so the texture has to be bound first. The mesh must not be
// null; drawArena checks that once for all the helpers.
void drawSubset(DWORD subset, IDirect3DTexture8* texture) {
    device->SetTexture(0, texture);
    arena.mesh->DrawSubset(subset);
}

void drawSubsets(const SubsetTexture* begin, const SubsetTexture* end) {
    for (const SubsetTexture* row = begin; row != end; ++row)
        drawSubset(row->subset, textures.*(row->texture));
}

// Subset 7, the glass: with environment mapping the sky is reflected in it through stage 1,
// which is switched off again right after.
void drawGlass() {
    device->SetTexture(0, textures.glass);
    if (settings.environmentMapping) {
        device->SetTexture(1, textures.sky);
        // Direct3D computes these coordinates from the view direction and the normal, so the
        // reflection moves with the camera and the mesh's own coordinates are not used in stage 1.
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX,
                                     D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
        // A plain product of sky and lit glass, without the doubling that setRenderStates chose
        // for this stage.
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        setAmbient(kAmbientBright);
    } else {
        setAmbient(kAmbientBlueGlass);
    }
    arena.mesh->DrawSubset(7);
    // Stage 1 would otherwise lay the sky over the subsets drawn next. The sky stays bound there,
    // but a disabled stage does not sample it.
    if (settings.environmentMapping) {
        device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
    setAmbient(kAmbientNormal);
}

void drawReadyOnlySubsets() {
    drawSubset(1, textures.concrete);
    // The raised ambient applies to the sky subset alone; 0xEE is about 0.93 per channel against
    // 0.27 for the normal 0x44.
    setAmbient(kAmbientBright);
    drawSubset(3, textures.sky);
    setAmbient(kAmbientNormal);
    drawSubset(4, textures.wall);
    drawSubset(5, textures.wall2);
    drawSubset(6, textures.wood2);
    drawGlass();
    drawSubsets(std::begin(kReadyStructures), std::end(kReadyStructures));
}

// All floor points lie at height -100 with a normal pointing straight up, so only the position in
// the plane and the texture coordinates vary.
constexpr SceneVertex floorVertex(float x, float z, float u, float v) {
    return {x, -100.0f, z, 0.0f, 1.0f, 0.0f, u, v};
}

}  // namespace

const char* loadArena() {
    arena.world = matrixIdentity();
    // The three null arguments decline adjacency, materials and their count, since the textures
    // come from the code here. A managed mesh survives a device reset without being loaded again.
    const HRESULT result =
        D3DXLoadMeshFromX(kArenaFile, D3DXMESH_MANAGED, device, nullptr, nullptr, nullptr, &arena.mesh);
    // A mesh made despite a result other than success is released at shut-down.
    if (result != D3D_OK || arena.mesh == nullptr) return "Load Arena Mesh Failed.";
    return nullptr;
}

// Two triangles form a rectangle of 600 by 460 units and list their corners in the same turning
// direction, so culling treats both alike. Coordinates running from 0 to 5 repeat the texture five
// times each way, one tile being 120 by 92 units.
void buildPoolFloorVertices() {
    poolFloor.vertices = {
        floorVertex(20.0f, 20.0f, 0.0f, 0.0f),  floorVertex(620.0f, 480.0f, 5.0f, 5.0f),
        floorVertex(620.0f, 20.0f, 5.0f, 0.0f), floorVertex(20.0f, 20.0f, 0.0f, 0.0f),
        floorVertex(20.0f, 480.0f, 0.0f, 5.0f), floorVertex(620.0f, 480.0f, 5.0f, 5.0f),
    };
}

// Needs the vertices from buildPoolFloorVertices: the size comes from the constant, not from the
// vector, so an empty vector would be read past its end.
const char* createPoolFloorBuffer() {
    poolFloor.world = matrixIdentity();
    return createStaticVertexBuffer(kPoolFloorVertexCount * sizeof(SceneVertex), kSceneVertexFormat,
                                    poolFloor.vertices.data(), poolFloor.vertexBuffer,
                                    "Create Pool Floor Vertex Buffer Failed.",
                                    "Lock Pool Floor Vertex Buffer Failed.");
}

void drawArena() {
    if (arena.mesh == nullptr) return;
    device->SetTransform(D3DTS_WORLD, asD3DMatrix(arena.world));
    // The mesh is drawn with the opposite cull mode to the rest; the last line of the function
    // restores the value from setRenderStates.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    drawSubset(0, textures.path);
    drawSubset(2, textures.grass);
    if (gameState == Ready) drawReadyOnlySubsets();
    drawSubset(10, textures.arena3);
    drawSubset(11, textures.hedge);
    setAmbient(kAmbientBright);
    drawSubset(12, textures.background);
    setAmbient(kAmbientNormal);
    drawSubsets(std::begin(kAlwaysAfterBackground), std::end(kAlwaysAfterBackground));
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
}

// Relies on the scene vertex format that the arena mesh, drawn just before, left current.
const char* drawPoolFloor() {
    // A missing buffer is not an error here: the floor is left out and null is returned, as after
    // a successful draw.
    if (poolFloor.vertexBuffer == nullptr) return nullptr;
    device->SetTransform(D3DTS_WORLD, asD3DMatrix(poolFloor.world));
    if (device->SetStreamSource(0, poolFloor.vertexBuffer, sizeof(SceneVertex)) != D3D_OK)
        return "Set Stream Source Failed.";
    // Stage 0 still holds the last arena texture at this point, so the floor has to bind its own.
    device->SetTexture(0, textures.floor);
    if (device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2) != D3D_OK) return "Draw Primitive Failed.";
    return nullptr;
}

// Clearing the pointer makes a second call harmless and makes drawArena return at once.
void releaseArena() {
    if (arena.mesh == nullptr) return;
    arena.mesh->Release();
    arena.mesh = nullptr;
}

void releasePoolFloorBuffer() {
    if (poolFloor.vertexBuffer == nullptr) return;
    poolFloor.vertexBuffer->Release();
    poolFloor.vertexBuffer = nullptr;
}

// Swapping with an empty temporary gives the memory back, where clear() would keep the capacity.
// Before the buffer can be created again the vertices have to be rebuilt.
void freePoolFloorVertices() { std::vector<SceneVertex>().swap(poolFloor.vertices); }
