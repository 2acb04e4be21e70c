// Reads an in-memory dialog template (DLGTEMPLATE and its controls) into plain values.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace dialog {

struct ItemDescription {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;  // the template's WORD id
    std::string className;  // "Button", "Edit", "Static", "ListBox", ... or the template's name
    std::string text;       // empty for a resource ordinal
};

struct TemplateDescription {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string title;
    WORD pointSize = 0;  // with DS_SETFONT only
    std::string fontName;
    std::vector<ItemDescription> items;
};

// Reads a standard template: header, menu, class, title, font when DS_SETFONT, then each
// DWORD-aligned control with class, title and creation data. Strings longer than the limit
// below, a menu, or the extended template form are refused (nullopt): the config tool uses
// none of them, and a long string means the pointer is not a template.
std::optional<TemplateDescription> readDialogTemplate(const DLGTEMPLATE* dialogTemplate);

inline constexpr std::size_t kMaxTemplateString = 4096;

}  // namespace dialog
