// The dialog's scale: which of the desktop's sources decides, and how each is read.
#include "platform/sdl/sdl_dialog_scale.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform_sdl::SdlScaleSources;

struct ScaleRow {
    const char* name;
    // In order: the X resource text, GDK_SCALE, QT_SCALE_FACTOR, the dots per inch from the
    // physical size, and the screen's rows. Fields a row leaves out take their defaults.
    SdlScaleSources sources;
    // Dots per inch are divided by 96 and rows by 1080, then rounded to the nearest quarter and
    // held within 1 to 4. So 110 dpi gives 1.146 and becomes 1.25, 1440 rows give 1.333 and become
    // 1.25, and 960 dpi gives 10 and becomes 4.
    float scale;
};

// A 1080-row screen says 1 by its height, so a row whose source is ignored gives 1.
const ScaleRow kScaleRows[] = {
    {"Xft.dpi decides over every other source", {"Xft.dpi:\t192\n", "1", "3", 96, 1080}, 2.0f},
    {"Xft.dpi among other resources", {"*customization:\t-color\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n"}, 1.5f},
    {"Xft.dpi with spaces around the colon and no line end", {"Xcursor.size: 24\n Xft.dpi : 120"}, 1.25f},
    {"Xft.dpi says 96 on a tall screen", {"Xft.dpi:\t96\n", nullptr, nullptr, 0, 2160}, 1.0f},
    {"the last Xft.dpi counts", {"Xft.dpi:\t96\nXft.dpi:\t192\n"}, 2.0f},
    {"a commented-out Xft.dpi is none", {"!Xft.dpi:\t192\n", nullptr, nullptr, 0, 1080}, 1.0f},
    {"a resource of another name is not Xft.dpi", {"Xft.dpix:\t192\n*dpi:\t192\n", nullptr, nullptr, 0, 1080}, 1.0f},
    {"an Xft.dpi that is no number falls through to GDK_SCALE", {"Xft.dpi:\tlarge\n", "2"}, 2.0f},
    {"a negative Xft.dpi falls through to QT_SCALE_FACTOR", {"Xft.dpi:\t-192\n", nullptr, "1.5"}, 1.5f},
    {"GDK_SCALE without Xft.dpi", {"", "2", nullptr, 96, 1080}, 2.0f},
    {"GDK_SCALE comes before QT_SCALE_FACTOR", {"", "3", "1.5"}, 3.0f},
    {"GDK_SCALE must be a whole number", {"", "1.5", nullptr, 0, 1080}, 1.0f},
    {"GDK_SCALE 0 falls through to QT_SCALE_FACTOR", {"", "0", "2"}, 2.0f},
    {"QT_SCALE_FACTOR without the others", {"", nullptr, "1.75", 96, 1080}, 1.75f},
    {"a QT_SCALE_FACTOR of junk falls through to the physical size", {"", nullptr, "big", 192, 1080}, 2.0f},
    {"the physical size without the others", {"", nullptr, nullptr, 144, 1080}, 1.5f},
    {"an empty variable says nothing", {"", "", "", 0, 2160}, 2.0f},
    {"without any source a 2160-row screen is 2", {"", nullptr, nullptr, 0, 2160}, 2.0f},
    {"without any source a 1440-row screen is 1.25", {"", nullptr, nullptr, 0, 1440}, 1.25f},
    {"nothing at all is 1", {}, 1.0f},
    {"scales go in quarter steps", {"Xft.dpi:\t110\n"}, 1.25f},
    {"a scale below 1 is 1", {"Xft.dpi:\t72\n"}, 1.0f},
    {"a scale above 4 is 4", {"Xft.dpi:\t960\n"}, 4.0f},
};

TEST(SdlDialogScale, TheFirstSourceThatSaysAScaleDecides) {
    for (const ScaleRow& row : kScaleRows) {
        SCOPED_TRACE(row.name);
        // Exact comparison of floats is sound here, because quarters have exact binary values.
        EXPECT_EQ(platform_sdl::dialogScale(row.sources), row.scale);
    }
}

TEST(SdlDialogScale, XftDpiIsReadAsANumber) {
    // The value comes back as written, a fraction included: rounding to quarter steps belongs to
    // dialogScale.
    EXPECT_EQ(platform_sdl::xftDpi("Xft.dpi:\t96.5\n"), std::optional<float>(96.5f));
    // Text after the number refuses the whole value; the leading 192 is not used.
    EXPECT_EQ(platform_sdl::xftDpi("Xft.dpi:\t192 dots\n"), std::nullopt);
    // The C library's number parsing accepts "inf", so a successful parse is not enough: the value
    // must be finite too.
    EXPECT_EQ(platform_sdl::xftDpi("Xft.dpi:\tinf\n"), std::nullopt);
    // A name without a value gives no number, the same answer as having no resources at all.
    EXPECT_EQ(platform_sdl::xftDpi("Xft.dpi:\n"), std::nullopt);
    EXPECT_EQ(platform_sdl::xftDpi(""), std::nullopt);
}

}  // namespace
