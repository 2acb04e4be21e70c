// Reading a whole file into memory, refusing files above a size limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3dx {

// False when the file cannot be opened or read, is not a regular file, or is larger than
// `limit` bytes.
bool readFileBytes(const char* path, size_t limit, std::vector<uint8_t>& out);

}  // namespace d3dx
