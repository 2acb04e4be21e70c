// Fuzz target: the .x reader and mesh builder on any bytes must neither crash nor read past the data.
#include <cstddef>
#include <cstdint>

#include "platform/d3dx/loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return d3dx::fuzzXFile(data, size);
}
