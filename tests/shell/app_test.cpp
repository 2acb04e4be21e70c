// The whole program on the double: window class and window, every failure box of start-up,
// frame step and reset with the shut-down that follows it, and the main loop's cadence.
#include "game/shell/app.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/graphics/device.h"
#include "game/shell/frame_step.h"
#include "platform/fake/fake.h"
#include "tests/shell/game_setup.h"
#include "tests/support/test_folder.h"

namespace {

using game_setup::joined;
using game_setup::Lines;

// The numbers in these names follow creation order per kind of object, so didev1 is the keyboard,
// created first, and didev2 the mouse. The expected lists are compared entry by entry, so the
// order inside each one matters: here the device goes before the interface that created it.
const Lines kReleaseDevice = {"dev1.Release()", "d3d1.Release()"};
const Lines kReleaseKeyboard = {"didev1.Unacquire()", "didev1.Release()"};
const Lines kReleaseMouse = {"didev2.Unacquire()", "didev2.Release()"};
const Lines kReleaseDirectInput = {"di1.Release()"};
// Both input devices are let go before the DirectInput interface they came from. Rows that fail
// half-way through input start-up use the three pieces separately.
const Lines kReleaseInput = joined({kReleaseKeyboard, kReleaseMouse, kReleaseDirectInput});
const Lines kCursorBack = {"ShowCursor(1)"};
// The texture set, last loaded first.
Lines releaseTextures(int loaded) {
    Lines lines;
    // Counts down, so releaseTextures(8) gives tex8 to tex1, and 0 gives an empty list.
    for (int n = loaded; n >= 1; --n) lines.push_back("tex" + std::to_string(n) + ".Release()");
    return lines;
}
// Start-up creates the HUD's buffer (vb1), the arena mesh (mesh1), the pool floor's buffer
// (vb2), the water's (vb3), the bricks' shared mesh (mesh2), the bat's buffer (vb4), the ball's
// mesh (mesh3) and the banner's buffer (vb5); shut-down releases them in its own order.
const Lines kReleaseScene = {"mesh2.Release()", "mesh1.Release()", "mesh3.Release()", "vb2.Release()",
                             "vb4.Release()",   "vb5.Release()",   "vb1.Release()",   "vb3.Release()"};
// Start-up reads the clock twice as its last step before the loop. It does so even after a
// failure, which is why these two calls appear between a start-up box and the releases.
const Lines kFrameClock = {"timeGetTime()", "timeGetTime()"};

// The log line of one message check by the loop: messages of the game window, no filter range,
// removed from the queue (flag 1 is PM_REMOVE). Each pass makes one such check, so counting these
// lines counts passes.
std::string peek() { return "PeekMessageA(hwnd1,0,0,0x00000001)"; }

class Application : public ::testing::Test {
protected:
    // Runs once per test. Tests that loop over rows must call freshGame again for each row, or the
    // log and the arranged failures of one row would reach the next.
    void SetUp() override {
        game_setup::freshGame();
    }

    // A null result means the settings were written. A failed ASSERT returns from this helper
    // only, not from the test that called it, and it requires the helper to return void.
    static void writeTypicalSettings() {
        ASSERT_EQ(writeSettings(game_setup::typicalSettings()), nullptr);
    }

    // Runs start-up, loop and shut-down in one call and gives the exit code. The handle lookup in
    // the argument goes through the double too, so it is the first entry in the log of a fresh
    // game.
    int run() { return runGame(GetModuleHandleA(nullptr)); }

