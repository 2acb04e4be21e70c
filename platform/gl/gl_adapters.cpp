// Adapters from the displays a window can be put on, and the list of modes each offers.
#include "platform/gl/gl_adapters.h"

#include "platform/gl/gl_caps.h"
#include "platform/gl/gl_formats.h"
#include "platform/gl/gl_host.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace platform_gl {

namespace {

// Turns the displays found by the window system into adapters and gives each a sorted list of
// modes. GlSystem::open drives it in a fixed order: the host is opened, OpenGL is probed,
// adaptersFor picks and names the displays, and offeredModes fills each adapter from its desktop
// mode and the probe's back buffer formats. After that the adapter list stays as it is, so the
// query methods just read it by ordinal. The text helpers at the end put modes into words for
// messages.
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

// The one key that both the sort and the duplicate removal in offeredModes use. Format comes
// before the rate here, although D3DDISPLAYMODE stores the rate first.
auto order(const D3DDISPLAYMODE& m) {
    return std::make_tuple(m.Width, m.Height, DWORD(m.Format), m.RefreshRate);
}

// Edges are half-open, so displays that merely touch do not overlap: with one at x 0 and width
// 1920 and the next at x 1920, the test 1920 < 1920 fails.
bool overlap(const GlDisplay& a, const GlDisplay& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Display indices start at 0 and the made-up names at 1, so an unnamed display 0 becomes "display
// 1".
std::string nameOf(const GlDisplay& d) {
    return d.name.empty() ? "display " + std::to_string(d.display + 1) : d.name;
}

// The renderer gives way where the text would not fit, so that the display's part stays whole.
std::string describe(const std::string& renderer, const std::string& place) {
    // One character is kept back for the terminating zero of a fixed-size identifier field. With a
    // 20-character place text the renderer keeps at most room - 20 characters, and none once the
    // place fills the room.
    const size_t room = MAX_DEVICE_IDENTIFIER_STRING - 1;
    std::string text = " on " + place;
    if (text.size() > room) text.resize(room);
    return renderer.substr(0, room - text.size()) + text;
}

}  // namespace

std::vector<GlAdapter> adaptersFor(const std::string& renderer, const std::vector<GlDisplay>& displays) {
    // Points into the caller's vector, which must stay unchanged until the adapters are built.
    std::vector<const GlDisplay*> offered;
    for (const GlDisplay& d : displays) {
        if (d.width <= 0 || d.height <= 0) continue;
        // The first display in the list wins its pixels; a later one is compared with the displays
        // already kept, not with those that were skipped.
        if (std::none_of(offered.begin(), offered.end(), [&](const GlDisplay* o) { return overlap(*o, d); }))
            offered.push_back(&d);
    }
    std::vector<GlAdapter> adapters;
    for (const GlDisplay* d : offered) {
        const std::string name = nameOf(*d);
        // The count includes the display itself, so a name is shared only from two upwards. Kept
        // displays never overlap, so size and place tell namesakes apart, as in "Panel (1920 x
        // 1080 at 1920, 0)".
        const bool shared = std::count_if(offered.begin(), offered.end(),
                                          [&](const GlDisplay* o) { return nameOf(*o) == name; }) > 1;
        std::string place = name;
        if (shared)
            place += " (" + std::to_string(d->width) + " x " + std::to_string(d->height) + " at " +
                     std::to_string(d->x) + ", " + std::to_string(d->y) + ")";
        GlAdapter adapter;
        // The window system's index is stored because it can differ from the adapter's ordinal: if
        // display 0 is skipped, adapter 0 stands for display 1.
        adapter.display = d->display;
        adapter.description = describe(renderer, place);
        adapter.desktop = d->desktop;
        adapters.push_back(std::move(adapter));
    }
    return adapters;
}

std::vector<D3DDISPLAYMODE> offeredModes(const D3DDISPLAYMODE& desktop,
                                         const std::vector<D3DFORMAT>& formats) {
    // Starting with the desktop mode keeps the list from ever being empty, even when no common
    // size fits or no format is given.
    std::vector<D3DDISPLAYMODE> modes{desktop};
    for (const Size& size : kCommonSizes) {
        // Both sides must fit: a 1366 x 768 desktop gets 1280 x 720 but not 1280 x 800.
        if (size.width > desktop.Width || size.height > desktop.Height) continue;
        for (D3DFORMAT format : formats)
            modes.push_back({size.width, size.height, desktop.RefreshRate, format});
    }
    // std::unique drops only neighbours that are equal, so the sort has to come first and use the
    // same key. A 1920 x 1080 desktop whose format is in the list yields that mode twice, and one
    // copy goes.
    std::sort(modes.begin(), modes.end(),
              [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) { return order(a) < order(b); });
    modes.erase(std::unique(modes.begin(), modes.end(),
                            [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
                                return order(a) == order(b);
                            }),
                modes.end());
    return modes;
}

namespace {

std::string formatName(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8: return "A8R8G8B8";
    case D3DFMT_X8R8G8B8: return "X8R8G8B8";
    case D3DFMT_R5G6B5: return "R5G6B5";
    case D3DFMT_X1R5G5B5: return "X1R5G5B5";
    // A format without a name here is shown by its number, so D3DFMT_A4R4G4B4 reads "format 26".
    default: return "format " + std::to_string(format);
    }
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        // With three items, i = 1 gets a comma and i = 2, where i + 1 equals the size, gets "and".
        // An empty list gives an empty string.
        if (i > 0) out += i + 1 == items.size() ? " and " : ", ";
        out += items[i];
    }
    return out;
}

