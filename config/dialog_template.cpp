// The controls of "MyDB" and their conversion into an in-memory dialog template.
#include "config/dialog_template.h"

#include "common/dialog_template_writer.h"

#include <cstring>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPushButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kListBox = kChild | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kLabel = kChild | WS_GROUP | SS_LEFT;
constexpr DWORD kRadioButton = kChild | BS_AUTORADIOBUTTON;
constexpr DWORD kCheckBox = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kGroupBox = kChild | BS_GROUPBOX;
constexpr DWORD kGroupStart = WS_GROUP | WS_TABSTOP;

// Short names for the table below.
constexpr WORD kButton = kButtonClassOrdinal;
constexpr WORD kList = kListBoxClassOrdinal;
constexpr WORD kStatic = kStaticClassOrdinal;

// The order is the template order: it makes the tab order, and the group starts in it split
// the radio buttons into filtering, wave height and mesh detail.
constexpr DialogItem kConfigItems[] = {
    {kSaveButton, kButton, "Save", kPushButton, 17, 353, 133, 14},
    {kAdapterList, kList, "", kListBox, 17, 20, 267, 32},
    {kCancelButton, kButton, "Cancel", kPushButton, 165, 353, 111, 14},
    {kModeList, kList, "", kListBox | WS_VSCROLL, 17, 73, 267, 85},
    {kNoId, kStatic, "Please select D3D Display Adapter", kLabel, 12, 8, 119, 8},
    {kNoId, kStatic, "Please select Screen Resolution", kLabel, 13, 60, 106, 8},
    {kLinearFilteringButton, kButton, "Linear Filtering", kRadioButton, 178, 205, 60, 10},
    {kAnisotropicFilteringButton, kButton, "Anisotropic Filtering", kRadioButton, 178, 229, 77, 10},
    {kPointFilteringButton, kButton, "Point Filtering", kRadioButton, 178, 182, 58, 10},
    {kNoId, kButton, "Filtering Method", kGroupBox | kGroupStart, 167, 169, 117, 81},
    {kNoId, kButton, "Click \"Save\" when done or \"Cancel\" to exit", kGroupBox, 9, 340, 279, 34},
    {kHardwareVertexProcessingBox, kButton, "Hardware Vertex Processing", kCheckBox, 25, 183, 105, 10},
    {kEnvironmentMappingBox, kButton, "Environment Mapping", kCheckBox, 25, 230, 85, 10},
    {kMipMappingBox, kButton, "Mip-Mapping", kCheckBox, 25, 198, 57, 10},
    {kNoId, kButton, "D3D Options", kGroupBox, 17, 169, 131, 81},
    {kWBufferingBox, kButton, "W-Buffering", kCheckBox, 25, 214, 53, 10},
    {kNormalWavesButton, kButton, "Normal", kRadioButton, 178, 276, 38, 10},
    {kLargeWavesButton, kButton, "Large", kRadioButton, 178, 296, 34, 10},
    {kVeryLargeWavesButton, kButton, "Very Large", kRadioButton, 178, 316, 50, 10},
    {kNoId, kButton, "Wave Height", kGroupBox | kGroupStart, 167, 261, 116, 72},
    {kLowDetailButton, kButton, "Low", kRadioButton, 26, 275, 29, 10},
    {kMediumDetailButton, kButton, "Medium", kRadioButton, 26, 295, 41, 10},
    {kHighDetailButton, kButton, "High", kRadioButton, 26, 314, 31, 10},
    {kNoId, kButton, "Mesh Detail", kGroupBox | kGroupStart, 17, 261, 131, 72},
};

// Pop-up with caption and modal frame, brought to the front, and no system menu: the frame
// offers no way to close the dialog.
constexpr DWORD kConfigStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFOREGROUND | DS_SETFONT;


}  // namespace

const DialogDescription kConfigDialog{
    "MyDB", "Tidra Zandor Config", "MS Sans Serif", 8, kConfigStyle, 18, 18, 300, 386,
    std::span<const DialogItem>(kConfigItems)};

DialogTemplateBuffer::DialogTemplateBuffer(const DialogDescription& description) {
    DialogTemplateWriter out;
    out.header(description.style, static_cast<WORD>(description.items.size()), description.x,
               description.y, description.cx, description.cy, description.caption,
               description.pointSize, description.fontName);
    for (const DialogItem& item : description.items)
        out.control(item.id, item.classOrdinal, item.caption, item.style, item.x, item.y, item.cx,
                    item.cy);
    words_ = out.finish();
}
