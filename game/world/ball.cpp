// The ball: flight, brick, bat and wall collisions, loss, and its ride on the water.
#include <array>
#include <cmath>

#include "game/graphics/math.h"
#include "game/scenery/water_surface.h"
#include "game/state/game_state.h"
#include "game/world/mesh_file.h"
#include "game/world/rules.h"

namespace {

const char* ballMeshFile(std::uint32_t meshDetail) {
    switch (meshDetail) {
        case 0: return "models/ball_low.x";
        case 1: return "models/ball_medium.x";
        case 2: return "models/ball_high.x";
        default: return "";
    }
}

// The eight probe points around the ball's centre, as offsets of -1, 0 or +1 half-units.
struct Probe {
    int dx;
    int dy;
};
constexpr std::array<Probe, 8> kProbes{{
    {+1, 0}, {-1, 0}, {0, -1}, {0, +1}, {+1, -1}, {-1, -1}, {+1, +1}, {-1, +1},
}};

// Which probes lay inside a standing brick, addressed by their offsets.
class ProbeFlags {
public:
    void set(Probe probe) { flags_[slot(probe.dx, probe.dy)] = true; }
    bool operator()(int dx, int dy) const { return flags_[slot(dx, dy)]; }

private:
    static int slot(int dx, int dy) { return (dx + 1) * 3 + (dy + 1); }
    std::array<bool, 9> flags_{};
};

}  // namespace

const char* Ball::setUp() {
    vx = 0.0f;
    vHeight = 0.0f;
    vy = 0.0f;
    launched = 0;
    x = 320.0f;
    height = -3.0f;
    y = 417.0f;
    ID3DXMesh* loaded = nullptr;
    if (loadManagedMesh(ballMeshFile(settings.meshDetail), &loaded) != D3D_OK) {
        return "Load Ball Mesh Failed.";
    }
    mesh = loaded;
    optimizeMesh(mesh);
    return nullptr;
}

void Ball::advance() {
    if (!launched) return;  // a resting ball moves only with the bat
    if (!carried) x += vx * speedScale;
    y += vy * speedScale;
    height += vHeight * speedScale;
}

void Ball::updateWorld() {
    const int i = waterCell(x);
    const int j = waterCell(y);
    const float sum = water.height(i, j) + water.height(i - 1, j) + water.height(i + 1, j) +
                      water.height(i, j - 1) + water.height(i, j + 1);
    water.press(i, j);
    world = matrixTranslation(x, 0.1f * sum - 3.0f, y);
}

void Ball::collideBricks() {
    ProbeFlags flagged;
    // Every probe lies within this box, so a brick outside it holds none of them.
    const float left = x - 0.5f;
    const float right = x + 0.5f;
    const float top = y - 0.5f;
    const float bottom = y + 0.5f;
    for (Brick& brick : brickWall.bricks) {
        if (right < brick.minX || left > brick.maxX || bottom < brick.minY || top > brick.maxY) {
            continue;
        }
        bool touched = false;
        for (const Probe& probe : kProbes) {
            if (brick.contains(x + 0.5f * static_cast<float>(probe.dx),
                               y + 0.5f * static_cast<float>(probe.dy))) {
                flagged.set(probe);
                touched = true;
            }
        }
        if (touched) {
            brick.hit();
            vx *= 1.008f;
            vy *= 1.008f;
        }
    }

    const int sx = vx > 0.0f ? +1 : -1;
    const int sy = vy < 0.0f ? -1 : +1;
    if (flagged(sx, 0) || flagged(0, sy)) {
        if (flagged(0, sy)) vy = -vy;
        if (flagged(sx, 0)) vx = -vx;
        return;
    }
    // Kept on purpose: the corner beside the trailing side still turns the ball; see
    // behaviour.md "A ball leaving a brick can still turn".
    bool flipX = false;
    bool flipY = false;
    if (flagged(sx, sy)) {
        flipX = !flipX;
        flipY = !flipY;
    }
    if (flagged(-sx, sy)) flipY = !flipY;
    if (flagged(sx, -sy)) flipX = !flipX;
    if (flipX) vx = -vx;
    if (flipY) vy = -vy;
}

void Ball::collideBat() {
    const bool overlaps = bat.minX < x && x < bat.maxX && bat.minY < y && y < bat.maxY;
    if (overlaps) {
        const float toMin = std::fabs(x - bat.minX);
        const float toMax = std::fabs(x - bat.maxX);
        const float toFront = std::fabs(y - bat.minY);
        const bool side = (toMin < toMax && toMin < toFront) || (toMax < toMin && toMax < toFront);
        if (side) {
            if (batMoveDir == 0) {
                vx = -vx;
            } else {
                carried = true;
            }
        } else {
            y = bat.minY - 0.1f * speedScale;
            vy = -vy;
        }
        return;
    }
    if (carried) {
        carried = false;
        if ((batMoveDir == 1 && vx < 0.0f) || (batMoveDir == 2 && vx > 0.0f)) vx = -vx;
    }
}

void Ball::collideWalls() {
    if (x < 20.1f) {
        vx = -vx;
        x = 20.1f;
    } else if (x > 619.9f) {
        vx = -vx;
        x = 619.9f;
    }
    // Changed on purpose: the far wall turns only a ball moving out, so a ball that a long pass
    // took behind the wall is not turned out again by the next, shorter one; see behaviour.md
    // "The far wall always sends the ball back".
    if (y < 21.0f && vy < 0.0f) vy = -vy;
    if (y > 459.9f) {
        lives -= 1;
        if (lives < 0) newGame();
        launched = 0;
        vx = 0.0f;
        vy = 0.0f;
        vHeight = 0.0f;
        height = -3.0f;
        bat.seatBall();
    }
}

void Ball::draw() {
    device->SetTransform(D3DTS_WORLD, asD3DMatrix(world));
    device->SetTexture(0, textures.ball);
    device->SetRenderState(D3DRS_AMBIENT, 0xEEEEEEEE);
    if (mesh != nullptr) mesh->DrawSubset(0);
    device->SetRenderState(D3DRS_AMBIENT, 0x44444444);
}

void Ball::release() {
    if (mesh != nullptr) {
        mesh->Release();
        mesh = nullptr;
    }
}
