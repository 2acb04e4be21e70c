// The state and rules of a dialog's controls, shared by every dialog manager of the platform
// layer: list boxes, buttons, radio groups, tab order and the dialog keys.
#pragma once

#include "platform/dialog/dialog_template_reader.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dialog {

// LB_ERRSPACE: a list box out of memory.
inline constexpr LRESULT kListBoxNoSpace = -2;

enum class ControlKind { PushButton, CheckBox, RadioButton, GroupBox, Label, ListBox, Other };

struct Control {
    ItemDescription item;  // its style changes as Windows changes it (radio tab stops)
    ControlKind kind = ControlKind::Other;
    bool automatic = false;  // BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON
    UINT check = BST_UNCHECKED;
    std::vector<std::string> items;  // list boxes
    int selection = LB_ERR;          // list boxes
};

// A WM_COMMAND for the dialog procedure: control id, notification code, and the index of the
// control it comes from (none for IDOK or IDCANCEL without such a control).
struct Notification {
    int id;
    WORD code;
    std::optional<std::size_t> control;
};

enum class DialogKey { Tab, BackTab, Up, Down, Left, Right, Home, End, PageUp, PageDown, Space, Enter, Escape };

struct KeyResult {
    std::optional<std::size_t> focus;  // the control that has the focus afterwards
    std::optional<Notification> notification;
};

// Whether a control is enabled now; the window registry of the platform layer knows that.
using EnabledTest = std::function<bool(std::size_t index)>;

class DialogModel {
public:
    explicit DialogModel(TemplateDescription description);

    const TemplateDescription& description() const { return description_; }
    std::size_t size() const { return controls_.size(); }
    Control& control(std::size_t index) { return controls_[index]; }
    const Control& control(std::size_t index) const { return controls_[index]; }
    std::optional<std::size_t> indexOf(int id) const;

    // A message sent to a control (LB_*, BM_*); the control's own answer. A list that cannot
    // grow answers kListBoxNoSpace.
    LRESULT message(std::size_t index, UINT message, WPARAM wParam, LPARAM lParam);

    // What a click on an enabled control does to it, and the notification it sends: an
    // automatic check box toggles, an automatic radio button checks itself and clears the
    // others of its group. Labels and group boxes send nothing.
    std::optional<Notification> click(std::size_t index);
    // A click on an item of a list box selects it.
    std::optional<Notification> clickItem(std::size_t index, int item);

    // The controls of the group that holds `index`: from the control that starts the group
    // (WS_GROUP, or the first control) up to the next start, in template order.
    std::vector<std::size_t> groupOf(std::size_t index) const;
    // Checks `checkId` and clears every other button whose id lies in [firstId, lastId].
    bool checkRadioButton(int firstId, int lastId, int checkId);

    // Whether a click gives the control the focus: labels and group boxes never take it from
    // the mouse, whatever their style says.
    bool canTakeFocus(std::size_t index) const;
    // The control that gets the focus when the dialog opens: the first tab stop.
    std::optional<std::size_t> firstTabStop(const EnabledTest& enabled) const;
    // The keys as the system's dialogs take them. Tab and Shift+Tab walk the visible, enabled
    // controls with WS_TABSTOP in template order, wrapping, group boxes and labels included.
    // A list box keeps the arrows, Home, End and the page keys for its selection; elsewhere
    // the arrows walk the visible, enabled controls of the focused one's group, wrapping
    // inside it, and a radio button they land on unchecked is clicked. Space presses the
    // focused button, Enter sends the default button's command (IDOK when there is none) and
    // Escape sends IDCANCEL; on a group box or a label only the moving keys do anything.
    KeyResult key(std::optional<std::size_t> focus, DialogKey key, int pageRows,
                  const EnabledTest& enabled);
    // The command the frame's close sends: IDCANCEL, as Escape.
    Notification cancelCommand() const;

private:
    LRESULT answer(std::size_t index, UINT message, WPARAM wParam, LPARAM lParam);
    bool focusable(std::size_t index, const EnabledTest& enabled) const;
    std::optional<std::size_t> nextTabStop(std::optional<std::size_t> from, bool backwards,
                                           const EnabledTest& enabled) const;
    std::optional<Notification> moveInList(std::size_t index, DialogKey key, int pageRows);
    // The next visible, enabled control of the group after `from`, or `from` when there is none.
    std::size_t nextInGroup(std::size_t from, bool backwards, const EnabledTest& enabled) const;
    KeyResult moveInGroup(std::size_t index, bool backwards, const EnabledTest& enabled);
    std::optional<Notification> command(int id) const;
    void setCheck(Control& control, UINT check);

    TemplateDescription description_;
    std::vector<Control> controls_;
};

// Dialog units to pixels: a horizontal unit is a quarter of the font's average character
// width, a vertical unit an eighth of its height.
struct BaseUnits {
    int x;
    int y;
};
RECT dialogUnitsToPixels(short x, short y, short cx, short cy, BaseUnits units);

}  // namespace dialog
