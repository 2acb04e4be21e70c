// The dialog "MyDB" on the recording double, driven by scripts as a user would drive it:
// defaults, enable rules, adapter changes, what "Save" writes and when it refuses.
#include "config/dialog_template.h"
#include "config_test_support.h"
#include "platform/dialog/dialog_model.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

D3DDISPLAYMODE mode(UINT width, UINT height, UINT refresh, D3DFORMAT format) {
    return D3DDISPLAYMODE{width, height, refresh, format};
}

// Finds a control by id and returns a copy, so the result is a snapshot: read it again after a
// click. An unknown id is recorded as a failure without stopping the test, since the fatal gtest
// assertions cannot be used in a function that returns a value; the caller then goes on with a
// default control.
fake::DialogControl controlOf(HWND dialog, int id) {
    for (const fake::DialogControl& control : fake::dialogControls(dialog))
        if (control.id == id) return control;
    ADD_FAILURE() << "no control " << id;
    return {};
}

// The options as one line: per control its id, '+' enabled or '-' greyed, 'x' checked or
// 'o' not, in id order from "Hardware Vertex Processing" (104) to "Very Large" (116).
std::string options(HWND dialog) {
    std::string line;
    // Relies on the ids from 104 to 116 having no gaps. An id without a control would add a
    // failure from controlOf and put a default entry in the line.
    for (int id = kHardwareVertexProcessingBox; id <= kVeryLargeWavesButton; ++id) {
        const fake::DialogControl control = controlOf(dialog, id);
        if (!line.empty()) line += ' ';
        // Control 104 enabled and ticked gives "104+x"; greyed and clear it gives "104-o".
        line += std::to_string(id) + (control.enabled ? '+' : '-') + (control.checked == BST_CHECKED ? 'x' : 'o');
    }
    return line;
}

// Picks a list entry in two steps. LB_SETCURSEL moves the selection without sending a
// notification, so the click that follows is what makes the dialog react. The selection has to
// move first, or the dialog would react to the old entry.
void select(HWND dialog, int list, int position) {
    SendDlgItemMessageA(dialog, list, LB_SETCURSEL, static_cast<WPARAM>(position), 0);
    fake::clickControl(dialog, list);
}

using Script = std::function<void(HWND dialog)>;

class ConfigDialog : public ConfigToolTest {
protected:
    // Runs the tool's start-up with the script playing the user; returns its result.
    const char* run(const std::vector<fake::Adapter>& adapters, Script script) {
        // Adapters and script must be in place before startConfigTool, because the dialog opens
        // and the script plays inside that call. The result is null after a successful save and
        // "User Clicked Cancel." after Cancel.
        fake::setAdapters(adapters);
        // The inner lambda holds its own copy of the script and drops the dialog procedure
        // argument, which the scripts here do not use.
        fake::setDialogScript([script](HWND dialog, DLGPROC) { script(dialog); });
        return startConfigTool();
    }
    // Start-up leaves its Direct3D interface in the shared pointer d3d, even after Cancel. It is
    // released here for tests that run the tool once; tests that loop release it each round and
    // set it to null, so it is not released twice.
    ~ConfigDialog() override {
        if (d3d) d3d->Release();
        d3d = nullptr;
    }
};

// Boxes 104 to 107 are ticked, and each radio group has one choice: linear filtering (109) in 108
// to 110, the highest mesh detail (113) in 111 to 113, normal waves (114) in 114 to 116.
constexpr const char* kEverythingOnAtOpen =
    "104+x 105+x 106+x 107+x 108+o 109+x 110+o 111+o 112+o 113+x 114+x 115+o 116+o";

