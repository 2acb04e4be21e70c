// Adapters and display modes: one adapter per display, shared by the interface objects and
// the devices made from them.
#pragma once

#include "platform/core/core_adapters.h"
#include "platform/gl/gl_probe.h"

#include <d3d8.h>

#include <memory>
#include <string>
#include <vector>

namespace platform_gl {

struct GlAdapter {
    int display = 0;
    std::string description;
    D3DDISPLAYMODE desktop{};
    std::vector<D3DDISPLAYMODE> modes;  // sorted by width, height, format, refresh rate
};

// What the window system says of one display that reports a desktop mode.
struct GlDisplay {
    int display = 0;
    std::string name;  // may be empty
    int x = 0, y = 0, width = 0, height = 0;  // its place on the desktop
    D3DDISPLAYMODE desktop{};
};

// The adapters for these displays (in SDL's order), with their descriptions; modes are left
// empty. A display that shares pixels with an earlier adapter's is left out: it either mirrors
// that one, or it is on another X screen, whose displays start at 0, 0 as well; SDL puts a
// window on the screen of the first display holding it, so it never reaches such a display.
// Each description names the renderer and the display, by SDL's name where that is the
// display's own, else by the name with its size and place.
std::vector<GlAdapter> adaptersFor(const std::string& renderer, const std::vector<GlDisplay>& displays);

// SDL's video subsystem, the probe and the adapter list; the subsystem is held until the last
// owner lets go. The platform's adapter rules answer over it.
class GlSystem final : public platform_core::AdapterBackend {
public:
    // Null, with the reason, when there is no display or no OpenGL 3.3 context.
    static std::shared_ptr<GlSystem> open(std::string& failure) noexcept;
    ~GlSystem();
    GlSystem(const GlSystem&) = delete;
    GlSystem& operator=(const GlSystem&) = delete;

    const GlProbe& probe() const noexcept { return probe_; }
    const GlAdapter* adapter(UINT ordinal) const noexcept;

    UINT adapterCount() const noexcept override { return UINT(adapters_.size()); }
    const char* driver() const noexcept override { return driver_.c_str(); }
    const char* description(UINT ordinal) const noexcept override;
    const D3DDISPLAYMODE& desktopMode(UINT ordinal) const noexcept override;
    std::span<const D3DDISPLAYMODE> modes(UINT ordinal) const noexcept override;
    // The probe's renderable formats, and A8R8G8B8, which every context renders.
    bool rendersColour(UINT ordinal, D3DFORMAT format) const noexcept override;
    bool makesTexture(D3DFORMAT format) const noexcept override;
    bool makesDepthStencil(UINT ordinal, D3DFORMAT format) const noexcept override;
    D3DCAPS8 caps(UINT ordinal) const noexcept override;

private:
    GlSystem() = default;
    GlProbe probe_;
    std::string driver_;
    std::vector<GlAdapter> adapters_;
};

// The modes offered on a desktop: the desktop mode itself plus the common 4:3, 5:4, 16:10 and
// 16:9 sizes from 640x480 up to the desktop's size, each in every renderable format (32-bit and
// one 16-bit format), all at the desktop's refresh rate (the monitor's mode never changes).
std::vector<D3DDISPLAYMODE> offeredModes(const D3DDISPLAYMODE& desktop,
                                         const std::vector<D3DFORMAT>& formats);

// A mode as a person reads it, "1024 x 768 at 60 Hz in X8R8G8B8" (no rate: "at any rate").
std::string describeMode(UINT width, UINT height, UINT refreshRate, D3DFORMAT format);
// An adapter's modes in one line: the sizes, then the rates (those the display knows) and the
// formats they come in.
std::string describeModes(const GlAdapter& adapter);

}  // namespace platform_gl
