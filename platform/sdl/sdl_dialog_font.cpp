// Reading the dialogs' font file without letting a missing, odd or unaffordable one end the program.
#include "platform/sdl/sdl_dialog_font.h"

#include <imgui.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace platform_sdl {
namespace {

constexpr off_t kMostFontBytes = 32 << 20;

// The first four bytes of a TrueType font, an OpenType font with CFF outlines, a TrueType
// collection and an old Apple TrueType font.
bool looksLikeFont(const unsigned char* bytes) {
    static const unsigned char kTags[][4] = {{0, 1, 0, 0}, {'O', 'T', 'T', 'O'}, {'t', 't', 'c', 'f'}, {'t', 'r', 'u', 'e'}};
    for (const auto& tag : kTags)
        if (std::memcmp(bytes, tag, 4) == 0) return true;
    return false;
}

bool readAll(int fd, unsigned char* into, off_t size) {
    for (off_t done = 0; done < size;) {
        const ssize_t got = read(fd, into + done, static_cast<size_t>(size - done));
        if (got <= 0) return false;
        done += got;
    }
    return true;
}

}  // namespace

bool readFontFile(const char* path, SdlFontFile& font) noexcept {
    font = {};
    // Non-blocking, so that a FIFO in the font's place cannot hold the dialog.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat about {};
    bool ok = fstat(fd, &about) == 0 && S_ISREG(about.st_mode) && about.st_size >= 4 && about.st_size <= kMostFontBytes;
    unsigned char* bytes = nullptr;
    if (ok) {
        bytes = static_cast<unsigned char*>(ImGui::MemAlloc(static_cast<size_t>(about.st_size)));
        ok = bytes && readAll(fd, bytes, about.st_size) && looksLikeFont(bytes);
    }
    close(fd);
    if (!ok) {
        if (bytes) ImGui::MemFree(bytes);
        return false;
    }
    font = {bytes, static_cast<int>(about.st_size)};
    return true;
}

}  // namespace platform_sdl
