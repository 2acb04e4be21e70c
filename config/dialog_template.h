// The dialog "MyDB" as one table of controls, and the in-memory dialog template built from it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

// Control ids of the dialog.
inline constexpr int kSaveButton = 100;
inline constexpr int kCancelButton = 101;
inline constexpr int kAdapterList = 102;
inline constexpr int kModeList = 103;
inline constexpr int kHardwareVertexProcessingBox = 104;
inline constexpr int kMipMappingBox = 105;
inline constexpr int kWBufferingBox = 106;
inline constexpr int kEnvironmentMappingBox = 107;
inline constexpr int kPointFilteringButton = 108;
inline constexpr int kLinearFilteringButton = 109;
inline constexpr int kAnisotropicFilteringButton = 110;
inline constexpr int kLowDetailButton = 111;
inline constexpr int kMediumDetailButton = 112;
inline constexpr int kHighDetailButton = 113;
inline constexpr int kNormalWavesButton = 114;
inline constexpr int kLargeWavesButton = 115;
inline constexpr int kVeryLargeWavesButton = 116;
// Labels and frames carry no id of their own.
inline constexpr WORD kNoId = 0xFFFF;

// One control: rectangle in dialog units, class as a predefined ordinal (0x0080 button...).
struct DialogItem {
    WORD id;
    WORD classOrdinal;
    const char* caption;
    DWORD style;
    short x, y, cx, cy;
};

struct DialogDescription {
    const char* name;
    const char* caption;
    const char* fontName;
    WORD pointSize;
    DWORD style;
    short x, y, cx, cy;
    std::span<const DialogItem> items;
};

// "MyDB", the tool's only dialog, controls in template order (which is also the tab order).
extern const DialogDescription kConfigDialog;

// A dialog template in the standard in-memory layout, DWORD-aligned as the dialog manager
// requires: the header, menu and class (none), title, font, then each control.
class DialogTemplateBuffer {
public:
    explicit DialogTemplateBuffer(const DialogDescription& description);
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
    std::size_t sizeInBytes() const { return words_.size() * sizeof(std::uint32_t); }

private:
    std::vector<std::uint32_t> words_;
};
