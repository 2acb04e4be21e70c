// IDirect3DDevice8 on OpenGL 3.3 core: one full-screen device on a desktop-layer window.
//
// The device renders into an off-screen back buffer of the requested mode's size and presents
// it scaled into the window, which covers its display, at 4:3 with black bars whatever the
// mode's shape; the monitor's mode never changes. Its methods live in one file per concern: gl_device.cpp (creation, queries),
// gl_state.cpp (states, transforms, lights), gl_draw.cpp (streams and draws),
// gl_textures.cpp, gl_surfaces.cpp, gl_buffers.cpp (resources), gl_present.cpp (clear,
// present, loss and reset, readback).
#pragma once

#include "platform/core/core_frame_rules.h"
#include "platform/core/core_loss_rules.h"
#include "platform/core/core_state_rules.h"
#include "platform/gl/gl_adapters.h"
#include "platform/gl/gl_dialect.h"
#include "platform/gl/gl_fixed_function.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_formats.h"

#include <d3d8.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>


namespace platform_gl {

class GlTexture;
class GlVertexBuffer;
class GlIndexBuffer;
class GlSurface;


struct GlLightSlot {
    D3DLIGHT8 light{};
    bool enabled = false;
};

// Everything Reset returns to its default.
struct GlDeviceState {
    platform_core::RenderStates render{};
    std::array<platform_core::StageStates, kTextureStages> stage{};
    D3DMATRIX world{}, view{}, projection{};
    std::array<D3DMATRIX, kTextureStages> texture{};
    D3DVIEWPORT8 viewport{};
    D3DMATERIAL8 material{};
    std::map<DWORD, GlLightSlot> lights;
    std::array<GlTexture*, kTextureStages> textures{};
    GlVertexBuffer* stream = nullptr;
    UINT stride = 0;
    GlIndexBuffer* indices = nullptr;
    UINT baseVertex = 0;
    DWORD fvf = 0;
};

// The back buffer and the last presented frame: two colour targets that trade places at each
// Present (FLIP semantics), sharing one depth buffer. W-buffered draws use a float twin of it,
// in which the depth is the near plane's w over the pixel's w: the order of a W-buffer,
// interpolated exactly by the rasteriser, with no depth written by the fragment shader to cost
// the early depth test. Each of the two gets its storage when it is first attached, so a game
// that W-buffers throughout never holds a z-buffer it does not draw into.
struct GlBackBuffers {
    std::array<GLuint, 2> framebuffer{};
    std::array<GLuint, 2> colour{};
    GLuint depth = 0;
    GLuint wDepth = 0;
    bool wAttached = false;  // the twin is the framebuffers' depth now
    // A whole Clear that reached a depth buffer while it was not attached or had no storage yet,
    // in that buffer's own terms, done when it is next attached: [0] the z-buffer, [1] the twin.
    // A frame drawn W-buffered throughout then never switches buffers to clear the other.
    struct PendingClear {
        bool due = false;
        float depth = 0.0f;
        GLint stencil = 0;
    };
    std::array<PendingClear, 2> pending{};
    int back = 0;
};

class GlDevice final : public IDirect3DDevice8 {
public:
    // After the platform's checks of CreateDevice's arguments (platform_core::checkCreateDevice).
    static HRESULT create(std::shared_ptr<GlSystem> system, UINT adapter, HWND focusWindow,
                          DWORD behaviour, D3DPRESENT_PARAMETERS* parameters,
                          IDirect3DDevice8** device) noexcept;

