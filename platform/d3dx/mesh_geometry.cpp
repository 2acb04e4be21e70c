// Building one mesh from a parsed .x file, the attribute table and adjacency.
#include "platform/d3dx/mesh_geometry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <tuple>

namespace d3dx {
namespace {

// Flattens the meshes of a parsed .x file into one vertex buffer and triangle list, then derives
// the attribute table and the adjacency. buildGeometry gives all meshes one vertex layout, splits
// positions whose corners differ in normal, and ends in sortByAttribute, which in turn calls
// buildAttributeTable because the table needs triangles grouped by id. pointReps links each split
// copy to its original, which lets adjacency look past the splits. The file's indices are used as
// they are, so XFile must already be consistent.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// The buffer must already be large enough; nothing is grown here.
void put(std::vector<uint8_t>& bytes, size_t offset, const void* data, size_t size) {
    std::memcpy(bytes.data() + offset, data, size);
}

DWORD packColor(const std::array<float, 4>& rgba) {
    const auto channel = [](float c) {
        // Without the clamp, a value above 1 would spill into the next channel's bits. Adding 0.5
        // rounds to nearest: red 1, green 0.5, blue 0, alpha 1 packs to 0xFFFF8000.
        const float clamped = std::clamp(c, 0.0f, 1.0f);
        return static_cast<DWORD>(clamped * 255.0f + 0.5f);
    };
    return (channel(rgba[3]) << 24) | (channel(rgba[0]) << 16) | (channel(rgba[1]) << 8) | channel(rgba[2]);
}

}  // namespace

const char* buildGeometry(const XFile& file, MeshGeometry& out) {
    out = MeshGeometry{};
    bool normals = false, colors = false, texCoords = false;
    for (const XMesh& mesh : file.meshes) {
        normals = normals || !mesh.normalCorners.empty();
        colors = colors || !mesh.colors.empty();
        texCoords = texCoords || !mesh.texCoords.empty();
    }
    // One mesh with normals, colours or texture coordinates is enough to give every vertex room
    // for them, since all meshes share one stride.
    out.fvf = D3DFVF_XYZ | (normals ? D3DFVF_NORMAL : 0) | (colors ? D3DFVF_DIFFUSE : 0) |
              (texCoords ? D3DFVF_TEX1 : 0);
    // The offsets follow the order a flexible vertex format prescribes: position, normal, diffuse,
    // texture. With normals and texture coordinates but no colours, the texture starts at 24 and
    // the stride is 32.
    const size_t normalOffset = 12;
    const size_t colorOffset = normalOffset + (normals ? 12 : 0);
    const size_t texOffset = colorOffset + (colors ? 4 : 0);
    out.stride = static_cast<UINT>(texOffset + (texCoords ? 8 : 0));

    DWORD attributeBase = 0;
    for (const XMesh& mesh : file.meshes) {
        // Taken before this mesh adds its vertices; it turns the mesh's own indices into indices
        // of the joint buffer.
        const uint32_t base = out.vertexCount();
        const bool meshNormals = !mesh.normalCorners.empty();
        // Vertex of each corner: the position's own slot for the first normal met there, an
        // appended copy for every further normal.
        std::vector<uint32_t> firstNormal(mesh.positions.size(), kNone);
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> splits;
        std::vector<std::pair<uint32_t, uint32_t>> extra;  // (position, normal) of appended vertices
        std::vector<uint32_t> cornerVertex(mesh.corners.size());
        for (size_t k = 0; k < mesh.corners.size(); ++k) {
            const uint32_t p = mesh.corners[k];
            // Without normals every corner gets 0, so no position is ever split.
            const uint32_t n = meshNormals ? mesh.normalCorners[k] : 0;
            // If position 5 is met with normals 2, 7, 2 and 7, the first and third corners use
            // vertex base + 5, the second appends a copy and the fourth finds that copy in splits.
            if (firstNormal[p] == kNone || firstNormal[p] == n) {
                firstNormal[p] = n;
                cornerVertex[k] = base + p;
                continue;
            }
            const auto [found, inserted] =
                splits.try_emplace({p, n}, base + static_cast<uint32_t>(mesh.positions.size() + extra.size()));
            // Appending only on insertion keeps extra in step with the numbers given out: entry e
            // is vertex base + positions + e.
            if (inserted) extra.emplace_back(p, n);
            cornerVertex[k] = found->second;
        }

        const size_t added = mesh.positions.size() + extra.size();
        // The zero fill is what remains for a normal or texture coordinate this mesh lacks, and
        // for the normal of a position no corner uses.
        out.vertices.resize(out.vertices.size() + added * out.stride, 0);
        const auto writeVertex = [&](uint32_t vertex, uint32_t p, uint32_t n) {
            const size_t at = static_cast<size_t>(vertex) * out.stride;
            put(out.vertices, at, mesh.positions[p].data(), 12);
            if (meshNormals && n != kNone) put(out.vertices, at + normalOffset, mesh.normals[n].data(), 12);
            if (colors) {
                // A mesh without colours becomes opaque white when another mesh in the file has
                // them.
                const DWORD c = mesh.colors.empty() ? 0xFFFFFFFFu : packColor(mesh.colors[p]);
                put(out.vertices, at + colorOffset, &c, 4);
            }
            if (texCoords && !mesh.texCoords.empty()) put(out.vertices, at + texOffset, mesh.texCoords[p].data(), 8);
            // Appended, not indexed, so vertices must be written in ascending order: first the
            // positions, then the extras. A split copy gets the same entry as its original.
            out.pointReps.push_back(base + p);
        };
        for (uint32_t p = 0; p < mesh.positions.size(); ++p) writeVertex(base + p, p, firstNormal[p]);
        for (size_t e = 0; e < extra.size(); ++e)
            writeVertex(base + static_cast<uint32_t>(mesh.positions.size() + e), extra[e].first, extra[e].second);

        for (size_t f = 0; f < mesh.faceCount(); ++f) {
            const uint32_t start = mesh.faceStarts[f];
            const uint32_t n = mesh.faceStarts[f + 1] - start;
            // Fans from the first corner: a quad 0 1 2 3 gives 0 1 2 and 0 2 3. Faces with fewer
            // than three corners give nothing.
            for (uint32_t k = 1; k + 1 < n; ++k) {
                out.indices.push_back(cornerVertex[start]);
                out.indices.push_back(cornerVertex[start + k]);
                out.indices.push_back(cornerVertex[start + k + 1]);
                out.attributes.push_back(attributeBase + mesh.faceMaterials[f]);
            }
        }
        // Keeps attribute ids equal to indices into out.materials: after a mesh with 2 materials,
        // the next mesh's material 1 is id 3.
        attributeBase += static_cast<DWORD>(mesh.materials.size());
        out.materials.insert(out.materials.end(), mesh.materials.begin(), mesh.materials.end());
    }
    if (out.attributes.empty()) return "the file holds no triangles";
    sortByAttribute(out, nullptr);
    return nullptr;
}

void sortByAttribute(MeshGeometry& mesh, std::vector<uint32_t>* faceRemap) {
    std::vector<uint32_t> order(mesh.faceCount());
    std::iota(order.begin(), order.end(), 0u);
    // Sorts triangle numbers, not triangles, so the same order can drive indices, attributes and
    // the remap. Ids 1 0 1 0 give the order 1 3 0 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return mesh.attributes[a] < mesh.attributes[b]; });
    std::vector<uint32_t> indices(mesh.indices.size());
    std::vector<DWORD> attributes(mesh.attributes.size());
    for (size_t f = 0; f < order.size(); ++f) {
        std::copy_n(mesh.indices.begin() + 3 * order[f], 3, indices.begin() + 3 * f);
        attributes[f] = mesh.attributes[order[f]];
    }
    mesh.indices.swap(indices);
    mesh.attributes.swap(attributes);
    if (faceRemap) {
        std::vector<uint32_t> composed(order.size());
        // An empty remap counts as the identity. Otherwise it must hold an entry per triangle, and
        // the result leads back to the numbering it described before this sort.
        for (size_t f = 0; f < order.size(); ++f) composed[f] = faceRemap->empty() ? order[f] : (*faceRemap)[order[f]];
        faceRemap->swap(composed);
    }
    buildAttributeTable(mesh);
}

void buildAttributeTable(MeshGeometry& mesh) {
    mesh.table.clear();
    for (uint32_t f = 0; f < mesh.faceCount(); ++f) {
        const DWORD id = mesh.attributes[f];
        // Looks only at the last range, so an id whose triangles were not adjacent would get
        // several entries.
        if (mesh.table.empty() || mesh.table.back().AttribId != id) {
            mesh.table.push_back({id, f, 0, 0xFFFFFFFFu, 0});
        }
        D3DXATTRIBUTERANGE& range = mesh.table.back();
        ++range.FaceCount;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = mesh.indices[3 * f + k];
            // The old end has to be worked out before VertexStart moves. Vertices 7 then 4 give
            // start 7, count 1, then start 4, count 4; the range also spans vertices in between
            // that it doesn't use.
            const uint32_t end = range.VertexStart == 0xFFFFFFFFu ? v + 1 : range.VertexStart + range.VertexCount;
            range.VertexStart = std::min<uint32_t>(range.VertexStart, v);
            range.VertexCount = std::max(end, v + 1) - range.VertexStart;
        }
    }
}

