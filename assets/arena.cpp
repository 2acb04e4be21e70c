// The arena: a sunken pool in a walled summer garden, a pavilion behind the far wall, stands
// along the sides, and open country under a sky dome. World units: the pool spans x 17 to 623
// and z 17 to 470 (the open end, where the player stands, is toward +z); the water rests at
// height 0 and the ground lies at 11.
#include <cmath>

#include "assets/det_math.h"
#include "assets/models.h"
#include "assets/noise.h"

namespace assets {
namespace {

// The subsets, by what the game draws with each.
enum Subset : int {
    kPath = 0,             // PATH: garden paths
    kPlaza = 1,            // CONCRETE: the forecourt of the pavilion (Ready only)
    kGrass = 2,            // GRASS: lawns and the country
    kSky = 3,              // SKY: the dome (Ready only)
    kGardenWall = 4,       // WALL: the brick wall round the garden (Ready only)
    kPavilion = 5,         // WALL2: the pavilion's walls (Ready only)
    kRoof = 6,             // WOOD2: the pavilion's roof (Ready only)
    kWindows = 7,          // GLASS: the pavilion's windows, which mirror the sky (Ready only)
    kSeats = 8,            // WOOD: the stands' benches (Ready only)
    kStatues = 9,          // BRONZE: statues and lamp heads (Ready only)
    kPoolWalls = 10,       // ARENA3: the tiled walls of the pool
    kHedges = 11,          // HEDGE
    kBackdrop = 12,        // BACKGROUND: the distant hills
    kStandSteps = 13,      // CONCRETE: the stands' terraces (Ready only)
    kPlinths = 14,         // CONCRETE: statue plinths and lamp bases (Ready only)
    kGatePiers = 15,       // WALL: the gate piers (Ready only)
    kRailings = 16,        // WOOD: the stands' railing posts (Ready only)
    kTerrace = 17,         // WOOD: the boardwalk at the open end
    kFlagpoles = 18,       // WOOD: flagpoles (Ready only)
    kPergolaPosts = 19,    // WOOD: the pergola's posts (Ready only)
    kDeck = 20,            // CONCRETE: the pool deck
    kCoping = 21,          // MARBLE: the coping round the pool
    kRopes = 22,           // ROPE: the ropes along the stands (Ready only)
    kPergolaBeams = 23,    // WOOD: the pergola's beams (Ready only)
    kDoors = 24,           // REDPAINT: the pavilion's doors and flags (Ready only)
    kBenchFrames = 25,     // REDPAINT: the deck benches' frames
    kBenchSlats = 26,      // WOOD: the deck benches' slats
    kTowerFrame = 27,      // REDPAINT: the lifeguard towers' frames (Ready only)
    kTowerDecks = 28,      // WOOD: the lifeguard towers' seats (Ready only)
    kBeds = 29,            // DIRT: flower beds
};

std::vector<XMaterialInfo> materials() {
    return {
        {{0.75, 0.70, 0.60}, "PATH.bmp"},     {{0.75, 0.75, 0.72}, "CONCRETE.bmp"}, {{0.35, 0.55, 0.20}, "GRASS.bmp"},
        {{0.60, 0.70, 1.00}, "SKY.bmp"},      {{0.65, 0.35, 0.25}, "WALL.bmp"},     {{0.90, 0.85, 0.72}, "WALL2.bmp"},
        {{0.40, 0.25, 0.18}, "WOOD2.bmp"},    {{0.45, 0.60, 0.75}, "GLASS.bmp"},    {{0.70, 0.52, 0.33}, "WOOD.bmp"},
        {{0.60, 0.45, 0.25}, "BRONZE.bmp"},   {{0.30, 0.60, 0.80}, "ARENA3.bmp"},   {{0.15, 0.35, 0.12}, "HEDGE.bmp"},
        {{0.45, 0.55, 0.55}, "BACKGROUND.bmp"}, {{0.75, 0.75, 0.72}, "CONCRETE.bmp"}, {{0.75, 0.75, 0.72}, "CONCRETE.bmp"},
        {{0.65, 0.35, 0.25}, "WALL.bmp"},     {{0.70, 0.52, 0.33}, "WOOD.bmp"},     {{0.70, 0.52, 0.33}, "WOOD.bmp"},
        {{0.70, 0.52, 0.33}, "WOOD.bmp"},     {{0.70, 0.52, 0.33}, "WOOD.bmp"},     {{0.75, 0.75, 0.72}, "CONCRETE.bmp"},
        {{0.93, 0.91, 0.88}, "MARBLE.bmp"},   {{0.70, 0.60, 0.40}, "ROPE.bmp"},     {{0.70, 0.52, 0.33}, "WOOD.bmp"},
        {{0.75, 0.15, 0.12}, "REDPAINT.bmp"}, {{0.75, 0.15, 0.12}, "REDPAINT.bmp"}, {{0.70, 0.52, 0.33}, "WOOD.bmp"},
        {{0.75, 0.15, 0.12}, "REDPAINT.bmp"}, {{0.70, 0.52, 0.33}, "WOOD.bmp"},     {{0.40, 0.28, 0.18}, "DIRT.bmp"},
    };
}

constexpr double kGround = 11;     // lawns
constexpr double kDeckTop = 12;    // the deck round the pool
constexpr double kWallTop = 12;    // the pool's side and far walls
constexpr double kCopingTop = 14.5;
constexpr double kNearTop = 3;     // the low wall at the open end
constexpr double kPoolX0 = 17, kPoolX1 = 623, kPoolZ0 = 17, kPoolZ1 = 470;
constexpr double kDeckX0 = -90, kDeckX1 = 730, kDeckZ0 = -70, kDeckZ1 = 580;

Vertex at(Vec3 p, Vec3 n, double u, double v) { return Vertex{p, n, u, v}; }

// A vertical rectangle from (x0, z0) to (x1, z1) between heights y0 and y1, facing `facing`.
void panel(MeshBuilder& m, int s, double x0, double z0, double x1, double z1, double y0, double y1, Vec3 facing,
           double tile, double uOffset = 0) {
    const double length = std::sqrt((x1 - x0) * (x1 - x0) + (z1 - z0) * (z1 - z0));
    const Vec3 n = normalized(facing);
    m.face(s, {at({x0, y0, z0}, n, uOffset / tile, -y0 / tile), at({x1, y0, z1}, n, (uOffset + length) / tile, -y0 / tile),
               at({x1, y1, z1}, n, (uOffset + length) / tile, -y1 / tile), at({x0, y1, z0}, n, uOffset / tile, -y1 / tile)},
           n);
}

// The pool: tiled inner walls down to the floor, marble coping, a skirt where the walls meet
// the floor.
void pool(MeshBuilder& m) {
    const double bottom = -101;
    panel(m, kPoolWalls, kPoolX0, kPoolZ0, kPoolX1, kPoolZ0, bottom, kWallTop, {0, 0, 1}, 32);       // far wall
    panel(m, kPoolWalls, kPoolX0, kPoolZ0, kPoolX0, kPoolZ1, bottom, kWallTop, {1, 0, 0}, 32);       // left
    panel(m, kPoolWalls, kPoolX1, kPoolZ0, kPoolX1, kPoolZ1, bottom, kWallTop, {-1, 0, 0}, 32);      // right
    panel(m, kPoolWalls, kPoolX0, kPoolZ1, kPoolX1, kPoolZ1, bottom, kNearTop, {0, 0, -1}, 32);      // open end
    // Where the side walls stand higher than the open end, their ends show.
    panel(m, kPoolWalls, kPoolX0, kPoolZ1, kPoolX0 - 12, kPoolZ1, kNearTop, kWallTop, {0, 0, 1}, 32);
    panel(m, kPoolWalls, kPoolX1, kPoolZ1, kPoolX1 + 12, kPoolZ1, kNearTop, kWallTop, {0, 0, 1}, 32);
    ground(m, kPoolWalls, kPoolX0, kPoolZ0, 20, kPoolZ1 + 10, -100.5, 32);
    ground(m, kPoolWalls, 620, kPoolZ0, kPoolX1, kPoolZ1 + 10, -100.5, 32);
    ground(m, kPoolWalls, 20, kPoolZ0, 620, 20, -100.5, 32);

    // Coping: a slab overhanging the water by two units.
    const double lip = 2;
    box(m, kCoping, {kPoolX0 - 14, kWallTop, kPoolZ0 - 14}, {kPoolX1 + 14, kCopingTop, kPoolZ0 + lip}, 48, kSkipBottom);
    box(m, kCoping, {kPoolX0 - 14, kWallTop, kPoolZ0 + lip}, {kPoolX0 + lip, kCopingTop, kPoolZ1 + 12}, 48,
        kSkipBottom | kSkipMinZ);
    box(m, kCoping, {kPoolX1 - lip, kWallTop, kPoolZ0 + lip}, {kPoolX1 + 14, kCopingTop, kPoolZ1 + 12}, 48,
        kSkipBottom | kSkipMinZ);
    // The undersides of the overhang, seen from the water.
    ground(m, kCoping, kPoolX0, kPoolZ0, kPoolX1, kPoolZ0 + lip, kWallTop, 48);
    box(m, kCoping, {kPoolX0 + lip, kNearTop, kPoolZ1 - lip}, {kPoolX1 - lip, kNearTop + 1.5, kPoolZ1 + 12}, 48, kSkipBottom);
}

// The deck round the pool, the boardwalk at the open end with its steps, and the kerbs.
void deck(MeshBuilder& m) {
    const double inX0 = kPoolX0 - 14, inX1 = kPoolX1 + 14, inZ0 = kPoolZ0 - 14;
    ground(m, kDeck, kDeckX0, kDeckZ0, inX0, kDeckZ1, kDeckTop, 64);
    ground(m, kDeck, inX1, kDeckZ0, kDeckX1, kDeckZ1, kDeckTop, 64);
    ground(m, kDeck, inX0, kDeckZ0, inX1, inZ0, kDeckTop, 64);
    // The boardwalk: two units above the low wall, between the side copings.
    const double walkTop = kNearTop + 1.5, walkZ1 = 560;
    ground(m, kTerrace, inX0, kPoolZ1 + 12, inX1, walkZ1, walkTop, 48);
    ground(m, kDeck, inX0, walkZ1, inX1, kDeckZ1, kDeckTop, 64);
    // Its edges step up to the deck: two steps on each side.
    for (int step = 0; step < 2; ++step) {
        const double y = walkTop + (kDeckTop - walkTop) * (step + 1) / 3, inset = 8.0 * (2 - step);
        box(m, kDeck, {inX0, walkTop, kPoolZ1 + 12}, {inX0 + inset, y, walkZ1}, 64, kSkipBottom | kSkipMinX | kSkipMinZ);
        box(m, kDeck, {inX1 - inset, walkTop, kPoolZ1 + 12}, {inX1, y, walkZ1}, 64, kSkipBottom | kSkipMaxX | kSkipMinZ);
        box(m, kDeck, {inX0, walkTop, walkZ1 - inset}, {inX1, y, walkZ1}, 64, kSkipBottom | kSkipMaxZ);
    }
    panel(m, kDeck, inX0, kPoolZ1 + 12, inX0, walkZ1, walkTop, kDeckTop, {1, 0, 0}, 64);
    panel(m, kDeck, inX1, kPoolZ1 + 12, inX1, walkZ1, walkTop, kDeckTop, {-1, 0, 0}, 64);
    panel(m, kDeck, inX0, walkZ1, inX1, walkZ1, walkTop, kDeckTop, {0, 0, -1}, 64);
    // Kerbs down to the lawn.
    panel(m, kDeck, kDeckX0, kDeckZ0, kDeckX1, kDeckZ0, kGround, kDeckTop, {0, 0, -1}, 64);
    panel(m, kDeck, kDeckX0, kDeckZ1, kDeckX1, kDeckZ1, kGround, kDeckTop, {0, 0, 1}, 64);
    panel(m, kDeck, kDeckX0, kDeckZ0, kDeckX0, kDeckZ1, kGround, kDeckTop, {-1, 0, 0}, 64);
    panel(m, kDeck, kDeckX1, kDeckZ0, kDeckX1, kDeckZ1, kGround, kDeckTop, {1, 0, 0}, 64);
}

// Benches on the side decks: red frames, wooden slats; they face the pool.
void benches(MeshBuilder& m) {
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 4; ++k) {
            const double z = 70 + k * 110;
            const double x = side == 0 ? -40 : 680;
            const double dir = side == 0 ? 1 : -1;  // toward the pool
            for (double end : {z, z + 56}) {
                box(m, kBenchFrames, {x - 8, kDeckTop, end}, {x + 8, kDeckTop + 9, end + 2.5}, 32, kSkipBottom);
                box(m, kBenchFrames, {x - dir * 8 - 1.5, kDeckTop, end}, {x - dir * 8 + 1.5, kDeckTop + 20, end + 2.5}, 32,
                    kSkipBottom);
            }
            box(m, kBenchSlats, {x - 8, kDeckTop + 9, z - 2}, {x + 8, kDeckTop + 11, z + 60.5}, 24);
            const double back = x - dir * 8;
            box(m, kBenchSlats, {std::min(back, back - dir * 2), kDeckTop + 13, z - 2},
                {std::max(back, back - dir * 2), kDeckTop + 20, z + 60.5}, 24);
        }
}

// Lawns from the deck to the garden wall, with paths, flower beds and hedges.
constexpr double kGardenX0 = -460, kGardenX1 = 1100, kGardenZ0 = -620, kGardenZ1 = 900;

void garden(MeshBuilder& m) {
    // The lawn surrounds the deck and the path round it; the paths to the far and the near
    // gate cross it. Lawn and paths meet edge to edge, never one over the other, so that no
    // depth buffer has to tell two coplanar surfaces apart.
    const double pathHalf = 18, ring = 30;
    const double pathY = kGround + 0.2;
    const double cx = 320;
    const double rx0 = kDeckX0 - ring, rx1 = kDeckX1 + ring, rz0 = kDeckZ0 - ring, rz1 = kDeckZ1 + ring;
    struct Rect {
        double x0, z0, x1, z1;
    };
    const Rect lawns[] = {
        {kGardenX0, kGardenZ0, cx - pathHalf, rz0}, {cx + pathHalf, kGardenZ0, kGardenX1, rz0},
        {kGardenX0, rz1, cx - pathHalf, kGardenZ1}, {cx + pathHalf, rz1, kGardenX1, kGardenZ1},
        {kGardenX0, rz0, rx0, rz1},                 {rx1, rz0, kGardenX1, rz1},
    };
    for (const Rect& r : lawns) ground(m, kGrass, r.x0, r.z0, r.x1, r.z1, kGround, 96);
    ground(m, kPath, cx - pathHalf, kGardenZ0, cx + pathHalf, rz0, pathY, 48);
    ground(m, kPath, cx - pathHalf, rz1, cx + pathHalf, kGardenZ1, pathY, 48);
    ground(m, kPath, rx0, rz0, rx1, kDeckZ0, pathY, 48);
    ground(m, kPath, rx0, kDeckZ1, rx1, rz1, pathY, 48);
    ground(m, kPath, rx0, kDeckZ0, kDeckX0, kDeckZ1, pathY, 48);
    ground(m, kPath, kDeckX1, kDeckZ0, rx1, kDeckZ1, pathY, 48);

    // Flower beds along the outer edge of the ring path, broken where the gate paths run.
    const double bedY = kGround + 1.5;
    const double b = 22;  // bed width
    const auto bedRun = [&](double ax, double az, double bx, double bz) {
        box(m, kBeds, {ax, kGround, az}, {bx, bedY, bz}, 48, kSkipBottom);
    };
    bedRun(rx0 - b, rz0 - b, cx - pathHalf, rz0);
    bedRun(cx + pathHalf, rz0 - b, rx1 + b, rz0);
    bedRun(rx0 - b, rz1, cx - pathHalf, rz1 + b);
    bedRun(cx + pathHalf, rz1, rx1 + b, rz1 + b);
    bedRun(rx0 - b, rz0, rx0, rz1);
    bedRun(rx1, rz0, rx1 + b, rz1);

    // Hedges: a tall hedge just inside the garden wall, gaps for the paths.
    const double hedgeTop = kGround + 34, t = 16;
    const double hx0 = kGardenX0 + 24, hx1 = kGardenX1 - 24, hz0 = kGardenZ0 + 24, hz1 = kGardenZ1 - 24;
    const auto hedgeRun = [&](double ax, double az, double bx, double bz) {
        box(m, kHedges, {ax, kGround, az}, {bx, hedgeTop, bz}, 48, kSkipBottom);
    };
    hedgeRun(hx0, hz0, cx - pathHalf - 10, hz0 + t);
    hedgeRun(cx + pathHalf + 10, hz0, hx1, hz0 + t);
    hedgeRun(hx0, hz1 - t, cx - pathHalf - 10, hz1);
    hedgeRun(cx + pathHalf + 10, hz1 - t, hx1, hz1);
    hedgeRun(hx0, hz0 + t, hx0 + t, hz1 - t);
    hedgeRun(hx1 - t, hz0 + t, hx1, hz1 - t);
    // Topiary cones at the path crossings near the deck corners.
    for (double x : {rx0 - b - 20, rx1 + b + 20})
        for (double z : {rz0 - b - 20, rz1 + b + 20}) {
            cylinder(m, kBeds, {x, kGround, z}, 16, 16, 1.5, 10, 48, true);
            cylinder(m, kHedges, {x, kGround + 1.5, z}, 12, 0, 44, 10, 48, false);
        }
}

// The brick wall round the garden with gate piers at the four paths.
void gardenWall(MeshBuilder& m) {
    const double top = kGround + 46, t = 10, gap = 40, cx = 320;
    const auto run = [&](double ax, double az, double bx, double bz) {
        box(m, kGardenWall, {ax, kGround, az}, {bx, top, bz}, 64, kSkipBottom);
    };
    run(kGardenX0, kGardenZ0, cx - gap, kGardenZ0 + t);
    run(cx + gap, kGardenZ0, kGardenX1, kGardenZ0 + t);
    run(kGardenX0, kGardenZ1 - t, cx - gap, kGardenZ1);
    run(cx + gap, kGardenZ1 - t, kGardenX1, kGardenZ1);
    run(kGardenX0, kGardenZ0 + t, kGardenX0 + t, kGardenZ1 - t);
    run(kGardenX1 - t, kGardenZ0 + t, kGardenX1, kGardenZ1 - t);
    const auto pier = [&](double x, double z) {
        box(m, kGatePiers, {x - 9, kGround, z - 9}, {x + 9, top + 20, z + 9}, 64, kSkipBottom);
        cylinder(m, kStatues, {x, top + 20, z}, 6, 0.5, 12, 8, 24, false);
    };
    for (double s : {-1.0, 1.0}) {
        pier(cx + s * gap, kGardenZ0 + t / 2);
        pier(cx + s * gap, kGardenZ1 - t / 2);
    }
    // Corner piers.
    for (double x : {kGardenX0 + t / 2, kGardenX1 - t / 2})
        for (double z : {kGardenZ0 + t / 2, kGardenZ1 - t / 2}) pier(x, z);
}

// The pavilion at the back of the garden, behind the far end: stucco walls, a shingled gable
// roof, windows of glass, red doors, a paved forecourt and flags. The title screen's camera
// circles the pool on a cone, at a height of about 4 + 0.26 d at a distance d from (320, 210);
// the pavilion stands far and low enough that the camera passes well above its ridge and never
// looks at the pool through its roof.
void pavilion(MeshBuilder& m) {
    const double x0 = 140, x1 = 500, z0 = -560, z1 = -440, top = kGround + 64, ridge = top + 36;
    box(m, kPlaza, {60, kGround, z1}, {580, kGround + 3, z1 + 140}, 64, kSkipBottom);
    box(m, kPavilion, {x0, kGround, z0}, {x1, top, z1}, 64, kSkipBottom | kSkipTop);
    // Gable ends and the roof, overhanging by 12.
    const double o = 12;
    for (double x : {x0, x1}) {
        const Vec3 n{x == x0 ? -1.0 : 1.0, 0, 0};
        m.face(kPavilion, {at({x, top, z0}, n, z0 / 64, -top / 64), at({x, top, z1}, n, z1 / 64, -top / 64),
                           at({x, ridge, (z0 + z1) / 2}, n, (z0 + z1) / 128, -ridge / 64)}, n);
    }
    const double half = (z1 - z0) / 2 + o, rise = ridge - top, slopeLength = std::sqrt(half * half + rise * rise);
    for (double side : {-1.0, 1.0}) {
        const Vec3 n = normalized({0, half, side * rise});
        const double zEdge = (z0 + z1) / 2 + side * half, yEdge = ridge - rise * (half / ((z1 - z0) / 2)) ;
        const double zc = (z0 + z1) / 2;
        m.face(kRoof, {at({x0 - o, ridge, zc}, n, (x0 - o) / 48, 0), at({x1 + o, ridge, zc}, n, (x1 + o) / 48, 0),
                       at({x1 + o, yEdge, zEdge}, n, (x1 + o) / 48, slopeLength / 48), at({x0 - o, yEdge, zEdge}, n, (x0 - o) / 48, slopeLength / 48)},
               n);
        m.face(kRoof, {at({x0 - o, ridge - 0.01, zc}, n * -1.0, 0, 0), at({x1 + o, ridge - 0.01, zc}, n * -1.0, 1, 0),
                       at({x1 + o, yEdge - 0.01, zEdge}, n * -1.0, 1, 1), at({x0 - o, yEdge - 0.01, zEdge}, n * -1.0, 0, 1)},
               n * -1.0);
    }
    // Windows and doors on the front (toward the pool) and the back.
    for (double z : {z1 + 0.6, z0 - 0.6}) {
        const Vec3 n{0, 0, z > z0 ? 1.0 : -1.0};
        for (int k = 0; k < 6; ++k) {
            const double wx = x0 + 24 + k * 56;
            if (k == 2 || k == 3) {
                m.face(kDoors, {at({wx, kGround, z}, n, 0, 1), at({wx + 40, kGround, z}, n, 1, 1),
                                at({wx + 40, kGround + 40, z}, n, 1, 0), at({wx, kGround + 40, z}, n, 0, 0)}, n);
                m.face(kWindows, {at({wx + 4, kGround + 45, z}, n, 0, 1), at({wx + 36, kGround + 45, z}, n, 1, 1),
                                  at({wx + 36, kGround + 57, z}, n, 1, 0), at({wx + 4, kGround + 57, z}, n, 0, 0)}, n);
            } else {
                m.face(kWindows, {at({wx, kGround + 12, z}, n, 0, 1), at({wx + 40, kGround + 12, z}, n, 1, 1),
                                  at({wx + 40, kGround + 55, z}, n, 1, 0), at({wx, kGround + 55, z}, n, 0, 0)}, n);
            }
        }
    }
    // Flagpoles with red flags either side of the forecourt.
    const double pole = 96, flagZ = z1 + 20;
    for (double x : {100.0, 540.0}) {
        cylinder(m, kFlagpoles, {x, kGround, flagZ}, 2, 1.4, pole, 6, 24, true);
        cylinder(m, kStatues, {x, kGround + pole, flagZ}, 3, 0, 5, 6, 24, false);
        for (double side : {-1.0, 1.0})
            m.face(kDoors, {at({x, kGround + pole - 6, flagZ + side * 0.3}, {0, 0, side}, 0, 0), at({x + 44, kGround + pole - 10, flagZ + side * 0.3}, {0, 0, side}, 1, 0),
                            at({x + 44, kGround + pole - 32, flagZ + side * 0.3}, {0, 0, side}, 1, 1), at({x, kGround + pole - 36, flagZ + side * 0.3}, {0, 0, side}, 0, 1)},
                   {0, 0, side});
    }
}

// Stands along both sides: concrete terraces with wooden benches, railing posts and ropes.
void stands(MeshBuilder& m) {
    for (int side = 0; side < 2; ++side) {
        const double dir = side == 0 ? -1 : 1;  // away from the pool
        const double front = side == 0 ? -180 : 820, z0 = 10, z1 = 470;
        for (int row = 0; row < 5; ++row) {
            const double a = front + dir * row * 24, b = a + dir * 24, top = kGround + 12 + row * 14;
            box(m, kStandSteps, {std::min(a, b), kGround, z0}, {std::max(a, b), top, z1}, 64, kSkipBottom);
            const double seatA = a + dir * 4, seatB = a + dir * 14;
            box(m, kSeats, {std::min(seatA, seatB), top, z0 + 6}, {std::max(seatA, seatB), top + 6, z1 - 6}, 32, kSkipBottom);
        }
        const double back = front + dir * 120;
        box(m, kGardenWall, {std::min(back, back + dir * 6), kGround, z0}, {std::max(back, back + dir * 6), kGround + 90, z1},
            64, kSkipBottom);
        // Railing posts and a rope along the front.
        const double postX = front - dir * 6;
        double previous = z0;
        for (int k = 0; k <= 10; ++k) {
            const double z = z0 + (z1 - z0) * k / 10;
            cylinder(m, kRailings, {postX, kGround, z}, 1.6, 1.6, 20, 6, 24, true);
            if (k > 0) {
                // The rope sags between the posts in four straight pieces.
                for (int piece = 0; piece < 4; ++piece) {
                    const double t0 = piece / 4.0, t1 = (piece + 1) / 4.0;
                    const double sag0 = 4 * t0 * (1 - t0) * 5, sag1 = 4 * t1 * (1 - t1) * 5;
                    const double za = previous + (z - previous) * t0, zb = previous + (z - previous) * t1;
                    const double ya = kGround + 17 - sag0, yb = kGround + 17 - sag1;
                    for (double face : {-1.0, 1.0}) {
                        const Vec3 n{face, 0, 0};
                        m.face(kRopes, {at({postX + face * 0.6, ya - 0.8, za}, n, za / 16, 1), at({postX + face * 0.6, yb - 0.8, zb}, n, zb / 16, 1),
                                        at({postX + face * 0.6, yb + 0.8, zb}, n, zb / 16, 0), at({postX + face * 0.6, ya + 0.8, za}, n, za / 16, 0)},
                               n);
                    }
                    const Vec3 up{0, 1, 0};
                    m.face(kRopes, {at({postX - 0.6, ya + 0.8, za}, up, za / 16, 0), at({postX + 0.6, ya + 0.8, za}, up, za / 16, 1),
                                    at({postX + 0.6, yb + 0.8, zb}, up, zb / 16, 1), at({postX - 0.6, yb + 0.8, zb}, up, zb / 16, 0)},
                           up);
                }
            }
            previous = z;
        }
    }
}

// A pergola over the path behind the open end, statues on plinths, lamp posts, and lifeguard
// towers at the corners of the pool.
void ornaments(MeshBuilder& m) {
    // Pergola: posts either side of the path from z 670 to 850, beams across; low enough for the
    // title screen's camera to pass over it.
    const double postTop = kGround + 48;
    for (int k = 0; k < 5; ++k) {
        const double z = 670 + k * 45;
        for (double x : {290.0, 350.0}) box(m, kPergolaPosts, {x - 3, kGround, z - 3}, {x + 3, postTop, z + 3}, 24, kSkipBottom);
        box(m, kPergolaBeams, {276, postTop, z - 2.5}, {364, postTop + 5, z + 2.5}, 32);
    }
    for (double x : {292.0, 348.0}) box(m, kPergolaBeams, {x - 2, postTop + 5, 660}, {x + 2, postTop + 9, 860}, 32);

    // Statues: a plinth and an abstract bronze figure, at the four deck corners of the lawn.
    const auto statue = [&](double x, double z) {
        box(m, kPlinths, {x - 12, kGround, z - 12}, {x + 12, kGround + 30, z + 12}, 32, kSkipBottom);
        cylinder(m, kStatues, {x, kGround + 30, z}, 7, 4, 26, 10, 24, false);
        sphere(m, kStatues, {x, kGround + 66, z}, 9, 10, 6, false, 2, 1);
    };
    statue(-260, -260);
    statue(900, -260);
    statue(-260, 760);
    statue(900, 760);
    // Lamp posts along the side paths.
    for (double x : {-160.0, 800.0})
        for (int k = 0; k < 3; ++k) {
            const double z = -40 + k * 300;
            box(m, kPlinths, {x - 5, kGround, z - 5}, {x + 5, kGround + 6, z + 5}, 32, kSkipBottom);
            cylinder(m, kStatues, {x, kGround + 6, z}, 1.8, 1.4, 70, 6, 24, false);
            sphere(m, kStatues, {x, kGround + 80, z}, 6, 8, 5, false);
        }
    // Lifeguard chairs beside the far corners of the pool, a seat on four legs under a sunshade.
    for (double x : {-70.0, 710.0}) {
        const double z = -45;
        for (double dx : {-8.0, 8.0})
            for (double dz : {-8.0, 8.0}) box(m, kTowerFrame, {x + dx - 1.5, kDeckTop, z + dz - 1.5}, {x + dx + 1.5, kDeckTop + 36, z + dz + 1.5}, 32, kSkipBottom);
        box(m, kTowerDecks, {x - 11, kDeckTop + 36, z - 11}, {x + 11, kDeckTop + 39, z + 11}, 32);
        box(m, kTowerDecks, {x - 8, kDeckTop + 39, z - 8}, {x + 8, kDeckTop + 47, z - 5}, 32, kSkipBottom);
        box(m, kTowerFrame, {x - 12, kDeckTop + 62, z - 12}, {x + 12, kDeckTop + 64, z + 12}, 32);
        for (double dx : {-10.0, 10.0}) box(m, kTowerFrame, {x + dx - 1, kDeckTop + 39, z - 1}, {x + dx + 1, kDeckTop + 62, z + 1}, 32, kSkipBottom);
    }
}

// The country beyond the garden wall, the distant hills as a ring, and the sky as a dome.
void surroundings(MeshBuilder& m) {
    const double cx = 320, cz = 240, ringRadius = 3600, ringHeight = 900;
    // Country: lawn out to the ring, as a fan of quads round the garden.
    const int segments = 24;
    for (int s = 0; s < segments; ++s) {
        const double a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
        const double r0 = 1600, r1 = ringRadius + 50;
        const auto p = [&](double a, double r) { return Vec3{cx + detCos(a) * r, kGround - 0.5, cz + detSin(a) * r}; };
        const Vec3 up{0, 1, 0};
        const auto v = [&](Vec3 q) { return at(q, up, q.x / 300, q.z / 300); };
        m.face(kGrass, {v(p(a0, r0)), v(p(a1, r0)), v(p(a1, r1)), v(p(a0, r1))}, up);
    }
    // Between the garden wall and the fan: four trapezoids closing the gap.
    const double r0 = 1600;
    const Vec3 corners[4] = {{kGardenX0, 0, kGardenZ0}, {kGardenX1, 0, kGardenZ0}, {kGardenX1, 0, kGardenZ1}, {kGardenX0, 0, kGardenZ1}};
    for (int k = 0; k < 4; ++k) {
        const Vec3 a = corners[k], b = corners[(k + 1) % 4];
        const int steps = segments / 4;
        const double start = kPi * 1.25 + kPi / 2 * k;
        for (int s = 0; s < steps; ++s) {
            const double t0 = static_cast<double>(s) / steps, t1 = static_cast<double>(s + 1) / steps;
            const double a0 = start + kPi / 2 * t0, a1 = start + kPi / 2 * t1;
            const Vec3 i0 = a + (b - a) * t0, i1 = a + (b - a) * t1;
            const Vec3 o0{cx + detCos(a0) * r0, 0, cz + detSin(a0) * r0}, o1{cx + detCos(a1) * r0, 0, cz + detSin(a1) * r0};
            const Vec3 up{0, 1, 0};
            const auto v = [&](Vec3 q) { return at({q.x, kGround - 0.5, q.z}, up, q.x / 300, q.z / 300); };
            m.face(kGrass, {v(i0), v(i1), v(o1), v(o0)}, up);
        }
    }
    // The hills: a ring facing inward, the picture wrapping four times around.
    const int ringSegments = 48;
    for (int s = 0; s < ringSegments; ++s) {
        const double a0 = 2 * kPi * s / ringSegments, a1 = 2 * kPi * (s + 1) / ringSegments;
        const auto p = [&](double a, double y) { return Vec3{cx + detCos(a) * ringRadius, y, cz + detSin(a) * ringRadius}; };
        const Vec3 inward = normalized({-detCos((a0 + a1) / 2), 0, -detSin((a0 + a1) / 2)});
        const double u0 = 4.0 * s / ringSegments, u1 = 4.0 * (s + 1) / ringSegments;
        m.face(kBackdrop, {at(p(a0, kGround - 2), inward, u0, 1), at(p(a1, kGround - 2), inward, u1, 1),
                           at(p(a1, ringHeight), inward, u1, 0), at(p(a0, ringHeight), inward, u0, 0)},
               inward);
    }
    // The sky: a dome from the zenith to below the top of the ring.
    const double skyRadius = 7000;
    const int skySegments = 32, skyRings = 8;
    const double lowest = kPi / 2 * 1.03;  // a little below the horizon, hidden behind the hills
    for (int r = 0; r < skyRings; ++r)
        for (int s = 0; s < skySegments; ++s) {
            const auto p = [&](int ss, int rr) {
                const double theta = lowest * rr / skyRings, phi = 2 * kPi * ss / skySegments;
                const Vec3 d{detSin(theta) * detCos(phi), detCos(theta), detSin(theta) * detSin(phi)};
                return at(Vec3{cx, 0, cz} + d * skyRadius, d * -1.0, 2.0 * ss / skySegments, static_cast<double>(rr) / skyRings);
            };
            const Vertex a = p(s, r), b = p(s + 1, r), c = p(s + 1, r + 1), d = p(s, r + 1);
            const Vec3 facing = normalized(Vec3{cx, 0, cz} - (c.p + d.p) * 0.5);
            if (r == 0) m.face(kSky, {a, c, d}, facing);
            else m.face(kSky, {a, b, c, d}, facing);
        }
}

}  // namespace

MeshBuilder arena() {
    MeshBuilder m(materials());
    pool(m);
    deck(m);
    benches(m);
    garden(m);
    gardenWall(m);
    pavilion(m);
    stands(m);
    ornaments(m);
    surroundings(m);
    return m;
}

}  // namespace assets