    // For the device's resources.
    // False, and the device lost, when its window is gone.
    bool makeCurrent() noexcept;
    void countDefaultPool(int delta) noexcept { defaultPoolResources_ += delta; }
    // Texture memory, all pools together: a texture that would take more than what is left is
    // refused, as a card runs out of memory; see behaviour.md "Texture memory".
    static constexpr std::size_t kTextureMemory = std::size_t(256) << 20;
    bool takeTextureMemory(std::size_t bytes) noexcept {
        if (bytes > kTextureMemory - textureBytes_) return false;
        textureBytes_ += bytes;
        return true;
    }
    void returnTextureMemory(std::size_t bytes) noexcept { textureBytes_ -= bytes; }
    void forget(GlTexture* texture) noexcept;
    void forget(GlVertexBuffer* buffer) noexcept;
    void forget(GlIndexBuffer* buffer) noexcept;
    void forget(GlSurface* surface) noexcept;
    // Texels of a rectangle of the back buffer in `format`'s memory layout, rows `pitch` bytes
    // apart, and back; the format is the back buffer's. False when the window is gone.
    bool readBackBuffer(const RECT& rect, const GlTextureFormat& format, BYTE* bits, UINT pitch) noexcept;
    bool writeBackBuffer(const RECT& rect, POINT at, const GlTextureFormat& format, const BYTE* bits,
                         UINT pitch) noexcept;
    bool lost() const noexcept { return loss_.lost(); }
    // After a GL texture binding the device did not make itself.
    void forgetTextureBinding() noexcept { boundTextures_.fill(~GLuint(0)); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObj) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() noexcept override;
    UINT STDMETHODCALLTYPE GetAvailableTextureMem() noexcept override;
    HRESULT STDMETHODCALLTYPE ResourceManagerDiscardBytes(DWORD Bytes) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8** ppD3D8) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8* pCaps) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDisplayMode(D3DDISPLAYMODE* pMode) noexcept override;
    HRESULT STDMETHODCALLTYPE GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) noexcept override;
    HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface8* pCursorBitmap) noexcept override;
    void STDMETHODCALLTYPE SetCursorPosition(int X, int Y, DWORD Flags) noexcept override;
    BOOL STDMETHODCALLTYPE ShowCursor(BOOL bShow) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateAdditionalSwapChain( D3DPRESENT_PARAMETERS* pPresentationParameters, IDirect3DSwapChain8** pSwapChain) noexcept override;
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) noexcept override;
    HRESULT STDMETHODCALLTYPE Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) noexcept override;
    HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT BackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface8** ppBackBuffer) noexcept override;
    HRESULT STDMETHODCALLTYPE GetRasterStatus(D3DRASTER_STATUS* pRasterStatus) noexcept override;
    void STDMETHODCALLTYPE SetGammaRamp(DWORD Flags, const D3DGAMMARAMP* pRamp) noexcept override;
    void STDMETHODCALLTYPE GetGammaRamp(D3DGAMMARAMP* pRamp) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture8** ppTexture) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DVolumeTexture8** ppVolumeTexture) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DCubeTexture8** ppCubeTexture) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer8** ppVertexBuffer) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DIndexBuffer8** ppIndexBuffer) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, BOOL Lockable, IDirect3DSurface8** ppSurface) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, IDirect3DSurface8** ppSurface) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format, IDirect3DSurface8** ppSurface) noexcept override;
    HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8* pSourceSurface, const RECT* pSourceRectsArray, UINT cRects, IDirect3DSurface8* pDestinationSurface, const POINT* pDestPointsArray) noexcept override;
    HRESULT STDMETHODCALLTYPE UpdateTexture(IDirect3DBaseTexture8* pSourceTexture, IDirect3DBaseTexture8* pDestinationTexture) noexcept override;
    HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8* pDestSurface) noexcept override;
    HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirect3DSurface8* pRenderTarget, IDirect3DSurface8* pNewZStencil) noexcept override;
    HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8** ppRenderTarget) noexcept override;
    HRESULT STDMETHODCALLTYPE GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) noexcept override;
    HRESULT STDMETHODCALLTYPE BeginScene() noexcept override;
    HRESULT STDMETHODCALLTYPE EndScene() noexcept override;
    HRESULT STDMETHODCALLTYPE Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) noexcept override;
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) noexcept override;
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) noexcept override;
    HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) noexcept override;
    HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8* pViewport) noexcept override;
    HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT8* pViewport) noexcept override;
    HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8* pMaterial) noexcept override;
    HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL8* pMaterial) noexcept override;
    HRESULT STDMETHODCALLTYPE SetLight(DWORD Index, const D3DLIGHT8* pLight) noexcept override;
    HRESULT STDMETHODCALLTYPE GetLight(DWORD Index, D3DLIGHT8* pLight) noexcept override;
    HRESULT STDMETHODCALLTYPE LightEnable(DWORD Index, BOOL Enable) noexcept override;
    HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD Index, BOOL* pEnable) noexcept override;
    HRESULT STDMETHODCALLTYPE SetClipPlane(DWORD Index, const float* pPlane) noexcept override;
    HRESULT STDMETHODCALLTYPE GetClipPlane(DWORD Index, float* pPlane) noexcept override;
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) noexcept override;
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) noexcept override;
    HRESULT STDMETHODCALLTYPE BeginStateBlock() noexcept override;
    HRESULT STDMETHODCALLTYPE EndStateBlock(DWORD* pToken) noexcept override;
    HRESULT STDMETHODCALLTYPE ApplyStateBlock(DWORD Token) noexcept override;
    HRESULT STDMETHODCALLTYPE CaptureStateBlock(DWORD Token) noexcept override;
    HRESULT STDMETHODCALLTYPE DeleteStateBlock(DWORD Token) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE Type, DWORD* pToken) noexcept override;
    HRESULT STDMETHODCALLTYPE SetClipStatus(const D3DCLIPSTATUS8* pClipStatus) noexcept override;
    HRESULT STDMETHODCALLTYPE GetClipStatus(D3DCLIPSTATUS8* pClipStatus) noexcept override;
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) noexcept override;
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) noexcept override;
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) noexcept override;
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) noexcept override;
    HRESULT STDMETHODCALLTYPE ValidateDevice(DWORD* pNumPasses) noexcept override;
    HRESULT STDMETHODCALLTYPE GetInfo(DWORD DevInfoID, void* pDevInfoStruct, DWORD DevInfoStructSize) noexcept override;
    HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT PaletteNumber, const PALETTEENTRY* pEntries) noexcept override;
    HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT PaletteNumber, PALETTEENTRY* pEntries) noexcept override;
    HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT PaletteNumber) noexcept override;
    HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT* PaletteNumber) noexcept override;
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) noexcept override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT minIndex, UINT NumVertices, UINT startIndex, UINT primCount) noexcept override;
    HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) noexcept override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP( D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertexIndices, UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat, const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) noexcept override;
    HRESULT STDMETHODCALLTYPE ProcessVertices(UINT SrcStartIndex, UINT DestIndex, UINT VertexCount, IDirect3DVertexBuffer8* pDestBuffer, DWORD Flags) noexcept override;
    HRESULT STDMETHODCALLTYPE CreateVertexShader(const DWORD* pDeclaration, const DWORD* pFunction, DWORD* pHandle, DWORD Usage) noexcept override;
    HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD Handle) noexcept override;
    HRESULT STDMETHODCALLTYPE GetVertexShader(DWORD* pHandle) noexcept override;
    HRESULT STDMETHODCALLTYPE DeleteVertexShader(DWORD Handle) noexcept override;
    HRESULT STDMETHODCALLTYPE SetVertexShaderConstant(DWORD Register, const void* pConstantData, DWORD ConstantCount) noexcept override;
    HRESULT STDMETHODCALLTYPE GetVertexShaderConstant(DWORD Register, void* pConstantData, DWORD ConstantCount) noexcept override;
    HRESULT STDMETHODCALLTYPE GetVertexShaderDeclaration(DWORD Handle, void* pData, DWORD* pSizeOfData) noexcept override;
    HRESULT STDMETHODCALLTYPE GetVertexShaderFunction(DWORD Handle, void* pData, DWORD* pSizeOfData) noexcept override;
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) noexcept override;
    HRESULT STDMETHODCALLTYPE GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8** ppStreamData, UINT* pStride) noexcept override;
    HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) noexcept override;
    HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer8** ppIndexData, UINT* pBaseVertexIndex) noexcept override;
    HRESULT STDMETHODCALLTYPE CreatePixelShader(const DWORD* pFunction, DWORD* pHandle) noexcept override;
    HRESULT STDMETHODCALLTYPE SetPixelShader(DWORD Handle) noexcept override;
    HRESULT STDMETHODCALLTYPE GetPixelShader(DWORD* pHandle) noexcept override;
    HRESULT STDMETHODCALLTYPE DeletePixelShader(DWORD Handle) noexcept override;
    HRESULT STDMETHODCALLTYPE SetPixelShaderConstant(DWORD Register, const void* pConstantData, DWORD ConstantCount) noexcept override;
    HRESULT STDMETHODCALLTYPE GetPixelShaderConstant(DWORD Register, void* pConstantData, DWORD ConstantCount) noexcept override;
    HRESULT STDMETHODCALLTYPE GetPixelShaderFunction(DWORD Handle, void* pData, DWORD* pSizeOfData) noexcept override;
    HRESULT STDMETHODCALLTYPE DrawRectPatch(UINT Handle, const float* pNumSegs, const D3DRECTPATCH_INFO* pRectPatchInfo) noexcept override;
    HRESULT STDMETHODCALLTYPE DrawTriPatch(UINT Handle, const float* pNumSegs, const D3DTRIPATCH_INFO* pTriPatchInfo) noexcept override;
    HRESULT STDMETHODCALLTYPE DeletePatch(UINT Handle) noexcept override;

