// The Direct3D 8 device on the double: every call logged, its state kept, loss as the platform
// has it.
#include "fake_objects.h"

#include "platform/core/core_adapters.h"
#include "platform/core/core_frame_rules.h"
#include "platform/core/core_loss_rules.h"
#include "platform/core/core_matrix.h"
#include "platform/core/core_resource_rules.h"
#include "platform/core/core_state_rules.h"

#include <cstring>

namespace fake {
namespace {

using detail::dec;
using detail::flt;
using detail::hex;

// Device state lives here, outside FakeDevice, so that the free functions below (deviceState,
// loseDevice, regainFocus) can reach it without a device pointer. There is one instance per
// process, so a second device created while a first one exists takes over the same state.
struct DeviceGlobals {
    // Before a device has been created this comes from zeroed parameters: the viewport is 0 by 0
    // and each texture slot reads "null".
    DeviceState state = freshState({}, 0);
    // Fed by Present and Reset, read by TestCooperativeLevel. start() leaves it alone, because
    // Reset still has to report its success to the same object, while newDevice replaces it.
    platform_core::DeviceLoss loss;
    bool inBackground = false;  // from loseDevice() until regainFocus(): no Reset yet
    // Every state as Get reads it; `state` shows the tests only what the program set.
    platform_core::RenderStates render{};
    // Indexed by stage, then by state type. Like render it is filled with defaults by start(), and
    // SetTextureStageState has to write both this table and the one in state.
    std::array<platform_core::StageStates, platform_core::kTextureStages> stages{};

    // Shared by newDevice and Reset. It replaces state as a whole, so transforms, lights, material
    // and bindings of the previous run are gone afterwards. It does not touch loss or
    // inBackground; the callers deal with those themselves.
    void start(const D3DPRESENT_PARAMETERS& parameters, DWORD behaviorFlags) {
        state = freshState(parameters, behaviorFlags);
        // The depth flag goes along because Direct3D's default for D3DRS_ZENABLE depends on
        // whether an automatic depth buffer was asked for. Comparing with FALSE turns any nonzero
        // BOOL into true.
        platform_core::setRenderDefaults(render, parameters.EnableAutoDepthStencil != FALSE);
        // The stage number is passed next to its table because the platform's defaults differ by
        // stage: stage 0 starts with a modulating colour operation, the later ones start disabled.
        for (DWORD stage = 0; stage < stages.size(); ++stage) platform_core::setStageDefaults(stages[stage], stage);
    }

    // Static because the initializer of state calls it while DeviceGlobals is still being built.
    // The viewport covers the whole back buffer: parameters of 640 by 480 give {0, 0, 640, 480}
    // with depth from 0 to 1.
    static DeviceState freshState(const D3DPRESENT_PARAMETERS& parameters, DWORD behaviorFlags) {
        DeviceState s;
        // Bindings are recorded as text, and "null" is the text for nothing bound. unbindStream
        // and DrawIndexedPrimitiveUP write the same word.
        s.textures.fill("null");
        s.presentParameters = parameters;
        s.behaviorFlags = behaviorFlags;
        s.viewport = D3DVIEWPORT8{0, 0, parameters.BackBufferWidth, parameters.BackBufferHeight,
                                  0.0f, 1.0f};
        return s;
    }
};

// A function-local static is built on first use, so initializers in other source files may call in
// here before this file's own globals are ready. Resets assign over the instance and never replace
// it, so references to it stay valid.
DeviceGlobals& globals() {
    static DeviceGlobals instance;
    return instance;
}

// The constant exists for its initializer, which registers the callback during static
// initialization. The callback also drops a pending loss and the background flag, so neither
// carries over. It does not reach into FakeDevice objects: their scene and raw pointers are
// cleared by Reset only.
const bool kRegistered = detail::onReset([] { globals() = DeviceGlobals{}; });

std::string objectText(const IUnknown* object) { return detail::objectName(object); }

// The implemented methods share one shape: log through say(), return its failure if there is one,
// check the arguments, then change state. A call that fails at the log step therefore leaves the
// recorded state as it was; Reset orders its checks differently. On success they return the result
// of say() and not a plain S_OK, so another success code also reaches the caller. Methods the
// double does not support go to no(), after setting any interface out pointer to null.
class FakeDevice final : public detail::FakeObject<IDirect3DDevice8> {
public:
    // creation_ is filled by position, so the argument order has to follow
    // D3DDEVICE_CREATION_PARAMETERS: adapter, type, window, flags. direct3d is stored without an
    // AddRef here.
    FakeDevice(IDirect3D8* direct3d, UINT adapter, D3DDEVTYPE type, HWND focusWindow,
               DWORD behaviorFlags)
        : FakeObject("dev"),
          direct3d_(direct3d),
          creation_{adapter, type, focusWindow, behaviorFlags} {}

