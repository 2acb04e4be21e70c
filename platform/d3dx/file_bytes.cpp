// Reading a whole file into memory.
#include "platform/d3dx/file_bytes.h"

#include <windows.h>

namespace d3dx {

bool readFileBytes(const char* path, size_t limit, std::vector<uint8_t>& out) {
    out.clear();
    if (!path || !*path) return false;
    // Opening never blocks; anything but a regular file (a FIFO, a device, a folder) is
    // refused before a byte is read, so it can neither hang the load nor feed it for ever.
    // Changed on purpose: see behaviour.md "A d3d.ini or a model or texture that is not a file".
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    struct Closer {
        HANDLE file;
        ~Closer() { CloseHandle(file); }
    } closer{file};
    if (GetFileType(file) != FILE_TYPE_DISK) return false;
    // Read in pieces rather than trusting a size reported up front, so that a file that
    // changes while read cannot make us allocate past the limit.
    uint8_t chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) return false;
        if (got == 0) return true;
        if (out.size() + got > limit) return false;
        out.insert(out.end(), chunk, chunk + got);
    }
}

}  // namespace d3dx
