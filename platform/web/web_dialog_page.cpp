// The page's dialog: the controls laid out as the template places them, their state sent to the
// page after every input, and the page's input as clicks, item clicks and dialog keys.
#include "platform/web/web_dialog_page.h"

#include <emscripten.h>

#include <string>

namespace platform_web {
namespace {

using dialog::ControlKind;

// The template's font, MS Sans Serif at 8 points, on a 96 dpi screen; a list row as tall as
// the page draws it.
constexpr dialog::BaseUnits kUnits{6, 13};
constexpr int kListRowHeight = 16;

// What the page's dialog.nextInput() answers: the kind in the top byte, then the control's
// index, then a list item or a dialog key in the low 16 bits.
enum InputKind { kClick = 1, kClickItem = 2, kKey = 3 };

const char* kindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton: return "button";
    case ControlKind::CheckBox: return "check";
    case ControlKind::RadioButton: return "radio";
    case ControlKind::GroupBox: return "group";
    case ControlKind::Label: return "label";
    case ControlKind::ListBox: return "list";
    case ControlKind::Other: break;
    }
    return "other";
}

// The page's side: the page hands its dialog object to the module (Module.dialog); a page
// without one has no way to show the dialog.
EM_JS(int, pageHasDialog, (), { return typeof Module['dialog'] === 'object' ? 1 : 0; });

EM_JS(void, pageOpenDialog, (const char* title, int width, int height, int rowHeight), {
    Module['dialog'].open(UTF8ToString(title), width, height, rowHeight);
});

EM_JS(void, pageAddControl, (int index, int id, const char* kind, const char* text, int x, int y, int width, int height), {
    Module['dialog'].add(index, id, UTF8ToString(kind), UTF8ToString(text), x, y, width, height);
});

// The items of a list box come as one text, one item a line.
EM_JS(void, pageShowControl, (int index, int enabled, int checked, int focused, const char* items, int selection), {
    Module['dialog'].show(index, !!enabled, checked, !!focused, UTF8ToString(items), selection);
});

EM_JS(void, pageCloseDialog, (), { Module['dialog'].close(); });

EM_ASYNC_JS(int, pageNextInput, (), { return await Module['dialog'].nextInput(); });

void addControls(const dialog::DialogSession& session) {
    for (std::size_t i = 0; i < session.model.size(); ++i) {
        const dialog::Control& control = session.model.control(i);
        const dialog::ItemDescription& item = control.item;
        const RECT place = dialog::dialogUnitsToPixels(item.x, item.y, item.cx, item.cy, kUnits);
        pageAddControl(static_cast<int>(i), item.id, kindName(control.kind), item.text.c_str(), place.left, place.top,
                       place.right - place.left, place.bottom - place.top);
    }
}

void showControls(dialog::DialogManager& manager, const dialog::DialogSession& session) {
    std::string items;
    for (std::size_t i = 0; i < session.model.size(); ++i) {
        const dialog::Control& control = session.model.control(i);
        items.clear();
        for (const std::string& entry : control.items) {
            if (!items.empty()) items += '\n';
            items += entry;
        }
        pageShowControl(static_cast<int>(i), manager.enabled(session, i), static_cast<int>(control.check),
                        session.focus == i, items.c_str(),
                        control.kind == ControlKind::ListBox ? control.selection : -1);
    }
}

// Visible rows of a list box, for the page keys.
int pageRows(const dialog::DialogSession& session, std::size_t index) {
    const dialog::ItemDescription& item = session.model.control(index).item;
    const RECT place = dialog::dialogUnitsToPixels(item.x, item.y, item.cx, item.cy, kUnits);
    const int rows = (place.bottom - place.top) / kListRowHeight;
    return rows > 1 ? rows : 1;
}

void apply(dialog::DialogManager& manager, dialog::DialogSession& session, int input) {
    const int kind = (input >> 24) & 0xFF;
    const std::size_t index = static_cast<std::size_t>((input >> 16) & 0xFF);
    const int low = input & 0xFFFF;
    if (kind == kKey) {
        const auto key = static_cast<dialog::DialogKey>(low);
        const int rows = session.focus ? pageRows(session, *session.focus) : 1;
        manager.key(session, key, rows);
        return;
    }
    if (index >= session.model.size()) return;
    if (kind == kClick) manager.click(session, index);
    if (kind == kClickItem) manager.clickItem(session, index, low);
}

}  // namespace

bool pageShowsDialogs() noexcept { return pageHasDialog() != 0; }

void runPageDialog(dialog::DialogManager& manager, dialog::DialogSession& session) {
    const dialog::TemplateDescription& shape = session.model.description();
    const RECT frame = dialog::dialogUnitsToPixels(0, 0, shape.cx, shape.cy, kUnits);
    pageOpenDialog(shape.title.c_str(), frame.right, frame.bottom, kListRowHeight);
    addControls(session);
    while (!session.ended) {
        showControls(manager, session);
        apply(manager, session, pageNextInput());
    }
    pageCloseDialog();
}

}  // namespace platform_web
