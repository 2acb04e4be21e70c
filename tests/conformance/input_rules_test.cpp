// DirectInput 8's API rules: creation and its errors, the order of SetDataFormat,
// SetCooperativeLevel and Acquire, the snapshots' layout and the input lost with the foreground.
// They read no real key or motion, so they run on every backend, the recording double included.
#include <dinput.h>

#include <cstddef>
#include <cstring>

#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

// Its call takes no argument, as the rows capture the fixture and its devices instead. Both this
// type and the one for the Direct3D device sit in unnamed namespaces, so the shared name does not
// clash.
struct CallRow {
    const char* name;
    std::function<HRESULT()> call;
    HRESULT want;
};

// Runs the rows in the order given. The tests below rely on it, because one row's call sets up the
// state the next one asks about.
void expectRows(const std::vector<CallRow>& rows) {
    for (const CallRow& row : rows)
        EXPECT_EQ(row.call(), row.want) << row.name;
}

// A window in front with DirectInput made for it, and the game's two devices when asked for.
class InputRules : public ConformanceTest {
protected:
    void SetUp() override {
        ConformanceTest::SetUp();
        // GTEST_SKIP in the base only returns from the base's SetUp, so the skip has to be looked
        // for here, or this set-up would go on without what the base was to provide.
        if (IsSkipped()) return;
        std::string failure;
        if (!window_.create(failure)) GTEST_SKIP() << failure;
        // Foreground devices can be acquired only while the window is in front. A display that
        // will not give it the focus skips the test rather than failing it.
        if (!window_.takeFocus()) GTEST_SKIP() << "the window never got the focus on this display";
        void* out = nullptr;
        ASSERT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A, &out, nullptr),
                  DI_OK);
        input_ = static_cast<IDirectInput8A*>(out);
    }
    // Runs after a skipped or failed SetUp too, and after tests that released a device themselves,
    // hence the null checks. The devices go before the windows they are bound to, and the child
    // window before its parent.
    void TearDown() override {
        if (keyboard_) keyboard_->Release();
        if (mouse_) mouse_->Release();
        if (input_) input_->Release();
        child_.destroy();
        window_.destroy();
        ConformanceTest::TearDown();
    }

    // The game's set-up: the keyboard non-exclusive and the mouse exclusive, both in the
    // foreground only, and both acquired.
    void openGameDevices() {
        // For each device the format comes first, then the level, then Acquire. Acquire is refused
        // without a format, and once a device is acquired neither its format nor its level can be
        // changed.
        ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &keyboard_, nullptr), DI_OK);
        ASSERT_EQ(keyboard_->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        ASSERT_EQ(keyboard_->SetCooperativeLevel(window_.handle(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), DI_OK);
        ASSERT_EQ(keyboard_->Acquire(), DI_OK);
        ASSERT_EQ(input_->CreateDevice(GUID_SysMouse, &mouse_, nullptr), DI_OK);
        ASSERT_EQ(mouse_->SetDataFormat(&c_dfDIMouse), DI_OK);
        ASSERT_EQ(mouse_->SetCooperativeLevel(window_.handle(), DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
        ASSERT_EQ(mouse_->Acquire(), DI_OK);
    }
    // The size passed must be exactly that of the device's format, 256 bytes here and a
    // DIMOUSESTATE for the mouse. The tests use only the answer and do not look at the keys.
    HRESULT readKeys() { return keyboard_->GetDeviceState(sizeof keys_, keys_); }
    HRESULT readMouse() { return mouse_->GetDeviceState(sizeof mouseState_, &mouseState_); }

    TestWindow window_;
    // Created only by the cooperative-level test, yet destroyed in TearDown for every test.
    TestWindow child_;
    // Null means not made or already released. A test that releases one of these three pointers
    // itself must set it back to null, or TearDown would release it a second time.
    IDirectInput8A* input_ = nullptr;
    IDirectInputDevice8A* keyboard_ = nullptr;
    IDirectInputDevice8A* mouse_ = nullptr;
    BYTE keys_[256] = {};
    DIMOUSESTATE mouseState_{};
};

TEST_F(InputRules, CreationRefusesWhatDirectInput8Refuses) {
    // One set of arguments for DirectInput8Create with a single thing wrong in it, so each error
    // code has one cause.
    struct CreateRow {
        const char* name;
        HINSTANCE instance;
        DWORD version;
        const GUID* iid;
        bool aggregate;
        HRESULT want;
    };
    const HINSTANCE module = GetModuleHandleA(nullptr);
    // The version asked for is compared with 0x0800: 0x0700 is too old and 0x0900 too new, and
    // each has its own error. The mouse's GUID serves as an identifier that is no DirectInput
    // interface.
    for (const CreateRow& row : std::vector<CreateRow>{
             {"an older version", module, 0x0700, &IID_IDirectInput8A, false, DIERR_OLDDIRECTINPUTVERSION},
             {"a newer version", module, 0x0900, &IID_IDirectInput8A, false, DIERR_BETADIRECTINPUTVERSION},
             {"another interface", module, 0x0800, &GUID_SysMouse, false, DIERR_NOINTERFACE},
             {"aggregation", module, 0x0800, &IID_IDirectInput8A, true, DIERR_NOAGGREGATION},
             {"no module instance", nullptr, 0x0800, &IID_IDirectInput8A, false, DIERR_INVALIDPARAM},
         }) {
        // A non-null marker, so that the null expected below can only have been written by the
        // refused call.
        void* out = reinterpret_cast<void*>(1);
        // Aggregation is refused for a non-null outer object. The fixture's DirectInput object is
        // simply an IUnknown at hand.
        IUnknown* outer = row.aggregate ? input_ : nullptr;
        EXPECT_EQ(DirectInput8Create(row.instance, row.version, *row.iid, &out, outer), row.want) << row.name;
        EXPECT_EQ(out, nullptr) << row.name << ": nothing handed out";
    }
    EXPECT_EQ(DirectInput8Create(module, 0x0800, IID_IDirectInput8A, nullptr, nullptr), DIERR_INVALIDPARAM)
        << "no out-pointer";

    struct DeviceRow {
        const char* name;
        const GUID* guid;
        bool aggregate;
        HRESULT want;
    };
    // Here the roles are swapped: an interface's identifier stands in for a device that is not
    // registered.
    for (const DeviceRow& row : std::vector<DeviceRow>{
             {"a device that is no keyboard or mouse", &IID_IDirectInput8A, false, DIERR_DEVICENOTREG},
             {"an aggregated keyboard", &GUID_SysKeyboard, true, DIERR_NOAGGREGATION},
         }) {
        IDirectInputDevice8A* device = reinterpret_cast<IDirectInputDevice8A*>(1);
        EXPECT_EQ(input_->CreateDevice(*row.guid, &device, row.aggregate ? input_ : nullptr), row.want) << row.name;
        EXPECT_EQ(device, nullptr) << row.name << ": nothing handed out";
    }
    // GetDeviceStatus, by contrast, needs only the GUID, so the two checks below make no device.
    EXPECT_EQ(input_->CreateDevice(GUID_SysKeyboard, nullptr, nullptr), DIERR_INVALIDPARAM) << "no out-pointer";
    EXPECT_EQ(input_->GetDeviceStatus(GUID_SysKeyboard), DI_OK) << "the keyboard is attached";
    EXPECT_EQ(input_->GetDeviceStatus(GUID_SysMouse), DI_OK) << "the mouse is attached";
}

// Each row runs after the ones above it, on one keyboard.
TEST_F(InputRules, DevicesRefuseCallsOutOfOrder) {
    ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &keyboard_, nullptr), DI_OK);
    const HWND window = window_.handle();
    // The refused levels in the middle leave nothing behind that stops the valid format and level
    // after them. A level must name one sharing mode and one of foreground or background.
    // Repeating Acquire or Unacquire answers S_FALSE, which is a success code, so SUCCEEDED would
    // not tell it from DI_OK. The last row sets neither format nor level again: both outlast
    // Unacquire.
    expectRows({
        {"acquire before a data format", [&] { return keyboard_->Acquire(); }, DIERR_INVALIDPARAM},
        {"a read before an acquisition", [&] { return readKeys(); }, DIERR_NOTACQUIRED},
        {"poll before an acquisition", [&] { return keyboard_->Poll(); }, DIERR_NOTACQUIRED},
        {"no data format", [&] { return keyboard_->SetDataFormat(nullptr); }, DIERR_INVALIDPARAM},
        {"exclusive and non-exclusive",
         [&] { return keyboard_->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND); },
         DIERR_INVALIDPARAM},
        {"foreground and background",
         [&] { return keyboard_->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND); },
         DIERR_INVALIDPARAM},
        {"no sharing named", [&] { return keyboard_->SetCooperativeLevel(window, DISCL_FOREGROUND); }, DIERR_INVALIDPARAM},
        {"exclusive in the background",
         [&] { return keyboard_->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_BACKGROUND); }, DIERR_UNSUPPORTED},
        {"its own format", [&] { return keyboard_->SetDataFormat(&c_dfDIKeyboard); }, DI_OK},
        {"the game's level", [&] { return keyboard_->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND); },
         DI_OK},
        {"acquired in the foreground", [&] { return keyboard_->Acquire(); }, DI_OK},
        {"a second acquisition has no effect", [&] { return keyboard_->Acquire(); }, S_FALSE},
        {"a new format while acquired", [&] { return keyboard_->SetDataFormat(&c_dfDIKeyboard); }, DIERR_ACQUIRED},
        {"a new level while acquired",
         [&] { return keyboard_->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND); }, DIERR_ACQUIRED},
        {"a read while acquired", [&] { return readKeys(); }, DI_OK},
        {"unacquired", [&] { return keyboard_->Unacquire(); }, DI_OK},
        {"a second unacquisition has no effect", [&] { return keyboard_->Unacquire(); }, S_FALSE},
        {"a read after Unacquire", [&] { return readKeys(); }, DIERR_NOTACQUIRED},
        {"acquired again", [&] { return keyboard_->Acquire(); }, DI_OK},
    });
}

