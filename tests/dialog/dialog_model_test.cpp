// The shared dialog rules: list boxes, buttons, radio groups, tab order and dialog keys.
#include "platform/dialog/dialog_model.h"

#include "common/dialog_template_writer.h"
#include "config/dialog_template.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// WS_VISIBLE is part of the base style because the keyboard walk passes hidden controls. An item
// meant to be hidden, such as "D" in the second dialog, spells out WS_CHILD alone.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Radio buttons carry no WS_TABSTOP. The tab tests still expect Tab to stop on the checked button
// of a group, so that stop has to come from the check state and not from the template.
constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON;

// Two radio groups split by a group box that starts a group, a check box, two lists (one
// sorted, one silent), a plain radio button, a default push button and a label.
constexpr DialogItem kItems[] = {
    {1, kButtonClassOrdinal, "First", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 40, 14},
    {10, kButtonClassOrdinal, "A", kRadio | WS_GROUP, 0, 20, 40, 10},
    {11, kButtonClassOrdinal, "B", kRadio, 0, 30, 40, 10},
    {12, kButtonClassOrdinal, "C", kRadio, 0, 40, 40, 10},
    {kNoId, kButtonClassOrdinal, "Frame", kChild | BS_GROUPBOX | WS_GROUP | WS_TABSTOP, 0, 0, 90, 60},
    {20, kButtonClassOrdinal, "X", kRadio, 50, 20, 40, 10},
    {21, kButtonClassOrdinal, "Y", kRadio, 50, 30, 40, 10},
    {30, kButtonClassOrdinal, "Box", kChild | WS_TABSTOP | BS_AUTOCHECKBOX | WS_GROUP, 0, 70, 40, 10},
    {31, kButtonClassOrdinal, "Manual", kChild | WS_TABSTOP | BS_CHECKBOX, 0, 80, 40, 10},
    {40, kListBoxClassOrdinal, "", kChild | WS_TABSTOP | LBS_NOTIFY, 0, 90, 80, 40},
    {41, kListBoxClassOrdinal, "", kChild | WS_TABSTOP | LBS_SORT, 0, 140, 80, 40},
    {kNoId, kStaticClassOrdinal, "Label", kChild | WS_TABSTOP | SS_LEFT, 0, 190, 80, 8},
    {50, kButtonClassOrdinal, "Plain", kChild | BS_RADIOBUTTON | WS_GROUP, 0, 200, 40, 10},
    {51, kButtonClassOrdinal, "Go", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, 0, 210, 40, 14},
};
// By index: 0 First, 1-3 the buttons A to C, 4 Frame, 5-6 X and Y, 7 Box, 8 Manual, 9 and 10 the
// lists, 11 Label, 12 Plain, 13 Go. Tests that count from a neighbour or from the end depend on
// this order. The span only points at kItems, which has static storage and so outlives it.
const DialogDescription kSample{"Sample", "Sample", "MS Sans Serif", 8,
                                WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 100, 230,
                                std::span<const DialogItem>(kItems)};

// Tests name controls by id while the model works with template positions, so the helpers
// translate between the two. Each test gets a fresh fixture, so lists start empty and nothing is
// disabled.
class SampleDialog : public ::testing::Test {
protected:
    // The description is written out as template bytes and read back, so every test goes through
    // the template reader as well. The buffer is a temporary that dies at the end of this
    // initializer; the model may not lean on it afterwards.
    SampleDialog() : model(*dialog::readDialogTemplate(DialogTemplateBuffer(kSample).get())) {}

