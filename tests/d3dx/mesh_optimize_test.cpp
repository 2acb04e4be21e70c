// The vertex-cache ordering of the mesh optimiser: every triangle kept once, as it was, the
// remaps true, and fewer cache misses where there are misses to save.
#include "platform/d3dx/mesh_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using Triangle = std::array<uint32_t, 4>;  // three vertices and the attribute id

// A mesh of `vertices` points (all at the origin: the ordering looks only at the indices).
d3dx::MeshGeometry meshOf(uint32_t vertices, const std::vector<Triangle>& triangles) {
    d3dx::MeshGeometry mesh;
    mesh.fvf = D3DFVF_XYZ;
    mesh.stride = 12;
    mesh.vertices.assign(static_cast<size_t>(vertices) * mesh.stride, 0);
    for (uint32_t v = 0; v < vertices; ++v) mesh.pointReps.push_back(v);
    for (const Triangle& t : triangles) {
        mesh.indices.insert(mesh.indices.end(), {t[0], t[1], t[2]});
        mesh.attributes.push_back(t[3]);
    }
    d3dx::sortByAttribute(mesh, nullptr);
    return mesh;
}

// Quads of a w x h grid, row after row, as two triangles each.
d3dx::MeshGeometry grid(uint32_t w, uint32_t h) {
    std::vector<Triangle> triangles;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t a = y * (w + 1) + x, b = a + 1, c = a + w + 1, d = c + 1;
            triangles.push_back({a, b, c, 0});
            triangles.push_back({b, d, c, 0});
        }
    return meshOf((w + 1) * (h + 1), triangles);
}

// One face of `corners` corners 0,1,2,1,2,... fanned out: as many triangles on three points.
d3dx::MeshGeometry fanOnThreePoints(uint32_t corners) {
    std::vector<Triangle> triangles;
    for (uint32_t c = 1; c + 1 < corners; ++c) triangles.push_back({0, c % 2 ? 1u : 2u, c % 2 ? 2u : 1u, 0});
    return meshOf(3, triangles);
}

// Triangles that share nothing: every one leaves the cache with nothing more to draw.
d3dx::MeshGeometry separateTriangles(uint32_t count) {
    std::vector<Triangle> triangles;
    for (uint32_t t = 0; t < count; ++t) triangles.push_back({3 * t + 2, 3 * t, 3 * t + 1, t % 3});
    return meshOf(3 * count, triangles);
}

// The triangles as the original vertices and attribute ids, sorted: the mesh's content.
std::vector<Triangle> content(const d3dx::MeshGeometry& mesh, const std::vector<uint32_t>* vertexRemap) {
    std::vector<Triangle> triangles;
    for (uint32_t f = 0; f < mesh.faceCount(); ++f) {
        Triangle t{};
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = mesh.indices[3 * f + k];
            t[k] = vertexRemap ? (*vertexRemap)[v] : v;
        }
        t[3] = mesh.attributes[f];
        triangles.push_back(t);
    }
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

size_t misses(const d3dx::MeshGeometry& mesh) { return d3dx::cacheMisses(mesh.indices.data(), mesh.faceCount()); }

struct OrderRow {
    const char* name;
    std::function<d3dx::MeshGeometry()> make;
    bool fewerMisses;  // the input order has misses that a better order saves
};

TEST(MeshOptimize, VertexCacheOrderKeepsEveryTriangleAndSavesMisses) {
    const OrderRow rows[] = {
        {"a grid of quads in row order, rows longer than the cache", [] { return grid(40, 40); }, true},
        {"a face of 30,000 corners on three points", [] { return fanOnThreePoints(30000); }, false},
        {"triangles that share nothing, in three attribute runs", [] { return separateTriangles(500); }, false},
        {"a grid and a fan on the same points",
         [] {
             d3dx::MeshGeometry mesh = grid(30, 30);
             std::vector<Triangle> triangles;
             for (uint32_t f = 0; f < mesh.faceCount(); ++f)
                 triangles.push_back({mesh.indices[3 * f], mesh.indices[3 * f + 1], mesh.indices[3 * f + 2], 0});
             for (uint32_t c = 1; c < 900; ++c) triangles.push_back({0, c, c + 1, 1});
             return meshOf(mesh.vertexCount(), triangles);
         },
         true},
    };
    for (const OrderRow& row : rows) {
        SCOPED_TRACE(row.name);
        const d3dx::MeshGeometry before = row.make();
        d3dx::MeshGeometry after = before;
        std::vector<uint32_t> faceRemap, vertexRemap;
        d3dx::optimizeGeometry(after, D3DXMESHOPT_COMPACT | D3DXMESHOPT_VERTEXCACHE, &faceRemap, &vertexRemap);
        ASSERT_EQ(after.faceCount(), before.faceCount());
        EXPECT_EQ(content(after, &vertexRemap), content(before, nullptr));
        // Each new triangle is the old one its remap names, corners in their order.
        for (uint32_t f = 0; f < after.faceCount(); ++f)
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(vertexRemap[after.indices[3 * f + k]], before.indices[3 * faceRemap[f] + k])
                    << "triangle " << f << " corner " << k;
        if (row.fewerMisses) {
            EXPECT_LT(misses(after), misses(before));
        } else {
            EXPECT_EQ(misses(after), misses(before)) << "no order does better here";
        }
    }
}

}  // namespace