TEST_F(ConfigDialog, OpensWithTheAdaptersModesAndEveryOptionOn) {
    // Filled inside the script, while the dialog exists, and examined after run has returned and
    // the dialog is gone.
    std::vector<fake::DialogControl> seen;
    EXPECT_STREQ(run({fake::defaultAdapter()},
                     [&](HWND dialog) {
                         seen = fake::dialogControls(dialog);
                         EXPECT_EQ(options(dialog), kEverythingOnAtOpen);
                         fake::clickControl(dialog, kCancelButton);
                     }),
                 "User Clicked Cancel.");
    // Fatal on purpose of the indexing below: the entries at 1 and 3 are read by position in the
    // dialog, so a wrong count must stop the test first.
    ASSERT_EQ(seen.size(), 24u);
    const fake::DialogControl adapters = seen[1];
    EXPECT_EQ(adapters.id, kAdapterList);
    EXPECT_EQ(adapters.items, (std::vector<std::string>{"Fake Display Adapter"}));
    EXPECT_EQ(adapters.selection, 0);
    const fake::DialogControl modes = seen[3];
    EXPECT_EQ(modes.id, kModeList);
    EXPECT_EQ(modes.items,
              (std::vector<std::string>{"640 x 480 - 32 bit", "800 x 600 - 32 bit", "1024 x 768 - 32 bit"}));
    EXPECT_EQ(modes.selection, 2) << "the desktop mode, 1024 x 768 at 60 Hz";
    EXPECT_EQ(savedFile(), std::nullopt) << "Cancel writes nothing";
}

// One capability removed from the default adapter and the options line expected at opening. The
// changes are lambdas without captures, which is what lets them convert to a plain function
// pointer.
struct OpenRow {
    const char* name;
    void (*change)(D3DCAPS8& caps);
    const char* options;
};

// A missing capability greys its control and leaves it unchecked.
const OpenRow kOpenRows[] = {
    {"no hardware lights", [](D3DCAPS8& c) { c.MaxActiveLights = 0; },
     "104-o 105+x 106+x 107+x 108+o 109+x 110+o 111+o 112+o 113+x 114+x 115+o 116+o"},
    {"no anisotropic filtering",
     [](D3DCAPS8& c) { c.TextureFilterCaps &= ~static_cast<DWORD>(D3DPTFILTERCAPS_MINFANISOTROPIC); },
     "104+x 105+x 106+x 107+x 108+o 109+x 110-o 111+o 112+o 113+x 114+x 115+o 116+o"},
    {"point filtering only", [](D3DCAPS8& c) { c.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT; },
     "104+x 105+x 106+x 107+x 108+x 109-o 110-o 111+o 112+o 113+x 114+x 115+o 116+o"},
    {"no mip maps", [](D3DCAPS8& c) { c.TextureCaps &= ~static_cast<DWORD>(D3DPTEXTURECAPS_MIPMAP); },
     "104+x 105-o 106+x 107+x 108+o 109+x 110+o 111+o 112+o 113+x 114+x 115+o 116+o"},
    {"no W-buffer", [](D3DCAPS8& c) { c.RasterCaps &= ~static_cast<DWORD>(D3DPRASTERCAPS_WBUFFER); },
     "104+x 105+x 106-o 107+x 108+o 109+x 110+o 111+o 112+o 113+x 114+x 115+o 116+o"},
    {"one texture stage", [](D3DCAPS8& c) { c.MaxTextureBlendStages = 1; },
     "104+x 105+x 106+x 107-o 108+o 109+x 110+o 111+o 112+o 113+x 114+x 115+o 116+o"},
    {"nothing", [](D3DCAPS8& c) { c = D3DCAPS8{}; },
     "104-o 105-o 106-o 107-o 108+x 109-o 110-o 111+o 112+o 113+x 114+x 115+o 116+o"},
};

TEST_F(ConfigDialog, OptionsAtOpenFollowTheAdapter) {
    for (const OpenRow& row : kOpenRows) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row left in the doubles. The adapter is also built anew for
        // each row, so one row's missing capability does not carry over to the next.
        fake::reset();
        fake::Adapter adapter = fake::defaultAdapter();
        row.change(adapter.caps);
        run({adapter}, [&](HWND dialog) {
            EXPECT_EQ(options(dialog), row.options);
            fake::clickControl(dialog, kCancelButton);
        });
        // Each round starts the tool again, and the fixture's destructor would release just the
        // last interface, so the round gives back its own.
        d3d->Release();
        d3d = nullptr;
    }
}