    // The id must exist in the template, because the optional is dereferenced without a test.
    // kNoId stands on both Frame and Label, which is why the tests that need one of these in
    // particular count from a neighbour.
    std::size_t at(int id) const { return *model.indexOf(id); }
    UINT check(int id) const { return model.control(at(id)).check; }
    // As in the Win32 message, the string pointer travels in the LPARAM. The index that
    // LB_ADDSTRING answers is dropped here; a test that cares about it sends the message itself.
    void add(int id, const char* text) {
        model.message(at(id), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    std::vector<std::string> items(int id) const { return model.control(at(id)).items; }
    // An empty index becomes -999, which is none of the numeric ids in kItems, so a lost focus
    // shows up as a failed comparison instead of a dereferenced empty optional.
    int idAt(std::optional<std::size_t> index) const {
        return index ? model.control(*index).item.id : -999;
    }
    // The 5 is the page size in rows. It matters to the page keys only: Page Down moves 5 - 1 = 4
    // rows, so that one row stays in view.
    dialog::KeyResult press(int focusId, dialog::DialogKey key) {
        return model.key(at(focusId), key, 5, enabled);
    }

    dialog::DialogModel model;
    std::set<int> disabled;
    // Reads the set each time it is called, so a test can assign to disabled between two key
    // presses. It matches by id, hence all controls with kNoId would be switched off together.
    dialog::EnabledTest enabled = [this](std::size_t i) {
        return !disabled.count(model.control(i).item.id);
    };
};

// The steps share one list and build on each other: it grows to four items, shrinks to two and is
// emptied at the end. Changing an early step shifts the indexes expected later.
TEST_F(SampleDialog, ListBoxMessages) {
    const std::size_t list = at(40);
    EXPECT_EQ(model.message(list, LB_GETCURSEL, 0, 0), LB_ERR);
    add(40, "one");
    add(40, "two");
    // Index 0 puts the new item in front of "one" and "two", and the answer is the position it
    // got.
    EXPECT_EQ(model.message(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zero")), 0);
    // Index -1 means append. Three items are there already, so the new one lands at 3.
    EXPECT_EQ(model.message(list, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>("three")), 3);
    // With four items, 9 lies past the end. The insertion is refused and not moved to the end, and
    // the comparison below shows that the list kept its content.
    EXPECT_EQ(model.message(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(items(40), (std::vector<std::string>{"zero", "one", "two", "three"}));
    EXPECT_EQ(model.message(list, LB_GETCOUNT, 0, 0), 4);

    EXPECT_EQ(model.message(list, LB_SETCURSEL, 2, 0), 2);
    // The length leaves out the terminating zero, so a caller needs one byte more than the answer
    // for LB_GETTEXT.
    EXPECT_EQ(model.message(list, LB_GETTEXTLEN, 2, 0), 3);
    char text[16] = {};
    EXPECT_EQ(model.message(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), 3);
    EXPECT_STREQ(text, "two");
    // Index 4 equals the count, the first index that is out of range.
    EXPECT_EQ(model.message(list, LB_GETTEXT, 4, reinterpret_cast<LPARAM>(text)), LB_ERR);

    // Deleting above the selection moves it with its item; deleting it clears it.
    EXPECT_EQ(model.message(list, LB_DELETESTRING, 0, 0), 3);
    // The selection was 2, on "two". Removing "zero" above it moves that item to 1, and the
    // selected index follows.
    EXPECT_EQ(model.message(list, LB_GETCURSEL, 0, 0), 1);
    // Now 1 is the selected item itself; "one" and "three" remain.
    model.message(list, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(model.message(list, LB_GETCURSEL, 0, 0), LB_ERR);

    // An index past the end, or -1, clears the selection and answers LB_ERR.
    model.message(list, LB_SETCURSEL, 0, 0);
    // Item 0 was selected just before, so the next read proves that the failed call cleared a real
    // selection.
    EXPECT_EQ(model.message(list, LB_SETCURSEL, 7, 0), LB_ERR);
    EXPECT_EQ(model.message(list, LB_GETCURSEL, 0, 0), LB_ERR);
    model.message(list, LB_SETCURSEL, 0, 0);
    // Clearing with -1 answers LB_ERR although it did what was asked, so the return value alone
    // cannot tell a caller that something went wrong.
    EXPECT_EQ(model.message(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(model.message(list, LB_GETCURSEL, 0, 0), LB_ERR);

    model.message(list, LB_SETCURSEL, 1, 0);
    // Item 1 is selected first to show that emptying the list drops the selection along with the
    // items.
    EXPECT_EQ(model.message(list, LB_RESETCONTENT, 0, 0), 0);
    EXPECT_EQ(model.message(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(model.message(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(SampleDialog, SortedListBoxInsertsInCaseBlindOrder) {
    add(41, "beta");
    add(41, "Alpha");
    model.message(at(41), LB_SETCURSEL, 1, 0);  // "beta"
    // "alpha2" sorts behind "Alpha", which it extends, and before "beta", so it goes in at 1
    // whatever order the strings were added in.
    EXPECT_EQ(model.message(at(41), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha2")), 1);
    EXPECT_EQ(items(41), (std::vector<std::string>{"Alpha", "alpha2", "beta"}));
    // The insertion at 1 pushes "beta" from 1 to 2. Had the index stayed, the selection would have
    // slid onto "alpha2".
    EXPECT_EQ(model.message(at(41), LB_GETCURSEL, 0, 0), 2) << "the selection stays on \"beta\"";
}

// A group begins at a control with WS_GROUP and ends just before the next one that has it. groupOf
// gives the whole group in template order, whichever member is asked about.
TEST_F(SampleDialog, GroupsRunFromOneGroupStartToTheNext) {
    std::vector<int> ids;
    for (std::size_t i : model.groupOf(at(11))) ids.push_back(model.control(i).item.id);
    EXPECT_EQ(ids, (std::vector<int>{10, 11, 12}));
    ids.clear();
    for (std::size_t i : model.groupOf(at(21))) ids.push_back(model.control(i).item.id);
    // Frame itself has WS_GROUP, so it is the first member of the group of X and Y, and Box with
    // its own WS_GROUP ends it. The arrow tests below rest on this.
    EXPECT_EQ(ids, (std::vector<int>{kNoId, 20, 21}));
    ids.clear();
    for (std::size_t i : model.groupOf(at(1))) ids.push_back(model.control(i).item.id);
    // "First" has no WS_GROUP. Being the first control is enough to start a group, and A ends it
    // at once.
    EXPECT_EQ(ids, (std::vector<int>{1})) << "the first control starts a group of its own";
}

TEST_F(SampleDialog, ClicksDoWhatEachButtonDoes) {
    // An automatic radio button clears its own group only; a plain one changes nothing.
    model.checkRadioButton(20, 21, 20);
    // A click answers with the notification for the dialog's owner, or with nothing when the
    // control has none to send. The assertion guards the dereferences after it.
    const auto clicked = model.click(at(11));
    ASSERT_TRUE(clicked);
    EXPECT_EQ(clicked->id, 11);
    EXPECT_EQ(clicked->code, BN_CLICKED);
    EXPECT_EQ(check(11), BST_CHECKED);
    model.click(at(12));
    EXPECT_EQ(check(11), BST_UNCHECKED);
    EXPECT_EQ(check(12), BST_CHECKED);
    // Button 20 was checked at the start as a witness: two clicks among A to C must not reach
    // across the WS_GROUP boundary.
    EXPECT_EQ(check(20), BST_CHECKED) << "another group keeps its button";
    model.click(at(12));
    EXPECT_EQ(check(12), BST_CHECKED) << "a second click leaves it checked";

    model.click(at(30));
    EXPECT_EQ(check(30), BST_CHECKED);
    model.click(at(30));
    EXPECT_EQ(check(30), BST_UNCHECKED);
    // The notification must come even though the state stays: with BS_CHECKBOX it is up to the
    // dialog's owner to set the check in answer to it.
    ASSERT_TRUE(model.click(at(31)));
    EXPECT_EQ(check(31), BST_UNCHECKED) << "a manual check box only notifies";
    ASSERT_TRUE(model.click(at(50)));
    EXPECT_EQ(check(50), BST_UNCHECKED) << "a manual radio button only notifies";

    EXPECT_FALSE(model.click(at(kNoId))) << "a group box says nothing";
    // The dialog has 14 controls, so 14 - 3 = 11 is the label. It has to be addressed by position
    // since it shares kNoId with the frame.
    EXPECT_FALSE(model.click(model.size() - 3)) << "a label says nothing";

    const auto selected = model.clickItem(at(40), 0);
    EXPECT_FALSE(selected) << "an empty list has no item 0";
    add(40, "one");
    const auto picked = model.clickItem(at(40), 0);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->code, LBN_SELCHANGE);
    add(41, "one");
    EXPECT_FALSE(model.clickItem(at(41), 0)) << "a list without LBS_NOTIFY is silent";
    // Only the report is missing without LBS_NOTIFY. The click still selects the item.
    EXPECT_EQ(model.control(at(41)).selection, 0);
}

TEST_F(SampleDialog, CheckRadioButtonSetsTheWholeIdRange) {
    // Checks a box outside the range first, to be compared at the end.
    model.click(at(30));
    // The arguments are the first id, the last id and the id to check. Unlike a click, the call
    // goes by the id range and does not look for the group.
    model.checkRadioButton(10, 12, 11);
    EXPECT_EQ(check(10), BST_UNCHECKED);
    EXPECT_EQ(check(11), BST_CHECKED);
    EXPECT_EQ(check(12), BST_UNCHECKED);
    model.checkRadioButton(10, 12, 10);
    EXPECT_EQ(check(10), BST_CHECKED);
    EXPECT_EQ(check(11), BST_UNCHECKED);
    EXPECT_EQ(check(30), BST_CHECKED) << "ids outside the range stay";
}

// Tab walks the tab stops in template order: the checked radio button of each group, and
// group boxes and labels that have a tab stop as well, but no disabled control.
TEST_F(SampleDialog, TabOrder) {
    model.checkRadioButton(10, 12, 12);
    model.checkRadioButton(20, 21, 21);
    disabled = {31};
    // Frame sits directly before X and Label directly before Plain, at 5 - 1 = 4 and 12 - 1 = 11.
    const std::size_t frame = at(20) - 1;
    const std::size_t label = at(50) - 1;
    EXPECT_EQ(idAt(model.firstTabStop(enabled)), 1);
    std::vector<std::size_t> order;
    std::optional<std::size_t> focus = model.firstTabStop(enabled);
    // The focus is recorded before each press, so nine presses collect all nine stops and leave
    // the focus where the tenth would be, back on the first control.
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(focus) << "after " << i << " presses";
        order.push_back(*focus);
        focus = model.key(focus, dialog::DialogKey::Tab, 5, enabled).focus;
    }
    // Absent are A, B and X, which are unchecked, Manual, which is disabled, and Plain, which has
    // no tab stop.
    EXPECT_EQ(order, (std::vector<std::size_t>{at(1), at(12), frame, at(21), at(30), at(40), at(41), label,
                                               at(51)}));
    EXPECT_EQ(idAt(focus), 1) << "Tab wraps";
    EXPECT_EQ(idAt(model.key(focus, dialog::DialogKey::BackTab, 5, enabled).focus), 51);
    // No button has the id 0, so the call clears the whole range and checks nothing.
    model.checkRadioButton(10, 12, 0);
    EXPECT_EQ(press(1, dialog::DialogKey::Tab).focus, frame) << "a group with no checked button has no tab stop";
}

TEST_F(SampleDialog, ArrowsMoveInGroupsAndCheckRadioButtons) {
    model.checkRadioButton(10, 12, 10);
    disabled = {11};
    auto result = press(10, dialog::DialogKey::Down);
    EXPECT_EQ(idAt(result.focus), 12) << "the disabled button is skipped";
    // Moving onto an automatic radio button acts as a click on it: it is checked, its neighbours
    // are cleared and a notification goes out.
    ASSERT_TRUE(result.notification);
    EXPECT_EQ(result.notification->id, 12);
    EXPECT_EQ(check(12), BST_CHECKED);
    EXPECT_EQ(check(10), BST_UNCHECKED);
    result = press(12, dialog::DialogKey::Right);
    EXPECT_EQ(idAt(result.focus), 10) << "arrows wrap inside the group";
    result = press(10, dialog::DialogKey::Up);
    EXPECT_EQ(idAt(result.focus), 12);
    const std::size_t frame = at(20) - 1;
    result = press(20, dialog::DialogKey::Left);
    EXPECT_EQ(result.focus, frame) << "the group box that starts the group is part of it";
    // Calls the model directly because press() wants an id and the frame has only kNoId. The step
    // goes from 4 to 6, the end of its group, and not to 3, which is C.
    EXPECT_EQ(idAt(model.key(frame, dialog::DialogKey::Up, 5, enabled).focus), 21)
        << "and the arrows go round from it to the group's last control, not into the group before";
    result = press(30, dialog::DialogKey::Down);
    EXPECT_EQ(idAt(result.focus), 31) << "arrows move from a check box to the next control of its group";
    // Arrows click only radio buttons. A check box is merely passed or landed on, otherwise
    // walking through a group would change its settings.
    EXPECT_FALSE(result.notification);
    EXPECT_EQ(check(30), BST_UNCHECKED) << "and leave the box as it was";
}

TEST_F(SampleDialog, ArrowsMoveTheListSelection) {
    // Eight rows, 0 to 7, are more than the page of five, so that a page step can end inside the
    // list as well as at its edge.
    for (const char* text : {"a", "b", "c", "d", "e", "f", "g", "h"}) add(40, text);
    struct Row {
        const char* name;
        int from;
        dialog::DialogKey key;
        int to;
        bool notifies;
    };
    const Row rows[] = {
        {"down from nothing picks the first", LB_ERR, dialog::DialogKey::Down, 0, true},
        {"down", 2, dialog::DialogKey::Down, 3, true},
        {"up", 2, dialog::DialogKey::Up, 1, true},
        {"up at the top stays", 0, dialog::DialogKey::Up, 0, false},
        {"down at the bottom stays", 7, dialog::DialogKey::Down, 7, false},
        {"home", 5, dialog::DialogKey::Home, 0, true},
        {"end", 1, dialog::DialogKey::End, 7, true},
        {"page down moves a page less one row", 1, dialog::DialogKey::PageDown, 5, true},
        {"page up stops at the top", 3, dialog::DialogKey::PageUp, 0, true},
        {"space does nothing in a list", 3, dialog::DialogKey::Space, 3, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row sets its own starting selection, so the rows do not depend on their order.
        // LB_ERR is -1, which as an index clears the selection.
        model.message(at(40), LB_SETCURSEL, static_cast<WPARAM>(row.from), 0);
        const auto result = press(40, row.key);
        // Page Down from 1 ends at 1 + 4 = 5. Page Up from 3 would reach 3 - 4 = -1 and is held at
        // 0.
        EXPECT_EQ(model.control(at(40)).selection, row.to);
        // A notification goes out only when the selection really changed; a key that runs into
        // either end is silent.
        EXPECT_EQ(result.notification.has_value(), row.notifies);
        if (result.notification) {
            EXPECT_EQ(result.notification->code, LBN_SELCHANGE);
        }
    }
}

TEST_F(SampleDialog, SpaceEnterAndEscape) {
    auto result = press(30, dialog::DialogKey::Space);
    EXPECT_EQ(check(30), BST_CHECKED) << "space toggles a check box";
    ASSERT_TRUE(result.notification);
    EXPECT_EQ(result.notification->id, 30);
    result = press(1, dialog::DialogKey::Space);
    ASSERT_TRUE(result.notification);
    EXPECT_EQ(result.notification->id, 1) << "space presses the focused push button";

    // The focus is on another push button, "First", yet Enter goes to the one with
    // BS_DEFPUSHBUTTON. Space is the key that presses the focused button.
    result = press(1, dialog::DialogKey::Enter);
    ASSERT_TRUE(result.notification);
    EXPECT_EQ(result.notification->id, 51) << "enter sends the default push button's command";
    EXPECT_EQ(result.notification->code, BN_CLICKED);
    disabled = {51};
    // With the default button disabled, Enter sends nothing at all. The fallback to IDOK, tested
    // further down, is for a dialog that has no default button.
    EXPECT_FALSE(press(1, dialog::DialogKey::Enter).notification) << "a disabled default is not pressed";

    result = press(40, dialog::DialogKey::Escape);
    ASSERT_TRUE(result.notification);
    EXPECT_EQ(result.notification->id, IDCANCEL);
    // The command is sent by id alone, so a receiver must be ready for a notification without a
    // control.
    EXPECT_FALSE(result.notification->control) << "no control has the id IDCANCEL here";
    EXPECT_EQ(idAt(result.focus), 40);
}

// A dialog to walk with the keyboard, by index:
//   0 One, 1 Two              push buttons, the first group
//   2 Choice                  group box with a tab stop, starting the radio group 3-6
//   3 A, 4 B, 5 C, 6 D        automatic radio buttons: A checked, B greyed, D hidden
//   7 Frame                   group box without a tab stop, starting the group 7-9
//   8 Box                     check box with a tab stop
//   9 Manual                  plain radio button, unchecked
//   10 Names, 11 list         a label starting the list's group; the list holds three rows
//   12 Three, 13 Hidden       push buttons, the last one hidden, the last group
constexpr DialogItem kWalkItems[] = {
    {1, kButtonClassOrdinal, "One", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 40, 14},
    {2, kButtonClassOrdinal, "Two", kChild | WS_TABSTOP | BS_PUSHBUTTON, 50, 0, 40, 14},
    {kNoId, kButtonClassOrdinal, "Choice", kChild | BS_GROUPBOX | WS_GROUP | WS_TABSTOP, 0, 20, 90, 50},
    {10, kButtonClassOrdinal, "A", kRadio, 5, 30, 40, 10},
    {11, kButtonClassOrdinal, "B", kRadio | WS_DISABLED, 5, 40, 40, 10},
    {12, kButtonClassOrdinal, "C", kRadio, 5, 50, 40, 10},
    {13, kButtonClassOrdinal, "D", WS_CHILD | BS_AUTORADIOBUTTON, 5, 60, 40, 10},
    {kNoId, kButtonClassOrdinal, "Frame", kChild | BS_GROUPBOX | WS_GROUP, 0, 75, 90, 35},
    {20, kButtonClassOrdinal, "Box", kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 5, 85, 40, 10},
    {21, kButtonClassOrdinal, "Manual", kChild | BS_RADIOBUTTON, 5, 95, 40, 10},
    {kNoId, kStaticClassOrdinal, "Names", kChild | WS_GROUP | SS_LEFT, 0, 115, 40, 8},
    {30, kListBoxClassOrdinal, "", kChild | WS_TABSTOP | LBS_NOTIFY, 0, 125, 80, 30},
    {3, kButtonClassOrdinal, "Three", kChild | WS_TABSTOP | BS_PUSHBUTTON | WS_GROUP, 0, 160, 40, 14},
    {4, kButtonClassOrdinal, "Hidden", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 50, 160, 40, 14},
};
// Unlike the first dialog this one has hidden and greyed controls, a group box without a tab stop
// and no default push button.
const DialogDescription kWalk{"Walk", "Walk", "MS Sans Serif", 8, WS_POPUP | WS_CAPTION | DS_SETFONT,
                              0, 0, 100, 180, std::span<const DialogItem>(kWalkItems)};

// The walking dialog as it opens: A checked, B greyed (the platform layer's enabled state,
// which WS_DISABLED starts), three rows in the list, the first selected.
struct WalkDialog {
    explicit WalkDialog(std::set<std::size_t> alsoDisabled)
        : model(*dialog::readDialogTemplate(DialogTemplateBuffer(kWalk).get())), disabled(std::move(alsoDisabled)) {
        // This is an index, the position of B. The ids 10 to 13 in the next call belong to the
        // same radio group but count differently, and the 11 in the list messages is again an
        // index, although B has the id 11.
        disabled.insert(4);
        model.checkRadioButton(10, 13, 10);
        for (const char* text : {"a", "b", "c"})
            model.message(11, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        model.message(11, LB_SETCURSEL, 0, 0);
    }
    // The ids of the checked buttons, in template order.
    std::vector<int> checked() const {
        std::vector<int> ids;
        // Hidden and disabled controls are looked at too, so a check that lands on one of them by
        // mistake is seen.
        for (std::size_t i = 0; i < model.size(); ++i)
            if (model.control(i).check == BST_CHECKED) ids.push_back(model.control(i).item.id);
        return ids;
    }

    dialog::DialogModel model;
    std::set<std::size_t> disabled;
    // Goes by index and not by id, as two group boxes and a label share kNoId and rows must grey a
    // single control. It holds a pointer to this object, so a copy of a WalkDialog would go on
    // asking the original.
    dialog::EnabledTest enabled = [this](std::size_t i) { return !disabled.count(i); };
};

// from, to and alsoDisabled are indexes, while notified and checked hold ids. The last two members
// have defaults, so that a row names them only when it needs them.
struct WalkRow {
    const char* name;
    std::size_t from;
    dialog::DialogKey key;
    std::size_t to;
    int notified;                 // the control id told BN_CLICKED or LBN_SELCHANGE, 0 for none
    std::vector<int> checked;     // afterwards
    std::set<std::size_t> alsoDisabled = {};
    int selection = 0;            // of the list, afterwards
};

using dialog::DialogKey;
const std::vector<int> kAsOpened{10};

// Three outcomes are told apart when an arrow lands on a radio button: the checked A is left alone
// and says nothing, the unchecked C is checked and reports 12, and the plain Manual reports 21 but
// stays unchecked.
const WalkRow kWalkRows[] = {
    // Tab and Shift+Tab: every visible, enabled control with a tab stop, group boxes too.
    {"Tab onto a group box with a tab stop", 1, DialogKey::Tab, 2, 0, kAsOpened},
    {"Tab from that group box to its group's checked button", 2, DialogKey::Tab, 3, 0, kAsOpened},
    {"Tab passes a group box without a tab stop", 3, DialogKey::Tab, 8, 0, kAsOpened},
    {"Tab passes a label and lands on the list", 8, DialogKey::Tab, 11, 0, kAsOpened},
    {"Tab passes a greyed tab stop", 3, DialogKey::Tab, 11, 0, kAsOpened, {8}},
    {"Tab passes a hidden tab stop and wraps to the first", 12, DialogKey::Tab, 0, 0, kAsOpened},
    {"Shift+Tab wraps to the last visible tab stop", 0, DialogKey::BackTab, 12, 0, kAsOpened},
    {"Shift+Tab from a radio button back onto its group box", 3, DialogKey::BackTab, 2, 0, kAsOpened},
    {"Tab with every other tab stop greyed keeps the focus", 2, DialogKey::Tab, 2, 0, kAsOpened,
     {0, 1, 3, 8, 11, 12}},

    // Arrows: every visible, enabled control of the group, wrapping inside it.
    {"Down from a group box onto its checked radio button", 2, DialogKey::Down, 3, 0, kAsOpened},
    {"Down passes the greyed button and checks the next", 3, DialogKey::Down, 5, 12, {12}},
    {"Down past the hidden last button wraps to the group box", 5, DialogKey::Down, 2, 0, kAsOpened},
    {"Up from the first radio button lands on the group box", 3, DialogKey::Up, 2, 0, kAsOpened},
    {"Up from the group box wraps to the group's last button", 2, DialogKey::Up, 5, 12, {12}},
    {"Right goes as Down", 3, DialogKey::Right, 5, 12, {12}},
    {"Left goes as Up", 5, DialogKey::Left, 3, 0, kAsOpened},
    {"Down from a check box onto a plain radio button tells without checking", 8, DialogKey::Down, 9,
     21, kAsOpened},
    {"Down wraps onto a group box without a tab stop", 9, DialogKey::Down, 7, 0, kAsOpened},
    {"Up from that group box wraps to the plain radio button", 7, DialogKey::Up, 9, 21, kAsOpened},
    {"Down moves between push buttons", 0, DialogKey::Down, 1, 0, kAsOpened},
    {"Down wraps between push buttons", 1, DialogKey::Down, 0, 0, kAsOpened},
    {"a group with nothing else visible keeps the focus", 12, DialogKey::Down, 12, 0, kAsOpened},
    {"a group whose other controls are greyed keeps the focus", 8, DialogKey::Up, 8, 0, kAsOpened, {7, 9}},

    // A list box keeps the arrows for its selection.
    {"Down in the list moves its selection", 11, DialogKey::Down, 11, 30, kAsOpened, {}, 1},
    {"Up at the list's top stays there, in the list", 11, DialogKey::Up, 11, 0, kAsOpened},

    // A group box with the focus takes only the moving keys.
    {"Space on a group box does nothing", 2, DialogKey::Space, 2, 0, kAsOpened},
    {"Home on a group box does nothing", 2, DialogKey::Home, 2, 0, kAsOpened},
    {"Page Down on a group box does nothing", 2, DialogKey::PageDown, 2, 0, kAsOpened},
};

TEST(DialogKeys, TabAndArrowsWalkTheDialog) {
    for (const WalkRow& row : kWalkRows) {
        SCOPED_TRACE(row.name);
        // Every row gets a dialog of its own, since a key may move the check or the selection, and
        // rows start from the state the dialog opens in.
        WalkDialog walk(row.alsoDisabled);
        const dialog::KeyResult result = walk.model.key(row.from, row.key, 5, walk.enabled);
        EXPECT_EQ(result.focus, std::optional<std::size_t>(row.to));
        EXPECT_EQ(result.notification ? result.notification->id : 0, row.notified);
        if (result.notification) {
            // When a key causes a click or a selection change, the control reported is the one
            // that ends up with the focus, not the one that had it before.
            EXPECT_EQ(result.notification->control, std::optional<std::size_t>(result.focus));
        }
        EXPECT_EQ(walk.checked(), row.checked);
        EXPECT_EQ(walk.model.control(11).selection, row.selection);
    }
}

// Enter and Escape keep their commands whatever has the focus, a group box too.
TEST(DialogKeys, EnterAndEscapeOnAGroupBox) {
    WalkDialog walk({});
    const dialog::KeyResult enter = walk.model.key(2, DialogKey::Enter, 5, walk.enabled);
    ASSERT_TRUE(enter.notification);
    // No button here has BS_DEFPUSHBUTTON, so Enter falls back to IDOK. Its value is 1, which is
    // also the id of "One".
    EXPECT_EQ(enter.notification->id, IDOK);
    EXPECT_EQ(enter.focus, std::optional<std::size_t>(2));
    const dialog::KeyResult escape = walk.model.key(2, DialogKey::Escape, 5, walk.enabled);
    ASSERT_TRUE(escape.notification);
    EXPECT_EQ(escape.notification->id, IDCANCEL);
    EXPECT_EQ(escape.focus, std::optional<std::size_t>(2));
}

// Horizontal values are scaled by the base width over 4 and vertical ones by the base height over
// 8. Position and size are rounded separately: the right edge is 26 + 200 = 226, whereas scaling
// 17 + 133 = 150 in one go would give 225.
TEST(DialogUnits, ScaleByTheFontsBaseUnits) {
    const RECT rect = dialog::dialogUnitsToPixels(17, 353, 133, 14, {6, 13});
    EXPECT_EQ(rect.left, 26);  // 17 * 6 / 4 = 25.5, rounded half up
    EXPECT_EQ(rect.top, 574);  // 353 * 13 / 8 = 573.6
    EXPECT_EQ(rect.right - rect.left, 200);  // 133 * 6 / 4 = 199.5
    EXPECT_EQ(rect.bottom - rect.top, 23);   // 14 * 13 / 8 = 22.75
}

}  // namespace
