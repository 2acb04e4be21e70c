// The adapter survey: every adapter's description, kept modes, depth-stencil formats and caps.
#include "config/adapter_survey.h"

#include <cstring>

IDirect3D8* d3d = nullptr;
std::vector<AdapterInfo> adapterTable;
std::uint32_t adapterCount = 0;
D3DDISPLAYMODE desktopMode{};
std::uint32_t preselectedMode = 0;

namespace {

// Tried in this order; the last that fits wins, so D32 is preferred and D15S1 is the last resort.
constexpr D3DFORMAT kDepthCandidates[] = {D3DFMT_D15S1, D3DFMT_D16_LOCKABLE, D3DFMT_D16,
                                          D3DFMT_D24S8, D3DFMT_D24X4S4,      D3DFMT_D24X8,
                                          D3DFMT_D32};

bool sameMode(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate &&
           a.Format == b.Format;
}

bool qualifies(std::uint32_t adapter, const D3DDISPLAYMODE& mode, D3DFORMAT& depthFormat) {
    if (mode.Width < 640 || mode.Height < 480) return false;
    if (FAILED(d3d->CheckDeviceType(adapter, D3DDEVTYPE_HAL, mode.Format, mode.Format, FALSE)))
        return false;
    depthFormat = chooseDepthStencilFormat(adapter, mode);
    return depthFormat != 0;
}

}  // namespace

D3DFORMAT chooseDepthStencilFormat(std::uint32_t adapter, const D3DDISPLAYMODE& mode) {
    D3DFORMAT chosen = static_cast<D3DFORMAT>(0);
    for (D3DFORMAT candidate : kDepthCandidates) {
        if (FAILED(d3d->CheckDeviceFormat(adapter, D3DDEVTYPE_HAL, mode.Format,
                                          D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, candidate)))
            continue;
        if (FAILED(d3d->CheckDepthStencilMatch(adapter, D3DDEVTYPE_HAL, mode.Format, mode.Format,
                                               candidate)))
            continue;
        chosen = candidate;
    }
    return chosen;
}

void enumerateModes(std::uint32_t adapter) {
    AdapterInfo& info = adapterTable[adapter];
    std::uint32_t kept = 0;
    D3DDISPLAYMODE mode{};
    for (UINT n = 0; d3d->EnumAdapterModes(adapter, n, &mode) != D3DERR_INVALIDCALL; ++n) {
        D3DFORMAT depthFormat{};
        if (!qualifies(adapter, mode, depthFormat)) continue;
        // Kept on purpose: a lower rate enumerated after a higher one is kept as an entry of
        // its own; see behaviour.md "The same mode listed twice".
        bool overwrote = false;
        for (std::uint32_t k = 0; k < kept; ++k) {
            const D3DDISPLAYMODE& old = info.modes[k];
            if (old.Width != mode.Width || old.Height != mode.Height || old.Format != mode.Format ||
                old.RefreshRate >= mode.RefreshRate)
                continue;
            info.modes[k] = mode;
            info.modeDepthFormats[k] = depthFormat;
            overwrote = true;
            // Kept on purpose: one position for every adapter's list; see behaviour.md "The
            // mode list may open on another entry for a second adapter".
            if (sameMode(mode, desktopMode)) preselectedMode = k;
        }
        // A full table keeps what it has: further new modes are not stored, though a better
        // refresh rate of a stored mode above still replaces it.
        if (overwrote || kept == kMaxModes) continue;
        info.modes[kept] = mode;
        info.modeDepthFormats[kept] = depthFormat;
        if (sameMode(mode, desktopMode)) preselectedMode = kept;
        ++kept;
    }
    info.modeCount = kept;
}

const char* readAdapterCaps(std::uint32_t adapter) {
    AdapterInfo& info = adapterTable[adapter];
    if (FAILED(d3d->GetDeviceCaps(adapter, D3DDEVTYPE_HAL, &info.caps)))
        return "Get Device Capabilities Failed.";
    const D3DCAPS8& caps = info.caps;
    // Hardware vertex processing is offered exactly where there is a hardware light, whatever
    // the transform-and-lighting device cap says.
    info.canHardwareVertexProcessing = caps.MaxActiveLights > 0;
    info.canAnisotropic = (caps.TextureFilterCaps & D3DPTFILTERCAPS_MINFANISOTROPIC) != 0;
    info.canLinear = (caps.TextureFilterCaps & D3DPTFILTERCAPS_MINFLINEAR) != 0;
    info.canMipMap = (caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP) != 0;
    info.canWBuffer = (caps.RasterCaps & D3DPRASTERCAPS_WBUFFER) != 0;
    info.canEnvironmentMap = caps.MaxTextureBlendStages > 1 && caps.MaxSimultaneousTextures > 1 &&
                             (caps.TextureOpCaps & D3DTEXOPCAPS_MODULATE) != 0;
    info.hasHardwareLights = caps.MaxActiveLights > 0;
    info.hasBlendSrcColor = (caps.SrcBlendCaps & D3DPBLENDCAPS_SRCCOLOR) != 0;
    info.hasBlendDestColor = (caps.DestBlendCaps & D3DPBLENDCAPS_DESTCOLOR) != 0;
    info.hasBlendDestSrcColor = (caps.DestBlendCaps & D3DPBLENDCAPS_SRCCOLOR) != 0;
    info.maxTextureWidth = caps.MaxTextureWidth;
    info.maxTextureHeight = caps.MaxTextureHeight;
    return nullptr;
}

const char* surveyAdapters() {
    adapterCount = d3d->GetAdapterCount();
    if (adapterCount == 0) return "No suitable Display Adapters found.";
    adapterTable.assign(adapterCount, AdapterInfo{});
    for (std::uint32_t i = 0; i < adapterCount; ++i) {
        D3DADAPTER_IDENTIFIER8 identifier{};
        if (FAILED(d3d->GetAdapterIdentifier(i, D3DENUM_NO_WHQL_LEVEL, &identifier)))
            return "Get Adapter ID Failed.";
        // The identifier's text need not be terminated; the copy always is.
        std::array<char, 512>& description = adapterTable[i].description;
        std::memcpy(description.data(), identifier.Description, description.size() - 1);
        description.back() = '\0';
        if (readAdapterCaps(i)) return "Get Device Caps Enum Function Failed.";
        if (d3d->GetAdapterModeCount(i) == 0) return "No supported Modes";
        enumerateModes(i);
    }
    return nullptr;
}

void resetAdapterSurveyForLoad() {
    d3d = nullptr;
    adapterTable.clear();
    adapterCount = 0;
    desktopMode = D3DDISPLAYMODE{};
    preselectedMode = 0;
}
