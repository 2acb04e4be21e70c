// The device's API rules, which draw nothing: return codes, scene pairing, Clear's arguments,
// state defaults and Reset's parameter checks. These cases run on every backend, the recording
// double included, and must give the same answers there.
#include "tests/conformance/conformance.h"

namespace conformance {
namespace {

// Adds nothing to DeviceTest and only gives these cases a suite name of their own. The device_,
// d3d_ and window_ they use are inherited.
class DeviceRules : public DeviceTest {};

// One expected answer. The call takes the device as its argument, so a plain function such as
// drawQuadUp can stand in a row as well as a lambda. The name is printed when the row fails.
struct CallRow {
    const char* name;
    std::function<HRESULT(IDirect3DDevice8*)> call;
    HRESULT want;
};

// Runs the rows in order on one device, so state a row leaves behind is there for the next.
// EXPECT_EQ rather than ASSERT_EQ lets the later rows run after a failure.
void expectRows(IDirect3DDevice8* device, const std::vector<CallRow>& rows) {
    for (const CallRow& row : rows)
        EXPECT_EQ(row.call(device), row.want) << row.name;
}

const std::vector<ColourVertex>& smallQuad() {
    // Built on the first call and kept until the program ends, so the reference and the data()
    // pointer handed to the draws stay valid. The draws ask for two triangles of a list, which is
    // six vertices, so the quad must hold at least six.
    static const std::vector<ColourVertex> quad = colourQuad(0, 0, 10, 10, 0.5f, 0xFFFFFFFF);
    return quad;
}

HRESULT drawQuadUp(IDirect3DDevice8* device) {
    // A refused format is answered at once, so nothing is drawn with a format that does not match
    // ColourVertex. The format stays set after the call, and later rows of the scene test draw
    // without setting it again.
    if (HRESULT hr = device->SetVertexShader(kColourFvf); FAILED(hr)) return hr;
    return device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, smallQuad().data(), sizeof(ColourVertex));
}

// Runs `inside` between BeginScene and EndScene and answers what it answered.
HRESULT inScene(IDirect3DDevice8* device, const std::function<HRESULT(IDirect3DDevice8*)>& inside) {
    // When the scene does not open, `inside` is not run and EndScene is not called, because there
    // is nothing to close.
    if (HRESULT hr = device->BeginScene(); FAILED(hr)) return hr;
    HRESULT answer = inside(device);
    // The scene is closed even when `inside` was refused, so the next row starts outside one.
    // EndScene's own result is dropped: the rows ask about the inner call.
    device->EndScene();
    return answer;
}

}  // namespace

TEST_F(DeviceRules, ScenesPairAndDrawsNeedOne) {
    SKIP_WITHOUT_DEVICE();
    // The order matters. The second row sets the vertex format the later draws depend on, and the
    // third calls EndScene straight after a scene that was opened and closed, so its refusal also
    // shows that the pair left no scene open.
    expectRows(device_, {
        {"a draw outside a scene", drawQuadUp, D3DERR_INVALIDCALL},
        {"a draw inside a scene", [](IDirect3DDevice8* d) { return inScene(d, drawQuadUp); }, D3D_OK},
        {"EndScene without BeginScene", [](IDirect3DDevice8* d) { return d->EndScene(); }, D3DERR_INVALIDCALL},
        {"BeginScene inside a scene",
         [](IDirect3DDevice8* d) { return inScene(d, [](IDirect3DDevice8* e) { return e->BeginScene(); }); },
         D3DERR_INVALIDCALL},
        {"no stream source",
         [](IDirect3DDevice8* d) {
             // No row calls SetStreamSource, so DrawPrimitive has no buffer to read from. The
             // format and the scene are both in place, which leaves the missing stream as the
             // reason for the refusal.
             return inScene(d, [](IDirect3DDevice8* e) { return e->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2); });
         },
         D3DERR_INVALIDCALL},
        {"an unknown primitive type",
         [](IDirect3DDevice8* d) {
             return inScene(d, [](IDirect3DDevice8* e) {
                 // The Direct3D 8 primitive types start at 1 with the point list, so 0 names none.
                 // The count, data and stride are the ones drawQuadUp draws with.
                 return e->DrawPrimitiveUP(D3DPRIMITIVETYPE(0), 2, smallQuad().data(), sizeof(ColourVertex));
             });
         },
         D3DERR_INVALIDCALL},
        {"no triangles",
         [](IDirect3DDevice8* d) {
             return inScene(d, [](IDirect3DDevice8* e) {
                 // A count of zero is an error here, not a draw that succeeds and does nothing.
                 return e->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 0, smallQuad().data(), sizeof(ColourVertex));
             });
         },
         D3DERR_INVALIDCALL},
    });
}

