// Reading a whole file into memory.
#include "platform/d3dx/file_bytes.h"

#include <cstdio>
#include <memory>

namespace d3dx {

bool readFileBytes(const char* path, size_t limit, std::vector<uint8_t>& out) {
    out.clear();
    if (!path || !*path) return false;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) return false;
    // Read in pieces rather than trusting a size reported up front, so that a file that is
    // not a regular file or changes while read cannot make us allocate past the limit.
    uint8_t chunk[65536];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (got == 0) break;
        if (out.size() + got > limit) return false;
        out.insert(out.end(), chunk, chunk + got);
    }
    return std::ferror(file.get()) == 0;
}

}  // namespace d3dx
