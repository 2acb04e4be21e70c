// The reader of in-memory dialog templates.
#include "platform/dialog/dialog_template_reader.h"

#include <cstdint>
#include <cstring>

#include "common/dialog_template_writer.h"

namespace dialog {
namespace {

// Walks the template's WORDs. The template carries no length, so the walk trusts the caller's
// memory as the dialog manager's contract does; strings are bounded all the same.
class TemplateCursor {
public:
    explicit TemplateCursor(const void* start) : p_(static_cast<const std::uint8_t*>(start)) {}

    WORD word() {
        WORD value;
        std::memcpy(&value, p_, sizeof value);
        p_ += sizeof value;
        return value;
    }
    template <class T>
    T read() {
        T value;
        std::memcpy(&value, p_, sizeof value);
        p_ += sizeof value;
        return value;
    }
    // A zero-terminated UTF-16 string, narrowed; characters past Latin-1 become '?'.
    bool text(std::string& out) {
        out.clear();
        for (WORD c = word(); c != 0; c = word()) {
            if (out.size() == kMaxTemplateString) return false;
            out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
        }
        return true;
    }
    // A name that may be an ordinal (0xFFFF then a WORD) instead of a string.
    bool nameOrOrdinal(std::string& name, WORD& ordinal) {
        ordinal = 0;
        const std::uint8_t* at = p_;
        if (word() == 0xFFFF) {
            ordinal = word();
            name.clear();
            return true;
        }
        p_ = at;
        return text(name);
    }
    void skip(std::size_t bytes) { p_ += bytes; }
    void alignToDword(const void* base) {
        const auto offset = static_cast<std::size_t>(p_ - static_cast<const std::uint8_t*>(base));
        p_ += (4 - offset % 4) % 4;
    }

private:
    const std::uint8_t* p_;
};

std::string predefinedClass(WORD ordinal) {
    switch (ordinal) {
    case kButtonClassOrdinal: return "Button";
    case kEditClassOrdinal: return "Edit";
    case kStaticClassOrdinal: return "Static";
    case kListBoxClassOrdinal: return "ListBox";
    case 0x0084: return "ScrollBar";
    case 0x0085: return "ComboBox";
    default: return {};
    }
}

}  // namespace

std::optional<TemplateDescription> readDialogTemplate(const DLGTEMPLATE* dialogTemplate) {
    if (!dialogTemplate) return std::nullopt;
    TemplateCursor in(dialogTemplate);
    const auto header = in.read<DLGTEMPLATE>();
    // The extended form starts with version 1 and signature 0xFFFF.
    if ((header.style & 0xFFFF) == 0x0001 && (header.style >> 16) == 0xFFFF) return std::nullopt;
    TemplateDescription out;
    out.style = header.style;
    out.exStyle = header.dwExtendedStyle;
    out.x = header.x;
    out.y = header.y;
    out.cx = header.cx;
    out.cy = header.cy;
    std::string name;
    WORD ordinal;
    if (!in.nameOrOrdinal(name, ordinal) || !name.empty() || ordinal != 0) return std::nullopt;
    if (!in.nameOrOrdinal(name, ordinal)) return std::nullopt;  // dialog class: ours either way
    if (!in.text(out.title)) return std::nullopt;
    if (out.style & DS_SETFONT) {
        out.pointSize = in.word();
        if (!in.text(out.fontName)) return std::nullopt;
    }
    out.items.reserve(header.cdit);
    for (WORD i = 0; i < header.cdit; ++i) {
        in.alignToDword(dialogTemplate);
        const auto entry = in.read<DLGITEMTEMPLATE>();
        ItemDescription item;
        item.style = entry.style;
        item.exStyle = entry.dwExtendedStyle;
        item.x = entry.x;
        item.y = entry.y;
        item.cx = entry.cx;
        item.cy = entry.cy;
        item.id = entry.id;
        if (!in.nameOrOrdinal(item.className, ordinal)) return std::nullopt;
        if (ordinal != 0) item.className = predefinedClass(ordinal);
        if (!in.nameOrOrdinal(item.text, ordinal)) return std::nullopt;
        in.skip(in.word());  // creation data, which no control of ours reads
        out.items.push_back(std::move(item));
    }
    return out;
}

}  // namespace dialog
