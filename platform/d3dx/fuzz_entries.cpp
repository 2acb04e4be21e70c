// Fuzzing entries for the two file readers, with no device behind them.
#include <vector>

#include "platform/d3dx/bmp_file.h"
#include "platform/d3dx/image_ops.h"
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

int fuzzBitmap(const uint8_t* data, size_t size) noexcept {
    // A device whose largest texture is 64 x 64 bounds the declared size, as a loader's
    // device does: every path of the decoder is reached at that size, and an input costs
    // tens of microseconds through six formats and the whole chain, not milliseconds.
    constexpr BmpLimit kLargestTexture{64, 64};
    try {
        Image image;
        BmpInfo info;
        if (decodeBmp(data, size, image, info, kLargestTexture)) return 0;
        applyColorKey(image, 0xFF000000u);
        const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                     D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4};
        std::vector<uint8_t> bits;
        for (;;) {
            for (D3DFORMAT format : formats) {
                const int pitch = static_cast<int>(image.width * bytesPerTexel(format));
                bits.assign(static_cast<size_t>(pitch) * image.height, 0);
                writeTexels(image, format, true, bits.data(), pitch);
            }
            if (image.width == 1 && image.height == 1) break;
            image = nextMipLevel(image, D3DX_FILTER_BOX);
        }
    } catch (...) {
    }
    return 0;
}

}  // namespace d3dx
