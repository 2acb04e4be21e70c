// 16-bit back buffers quantise as 16-bit hardware does: five or six bits per channel.
#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

struct FormatRow {
    const char* name;
    D3DFORMAT format;
    D3DCOLOR clear, want;
};
// 0x81 has no exact 5-bit value: it rounds to 16 and reads back as 0x84 (6 bits: 32, 0x82).
// The device offers one 16-bit format, R5G6B5 where the driver renders it.
const FormatRow kFormatRows[] = {
    {"X8R8G8B8", D3DFMT_X8R8G8B8, 0x00818181, 0x818181},
    {"R5G6B5", D3DFMT_R5G6B5, 0x00818181, 0x848284},
};

class BackBufferFormats : public DeviceTest, public ::testing::WithParamInterface<FormatRow> {
protected:
    BackBufferFormats() { parameters_ = gameParameters(kWidth, kHeight, GetParam().format); }
};

TEST_P(BackBufferFormats, ClearColourIsQuantisedToTheFormat) {
    SKIP_WITHOUT_DEVICE();
    frame(GetParam().clear, [] {});
    expectProbes(shot_, {{320, 240, GetParam().want}, {10, 10, GetParam().want}}, 0, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Formats, BackBufferFormats, ::testing::ValuesIn(kFormatRows),
                         [](const ::testing::TestParamInfo<FormatRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace conformance