TEST_F(DeviceRules, ClearNamesBuffersTheDeviceHas) {
    SKIP_WITHOUT_DEVICE();
    // The second row captures this by reference, which holds because expectRows runs the rows
    // before the test returns.
    const D3DRECT rect{0, 0, 10, 10};
    // No row opens a scene, since Clear, unlike a draw, needs none. TARGET, ZBUFFER and STENCIL
    // are bits 1, 2 and 4, so 0x8 is the first bit past them. A count of 1 with a null pointer
    // promises a rectangle that is not there. D24X8 leaves its eight spare bits unused, so there
    // is no stencil to clear.
    expectRows(device_, {
        {"the target and depth outside a scene",
         [](IDirect3DDevice8* d) { return d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0); },
         D3D_OK},
        {"one rectangle", [&](IDirect3DDevice8* d) { return d->Clear(1, &rect, D3DCLEAR_TARGET, 0, 1.0f, 0); },
         D3D_OK},
        {"no flags", [](IDirect3DDevice8* d) { return d->Clear(0, nullptr, 0, 0, 1.0f, 0); }, D3DERR_INVALIDCALL},
        {"a flag past STENCIL", [](IDirect3DDevice8* d) { return d->Clear(0, nullptr, 0x8, 0, 1.0f, 0); },
         D3DERR_INVALIDCALL},
        {"a count without rectangles",
         [](IDirect3DDevice8* d) { return d->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0); }, D3DERR_INVALIDCALL},
        {"stencil of D24X8", [](IDirect3DDevice8* d) { return d->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0); },
         D3DERR_INVALIDCALL},
    });
}

