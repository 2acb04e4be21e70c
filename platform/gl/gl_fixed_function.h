// The fixed-function pipeline as shaders: a key of the states that shape the code, the GLSL
// made from it, and a cache so that no draw compiles anything it has compiled before.
#pragma once

#include "platform/gl/gl_caps.h"
#include "platform/gl/gl_formats.h"

#include "platform/gl/gl_api.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform_gl {

struct GlDeviceState;

// The values the shaders read, as one array of vec4 uploaded with a single call. Matrices are
// the raw 16 floats of a D3DMATRIX, so GLSL's `m * v` is Direct3D's `v · m`.
enum GlUniformSlot : int {
    kSlotWorldViewProjection = 0,
    kSlotWorldView = 4,
    kSlotNormal = 8,  // inverse transpose of world·view
    kSlotTexture = 12,  // 8 matrices
    kSlotViewport = 44,  // x, y, width, height
    kSlotDepth = 45,  // MinZ, MaxZ, w near, w far
    kSlotAmbient = 46,
    kSlotMaterialDiffuse = 47,
    kSlotMaterialAmbient = 48,
    kSlotMaterialSpecular = 49,
    kSlotMaterialEmissive = 50,
    kSlotMisc = 51,  // power, alpha reference, enabled lights
    kSlotTextureFactor = 52,
    kSlotLights = 53,  // 7 per light: diffuse, specular, ambient, position + type,
                       // direction, attenuation + range, spot cosines + falloff
    kSlotsPerLight = 7,
    kUniformSlots = kSlotLights + kSlotsPerLight * int(kMaxActiveLights),
};

struct GlUniforms {
    std::array<std::array<float, 4>, kUniformSlots> slot{};
};

// How a W-buffered draw gets its depth: none (a z-buffer), written by the fragment shader, or
// interpolated into the back buffer's float twin (GlBackBuffers).
enum class GlWDepth : std::uint8_t { none, fragment, twin };

struct GlStageKey {
    std::uint8_t colorOp, colorArg0, colorArg1, colorArg2;
    std::uint8_t alphaOp, alphaArg0, alphaArg1, alphaArg2;
    std::uint8_t resultTemp, hasTexture, samples;
    std::uint8_t opaqueTexture;  // the bound texture's alpha samples as 1
    std::uint8_t texcoordSet, texgen, transformCount, projected;
};

// Only bytes, value-initialised: compared and hashed as memory.
struct GlShaderKey {
    std::uint8_t pretransformed, hasNormal, hasDiffuse, hasSpecular, texCount;
    std::array<std::uint8_t, 8> texSize;
    std::uint8_t lighting, specular, localViewer, normalize, flat;
    std::uint8_t diffuseSource, ambientSource, specularSource, emissiveSource;
    std::uint8_t alphaFunc;
    GlWDepth wDepth;
    std::uint8_t stageCount;
    std::uint8_t lightCount;
    std::array<std::uint8_t, kMaxActiveLights> lightTypes;  // D3DLIGHTTYPE of each enabled light
    std::array<GlStageKey, kTextureStages> stages;
};

GlShaderKey shaderKey(const GlDeviceState& state, const GlVertexLayout& layout, GlWDepth wDepth) noexcept;

struct GlProgram {
    GLuint id = 0;
    GLint state = -1;
    std::uint64_t uploaded = 0;  // the uniform version last uploaded into it
};

class GlShaderCache {
public:
    GlShaderCache() = default;
    GlShaderCache(const GlShaderCache&) = delete;
    GlShaderCache& operator=(const GlShaderCache&) = delete;
    ~GlShaderCache() = default;

    // Null when the program fails to build (the log goes to stderr once).
    GlProgram* program(const GlShaderKey& key) noexcept;
    // Deletes the GL programs; the context must be current.
    void clear() noexcept;

private:
    struct Hash {
        std::size_t operator()(const GlShaderKey& key) const noexcept;
    };
    struct Equal {
        bool operator()(const GlShaderKey& a, const GlShaderKey& b) const noexcept;
    };
    std::unordered_map<GlShaderKey, GlProgram, Hash, Equal> programs_;
    GlShaderKey lastKey_{};
    GlProgram* last_ = nullptr;
};

}  // namespace platform_gl
