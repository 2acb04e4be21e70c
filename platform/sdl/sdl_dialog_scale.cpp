// The dialog's scale from the X resources, the toolkits' variables or the screen.
#include "platform/sdl/sdl_dialog_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform_sdl {
namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    // A character outside the set exists by now, so the last search cannot fail; " 96\r" gives
    // "96".
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A whole text as one number of type T, or nothing.
template <typename T>
std::optional<T> number(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over after the number fails the parse, so "96dpi" is refused rather than read as
    // 96.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> positive(std::optional<float> value) {
    // from_chars also accepts "inf" and "nan" for a float, which would otherwise reach the scale
    // arithmetic.
    if (value && std::isfinite(*value) && *value > 0.0f) return value;
    return std::nullopt;
}

std::optional<float> gdkScale(const char* text) {
    if (!text) return std::nullopt;
    // Parsed as an integer, "1.5" stops at the point and counts as unset, so the next source is
    // tried.
    const std::optional<int> scale = number<int>(trimmed(text));
    if (!scale || *scale < 1) return std::nullopt;
    return static_cast<float>(*scale);
}

std::optional<float> qtScaleFactor(const char* text) {
    if (!text) return std::nullopt;
    return positive(number<float>(trimmed(text)));
}

}  // namespace

std::optional<float> xftDpi(std::string_view resources) {
    std::optional<float> dpi;
    while (!resources.empty()) {
        // A last line without a newline gives npos, cut here to the text's length.
        const size_t end = std::min(resources.find('\n'), resources.size());
        const std::string_view line = trimmed(resources.substr(0, end));
        // Steps past the newline, but never past the end, where remove_prefix would be undefined.
        resources.remove_prefix(std::min(end + 1, resources.size()));
        const size_t colon = line.find(':');
        if (line.empty() || line[0] == '!' || colon == std::string_view::npos) continue;
        if (trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
        // A later valid entry replaces an earlier one; a malformed or non-positive one leaves it
        // standing.
        if (const std::optional<float> value = positive(number<float>(trimmed(line.substr(colon + 1)))))
            dpi = value;
    }
    return dpi;
}

float dialogScale(const SdlScaleSources& sources) {
    float scale = 1.0f;
    if (const std::optional<float> dpi = xftDpi(sources.resources))
        scale = *dpi / 96.0f;
    else if (const std::optional<float> gdk = gdkScale(sources.gdkScale))
        scale = *gdk;
    else if (const std::optional<float> qt = qtScaleFactor(sources.qtScaleFactor))
        scale = *qt;
    else if (sources.physicalDpi > 0.0f)
        scale = sources.physicalDpi / 96.0f;
    else if (sources.screenHeight > 0)
        scale = static_cast<float>(sources.screenHeight) / 1080.0f;
    // Rounds to the nearest quarter, then clamps: 110 dpi is 1.146, times 4 is 4.58, rounded 5, so
    // 1.25; 72 dpi gives 0.75, raised to 1.
    return std::clamp(std::round(scale * 4.0f) / 4.0f, 1.0f, 4.0f);
}

}  // namespace platform_sdl
