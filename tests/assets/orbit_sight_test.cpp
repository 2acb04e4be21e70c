// The title screen's orbit camera against the generated arena: it never comes near enough to the
// scenery for the near plane to cut it, and the pavilion never stands between it and the pool.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/graphics/math.h"
#include "game/shell/cameras.h"
#include "game/shell/controls.h"
#include "game/shell/frame_timing.h"
#include "tests/assets/generated_mesh.h"

namespace {

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(Vec a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

struct Triangle {
    Vec a, b, c;
    Vec low, high;  // bounding box
    DWORD subset;
};

// The closest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vec closestPoint(Vec p, const Triangle& t) {
    const Vec ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
    const float d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return t.a;
    const Vec bp = p - t.b;
    const float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return t.b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return t.a + ab * (d1 / (d1 - d3));
    const Vec cp = p - t.c;
    const float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return t.c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return t.a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return t.b + (t.c - t.b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1 / (va + vb + vc);
    return t.a + ab * (vb * denom) + ac * (vc * denom);
}

// Whether the segment from p to q passes through the triangle (either side).
bool crosses(Vec p, Vec q, const Triangle& t) {
    const Vec d = q - p, e1 = t.b - t.a, e2 = t.c - t.a, h = cross(d, e2);
    const float det = dot(e1, h);
    if (std::fabs(det) < 1e-9f) return false;
    const Vec s = p - t.a;
    const float u = dot(s, h) / det;
    if (u < 0 || u > 1) return false;
    const Vec qv = cross(s, e1);
    const float v = dot(d, qv) / det;
    if (v < 0 || u + v > 1) return false;
    const float along = dot(e2, qv) / det;
    return along > 0 && along < 1;
}

bool boxesOverlap(Vec lowA, Vec highA, Vec lowB, Vec highB) {
    return lowA.x <= highB.x && lowB.x <= highA.x && lowA.y <= highB.y && lowB.y <= highA.y && lowA.z <= highB.z &&
           lowB.z <= highA.z;
}

// The arena's subsets that make the pavilion behind the far end: its walls, roof, windows,
// doors and flags, and the flagpoles.
bool partOfThePavilion(DWORD subset) { return subset == 5 || subset == 6 || subset == 7 || subset == 18 || subset == 24; }

class OrbitSight : public GeneratedMesh {
protected:
    void SetUp() override {
        GeneratedMesh::SetUp();
        buildSineTable();
        buildCosineTable();
        load("models/Arena.x");
        for (DWORD face = 0; face < mesh->GetNumFaces(); ++face) {
            Triangle t{positions[indices[3 * face]], positions[indices[3 * face + 1]], positions[indices[3 * face + 2]],
                       {}, {}, 0};
            t.low = {std::min({t.a.x, t.b.x, t.c.x}), std::min({t.a.y, t.b.y, t.c.y}), std::min({t.a.z, t.b.z, t.c.z})};
            t.high = {std::max({t.a.x, t.b.x, t.c.x}), std::max({t.a.y, t.b.y, t.c.y}), std::max({t.a.z, t.b.z, t.c.z})};
            for (const D3DXATTRIBUTERANGE& range : table)
                if (face >= range.FaceStart && face < range.FaceStart + range.FaceCount) t.subset = range.AttribId;
            triangles.push_back(t);
        }
        gameState = Ready;
        cameraIndex = 0;
        speedScale = 1.0f;
    }

    // Where the game's orbit puts the camera at circling phase e and swing phase g: the phases
    // as they stand after the drawn frame that reaches them.
    static Vec eyeAt(int e, int g) {
        orbitPhase = {static_cast<float>(e) - 8.0f, static_cast<float>(e) - 8.0f, static_cast<float>(g) - 0.5f};
        updateCamera();
        const CameraPreset& p = cameraPresets[cameraIndex];
        return {-p.x, -p.y, -p.z};
    }

    std::vector<Triangle> triangles;
};

// The swing phase covers the whole distance and height range in these steps; the circling phase
// goes round in steps of a degree or two.
constexpr int kSwingStep = 375;  // 7.5 degrees of the swing

TEST_F(OrbitSight, TheCameraKeepsClearOfEveryPartOfTheArena) {
    // The near plane lies 30 units ahead; 40 keeps it out of the scenery across the whole view.
    const float clearance = 40.0f;
    int tooClose = 0;
    for (int g = 0; g < kAngleSteps; g += kSwingStep)
        for (int e = 0; e < kAngleSteps; e += 50) {
            const Vec eye = eyeAt(e, g);
            for (const Triangle& t : triangles) {
                if (eye.x < t.low.x - clearance || eye.x > t.high.x + clearance || eye.y < t.low.y - clearance ||
                    eye.y > t.high.y + clearance || eye.z < t.low.z - clearance || eye.z > t.high.z + clearance)
                    continue;
                const Vec gap = eye - closestPoint(eye, t);
                if (dot(gap, gap) < clearance * clearance && tooClose++ < 5)
                    ADD_FAILURE() << "phases " << e << ", " << g << ": the camera at (" << eye.x << ", " << eye.y << ", "
                                  << eye.z << ") is " << std::sqrt(dot(gap, gap)) << " from subset " << t.subset;
            }
        }
    EXPECT_EQ(tooClose, 0) << "orbit positions too close to the scenery";
}

TEST_F(OrbitSight, ThePavilionNeverHidesTheWater) {
    // Points of the water, a little in from the pool's walls.
    std::vector<Vec> water;
    for (int i = 0; i <= 5; ++i)
        for (int j = 0; j <= 4; ++j) water.push_back({25.0f + 590.0f * i / 5, 0.0f, 25.0f + 440.0f * j / 4});
    const Vec poolLow{25, 0, 25}, poolHigh{615, 0, 465};
    int hidden = 0;
    for (int g = 0; g < kAngleSteps; g += kSwingStep)
        for (int e = 0; e < kAngleSteps; e += 100) {
            const Vec eye = eyeAt(e, g);
            const Vec low{std::min(eye.x, poolLow.x), 0.0f, std::min(eye.z, poolLow.z)};
            const Vec high{std::max(eye.x, poolHigh.x), eye.y, std::max(eye.z, poolHigh.z)};
            std::vector<const Triangle*> between;
            for (const Triangle& t : triangles)
                if (partOfThePavilion(t.subset) && boxesOverlap(t.low, t.high, low, high)) between.push_back(&t);
            for (const Vec& point : water)
                for (const Triangle* t : between) {
                    const Vec segmentLow{std::min(eye.x, point.x), 0.0f, std::min(eye.z, point.z)};
                    const Vec segmentHigh{std::max(eye.x, point.x), eye.y, std::max(eye.z, point.z)};
                    if (!boxesOverlap(t->low, t->high, segmentLow, segmentHigh) || !crosses(eye, point, *t)) continue;
                    if (hidden++ < 5)
                        ADD_FAILURE() << "phases " << e << ", " << g << ": from (" << eye.x << ", " << eye.y << ", " << eye.z
                                      << ") subset " << t->subset << " hides the water at (" << point.x << ", " << point.z
                                      << ")";
                    break;
                }
        }
    EXPECT_EQ(hidden, 0) << "sight lines from the orbit to the water that the pavilion cuts";
}

}  // namespace