fake::Adapter adapterA() {
    fake::Adapter a = fake::defaultAdapter();
    a.description = "Adapter A";
    a.modes = {mode(640, 480, 60, D3DFMT_X8R8G8B8), mode(800, 600, 60, D3DFMT_X8R8G8B8)};
    // This desktop mode is not among A's two modes, so A's own list has no entry for it. In the
    // tests that pair A with B, the opening position comes from B.
    a.desktopMode = mode(1024, 768, 60, D3DFMT_X8R8G8B8);
    return a;
}

// B has lights but neither anisotropic filtering nor mip maps, and other modes.
fake::Adapter adapterB() {
    fake::Adapter b = fake::defaultAdapter();
    b.description = "Adapter B";
    // The three modes differ in size and depth, and the last also in refresh rate, so a saved file
    // shows which one was taken. Entry 1 is the one that matches the desktop mode.
    b.modes = {mode(640, 480, 60, D3DFMT_R5G6B5), mode(1024, 768, 60, D3DFMT_X8R8G8B8),
               mode(1280, 1024, 75, D3DFMT_R5G6B5)};
    b.caps.TextureFilterCaps &= ~static_cast<DWORD>(D3DPTFILTERCAPS_MINFANISOTROPIC);
    b.caps.TextureCaps &= ~static_cast<DWORD>(D3DPTEXTURECAPS_MIPMAP);
    // These limits and the single depth format end up in the saved file: 2048 twice in place of
    // the default adapter's 4096, and 80, the value of D3DFMT_D16.
    b.caps.MaxTextureWidth = b.caps.MaxTextureHeight = 2048;
    b.depthFormats = {D3DFMT_D16};
    return b;
}

TEST_F(ConfigDialog, ChangingTheAdapterRefillsTheModesAndResetsFilterAndWaves) {
    run({adapterA(), adapterB()}, [](HWND dialog) {
        EXPECT_EQ(controlOf(dialog, kAdapterList).items, (std::vector<std::string>{"Adapter A", "Adapter B"}));
        // One desktop-mode position serves every list: B's 1024 x 768 is its entry 1, so A's
        // list opens on its entry 1 too.
        EXPECT_EQ(controlOf(dialog, kModeList).selection, 1);
        // Moves each group off its opening choice, so that a later reset can be told from a value
        // that was never changed. Mip-mapping starts ticked, so one click clears it.
        for (int id : {kMipMappingBox, kLowDetailButton, kLargeWavesButton, kAnisotropicFilteringButton})
            fake::clickControl(dialog, id);
        EXPECT_EQ(options(dialog),
                  "104+x 105+o 106+x 107+x 108+o 109+o 110+x 111+x 112+o 113+o 114+o 115+x 116+o");

        select(dialog, kAdapterList, 1);
        const fake::DialogControl modes = controlOf(dialog, kModeList);
        EXPECT_EQ(modes.items, (std::vector<std::string>{"640 x 480 - 16 bit", "1024 x 768 - 32 bit",
                                                         "1280 x 1024 - 16 bit"}));
        EXPECT_EQ(modes.selection, 1);
        // Filter back to linear, waves back to normal, mesh detail as chosen; mip-mapping
        // greyed with the tick the user left.
        EXPECT_EQ(options(dialog),
                  "104+x 105-o 106+x 107+x 108+o 109+x 110-o 111+x 112+o 113+o 114+x 115+o 116+o");

        // Going back to A shows that the cleared mip-mapping box is not remembered: an adapter
        // that has mip maps ticks it again, while the low mesh detail (111) stays as the user
        // chose it.
        select(dialog, kAdapterList, 0);
        EXPECT_EQ(controlOf(dialog, kModeList).items,
                  (std::vector<std::string>{"640 x 480 - 32 bit", "800 x 600 - 32 bit"}));
        EXPECT_EQ(options(dialog),
                  "104+x 105+x 106+x 107+x 108+o 109+x 110+o 111+x 112+o 113+o 114+x 115+o 116+o")
            << "mip-mapping is ticked again and anisotropic filtering usable";
        fake::clickControl(dialog, kCancelButton);
    });
}

