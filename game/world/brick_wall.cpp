// The wall of 90 floating bricks: layout, hits, floating and sinking, the shared mesh.
#include <array>

#include "game/graphics/math.h"
#include "game/scenery/water_surface.h"
#include "game/state/game_state.h"
#include "game/world/mesh_file.h"
#include "game/world/table_angle.h"

namespace {

// Lays out the wall once, then moves each brick from Standing through Sinking to Sunk. Hits use up
// hitsLeft before a brick goes under; after that the updates lower it a little at a time. An
// update turns the water heights around a brick into its world matrix, which draw hands to the
// device, so update has to run first. The first brick owns the one mesh and the others borrow its
// pointer.
struct BrickKind {
    std::int32_t hitsLeft;
    std::int32_t points;
};
// By kind, 0 (the row nearest the bat) to 5 (the row at the far wall).
constexpr std::array<BrickKind, 6> kKinds{{{0, 5}, {0, 10}, {1, 20}, {1, 30}, {2, 50}, {3, 100}}};

// On flat water at height 0 with speedScale 1 a brick sinks 0.4 per update, so it gets here from 0
// in about 233 updates.
constexpr float kSunkDepth = -93.0f;

const char* blockMeshFile(std::uint32_t meshDetail) {
    switch (meshDetail) {
        case 0: return "models/block_low.x";
        case 1: return "models/block_medium.x";
        case 2: return "models/block_high.x";
        default: return "";
    }
}

}  // namespace

void Brick::place(float x, float y, std::int32_t brickKind) {
    minX = x;
    maxX = x + 40.0f;
    minY = y;
    maxY = y + 20.0f;
    state = Standing;
    kind = brickKind;
    hitsLeft = kKinds[kind].hitsLeft;
    points = kKinds[kind].points;
    // Takes what the table holds now, so the textures must be loaded before the wall is built.
    texture = textures.block[kind];
}

const char* Brick::loadMesh(bool first, ID3DXMesh* shared) {
    if (first) {
        ID3DXMesh* loaded = nullptr;
        if (loadManagedMesh(blockMeshFile(settings.meshDetail), &loaded) != D3D_OK) {
            return "Load Block Mesh Failed.";
        }
        mesh = loaded;
        ownsMesh = true;
    } else {
        mesh = shared;
    }
    optimizeMesh(mesh);  // every brick makes the call, so the shared mesh gets it 90 times
    return nullptr;
}

// Edges count as inside, so a point at x = 60 lies in both of the bricks spanning 20 to 60 and 60
// to 100. A brick that has begun to sink no longer matches.
bool Brick::contains(float px, float py) const {
    return state == Standing && minX <= px && px <= maxX && minY <= py && py <= maxY;
}

// hitsLeft counts the hits survived: kind 5 starts at 3 and goes under on the fourth. The state is
// not checked here, so callers must hit standing bricks only, or the score and bricksRemaining
// change twice.
void Brick::hit() {
    if (hitsLeft >= 1) {
        hitsLeft -= 1;
        return;
    }
    state = Sinking;
    score += points;
    bricksRemaining -= 1;
    water.splash(minX, maxX, minY, maxY);
}

void Brick::update() {
    const int i0 = waterCell(minX);
    const int i1 = waterCell(maxX);
    const int j0 = waterCell(minY);
    const int j1 = waterCell(maxY);
    // Each end sums six heights, so floating is 0.6 times the mean of the twelve: all at 10 give
    // 120 and then 6.
    const float left = water.height(i0, j0) + water.height(i0, j0 + 1) + water.height(i0, j1) +
                       water.height(i0 + 1, j0) + water.height(i0 + 1, j0 + 1) +
                       water.height(i0 + 1, j1);
    const float right = water.height(i1, j0) + water.height(i1, j0 + 1) + water.height(i1, j1) +
                        water.height(i1 - 1, j0) + water.height(i1 - 1, j0 + 1) +
                        water.height(i1 - 1, j1);
    const float floating = 0.05f * (left + right);

    world = matrixIdentity();
    if (state != Sunk) {
        // The end over the higher water rises.
        world = matrixMultiply(matrixRotationZ(tableAngle(5.0f * (left - right))), world);
    }
    const float cx = (minX + maxX) * 0.5f;
    const float cz = (minY + maxY) * 0.5f;
    if (state == Standing) {
        // reset leaves sinkDepth alone; this line clears it before the brick can sink again.
        sinkDepth = 0.0f;
        world = matrixMultiply(matrixTranslation(cx, floating, cz), world);
        return;
    }
    if (sinkDepth > kSunkDepth) {
        sinkDepth = sinkDepth - 0.4f * speedScale + 0.05f * floating;
    } else {
        state = Sunk;
    }
    world = matrixMultiply(matrixTranslation(cx, sinkDepth, cz), world);
}

void Brick::draw() {
    device->SetTransform(D3DTS_WORLD, asD3DMatrix(world));
    device->SetTexture(0, texture);
    if (mesh != nullptr) mesh->DrawSubset(0);
}

void Brick::reset(std::int32_t brickKind) {
    state = Standing;
    hitsLeft = kKinds[brickKind].hitsLeft;
}

void Brick::release() {
    // Borrowers just drop their pointer, so the shared mesh is released once.
    if (mesh != nullptr && ownsMesh) mesh->Release();
    mesh = nullptr;
    ownsMesh = false;
}

const char* BrickWall::build() {
    for (int row = 0; row < kBrickRows; ++row) {
        for (int column = 0; column < kBrickColumns; ++column) {
            bricks[kBrickColumns * row + column].place(static_cast<float>(20 + 40 * column),
                                                      static_cast<float>(80 + 40 * row), 5 - row);
        }
    }
    if (const char* failure = bricks[0].loadMesh(true, nullptr)) return failure;
    for (int i = 1; i < kBrickCount; ++i) bricks[i].loadMesh(false, bricks[0].mesh);
    return nullptr;
}

void BrickWall::reset() {
    for (int i = 0; i < kBrickCount; ++i) bricks[i].reset(5 - i / kBrickColumns);
}

void BrickWall::drawAll() {
    for (Brick& brick : bricks) {
        brick.update();
        brick.draw();
    }
}

void BrickWall::release() {
    for (Brick& brick : bricks) brick.release();
}