// Keeps the order of first appearance, so sizes come out ascending when the modes are sorted. The
// search is linear, which suits short lists.
void addOnce(std::vector<std::string>& items, const std::string& item) {
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

}  // namespace

std::string describeMode(UINT width, UINT height, UINT refreshRate, D3DFORMAT format) {
    const std::string rate = refreshRate ? "at " + std::to_string(refreshRate) + " Hz" : "at any rate";
    return std::to_string(width) + " x " + std::to_string(height) + " " + rate + " in " + formatName(format);
}

std::string describeModes(const GlAdapter& adapter) {
    std::vector<std::string> sizes, rates, formats;
    for (const D3DDISPLAYMODE& mode : adapter.modes) {
        addOnce(sizes, std::to_string(mode.Width) + " x " + std::to_string(mode.Height));
        // A display that does not know its rate (Xvfb) says 0.
        if (mode.RefreshRate) addOnce(rates, std::to_string(mode.RefreshRate) + " Hz");
        addOnce(formats, formatName(mode.Format));
    }
    // The rate part vanishes when no mode has one; otherwise a line reads like "640 x 480 and 800
    // x 600, at 60 Hz, in X8R8G8B8".
    return listed(sizes) + (rates.empty() ? "" : ", at " + listed(rates)) + ", in " + listed(formats);
}

std::shared_ptr<GlSystem> GlSystem::open(std::string& failure) noexcept {
    if (!openHost(failure)) return nullptr;
    try {
        // The constructor is private, so std::make_shared could not reach it. Each later return or
        // exception destroys the object, and its destructor closes the host.
        std::shared_ptr<GlSystem> system(new GlSystem);  // from here on it quits the subsystem
        if (!probeGl(system->probe_, failure)) return nullptr;
        system->driver_ = "OpenGL " + system->probe_.version;
        system->adapters_ = adaptersFor(system->probe_.renderer, hostDisplays());
        for (GlAdapter& adapter : system->adapters_)
            adapter.modes = offeredModes(adapter.desktop, system->probe_.backBufferFormats);
        if (system->adapters_.empty()) {
            failure = "no display reports a desktop mode and a place on the desktop";
            return nullptr;
        }
        return system;
    } catch (...) {
        failure = "out of memory while listing adapters";
        return nullptr;
    }
}

GlSystem::~GlSystem() { closeHost(); }

// The one lookup that checks the ordinal. The pointer is into adapters_ and lasts as long as the
// GlSystem does.
const GlAdapter* GlSystem::adapter(UINT ordinal) const noexcept {
    return ordinal < adapters_.size() ? &adapters_[ordinal] : nullptr;
}

// Here and in the two lookups below, the ordinal must be less than adapterCount(); what they
// return refers to memory this object owns.
const char* GlSystem::description(UINT ordinal) const noexcept { return adapters_[ordinal].description.c_str(); }

const D3DDISPLAYMODE& GlSystem::desktopMode(UINT ordinal) const noexcept { return adapters_[ordinal].desktop; }

std::span<const D3DDISPLAYMODE> GlSystem::modes(UINT ordinal) const noexcept { return adapters_[ordinal].modes; }

// The ordinal is ignored because a single probe answers for all adapters.
bool GlSystem::rendersColour(UINT, D3DFORMAT format) const noexcept {
    const std::vector<D3DFORMAT>& formats = probe_.backBufferFormats;
    return format == D3DFMT_A8R8G8B8 || std::find(formats.begin(), formats.end(), format) != formats.end();
}

bool GlSystem::makesTexture(D3DFORMAT format) const noexcept { return textureFormat(format) != nullptr; }

bool GlSystem::makesDepthStencil(UINT, D3DFORMAT format) const noexcept { return depthInternalFormat(format) != 0; }

D3DCAPS8 GlSystem::caps(UINT ordinal) const noexcept { return capsFor(probe_, ordinal); }

}  // namespace platform_gl
