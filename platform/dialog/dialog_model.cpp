// The rules of dialog controls: list boxes, buttons, radio groups, tab order and dialog keys.
#include "platform/dialog/dialog_model.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <strings.h>

namespace dialog {
namespace {

// Turns the items of a dialog template into controls and works out what messages, clicks and keys
// do to them, without touching a window: the caller gets back a focus index and a WM_COMMAND to
// deliver. The constructor classifies each item once, and that kind then steers the other methods.
// Key presses pick a control through tab order or group and may end in the same click code as the
// mouse, changing the check marks and selections that control messages read and set. Controls are
// addressed by their index in template order, which is not range-checked, so callers must pass a
// valid one.
bool sameClass(const std::string& name, const char* wanted) {
    return strcasecmp(name.c_str(), wanted) == 0;
}

// A class that matches none of the three names keeps the default kind Other: it answers messages
// with 0 and sends nothing when clicked, but can still take the focus.
void classify(Control& control) {
    const DWORD style = control.item.style;
    if (sameClass(control.item.className, "ListBox")) {
        control.kind = ControlKind::ListBox;
    } else if (sameClass(control.item.className, "Static")) {
        control.kind = ControlKind::Label;
    } else if (sameClass(control.item.className, "Button")) {
        // Button types are numbers in the low bits, not separate flags, so they must be masked out
        // and compared whole.
        switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON: control.kind = ControlKind::PushButton; break;
        case BS_CHECKBOX: control.kind = ControlKind::CheckBox; break;
        case BS_AUTOCHECKBOX:
            control.kind = ControlKind::CheckBox;
            control.automatic = true;
            break;
        case BS_RADIOBUTTON: control.kind = ControlKind::RadioButton; break;
        case BS_AUTORADIOBUTTON:
            control.kind = ControlKind::RadioButton;
            control.automatic = true;
            break;
        case BS_GROUPBOX: control.kind = ControlKind::GroupBox; break;
        default: control.kind = ControlKind::Other; break;
        }
    }
}

bool isCheckable(const Control& control) {
    return control.kind == ControlKind::CheckBox || control.kind == ControlKind::RadioButton;
}

// The product is formed in 64 bits so that two large ints cannot overflow it. The denominator must
// be positive. For 7 * 6 / 4 the exact 10.5 becomes (42 + 2) / 4 = 11, and for -7 it becomes -11.
int mulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    // Rounds half away from zero, as the dialog manager does.
    return static_cast<int>((product >= 0 ? product + denominator / 2 : product - denominator / 2) /
                            denominator);
}

}  // namespace

DialogModel::DialogModel(TemplateDescription description) : description_(std::move(description)) {
    controls_.reserve(description_.items.size());
    for (const ItemDescription& item : description_.items) {
        Control control;
        // The item is copied, so later style changes to the control leave description() as the
        // template had it.
        control.item = item;
        classify(control);
        controls_.push_back(std::move(control));
    }
}

// When several controls share an id, the first in template order is found.
std::optional<std::size_t> DialogModel::indexOf(int id) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].item.id == id) return i;
    return std::nullopt;
}

// Windows makes a radio button a tab stop exactly while it is checked, so Tab enters a radio
// group at its checked button.
void DialogModel::setCheck(Control& control, UINT check) {
    control.check = check;
    // Check boxes keep whatever WS_TABSTOP the template gave them.
    if (control.kind != ControlKind::RadioButton) return;
    if (check == BST_CHECKED)
        control.item.style |= WS_TABSTOP;
    else
        control.item.style &= ~static_cast<DWORD>(WS_TABSTOP);
}

// Running out of memory becomes an answer instead of an exception crossing the caller. The
// selection is adjusted only after an insertion has succeeded, so a failed one leaves it alone.
LRESULT DialogModel::message(std::size_t index, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return answer(index, message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        return kListBoxNoSpace;
    }
}