private:
    GlDevice(std::shared_ptr<GlSystem> system, UINT adapter, HWND focusWindow, DWORD behaviour,
             HostWindow* window) noexcept;
    ~GlDevice();

    // gl_device.cpp
    HRESULT initialise(const D3DPRESENT_PARAMETERS& parameters) noexcept;
    // The parameters with their defaults filled in (buffer count, window, windowed size).
    D3DPRESENT_PARAMETERS completed(const D3DPRESENT_PARAMETERS& parameters) const noexcept;
    HRESULT checkParameters(const D3DPRESENT_PARAMETERS& parameters) const noexcept;
    void reportModeNotOffered(const D3DPRESENT_PARAMETERS& parameters) const noexcept;
    void placeWindow() noexcept;

    // gl_state.cpp
    void resetState() noexcept;
    void applyRasterState() noexcept;
    void applySamplers() noexcept;
    void markStateChanged() noexcept;
    void attachWDepth(bool attach) noexcept;
    GLuint makeDepthStorage(bool twin) noexcept;

    // gl_draw.cpp
    HRESULT prepareDraw(const GlVertexLayout& layout) noexcept;
    void bindVertices(GLuint buffer, UINT offset, const GlVertexLayout& layout, UINT stride) noexcept;
    void updateUniforms() noexcept;
    float twinClearDepth(float z) const noexcept;
    HRESULT checkDraw(D3DPRIMITIVETYPE type, UINT primitives) const noexcept;
    void drawIssued() noexcept;
    void clearIssued() noexcept;

    // gl_present.cpp
    HRESULT createBackBuffers() noexcept;
    void destroyBackBuffers() noexcept;
    void presentInto(GLuint framebuffer, int width, int height) noexcept;
    bool windowUsable() const noexcept;
    bool windowExists() const noexcept;
    static void windowHidden(void* device) noexcept;
    static void programDeactivated(void* device) noexcept;
    // Rows into `bits` top first; `topFirst` when the framebuffer holds them that way already.
    void readFrame(GLuint framebuffer, int width, int height, bool topFirst, BYTE* bits, INT pitch) noexcept;
    // What the window shows, width by height: the front buffer scaled in, with its bars.
    void readWindowView(int width, int height, BYTE* bits, INT pitch) noexcept;
    // A windowed device's front buffer is the screen: the window's view at its place, black
    // around it (other programs' windows are not ours to read).
    void readScreen(GlSurface& surface, int windowWidth, int windowHeight) noexcept;

    std::shared_ptr<GlSystem> system_;
    const UINT adapter_;
    const HWND focusWindow_;
    const DWORD behaviour_;
    HostWindow* const window_;
    const std::uint32_t windowId_;  // to tell whether window_ still exists
    void* context_ = nullptr;
    ULONG refs_ = 1;

    D3DPRESENT_PARAMETERS parameters_{};
    D3DCAPS8 caps_{};
    bool watching_ = false;
    bool watchingActivation_ = false;
    platform_core::DeviceLoss loss_;
    platform_core::Scene scene_;
    bool floatW_ = false;  // the driver offers what the twin needs (clip control, float depth)
    int defaultPoolResources_ = 0;
    std::size_t textureBytes_ = 0;
    GlSurface* backBuffer_ = nullptr;  // while GetBackBuffer's surface is referenced

    GlDeviceState state_;
    GlBackBuffers targets_;
    GlShaderCache shaders_;
    GLuint vertexArray_ = 0;
    GLuint userVertices_ = 0;  // the streams of DrawPrimitiveUP and DrawIndexedPrimitiveUP
    GLuint userIndices_ = 0;
    std::array<GLuint, kTextureStages> samplers_{};

    // What has changed since the last draw.
    bool rasterDirty_ = true;
    DWORD samplersDirty_ = 0xFF;
    std::uint64_t stateVersion_ = 1;
    std::uint64_t uniformsVersion_ = 0;
    GlUniforms uniforms_{};
    GLuint currentProgram_ = 0;
    int drawsSinceFlush_ = 0;
    std::array<GLuint, kTextureStages> boundTextures_{};
};

}  // namespace platform_gl
