// The Direct3D object and the one full-screen device, its fixed states, its reset and release.
#include "game/graphics/device.h"

#include <windows.h>

#include "game/state/game_state.h"

namespace {

// Creates the full-screen Direct3D 8 device from the global settings, gives it its fixed render,
// light, material and filter states, and brings it back after a loss. createDevice has to succeed
// first, because the state functions call straight through the shared device pointer without a
// null check. resetDevice runs the same state functions again, since Reset puts the device's
// states back to their defaults. Steps that can fail return a message text, and null stands for
// success.
void setStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    device->SetTextureStageState(stage, type, value);
}

}  // namespace

// Shared by createDevice and resetDevice, so a reset device gets the same mode as the first one.
// The settings must be filled in before either call.
D3DPRESENT_PARAMETERS buildPresentParameters() {
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = settings.width;
    parameters.BackBufferHeight = settings.height;
    parameters.BackBufferFormat = settings.backBufferFormat;
    // Two back buffers and the front buffer make a flip chain of three surfaces.
    parameters.BackBufferCount = 2;
    // Direct3D 8 accepts multisampling only with the discard swap effect, so this has to stay NONE
    // while SwapEffect is FLIP.
    parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
    parameters.SwapEffect = D3DSWAPEFFECT_FLIP;
    parameters.hDeviceWindow = nullptr;  // the focus window
    parameters.Windowed = FALSE;
    // Direct3D makes and binds the depth buffer itself, and makes it again during Reset, which is
    // why resetDevice has no step for it.
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = settings.depthStencilFormat;
    parameters.Flags = 0;
    parameters.FullScreen_RefreshRateInHz = settings.refreshRate;
    parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    return parameters;
}

// Hardware vertex processing when the settings ask for it, then mixed, then software; only the
// last attempt's result decides the message.
const char* createDevice() {
    direct3D = Direct3DCreate8(D3D_SDK_VERSION);
    if (direct3D == nullptr) return "Failed to obtain pointer to D3D Interface.";

    D3DPRESENT_PARAMETERS parameters = buildPresentParameters();
    const auto attempt = [&parameters](DWORD vertexProcessing) {
        return direct3D->CreateDevice(settings.adapter, D3DDEVTYPE_HAL, appWindow, vertexProcessing,
                                      &parameters, &device);
    };
    // Starting from a failure code makes the mixed attempt run when hardware processing was not
    // asked for. With the setting off and mixed succeeding, the software attempt is skipped.
    HRESULT result = E_FAIL;
    if (settings.hardwareVertexProcessing) result = attempt(D3DCREATE_HARDWARE_VERTEXPROCESSING);
    if (FAILED(result)) result = attempt(D3DCREATE_MIXED_VERTEXPROCESSING);
    if (FAILED(result)) result = attempt(D3DCREATE_SOFTWARE_VERTEXPROCESSING);

    // This code also counts as FAILED, so it must be tested before the general message.
    if (result == D3DERR_OUTOFVIDEOMEMORY) return "Insufficient Video Card Memory.";
    if (FAILED(result)) return "Create D3D Device Failed.";
    return nullptr;
}

void setRenderStates() {
    // The cull mode between draws; drawArena switches to the opposite one and puts this one back.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    // With LESS, a pixel at equal depth does not replace the one already drawn, so the first of
    // two coplanar surfaces stays.
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    device->SetRenderState(D3DRS_AMBIENT, 0x44444444);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
    // Together with GREATEREQUAL below, a reference of 1 drops only pixels whose alpha is 0, such
    // as the colour-keyed black of the logo.
    device->SetRenderState(D3DRS_ALPHAREF, 1);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    setStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    setStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    setStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    // Stage 1 multiplies its texture with the result of stage 0 and doubles it: 0.5 times 0.6
    // gives 0.6 instead of 0.3.
    if (settings.environmentMapping) {
        setStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
        setStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        setStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    }
    setStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    // Stage 1 would read the second coordinate set by default; index 0 makes it share the first
    // set with stage 0.
    if (settings.environmentMapping) setStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    // Without this setting nothing is written, and the default stays: ordinary z-buffering,
    // because the device has an automatic depth buffer.
    if (settings.wBuffering) device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
}