TEST_F(ConfigDialog, AdapterWithoutLinearFilteringSwitchesToPoint) {
    fake::Adapter pointOnly = adapterB();
    // Replaces the whole mask, so linear and anisotropic filtering both go. The adapter is still
    // based on B and has no mip maps, which is why 105 is greyed below. It keeps its tick because
    // this is a change of adapter; at opening, a missing capability leaves the box clear.
    pointOnly.caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT;
    run({adapterA(), pointOnly}, [](HWND dialog) {
        select(dialog, kAdapterList, 1);
        EXPECT_EQ(options(dialog),
                  "104+x 105-x 106+x 107+x 108+x 109-o 110-o 111+o 112+o 113+x 114+x 115+o 116+o");
        // Linear filtering is greyed at this point, so the click must leave point filtering as the
        // checked button.
        fake::clickControl(dialog, kLinearFilteringButton);
        EXPECT_EQ(controlOf(dialog, kPointFilteringButton).checked, static_cast<UINT>(BST_CHECKED))
            << "a greyed button cannot be clicked";
        fake::clickControl(dialog, kCancelButton);
    });
}

// One run of the tool up to "Save": the adapters present, what the user does before saving, and
// the file that must result.
struct SaveRow {
    const char* name;
    std::vector<fake::Adapter> adapters;
    Script choices;
    // In order: adapter index, width, height, refresh rate, display format, depth format, filter
    // (0 point, 1 linear, 2 anisotropic), four option flags with W-buffering third, mesh detail (0
    // low to 2 high), four more flags, maximum texture width and height, and wave size (1, 1.5 or
    // 2). Changing this order in the writer breaks each row.
    const char* file;  // the nineteen values, one per line
};

// Turns the rows' plain line feeds into the line ends of the saved file, so "0\n1024" becomes
// "0\r\n1024". Nothing is added at the end: the file has no line break after its last value. Text
// that already has carriage returns would get a second one.
std::string crlf(const char* lines) {
    std::string out;
    for (const char* c = lines; *c; ++c) {
        if (*c == '\n') out += '\r';
        out += *c;
    }
    return out;
}

fake::Adapter pointFilteringOnly() {
    fake::Adapter adapter = fake::defaultAdapter();
    adapter.caps.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MAGFPOINT;
    return adapter;
}

// An R8G8B8 mode is kept by the survey but not listed: list entries skip it both ways.
fake::Adapter withUnlistedMode() {
    fake::Adapter adapter = fake::defaultAdapter();
    // The middle mode is the unlisted one, so table entries 0 and 2 become list entries 0 and 1.
    adapter.modes = {mode(640, 480, 60, D3DFMT_X8R8G8B8), mode(800, 600, 60, D3DFMT_R8G8B8),
                     mode(1024, 768, 70, D3DFMT_R5G6B5)};
    adapter.desktopMode = mode(1024, 768, 70, D3DFMT_R5G6B5);
    return adapter;
}

