// The keyboard and the mouse on the double: creation and its nine failures, the snapshots,
// re-acquisition after a reset, and release of exactly what exists.
#include "game/shell/input_devices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake.h"
#include "tests/shell/game_setup.h"

namespace {

using game_setup::joined;
using game_setup::Lines;

// Checks the keyboard and mouse code through the exact list of DirectInput calls it leaves in the
// double's log. The expected lists are built from the shared ones below, where the double numbers
// devices in creation order, so the keyboard is didev1 and the mouse didev2. Creation stops at its
// first failure and leaves what exists to releaseInputDevices, which has to work from any such
// partial state. Reads then differ by device: the keyboard fills a snapshot that keyDown consults,
// the mouse fills a structure owned by the caller. Tests clear the log just before the step they
// examine.
const Lines kCreation = {
    "DirectInput8Create(hinst1,0x00000800,IID_IDirectInput8A,null)",
    "di1.CreateDevice(GUID_SysKeyboard,null)",
    "didev1.SetDataFormat(c_dfDIKeyboard)",
    "didev1.SetCooperativeLevel(hwnd1,0x00000006)",
    "didev1.Acquire()",
    "di1.CreateDevice(GUID_SysMouse,null)",
    "didev2.SetDataFormat(c_dfDIMouse)",
    "didev2.SetCooperativeLevel(hwnd1,0x00000005)",
    "didev2.Acquire()",
};
// Unacquire comes before Release and is expected even for a device whose creation stopped before
// Acquire.
const Lines kReleaseKeyboard = {"didev1.Unacquire()", "didev1.Release()"};
const Lines kReleaseMouse = {"didev2.Unacquire()", "didev2.Release()"};
const Lines kReleaseDirectInput = {"di1.Release()"};

class InputDevices : public ::testing::Test {
protected:
    // The window has to exist first, since SetCooperativeLevel is given its handle; the calls that
    // opened it are cleared from the log.
    void SetUp() override { game_setup::freshGameWithWindow(game_setup::typicalSettings()); }
};

TEST_F(InputDevices, CreatesTheKeyboardThenTheMouse) {
    EXPECT_EQ(createInputDevices(), nullptr);
    EXPECT_EQ(fake::calls(), kCreation);
    fake::clearLog();
    releaseInputDevices();
    // The devices go before the DirectInput object that created them.
    EXPECT_EQ(fake::calls(), joined({kReleaseKeyboard, kReleaseMouse, kReleaseDirectInput}));
    EXPECT_EQ(fake::liveObjects(), Lines{});
}

TEST_F(InputDevices, EachFailingStepEndsCreationWithItsMessage) {
    // A null return means success; otherwise the message names the step that failed.
    struct Row {
        const char* call;
        int occurrence;
        const char* message;
        Lines release;  // what releaseInputDevices then does
    };
    // The rows must stay in the order of kCreation, because row i fails call i of that list.
    // Occurrence 1 of a device call belongs to the keyboard and 2 to the mouse. A failed
    // CreateDevice leaves no device to release, while a failure in any later step leaves one.
    const Row rows[] = {
        {"DirectInput8Create", 1, "Obtain DI Interface Failed.", {}},
        {"CreateDevice", 1, "Create DI Keyboard Device Failed.", kReleaseDirectInput},
        {"SetDataFormat", 1, "Set Keyboard Data Format Failed.",
         joined({kReleaseKeyboard, kReleaseDirectInput})},
        {"SetCooperativeLevel", 1, "Set Keyboard Co-Operative Level Failed.",
         joined({kReleaseKeyboard, kReleaseDirectInput})},
        {"Acquire", 1, "Aquire Keyboard Failed.", joined({kReleaseKeyboard, kReleaseDirectInput})},
        {"CreateDevice", 2, "Create DI Mouse Device Failed.",
         joined({kReleaseKeyboard, kReleaseDirectInput})},
        {"SetDataFormat", 2, "Set Mouse Data Format Failed.",
         joined({kReleaseKeyboard, kReleaseMouse, kReleaseDirectInput})},
        {"SetCooperativeLevel", 2, "Set Mouse Co-operative Level Failed.",
         joined({kReleaseKeyboard, kReleaseMouse, kReleaseDirectInput})},
        {"Acquire", 2, "Acquire Mouse Failed.",
         joined({kReleaseKeyboard, kReleaseMouse, kReleaseDirectInput})},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.message);
        // Each row needs a fresh double, so that occurrences count from 1 and object names start
        // at di1 and didev1 again.
        SetUp();
        fake::setResult(row.call, row.occurrence, E_FAIL);
        const char* message = createInputDevices();
        ASSERT_NE(message, nullptr);
        EXPECT_STREQ(message, row.message);
        // For row 2, SetDataFormat on the keyboard, this takes the first three calls: the failing
        // call itself is still logged.
        EXPECT_EQ(fake::calls(), Lines(kCreation.begin(), kCreation.begin() + i + 1))
            << "creation goes as far as the failing step and no further";
        fake::clearLog();
        releaseInputDevices();
        EXPECT_EQ(fake::calls(), row.release);
        EXPECT_EQ(fake::liveObjects(), Lines{});
    }
}