// Fills the shared light and switches it on as light 0. Direct3D ignores position, range,
// attenuation and cone angles for a directional light, so only the colours and the downward
// direction have an effect. Its ambient 0.2 adds to the global ambient: 0x44 is about 0.27,
// together about 0.47.
void setLight() {
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Specular = {0.0f, 0.0f, 0.0f, 0.0f};
    light.Ambient = {0.2f, 0.2f, 0.2f, 0.0f};
    light.Position = {200.0f, 100.0f, 200.0f};
    light.Direction = {0.2f, -0.7f, 0.5f};
    light.Range = 800.0f;
    light.Falloff = 0.0f;
    light.Attenuation0 = 1.0f;
    light.Attenuation1 = -0.068f;
    light.Attenuation2 = 0.005f;
    light.Theta = 0.0f;
    light.Phi = 0.0f;
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
}

// White diffuse and ambient pass the light's colours on unchanged; the zero initialisation leaves
// specular and emissive black.
const char* setMaterial() {
    D3DMATERIAL8 material{};
    material.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    material.Ambient = {1.0f, 1.0f, 1.0f, 0.0f};
    if (FAILED(device->SetMaterial(&material))) return "Set Material Failed.";
    return nullptr;
}

void setTextureFiltering() {
    switch (settings.filterMethod) {
        case 0: filter = D3DTEXF_POINT; break;
        case 1: filter = D3DTEXF_LINEAR; break;
        case 2: filter = D3DTEXF_ANISOTROPIC; break;
        default: break;  // keeps the filter of the last call
    }
    // Both stages get the filter, as stage 1 also samples a texture when environment mapping is
    // on.
    for (DWORD stage = 0; stage < 2; ++stage) {
        setStageState(stage, D3DTSS_MAGFILTER, filter);
        setStageState(stage, D3DTSS_MINFILTER, filter);
    }
    // When mip-mapping is off the mip filter keeps its default, NONE, and only the largest level
    // is sampled.
    if (settings.mipMapping)
        for (DWORD stage = 0; stage < 2; ++stage) setStageState(stage, D3DTSS_MIPFILTER, filter);
    const DWORD anisotropy = settings.filterMethod == 2 ? 2 : 1;
    for (DWORD stage = 0; stage < 2; ++stage) setStageState(stage, D3DTSS_MAXANISOTROPY, anisotropy);
}

// One attempt per pass of the main loop while the device is lost. Nothing is re-created: every
// resource lives in a pool that survives Reset, so only the device's state is set again. What
// the game does once the device is back is the shell's (recoverLostDevice).
const char* resetDevice() {
    // Null here does not mean that the device is back: deviceLost is left as it was, so a device
    // that cannot be reset yet is tried again later.
    if (device->TestCooperativeLevel() != D3DERR_DEVICENOTRESET) return nullptr;

    const char* message = nullptr;
    D3DPRESENT_PARAMETERS parameters = buildPresentParameters();
    if (FAILED(device->Reset(&parameters))) message = "Device Reset Failed.";

    // Each step runs only if no earlier one has left a message, so a failed Reset touches no state
    // and a failed material skips the filtering.
    if (message == nullptr) setRenderStates();
    if (message == nullptr && settings.hardwareLights) setLight();
    if (message == nullptr) message = setMaterial();
    if (message == nullptr) setTextureFiltering();

    deviceLost = false;
    return message;
}

// The device goes before the interface that made it. The null checks let this run after a
// createDevice that stopped half-way, and clearing the pointers makes a second call do nothing.
void releaseDevice() {
    if (device != nullptr) {
        device->Release();
        device = nullptr;
    }
    if (direct3D != nullptr) {
        direct3D->Release();
        direct3D = nullptr;
    }
}

DWORD staticBufferUsage() {
    return settings.hardwareVertexProcessing ? D3DUSAGE_WRITEONLY
                                             : D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING;
}

// Both pools survive Reset, which resetDevice relies on when it re-creates no buffers.
D3DPOOL staticBufferPool() {
    return settings.hardwareVertexProcessing ? D3DPOOL_MANAGED : D3DPOOL_SYSTEMMEM;
}
