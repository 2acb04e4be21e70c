// Fuzz target: the bitmap decoder, colour key, mip chain and texel writers on any bytes.
#include <cstddef>
#include <cstdint>

#include "platform/d3dx/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return d3dx::fuzzBitmap(data, size);
}
