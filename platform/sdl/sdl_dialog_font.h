// The dialogs' font file, read and checked by the layer before Dear ImGui is given it.
#pragma once

namespace platform_sdl {

// A font file's bytes, from Dear ImGui's allocator, so that a font atlas can take them over.
struct SdlFontFile {
    void* data = nullptr;
    int size = 0;
};

// Reads a TrueType or OpenType file whole. False, holding nothing, when it cannot be opened,
// is not a regular file, is empty or over 32 MB, does not start as a font file does, or the
// memory for it cannot be had: Dear ImGui's own loader stops the program on each of these.
bool readFontFile(const char* path, SdlFontFile& font) noexcept;

}  // namespace platform_sdl
