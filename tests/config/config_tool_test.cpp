// The config tool's entry and start-up on the recording double: the hidden owner window, the
// Direct3D interface object's life, and the start-up failures that keep the dialog shut.
#include "config/dialog_template.h"
#include "config_test_support.h"

#include <string>
#include <vector>

namespace {

// Drives the config tool's two entries, runConfigTool and startConfigTool, on the recording double
// and judges them by the recorded calls, the result, the message boxes and the presence of
// d3d.ini. A dialog script plays the user and is set before the entry is called. startConfigTool
// gives back the reason for ending, or null after Save, and leaves the interface object in the
// global d3d for its caller to release. runConfigTool releases that object itself and reports a
// failed start with exit code 1. Tests that run the tool more than once reset the double between
// runs.
class ConfigEntry : public ConfigToolTest {
protected:
    // The calls of the tool's own making, without the survey's and the dialog's details.
    static std::vector<std::string> outline() {
        return fake::callsMatching({"RegisterClassA", "CreateWindowExA", "ShowWindow", "Direct3DCreate8",
                                    "d3d1.GetAdapterDisplayMode", "d3d1.GetAdapterCount", "DialogBoxIndirectParamA",
                                    "EndDialog", "MessageBoxA", "d3d1.Release"});
    }
};

TEST_F(ConfigEntry, SaveRunsTheWholeSequence) {
    fake::setDialogScript([](HWND dialog, DLGPROC) { fake::clickControl(dialog, kSaveButton); });
    EXPECT_EQ(runConfigTool(GetModuleHandleA(nullptr)), 0);
    // ShowWindow and MessageBoxA pass the filter in outline() but do not appear here, which is how
    // the test shows that the owner window stays hidden and no box opens. hwnd1 is the owner
    // handed to the dialog, hwnd2 the dialog that Save ends with 1.
    EXPECT_EQ(outline(), (std::vector<std::string>{
                             "RegisterClassA(\"DXClass\",0x00000023)",
                             "CreateWindowExA(0x00000000,\"DXClass\",\"D3D Zandor\",0x00CF0000,0,0,640,480,null,"
                             "null,hinst1,null)",
                             "Direct3DCreate8(220)",
                             "d3d1.GetAdapterDisplayMode(0)",
                             "d3d1.GetAdapterCount()",
                             "DialogBoxIndirectParamA(hinst1,data,hwnd1,proc,0)",
                             "EndDialog(hwnd2,1)",
                             "d3d1.Release()",
                         }));
    const fake::WindowClass* windowClass = fake::windowClass("DXClass");
    ASSERT_NE(windowClass, nullptr);
    EXPECT_EQ(windowClass->icon, nullptr) << "the tool has no icon resource";
    EXPECT_EQ(windowClass->cursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(windowClass->background, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(windowClass->menu, "");
    EXPECT_EQ(fake::liveObjects(), std::vector<std::string>{});
    EXPECT_NE(savedFile(), std::nullopt);
}

// The exit code is 0 as after Save, so a cancelled run shows only in EndDialog's 0 and in the
// absence of d3d.ini.
TEST_F(ConfigEntry, CancelEndsWithoutWriting) {
    fake::setDialogScript([](HWND dialog, DLGPROC) { fake::clickControl(dialog, kCancelButton); });
    EXPECT_EQ(runConfigTool(GetModuleHandleA(nullptr)), 0);
    EXPECT_EQ(fake::callsMatching({"EndDialog"}), (std::vector<std::string>{"EndDialog(hwnd2,0)"}));
    EXPECT_EQ(fake::liveObjects(), std::vector<std::string>{});
    EXPECT_EQ(savedFile(), std::nullopt);
    EXPECT_TRUE(fake::messageBoxes().empty()) << "the tool shows nothing on Cancel";
}

TEST_F(ConfigEntry, StartConfigToolSaysWhatEndedIt) {
    fake::setDialogScript([](HWND dialog, DLGPROC) { fake::clickControl(dialog, kCancelButton); });
    EXPECT_STREQ(startConfigTool(), "User Clicked Cancel.");
    // The first run's object is released and the global cleared before the double is reset, so no
    // pointer from that run reaches the second.
    d3d->Release();
    d3d = nullptr;
    fake::reset();
    fake::setDialogScript([](HWND dialog, DLGPROC) { fake::clickControl(dialog, kSaveButton); });
    EXPECT_EQ(startConfigTool(), nullptr);
    d3d->Release();
    d3d = nullptr;
}

struct StartRow {
    const char* name;
    void (*arrange)();
    const char* failure;
};

// "no adapter" expects the display mode message because the tool asks for the desktop mode before
// it counts the adapters.
const StartRow kStartRows[] = {
    {"no Direct3D", [] { fake::setResult("Direct3DCreate8", 1, E_FAIL); },
     "Failed to obtain pointer to D3D Interface."},
    {"no desktop mode", [] { fake::setResult("GetAdapterDisplayMode", 1, D3DERR_INVALIDCALL); },
     "Failed to obtain current display mode."},
    {"no adapter", [] { fake::setAdapters({}); }, "Failed to obtain current display mode."},
    {"a failed survey", [] { fake::setResult("GetAdapterIdentifier", 1, E_FAIL); }, "Get Adapter ID Failed."},
    {"a failed caps query", [] { fake::setResult("GetDeviceCaps", 1, E_FAIL); },
     "Get Device Caps Enum Function Failed."},
};

// A start-up failure ends the tool with 1 without the dialog or a file, its reason in a box.
TEST_F(ConfigEntry, StartUpFailures) {
    // Each row runs twice from the same set-up: startConfigTool shows the reason itself,
    // runConfigTool the exit code and the box made from it.
    for (const StartRow& row : kStartRows) {
        SCOPED_TRACE(row.name);
        fake::reset();
        resetAdapterSurveyForLoad();
        // Save is scripted although the dialog must stay shut: if it did open, the run would leave
        // a d3d.ini for the last check to catch.
        fake::setDialogScript([](HWND dialog, DLGPROC) { fake::clickControl(dialog, kSaveButton); });
        row.arrange();
        EXPECT_STREQ(startConfigTool(), row.failure);
        // d3d is null when Direct3DCreate8 itself failed; after a later failure the object is
        // still held.
        if (d3d) d3d->Release();
        d3d = nullptr;

        fake::reset();
        resetAdapterSurveyForLoad();
        fake::setDialogScript([](HWND dialog, DLGPROC) { fake::clickControl(dialog, kSaveButton); });
        row.arrange();
        EXPECT_EQ(runConfigTool(GetModuleHandleA(nullptr)), 1);
        EXPECT_EQ(fake::callsMatching({"DialogBoxIndirectParamA"}), std::vector<std::string>{});
        EXPECT_EQ(fake::liveObjects(), std::vector<std::string>{}) << "the interface object is released";
        // Stops the test here when there is no box, since the next lines index the first one.
        ASSERT_EQ(fake::messageBoxes().size(), 1u);
        EXPECT_EQ(fake::messageBoxes()[0].caption, "Fatal Error!");
        EXPECT_EQ(fake::messageBoxes()[0].text, row.failure);
        EXPECT_EQ(savedFile(), std::nullopt);
    }
}

TEST_F(ConfigEntry, NoClassOrNoWindowEndsAtOnce) {
    // Both failures come before Direct3D is touched, so the survey is never reached and needs no
    // reset between the two runs.
    for (const char* failing : {"RegisterClassA", "CreateWindowExA"}) {
        SCOPED_TRACE(failing);
        fake::reset();
        fake::setResult(failing, 1, E_FAIL);
        EXPECT_EQ(runConfigTool(GetModuleHandleA(nullptr)), 1);
        EXPECT_EQ(fake::callsMatching({"Direct3DCreate8", "DialogBoxIndirectParamA"}), std::vector<std::string>{});
    }
}

}  // namespace
