// Fuzz target: the bitmap decoder, colour key, mip chain and texel writers on any bytes: every
// level is written in every format the texture loader writes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3dx/bmp_file.h"
#include "platform/d3dx/image_ops.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A device whose largest texture is 64 x 64 bounds the declared size, as a loader's
    // device does: every path of the decoder is reached at that size, and an input costs
    // tens of microseconds through six formats and the whole chain, not milliseconds.
    constexpr d3dx::BmpLimit kLargestTexture{64, 64};
    try {
        d3dx::Image image;
        d3dx::BmpInfo info;
        if (d3dx::decodeBmp(data, size, image, info, kLargestTexture)) return 0;
        d3dx::applyColorKey(image, 0xFF000000u);
        const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                     D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4};
        std::vector<std::uint8_t> bits;
        for (;;) {
            for (D3DFORMAT format : formats) {
                const int pitch = static_cast<int>(image.width * d3dx::bytesPerTexel(format));
                bits.assign(static_cast<std::size_t>(pitch) * image.height, 0);
                d3dx::writeTexels(image, format, true, bits.data(), pitch);
            }
            if (image.width == 1 && image.height == 1) break;
            image = d3dx::nextMipLevel(image, D3DX_FILTER_BOX);
        }
    } catch (...) {
    }
    return 0;
}
