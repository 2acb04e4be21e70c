// Bricks and balls.
#include "assets/models.h"

#include <algorithm>
#include <cmath>

#include "assets/det_math.h"

namespace assets {
namespace {

// Samples along one side of a rounded box: the flat middle plus `arc` steps into each edge.
std::vector<double> samples(double half, double radius, int arc) {
    std::vector<double> s{-half};
    for (int k = arc - 1; k >= 1; --k) s.push_back(-half + radius * (1 - detCos(kPi / 2 * k / arc)));
    s.push_back(-half + radius);
    s.push_back(half - radius);
    for (int k = 1; k < arc; ++k) s.push_back(half - radius * (1 - detCos(kPi / 2 * k / arc)));
    s.push_back(half);
    if (radius <= 0) s = {-half, half};
    return s;
}

// A box of half sizes h with edges rounded by `radius`: each face is a grid whose points are
// pushed onto the rounded surface. `smoothNormals` shades the rounding; without it every
// facet is flat, a bevel.
void roundedBox(MeshBuilder& m, Vec3 h, double radius, int arc, bool smoothNormals) {
    const std::vector<double> sx = samples(h.x, radius, arc), sy = samples(h.y, radius, arc), sz = samples(h.z, radius, arc);
    const Vec3 inner{h.x - radius, h.y - radius, h.z - radius};
    const auto onSurface = [&](Vec3 p, Vec3 faceNormal, Vec3& n) {
        const Vec3 core{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y), std::clamp(p.z, -inner.z, inner.z)};
        const Vec3 d = p - core;
        n = dot(d, d) > 1e-12 ? normalized(d) : faceNormal;
        return radius > 0 ? core + n * radius : p;
    };
    // Texture: the top face shows the whole picture; the sides continue it at the same scale.
    const auto uv = [&](Vec3 p, Vec3 faceNormal, double& u, double& v) {
        u = (h.x - p.x) / (2 * h.x);
        if (std::fabs(faceNormal.y) > 0.5) v = (p.z + h.z) / (2 * h.z);
        else if (std::fabs(faceNormal.z) > 0.5) v = faceNormal.z > 0 ? 1 + (h.y - p.y) / (2 * h.z) : -(h.y - p.y) / (2 * h.z);
        else {
            u = faceNormal.x > 0 ? -(h.y - p.y) / (2 * h.x) : 1 + (h.y - p.y) / (2 * h.x);
            v = (p.z + h.z) / (2 * h.z);
        }
    };
    struct Side {
        Vec3 normal;
        int a, b;  // the two axes of the face grid: 0 x, 1 y, 2 z
    };
    const Side sides[] = {{{0, 1, 0}, 0, 2}, {{0, -1, 0}, 0, 2}, {{1, 0, 0}, 1, 2},
                          {{-1, 0, 0}, 1, 2}, {{0, 0, 1}, 0, 1}, {{0, 0, -1}, 0, 1}};
    const std::vector<double>* axis[3] = {&sx, &sy, &sz};
    for (const Side& side : sides) {
        const std::vector<double>& sa = *axis[side.a];
        const std::vector<double>& sb = *axis[side.b];
        const auto point = [&](size_t i, size_t j) {
            double c[3] = {side.normal.x * h.x, side.normal.y * h.y, side.normal.z * h.z};
            c[side.a] = sa[i];
            c[side.b] = sb[j];
            Vec3 n;
            const Vec3 p = onSurface({c[0], c[1], c[2]}, side.normal, n);
            Vertex v{p, n};
            uv({c[0], c[1], c[2]}, side.normal, v.u, v.v);
            return v;
        };
        for (size_t i = 0; i + 1 < sa.size(); ++i)
            for (size_t j = 0; j + 1 < sb.size(); ++j) {
                std::vector<Vertex> q{point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)};
                // A corner of the grid may collapse onto one point of the rounding: keep it a triangle.
                std::vector<Vertex> corners;
                for (const Vertex& v : q)
                    if (corners.empty() || dot(v.p - corners.back().p, v.p - corners.back().p) > 1e-10) corners.push_back(v);
                if (corners.size() > 1 && dot(corners.front().p - corners.back().p, corners.front().p - corners.back().p) <= 1e-10)
                    corners.pop_back();
                if (corners.size() < 3) continue;
                Vec3 centre;
                for (const Vertex& v : corners) centre = centre + v.p * (1.0 / corners.size());
                Vec3 facing;
                onSurface(centre, side.normal, facing);
                if (!smoothNormals) {
                    Vec3 flat = normalized(cross(corners[1].p - corners[0].p, corners[2].p - corners[0].p));
                    if (dot(flat, facing) < 0) flat = flat * -1.0;
                    for (Vertex& v : corners) v.n = flat;
                }
                m.face(0, corners, facing);
            }
    }
}

}  // namespace

MeshBuilder brick(int detail) {
    MeshBuilder m({{{0.9, 0.8, 0.4}, "BLOCK1.bmp"}});
    const Vec3 h{kBrickHalfX, kBrickHalfY, kBrickHalfZ};
    if (detail == 0) roundedBox(m, h, 0, 1, false);
    else if (detail == 1) roundedBox(m, h, 1.5, 1, false);
    // One step each side of an edge: the edge is a few pixels wide on the screen and its
    // smooth normals do the rounding; finer steps only made triangles smaller than a pixel.
    else roundedBox(m, h, 2.5, 1, true);
    return m;
}

MeshBuilder ball(int detail) {
    MeshBuilder m({{{0.95, 0.95, 0.95}, "BALL.bmp"}});
    const int segments = detail == 0 ? 8 : detail == 1 ? 16 : 32;
    sphere(m, 0, {0, 0, 0}, kBallRadius, segments, segments / 2 + (detail == 0 ? 1 : 0), false);
    return m;
}

}  // namespace assets