LRESULT DialogModel::answer(std::size_t index, UINT message, WPARAM wParam, LPARAM lParam) {
    Control& control = controls_[index];
    if (control.kind == ControlKind::ListBox) {
        std::vector<std::string>& items = control.items;
        const auto count = static_cast<LRESULT>(items.size());
        // The signed cast lets a wParam of -1 arrive as -1 and not as a huge index, which the
        // range checks below depend on.
        const auto at = static_cast<LRESULT>(static_cast<INT_PTR>(wParam));
        switch (message) {
        case LB_ADDSTRING: {
            const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            auto where = items.end();
            // Equal strings, ignoring case, keep their order of arrival: adding "B" to "apple",
            // "b", "c" gives position 2. The search expects the list to be in that order already.
            if (control.item.style & LBS_SORT)
                where = std::upper_bound(items.begin(), items.end(), std::string(text),
                                         [](const std::string& a, const std::string& b) {
                                             return strcasecmp(a.c_str(), b.c_str()) < 0;
                                         });
            // The position is taken before the insertion, which invalidates the iterator.
            const auto position = static_cast<int>(where - items.begin());
            items.insert(where, text);
            // Keeps the same string selected when one is inserted at or above it: with selection
            // 2, inserting at 2 makes it 3, inserting at 3 changes nothing. LB_ERR is -1, below
            // every position, so no selection stays no selection.
            if (control.selection >= position) ++control.selection;
            return position;
        }
        case LB_INSERTSTRING: {
            // An index equal to the count is allowed and appends, as -1 does. LBS_SORT is not
            // consulted here.
            if (at > count || at < -1) return LB_ERR;
            const auto position = static_cast<int>(at == -1 ? count : at);
            items.insert(items.begin() + position, lParam ? reinterpret_cast<const char*>(lParam) : "");
            if (control.selection >= position) ++control.selection;
            return position;
        }
        case LB_DELETESTRING:
            if (at < 0 || at >= count) return LB_ERR;
            items.erase(items.begin() + at);
            // Deleting the selected string clears the selection. Deleting one above it moves the
            // index down, so selection 3 becomes 2 when item 1 goes.
            if (control.selection == at)
                control.selection = LB_ERR;
            else if (control.selection > at)
                --control.selection;
            // The count was read before the erase, so one less is what remains.
            return count - 1;
        case LB_RESETCONTENT:
            items.clear();
            control.selection = LB_ERR;
            return 0;
        case LB_SETCURSEL:
            // -1 clears the selection and, as in Windows, still answers LB_ERR.
            if (at < 0 || at >= count) {
                control.selection = LB_ERR;
                return LB_ERR;
            }
            control.selection = static_cast<int>(at);
            return at;
        case LB_GETCURSEL: return control.selection;
        case LB_GETCOUNT: return count;
        case LB_GETTEXTLEN:
            if (at < 0 || at >= count) return LB_ERR;
            return static_cast<LRESULT>(items[at].size());
        case LB_GETTEXT:
            if (at < 0 || at >= count || !lParam) return LB_ERR;
            // Copies the terminator too, so the caller's buffer needs one byte more than
            // LB_GETTEXTLEN answers. The returned length leaves it out.
            std::memcpy(reinterpret_cast<char*>(lParam), items[at].c_str(), items[at].size() + 1);
            return static_cast<LRESULT>(items[at].size());
        default: return 0;
        }
    }
    if (isCheckable(control)) {
        if (message == BM_GETCHECK) return control.check;
        if (message == BM_SETCHECK) {
            // Any value but BST_CHECKED unchecks. Unlike a click, this does not clear the other
            // buttons of a radio group.
            setCheck(control, wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
            return 0;
        }
    }
    return 0;
}

// The control changes before the notification is returned, so a procedure that reads the check
// mark while handling it sees the new state. A button that is not automatic stays as it is and
// only reports BN_CLICKED.
std::optional<Notification> DialogModel::click(std::size_t index) {
    Control& control = controls_[index];
    switch (control.kind) {
    case ControlKind::PushButton: break;
    case ControlKind::CheckBox:
        if (control.automatic)
            setCheck(control, control.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case ControlKind::RadioButton:
        if (control.automatic) {
            // Clearing through setCheck also takes the tab stop from the other automatic radio
            // buttons, leaving it on the one checked below. Plain radio buttons in the group are
            // left alone.
            for (std::size_t other : groupOf(index)) {
                Control& mate = controls_[other];
                if (other != index && mate.kind == ControlKind::RadioButton && mate.automatic)
                    setCheck(mate, BST_UNCHECKED);
            }
            setCheck(control, BST_CHECKED);
        }
        break;
    case ControlKind::ListBox:
        // Without LBS_NOTIFY the list stays silent, although clickItem has already changed its
        // selection.
        if (!(control.item.style & LBS_NOTIFY)) return std::nullopt;
        return Notification{control.item.id, LBN_SELCHANGE, index};
    default: return std::nullopt;
    }
    return Notification{control.item.id, BN_CLICKED, index};
}

std::optional<Notification> DialogModel::clickItem(std::size_t index, int item) {
    Control& control = controls_[index];
    if (control.kind != ControlKind::ListBox || item < 0 ||
        item >= static_cast<int>(control.items.size()))
        return std::nullopt;
    // Selected before the notification is made, so LB_GETCURSEL gives the new item when
    // LBN_SELCHANGE is handled.
    control.selection = item;
    return click(index);
}

// With WS_GROUP on controls 2 and 5 of six, index 3 walks back to 2 and gives {2, 3, 4}, while
// index 1 stops at 0 and gives {0, 1}.
std::vector<std::size_t> DialogModel::groupOf(std::size_t index) const {
    std::size_t first = index;
    while (first > 0 && !(controls_[first].item.style & WS_GROUP)) --first;
    std::vector<std::size_t> group{first};
    for (std::size_t i = first + 1; i < controls_.size() && !(controls_[i].item.style & WS_GROUP); ++i)
        group.push_back(i);
    return group;
}

// Goes by id range alone, ignoring groups, and takes in check boxes as well. A checkId outside the
// range clears the whole range and checks nothing. No notification results.
bool DialogModel::checkRadioButton(int firstId, int lastId, int checkId) {
    for (Control& control : controls_)
        if (isCheckable(control) && control.item.id >= firstId && control.item.id <= lastId)
            setCheck(control, control.item.id == checkId ? BST_CHECKED : BST_UNCHECKED);
    return true;
}

bool DialogModel::canTakeFocus(std::size_t index) const {
    const ControlKind kind = controls_[index].kind;
    return kind != ControlKind::Label && kind != ControlKind::GroupBox;
}

// The keyboard reaches every kind of control, group boxes and labels too: only a hidden or
// disabled one is passed over.
bool DialogModel::focusable(std::size_t index, const EnabledTest& enabled) const {
    // Visibility comes from the style held here, the enabled state from the caller's test.
    return (controls_[index].item.style & WS_VISIBLE) && enabled(index);
}

std::optional<std::size_t> DialogModel::nextTabStop(std::optional<std::size_t> from, bool backwards,
                                                    const EnabledTest& enabled) const {
    const std::size_t n = controls_.size();
    if (n == 0) return std::nullopt;
    // Without a focus the walk starts one place before its first candidate: from n - 1 forwards to
    // 0, or from 0 backwards to n - 1.
    std::size_t at = from ? *from : (backwards ? 0 : n - 1);
    for (std::size_t step = 0; step < n; ++step) {
        // Adding n first keeps the unsigned index from wrapping below zero: with four controls,
        // backwards from 0 is (0 + 4 - 1) % 4 = 3.
        at = backwards ? (at + n - 1) % n : (at + 1) % n;
        if ((controls_[at].item.style & WS_TABSTOP) && focusable(at, enabled)) return at;
    }
    // All n controls were tried, the starting one last, so the focus stays where it was, or stays
    // empty.
    return from;
}

std::optional<std::size_t> DialogModel::firstTabStop(const EnabledTest& enabled) const {
    return nextTabStop(std::nullopt, false, enabled);
}

std::size_t DialogModel::nextInGroup(std::size_t from, bool backwards, const EnabledTest& enabled) const {
    const std::vector<std::size_t> group = groupOf(from);
    const std::size_t n = group.size();
    // The group holds `from` by construction, so the search finds it. In group {2, 3, 4}, from
    // control 4 one step forward is (2 + 1) % 3 = 0, which is control 2.
    const auto here = static_cast<std::size_t>(std::find(group.begin(), group.end(), from) - group.begin());
    for (std::size_t step = 1; step < n; ++step) {
        const std::size_t next = group[backwards ? (here + n - step) % n : (here + step) % n];
        if (focusable(next, enabled)) return next;
    }
    return from;
}

std::optional<Notification> DialogModel::moveInList(std::size_t index, DialogKey key, int pageRows) {
    Control& control = controls_[index];
    const int count = static_cast<int>(control.items.size());
    if (count == 0) return std::nullopt;
    // A page is one row less than the list shows, so one row stays in common, but at least 1 so
    // that the page keys still move in a one-row list.
    const int page = std::max(1, pageRows - 1);
    const int from = control.selection;
    int to = from;
    switch (key) {
    case DialogKey::Up:
    case DialogKey::Left: to = from < 0 ? 0 : from - 1; break;
    case DialogKey::Down:
    case DialogKey::Right: to = from < 0 ? 0 : from + 1; break;
    case DialogKey::Home: to = 0; break;
    case DialogKey::End: to = count - 1; break;
    case DialogKey::PageUp: to = from < 0 ? 0 : from - page; break;
    case DialogKey::PageDown: to = from < 0 ? 0 : from + page; break;
    default: return std::nullopt;
    }
    // In a list of 8 showing 10 rows, PageDown from item 3 aims at 3 + 9 = 12 and lands on 7.
    to = std::clamp(to, 0, count - 1);
    // At either end of the list a key changes nothing, so no LBN_SELCHANGE is sent.
    if (to == from) return std::nullopt;
    return clickItem(index, to);
}

KeyResult DialogModel::moveInGroup(std::size_t index, bool backwards, const EnabledTest& enabled) {
    const std::size_t next = nextInGroup(index, backwards, enabled);
    Control& control = controls_[next];
    // A radio button the arrows land on unchecked is clicked: an automatic one checks itself
    // and clears its group, a plain one tells the procedure, which checks it.
    if (next == index || control.kind != ControlKind::RadioButton || control.check == BST_CHECKED)
        return {next, std::nullopt};
    if (control.automatic) return {next, click(next)};
    return {next, Notification{control.item.id, BN_CLICKED, next}};
}

std::optional<Notification> DialogModel::command(int id) const {
    return Notification{id, BN_CLICKED, indexOf(id)};
}

KeyResult DialogModel::key(std::optional<std::size_t> focus, DialogKey key, int pageRows,
                           const EnabledTest& enabled) {
    // The focused control may have been hidden or disabled since the last key, so the focus first
    // moves on to a usable tab stop. If there is none, it stays put.
    if (focus && !focusable(*focus, enabled)) focus = nextTabStop(focus, false, enabled);
    switch (key) {
    case DialogKey::Tab:
    case DialogKey::BackTab: return {nextTabStop(focus, key == DialogKey::BackTab, enabled), std::nullopt};
    case DialogKey::Escape: return {focus, cancelCommand()};
    case DialogKey::Enter: {
        int id = IDOK;
        // Enter does not depend on which control has the focus. If several default push buttons
        // exist, the last in template order wins.
        for (const Control& control : controls_)
            if (control.kind == ControlKind::PushButton &&
                (control.item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                id = control.item.id;
        const std::optional<std::size_t> button = indexOf(id);
        // A disabled default button swallows Enter. An id without a control is still sent, with no
        // control index.
        if (button && !enabled(*button)) return {focus, std::nullopt};
        return {focus, command(id)};
    }
    default: break;
    }
    if (!focus) return {focus, std::nullopt};
    const Control& control = controls_[*focus];
    if (key == DialogKey::Space) {
        if (control.kind == ControlKind::PushButton || isCheckable(control)) return {focus, click(*focus)};
        return {focus, std::nullopt};
    }
    // A list box takes every moving key itself; elsewhere the arrows walk the group.
    if (control.kind == ControlKind::ListBox) return {focus, moveInList(*focus, key, pageRows)};
    // Home, End and the page keys fall through here and do nothing outside a list box.
    if (key == DialogKey::Up || key == DialogKey::Down || key == DialogKey::Left || key == DialogKey::Right)
        return moveInGroup(*focus, key == DialogKey::Up || key == DialogKey::Left, enabled);
    return {focus, std::nullopt};
}

// The dereference is sound because command returns a value even when no control has the id.
Notification DialogModel::cancelCommand() const { return *command(IDCANCEL); }

// Width and height are scaled on their own and then added, so a control's size does not depend on
// its position. With units.x 6, x 7 and cx 7, left is 11 and right is 11 + 11 = 22, where scaling
// the sum 14 would give 21.
RECT dialogUnitsToPixels(short x, short y, short cx, short cy, BaseUnits units) {
    RECT rect;
    rect.left = mulDiv(x, units.x, 4);
    rect.top = mulDiv(y, units.y, 8);
    rect.right = rect.left + mulDiv(cx, units.x, 4);
    rect.bottom = rect.top + mulDiv(cy, units.y, 8);
    return rect;
}

}  // namespace dialog