    // A failure from say() wins over the simulated loss state. The argument to cooperativeLevel is
    // true while the program is in the foreground, which on the platform decides between "still
    // lost" and "may be reset now".
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override {
        const HRESULT result = say("TestCooperativeLevel", {});
        if (FAILED(result)) return result;
        const HRESULT level = globals().loss.cooperativeLevel(!globals().inBackground);
        return FAILED(level) ? level : result;
    }
    // The interface returns a plain UINT here, so a failure from say() has no way out and is
    // dropped. The answer is fixed at 64 shifted left by 20, which is 67,108,864 bytes or 64 MiB.
    UINT STDMETHODCALLTYPE GetAvailableTextureMem() override {
        say("GetAvailableTextureMem", {});
        return 64u << 20;
    }
    // Evicting managed resources is a hint; the double keeps nothing to evict.
    HRESULT STDMETHODCALLTYPE ResourceManagerDiscardBytes(DWORD Bytes) override {
        return say("ResourceManagerDiscardBytes", {dec(Bytes)});
    }
    HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8** ppD3D8) override {
        const HRESULT result = say("GetDirect3D", {});
        if (FAILED(result)) return result;
        // Whatever handOut fails with, the caller sees D3DERR_INVALIDCALL.
        return FAILED(detail::handOut(direct3d_, ppD3D8)) ? D3DERR_INVALIDCALL : result;
    }
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8* pCaps) override {
        const HRESULT result = say("GetDeviceCaps", {});
        if (FAILED(result)) return result;
        // The adapter list is looked up on each call and not copied at creation, so the ordinal is
        // checked against its present size before indexing. With one adapter in the list, ordinal
        // 0 passes and ordinal 1 is refused.
        if (!pCaps || creation_.AdapterOrdinal >= detail::adapters().size()) return D3DERR_INVALIDCALL;
        *pCaps = detail::adapters()[creation_.AdapterOrdinal].caps;
        // The caps are a copy of the adapter's record, which is not tied to a particular device.
        // These two fields are overwritten so that they agree with what GetCreationParameters
        // reports.
        pCaps->DeviceType = creation_.DeviceType;
        pCaps->AdapterOrdinal = creation_.AdapterOrdinal;
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetDisplayMode(D3DDISPLAYMODE* pMode) override {
        const HRESULT result = say("GetDisplayMode", {});
        if (FAILED(result)) return result;
        if (!pMode || creation_.AdapterOrdinal >= detail::adapters().size()) return D3DERR_INVALIDCALL;
        *pMode = platform_core::deviceDisplayMode(globals().state.presentParameters,
                                                  detail::adapters()[creation_.AdapterOrdinal].desktopMode);
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) override {
        const HRESULT result = say("GetCreationParameters", {});
        if (FAILED(result)) return result;
        if (!pParameters) return D3DERR_INVALIDCALL;
        *pParameters = creation_;
        return result;
    }
    HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT, UINT, IDirect3DSurface8*) override {
        return no("SetCursorProperties");
    }
    void STDMETHODCALLTYPE SetCursorPosition(int, int, DWORD) override { no("SetCursorPosition"); }
    BOOL STDMETHODCALLTYPE ShowCursor(BOOL) override {
        no("ShowCursor");
        return FALSE;
    }
    HRESULT STDMETHODCALLTYPE CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS*,
                                                        IDirect3DSwapChain8** pSwapChain) override {
        // Cleared before the refusal, so a caller that ignores the result finds null and not an
        // uninitialized pointer. The other unsupported calls that hand out an interface do the
        // same.
        if (pSwapChain) *pSwapChain = nullptr;
        return no("CreateAdditionalSwapChain");
    }
    // Several failures can apply at once, and the order decides which one is reported: a null
    // argument first, where a failure from say() still wins over D3DERR_INVALIDCALL, then
    // D3DERR_DEVICELOST, then the failure from say(), then any other refusal by beginReset, and
    // last the parameter check. State is replaced only after all of them have passed, so a refused
    // Reset keeps the old state and bindings.
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override {
        const HRESULT result = say("Reset", {pPresentationParameters ? "pp" : "null"});
        DeviceGlobals& g = globals();
        if (!pPresentationParameters) return FAILED(result) ? result : D3DERR_INVALIDCALL;
        // beginReset is asked before the failure from say() is acted on, which is what lets
        // D3DERR_DEVICELOST win over it. The resource count matters because Direct3D refuses a
        // Reset while resources in the default pool are still alive.
        const HRESULT begun = g.loss.beginReset(!g.inBackground, UINT(detail::defaultPoolResources()));
        if (begun == D3DERR_DEVICELOST) return begun;
        if (FAILED(result)) return result;
        if (FAILED(begun)) return begun;
        const HRESULT checked =
            detail::checkPresentParameters(creation_.AdapterOrdinal, creation_.hFocusWindow, pPresentationParameters);
        if (FAILED(checked)) return checked;
        // The behavior flags come from creation, since Reset has no parameter for them. Everything
        // the program had set is back to its default after this line, so it has to set its states
        // again, as on the platform.
        g.start(*pPresentationParameters, creation_.BehaviorFlags);
        // Reached only when every check has passed. An attempt that returned earlier never reports
        // success, so the loss stays in force and the program has to try again.
        g.loss.resetSucceeded();
        // Ends a scene that was open when the device was lost; otherwise the next BeginScene would
        // count as nested and be refused.
        scene_.close();
        // start() has already set the recorded names to "null", and the pointers have to follow.
        // GetTexture reads the pointer and not the name, so a pointer left here would hand out a
        // texture that the recorded state says is not bound.
        textures_.fill(nullptr);
        streamSource_ = nullptr;
        indices_ = nullptr;
        return result;
    }
    HRESULT STDMETHODCALLTYPE Present(const RECT* pSourceRect, const RECT* pDestRect,
                                      HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) override {
        const HRESULT result = say("Present", {pSourceRect ? "rect" : "null", pDestRect ? "rect" : "null",
                                               detail::hwndName(hDestWindowOverride),
                                               pDirtyRegion ? "region" : "null"});
        if (FAILED(result)) return result;
        // Loss shows up here, in TestCooperativeLevel and in Reset. The draw and Set methods of
        // this class never consult it, in line with the platform, where rendering calls on a lost
        // device go on succeeding quietly and Present is the call that tells.
        if (const HRESULT lost = globals().loss.present(); FAILED(lost)) return lost;
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT, D3DBACKBUFFER_TYPE, IDirect3DSurface8** ppBackBuffer) override {
        if (ppBackBuffer) *ppBackBuffer = nullptr;
        return no("GetBackBuffer");
    }
    HRESULT STDMETHODCALLTYPE GetRasterStatus(D3DRASTER_STATUS*) override { return no("GetRasterStatus"); }
    void STDMETHODCALLTYPE SetGammaRamp(DWORD, const D3DGAMMARAMP*) override { no("SetGammaRamp"); }
    void STDMETHODCALLTYPE GetGammaRamp(D3DGAMMARAMP*) override { no("GetGammaRamp"); }

    HRESULT STDMETHODCALLTYPE CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool,
                                            IDirect3DTexture8** ppTexture) override {
        const HRESULT result = say("CreateTexture", {dec(Width), dec(Height), dec(Levels), hex(Usage),
                                                     dec(Format), dec(Pool)});
        // Done after logging but before the first return, so the out pointer is null on every
        // failing path. The other Create methods that are implemented keep the same order.
        if (ppTexture) *ppTexture = nullptr;
        if (FAILED(result)) return result;
        // The adapter's caps are passed along so that the request can be judged against them.
        // ppTexture goes through unchecked at this level, even when it is null.
        const HRESULT made = detail::newTexture(this, adapterCaps(), Width, Height, Levels, Usage, Format,
                                                  Pool, ppTexture);
        return FAILED(made) ? made : result;
    }
    HRESULT STDMETHODCALLTYPE CreateVolumeTexture(UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                                  IDirect3DVolumeTexture8** ppVolumeTexture) override {
        if (ppVolumeTexture) *ppVolumeTexture = nullptr;
        return no("CreateVolumeTexture");
    }
    HRESULT STDMETHODCALLTYPE CreateCubeTexture(UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                                IDirect3DCubeTexture8** ppCubeTexture) override {
        if (ppCubeTexture) *ppCubeTexture = nullptr;
        return no("CreateCubeTexture");
    }
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                                 IDirect3DVertexBuffer8** ppVertexBuffer) override {
        const HRESULT result =
            say("CreateVertexBuffer", {dec(Length), hex(Usage), hex(FVF), dec(Pool)});
        if (ppVertexBuffer) *ppVertexBuffer = nullptr;
        if (FAILED(result)) return result;
        const HRESULT made = detail::newVertexBuffer(this, Length, Usage, FVF, Pool, ppVertexBuffer);
        return FAILED(made) ? made : result;
    }
    HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                                IDirect3DIndexBuffer8** ppIndexBuffer) override {
        const HRESULT result =
            say("CreateIndexBuffer", {dec(Length), hex(Usage), dec(Format), dec(Pool)});
        if (ppIndexBuffer) *ppIndexBuffer = nullptr;
        if (FAILED(result)) return result;
        const HRESULT made = detail::newIndexBuffer(this, Length, Usage, Format, Pool, ppIndexBuffer);
        return FAILED(made) ? made : result;
    }
    HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, BOOL,
                                                 IDirect3DSurface8** ppSurface) override {
        if (ppSurface) *ppSurface = nullptr;
        return no("CreateRenderTarget");
    }
    HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE,
                                                        IDirect3DSurface8** ppSurface) override {
        if (ppSurface) *ppSurface = nullptr;
        return no("CreateDepthStencilSurface");
    }
    HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                                 IDirect3DSurface8** ppSurface) override {
        const HRESULT result = say("CreateImageSurface", {dec(Width), dec(Height), dec(Format)});
        if (ppSurface) *ppSurface = nullptr;
        if (FAILED(result)) return result;
        const HRESULT made = detail::newImageSurface(this, Width, Height, Format, ppSurface);
        return FAILED(made) ? made : result;
    }
    HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8*, const RECT*, UINT, IDirect3DSurface8*,
                                        const POINT*) override {
        return no("CopyRects");
    }
    HRESULT STDMETHODCALLTYPE UpdateTexture(IDirect3DBaseTexture8*, IDirect3DBaseTexture8*) override {
        return no("UpdateTexture");
    }
    // The double draws nothing, so the front buffer it hands out is blank.
    HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8* pDestSurface) override {
        const HRESULT result = say("GetFrontBuffer", {objectText(pDestSurface)});
        if (FAILED(result)) return result;
        if (creation_.AdapterOrdinal >= detail::adapters().size()) return D3DERR_INVALIDCALL;
        // The size is that of the display mode, found in the same way as in GetDisplayMode,
        // because the front buffer stands for the screen and not for the back buffer.
        const D3DDISPLAYMODE mode = platform_core::deviceDisplayMode(
            globals().state.presentParameters, detail::adapters()[creation_.AdapterOrdinal].desktopMode);
        const HRESULT copied = detail::blankImageSurface(pDestSurface, mode.Width, mode.Height, D3DFMT_A8R8G8B8);
        return FAILED(copied) ? copied : result;
    }
    HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirect3DSurface8*, IDirect3DSurface8*) override {
        return no("SetRenderTarget");
    }
    HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8** ppRenderTarget) override {
        if (ppRenderTarget) *ppRenderTarget = nullptr;
        return no("GetRenderTarget");
    }
    HRESULT STDMETHODCALLTYPE GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) override {
        if (ppZStencilSurface) *ppZStencilSurface = nullptr;
        return no("GetDepthStencilSurface");
    }

    // Scenes pair strictly: a BeginScene inside one or an EndScene outside one is refused.
    HRESULT STDMETHODCALLTYPE BeginScene() override {
        const HRESULT result = say("BeginScene", {});
        if (FAILED(result)) return result;
        const HRESULT paired = scene_.begin();
        return FAILED(paired) ? paired : result;
    }
    HRESULT STDMETHODCALLTYPE EndScene() override {
        const HRESULT result = say("EndScene", {});
        if (FAILED(result)) return result;
        const HRESULT paired = scene_.end();
        return FAILED(paired) ? paired : result;
    }
    HRESULT STDMETHODCALLTYPE Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color,
                                    float Z, DWORD Stencil) override {
        const HRESULT result = say("Clear", {dec(Count), pRects ? "rects" : "null", hex(Flags),
                                             hex(Color), flt(Z), dec(Stencil)});
        if (FAILED(result)) return result;
        // The present parameters are needed because they tell whether the device has a
        // depth-stencil buffer that Flags could ask to clear. A Clear that passes changes nothing
        // in the state; only its log entry remains.
        const HRESULT refused =
            platform_core::checkClear(Count, pRects, Flags, globals().state.presentParameters);
        return FAILED(refused) ? refused : result;
    }
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override {
        const HRESULT result =
            say("SetTransform", {detail::transformName(State), pMatrix ? "m" : "null"});
        if (FAILED(result)) return result;
        // The pointer is handed to the check together with the state, since the next line
        // dereferences pMatrix with no test of its own.
        if (HRESULT refused = platform_core::checkTransform(State, pMatrix); FAILED(refused)) return refused;
        // Only transforms set by the program get an entry. GetTransform fills the gaps with the
        // identity, so reading one that was never set works and adds nothing here.
        globals().state.transforms[State] = *pMatrix;
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override {
        const HRESULT result = say("GetTransform", {detail::transformName(State)});
        if (FAILED(result)) return result;
        if (HRESULT refused = platform_core::checkTransform(State, pMatrix); FAILED(refused)) return refused;
        *pMatrix = transform(State);
        return result;
    }
    // The new matrix is pMatrix times the current one.
    HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override {
        const HRESULT result =
            say("MultiplyTransform", {detail::transformName(State), pMatrix ? "m" : "null"});
        if (FAILED(result)) return result;
        if (HRESULT refused = platform_core::checkTransform(State, pMatrix); FAILED(refused)) return refused;
        // As an example, a scale by 2 multiplied onto a translation of 5 along x takes x = 1 to 1
        // * 2 + 5 = 7, because vectors are rows and the left matrix applies first. C++17 evaluates
        // the right side of the assignment first, so transform() looks before operator[] adds an
        // entry. The other way round, a transform never set would be found as all zeros and not as
        // the identity.
        globals().state.transforms[State] = platform_core::multiply(*pMatrix, transform(State));
        return result;
    }
    HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8* pViewport) override {
        const HRESULT result = say("SetViewport", {pViewport ? viewportText(*pViewport) : "null"});
        if (FAILED(result)) return result;
        if (!pViewport) return D3DERR_INVALIDCALL;
        globals().state.viewport = *pViewport;
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT8* pViewport) override {
        const HRESULT result = say("GetViewport", {});
        if (FAILED(result)) return result;
        if (!pViewport) return D3DERR_INVALIDCALL;
        *pViewport = globals().state.viewport;
        return result;
    }
    HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8* pMaterial) override {
        const HRESULT result = say("SetMaterial", {pMaterial ? "mat" : "null"});
        if (FAILED(result)) return result;
        if (!pMaterial) return D3DERR_INVALIDCALL;
        globals().state.material = *pMaterial;
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL8* pMaterial) override {
        const HRESULT result = say("GetMaterial", {});
        if (FAILED(result)) return result;
        if (!pMaterial) return D3DERR_INVALIDCALL;
        *pMaterial = globals().state.material;
        return result;
    }
    HRESULT STDMETHODCALLTYPE SetLight(DWORD Index, const D3DLIGHT8* pLight) override {
        const HRESULT result = say("SetLight", {dec(Index), pLight ? "light" : "null"});
        if (FAILED(result)) return result;
        if (!pLight) return D3DERR_INVALIDCALL;
        // Replaces the values of an existing light but leaves its enabled flag alone. A light that
        // is new here has no flag yet, and GetLightEnable reads that as FALSE.
        globals().state.lights[Index] = *pLight;
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetLight(DWORD Index, D3DLIGHT8* pLight) override {
        const HRESULT result = say("GetLight", {dec(Index)});
        if (FAILED(result)) return result;
        // find is used because operator[] would add an empty light, and the mere presence of an
        // entry is what makes GetLightEnable and LightEnable treat an index as defined.
        auto hit = globals().state.lights.find(Index);
        if (!pLight || hit == globals().state.lights.end()) return D3DERR_INVALIDCALL;
        *pLight = hit->second;
        return result;
    }
    // Enabling a light never set first defines the platform's default light.
    HRESULT STDMETHODCALLTYPE LightEnable(DWORD Index, BOOL Enable) override {
        const HRESULT result = say("LightEnable", {dec(Index), detail::boolText(Enable)});
        if (FAILED(result)) return result;
        DeviceState& s = globals().state;
        // This happens whatever Enable is: LightEnable(3, FALSE) on an unknown index also defines
        // light 3, and GetLight(3) works from then on. A light the program has already set keeps
        // its values.
        if (!s.lights.count(Index)) {
            D3DLIGHT8 light{};
            // A white directional light shining along positive z. The value-initialized struct
            // leaves the remaining fields, such as ambient, specular and position, at zero.
            light.Type = D3DLIGHT_DIRECTIONAL;
            light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 0.0f};
            light.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};
            s.lights[Index] = light;
        }
        // Any nonzero value is stored as TRUE, so enabling with 5 reads back as 1.
        s.lightEnabled[Index] = Enable ? TRUE : FALSE;
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD Index, BOOL* pEnable) override {
        const HRESULT result = say("GetLightEnable", {dec(Index)});
        if (FAILED(result)) return result;
        const DeviceState& s = globals().state;
        // An index is known when it has a light, not when it has a flag. A light that was set but
        // never enabled or disabled passes here, finds no flag below and reads as FALSE; an index
        // with no light is refused.
        if (!pEnable || !s.lights.count(Index)) return D3DERR_INVALIDCALL;
        auto hit = s.lightEnabled.find(Index);
        *pEnable = hit != s.lightEnabled.end() ? hit->second : FALSE;
        return result;
    }
    HRESULT STDMETHODCALLTYPE SetClipPlane(DWORD, const float*) override { return no("SetClipPlane"); }
    HRESULT STDMETHODCALLTYPE GetClipPlane(DWORD, float*) override { return no("GetClipPlane"); }
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override {
        const HRESULT result = say("SetRenderState", {detail::renderStateName(State),
                                                      detail::renderStateValue(State, Value)});
        if (FAILED(result)) return result;
        if (!platform_core::knownRenderState(State)) return D3DERR_INVALIDCALL;
        // Both tables have to be written. The one in state holds just what the program set, for
        // tests to inspect, while render also holds the defaults and is what GetRenderState
        // answers from. Writing only the first would make Get return a stale value.
        globals().state.renderStates[State] = Value;
        globals().render[State] = Value;
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override {
        const HRESULT result = say("GetRenderState", {detail::renderStateName(State)});
        if (FAILED(result)) return result;
        // State is checked before it is used as an index into render. A known state the program
        // never set gives the default put there by start().
        if (!pValue || !platform_core::knownRenderState(State)) return D3DERR_INVALIDCALL;
        *pValue = globals().render[State];
        return result;
    }
    HRESULT STDMETHODCALLTYPE BeginStateBlock() override { return no("BeginStateBlock"); }
    HRESULT STDMETHODCALLTYPE EndStateBlock(DWORD*) override { return no("EndStateBlock"); }
    HRESULT STDMETHODCALLTYPE ApplyStateBlock(DWORD) override { return no("ApplyStateBlock"); }
    HRESULT STDMETHODCALLTYPE CaptureStateBlock(DWORD) override { return no("CaptureStateBlock"); }
    HRESULT STDMETHODCALLTYPE DeleteStateBlock(DWORD) override { return no("DeleteStateBlock"); }
    HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE, DWORD*) override {
        return no("CreateStateBlock");
    }
    HRESULT STDMETHODCALLTYPE SetClipStatus(const D3DCLIPSTATUS8*) override { return no("SetClipStatus"); }
    HRESULT STDMETHODCALLTYPE GetClipStatus(D3DCLIPSTATUS8*) override { return no("GetClipStatus"); }
    // A texture the program released while it was bound reads as none.
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) override {
        const HRESULT result = say("GetTexture", {dec(Stage)});
        if (ppTexture) *ppTexture = nullptr;
        if (FAILED(result)) return result;
        if (Stage >= textures_.size()) return D3DERR_INVALIDCALL;
        // The stored pointer may outlive its texture, because SetTexture takes no reference. It is
        // therefore only looked up among the live objects, and is passed on only when it is found
        // there.
        IDirect3DBaseTexture8* bound = detail::findObject(textures_[Stage]) ? textures_[Stage] : nullptr;
        const HRESULT handed = detail::handOut(bound, ppTexture);
        return FAILED(handed) ? handed : result;
    }
    // The double holds no reference on bound textures: DeviceState keeps their handle names.
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override {
        // The name is taken once, before logging, so that the log entry and the recorded state
        // carry the same text.
        const std::string name = objectText(pTexture);
        const HRESULT result = say("SetTexture", {dec(Stage), name});
        if (FAILED(result)) return result;
        // This one test guards both writes below, so state.textures and textures_ need the same
        // length. The name and the pointer have to change together: tests see the first,
        // GetTexture uses the second.
        if (Stage >= globals().state.textures.size()) return D3DERR_INVALIDCALL;
        globals().state.textures[Stage] = name;
        textures_[Stage] = pTexture;
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                                   DWORD* pValue) override {
        const HRESULT result =
            say("GetTextureStageState", {dec(Stage), detail::textureStageStateName(Type)});
        if (FAILED(result)) return result;
        // Stage and Type are checked together because both are used as indexes in the lookup that
        // follows.
        if (!pValue || !platform_core::knownStageState(Stage, Type)) return D3DERR_INVALIDCALL;
        *pValue = globals().stages[Stage][Type];
        return result;
    }
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                                   DWORD Value) override {
        const HRESULT result = say("SetTextureStageState", {dec(Stage), detail::textureStageStateName(Type),
                                                            detail::textureStageStateValue(Type, Value)});
        if (FAILED(result)) return result;
        // Unlike SetRenderState, which checks only that the state is known, this check also sees
        // the value, so a known state can still be refused for what is being put into it.
        if (const HRESULT refused = platform_core::checkStageState(Stage, Type, Value); FAILED(refused))
            return refused;
        globals().state.textureStageStates[Stage][Type] = Value;
        globals().stages[Stage][Type] = Value;
        return result;
    }
    // The double accepts every state combination in one pass.
    HRESULT STDMETHODCALLTYPE ValidateDevice(DWORD* pNumPasses) override {
        const HRESULT result = say("ValidateDevice", {});
        if (FAILED(result)) return result;
        if (!pNumPasses) return D3DERR_INVALIDCALL;
        *pNumPasses = 1;
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetInfo(DWORD, void*, DWORD) override { return no("GetInfo"); }
    HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT, const PALETTEENTRY*) override {
        return no("SetPaletteEntries");
    }
    HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT, PALETTEENTRY*) override {
        return no("GetPaletteEntries");
    }
    HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT) override {
        return no("SetCurrentTexturePalette");
    }
    HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT*) override {
        return no("GetCurrentTexturePalette");
    }
    // Nothing is rendered: the outcome of a draw is its log entry and a verdict. It needs whatever
    // checkDraw asks of the scene, primitive type and count, and then a live vertex buffer on
    // stream 0.
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                                            UINT PrimitiveCount) override {
        const HRESULT result = say("DrawPrimitive", {detail::primitiveName(PrimitiveType),
                                                     dec(StartVertex), dec(PrimitiveCount)});
        if (FAILED(result)) return result;
        // The code checkDraw fails with is not passed on; each of the draw methods answers
        // D3DERR_INVALIDCALL.
        if (FAILED(platform_core::checkDraw(scene_, PrimitiveType, PrimitiveCount))) return D3DERR_INVALIDCALL;
        if (!bound(streamSource_, globals().state.streamSource)) return D3DERR_INVALIDCALL;
        return result;
    }
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT minIndex,
                                                   UINT NumVertices, UINT startIndex,
                                                   UINT primCount) override {
        const HRESULT result =
            say("DrawIndexedPrimitive", {detail::primitiveName(PrimitiveType), dec(minIndex),
                                         dec(NumVertices), dec(startIndex), dec(primCount)});
        if (FAILED(result)) return result;
        if (FAILED(platform_core::checkDraw(scene_, PrimitiveType, primCount))) return D3DERR_INVALIDCALL;
        // Both buffers have to be bound and still alive. Releasing either one after binding it
        // makes the draw fail here, even though the recorded state still shows its name.
        if (!bound(streamSource_, globals().state.streamSource) || !bound(indices_, globals().state.indices))
            return D3DERR_INVALIDCALL;
        return result;
    }
    HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                              const void* pVertexStreamZeroData,
                                              UINT VertexStreamZeroStride) override {
        const HRESULT result =
            say("DrawPrimitiveUP", {detail::primitiveName(PrimitiveType), dec(PrimitiveCount),
                                    pVertexStreamZeroData ? "data" : "null", dec(VertexStreamZeroStride)});
        if (FAILED(result)) return result;
        if (FAILED(platform_core::checkDraw(scene_, PrimitiveType, PrimitiveCount))) return D3DERR_INVALIDCALL;
        // Every check comes before the unbinding below, so a refused draw leaves the program's
        // stream source in place.
        if (!pVertexStreamZeroData) return D3DERR_INVALIDCALL;
        // A DrawPrimitive that follows directly is refused until SetStreamSource is called again,
        // which exposes programs that expect their buffer to survive the UP draw.
        unbindStream();  // the platform leaves stream 0 unset after a UP draw
        return result;
    }
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                                     UINT NumVertexIndices, UINT PrimitiveCount,
                                                     const void* pIndexData, D3DFORMAT IndexDataFormat,
                                                     const void* pVertexStreamZeroData,
                                                     UINT VertexStreamZeroStride) override {
        const HRESULT result = say("DrawIndexedPrimitiveUP",
                                   {detail::primitiveName(PrimitiveType), dec(MinVertexIndex),
                                    dec(NumVertexIndices), dec(PrimitiveCount), pIndexData ? "data" : "null",
                                    dec(IndexDataFormat), pVertexStreamZeroData ? "data" : "null",
                                    dec(VertexStreamZeroStride)});
        if (FAILED(result)) return result;
        if (FAILED(platform_core::checkDraw(scene_, PrimitiveType, PrimitiveCount))) return D3DERR_INVALIDCALL;
        if (!pIndexData || !pVertexStreamZeroData) return D3DERR_INVALIDCALL;
        unbindStream();
        // The indexed form loses the index buffer as well as the stream. Pointer and name are
        // cleared together; baseVertexIndex keeps its last value.
        indices_ = nullptr;
        globals().state.indices = "null";
        return result;
    }
    HRESULT STDMETHODCALLTYPE ProcessVertices(UINT, UINT, UINT, IDirect3DVertexBuffer8*, DWORD) override {
        return no("ProcessVertices");
    }
    HRESULT STDMETHODCALLTYPE CreateVertexShader(const DWORD*, const DWORD*, DWORD*, DWORD) override {
        return no("CreateVertexShader");
    }
    // In Direct3D 8 the same parameter carries either a vertex format code or the handle of a
    // created shader. Since CreateVertexShader is unsupported here, only format codes can be
    // meaningful, and a refused handle leaves the previous one in force.
    HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD Handle) override {
        const HRESULT result = say("SetVertexShader", {hex(Handle)});
        if (FAILED(result)) return result;
        if (!platform_core::fixedFunctionFvf(Handle)) return D3DERR_INVALIDCALL;  // the double has no shader programs
        globals().state.vertexShader = Handle;
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetVertexShader(DWORD* pHandle) override {
        const HRESULT result = say("GetVertexShader", {});
        if (FAILED(result)) return result;
        if (!pHandle) return D3DERR_INVALIDCALL;
        *pHandle = globals().state.vertexShader;
        return result;
    }
    HRESULT STDMETHODCALLTYPE DeleteVertexShader(DWORD) override { return no("DeleteVertexShader"); }
    HRESULT STDMETHODCALLTYPE SetVertexShaderConstant(DWORD, const void*, DWORD) override {
        return no("SetVertexShaderConstant");
    }
    HRESULT STDMETHODCALLTYPE GetVertexShaderConstant(DWORD, void*, DWORD) override {
        return no("GetVertexShaderConstant");
    }
    HRESULT STDMETHODCALLTYPE GetVertexShaderDeclaration(DWORD, void*, DWORD*) override {
        return no("GetVertexShaderDeclaration");
    }
    HRESULT STDMETHODCALLTYPE GetVertexShaderFunction(DWORD, void*, DWORD*) override {
        return no("GetVertexShaderFunction");
    }
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData,
                                              UINT Stride) override {
        const std::string name = objectText(pStreamData);
        const HRESULT result = say("SetStreamSource", {dec(StreamNumber), name, dec(Stride)});
        if (FAILED(result)) return result;
        // Streams run from 0 to 15. A stride of 0 is refused only together with a buffer, so a
        // null buffer with stride 0 remains a valid way to unbind.
        if (StreamNumber >= 16 || (pStreamData && Stride == 0)) return D3DERR_INVALIDCALL;
        // Streams 1 to 15 are logged and accepted but not kept, because the draw methods look at
        // stream 0 alone.
        if (StreamNumber == 0) {
            streamSource_ = pStreamData;
            globals().state.streamSource = name;
            globals().state.streamStride = Stride;
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetStreamSource(UINT, IDirect3DVertexBuffer8** ppStreamData, UINT*) override {
        if (ppStreamData) *ppStreamData = nullptr;
        return no("GetStreamSource");
    }
    HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) override {
        const std::string name = objectText(pIndexData);
        const HRESULT result = say("SetIndices", {name, dec(BaseVertexIndex)});
        if (FAILED(result)) return result;
        // No reference is taken, as with textures and streams. The name stored next to the pointer
        // is what later lets bound() notice that the buffer has gone.
        indices_ = pIndexData;
        globals().state.indices = name;
        globals().state.baseVertexIndex = BaseVertexIndex;
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer8** ppIndexData, UINT*) override {
        if (ppIndexData) *ppIndexData = nullptr;
        return no("GetIndices");
    }
    HRESULT STDMETHODCALLTYPE CreatePixelShader(const DWORD*, DWORD*) override {
        return no("CreatePixelShader");
    }
    HRESULT STDMETHODCALLTYPE SetPixelShader(DWORD) override { return no("SetPixelShader"); }
    HRESULT STDMETHODCALLTYPE GetPixelShader(DWORD*) override { return no("GetPixelShader"); }
    HRESULT STDMETHODCALLTYPE DeletePixelShader(DWORD) override { return no("DeletePixelShader"); }
    HRESULT STDMETHODCALLTYPE SetPixelShaderConstant(DWORD, const void*, DWORD) override {
        return no("SetPixelShaderConstant");
    }
    HRESULT STDMETHODCALLTYPE GetPixelShaderConstant(DWORD, void*, DWORD) override {
        return no("GetPixelShaderConstant");
    }
    HRESULT STDMETHODCALLTYPE GetPixelShaderFunction(DWORD, void*, DWORD*) override {
        return no("GetPixelShaderFunction");
    }
    HRESULT STDMETHODCALLTYPE DrawRectPatch(UINT, const float*, const D3DRECTPATCH_INFO*) override {
        return no("DrawRectPatch");
    }
    HRESULT STDMETHODCALLTYPE DrawTriPatch(UINT, const float*, const D3DTRIPATCH_INFO*) override {
        return no("DrawTriPatch");
    }
    HRESULT STDMETHODCALLTYPE DeletePatch(UINT) override { return no("DeletePatch"); }

private:
    // Device methods are logged without the device's name.
    HRESULT say(const char* name, std::initializer_list<std::string> args) {
        // An orphaned device logs nothing and gets S_OK, so its methods still run their checks and
        // state changes.
        return orphaned() ? S_OK : detail::call(handle(), name, args, false);
    }
    // Reports a method the double does not implement, under its bare name and its qualified one,
    // for example CopyRects and IDirect3DDevice8::CopyRects. An orphaned device skips the report
    // and answers E_NOTIMPL. Callers that return void or BOOL drop the code, so for them the
    // report is the only trace.
    HRESULT no(const char* method) {
        return orphaned() ? E_NOTIMPL
                          : detail::unsupported(method, detail::concat({"IDirect3DDevice8::", method}));
    }

    // at() throws std::out_of_range when the ordinal is not in the list, where GetDeviceCaps and
    // its neighbours return D3DERR_INVALIDCALL. The result refers into the adapter list and is not
    // a copy.
    const D3DCAPS8& adapterCaps() const { return detail::adapters().at(creation_.AdapterOrdinal).caps; }
    // Returns the identity for a transform that was never set, which is the platform's starting
    // value. Using find keeps the lookup from adding entries, so the recorded transforms remain
    // just those the program set.
    D3DMATRIX transform(DWORD state) const {
        auto hit = globals().state.transforms.find(state);
        return hit == globals().state.transforms.end() ? platform_core::identityMatrix() : hit->second;
    }
    // A bound resource counts only while it is still the live object of that name.
    static bool bound(IUnknown* object, const std::string& name) {
        // The address alone is not enough: a new object can be placed where a released one used to
        // be, and the old pointer would then look valid. Comparing the object's present name with
        // the one recorded at binding tells the two apart. A null pointer is rejected first, so
        // nothing bound never matches.
        return object && detail::objectName(object) == name;
    }
    // Clears pointer, name and stride as one step, so the recorded state and the pointer used by
    // the draws cannot disagree. Both UP draws end with it.
    void unbindStream() {
        streamSource_ = nullptr;
        globals().state.streamSource = "null";
        globals().state.streamStride = 0;
    }
    // Gives the log the full contents of a viewport, where matrices, materials and lights appear
    // only as a word. The order is x, y, width, height, then the depth range, so a 640 by 480
    // viewport at the origin begins {0,0,640,480.
    static std::string viewportText(const D3DVIEWPORT8& v) {
        return detail::concat({"{", dec(v.X), ",", dec(v.Y), ",", dec(v.Width), ",", dec(v.Height), ",",
                               flt(v.MinZ), ",", flt(v.MaxZ), "}"});
    }

    // Kept so that GetDirect3D can hand it out. This class neither adds nor releases a reference
    // on it by itself.
    IDirect3D8* direct3d_;
    // Set by the constructor and not changed afterwards. Reset takes the adapter, focus window and
    // behavior flags from here, and the adapter ordinal selects the entry for caps and display
    // mode.
    D3DDEVICE_CREATION_PARAMETERS creation_;
    // Opened and closed by BeginScene and EndScene, and consulted by every draw through checkDraw.
    // It belongs to the device and not to DeviceGlobals, which is why Reset closes it separately
    // from start().
    platform_core::Scene scene_;
    // Runs parallel to the names in state.textures. An entry may point to a texture that no longer
    // exists, so it must go through findObject before use.
    std::array<IDirect3DBaseTexture8*, platform_core::kTextureStages> textures_{};  // not counted
    // Typed as IUnknown because this and indices_ serve only as identities to compare in bound();
    // no method is ever called through them. Either may dangle once the program has released its
    // buffer.
    IUnknown* streamSource_ = nullptr;
    IUnknown* indices_ = nullptr;
};

}  // namespace