TEST_F(DeviceRules, StatesStartAtTheirDefaultsAndUnknownOnesAreRefused) {
    SKIP_WITHOUT_DEVICE();
    // Each row pairs a state with the value it must have before the program sets it.
    struct RenderRow {
        const char* name;
        D3DRENDERSTATETYPE state;
        DWORD want;
    };
    // These reads come before any write in this test, so they see the states as the fixture's
    // device came with them. COLORWRITEENABLE's 0xF is the four channel bits together: 1 + 2 + 4 +
    // 8.
    for (const RenderRow& row : std::vector<RenderRow>{
             {"ZENABLE with a depth buffer", D3DRS_ZENABLE, D3DZB_TRUE},
             {"CULLMODE", D3DRS_CULLMODE, D3DCULL_CCW},
             {"ZFUNC", D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
             {"LIGHTING", D3DRS_LIGHTING, TRUE},
             {"AMBIENT", D3DRS_AMBIENT, 0},
             {"COLORWRITEENABLE", D3DRS_COLORWRITEENABLE, 0xF},
             {"SRCBLEND", D3DRS_SRCBLEND, D3DBLEND_ONE},
         }) {
        // A marker that no row expects. A call that answers D3D_OK without writing would otherwise
        // pass the AMBIENT row, whose default is 0.
        DWORD got = 0xDEADBEEF;
        EXPECT_EQ(device_->GetRenderState(row.state, &got), D3D_OK) << row.name;
        EXPECT_EQ(got, row.want) << row.name;
    }
    // As RenderRow, with the stage added, because the same state can have a different default on
    // each stage.
    struct StageRow {
        const char* name;
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE type;
        DWORD want;
    };
    // Stage 0 modulates while stage 1 is disabled, so a device with no stage set up uses the first
    // one only. TEXCOORDINDEX defaults to the stage's own number, hence 1 on stage 1; stage 7 is
    // the last there is.
    for (const StageRow& row : std::vector<StageRow>{
             {"stage 0 COLOROP", 0, D3DTSS_COLOROP, D3DTOP_MODULATE},
             {"stage 1 COLOROP", 1, D3DTSS_COLOROP, D3DTOP_DISABLE},
             {"stage 0 ALPHAOP", 0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
             {"stage 1 TEXCOORDINDEX", 1, D3DTSS_TEXCOORDINDEX, 1},
             {"stage 7 MAXANISOTROPY", 7, D3DTSS_MAXANISOTROPY, 1},
         }) {
        DWORD got = 0xDEADBEEF;
        EXPECT_EQ(device_->GetTextureStageState(row.stage, row.type, &got), D3D_OK) << row.name;
        EXPECT_EQ(got, row.want) << row.name;
    }
    // Shared by the rows below that read a state. They capture it by reference, so it must outlive
    // the expectRows call.
    DWORD value = 0;
    // The refused values lie just outside what exists. Stages run from 0 to 7, so 8 is the ninth.
    // Texture-stage state 12 is a gap in the numbering between 11 and 13. The reflection vector is
    // 0x30000 in TEXCOORDINDEX's upper half, so 0x40000 is the next value up.
    expectRows(device_, {
        {"a render state that does not exist",
         [](IDirect3DDevice8* d) { return d->SetRenderState(D3DRENDERSTATETYPE(1), 0); }, D3DERR_INVALIDCALL},
        {"reading a render state that does not exist",
         [&](IDirect3DDevice8* d) { return d->GetRenderState(D3DRENDERSTATETYPE(1), &value); }, D3DERR_INVALIDCALL},
        {"a ninth texture stage",
         [](IDirect3DDevice8* d) { return d->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_DISABLE); },
         D3DERR_INVALIDCALL},
        {"texture-stage state 12",
         [](IDirect3DDevice8* d) { return d->SetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(12), 0); },
         D3DERR_INVALIDCALL},
        {"a texture-coordinate generation past the reflection vector",
         [](IDirect3DDevice8* d) { return d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0x40000); },
         D3DERR_INVALIDCALL},
        {"a set state reads back",
         [&](IDirect3DDevice8* d) {
             // The result of the write is not looked at: the value read back decides the row.
             d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
             HRESULT hr = d->GetRenderState(D3DRS_CULLMODE, &value);
             // The table compares only HRESULTs, so a wrong value has to become one. A read that
             // succeeds with anything but D3DCULL_CW answers E_FAIL, and a failed read passes its
             // own error on.
             return SUCCEEDED(hr) && value != D3DCULL_CW ? E_FAIL : hr;
         },
         D3D_OK},
    });
}

