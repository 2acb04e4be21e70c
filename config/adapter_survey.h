// The config tool's survey of the display adapters: descriptions, usable full-screen modes
// with a depth-stencil format each, and the capabilities that decide what the dialog offers.
#pragma once

#include <d3d8.h>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr std::uint32_t kMaxModes = 100;

struct AdapterInfo {
    std::array<char, 512> description{};
    std::uint32_t modeCount = 0;
    std::array<D3DDISPLAYMODE, kMaxModes> modes{};
    std::array<D3DFORMAT, kMaxModes> modeDepthFormats{};
    D3DCAPS8 caps{};
    bool canHardwareVertexProcessing = false;
    bool canAnisotropic = false;
    bool canLinear = false;
    bool canMipMap = false;
    bool canWBuffer = false;
    bool canEnvironmentMap = false;
    bool hasHardwareLights = false;
    bool hasBlendSrcColor = false;
    bool hasBlendDestColor = false;
    bool hasBlendDestSrcColor = false;
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
};

// The Direct3D interface object of the tool, created by startConfigTool and released by the
// entry point.
extern IDirect3D8* d3d;

// One entry per adapter in ordinal order, sized once by the survey.
extern std::vector<AdapterInfo> adapterTable;
extern std::uint32_t adapterCount;
// The default adapter's mode when the tool started; read before the survey.
extern D3DDISPLAYMODE desktopMode;
// Table position of the desktop mode in the last adapter (in survey order) that kept it;
// the dialog selects this position in every mode list it fills.
extern std::uint32_t preselectedMode;

// Fills adapterCount and adapterTable through d3d. Returns null, or the first failure's text.
const char* surveyAdapters();
// Fills caps and the flags of one entry. Returns null or "Get Device Capabilities Failed.".
const char* readAdapterCaps(std::uint32_t adapter);
// Fills modes, modeDepthFormats and modeCount of one entry; updates preselectedMode.
void enumerateModes(std::uint32_t adapter);
// The depth-stencil format to use with a mode of the adapter, or 0 when none fits.
D3DFORMAT chooseDepthStencilFormat(std::uint32_t adapter, const D3DDISPLAYMODE& mode);

// Back to the values at program start (the interface object is forgotten, not released).
void resetAdapterSurveyForLoad();
