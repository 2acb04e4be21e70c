// Prints what the config tool's survey finds on this machine's Direct3D, for the end-to-end
// tests to expect in d3d.ini: per adapter one line of
//   ordinal selected-mode(W H R F) depth canLinear canAnisotropic canHW canMip canW canEnv
//   lights blendSrc blendDest blendDestSrc maxTextureW maxTextureH first-listed-mode(W H R F)
//   its-depth
// where the selected mode is the one the dialog opens on.
#include "config/adapter_survey.h"
#include "config/config_dialog.h"

#include <cstdio>

namespace {

void printMode(const D3DDISPLAYMODE& m) {
    std::printf(" %u %u %u %d", m.Width, m.Height, m.RefreshRate, static_cast<int>(m.Format));
}

int firstListed(const AdapterInfo& info) {
    char label[64];
    for (std::uint32_t k = 0; k < info.modeCount; ++k)
        if (modeLabel(info.modes[k], label, sizeof label)) return static_cast<int>(k);
    return -1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (!d3d || FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktopMode))) return 1;
    if (const char* failure = surveyAdapters()) {
        std::fprintf(stderr, "%s\n", failure);
        return 1;
    }
    for (std::uint32_t i = 0; i < adapterCount; ++i) {
        const AdapterInfo& a = adapterTable[i];
        const int first = firstListed(a);
        if (preselectedMode >= a.modeCount || first < 0) return 1;
        std::printf("%u", i);
        printMode(a.modes[preselectedMode]);
        std::printf(" %d %d %d %d %d %d %d %d %d %d %d %u %u", static_cast<int>(a.modeDepthFormats[preselectedMode]),
                    a.canLinear, a.canAnisotropic, a.canHardwareVertexProcessing, a.canMipMap, a.canWBuffer,
                    a.canEnvironmentMap, a.hasHardwareLights, a.hasBlendSrcColor, a.hasBlendDestColor,
                    a.hasBlendDestSrcColor, a.maxTextureWidth, a.maxTextureHeight);
        printMode(a.modes[first]);
        std::printf(" %d\n", static_cast<int>(a.modeDepthFormats[first]));
    }
    d3d->Release();
    return 0;
}