// Foreground and exclusive levels bind the device to a top-level window of the program;
// only a background, non-exclusive device may go without one.
TEST_F(InputRules, CooperativeLevelsNeedATopLevelWindow) {
    std::string failure;
    ASSERT_TRUE(child_.createChild(failure, window_.handle())) << failure;
    ASSERT_EQ(input_->CreateDevice(GUID_SysMouse, &mouse_, nullptr), DI_OK);
    // Kept now because the handle is needed after the child window is destroyed.
    const HWND gone = child_.handle();
    // A window and a set of flags, with the answer SetCooperativeLevel must give for the pair.
    struct LevelRow {
        const char* name;
        HWND window;
        DWORD flags;
        HRESULT want;
    };
    // The mouse is not acquired in this test, so its level can be set again row after row; an
    // acquired device would answer DIERR_ACQUIRED. The same null and child windows that are
    // refused in the foreground rows are accepted in the background ones, so it is the flags that
    // decide.
    const std::vector<LevelRow> rows = {
        {"foreground without a window", nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, E_HANDLE},
        {"exclusive without a window", nullptr, DISCL_EXCLUSIVE | DISCL_FOREGROUND, E_HANDLE},
        {"foreground on a child window", child_.handle(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, E_HANDLE},
        {"exclusive on a child window", child_.handle(), DISCL_EXCLUSIVE | DISCL_FOREGROUND, E_HANDLE},
        {"background needs no window", nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
        {"background on a child window", child_.handle(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
        {"exclusive on the top-level window", window_.handle(), DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
    };
    for (const LevelRow& row : rows)
        EXPECT_EQ(mouse_->SetCooperativeLevel(row.window, row.flags), row.want) << row.name;
    child_.destroy();
    // The same flags were accepted with no window and with this child while it existed. Null means
    // no window, but a handle to a window that is gone is an error.
    EXPECT_EQ(mouse_->SetCooperativeLevel(gone, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), E_HANDLE)
        << "a window that was destroyed";
}

// The keyboard reads 256 bytes by scan code, the mouse a DIMOUSESTATE; nothing more is written
// and every other size is refused.
TEST_F(InputRules, SnapshotsHaveTheirFormatsSize) {
    openGameDevices();
    // Larger than either format, so 44 bytes lie beyond the keyboard's 256 to show a write past
    // the end.
    BYTE buffer[300];
    struct SizeRow {
        const char* name;
        IDirectInputDevice8A* device;
        DWORD size;
        HRESULT want;
    };
    // The list copies the device pointers, so it has to be built after openGameDevices has set
    // them. A DIMOUSESTATE is three 4-byte axes and four buttons, 16 bytes; with eight buttons it
    // is 20.
    for (const SizeRow& row : std::vector<SizeRow>{
             {"the keyboard's 256 bytes", keyboard_, 256, DI_OK},
             {"the keyboard read with the mouse's size", keyboard_, sizeof(DIMOUSESTATE), DIERR_INVALIDPARAM},
             {"the keyboard read one byte short", keyboard_, 255, DIERR_INVALIDPARAM},
             {"the mouse's 16 bytes", mouse_, sizeof(DIMOUSESTATE), DI_OK},
             {"the mouse read with eight buttons (DIMOUSESTATE2)", mouse_, 20, DIERR_INVALIDPARAM},
             {"the mouse read with the keyboard's size", mouse_, 256, DIERR_INVALIDPARAM},
         }) {
        // 0xAB is neither 0 nor 0x80, so it shows both a byte written where none should be and a
        // key byte that a successful read left out.
        std::memset(buffer, 0xAB, sizeof buffer);
        EXPECT_EQ(row.device->GetDeviceState(row.size, buffer), row.want) << row.name;
        // A refused read may write nothing at all, so the check then covers the buffer from byte
        // 0.
        const DWORD written = row.want == DI_OK ? row.size : 0;
        for (DWORD i = 0; i < sizeof buffer; ++i)
            if (i >= written && buffer[i] != 0xAB) {
                ADD_FAILURE() << row.name << ": byte " << i << " was written";
                // One stray byte is enough to fail the row; going on could report up to 300 of
                // them.
                break;
            }
        // A key or button is 0x80 while down and 0 while up; nothing else.
        const DWORD firstFlag = row.device == keyboard_ ? 0 : DWORD(offsetof(DIMOUSESTATE, rgbButtons));
        // For the mouse this starts at byte 12, since the axes before it hold movement and may
        // have any value. After a refusal `written` is 0 and the loop does not run.
        for (DWORD i = firstFlag; i < written; ++i)
            if (buffer[i] != 0 && buffer[i] != 0x80) {
                ADD_FAILURE() << row.name << ": byte " << i << " is " << int(buffer[i]);
                break;
            }
    }
    EXPECT_EQ(keyboard_->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM) << "no buffer";
    // S_FALSE is still a success, unlike the DIERR_NOTACQUIRED that Poll answers before an
    // acquisition.
    EXPECT_EQ(keyboard_->Poll(), S_FALSE) << "an acquired keyboard needs no polling";
}

// A device holds its DirectInput object: releasing that first leaves the device working.
TEST_F(InputRules, DevicesKeepTheirDirectInputObject) {
    openGameDevices();
    // Release answers the number of references left, and it cannot be zero while the keyboard and
    // mouse hold the object.
    EXPECT_NE(input_->Release(), 0u) << "the devices still hold it";
    // Stops TearDown from releasing the reference that was just given up.
    input_ = nullptr;
    EXPECT_EQ(readKeys(), DI_OK) << "the keyboard works on";
    // Zero shows that the test held the keyboard's only reference. The mouse is read after this,
    // so it does not depend on the keyboard being there.
    EXPECT_EQ(keyboard_->Release(), 0u);
    keyboard_ = nullptr;
    EXPECT_EQ(readMouse(), DI_OK) << "the mouse works on";
    EXPECT_EQ(mouse_->Release(), 0u);
    mouse_ = nullptr;
}

// The program goes to the background (its window minimised): foreground devices are lost and
// say so on every read until they are acquired again, which only succeeds back in front; a
// background device keeps reading.
TEST_F(InputRules, TheForegroundsDevicesAreLostInTheBackground) {
    openGameDevices();
    // A second device on the same keyboard, differing from keyboard_ only in its background level.
    // The fixture does not know of it, so the test releases it at the end.
    IDirectInputDevice8A* watcher = nullptr;
    ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &watcher, nullptr), DI_OK);
    ASSERT_EQ(watcher->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(watcher->SetCooperativeLevel(window_.handle(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    ASSERT_EQ(watcher->Acquire(), DI_OK);
    BYTE watched[256];

    ShowWindow(window_.handle(), SW_MINIMIZE);
    // The loss may reach the device some time after the window is minimised, so the test waits for
    // the first read that fails. The rows below then check which error it is, and that it repeats.
    ASSERT_TRUE(waitFor([&] { return readKeys() != DI_OK; })) << "the keyboard kept its input in the background";
    // The order matters for the mouse. Its read answers DIERR_INPUTLOST until the program calls
    // Unacquire, which has nothing left to give up and so answers S_FALSE. From then on the same
    // read answers DIERR_NOTACQUIRED. A refused Acquire does not clear the loss: the keyboard
    // still says DIERR_INPUTLOST after it.
    expectRows({
        {"a keyboard read in the background", [&] { return readKeys(); }, DIERR_INPUTLOST},
        {"a second keyboard read", [&] { return readKeys(); }, DIERR_INPUTLOST},
        {"a mouse read in the background", [&] { return readMouse(); }, DIERR_INPUTLOST},
        {"poll of a lost device", [&] { return keyboard_->Poll(); }, DIERR_INPUTLOST},
        {"acquired in the background", [&] { return keyboard_->Acquire(); }, DIERR_OTHERAPPHASPRIO},
        {"a read after the refused acquisition", [&] { return readKeys(); }, DIERR_INPUTLOST},
        {"a background device reads on", [&] { return watcher->GetDeviceState(sizeof watched, watched); }, DI_OK},
        {"the program unacquires a lost mouse", [&] { return mouse_->Unacquire(); }, S_FALSE},
        {"a read of that mouse", [&] { return readMouse(); }, DIERR_NOTACQUIRED},
    });

    ShowWindow(window_.handle(), SW_RESTORE);
    // Without the focus the acquisitions below would be refused for another reason, so the test
    // stops here.
    ASSERT_TRUE(window_.takeFocus()) << "the window did not get the focus back";
    // Coming back to the front does not restore the input by itself, as the first row shows; the
    // program has to call Acquire. No format or level is set again, so both outlast the loss. The
    // mouse, unacquired in the background, comes back the same way as the lost keyboard.
    expectRows({
        {"back in front, not acquired yet", [&] { return readKeys(); }, DIERR_INPUTLOST},
        {"acquired back in front", [&] { return keyboard_->Acquire(); }, DI_OK},
        {"a read after that", [&] { return readKeys(); }, DI_OK},
        {"the mouse acquired back in front", [&] { return mouse_->Acquire(); }, DI_OK},
        {"a mouse read after that", [&] { return readMouse(); }, DI_OK},
    });
    watcher->Release();
}

}  // namespace
}  // namespace conformance
