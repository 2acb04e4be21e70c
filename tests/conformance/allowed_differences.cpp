// Where an implementation of Direct3D 8 may give another result than the cases expect, case by
// case (and row by row), each with its reason by the Direct3D 8 rules: "wrong" where that
// implementation breaks a rule, "open" where the rules leave the result to the driver or the
// runtime. docs/wine.md gives the same decisions with what each implementation does.
#include "tests/conformance/conformance.h"

namespace conformance {

namespace {

// Lists the conformance cases in which Wine or the recording double may depart from the expected
// result. An entry names the implementation, the kind of outcome, the test as Suite.Case, a
// fragment of the text that the failing check prints, and the reason. A null fragment stands for
// the whole case, and a star in place of the case for the whole suite. The constants before the
// table hold the short names and the reasons that several entries share. Names and fragments
// repeat wording from the tests, so both sides have to be changed together.
constexpr Implementation kWine = Implementation::Wine;
// For cases that run to their end and give another answer. The entries that use Outcome::Crashes
// instead all concern a null pointer that Wine follows, and they excuse the whole case, because no
// later check can be counted on after a crash.
constexpr Outcome kDiffers = Outcome::Differs;
// Shared by the rows of CopiesThatDoNotFitAreRefusedWhole, each a different way for a rectangle
// not to fit. They are listed one by one, so that a failure elsewhere in that case is not excused
// along with them.
constexpr const char* kNoClipping =
    "Wine is wrong: CopyRects does no clipping and fails unless every rectangle fits both surfaces; "
    "Wine answers D3D_OK and copies the other rectangles";
// A driver that lists 320 by 200, for instance, fails the floor of 640 by 480, and one that groups
// its modes by format fails the order. Only those two checks of
// ModeListHoldsTheDesktopModeAndSizesUpToIt are excused. That the desktop mode is listed once,
// that no mode is larger and that each listed format is accepted have no entry, so they are still
// expected of Wine. The case with the fixed list of sizes is excused whole.
constexpr const char* kDriversModes =
    "open: an adapter lists the modes its driver offers; the 640 by 480 floor and the order are our device's";
// Covers the full-screen case as a whole, but just two checks of the windowed one, whose other
// checks remain expected.
constexpr const char* kBlackFrontBuffer =
    "Wine is wrong: its GetFrontBuffer reads back black on Xvfb instead of the presented frame";
// For the two cases that ask about both devices. Where a case asks only about the reference
// device, the entry spells out a reason that names that one alone.
constexpr const char* kOptionalDevices =
    "open: the reference and software devices are optional; both programs ask for the hardware device only";
// Used where the tests expect D3DERR_NOTAVAILABLE and a driver may well offer the format. "depth
// format 70" is D3DFMT_D16_LOCKABLE in the trace of the depth test. Accepting it does not upset
// the final choice there, since it is the second candidate and the last one that fits, D24X8,
// comes later.
constexpr const char* kDriversFormats = "open: which formats a driver offers is the driver's; the game asks for none";

// The double's entries are kept together at the end of the table, apart from Wine's.
constexpr Implementation kDouble = Implementation::RecordingDouble;
// Goes with every entry of the double and none of Wine's. It is about the case as a whole, so
// these entries carry no fragment: there is no single check to point at.
constexpr Outcome kCannotRun = Outcome::CannotRun;
// Suites judged entirely by pixels are named with a star. In mixed suites such as ClearPresent,
// TextureLock and LostDevice the cases are named singly, so that those about API rules still count
// for the double. A new pixel case in a mixed suite therefore needs an entry of its own, while one
// in a starred suite is covered already.
constexpr const char* kDrawsNothing = "the double draws nothing, and this case is judged by the pixels it reads back";
// Both suites that give this reason are starred, so any case added to them is excused on the
// double too, even one that would not touch a back buffer.
constexpr const char* kNoBackBuffer = "the double serves no back-buffer surface (GetBackBuffer is not implemented there)";
// Applies to the one case in which a second thread sends messages and waits for the window's
// thread to answer.
constexpr const char* kOneThread =
    "the double runs on one thread: its call log has no lock, and a GetMessageA that would wait fails "
    "there so that a test cannot hang";
// Covers the LostDevice cases driven by focus and windows.
// DefaultPoolResourceBlocksResetUntilReleased has no entry for the double and is expected to agree
// there, while the case about resources surviving a Reset is excused for its pixels instead.
constexpr const char* kScriptedLoss =
    "the double loses its device only when a test says so (fake::loseDevice), never from the desktop";
// Kept apart from the device's reason because the double scripts the two losses through different
// calls.
constexpr const char* kScriptedInputLoss =
    "the double loses its input only when a test says so (fake::loseInput), never from the desktop";

}  // namespace

// Give an entry the narrowest scope that fits. A fragment covers every row whose text contains it:
// "software device" takes in both "caps of the software device" and "windowed on the software
// device", whereas "no such adapter: no device" picks out the check on the returned pointer and
// leaves the HRESULT of the same row expected. "Formats/BackBufferFormats.*" begins with the
// instance name that GoogleTest puts before a parameterised suite.
const std::vector<AllowedDifference> kAllowedDifferences = {
    {kWine, kDiffers, "ClearPresent.FrontBufferHoldsTheLastPresentedFrame", nullptr, kBlackFrontBuffer},
    {kWine, kDiffers, "WindowedFrontBuffer.TakesTheDisplayModesSizeWithTheWindowAtItsPlace", "inside the window",
     kBlackFrontBuffer},
    {kWine, kDiffers, "WindowedFrontBuffer.TakesTheDisplayModesSizeWithTheWindowAtItsPlace", "the window's size",
     kBlackFrontBuffer},
    {kWine, kDiffers, "DeviceRules.ScenesPairAndDrawsNeedOne", "a draw outside a scene",
     "open: a draw outside BeginScene/EndScene is the application's error, the answer the runtime's; Wine draws"},
    {kWine, kDiffers, "DeviceRules.ScenesPairAndDrawsNeedOne", "no stream source",
     "open: a draw without a stream source is the application's error, the answer the runtime's"},
    {kWine, kDiffers, "DeviceRules.ClearNamesBuffersTheDeviceHas", "a count without rectangles",
     "open: a count with no rectangles is an illegal call whose answer is not given; Wine clears the viewport"},
    {kWine, kDiffers, "DeviceRules.ClearNamesBuffersTheDeviceHas", "stencil of D24X8",
     "Wine is wrong: Clear fails when it is asked to clear a stencil the depth format does not have"},
    {kWine, kDiffers, "ClearPresent.InvalidFrontBufferReadsAreRefused", "a surface of neither the mode's",
     "Wine is wrong in the code only: it refuses the surface with 0x88760096, not D3DERR_INVALIDCALL"},
    {kWine, kDiffers, "ClearPresent.InvalidFrontBufferReadsAreRefused", "not A8R8G8B8",
     "Wine is wrong: GetFrontBuffer's destination must be A8R8G8B8; Wine fills an X8R8G8B8 one"},
    {kWine, kDiffers, "LostDevice.FocusAwayAndBackThenReset", nullptr,
     "Wine is wrong: with the program in the background its Present succeeds, and back in front the device "
     "works again without a Reset; Direct3D 8 keeps a lost device lost until a Reset once it can be reset"},
    {kWine, kDiffers, "LostDevice.ResetInTheBackgroundFails", nullptr,
     "Wine is wrong: a Reset while the program is in the background succeeds and brings the device back; "
     "Direct3D 8 answers D3DERR_DEVICELOST until the device can be reset"},
    {kWine, kDiffers, "LostDevice.DefaultPoolResourceBlocksResetUntilReleased", "Reset with a DEFAULT buffer alive",
     "open in the code: Reset must fail, and does; Wine answers D3DERR_DEVICELOST, ours D3DERR_INVALIDCALL"},
    {kWine, kDiffers, "BackBufferCopy.HeldBackBufferBlocksReset", "a back buffer is still referenced",
     "open in the code: Reset must fail, and does; Wine answers D3DERR_DEVICELOST, ours D3DERR_INVALIDCALL"},
    {kWine, kDiffers, "TextureFiltering.MagnificationPointAndLinear", "ANISOTROPIC magnifies as LINEAR",
     "open: anisotropic filtering weighs texels as the driver does; Wine's is 5 of 255 off linear there"},
    {kWine, kDiffers, "BackBufferCopy.CopiesThatDoNotFitAreRefusedWhole", "a rectangle past the source's right edge",
     kNoClipping},
    {kWine, kDiffers, "BackBufferCopy.CopiesThatDoNotFitAreRefusedWhole", "a rectangle past the source's bottom",
     kNoClipping},
    {kWine, kDiffers, "BackBufferCopy.CopiesThatDoNotFitAreRefusedWhole", "an empty rectangle", kNoClipping},
    {kWine, kDiffers, "BackBufferCopy.CopiesThatDoNotFitAreRefusedWhole", "a rectangle turned inside out",
     kNoClipping},
    {kWine, kDiffers, "BackBufferCopy.CopiesThatDoNotFitAreRefusedWhole", "a point that pushes it past", kNoClipping},
    {kWine, kDiffers, "BackBufferCopy.CopiesThatDoNotFitAreRefusedWhole", "a point left of the destination",
     kNoClipping},
    {kWine, Outcome::Crashes, "BackBufferCopy.MissingSurfacesAreRefused", nullptr,
     "Wine is wrong: CopyRects with a null surface reads through it, where Direct3D 8 answers D3DERR_INVALIDCALL"},
    {kWine, kDiffers, "AdapterQueries.ModeListHoldsTheDesktopModeAndSizesUpToIt", "at least 640 by 480",
     kDriversModes},
    {kWine, kDiffers, "AdapterQueries.ModeListHoldsTheDesktopModeAndSizesUpToIt", "sorted by width, height",
     kDriversModes},
    {kWine, kDiffers, "AdapterQueries.OnTheTestScreenTheCommonSizesUpTo1280x1024AreOffered", nullptr,
     kDriversModes},
    {kWine, kDiffers, "AdapterQueries.CheckDeviceTypeAcceptsTheModeFormats", "reference device",
     "open: the reference device is optional; both programs ask for the hardware device only"},
    {kWine, kDiffers, "AdapterQueries.CapsOfferEveryOptionOfTheConfigTool", "caps of the reference device",
     "open: the reference device is optional; both programs ask for the hardware device only"},
    {kWine, kDiffers, "AdapterQueries.CapsOfferEveryOptionOfTheConfigTool", "W-buffering",
     "open: W-buffering is a capability of the driver; without it the config tool greys \"W-Buffering\""},
    {kWine, kDiffers, "AdapterQueries.DepthFormatsAndTheConfigToolsChoice", "depth format 70", kDriversFormats},
    {kWine, kDiffers, "AdapterQueries.CheckDeviceFormatForTextures", "render-target texture", kDriversFormats},
    {kWine, kDiffers, "AdapterQueries.CheckDeviceFormatForTextures", "depth format as a texture", kDriversFormats},
    {kWine, kDiffers, "AdapterQueries.ArgumentsDeviceTypesAndFormatPairs", "software device", kOptionalDevices},
    {kWine, kDiffers, "AdapterQueries.ArgumentsDeviceTypesAndFormatPairs", "reference device", kOptionalDevices},
    {kWine, kDiffers, "AdapterQueries.ArgumentsDeviceTypesAndFormatPairs", "a device type that does not exist",
     "open: the answer to a device type Direct3D 8 does not have is the runtime's; Wine answers D3D_OK"},
    {kWine, kDiffers, "AdapterQueries.ArgumentsDeviceTypesAndFormatPairs",
     "windowed on a display format that is not the desktop's",
     "open: Wine accepts any display format it lists for a windowed device; ours only the desktop's, which a "
     "window is shown in"},
    {kWine, kDiffers, "AdapterQueries.ArgumentsDeviceTypesAndFormatPairs", "a depth format of no depth-stencil surface",
     kDriversFormats},
    {kWine, kDiffers, "AdapterQueries.ArgumentsDeviceTypesAndFormatPairs", "a cube texture", kDriversFormats},
    {kWine, kDiffers, "AdapterQueries.ArgumentsDeviceTypesAndFormatPairs", "a depth match on an adapter format no mode has",
     kDriversFormats},
    {kWine, kDiffers, "AdapterQueries.CreateDeviceRefusesOtherAdaptersAndDevices", "reference device", kOptionalDevices},
    {kWine, kDiffers, "AdapterQueries.CreateDeviceRefusesOtherAdaptersAndDevices", "software device", kOptionalDevices},
    {kWine, kDiffers, "AdapterQueries.CreateDeviceRefusesOtherAdaptersAndDevices", "no such adapter: no device",
     "open: a refused CreateDevice hands out no device; Wine leaves the caller's pointer as it was"},
    {kWine, kDiffers, "AdapterQueries.InterfaceObjectsOnlyForTheSdkVersionsOfDirect3D8", nullptr,
     "open: Wine makes an interface object for any SDK version; ours for those of Direct3D 8.1 and 8.0"},
    {kWine, Outcome::Crashes, "AdapterQueries.NoWhereToWriteIsAnInvalidCall", nullptr,
     "Wine is wrong: an adapter query with a null pointer writes through it, where Direct3D 8 answers "
     "D3DERR_INVALIDCALL"},
    {kWine, Outcome::Crashes, "AdapterQueries.CreateDeviceWithNothingToReadOrWriteIsAnInvalidCall", nullptr,
     "Wine is wrong: CreateDevice without presentation parameters reads through the null pointer, where "
     "Direct3D 8 answers D3DERR_INVALIDCALL"},
    {kWine, kDiffers, "DeviceRules.VertexShadersAreFlexibleVertexFormatsOfTheFixedFunction", nullptr,
     "open: Wine takes any vertex shader handle it is given; ours refuses flexible vertex formats the fixed "
     "function cannot draw, as the runtime's validation does"},
    {kWine, Outcome::Crashes, "DeviceRules.DisplayModeIntoNothingIsRefused", nullptr,
     "Wine is wrong: GetDisplayMode with a null pointer writes through it, where Direct3D 8 answers "
     "D3DERR_INVALIDCALL"},

    // The recording double: the API-rule cases run there and agree; these cannot run there.
    {kDouble, kCannotRun, "BlendAlpha.*", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "ClearPresent.ClearColourIsWhatThePresentedFrameShows", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "ClearPresent.ClearRectanglesStopAtTheirEdges", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "ClearPresent.FrontBufferHoldsTheLastPresentedFrame", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "WindowedFrontBuffer.*", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "CullDepth.*", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "WBuffer.*", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "Formats/BackBufferFormats.*", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "Lighting.*", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "Pretransformed.*", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "ScaledPresent.*", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "WindowedPresent.*", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "Texgen.*", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "TextureFiltering.*", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "TextureStages.*", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "TextureLock.ARewrittenTexelShowsAndTheRestStays", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "TextureLock.ALevelNeverWrittenDrawsAsZeros", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "LostDevice.ManagedAndSystemMemoryResourcesSurviveReset", nullptr, kDrawsNothing},
    {kDouble, kCannotRun, "BackBufferCopy.*", nullptr, kNoBackBuffer},
    {kDouble, kCannotRun, "LockableBackBuffer.*", nullptr, kNoBackBuffer},
    {kDouble, kCannotRun, "WindowRules.MessagesBetweenThreadsWaitForTheWindowsThread", nullptr, kOneThread},
    {kDouble, kCannotRun, "LostDevice.FocusAwayAndBackThenReset", nullptr, kScriptedLoss},
    {kDouble, kCannotRun, "LostDevice.ResetInTheBackgroundFails", nullptr, kScriptedLoss},
    {kDouble, kCannotRun, "LostDevice.AnotherWindowOfTheProgramKeepsIt", nullptr, kScriptedLoss},
    {kDouble, kCannotRun, "LostDevice.DeviceOutlivingItsWindowStaysLostAndReleases", nullptr, kScriptedLoss},
    {kDouble, kCannotRun, "InputRules.TheForegroundsDevicesAreLostInTheBackground", nullptr, kScriptedInputLoss},
};

}  // namespace conformance