TEST_F(DeviceRules, VertexShadersAreFlexibleVertexFormatsOfTheFixedFunction) {
    SKIP_WITHOUT_DEVICE();
    // SetVertexShader takes a vertex format in the same DWORD as a shader handle; these rows give
    // it formats only.
    struct FormatRow {
        const char* name;
        DWORD fvf;
        HRESULT want;
    };
    // The three accepted formats come before the refused ones, and the check after the loop
    // depends on that: XYZ with TEX8 must be the last one taken. The texture count sits in bits 8
    // to 11, so 0x900 asks for nine sets, one more than TEX8, and 0x4000 lies above the count.
    for (const FormatRow& row : std::vector<FormatRow>{
             {"the game's scene vertex", kSceneFvf, D3D_OK},
             {"pre-transformed with a colour", kColourFvf, D3D_OK},
             {"eight texture-coordinate sets", D3DFVF_XYZ | D3DFVF_TEX8, D3D_OK},
             {"no position", D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DERR_INVALIDCALL},
             {"pre-transformed with a normal", D3DFVF_XYZRHW | D3DFVF_NORMAL, D3DERR_INVALIDCALL},
             {"the reserved bit 0", D3DFVF_XYZ | D3DFVF_RESERVED0, D3DERR_INVALIDCALL},
             {"a reserved bit past the texture count", D3DFVF_XYZ | 0x4000, D3DERR_INVALIDCALL},
             {"nine texture-coordinate sets", D3DFVF_XYZ | 0x900, D3DERR_INVALIDCALL},
         }) {
        EXPECT_EQ(device_->SetVertexShader(row.fvf), row.want) << row.name;
    }
    // Zero is not the expected format, so a getter that writes nothing fails the comparison below.
    DWORD kept = 0;
    ASSERT_EQ(device_->GetVertexShader(&kept), D3D_OK);
    EXPECT_EQ(kept, DWORD(D3DFVF_XYZ | D3DFVF_TEX8)) << "a refused format leaves the last one taken";
}

// What CreateTexture refuses before it takes any memory; the platform makes no render-target
// textures, as CheckDeviceFormat says.
TEST_F(DeviceRules, TexturesAreMadeOnlyAsTheDeviceCanMakeThem) {
    SKIP_WITHOUT_DEVICE();
    D3DCAPS8 caps{};
    ASSERT_EQ(device_->GetDeviceCaps(&caps), D3D_OK);
    // A levels value of 0 asks for the whole mip chain. The levelsMade value is compared only when
    // a texture was made, so the refused rows carry 0 there.
    struct TextureRow {
        const char* name;
        UINT width, height, levels;
        DWORD usage;
        D3DFORMAT format;
        D3DPOOL pool;
        HRESULT want;
        UINT levelsMade;
    };
    // Taken from the device's own caps, so the width limit is tested exactly on each backend,
    // whatever it is.
    const UINT widest = caps.MaxTextureWidth;
    // A 4x2 texture halves to 2x1 and then 1x1, which makes three levels. A 4x4 one has three as
    // well (4, 2, 1), so asking for four is refused. The widest texture is one texel high, which
    // keeps its memory small.
    for (const TextureRow& row : std::vector<TextureRow>{
             {"the whole chain of a 4x2 texture", 4, 2, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3D_OK, 3},
             {"two levels", 4, 4, 2, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, D3D_OK, 2},
             {"dynamic in the default pool", 8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3D_OK, 1},
             {"in system memory", 2, 2, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_SYSTEMMEM, D3D_OK, 1},
             {"as wide as the caps allow", widest, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3D_OK, 1},
             {"wider than the caps allow", widest * 2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
              D3DERR_INVALIDCALL, 0},
             {"no width", 0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL, 0},
             {"no height", 4, 0, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL, 0},
             {"a level past the chain", 4, 4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL, 0},
             {"a 24-bit format", 4, 4, 1, 0, D3DFMT_R8G8B8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL, 0},
             {"a luminance format", 4, 4, 1, 0, D3DFMT_L8, D3DPOOL_MANAGED, D3DERR_INVALIDCALL, 0},
             {"a render target", 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
              D3DERR_INVALIDCALL, 0},
             {"a depth-stencil texture", 4, 4, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_D16, D3DPOOL_DEFAULT,
              D3DERR_INVALIDCALL, 0},
             {"a buffer's usage", 4, 4, 1, D3DUSAGE_WRITEONLY, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
              D3DERR_INVALIDCALL, 0},
             {"a pool that does not exist", 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL(7), D3DERR_INVALIDCALL, 0},
         }) {
        // Starts as a non-null address that is no texture, so a refusal has to write null itself
        // to pass. With a null start, an out pointer left alone would look the same as one that
        // was cleared.
        IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(&caps);
        EXPECT_EQ(device_->CreateTexture(row.width, row.height, row.levels, row.usage, row.format, row.pool, &texture),
                  row.want)
            << row.name;
        // A refused row ends here. A row that should have succeeded but came back null has already
        // been reported by the expectation above.
        if (!texture) continue;
        // For a refused row with a pointer still set, this stops the test before the marker is
        // used as a texture by the two calls below.
        ASSERT_EQ(row.want, D3D_OK) << row.name << ": a refusal must clear the out pointer";
        EXPECT_EQ(texture->GetLevelCount(), row.levelsMade) << row.name;
        // Each texture is given back within its own row, so none is alive while the next is made.
        texture->Release();
    }
    // The other arguments describe a valid texture, so the null out pointer is the only thing to
    // refuse.
    EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr), D3DERR_INVALIDCALL);
}