const SaveRow kSaveRows[] = {
    {"the defaults on an adapter with everything",
     {fake::defaultAdapter()},
     [](HWND) {},
     "0\n1024\n768\n60\n22\n77\n1\n1\n1\n1\n1\n2\n1\n1\n1\n1\n4096\n4096\n1"},
    {"large waves, medium detail, anisotropic, no W-buffer, the first mode",
     {fake::defaultAdapter()},
     [](HWND dialog) {
         // The three radio buttons replace the opening choices and the click on W-buffering clears
         // it. The file then has 2 for the filter, 0 for the W-buffer, 1 for the detail and 1.5
         // for the waves.
         for (int id : {kLargeWavesButton, kMediumDetailButton, kAnisotropicFilteringButton, kWBufferingBox})
             fake::clickControl(dialog, id);
         select(dialog, kModeList, 0);
     },
     "0\n640\n480\n60\n22\n77\n2\n1\n1\n0\n1\n1\n1\n1\n1\n1\n4096\n4096\n1.5"},
    {"very large waves, low detail, point filtering, every box off",
     {fake::defaultAdapter()},
     [](HWND dialog) {
         // The four boxes are ticked at opening, so a single click clears each; a second click
         // would tick it again.
         for (int id : {kVeryLargeWavesButton, kLowDetailButton, kPointFilteringButton, kHardwareVertexProcessingBox,
                        kMipMappingBox, kWBufferingBox, kEnvironmentMappingBox})
             fake::clickControl(dialog, id);
     },
     "0\n1024\n768\n60\n22\n77\n0\n0\n0\n0\n0\n0\n1\n1\n1\n1\n4096\n4096\n2"},
    {"an adapter without linear filtering writes filter 0",
     {pointFilteringOnly()},
     [](HWND) {},
     "0\n1024\n768\n60\n22\n77\n0\n1\n1\n1\n1\n2\n1\n1\n1\n1\n4096\n4096\n1"},
    {"the second adapter's mode, depth format and capabilities",
     {adapterA(), adapterB()},
     [](HWND dialog) {
         // The adapter has to be chosen first, since that refills the mode list. A lists two
         // modes, so position 2 exists just in B's list, where it is 1280 x 1024 at 75 Hz in
         // format 23, D3DFMT_R5G6B5.
         select(dialog, kAdapterList, 1);
         select(dialog, kModeList, 2);
     },
     "1\n1280\n1024\n75\n23\n80\n1\n1\n1\n1\n1\n2\n1\n1\n1\n1\n2048\n2048\n1"},
    {"a box greyed by the adapter change keeps its tick and is written",
     {adapterA(), adapterB()},
     [](HWND dialog) { select(dialog, kAdapterList, 1); },
     "1\n1024\n768\n60\n22\n80\n1\n1\n1\n1\n1\n2\n1\n1\n1\n1\n2048\n2048\n1"},
    {"a list entry after an unlisted mode stands for the mode it shows",
     {withUnlistedMode()},
     [](HWND dialog) {
         const fake::DialogControl modes = controlOf(dialog, kModeList);
         EXPECT_EQ(modes.items, (std::vector<std::string>{"640 x 480 - 32 bit", "1024 x 768 - 16 bit"}));
         EXPECT_EQ(modes.selection, 1) << "the desktop mode is table entry 2, list entry 1";
         // Moves away and back so the position passes through the selection handling, not just the
         // opening default. Taking list position 1 as a table index would save 800 x 600; the row
         // expects 1024 x 768 at 70 Hz.
         select(dialog, kModeList, 0);
         select(dialog, kModeList, 1);
     },
     "0\n1024\n768\n70\n23\n77\n1\n1\n1\n1\n1\n2\n1\n1\n1\n1\n4096\n4096\n1"},
};

TEST_F(ConfigDialog, SaveWritesTheChoices) {
    for (const SaveRow& row : kSaveRows) {
        SCOPED_TRACE(row.name);
        fake::reset();
        // Without this, a row whose save wrote nothing could be compared with the previous row's
        // file. Removing a file that does not exist is no error.
        std::filesystem::remove("d3d.ini");
        const char* result = run(row.adapters, [&](HWND dialog) {
            row.choices(dialog);
            fake::clickControl(dialog, kSaveButton);
        });
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(savedFile(), crlf(row.file));
        EXPECT_TRUE(fake::messageBoxes().empty());
        d3d->Release();
        d3d = nullptr;
    }
}

TEST_F(ConfigDialog, SaveWithoutASelectedModeSaysSoAndStaysOpen) {
    fake::Adapter unlistedOnly = fake::defaultAdapter();
    // The one mode has a format the list leaves out, so the list is empty and its selection is
    // LB_ERR.
    unlistedOnly.modes = {mode(800, 600, 60, D3DFMT_R8G8B8)};
    unlistedOnly.desktopMode = mode(800, 600, 60, D3DFMT_R8G8B8);
    HWND shown = nullptr;
    EXPECT_STREQ(run({unlistedOnly},
                     [&](HWND dialog) {
                         // Kept so that the message box's owner can be compared after the dialog
                         // has closed; the handle is not used for anything else by then.
                         shown = dialog;
                         EXPECT_EQ(controlOf(dialog, kModeList).items, std::vector<std::string>{});
                         EXPECT_EQ(controlOf(dialog, kModeList).selection, LB_ERR);
                         fake::clickControl(dialog, kSaveButton);
                         EXPECT_TRUE(IsWindow(dialog));
                         fake::clickControl(dialog, kCancelButton);
                     }),
                 "User Clicked Cancel.");
    ASSERT_EQ(fake::messageBoxes().size(), 1u);
    const fake::MessageBoxCall& box = fake::messageBoxes()[0];
    EXPECT_EQ(box.owner, shown);
    EXPECT_EQ(box.text, "Please select a Screen Resolution before clicking \"Save\".");
    EXPECT_EQ(box.caption, "Tidra Zandor Config");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(savedFile(), std::nullopt);
}