    // As a member it is constructed before SetUp and destroyed after the test body, so it outlasts
    // each run() of the test.
    TestFolder folder_{"zandor-game"};
};

TEST_F(Application, RegistersTheClassAndOpensTheWindowAsTabled) {
    run();  // no d3d.ini: start-up stops at the settings
    const Lines opening = {
        "GetModuleHandleA(null)",
        "LoadIconA(hinst1,\"D3D_Zandor.ico\")",
        "LoadCursorA(null,32512)",
        "GetStockObject(4)",
        "RegisterClassA(\"DXClass\",0x00000023)",
        "CreateWindowExA(0x00000000,\"DXClass\",\"Tidra Zandor\",0x00CF0000,0,0,640,480,null,null,"
        "hinst1,null)",
        // The window procedure hands the creation messages to the default procedure.
        "DefWindowProcA(hwnd1,WM_NCCREATE,0,data)",
        "DefWindowProcA(hwnd1,WM_CREATE,0,data)",
        "ShowWindow(hwnd1,1)",
    };
    const Lines& calls = fake::calls();
    // Guards the iterator arithmetic below: with a shorter log, begin() plus opening.size() would
    // pass the end. Only the opening part is compared, so this test does not fix what start-up
    // logs afterwards.
    ASSERT_GE(calls.size(), opening.size());
    EXPECT_EQ(Lines(calls.begin(), calls.begin() + opening.size()), opening);

    const fake::WindowClass* registered = fake::windowClass("DXClass");
    ASSERT_NE(registered, nullptr);
    // The same value as 0x00000023 in the logged call: CS_VREDRAW is 1, CS_HREDRAW 2 and CS_OWNDC
    // 0x20.
    EXPECT_EQ(registered->style, UINT{CS_HREDRAW | CS_VREDRAW | CS_OWNDC});
    EXPECT_EQ(registered->procedure, &windowProc);
    EXPECT_EQ(registered->instance, GetModuleHandleA(nullptr));
    // Asking the double again must give the same handle for the same resource, otherwise this and
    // the brush comparison could not hold. The logged 32512 is IDC_ARROW, and stock object 4 is
    // BLACK_BRUSH.
    EXPECT_EQ(registered->cursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(registered->background, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(registered->menu, "");
    EXPECT_EQ(appInstance, GetModuleHandleA(nullptr));
}

TEST_F(Application, NoClassOrNoWindowEndsAtOnceWithoutABox) {
    // The call that fails, and the exact log line expected to be the last one of the run.
    struct Row {
        const char* call;
        const char* lastCall;
    };
    const Row rows[] = {
        {"RegisterClassA", "RegisterClassA(\"DXClass\",0x00000023)"},
        {"CreateWindowExA",
         "CreateWindowExA(0x00000000,\"DXClass\",\"Tidra Zandor\",0x00CF0000,0,0,640,480,null,null,"
         "hinst1,null)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        game_setup::freshGame();
        writeTypicalSettings();
        // The arguments are the call's name, which occurrence of it is affected, counted from 1,
        // and the result it gives.
        fake::setResult(row.call, 1, E_FAIL);
        EXPECT_EQ(run(), 0);
        // Being last in the log also rules out the shut-down steps: even ShowCursor(1), which ends
        // the other failed runs, is not called here.
        EXPECT_EQ(fake::calls().back(), row.lastCall) << "nothing runs after the failure";
        EXPECT_TRUE(fake::messageBoxes().empty());
    }
}

TEST_F(Application, WindowProcedureTurnsDestroyIntoQuit) {
    writeTypicalSettings();
    // Supplies the window directly, without run(), so the procedure can be called by hand and the
    // log holds just what it does.
    game_setup::freshGameWithWindow(game_setup::typicalSettings());
    EXPECT_EQ(windowProc(appWindow, WM_DESTROY, 0, 0), 0);
    // A list of exactly one entry: WM_DESTROY is handled completely here and is not passed on to
    // the default procedure as well.
    EXPECT_EQ(fake::calls(), Lines{"PostQuitMessage(0)"});
    fake::clearLog();
    // WM_PAINT stands for a message the procedure does not handle itself. The log was cleared
    // first, so the quit request above is not part of the comparison.
    windowProc(appWindow, WM_PAINT, 0, 0);
    EXPECT_EQ(fake::calls(), Lines{"DefWindowProcA(hwnd1,WM_PAINT,0,0)"});
}

// Every message these parts of the program can show, provoked through the double: the box,
// the destroy message after it, the shut-down that releases exactly what was created, and
// the exit code.
TEST_F(Application, EveryFailureShowsItsBoxAndShutsDownWhatExists) {
    // One failure and its full consequence. The caption also tells the loop below when the failure
    // happened: "Fatal Error!" means during start-up, the other two captions mean once the main
    // loop runs.
    struct Row {
        const char* text;
        const char* caption;
        // Stored as a function because it has to run after the row's own freshGame and settings
        // file. Arranged earlier, the failure would be set on a game that is then replaced, and
        // d3d.ini would be written again after its removal.
        std::function<void()> arrange;
        Lines release;  // shut-down, after the box and its WM_DESTROY
    };
    // Makes one numbered occurrence of a call fail. The count runs over all objects that have a
    // method of that name: CreateDevice 1 is Direct3D's, 2 the keyboard's and 3 the mouse's, so
    // fail("CreateDevice", 2) breaks the keyboard.
    const auto fail = [](const char* call, int occurrence, HRESULT result = E_FAIL) {
        return [=] { fake::setResult(call, occurrence, result); };
    };
    // The first Present reports a lost device and the reset may be tried at once.
    const auto lostThen = [](std::function<void()> more) {
        // The callable is captured by copy, because the returned function runs long after lostThen
        // has returned. The lost Present ends the first drawn pass, the next pass asks
        // TestCooperativeLevel and tries the reset, and whatever more() arranged goes wrong there.
        return [=] {
            fake::setResult("Present", 1, D3DERR_DEVICELOST);
            fake::setResult("TestCooperativeLevel", 1, D3DERR_DEVICENOTRESET);
            more();
        };
    };
    // These lists build on each other from the end of shut-down backwards: scene objects, then
    // textures, then the device, then input, then the cursor. A failure at some stage releases
    // only the tail that had been created by then.
    const Lines beforeTextures = joined({kReleaseDevice, kReleaseInput, kCursorBack});
    // A complete set is 34 textures. A load that fails part-way leaves fewer: WATER2.bmp fails as
    // the ninth load, so tex8 to tex1 are released.
    const Lines beforeScene = joined({releaseTextures(34), beforeTextures});
    const Lines everything = joined({kReleaseScene, beforeScene});
    // The rows roughly follow the order of a run: start-up, first frame, reset. Object numbers
    // shift when an earlier object is missing. Without the arena, the bricks' mesh becomes mesh1
    // instead of mesh2, and each buffer after the HUD's moves down by one, so kReleaseScene cannot
    // be reused in those rows.
    const Row rows[] = {
        {"Please run Tidra Zandor Config first.", "Fatal Error!", [] { std::remove("d3d.ini"); },
         kCursorBack},
        {"Failed to obtain pointer to D3D Interface.", "Fatal Error!", fail("Direct3DCreate8", 1),
         kCursorBack},
        {"Create D3D Device Failed.", "Fatal Error!",
         [] { fake::setResultAlways("CreateDevice", D3DERR_NOTAVAILABLE); },
         joined({{"d3d1.Release()"}, kCursorBack})},
        {"Insufficient Video Card Memory.", "Fatal Error!",
         [] { fake::setResultAlways("CreateDevice", D3DERR_OUTOFVIDEOMEMORY); },
         joined({{"d3d1.Release()"}, kCursorBack})},
        {"Obtain DI Interface Failed.", "Fatal Error!", fail("DirectInput8Create", 1),
         joined({kReleaseDevice, kCursorBack})},
        {"Create DI Keyboard Device Failed.", "Fatal Error!", fail("CreateDevice", 2),
         joined({kReleaseDevice, kReleaseDirectInput, kCursorBack})},
        {"Set Keyboard Data Format Failed.", "Fatal Error!", fail("SetDataFormat", 1),
         joined({kReleaseDevice, kReleaseKeyboard, kReleaseDirectInput, kCursorBack})},
        {"Set Keyboard Co-Operative Level Failed.", "Fatal Error!", fail("SetCooperativeLevel", 1),
         joined({kReleaseDevice, kReleaseKeyboard, kReleaseDirectInput, kCursorBack})},
        {"Aquire Keyboard Failed.", "Fatal Error!", fail("Acquire", 1),
         joined({kReleaseDevice, kReleaseKeyboard, kReleaseDirectInput, kCursorBack})},
        {"Create DI Mouse Device Failed.", "Fatal Error!", fail("CreateDevice", 3),
         joined({kReleaseDevice, kReleaseKeyboard, kReleaseDirectInput, kCursorBack})},
        {"Set Mouse Data Format Failed.", "Fatal Error!", fail("SetDataFormat", 2), beforeTextures},
        {"Set Mouse Co-operative Level Failed.", "Fatal Error!", fail("SetCooperativeLevel", 2),
         beforeTextures},
        {"Acquire Mouse Failed.", "Fatal Error!", fail("Acquire", 2), beforeTextures},
        {"Create Texture from File WATER2.bmp Failed.  Check textures are present.", "Fatal Error!",
         [] { fake::setMissingFile("textures/WATER2.bmp"); },
         joined({releaseTextures(8), beforeTextures})},
        {"Set Material Failed.", "Fatal Error!", fail("SetMaterial", 1), beforeScene},
        // The arena's failure is kept; the floor's buffer and the ball are skipped, the rest is
        // made: bricks mesh1, water vb2, bat vb3, banner vb4.
        {"Load Arena Mesh Failed.", "Fatal Error!", [] { fake::setMissingFile("models/Arena.x"); },
         joined({{"mesh1.Release()", "vb3.Release()", "vb4.Release()", "vb1.Release()",
                  "vb2.Release()"},
                 beforeScene})},
        // No brick mesh: the ball is skipped; arena mesh1, bat vb4, banner vb5.
        {"Load Block Mesh Failed.", "Fatal Error!", [] { fake::setMissingFile("models/block_high.x"); },
         joined({{"mesh1.Release()", "vb2.Release()", "vb4.Release()", "vb5.Release()",
                  "vb1.Release()", "vb3.Release()"},
                 beforeScene})},
        {"Load Ball Mesh Failed.", "Fatal Error!", [] { fake::setMissingFile("models/ball_high.x"); },
         joined({{"mesh2.Release()", "mesh1.Release()", "vb2.Release()", "vb4.Release()",
                  "vb5.Release()", "vb1.Release()", "vb3.Release()"},
                 beforeScene})},
        {"Load Block Mesh Failed.", "Fatal Error!",
         [] {
             // With both models missing, the text and the releases are the same as with the brick
             // model alone: the first failure is reported, and the ball's load is not reached.
             fake::setMissingFile("models/block_high.x");
             fake::setMissingFile("models/ball_high.x");
         },
         joined({{"mesh1.Release()", "vb2.Release()", "vb4.Release()", "vb5.Release()",
                  "vb1.Release()", "vb3.Release()"},
                 beforeScene})},
        {"Set Vertex Shader Failed.", "Run-Time Error", fail("SetVertexShader", 1), everything},
        {"Clear Target Surface Failed.", "Run-Time Error", fail("Clear", 1), everything},
        {"Begin Scene Failed.", "Run-Time Error", fail("BeginScene", 1), everything},
        {"End Scene Failed.", "Run-Time Error", fail("EndScene", 1), everything},
        {"Present Failed.", "Run-Time Error", fail("Present", 1, D3DERR_INVALIDCALL), everything},
        {"Draw Primitive Failed.", "Run-Time Error", fail("DrawPrimitive", 1), everything},
        {"Set Stream Source Failed.", "Run-Time Error", fail("SetStreamSource", 2), everything},
        {"Device Reset Failed.", "Reset Error", lostThen(fail("Reset", 1)), everything},
        {"Set Material Failed.", "Reset Error", lostThen(fail("SetMaterial", 2)), everything},
        {"Re-aquire Keyboard Failed.", "Reset Error",
         lostThen([] {
             fake::setResult("GetDeviceState", 3, DIERR_INPUTLOST);  // the scratch read
             // Acquires 1 and 2 belong to start-up, keyboard then mouse, so the third is the
             // attempt to get the keyboard back after the reset. In the same way, SetMaterial 2
             // above is the reset's, since start-up made the first.
             fake::setResult("Acquire", 3, DIERR_OTHERAPPHASPRIO);
         }),
         everything},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.caption) + ": " + row.text);
        game_setup::freshGame();
        writeTypicalSettings();
        // Must come after the settings are written, because the first row deletes that file.
        row.arrange();

        // A failure does not show in the exit code: it is 0 for each of these rows, as after a
        // normal quit.
        EXPECT_EQ(run(), 0) << "exit code";

        // Exactly one box per run. The ASSERT also protects the index below, as a missing box
        // would otherwise be read past the end of the list.
        ASSERT_EQ(fake::messageBoxes().size(), 1u);
        const fake::MessageBoxCall& box = fake::messageBoxes()[0];
        EXPECT_EQ(box.text, row.text);
        EXPECT_EQ(box.caption, row.caption);
        EXPECT_EQ(box.owner, appWindow);
        // The comparison above would also pass if both handles were null, so the owner is checked
        // on its own.
        EXPECT_NE(box.owner, nullptr);
        EXPECT_EQ(box.type, UINT{MB_ICONERROR});
        // The destroy message is posted once per failure. It is not dispatched afterwards: the
        // expected tail below holds no PeekMessageA, so the run goes to shut-down without another
        // message check.
        ASSERT_EQ(fake::postedMessages().size(), 1u);
        EXPECT_EQ(fake::postedMessages()[0].window, appWindow);
        EXPECT_EQ(fake::postedMessages()[0].message, UINT{WM_DESTROY});

        // Decides whether the two clock reads belong in the tail. After a start-up box they still
        // follow. A run-time or reset failure comes after start-up has made them, so its tail goes
        // straight from the posted message to the releases.
        const bool startup = std::string(row.caption) == "Fatal Error!";
        const Lines afterBox = joined({{"MessageBoxA(hwnd1,\"" + std::string(row.text) + "\",\"" +
                                            row.caption + "\",0x00000010)",
                                        "PostMessageA(hwnd1,WM_DESTROY,0,0)"},
                                       startup ? kFrameClock : Lines{}, row.release});
        // Compares everything from the box to the end of the log, so an extra, missing or
        // reordered release fails the row. The box type 0x00000010 is MB_ICONERROR.
        EXPECT_EQ(fake::callsFrom("MessageBoxA"), afterBox);
        // Checked apart from the log: nothing created during the run may still be alive, whatever
        // the list above expected.
        EXPECT_EQ(fake::liveObjects(), Lines{});
    }
}

TEST_F(Application, TheFirstFailureOfARunIsTheOneShown) {
    writeTypicalSettings();
    fake::setResult("DrawPrimitive", 1, E_FAIL);  // the bat's draw
    // Both failures fall in the same drawn pass, and a pass goes on to EndScene after a failed
    // draw, so this second one really happens.
    fake::setResult("EndScene", 1, D3DERR_INVALIDCALL);
    run();
    ASSERT_EQ(fake::messageBoxes().size(), 1u);
    EXPECT_EQ(fake::messageBoxes()[0].text, "Draw Primitive Failed.")
        << "a later failure in the same pass does not replace the first";
    EXPECT_EQ(fake::messageBoxes()[0].caption, "Run-Time Error");
}

TEST_F(Application, MainLoopDrawsOnEveryThirtiethPassAndNeverWaits) {
    writeTypicalSettings();
    fake::setResult("Clear", 2, D3DERR_INVALIDCALL);  // ends the run on the second drawn pass
    run();
    // Pass 1 draws and the next 29 do not, so the second drawn pass is number 31, and that is
    // where the arranged Clear ends the run.
    EXPECT_EQ(fake::callsMatching({"PeekMessageA"}), Lines(31, peek()))
        << "one message check per pass, pass 31 being the second drawn one";
    // The second drawn pass stops at its failed Clear and does not present, hence two Clears but
    // one Present.
    EXPECT_EQ(fake::callsMatching({"Present"}), Lines{"Present(null,null,null,null)"});
    EXPECT_EQ(fake::callsMatching({"Clear"}).size(), 2u);
    // The pass that failed is not counted: 31 message checks, but 30 passes and one drawn frame.
    EXPECT_EQ(passCount, 30u);
    EXPECT_EQ(framesDrawn, 1u);
    EXPECT_TRUE(fake::callsMatching({"GetMessageA", "Sleep", "WaitMessage"}).empty());
}

TEST_F(Application, QuitMessageEndsTheLoopWithItsExitCode) {
    writeTypicalSettings();
    // Queued before the run, so the quit is already waiting when the loop makes its first check.
    // Start-up still runs completely.
    PostQuitMessage(7);
    EXPECT_EQ(run(), 7);
    EXPECT_EQ(fake::callsMatching({"PeekMessageA"}), Lines{peek()});
    // A frame step would leave at least one of these calls, for its transforms or its input reads,
    // so their absence shows that none ran.
    EXPECT_TRUE(fake::callsMatching({"SetTransform", "GetDeviceState"}).empty())
        << "no frame step after the quit";
    EXPECT_EQ(fake::calls().back(), "ShowCursor(1)") << "shut-down ran";
    EXPECT_TRUE(fake::messageBoxes().empty());
    EXPECT_EQ(fake::liveObjects(), Lines{});
}

TEST_F(Application, AWindowClosedFromOutsideEndsTheGame) {
    writeTypicalSettings();
    // Alt+F4 or the window manager's close button during the third pass: the default
    // procedure destroys the window, whose destruction asks to quit.
    fake::doBefore("PeekMessageA", 3, [] { PostMessageA(appWindow, WM_CLOSE, 0, 0); });
    EXPECT_EQ(run(), 0);
    // The active window hands the activation on (the program goes to the background), then
    // hears WM_DESTROY.
    const Lines close = {"DispatchMessageA(hwnd1,WM_CLOSE,0,0)",      "DefWindowProcA(hwnd1,WM_CLOSE,0,0)",
                         "DefWindowProcA(hwnd1,WM_NCACTIVATE,0,0)",   "DefWindowProcA(hwnd1,WM_ACTIVATE,0,0)",
                         "DefWindowProcA(hwnd1,WM_ACTIVATEAPP,0,0)", "DefWindowProcA(hwnd1,WM_KILLFOCUS,0,0)",
                         "PostQuitMessage(0)"};
    // The log from the dispatch of WM_CLOSE onwards. Only its beginning is compared, because the
    // rest of that pass, the next one and the shut-down follow.
    const Lines fromClose = fake::callsFrom("DispatchMessageA");
    ASSERT_GE(fromClose.size(), close.size());
    EXPECT_EQ(Lines(fromClose.begin(), fromClose.begin() + close.size()), close)
        << "the window is destroyed within the dispatch";
    // Passes 1 and 2 find no message and check that the window lives. Pass 3 takes WM_CLOSE, so it
    // skips that check. Pass 4 finds nothing for the destroyed window, IsWindow says it is gone,
    // and the last check takes message 18, WM_QUIT, with a null window, since a quit belongs to
    // the thread and not to a window.
    EXPECT_EQ(fake::callsMatching({"PeekMessageA", "IsWindow"}),
              (Lines{peek(), "IsWindow(hwnd1)", peek(), "IsWindow(hwnd1)", peek(), peek(),
                     "IsWindow(hwnd1)", "PeekMessageA(null,18,18,0x00000001)"}))
        << "the quit is taken from the thread's queue once the window is gone";
    EXPECT_EQ(passCount, 3u) << "no frame step after the pass that closed the window";
    EXPECT_TRUE(fake::messageBoxes().empty());
    EXPECT_EQ(fake::calls().back(), "ShowCursor(1)") << "shut-down ran";
    EXPECT_EQ(fake::liveObjects(), Lines{});
}

TEST_F(Application, EscapeGoesThroughTheWindowProcedureToQuit) {
    writeTypicalSettings();
    // The key stays down for the whole run, as nothing releases it.
    fake::setKey(DIK_ESCAPE, true);
    fake::setResult("Clear", 2, D3DERR_INVALIDCALL);  // ends a run that never sees the quit
    run();
    // Pass 1 posts the destroy message, pass 2 dispatches it and the window procedure asks to
    // quit. A quit is taken only once no posted message waits, and a held Escape posts one
    // on every pass, so the game ends only after the key is let go.
    const Lines trail = fake::callsMatching({"PostMessageA", "DispatchMessageA", "PostQuitMessage"});
    ASSERT_GE(trail.size(), 4u);
    // The fourth entry is pass 2 posting again in its frame step, after its own dispatch had
    // already asked to quit.
    EXPECT_EQ(Lines(trail.begin(), trail.begin() + 4),
              (Lines{"PostMessageA(hwnd1,WM_DESTROY,0,0)", "DispatchMessageA(hwnd1,WM_DESTROY,0,0)",
                     "PostQuitMessage(0)", "PostMessageA(hwnd1,WM_DESTROY,0,0)"}));
}

TEST_F(Application, LostDeviceRunsResetInsteadOfTheFrameStep) {
    writeTypicalSettings();
    fake::setResult("Present", 1, D3DERR_DEVICELOST);
    // Three answers for three passes: still lost, still lost, ready for a reset. Only the third
    // may lead to Reset.
    fake::setResult("TestCooperativeLevel", 1, D3DERR_DEVICELOST);
    fake::setResult("TestCooperativeLevel", 2, D3DERR_DEVICELOST);
    fake::setResult("TestCooperativeLevel", 3, D3DERR_DEVICENOTRESET);
    fake::setResult("Clear", 2, D3DERR_INVALIDCALL);  // ends the run on the next drawn pass
    run();

    const Lines afterPresent = fake::callsFrom("Present");
    const std::string alive = "IsWindow(hwnd1)";  // after every pass that found no message
    const Lines outage = {"Present(null,null,null,null)", peek(), alive, "TestCooperativeLevel()",
                          peek(), alive, "TestCooperativeLevel()", peek(), alive,
                          "TestCooperativeLevel()", "Reset(pp)"};
    ASSERT_GE(afterPresent.size(), outage.size());
    // Each pass of the outage checks for a message, checks the window and asks the device, and
    // nothing else. The log goes on after Reset, so only its beginning is compared.
    EXPECT_EQ(Lines(afterPresent.begin(), afterPresent.begin() + outage.size()), outage)
        << "no input, timing or drawing while the device is lost";
    EXPECT_EQ(fake::callsMatching({"PeekMessageA"}).size(), 34u) << "31 frame steps and 3 resets";
    // The three reset passes are not counted, so the drawing rhythm resumes where it stopped, and
    // the next drawn pass is still the 31st frame step.
    EXPECT_EQ(passCount, 30u);
    EXPECT_EQ(framesDrawn, 1u) << "the lost Present counts as drawn";
    EXPECT_FALSE(deviceLost);
    // Losing the device is not reported as a failure. The one box comes from the Clear that ends
    // the run.
    EXPECT_EQ(fake::messageBoxes().size(), 1u);
    EXPECT_EQ(fake::messageBoxes()[0].text, "Clear Target Surface Failed.");
}

TEST_F(Application, StartUpRunsTheChainInOrderAndStartsTheClock) {
    writeTypicalSettings();
    // Ends the loop at its first message check, so the log holds start-up and shut-down with no
    // frame between them.
    PostQuitMessage(0);
    run();
    // Entries are picked by part of their text. "d3d1.CreateDevice" keeps DirectInput's calls of
    // that name out, and two texture names stand for the whole set.
    const Lines starts = fake::callsMatching(
        {"Direct3DCreate8", "d3d1.CreateDevice", "DirectInput8Create",
         "D3DXCreateTextureFromFileExA(\"textures/PAUSED", "D3DXCreateTextureFromFileExA(\"textures/DIRT",
         "SetRenderState(D3DRS_CULLMODE", "SetLight", "SetMaterial",
         "SetTextureStageState(0,D3DTSS_MAGFILTER", "CreateVertexBuffer", "D3DXLoadMeshFromX",
         "ShowCursor", "SetCursorPos", "timeGetTime", "PeekMessageA"});
    const Lines chain = {
        "Direct3DCreate8(220)",
        "d3d1.CreateDevice(0,1,hwnd1,0x00000040,pp)",
        "DirectInput8Create(hinst1,0x00000800,IID_IDirectInput8A,null)",
        "D3DXCreateTextureFromFileExA(\"textures/PAUSED.bmp\",0,0,0,0x00000000,22,1,0xFFFFFFFF,"
        "0xFFFFFFFF,0x00000000)",
        "D3DXCreateTextureFromFileExA(\"textures/DIRT.bmp\",0,0,0,0x00000000,22,1,0xFFFFFFFF,"
        "0xFFFFFFFF,0x00000000)",
        "SetRenderState(D3DRS_CULLMODE,2)",
        "SetLight(0,light)",
        "SetMaterial(mat)",
        "SetTextureStageState(0,D3DTSS_MAGFILTER,2)",
        "CreateVertexBuffer(2160,0x00000008,0x00000104,1)",      // the HUD
        "D3DXLoadMeshFromX(\"models/Arena.x\",0x00000220)",
        "CreateVertexBuffer(192,0x00000008,0x00000112,1)",       // the pool floor
        "CreateVertexBuffer(529920,0x00000200,0x00000112,2)",    // the water
        "D3DXLoadMeshFromX(\"models/block_high.x\",0x00000220)",
        "CreateVertexBuffer(960,0x00000008,0x00000112,1)",       // the bat
        "D3DXLoadMeshFromX(\"models/ball_high.x\",0x00000220)",
        "CreateVertexBuffer(144,0x00000008,0x00000104,1)",       // the title banner
        "ShowCursor(0)",
        "SetCursorPos(200,200)",
        "timeGetTime()",
        "timeGetTime()",
        peek(),
        "ShowCursor(1)",
    };
    // Whole lists are compared, so each picked call must occur exactly as often as it is listed,
    // not just in this order.
    EXPECT_EQ(starts, chain);
    // Hiding the cursor lowers the system's show count by one and showing it raises it by one.
    // Shut-down must undo exactly what start-up did, or the count would not return to 0.
    EXPECT_EQ(fake::cursorShowCount(), 0);
}

TEST_F(Application, AfterTheFirstFailedLoadTheLaterLoadsAreSkipped) {
    writeTypicalSettings();
    fake::setMissingFile("models/Arena.x");
    run();
    // The cursor steps also run after the failed load, so shut-down's ShowCursor(1) still has its
    // counterpart.
    EXPECT_EQ(fake::callsMatching({"D3DXLoadMeshFromX", "CreateVertexBuffer", "ShowCursor", "SetCursorPos"}),
              (Lines{"CreateVertexBuffer(2160,0x00000008,0x00000104,1)",
                     "D3DXLoadMeshFromX(\"models/Arena.x\",0x00000220)",
                     "CreateVertexBuffer(529920,0x00000200,0x00000112,2)",
                     "D3DXLoadMeshFromX(\"models/block_high.x\",0x00000220)",
                     "CreateVertexBuffer(960,0x00000008,0x00000112,1)",
                     "CreateVertexBuffer(144,0x00000008,0x00000104,1)", "ShowCursor(0)",
                     "SetCursorPos(200,200)", "ShowCursor(1)"}))
        << "no pool floor buffer and no ball after the failed arena load; the bricks still load";
    ASSERT_EQ(fake::messageBoxes().size(), 1u);
    EXPECT_EQ(fake::messageBoxes()[0].text, "Load Arena Mesh Failed.");
}

TEST_F(Application, WithoutHardwareLightsNoLightIsSet) {
    Settings noLights = game_setup::typicalSettings();
    // The one difference from the typical settings, so the missing light calls can be traced to
    // this flag.
    noLights.hardwareLights = false;
    ASSERT_EQ(writeSettings(noLights), nullptr);
    PostQuitMessage(0);
    run();
    EXPECT_TRUE(fake::callsMatching({"SetLight", "LightEnable"}).empty());
    // The material is still set once, which shows that start-up passed through the lighting stage
    // and did not stop before it.
    EXPECT_EQ(fake::callsMatching({"SetMaterial"}), Lines{"SetMaterial(mat)"});
}

}  // namespace