// The view, projection, eight texture matrices and first world matrix; the blending matrices
// exist but the devices blend no vertices.
TEST_F(DeviceRules, TransformsAreTheOnesTheFixedFunctionReads) {
    SKIP_WITHOUT_DEVICE();
    // The identity with 3 in _41 is a move by 3 along x. Applied twice it moves by 6, a result
    // that neither matrix has on its own.
    D3DMATRIX moved = identityMatrix();
    moved._41 = 3.0f;
    for (D3DTRANSFORMSTATETYPE served : {D3DTS_VIEW, D3DTS_PROJECTION, D3DTS_TEXTURE0, D3DTS_TEXTURE7, D3DTS_WORLD}) {
        D3DMATRIX read{};
        EXPECT_EQ(device_->SetTransform(served, &moved), D3D_OK) << served;
        // Multiplies the matrix just set by itself, so the result is the same whichever side the
        // new matrix goes on. This row therefore says nothing about the order of the product.
        EXPECT_EQ(device_->MultiplyTransform(served, &moved), D3D_OK) << served;
        ASSERT_EQ(device_->GetTransform(served, &read), D3D_OK) << served;
        EXPECT_EQ(read._41, 6.0f) << served << ": the product of the two";
        // A null matrix is refused for a state that exists, which separates this error from the
        // unknown states below.
        EXPECT_EQ(device_->SetTransform(served, nullptr), D3DERR_INVALIDCALL) << served;
        EXPECT_EQ(device_->GetTransform(served, nullptr), D3DERR_INVALIDCALL) << served;
    }
    // The edges of the gaps between served states. View is 2 and projection 3, the texture
    // matrices are 16 to 23, and the first world matrix is 256. So 1 and 4, 15 and 24, and 255 and
    // 257 are the nearest neighbours, 511 is the last blending matrix and 512 lies past them all.
    for (DWORD refused : {0u, 1u, 4u, 15u, 24u, 255u, 257u, 511u, 512u}) {
        D3DMATRIX read{};
        const auto state = D3DTRANSFORMSTATETYPE(refused);
        EXPECT_EQ(device_->SetTransform(state, &moved), D3DERR_INVALIDCALL) << refused;
        EXPECT_EQ(device_->GetTransform(state, &read), D3DERR_INVALIDCALL) << refused;
        EXPECT_EQ(device_->MultiplyTransform(state, &moved), D3DERR_INVALIDCALL) << refused;
    }
}

