// Writes a dialog template in the standard in-memory layout that DialogBoxIndirectParamA
// reads: the header with its title and font, then each control DWORD-aligned, classes given
// by their predefined ordinals (0x0080 button, 0x0082 static...). Strings are UTF-16; ours are
// plain ASCII.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

// The predefined control classes, by the ordinals that stand for them in a template.
inline constexpr WORD kButtonClassOrdinal = 0x0080;
inline constexpr WORD kEditClassOrdinal = 0x0081;
inline constexpr WORD kStaticClassOrdinal = 0x0082;
inline constexpr WORD kListBoxClassOrdinal = 0x0083;

class DialogTemplateWriter {
public:
    // No menu and the standard dialog class; the font only with DS_SETFONT in the style.
    void header(DWORD style, WORD controls, short x, short y, short cx, short cy, const char* title,
                WORD pointSize, const char* fontName) {
        DLGTEMPLATE h{};
        h.style = style;
        h.cdit = controls;
        h.x = x;
        h.y = y;
        h.cx = cx;
        h.cy = cy;
        raw(h);
        word(0);
        word(0);
        text(title);
        if (style & DS_SETFONT) {
            word(pointSize);
            text(fontName);
        }
    }

    void control(WORD id, WORD classOrdinal, const char* caption, DWORD style, short x, short y,
                 short cx, short cy) {
        alignToDword();
        DLGITEMTEMPLATE entry{};
        entry.style = style;
        entry.x = x;
        entry.y = y;
        entry.cx = cx;
        entry.cy = cy;
        entry.id = id;
        raw(entry);
        word(0xFFFF);
        word(classOrdinal);
        text(caption);
        word(0);  // no creation data
    }

    // The template as DWORDs, so that it starts DWORD-aligned in memory.
    std::vector<std::uint32_t> finish() {
        alignToDword();
        std::vector<std::uint32_t> words(bytes_.size() / sizeof(std::uint32_t));
        std::memcpy(words.data(), bytes_.data(), bytes_.size());
        return words;
    }

private:
    void word(WORD value) {
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void text(const char* value) {
        for (const char* c = value; *c; ++c) word(static_cast<unsigned char>(*c));
        word(0);
    }
    template <class T>
    void raw(const T& value) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes_.insert(bytes_.end(), p, p + sizeof value);
    }
    void alignToDword() {
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    }

    std::vector<std::uint8_t> bytes_;
};
