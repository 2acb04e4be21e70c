// The scale a dialog is drawn at, taken from what the desktop sets, in the order toolkits
// take it.
#pragma once

#include <optional>
#include <string_view>

namespace platform_sdl {

// What the desktop tells of its scale; an empty or null source says nothing.
struct SdlScaleSources {
    std::string_view resources;           // the X resources (RESOURCE_MANAGER)
    const char* gdkScale = nullptr;       // GDK_SCALE
    const char* qtScaleFactor = nullptr;  // QT_SCALE_FACTOR
    float physicalDpi = 0.0f;             // from the screen's size in millimetres
    int screenHeight = 0;                 // rows of the screen
};

// The scale against 96 dpi, in quarter steps from 1 to 4: from "Xft.dpi" among the X
// resources, else a whole GDK_SCALE of 1 or more, else a positive QT_SCALE_FACTOR, else the
// screen's physical DPI; where none says anything (as under Xvfb), the screen's height
// decides: 1080 rows and less are 1, 2160 rows are 2.
float dialogScale(const SdlScaleSources& sources);

// The last "Xft.dpi" of the X resources when it is a positive number.
std::optional<float> xftDpi(std::string_view resources);

}  // namespace platform_sdl