TEST_F(ConfigDialog, SaveAfterTheListLostItsSelectionRefuses) {
    run({fake::defaultAdapter()}, [](HWND dialog) {
        // Position -1 clears the selection, and no click follows to tell the dialog. The refusal
        // therefore depends on Save looking at the list itself, not on a mode remembered from
        // opening.
        SendDlgItemMessageA(dialog, kModeList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        fake::clickControl(dialog, kSaveButton);
        fake::clickControl(dialog, kCancelButton);
    });
    ASSERT_EQ(fake::messageBoxes().size(), 1u);
    EXPECT_EQ(fake::messageBoxes()[0].text, kNoModeSelectedText);
    EXPECT_EQ(savedFile(), std::nullopt);
}

// A file that cannot be written is reported, with the file that failed and why, and the
// dialog stays open so the user can fix the folder and save again.
TEST_F(ConfigDialog, SaveThatCannotWriteSaysWhyAndStaysOpen) {
    std::filesystem::create_directory("d3d.ini.tmp");  // the writer's temporary cannot be made
    const std::string where = (std::filesystem::current_path() / "d3d.ini.tmp").string();
    // Stays -1 if the script never gets as far as counting, which the check for 1 below would then
    // catch.
    int boxesBeforeRetry = -1;
    const char* result = run({fake::defaultAdapter()}, [&](HWND dialog) {
        fake::clickControl(dialog, kSaveButton);
        EXPECT_TRUE(IsWindow(dialog)) << "the dialog is still open";
        EXPECT_EQ(savedFile(), std::nullopt);
        boxesBeforeRetry = static_cast<int>(fake::messageBoxes().size());
        // The directory must go before the second click, so that the same dialog can now save. The
        // box count is taken before this: 1 then and 1 at the end means the retry reported
        // nothing.
        std::filesystem::remove("d3d.ini.tmp");
        fake::clickControl(dialog, kSaveButton);
    });
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(boxesBeforeRetry, 1);
    ASSERT_EQ(fake::messageBoxes().size(), 1u);
    const fake::MessageBoxCall& box = fake::messageBoxes()[0];
    EXPECT_EQ(box.text, "Create d3d.ini Failed.\n\n" + where + ": Is a directory");
    EXPECT_EQ(box.caption, "Tidra Zandor Config");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(savedFile(), crlf("0\n1024\n768\n60\n22\n77\n1\n1\n1\n1\n1\n2\n1\n1\n1\n1\n4096\n4096\n1"));
}

// Enter sends IDOK and Escape IDCANCEL; the frame's close becomes IDCANCEL too. None of
// them ends the dialog.
TEST_F(ConfigDialog, EnterEscapeAndTheFrameDoNothing) {
    EXPECT_EQ(run({fake::defaultAdapter()},
                  [](HWND dialog) {
                      // Sends the messages straight to the dialog, as the keys and the frame would
                      // cause them, without going through the key handling.
                      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                      SendMessageA(dialog, WM_CLOSE, 0, 0);
                      EXPECT_TRUE(IsWindow(dialog));
                      // Must come before the click on "Save", which does end the dialog. The
                      // checks here cover the window, the recorded calls, the file and the
                      // options; the save afterwards shows the dialog still works.
                      EXPECT_EQ(fake::callsMatching({"EndDialog"}), std::vector<std::string>{});
                      EXPECT_EQ(savedFile(), std::nullopt);
                      EXPECT_EQ(options(dialog), kEverythingOnAtOpen);
                      fake::clickControl(dialog, kSaveButton);
                  }),
              nullptr);
    EXPECT_NE(savedFile(), std::nullopt);
}

// The focused control's id, '*', and "id=tick" for each check box and radio button in
// template order: the state the key steps of config_dialog_keys.txt give after each step.
std::string keyState(HWND dialog) {
    std::string focus, ticks;
    for (const fake::DialogControl& control : fake::dialogControls(dialog)) {
        if (control.focused) focus = std::to_string(control.id);
        // Push buttons share the class "Button" with check boxes and radio buttons, so the two
        // here are left out by their text. Another push button with an id would show up in the
        // state and no longer match the steps file.
        if (control.className == "Button" && control.id != kNoId && control.text != "Save" &&
            control.text != "Cancel")
            ticks += " " + std::to_string(control.id) + "=" + std::to_string(control.checked);
    }
    return focus + "*" + ticks;
}

// xdotool's key names, as the steps give them.
std::optional<dialog::DialogKey> keyNamed(const std::string& name) {
    static const std::map<std::string, dialog::DialogKey> keys{
        {"Tab", dialog::DialogKey::Tab},     {"shift+Tab", dialog::DialogKey::BackTab},
        {"Up", dialog::DialogKey::Up},       {"Down", dialog::DialogKey::Down},
        {"Left", dialog::DialogKey::Left},   {"Right", dialog::DialogKey::Right},
        {"space", dialog::DialogKey::Space}, {"Return", dialog::DialogKey::Enter},
        {"Escape", dialog::DialogKey::Escape}};
    const auto found = keys.find(name);
    // An unknown name gives no value instead of a failure here, so the caller can report which key
    // the steps file misspelt.
    if (found == keys.end()) return std::nullopt;
    return found->second;
}

struct KeyStep {
    std::string name, keys, state;
};

// Reads one step per line as name|keys|state, skipping empty lines and those that begin with '#'.
// A file that cannot be opened gives an empty list, which the caller has to check.
std::vector<KeyStep> keySteps() {
    std::ifstream in(ZANDOR_TEST_DATA "/config_dialog_keys.txt");
    std::vector<KeyStep> steps;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        KeyStep step;
        std::getline(fields, step.name, '|');
        std::getline(fields, step.keys, '|');
        // Takes the rest of the line, with no separator, so the state is kept exactly as written.
        // For "a|Tab space|s" the name is "a", the keys are "Tab space" and the state is "s".
        std::getline(fields, step.state);
        steps.push_back(step);
    }
    return steps;
}