std::vector<DWORD> adjacency(const MeshGeometry& mesh) {
    struct Edge {
        uint32_t low, high, face, side;
    };
    std::vector<Edge> edges;
    edges.reserve(mesh.indices.size());
    for (uint32_t f = 0; f < mesh.faceCount(); ++f)
        for (uint32_t s = 0; s < 3; ++s) {
            // Comparing representatives makes triangles neighbours even where a differing normal
            // split their shared vertices.
            const uint32_t a = mesh.pointReps[mesh.indices[3 * f + s]];
            const uint32_t b = mesh.pointReps[mesh.indices[3 * f + (s + 1) % 3]];
            // An edge whose ends are one position joins nothing; its slot stays 0xFFFFFFFF.
            if (a != b) edges.push_back({std::min(a, b), std::max(a, b), f, s});
        }
    // Low and high bring equal edges together whatever their direction; face and side make the
    // pairing independent of the sort's handling of ties.
    std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) {
        return std::tie(x.low, x.high, x.face, x.side) < std::tie(y.low, y.high, y.face, y.side);
    });
    std::vector<DWORD> result(mesh.indices.size(), 0xFFFFFFFFu);
    // Within a run of equal edges, pair the faces in order; a third face on an edge stays open.
    for (size_t i = 0; i + 1 < edges.size();) {
        const Edge& x = edges[i];
        const Edge& y = edges[i + 1];
        // The face test stops a degenerate triangle that has the same edge twice from becoming its
        // own neighbour.
        if (x.low == y.low && x.high == y.high && x.face != y.face) {
            // For triangles 0 1 2 and 2 1 3, edge 1-2 is side 1 of face 0 and side 0 of face 1, so
            // result[1] is 1 and result[3] is 0.
            result[3 * x.face + x.side] = y.face;
            result[3 * y.face + y.side] = x.face;
            i += 2;
        } else {
            ++i;
        }
    }
    return result;
}

}  // namespace d3dx