// A full-screen device shows its back buffer's size in the display format that goes with it, at
// the adapter's rate when it asked for none; a windowed one shows the desktop. (The adapter's
// mode is read after each Reset: where a full-screen device really switches the display, the
// adapter is in the device's mode until the device leaves it.)
TEST_F(DeviceRules, DisplayModeFollowsTheBackBuffer) {
    SKIP_WITHOUT_DEVICE();
    // The parameters to reset with and the display format to expect afterwards.
    struct ModeRow {
        const char* name;
        D3DPRESENT_PARAMETERS parameters;
        D3DFORMAT format;  // D3DFMT_UNKNOWN: the adapter's mode whole
    };
    D3DPRESENT_PARAMETERS windowed = gameParameters();
    windowed.Windowed = TRUE;
    // Needed for the windowed Reset to succeed: a windowed device that keeps the game's
    // full-screen interval is refused, as ResetRefusesWhatCreationRefuses checks.
    windowed.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    // The back buffer with alpha is still shown as X8R8G8B8, since a display mode has no alpha
    // channel. The first two rows therefore expect the same format.
    for (const ModeRow& row : std::vector<ModeRow>{
             {"the game's mode", gameParameters(), D3DFMT_X8R8G8B8},
             {"an alpha back buffer", gameParameters(kWidth, kHeight, D3DFMT_A8R8G8B8), D3DFMT_X8R8G8B8},
             {"a windowed device", windowed, D3DFMT_UNKNOWN},
         }) {
        // Reset takes a pointer it may write through, and the row is const, so it gets a copy.
        D3DPRESENT_PARAMETERS p = row.parameters;
        ASSERT_EQ(device_->Reset(&p), D3D_OK) << row.name;
        D3DDISPLAYMODE adapter{}, got{};
        ASSERT_EQ(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &adapter), D3D_OK) << row.name;
        ASSERT_EQ(device_->GetDisplayMode(&got), D3D_OK) << row.name;
        // For the windowed row, width, height and format are all compared with the adapter's mode.
        // For the others they come from the back buffer and the row, and only the refresh rate is
        // the adapter's.
        const bool whole = row.format == D3DFMT_UNKNOWN;
        EXPECT_EQ(got.Width, whole ? adapter.Width : kWidth) << row.name;
        EXPECT_EQ(got.Height, whole ? adapter.Height : kHeight) << row.name;
        EXPECT_EQ(got.RefreshRate, adapter.RefreshRate) << row.name;
        EXPECT_EQ(got.Format, whole ? adapter.Format : row.format) << row.name;
    }
}

TEST_F(DeviceRules, DisplayModeIntoNothingIsRefused) {
    SKIP_WITHOUT_DEVICE();
    EXPECT_EQ(device_->GetDisplayMode(nullptr), D3DERR_INVALIDCALL);
}

// Reset refuses parameters Direct3D 8 does not allow; a refused Reset leaves the device to be
// reset again, and the game's own parameters then bring it back with every state at its default.
TEST_F(DeviceRules, ResetRefusesWhatCreationRefuses) {
    SKIP_WITHOUT_DEVICE();
    // Each change is applied to a fresh copy of the game's parameters, which are valid, so a
    // refusal can be put down to that change.
    struct ParameterRow {
        const char* name;
        std::function<void(D3DPRESENT_PARAMETERS&)> change;
    };
    for (const ParameterRow& row : std::vector<ParameterRow>{
             {"a windowed device with a 60 Hz refresh rate",
              [](D3DPRESENT_PARAMETERS& p) {
                  // The interval goes to its default along with Windowed, so that the refresh rate
                  // is the one thing wrong. The next row leaves the game's interval in place on
                  // purpose, as that is its error.
                  p.Windowed = TRUE;
                  p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
                  p.FullScreen_RefreshRateInHz = 60;
              }},
             {"a windowed device with a full-screen presentation interval",
              [](D3DPRESENT_PARAMETERS& p) { p.Windowed = TRUE; }},
             {"four back buffers", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferCount = 4; }},
             {"multisampling", [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES; }},
             {"no swap effect", [](D3DPRESENT_PARAMETERS& p) { p.SwapEffect = D3DSWAPEFFECT(0); }},
             {"a full-screen mode the adapter does not list",
              [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 641; }},
             {"a depth format that is no depth format",
              [](D3DPRESENT_PARAMETERS& p) { p.AutoDepthStencilFormat = D3DFMT_X8R8G8B8; }},
         }) {
        D3DPRESENT_PARAMETERS refused = gameParameters();
        row.change(refused);
        EXPECT_EQ(device_->Reset(&refused), D3DERR_INVALIDCALL) << row.name;
        // After a refusal the level says the device can be reset, while Present answers with the
        // other code, that the device is lost.
        EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET) << row.name << ", then the level";
        EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST) << row.name << ", then Present";
        D3DPRESENT_PARAMETERS game = gameParameters();
        // Besides being a check, this brings the device back so that the next row starts from a
        // working one.
        EXPECT_EQ(device_->Reset(&game), D3D_OK) << row.name << ", then the game's parameters";
        EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK) << row.name << ", then the level after the Reset";
    }
    // Unlike the refusals above, a null pointer does not cost the device: the level below is still
    // D3D_OK with no Reset in between.
    EXPECT_EQ(device_->Reset(nullptr), D3DERR_INVALIDCALL) << "no parameters";
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK) << "no parameters leave the device as it was";
}