namespace detail {

// The writable view for the rest of the double. The state is replaced in place, so a reference
// kept across a Reset or a new device shows the new values, not the old ones.
DeviceState& currentDeviceState() { return globals().state; }

// Prepares the shared state before the device object exists, overwriting what an earlier device
// left. The object is allocated here and belongs to the caller from then on.
IDirect3DDevice8* newDevice(IDirect3D8* direct3d, UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                            DWORD behaviorFlags, const D3DPRESENT_PARAMETERS& parameters) {
    globals().start(parameters, behaviorFlags);
    // start() does not cover the loss state or the focus flag, so both are cleared here. Without
    // this a device created after a loss would begin its life lost.
    globals().loss = platform_core::DeviceLoss{};
    globals().inBackground = false;
    return new FakeDevice(direct3d, adapter, type, focusWindow, behaviorFlags);
}

}  // namespace detail

// The read-only view of the same object. It reflects later calls as they happen, so a test that
// wants to compare before and after has to take a copy.
const DeviceState& deviceState() { return globals().state; }

// Marks the device lost and puts the program in the background, two separate facts. While the
// second holds, beginReset and cooperativeLevel are told that the program has no focus.
void loseDevice() {
    globals().loss.lose();
    globals().inBackground = true;
}

// Lifts only the background flag and leaves the loss in place: the program still has to call Reset
// successfully before its device works again. Input has a background state of its own, which ends
// in the same step.
void regainFocus() {
    globals().inBackground = false;
    detail::endInputBackground();
}

}  // namespace fake
