// The dialog "MyDB" as the dialog manager reads it back from the in-memory template.
#include "config/dialog_template.h"

#include "common/dialog_template_writer.h"
#include "platform/dialog/dialog_model.h"
#include "platform/dialog/dialog_template_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the config dialog in two steps: the in-memory template built from kConfigDialog must read
// back as the table says, and a DialogModel made from it must group, tab and answer keys as
// expected. The table supplies the wanted controls, while the title, font, size, styles and
// control count are fixed as literals. className turns the table's class ordinals into the names
// the reader reports; an ordinal it does not know becomes "?", which makes the comparison fail
// instead of passing unnoticed.
std::string className(WORD ordinal) {
    switch (ordinal) {
    case kButtonClassOrdinal: return "Button";
    case kListBoxClassOrdinal: return "ListBox";
    case kStaticClassOrdinal: return "Static";
    default: return "?";
    }
}

TEST(ConfigTemplate, ReadsBackAsTheTable) {
    const DialogTemplateBuffer buffer(kConfigDialog);
    // Win32 requires a dialog template in memory to start on a DWORD boundary.
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(buffer.get()) % 4, 0u);
    const std::optional<dialog::TemplateDescription> read = dialog::readDialogTemplate(buffer.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->title, "Tidra Zandor Config");
    EXPECT_EQ(read->fontName, "MS Sans Serif");
    EXPECT_EQ(read->pointSize, 8);
    // The whole style word is compared, so a bit too many fails as well as one too few.
    EXPECT_EQ(read->style, WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFOREGROUND | DS_SETFONT);
    EXPECT_EQ(read->style & WS_SYSMENU, 0u) << "no system menu, so no close box";
    EXPECT_EQ((std::vector<int>{read->x, read->y, read->cx, read->cy}),
              (std::vector<int>{18, 18, 300, 386}));
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(read->items.size(), kConfigDialog.items.size());
    // Fixes the size of the table too: a control dropped from kConfigDialog would vanish from both
    // sides of the check above.
    ASSERT_EQ(read->items.size(), 24u);
    for (std::size_t i = 0; i < read->items.size(); ++i) {
        const DialogItem& want = kConfigDialog.items[i];
        const dialog::ItemDescription& got = read->items[i];
        SCOPED_TRACE("control " + std::to_string(i) + " \"" + want.caption + "\"");
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.className, className(want.classOrdinal));
        EXPECT_EQ(got.text, want.caption);
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ((std::vector<int>{got.x, got.y, got.cx, got.cy}),
                  (std::vector<int>{want.x, want.y, want.cx, want.cy}));
    }
}

class ConfigDialogModel : public ::testing::Test {
protected:
    // The temporary buffer lives until the whole initialiser has run, so it outlasts the reading
    // but not the model; nothing in the model may point into it.
    ConfigDialogModel() : model(*dialog::readDialogTemplate(DialogTemplateBuffer(kConfigDialog).get())) {}

    // Lists the radio buttons in the group of the given control, in the order groupOf yields them.
    // Other kinds are dropped, since a group runs on to the next group start and can take in more
    // than radio buttons. The control must exist, as the result of indexOf is used unchecked.
    std::vector<int> radioGroupOf(int id) const {
        std::vector<int> ids;
        for (std::size_t i : model.groupOf(*model.indexOf(id)))
            if (model.control(i).kind == dialog::ControlKind::RadioButton)
                ids.push_back(model.control(i).item.id);
        return ids;
    }

    dialog::DialogModel model;
    // Treats every control as enabled, so the keyboard tests see the full tab order and not one
    // shortened by greyed options.
    dialog::EnabledTest everything = [](std::size_t) { return true; };
};

