// A mesh's geometry in memory: vertices in their flexible vertex format, triangles, attribute
// ids and the attribute table, with the operations the loader and the optimiser need.
#pragma once

#include <d3dx8.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3dx/x_file.h"

namespace d3dx {

struct MeshGeometry {
    DWORD fvf = 0;
    UINT stride = 0;
    std::vector<uint8_t> vertices;     // vertexCount() * stride bytes
    std::vector<uint32_t> pointReps;   // per vertex: the first vertex at the same file position
    std::vector<uint32_t> indices;     // three per triangle
    std::vector<DWORD> attributes;     // one per triangle
    std::vector<D3DXATTRIBUTERANGE> table;  // one entry per attribute id in use, ascending
    std::vector<XMaterial> materials;

    uint32_t vertexCount() const { return stride ? static_cast<uint32_t>(vertices.size() / stride) : 0; }
    uint32_t faceCount() const { return static_cast<uint32_t>(attributes.size()); }
};

// Collapses every mesh of the file into one: fan-triangulated faces keeping the file's winding,
// one vertex per distinct (position, normal) corner, later meshes' attribute ids offset by the
// earlier meshes' material counts, triangles stably sorted by attribute id and the table built.
// Returns null, or a message when the file holds no triangles.
const char* buildGeometry(const XFile& file, MeshGeometry& out);

// Sorts the triangles stably by attribute id and rebuilds the attribute table. `faceRemap`, if
// given, receives for each new triangle the index it had before.
void sortByAttribute(MeshGeometry& mesh, std::vector<uint32_t>* faceRemap);
void buildAttributeTable(MeshGeometry& mesh);

// Neighbour across the edges (v0,v1), (v1,v2), (v2,v0) of each triangle, matched through the
// point representatives; 0xFFFFFFFF where there is none.
std::vector<DWORD> adjacency(const MeshGeometry& mesh);

// Post-transform cache misses of a triangle list on a FIFO cache of 32 vertices: what the
// vertex-cache ordering lowers.
size_t cacheMisses(const uint32_t* indices, size_t triangleCount);

// Optimisation in place (the D3DXMESHOPT_ flags): COMPACT drops degenerate triangles and
// vertices no triangle uses; ATTRSORT sorts by attribute; VERTEXCACHE also reorders the
// triangles inside each attribute run for a small post-transform cache and the vertices in
// first-use order. `faceRemap` (new -> old triangle) and `vertexRemap` (new -> old vertex),
// if given, describe the result.
void optimizeGeometry(MeshGeometry& mesh, DWORD flags, std::vector<uint32_t>* faceRemap,
                      std::vector<uint32_t>* vertexRemap);

}  // namespace d3dx
