// The meshes: bricks and balls in three levels of detail, and the arena.
#pragma once

#include <string>

#include "assets/mesh_builder.h"

namespace assets {

// A brick 40 x 20 (x by z) and 8 high, centred on its origin, so it floats half under the
// water: detail 0 a plain box, 1 bevelled with flat facets, 2 with rounded edges.
MeshBuilder brick(int detail);
// A ball of radius 3 centred on its origin: detail 0, 1, 2 for 8, 16 and 32 segments.
MeshBuilder ball(int detail);
// The pool, its garden and the country around, in 30 subsets.
MeshBuilder arena();

constexpr double kBrickHalfX = 20, kBrickHalfY = 4, kBrickHalfZ = 10;
constexpr double kBallRadius = 3;

}  // namespace assets