// The key steps that the Windows build is walked through under Wine, on an adapter like
// Wine's (no W-buffering): our dialog manager and the system's end each step alike.
TEST_F(ConfigDialog, KeysWalkTheDialogAsTheSystemsDialogManagerDoes) {
    const std::vector<KeyStep> steps = keySteps();
    // With no steps the loop below would check nothing and the test would pass, so a missing or
    // empty file has to fail here.
    ASSERT_FALSE(steps.empty()) << "no steps read from " ZANDOR_TEST_DATA "/config_dialog_keys.txt";
    fake::Adapter adapter = fake::defaultAdapter();
    adapter.caps.RasterCaps &= ~static_cast<DWORD>(D3DPRASTERCAPS_WBUFFER);
    EXPECT_STREQ(run({adapter},
                     [&](HWND dialog) {
                         // The steps share one dialog and build on each other: each starts with
                         // the focus and ticks the one before it left, so their order in the file
                         // matters.
                         for (const KeyStep& step : steps) {
                             SCOPED_TRACE(step.name + " (keys \"" + step.keys + "\")");
                             std::istringstream keys(step.keys);
                             std::string key;
                             // Keys are separated by blanks and pressed one after the other; the
                             // state is compared after the last. A step without keys just checks
                             // the current state.
                             while (keys >> key) {
                                 const std::optional<dialog::DialogKey> pressed = keyNamed(key);
                                 ASSERT_TRUE(pressed) << "no key named \"" << key << "\"";
                                 fake::pressDialogKey(dialog, *pressed);
                             }
                             // Fatal, because later steps would start from a wrong state and fail
                             // for no reason of their own. It leaves the script, so the click on
                             // "Cancel" is skipped as well.
                             ASSERT_EQ(keyState(dialog), step.state);
                         }
                         EXPECT_EQ(fake::callsMatching({"EndDialog"}), std::vector<std::string>{})
                             << "no key ended the dialog";
                         fake::clickControl(dialog, kCancelButton);
                     }),
                 "User Clicked Cancel.");
    EXPECT_EQ(savedFile(), std::nullopt);
}

}  // namespace