// The group starts in template order split the nine radio buttons into three groups.
TEST_F(ConfigDialogModel, RadioGroups) {
    const std::vector<int> filtering{kLinearFilteringButton, kAnisotropicFilteringButton,
                                     kPointFilteringButton};
    const std::vector<int> waves{kNormalWavesButton, kLargeWavesButton, kVeryLargeWavesButton};
    const std::vector<int> detail{kLowDetailButton, kMediumDetailButton, kHighDetailButton};
    // The question is asked from every button, because a group must come out the same whichever
    // member it is looked up by.
    for (int id : filtering) EXPECT_EQ(radioGroupOf(id), filtering) << "button " << id;
    for (int id : waves) EXPECT_EQ(radioGroupOf(id), waves) << "button " << id;
    for (int id : detail) EXPECT_EQ(radioGroupOf(id), detail) << "button " << id;

    model.checkRadioButton(kNormalWavesButton, kVeryLargeWavesButton, kNormalWavesButton);
    model.checkRadioButton(kLowDetailButton, kHighDetailButton, kHighDetailButton);
    // Normal waves and high detail are checked beforehand; the click must move the check from
    // normal to large waves and leave high detail as it was.
    model.click(*model.indexOf(kLargeWavesButton));
    EXPECT_EQ(model.control(*model.indexOf(kNormalWavesButton)).check, BST_UNCHECKED);
    EXPECT_EQ(model.control(*model.indexOf(kLargeWavesButton)).check, BST_CHECKED);
    EXPECT_EQ(model.control(*model.indexOf(kHighDetailButton)).check, BST_CHECKED)
        << "a click in the wave group leaves mesh detail alone";
}

// Tab follows the template: the buttons and lists first, then each radio group at its checked
// button among the check boxes, and the three group boxes that have a tab stop ("Filtering
// Method", "Wave Height", "Mesh Detail") each after the controls before it.
TEST_F(ConfigDialogModel, TabOrder) {
    // One button is checked in each group because Tab stops at a group's checked button. The first
    // two arguments are the ends of a range of identifiers, not template positions, so point comes
    // first here although linear leads in the template.
    model.checkRadioButton(kPointFilteringButton, kAnisotropicFilteringButton, kLinearFilteringButton);
    model.checkRadioButton(kNormalWavesButton, kVeryLargeWavesButton, kNormalWavesButton);
    model.checkRadioButton(kLowDetailButton, kHighDetailButton, kHighDetailButton);
    std::vector<std::string> order;
    std::optional<std::size_t> focus = model.firstTabStop(everything);
    // Fourteen stops: four buttons and lists, three checked radio buttons, four check boxes and
    // three group boxes.
    for (int i = 0; i < 14; ++i) {
        ASSERT_TRUE(focus) << "after " << i << " presses";
        const dialog::Control& control = model.control(*focus);
        // Group boxes carry kNoId, so they are recorded by caption to keep them apart.
        order.push_back(control.item.id == kNoId ? control.item.text : std::to_string(control.item.id));
        focus = model.key(focus, dialog::DialogKey::Tab, 5, everything).focus;
    }
    const auto id = [](int value) { return std::to_string(value); };
    EXPECT_EQ(order, (std::vector<std::string>{id(kSaveButton), id(kAdapterList), id(kCancelButton),
                                               id(kModeList), id(kLinearFilteringButton), "Filtering Method",
                                               id(kHardwareVertexProcessingBox), id(kEnvironmentMappingBox),
                                               id(kMipMappingBox), id(kWBufferingBox), id(kNormalWavesButton),
                                               "Wave Height", id(kHighDetailButton), "Mesh Detail"}));
    // The loop's last Tab leaves the fourteenth stop, so the focus must have wrapped round to the
    // first.
    EXPECT_EQ(model.control(*focus).item.id, kSaveButton);
}

TEST_F(ConfigDialogModel, HasNoDefaultButtonSoEnterSendsIdok) {
    const auto result = model.key(model.indexOf(kSaveButton), dialog::DialogKey::Enter, 5,
                                  everything);
    // The notification is optional, and the next line reads through it.
    ASSERT_TRUE(result.notification);
    EXPECT_EQ(result.notification->id, IDOK);
}

}  // namespace
