// Fuzz target: the .x reader and mesh builder on any bytes must neither crash nor read past the
// data. Parses, builds the mesh and optimises it, with no device behind it.
#include <cstddef>
#include <cstdint>

#include "platform/d3dx/mesh_geometry.h"
#include "platform/d3dx/x_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        d3dx::XFile file;
        if (d3dx::parseXFile(data, size, file)) return 0;
        d3dx::MeshGeometry geometry;
        if (d3dx::buildGeometry(file, geometry)) return 0;
        d3dx::adjacency(geometry);
        d3dx::optimizeGeometry(geometry, D3DXMESHOPT_COMPACT | D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr);
    } catch (...) {
    }
    return 0;
}
