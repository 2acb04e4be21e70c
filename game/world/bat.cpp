// The player's bat: its moves within the limits, the wake it raises and its 30-vertex box.
#include "game/world/bat.h"

#include <cstring>
#include <memory>

#include "game/graphics/device.h"
#include "game/graphics/math.h"
#include "game/state/game_state.h"

namespace {

// The box in bat-local coordinates, two triangles per face, counter-clockwise from outside:
// the face toward the far wall, x = 40, the face toward the player, x = 0, the top.
constexpr BatVertices kBatTable{{
    {0, 0, 0, 0, 0, -1, 1, 1},     {40, 0, 0, 0, 0, -1, 0, 1},    {0, 10, 0, 0, 0, -1, 1, 0},
    {40, 0, 0, 0, 0, -1, 0, 1},    {40, 10, 0, 0, 0, -1, 0, 0},   {0, 10, 0, 0, 0, -1, 1, 0},
    {40, 0, 0, 1, 0, 0, 1, 1},     {40, 0, 10, 1, 0, 0, 0, 1},    {40, 10, 0, 1, 0, 0, 1, 0},
    {40, 0, 10, 1, 0, 0, 0, 1},    {40, 10, 10, 1, 0, 0, 0, 0},   {40, 10, 0, 1, 0, 0, 1, 0},
    {0, 10, 10, 0, 0, 1, 0, 0},    {40, 10, 10, 0, 0, 1, 1, 0},   {0, 0, 10, 0, 0, 1, 0, 1},
    {40, 10, 10, 0, 0, 1, 1, 0},   {40, 0, 10, 0, 0, 1, 1, 1},    {0, 0, 10, 0, 0, 1, 0, 1},
    {0, 0, 10, -1, 0, 0, 1, 1},    {0, 0, 0, -1, 0, 0, 0, 1},     {0, 10, 10, -1, 0, 0, 1, 0},
    {0, 0, 0, -1, 0, 0, 0, 1},     {0, 10, 0, -1, 0, 0, 0, 0},    {0, 10, 10, -1, 0, 0, 1, 0},
    {0, 10, 0, 0, 1, 0, 0, 0},     {40, 10, 0, 0, 1, 0, 1, 0},    {0, 10, 10, 0, 1, 0, 0, 1},
    {40, 10, 0, 0, 1, 0, 1, 0},    {40, 10, 10, 0, 1, 0, 1, 1},   {0, 10, 10, 0, 1, 0, 0, 1},
}};

constexpr UINT kBatBytes = sizeof(BatVertices);  // 960

}  // namespace

void buildBatVertices() {
    if (!batVertices) batVertices = std::make_unique<BatVertices>();
    *batVertices = kBatTable;
}

void freeBatVertices() { batVertices.reset(); }

void Bat::place(float x, float y) {
    minX = x;
    maxX = x + 40.0f;
    minY = y;
    maxY = y + 10.0f;
    world = matrixTranslation(x, -5.0f, y);
}

void Bat::setUp(float x, float y) {
    place(x, y);
    IDirect3DVertexBuffer8* created = nullptr;
    if (device->CreateVertexBuffer(kBatBytes, staticBufferUsage(), kSceneVertexFormat,
                                   staticBufferPool(), &created) != D3D_OK) {
        // Changed on purpose: a bat without a buffer is not drawn; see behaviour.md "A bat or
        // water surface without a vertex buffer".
        return;
    }
    BYTE* data = nullptr;
    if (!batVertices || created->Lock(0, kBatBytes, &data, 0) != D3D_OK || data == nullptr) {
        created->Release();  // an unfilled buffer would draw whatever it holds
        return;
    }
    std::memcpy(data, batVertices->data(), kBatBytes);
    created->Unlock();
    vertexBuffer = created;
}

// Changed on purpose: the step is the mouse's distance, not scaled by the frame time, so the
// same hand motion moves the bat as far at every frame rate (as far as it went at 85 drawn
// frames a second); see behaviour.md "The mouse moves the bat as far at every frame rate".
void Bat::movePlusX(float d) {
    const float e = -d;
    if (!carried) {
        if (minX < 580.0f) {
            minX += e;
            maxX += e;
            if (!ball.launched) ball.x += e;
        }
    } else {
        if (minX < 577.0f) {
            minX += e;
            maxX += e;
        }
        ball.x += e;
    }
    if (minX > 580.0f) {
        minX = 580.0f;
        maxX = 620.0f;
        if (!ball.launched) ball.x = 600.0f;
    }
    batMoveDir = 1;
    water.wake(maxX, minY, maxY);
    world = matrixTranslation(minX, -5.0f, minY);
}

void Bat::moveMinusX(float d) {
    const float e = d;
    if (!carried) {
        if (minX > 20.0f) {
            minX -= e;
            maxX -= e;
            if (!ball.launched) ball.x -= e;
        }
    } else {
        if (minX > 23.0f) {
            minX -= e;
            maxX -= e;
        }
        ball.x -= e;
    }
    if (minX < 20.0f) {
        minX = 20.0f;
        maxX = 60.0f;
        if (!ball.launched) ball.x = 40.0f;
    }
    batMoveDir = 2;
    water.wake(minX, minY, maxY);
    world = matrixTranslation(minX, -5.0f, minY);
}

void Bat::seatBall() {
    ball.x = minX + 20.0f;
    ball.y = minY - 3.0f;
}

const char* Bat::draw() {
    if (vertexBuffer == nullptr) return nullptr;
    device->SetTransform(D3DTS_WORLD, asD3DMatrix(world));
    device->SetTexture(0, textures.bat);
    if (device->SetStreamSource(0, vertexBuffer, sizeof(SceneVertex)) != D3D_OK) {
        return "Set Stream Source Failed.";
    }
    if (device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kBatVertexCount / 3) != D3D_OK) {
        return "Draw Primitive Failed.";
    }
    return nullptr;
}

void Bat::release() {
    if (vertexBuffer != nullptr) {
        vertexBuffer->Release();
        vertexBuffer = nullptr;
    }
}