TEST_F(DeviceRules, ResetEndsTheSceneAndRestoresTheDefaults) {
    SKIP_WITHOUT_DEVICE();
    // Left open on purpose: the Reset below has to end this scene itself.
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    // Both values differ from the defaults, CCW for CULLMODE and DISABLE for stage 1's COLOROP, so
    // a Reset that kept them would show.
    ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD), D3D_OK);
    D3DPRESENT_PARAMETERS game = gameParameters();
    ASSERT_EQ(device_->Reset(&game), D3D_OK);
    // Zero is neither expected default, so a getter that writes nothing fails too.
    DWORD cull = 0, colourOp = 0;
    EXPECT_EQ(device_->GetRenderState(D3DRS_CULLMODE, &cull), D3D_OK);
    EXPECT_EQ(cull, DWORD(D3DCULL_CCW)) << "CULLMODE after Reset";
    EXPECT_EQ(device_->GetTextureStageState(1, D3DTSS_COLOROP, &colourOp), D3D_OK);
    EXPECT_EQ(colourOp, DWORD(D3DTOP_DISABLE)) << "stage 1 COLOROP after Reset";
    EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL) << "the scene ended with the Reset";
    EXPECT_EQ(device_->BeginScene(), D3D_OK) << "a new scene after the Reset";
    // Closes the new scene, so the fixture gets the device back outside one.
    EXPECT_EQ(device_->EndScene(), D3D_OK);
}

TEST_F(DeviceRules, CreationRefusesBehaviourWithoutOneKindOfVertexProcessing) {
    SKIP_WITHOUT_DEVICE();
    // The fixture's device holds the window; a second one is asked for on the same window and
    // must be refused before anything is made.
    struct BehaviourRow {
        // The name describes the combination of creation flags that must be refused.
        const char* name;
        DWORD behaviour;
    };
    // Exactly one kind of vertex processing must be named. Zero names none and the second row
    // names two. A pure device goes with hardware processing, so pairing it with software is
    // refused as well.
    for (const BehaviourRow& row : std::vector<BehaviourRow>{
             {"no vertex processing", 0},
             {"software and hardware",
              D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING},
             {"a pure device with software processing",
              D3DCREATE_PUREDEVICE | D3DCREATE_SOFTWARE_VERTEXPROCESSING},
         }) {
        D3DPRESENT_PARAMETERS p = gameParameters();
        // A non-null marker that is only compared and not called through. The refusal has to
        // replace it with null.
        IDirect3DDevice8* second = reinterpret_cast<IDirect3DDevice8*>(0x1);
        EXPECT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_.handle(), row.behaviour, &p, &second),
                  D3DERR_INVALIDCALL)
            << row.name;
        EXPECT_EQ(second, nullptr) << row.name << ": no device handed out";
    }
}

}  // namespace conformance