TEST_F(InputDevices, ReadsFillTheSnapshots) {
    ASSERT_EQ(createInputDevices(), nullptr);
    fake::setKey(DIK_SPACE, true);
    fake::setMouse(-7, 3, true);
    fake::clearLog();
    readKeyboard();
    DIMOUSESTATE mouse{};
    readMouse(mouse);
    // The sizes are those of the buffers asked for: 256 key bytes, and 16 bytes for three 32-bit
    // axes and four buttons.
    EXPECT_EQ(fake::calls(), (Lines{"didev1.GetDeviceState(256)", "didev2.GetDeviceState(16)"}));
    EXPECT_TRUE(keyDown(DIK_SPACE));
    EXPECT_FALSE(keyDown(DIK_ESCAPE));
    EXPECT_EQ(mouse.lX, -7);
    EXPECT_NE(mouse.rgbButtons[0], 0);

    // A read that fails shows no motion and no button rather than stale bytes.
    fake::setMouse(5, 0, true);
    // The failure is forced for both devices from here on. The mouse structure still holds -7 and
    // a pressed button from the earlier read, so the zeros below show that readMouse clears it.
    fake::setResultAlways("GetDeviceState", DIERR_NOTACQUIRED);
    readMouse(mouse);
    EXPECT_EQ(mouse.lX, 0);
    EXPECT_EQ(mouse.rgbButtons[0], 0);
    EXPECT_TRUE(keyDown(DIK_SPACE)) << "a failed keyboard read leaves the last snapshot";
    readKeyboard();
    EXPECT_TRUE(keyDown(DIK_SPACE));
}

TEST_F(InputDevices, MouseThatLostItsInputIsTakenAgainOnceInFront) {
    ASSERT_EQ(createInputDevices(), nullptr);
    fake::setMouse(4, 0, true);
    fake::loseInput();
    DIMOUSESTATE mouse{};
    fake::clearLog();
    // A failed read makes one attempt to acquire the mouse; even when that is refused, the caller
    // gets a cleared state.
    readMouse(mouse);
    EXPECT_EQ(fake::calls(), (Lines{"didev2.GetDeviceState(16)", "didev2.Acquire()"}))
        << "in the background the attempt is refused";
    EXPECT_EQ(mouse.lX, 0);
    EXPECT_EQ(mouse.rgbButtons[0], 0);

    fake::regainFocus();
    readMouse(mouse);  // lost still: acquired now
    fake::setMouse(6, 0, true);
    // Cleared after the recovering read, so the single GetDeviceState below shows that the
    // acquisition lasted and no further Acquire was needed.
    fake::clearLog();
    readMouse(mouse);
    EXPECT_EQ(fake::calls(), (Lines{"didev2.GetDeviceState(16)"}));
    EXPECT_EQ(mouse.lX, 6) << "the bat follows the mouse again";
    EXPECT_NE(mouse.rgbButtons[0], 0);
}

TEST_F(InputDevices, ReacquiresOnlyAKeyboardThatLostItsAcquisition) {
    struct Row {
        const char* name;
        bool inputLost;      // the window left the foreground while the device was lost
        bool focusBack;      // and has it again, so that Acquire can succeed
        HRESULT readResult;  // forced result of the scratch read, 0 for what the double says
        Lines calls;
        const char* message;
    };
    // Acquire is tried only when the read fails because the input was lost or the device is not
    // acquired. Any other failure returns null, just as success does; a message comes back only
    // when Acquire itself is refused.
    const Row rows[] = {
        {"input still there: nothing to do", false, false, 0, {"didev1.GetDeviceState(256)"},
         nullptr},
        {"input lost: acquired again", true, true, 0,
         {"didev1.GetDeviceState(256)", "didev1.Acquire()"}, nullptr},
        {"input lost and acquisition refused", true, false, 0,
         {"didev1.GetDeviceState(256)", "didev1.Acquire()"}, "Re-aquire Keyboard Failed."},
        {"lost, but reported as not acquired: acquired again", true, true, DIERR_NOTACQUIRED,
         {"didev1.GetDeviceState(256)", "didev1.Acquire()"}, nullptr},
        {"another read failure is left alone", false, false, DIERR_INVALIDPARAM,
         {"didev1.GetDeviceState(256)"}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        ASSERT_EQ(createInputDevices(), nullptr);
        fake::setKey(DIK_P, true);
        // Puts P into the snapshot as pressed. The double's key is let go further down, so a
        // scratch read that wrote to the snapshot would show P as up.
        readKeyboard();
        if (row.inputLost) fake::loseInput();
        if (row.focusBack) fake::regainFocus();
        // Occurrence 2, because readKeyboard above made the first GetDeviceState call and the
        // scratch read makes the second.
        if (row.readResult != 0) fake::setResult("GetDeviceState", 2, row.readResult);
        fake::setKey(DIK_P, false);
        fake::clearLog();
        const char* message = reacquireKeyboard();
        if (row.message == nullptr)
            EXPECT_EQ(message, nullptr) << message;
        else
            EXPECT_STREQ(message, row.message);
        EXPECT_EQ(fake::calls(), row.calls);
        EXPECT_TRUE(keyDown(DIK_P)) << "the scratch read leaves the key snapshot alone";
    }
}

}  // namespace
