// Adapters from SDL displays, and the list of modes each offers.
#include "platform/gl/gl_adapters.h"

#include <SDL.h>

#include <algorithm>
#include <tuple>

namespace platform_gl {

namespace {

struct Size {
    UINT width, height;
};

// 4:3, 5:4, 16:10 and 16:9 sizes that monitors and games commonly use.
const Size kCommonSizes[] = {
    {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 960},  {1400, 1050},
    {1600, 1200}, {1920, 1440}, {2048, 1536}, {1280, 1024}, {2560, 2048}, {1280, 800},
    {1440, 900},  {1680, 1050}, {1920, 1200}, {2560, 1600}, {1280, 720},  {1366, 768},
    {1600, 900},  {1920, 1080}, {2560, 1440}, {3840, 2160},
};

D3DFORMAT formatOf(Uint32 sdlFormat) {
    switch (sdlFormat) {
    case SDL_PIXELFORMAT_RGB565: return D3DFMT_R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return D3DFMT_X1R5G5B5;
    default: return D3DFMT_X8R8G8B8;
    }
}

auto order(const D3DDISPLAYMODE& m) {
    return std::make_tuple(m.Width, m.Height, DWORD(m.Format), m.RefreshRate);
}

std::string describe(const std::string& renderer, int display) {
    std::string text = renderer;
    if (const char* name = SDL_GetDisplayName(display)) text += std::string(" on ") + name;
    if (text.size() > MAX_DEVICE_IDENTIFIER_STRING - 1) text.resize(MAX_DEVICE_IDENTIFIER_STRING - 1);
    return text;
}

}  // namespace

std::vector<D3DDISPLAYMODE> offeredModes(const D3DDISPLAYMODE& desktop,
                                         const std::vector<D3DFORMAT>& formats) {
    std::vector<D3DDISPLAYMODE> modes{desktop};
    for (const Size& size : kCommonSizes) {
        if (size.width > desktop.Width || size.height > desktop.Height) continue;
        for (D3DFORMAT format : formats)
            modes.push_back({size.width, size.height, desktop.RefreshRate, format});
    }
    std::sort(modes.begin(), modes.end(),
              [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) { return order(a) < order(b); });
    modes.erase(std::unique(modes.begin(), modes.end(),
                            [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
                                return order(a) == order(b);
                            }),
                modes.end());
    return modes;
}

std::shared_ptr<GlSystem> GlSystem::open(std::string& failure) noexcept {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    try {
        std::shared_ptr<GlSystem> system(new GlSystem);  // from here on it quits the subsystem
        if (!probeGl(system->probe_, failure)) return nullptr;
        int displays = SDL_GetNumVideoDisplays();
        for (int display = 0; display < displays; ++display) {
            SDL_DisplayMode mode;
            if (SDL_GetDesktopDisplayMode(display, &mode) != 0) continue;
            GlAdapter adapter;
            adapter.display = display;
            adapter.description = describe(system->probe_.renderer, display);
            adapter.desktop = {UINT(mode.w), UINT(mode.h), UINT(std::max(mode.refresh_rate, 0)),
                               formatOf(mode.format)};
            adapter.modes = offeredModes(adapter.desktop, system->probe_.backBufferFormats);
            system->adapters_.push_back(std::move(adapter));
        }
        if (system->adapters_.empty()) {
            failure = "no display reports a desktop mode";
            return nullptr;
        }
        return system;
    } catch (...) {
        failure = "out of memory while listing adapters";
        return nullptr;
    }
}

GlSystem::~GlSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

const GlAdapter* GlSystem::adapter(UINT ordinal) const noexcept {
    return ordinal < adapters_.size() ? &adapters_[ordinal] : nullptr;
}

bool GlSystem::isModeFormat(UINT ordinal, D3DFORMAT format) const noexcept {
    const GlAdapter* a = adapter(ordinal);
    return a && std::any_of(a->modes.begin(), a->modes.end(),
                            [&](const D3DDISPLAYMODE& m) { return m.Format == format; });
}

bool GlSystem::isBackBufferFormat(D3DFORMAT format) const noexcept {
    const std::vector<D3DFORMAT>& formats = probe_.backBufferFormats;
    if (format == D3DFMT_A8R8G8B8) return true;
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

bool GlSystem::offersMode(UINT ordinal, UINT width, UINT height, D3DFORMAT format,
                          UINT refreshRate) const noexcept {
    const GlAdapter* a = adapter(ordinal);
    if (!a) return false;
    // An A8R8G8B8 back buffer goes with an X8R8G8B8 display mode.
    D3DFORMAT modeFormat = format == D3DFMT_A8R8G8B8 ? D3DFMT_X8R8G8B8 : format;
    return std::any_of(a->modes.begin(), a->modes.end(), [&](const D3DDISPLAYMODE& m) {
        return m.Width == width && m.Height == height && m.Format == modeFormat &&
               (refreshRate == 0 || m.RefreshRate == refreshRate);
    });
}

}  // namespace platform_gl
