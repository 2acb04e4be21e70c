// D3DCAPS8 of the platform's devices: fixed for what the fixed function implements, limits
// from the backend.
#include "platform/core/core_caps.h"

#include <algorithm>

namespace platform_core {

// Fills a capability record from constants and the limits passed in, without calling a device, so
// equal arguments give equal answers. The limits decide texture size, anisotropy, border
// addressing, LOD bias and the number of simultaneous textures; the rest is the same for every
// backend. A program reads these bits to choose its render states, so a bit set here has to be
// matched by what the drawing code can do.
D3DCAPS8 deviceCaps(const DeviceLimits& limits, UINT adapter) noexcept {
    // Decided once, because the raster bit, the two filter bits and MaxAnisotropy must agree. A
    // limit of 1 means plain filtering, so support starts at 2.
    const bool anisotropic = limits.maxAnisotropy >= 2.0f;
    // Zeroed first, so a field not assigned below reports no support, as the cube and volume
    // texture filters do.
    D3DCAPS8 caps{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.AdapterOrdinal = adapter;
    caps.Caps2 = D3DCAPS2_CANRENDERWINDOWED;
    caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    caps.DevCaps = D3DDEVCAPS_EXECUTESYSTEMMEMORY | D3DDEVCAPS_EXECUTEVIDEOMEMORY |
                   D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_TLVERTEXVIDEOMEMORY |
                   D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_DRAWPRIMTLVERTEX |
                   D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2 |
                   D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT |
                   D3DDEVCAPS_HWRASTERIZATION;
    caps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                             D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE |
                             D3DPMISCCAPS_BLENDOP;
    caps.RasterCaps = D3DPRASTERCAPS_ZTEST | (limits.lodBias ? D3DPRASTERCAPS_MIPMAPLODBIAS : 0) |
                      D3DPRASTERCAPS_WBUFFER | D3DPRASTERCAPS_COLORPERSPECTIVE |
                      (anisotropic ? D3DPRASTERCAPS_ANISOTROPY : 0);
    // One bit for each of the eight comparison functions, from never to always.
    caps.ZCmpCaps = 0xFF;
    caps.AlphaCmpCaps = 0xFF;
    caps.SrcBlendCaps = 0x1FFF;
    // The ten factors from zero to inverse destination colour. The source mask has three more
    // bits: saturated source alpha and the two that set both factors.
    caps.DestBlendCaps = 0x03FF;
    caps.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB |
                     D3DPSHADECAPS_ALPHAGOURAUDBLEND;
    // Neither the power-of-two nor the square-only bit is set, which tells callers that textures
    // may have other dimensions.
    caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA |
                       D3DPTEXTURECAPS_PROJECTED | D3DPTEXTURECAPS_MIPMAP;
    caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                             D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR |
                             D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    if (anisotropic)
        caps.TextureFilterCaps |= D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC;
    caps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR |
                              D3DPTADDRESSCAPS_CLAMP | (limits.borderClamp ? D3DPTADDRESSCAPS_BORDER : 0) |
                              D3DPTADDRESSCAPS_INDEPENDENTUV;
    caps.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND |
                    D3DLINECAPS_ALPHACMP;
    caps.MaxTextureWidth = DWORD(limits.maxTextureSize);
    caps.MaxTextureHeight = DWORD(limits.maxTextureSize);
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = DWORD(limits.maxTextureSize);
    // The fraction is cut off, so 16.0 reports 16, while 1.5 fails the test above and reports 1.
    caps.MaxAnisotropy = anisotropic ? DWORD(limits.maxAnisotropy) : 1;
    caps.MaxVertexW = 1e10f;
    caps.GuardBandLeft = -32768.0f;
    caps.GuardBandTop = -32768.0f;
    caps.GuardBandRight = 32768.0f;
    caps.GuardBandBottom = 32768.0f;
    caps.StencilCaps = 0xFF;
    caps.FVFCaps = 8;
    caps.TextureOpCaps = kTextureOpCaps;
    caps.MaxTextureBlendStages = kTextureStages;
    // Kept between 1 and the stage count: a backend with 16 units reports 8, and one left at 0
    // reports 1. The cast gives std::clamp three arguments of one type.
    caps.MaxSimultaneousTextures = DWORD(std::clamp(limits.maxTextureUnits, 1, int(kTextureStages)));
    caps.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 |
                                D3DVTXPCAPS_DIRECTIONALLIGHTS | D3DVTXPCAPS_POSITIONALLIGHTS |
                                D3DVTXPCAPS_LOCALVIEWER;
    caps.MaxActiveLights = kMaxActiveLights;
    caps.MaxPointSize = 1.0f;
    caps.MaxPrimitiveCount = 0xFFFFF;
    caps.MaxVertexIndex = 0xFFFFFF;
    caps.MaxStreams = 1;
    caps.MaxStreamStride = 256;
    // Version 0.0 announces no programmable vertex shaders, and the next line says the same for
    // pixel shaders, so callers keep to the fixed function.
    caps.VertexShaderVersion = D3DVS_VERSION(0, 0);
    caps.PixelShaderVersion = D3DPS_VERSION(0, 0);
    caps.MaxPixelShaderValue = 1.0f;
    return caps;
}

}  // namespace platform_core
