// Fuzzing entries for the file readers, with no device behind them.
#include <vector>

#include "platform/d3dx/loaders.h"
#include "platform/d3dx/mesh_geometry.h"
#include "platform/d3dx/x_file.h"

namespace d3dx {

int fuzzXFile(const uint8_t* data, size_t size) noexcept {
    try {
        XFile file;
        if (parseXFile(data, size, file)) return 0;
        MeshGeometry geometry;
        if (buildGeometry(file, geometry)) return 0;
        adjacency(geometry);
        optimizeGeometry(geometry, D3DXMESHOPT_COMPACT | D3DXMESHOPT_VERTEXCACHE, nullptr, nullptr);
    } catch (...) {
    }
    return 0;
}

}  // namespace d3dx
