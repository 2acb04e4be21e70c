// The DirectX .x text reader: frames, meshes and materials of a file, transforms applied.
#pragma once

#include <d3d8.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace d3dx {

struct XMaterial {
    std::array<float, 4> faceColor{1.0f, 1.0f, 1.0f, 1.0f};
    float power = 0.0f;
    std::array<float, 3> specular{};
    std::array<float, 3> emissive{};
    bool hasTexture = false;
    std::string textureFilename;
};

// One Mesh object, its positions and normals already in file space (every enclosing
// frame's transform applied).
struct XMesh {
    std::vector<std::array<float, 3>> positions;
    std::vector<uint32_t> faceStarts;  // face f's corners are corners[faceStarts[f] .. faceStarts[f+1])
    std::vector<uint32_t> corners;     // position indices
    std::vector<std::array<float, 3>> normals;
    std::vector<uint32_t> normalCorners;  // empty, or one normal index per corner
    std::vector<std::array<float, 2>> texCoords;  // empty, or one per position
    std::vector<std::array<float, 4>> colors;     // empty, or one RGBA per position
    std::vector<uint32_t> faceMaterials;          // one per face
    std::vector<XMaterial> materials;             // at least one

    size_t faceCount() const { return faceStarts.empty() ? 0 : faceStarts.size() - 1; }
};

struct XFile {
    std::vector<XMesh> meshes;
};

// Largest file the reader accepts; the game's largest is well under a megabyte.
constexpr size_t kMaxXFileBytes = 32u << 20;

// Reads a whole text .x file. Returns null on success, else what is wrong with it; `out` is
// then unspecified. Never reads outside [data, data + size).
const char* parseXFile(const uint8_t* data, size_t size, XFile& out) noexcept;

}  // namespace d3dx
