// Direct3D 8 interfaces: the interface object, the device and its resources.
//
// Contracts worth knowing at the call site:
// - Every interface is reference counted; Release returns the count that remains, and the
//   object is gone when it reaches 0. A device holds no reference on its creator.
// - While a full-screen device is lost, Present and TestCooperativeLevel return
//   D3DERR_DEVICELOST; once the application has focus again TestCooperativeLevel returns
//   D3DERR_DEVICENOTRESET, and only Reset brings the device back. Other calls keep
//   succeeding while lost. Reset keeps D3DPOOL_MANAGED and D3DPOOL_SYSTEMMEM resources and
//   returns every render and texture-stage state, transform, light and material to its
//   default.
// - A vertex buffer pointer from Lock stays valid until Unlock; a buffer locked with
//   D3DLOCK_DISCARD may hand out fresh memory, so earlier contents are undefined.
// - Unimplemented methods return E_NOTIMPL (or D3DERR_INVALIDCALL) and never pretend success.
#pragma once

#include "d3d8caps.h"
#include "d3d8types.h"
#include "windows.h"

// Declares the abstract interfaces through which the application and a renderer meet, with no code
// of its own. Control starts at Direct3DCreate8, whose object answers questions about adapters and
// creates the device; the device in turn creates textures, buffers and surfaces and takes them
// back as arguments for drawing and copying. Results come back as an HRESULT with the object in an
// out parameter. The structs are named up front because their methods refer to one another.
struct IDirect3D8;
struct IDirect3DDevice8;
struct IDirect3DResource8;
struct IDirect3DBaseTexture8;
struct IDirect3DTexture8;
struct IDirect3DVolumeTexture8;
struct IDirect3DCubeTexture8;
struct IDirect3DVertexBuffer8;
struct IDirect3DIndexBuffer8;
struct IDirect3DSurface8;
struct IDirect3DVolume8;
struct IDirect3DSwapChain8;

// The alias includes the pointer, so const LPDIRECT3DSURFACE8 makes the pointer constant and not
// the surface behind it.
typedef IDirect3D8* LPDIRECT3D8;
typedef IDirect3DDevice8* LPDIRECT3DDEVICE8;
typedef IDirect3DResource8* LPDIRECT3DRESOURCE8;
typedef IDirect3DBaseTexture8* LPDIRECT3DBASETEXTURE8;
typedef IDirect3DTexture8* LPDIRECT3DTEXTURE8;
typedef IDirect3DVolumeTexture8* LPDIRECT3DVOLUMETEXTURE8;
typedef IDirect3DCubeTexture8* LPDIRECT3DCUBETEXTURE8;
typedef IDirect3DVertexBuffer8* LPDIRECT3DVERTEXBUFFER8;
typedef IDirect3DIndexBuffer8* LPDIRECT3DINDEXBUFFER8;
typedef IDirect3DSurface8* LPDIRECT3DSURFACE8;
typedef IDirect3DVolume8* LPDIRECT3DVOLUME8;
typedef IDirect3DSwapChain8* LPDIRECT3DSWAPCHAIN8;

// Returns null when no Direct3D 8 runtime of that SDK version can be had.
IDirect3D8* WINAPI Direct3DCreate8(UINT SDKVersion) noexcept;

// Adapter questions come before a device exists, so they live here. Adapters are numbered from 0
// to GetAdapterCount() - 1, and the same number goes on to CreateDevice. The order of the virtual
// methods, here and below, fixes their vtable slots: a method added in the middle shifts the later
// ones for callers that are not rebuilt.
struct IDirect3D8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE RegisterSoftwareDevice(void* pInitializeFunction) = 0;
    virtual UINT STDMETHODCALLTYPE GetAdapterCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT Adapter, DWORD Flags,
                                                           D3DADAPTER_IDENTIFIER8* pIdentifier) = 0;
    // Bounds the Mode index of EnumAdapterModes: a count of 3 allows 0, 1 and 2.
    virtual UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT Adapter) = 0;
    // D3DERR_INVALIDCALL for a Mode index at or past the count: the end of the list.
    virtual HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT Adapter, UINT Mode,
                                                       D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) = 0;
    // The Check methods answer with an HRESULT, where success is 0. Test them with SUCCEEDED; used
    // as a plain condition the answer would be turned round.
    virtual HRESULT STDMETHODCALLTYPE CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType,
                                                      D3DFORMAT DisplayFormat,
                                                      D3DFORMAT BackBufferFormat, BOOL Windowed) = 0;
    // AdapterFormat is the display mode's format and CheckFormat the one in question; Usage and
    // RType tell what it is for, as a format may do for a plain texture but not as a render
    // target.
    virtual HRESULT STDMETHODCALLTYPE CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType,
                                                        D3DFORMAT AdapterFormat, DWORD Usage,
                                                        D3DRESOURCETYPE RType,
                                                        D3DFORMAT CheckFormat) = 0;
    // Asked for one surface format at a time, so a colour format and a depth format need a call
    // each.
    virtual HRESULT STDMETHODCALLTYPE CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType,
                                                                 D3DFORMAT SurfaceFormat,
                                                                 BOOL Windowed,
                                                                 D3DMULTISAMPLE_TYPE MultiSampleType) = 0;
    // Colour and depth formats that each pass CheckDeviceFormat may still not work together; this
    // asks about the pair.
    virtual HRESULT STDMETHODCALLTYPE CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType,
                                                             D3DFORMAT AdapterFormat,
                                                             D3DFORMAT RenderTargetFormat,
                                                             D3DFORMAT DepthStencilFormat) = 0;
    // Can be asked before a device exists, so that its creation flags can be chosen from the
    // answer.
    virtual HRESULT STDMETHODCALLTYPE GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType,
                                                    D3DCAPS8* pCaps) = 0;
    virtual HMONITOR STDMETHODCALLTYPE GetAdapterMonitor(UINT Adapter) = 0;
    // D3DERR_OUTOFVIDEOMEMORY is told apart from every other failure by the game.
    virtual HRESULT STDMETHODCALLTYPE CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType,
                                                   HWND hFocusWindow, DWORD BehaviorFlags,
                                                   D3DPRESENT_PARAMETERS* pPresentationParameters,
                                                   IDirect3DDevice8** ppReturnedDeviceInterface) = 0;

protected:
    // Protected and not virtual: deleting through an interface pointer does not compile, so
    // callers must use Release, and the implementing class controls its own destruction. GlSurface
    // does this with a private destructor and delete this. The interfaces below follow the same
    // rule.
    ~IDirect3D8() = default;
};

// Holds the whole drawing state, and draw calls use what was set before them, so the order of Set
// calls and draws matters. Objects passed in should come from the same device;
// GlDevice::CopyRects, for one, refuses surfaces of another.
struct IDirect3DDevice8 : IUnknown {
    // The lost-device cycle is driven from here: poll while it says D3DERR_DEVICELOST, call Reset
    // on D3DERR_DEVICENOTRESET, and draw again after success.
    virtual HRESULT STDMETHODCALLTYPE TestCooperativeLevel() = 0;
    // A byte count in 32 bits, so it cannot express 4 GB or more. Treat it as an estimate and not
    // as a promise that a texture of that size can be made.
    virtual UINT STDMETHODCALLTYPE GetAvailableTextureMem() = 0;
    virtual HRESULT STDMETHODCALLTYPE ResourceManagerDiscardBytes(DWORD Bytes) = 0;
    // Hands out a reference that the caller must release, as the other getters of interfaces do.
    virtual HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D8** ppD3D8) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS8* pCaps) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDisplayMode(D3DDISPLAYMODE* pMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) = 0;
    // The bitmap is a surface, so it is made with CreateImageSurface and filled under a lock
    // first.
    virtual HRESULT STDMETHODCALLTYPE SetCursorProperties(UINT XHotSpot, UINT YHotSpot,
                                                          IDirect3DSurface8* pCursorBitmap) = 0;
    // Returns nothing, so a caller cannot tell from the call whether the cursor moved.
    virtual void STDMETHODCALLTYPE SetCursorPosition(int X, int Y, DWORD Flags) = 0;
    // Returns the earlier visibility and not success: FALSE means that the cursor was hidden
    // before.
    virtual BOOL STDMETHODCALLTYPE ShowCursor(BOOL bShow) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateAdditionalSwapChain(
        D3DPRESENT_PARAMETERS* pPresentationParameters, IDirect3DSwapChain8** pSwapChain) = 0;
    // Direct3D 8 requires that the application has released its DEFAULT pool objects first, the
    // surface from GetBackBuffer included. GlSurface counts itself with countDefaultPool for as
    // long as it is held.
    virtual HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) = 0;
    // Null rectangles stand for the whole back buffer and the whole client area, and a null window
    // for the one the device was set up with. Partial rectangles need the copy swap effect.
    virtual HRESULT STDMETHODCALLTYPE Present(const RECT* pSourceRect, const RECT* pDestRect,
                                              HWND hDestWindowOverride,
                                              const RGNDATA* pDirtyRegion) = 0;
    // Number 0 is the next buffer to be shown. The caller must release the surface; GlDevice
    // supports only number 0 and only the MONO type.
    virtual HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT BackBuffer, D3DBACKBUFFER_TYPE Type,
                                                    IDirect3DSurface8** ppBackBuffer) = 0;
    // A snapshot of the display's scan position, out of date as soon as it returns.
    virtual HRESULT STDMETHODCALLTYPE GetRasterStatus(D3DRASTER_STATUS* pRasterStatus) = 0;
    // Affects the display output, not the texels of the back buffer, so a lock or copy does not
    // show it.
    virtual void STDMETHODCALLTYPE SetGammaRamp(DWORD Flags, const D3DGAMMARAMP* pRamp) = 0;
    virtual void STDMETHODCALLTYPE GetGammaRamp(D3DGAMMARAMP* pRamp) = 0;
    // Levels 0 asks for the full mip chain: 256 x 64 gets 9 levels, by the larger side, 256 down
    // to 1. GlDevice accepts no usage but D3DUSAGE_DYNAMIC, and that usage is what makes a DEFAULT
    // texture lockable there.
    virtual HRESULT STDMETHODCALLTYPE CreateTexture(UINT Width, UINT Height, UINT Levels,
                                                    DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                                    IDirect3DTexture8** ppTexture) = 0;
    // All three sides halve from level to level, each stopping at 1, so 16 x 16 x 4 has 8 x 8 x 2
    // as level 1.
    virtual HRESULT STDMETHODCALLTYPE CreateVolumeTexture(UINT Width, UINT Height, UINT Depth,
                                                          UINT Levels, DWORD Usage,
                                                          D3DFORMAT Format, D3DPOOL Pool,
                                                          IDirect3DVolumeTexture8** ppVolumeTexture) = 0;
    // Takes a single edge length because the six faces are square and equal in size.
    virtual HRESULT STDMETHODCALLTYPE CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage,
                                                        D3DFORMAT Format, D3DPOOL Pool,
                                                        IDirect3DCubeTexture8** ppCubeTexture) = 0;
    // Length is in bytes: 100 vertices of 32 bytes need 3200. FVF describes the layout for
    // fixed-function use, or is 0 when a shader declaration describes it.
    virtual HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF,
                                                         D3DPOOL Pool,
                                                         IDirect3DVertexBuffer8** ppVertexBuffer) = 0;
    // Length is in bytes here too, while draw calls count indices: 300 indices of 16 bits need
    // 600.
    virtual HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format,
                                                        D3DPOOL Pool,
                                                        IDirect3DIndexBuffer8** ppIndexBuffer) = 0;
    // Lockable must be chosen at creation; a render target made without it refuses LockRect later.
    virtual HRESULT STDMETHODCALLTYPE CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format,
                                                         D3DMULTISAMPLE_TYPE MultiSample,
                                                         BOOL Lockable,
                                                         IDirect3DSurface8** ppSurface) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateDepthStencilSurface(UINT Width, UINT Height,
                                                                D3DFORMAT Format,
                                                                D3DMULTISAMPLE_TYPE MultiSample,
                                                                IDirect3DSurface8** ppSurface) = 0;
    // The surface lies in system memory and can be locked freely. It cannot be a render target;
    // its texels reach the screen through CopyRects to the back buffer.
    virtual HRESULT STDMETHODCALLTYPE CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                                         IDirect3DSurface8** ppSurface) = 0;
    // Both surfaces must share one format, and nothing is scaled. Each point gives the top left
    // corner for the rectangle with the same index: {0, 0, 8, 8} with the point 4, 2 fills x 4 to
    // 11 and y 2 to 9.
    virtual HRESULT STDMETHODCALLTYPE CopyRects(IDirect3DSurface8* pSourceSurface,
                                                const RECT* pSourceRectsArray, UINT cRects,
                                                IDirect3DSurface8* pDestinationSurface,
                                                const POINT* pDestPointsArray) = 0;
    // In Direct3D 8 the source must be a SYSTEMMEM texture and the destination a DEFAULT one,
    // which is how textures that cannot be locked get their contents.
    virtual HRESULT STDMETHODCALLTYPE UpdateTexture(IDirect3DBaseTexture8* pSourceTexture,
                                                    IDirect3DBaseTexture8* pDestinationTexture) = 0;
    // Copies the front buffer into an A8R8G8B8 image surface of the display mode's size.
    virtual HRESULT STDMETHODCALLTYPE GetFrontBuffer(IDirect3DSurface8* pDestSurface) = 0;
    // A null render target keeps the present one, while a null depth surface switches depth
    // buffering off. The two nulls do not mean the same.
    virtual HRESULT STDMETHODCALLTYPE SetRenderTarget(IDirect3DSurface8* pRenderTarget,
                                                      IDirect3DSurface8* pNewZStencil) = 0;
    // The caller gets a reference. Forgetting to release it keeps the surface alive and can make a
    // later Reset fail.
    virtual HRESULT STDMETHODCALLTYPE GetRenderTarget(IDirect3DSurface8** ppRenderTarget) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) = 0;
    // Draw calls belong between BeginScene and EndScene, and Present comes after EndScene; scenes
    // do not nest.
    virtual HRESULT STDMETHODCALLTYPE BeginScene() = 0;
    virtual HRESULT STDMETHODCALLTYPE EndScene() = 0;
    // A Count of 0 with null pRects clears the whole viewport, not the whole target, so a small
    // viewport limits the clear. Z and Stencil matter only if Flags names those buffers.
    virtual HRESULT STDMETHODCALLTYPE Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags,
                                            D3DCOLOR Color, float Z, DWORD Stencil) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE State,
                                                   const D3DMATRIX* pMatrix) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE State,
                                                   D3DMATRIX* pMatrix) = 0;
    // Changes the stored matrix, so a second call builds on the result of the first; SetTransform
    // replaces it.
    virtual HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE State,
                                                        const D3DMATRIX* pMatrix) = 0;
    // Must lie inside the render target. Set it again after a change of target, as SetRenderTarget
    // resets it to the whole new surface.
    virtual HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT8* pViewport) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT8* pViewport) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL8* pMaterial) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL8* pMaterial) = 0;
    // Defines the light at Index without switching it on; that takes LightEnable.
    virtual HRESULT STDMETHODCALLTYPE SetLight(DWORD Index, const D3DLIGHT8* pLight) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLight(DWORD Index, D3DLIGHT8* pLight) = 0;
    virtual HRESULT STDMETHODCALLTYPE LightEnable(DWORD Index, BOOL Enable) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLightEnable(DWORD Index, BOOL* pEnable) = 0;
    // Reads four floats a, b, c, d. Points with a * x + b * y + c * z + d * w >= 0 stay visible,
    // and the plane works only when its bit is set in the clip plane render state.
    virtual HRESULT STDMETHODCALLTYPE SetClipPlane(DWORD Index, const float* pPlane) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClipPlane(DWORD Index, float* pPlane) = 0;
    // Value is a raw DWORD for every state. States that are floats, such as fog start, expect the
    // float's bit pattern and not a converted number: 1.0f goes in as 0x3F800000.
    virtual HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) = 0;
    // Until EndStateBlock the Set calls are recorded and not applied, and the token then stands
    // for the recording.
    virtual HRESULT STDMETHODCALLTYPE BeginStateBlock() = 0;
    virtual HRESULT STDMETHODCALLTYPE EndStateBlock(DWORD* pToken) = 0;
    virtual HRESULT STDMETHODCALLTYPE ApplyStateBlock(DWORD Token) = 0;
    // Refreshes the block with the device's present values for the states it already holds; it
    // adds no new ones.
    virtual HRESULT STDMETHODCALLTYPE CaptureStateBlock(DWORD Token) = 0;
    // Tokens are plain numbers without a reference count, so each block must be deleted by hand,
    // and its token not used afterwards.
    virtual HRESULT STDMETHODCALLTYPE DeleteStateBlock(DWORD Token) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateStateBlock(D3DSTATEBLOCKTYPE Type, DWORD* pToken) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetClipStatus(const D3DCLIPSTATUS8* pClipStatus) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClipStatus(D3DCLIPSTATUS8* pClipStatus) = 0;
    // An empty stage yields null with success, as GlDevice does it; otherwise the caller must
    // release the texture.
    virtual HRESULT STDMETHODCALLTYPE GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) = 0;
    // Null empties the stage. GlDevice stores the pointer without a reference, so there a bound
    // texture that loses its last reference vanishes from the stage.
    virtual HRESULT STDMETHODCALLTYPE SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD Stage,
                                                           D3DTEXTURESTAGESTATETYPE Type,
                                                           DWORD* pValue) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD Stage,
                                                           D3DTEXTURESTAGESTATETYPE Type,
                                                           DWORD Value) = 0;
    // Judges the texture stage and render states set at that moment, so the full setup must be
    // made first.
    virtual HRESULT STDMETHODCALLTYPE ValidateDevice(DWORD* pNumPasses) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInfo(DWORD DevInfoID, void* pDevInfoStruct,
                                              DWORD DevInfoStructSize) = 0;
    // pEntries must point at 256 entries, the size of a full palette.
    virtual HRESULT STDMETHODCALLTYPE SetPaletteEntries(UINT PaletteNumber,
                                                        const PALETTEENTRY* pEntries) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPaletteEntries(UINT PaletteNumber,
                                                        PALETTEENTRY* pEntries) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCurrentTexturePalette(UINT PaletteNumber) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentTexturePalette(UINT* PaletteNumber) = 0;
    // Counts primitives, not vertices: 12 triangles read 36 vertices as a list but 14 as a strip.
    virtual HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType,
                                                    UINT StartVertex, UINT PrimitiveCount) = 0;
    // minIndex and NumVertices bound the index values used, before the base from SetIndices is
    // added. Indices 10 to 19 give 10 and 10; with a base of 100 vertices 110 to 119 are read.
    // startIndex counts indices, not bytes.
    virtual HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType,
                                                           UINT minIndex, UINT NumVertices,
                                                           UINT startIndex, UINT primCount) = 0;
    // Takes vertices from the caller's memory, which may be reused on return. Stream 0 is left
    // unset afterwards, so SetStreamSource is needed before the next DrawPrimitive.
    virtual HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType,
                                                      UINT PrimitiveCount,
                                                      const void* pVertexStreamZeroData,
                                                      UINT VertexStreamZeroStride) = 0;
    // Leaves both stream 0 and the index buffer unset afterwards.
    virtual HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(
        D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertexIndices,
        UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
        const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) = 0;
    virtual HRESULT STDMETHODCALLTYPE ProcessVertices(UINT SrcStartIndex, UINT DestIndex,
                                                      UINT VertexCount,
                                                      IDirect3DVertexBuffer8* pDestBuffer,
                                                      DWORD Flags) = 0;
    // A null pFunction makes a declaration for the fixed-function pipeline. The handle must be
    // freed with DeleteVertexShader.
    virtual HRESULT STDMETHODCALLTYPE CreateVertexShader(const DWORD* pDeclaration,
                                                         const DWORD* pFunction, DWORD* pHandle,
                                                         DWORD Usage) = 0;
    // Handle: a flexible vertex format code (bit 0 clear) selects the fixed-function pipeline.
    virtual HRESULT STDMETHODCALLTYPE SetVertexShader(DWORD Handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVertexShader(DWORD* pHandle) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteVertexShader(DWORD Handle) = 0;
    // A register holds four floats and ConstantCount counts registers, so a 4 x 4 matrix takes a
    // count of 4 and 64 bytes.
    virtual HRESULT STDMETHODCALLTYPE SetVertexShaderConstant(DWORD Register,
                                                              const void* pConstantData,
                                                              DWORD ConstantCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVertexShaderConstant(DWORD Register, void* pConstantData,
                                                              DWORD ConstantCount) = 0;
    // Called with a null pData it reports the size needed, so the usual pattern is two calls.
    virtual HRESULT STDMETHODCALLTYPE GetVertexShaderDeclaration(DWORD Handle, void* pData,
                                                                 DWORD* pSizeOfData) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVertexShaderFunction(DWORD Handle, void* pData,
                                                              DWORD* pSizeOfData) = 0;
    // Stride is the distance between vertices in bytes and must fit the current vertex format; 0
    // is used along with a null buffer to unset a stream.
    virtual HRESULT STDMETHODCALLTYPE SetStreamSource(UINT StreamNumber,
                                                      IDirect3DVertexBuffer8* pStreamData,
                                                      UINT Stride) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStreamSource(UINT StreamNumber,
                                                      IDirect3DVertexBuffer8** ppStreamData,
                                                      UINT* pStride) = 0;
    // BaseVertexIndex belongs to this call in Direct3D 8 and not to the draw call, so drawing from
    // another part of the vertex buffer needs SetIndices again.
    virtual HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer8* pIndexData,
                                                 UINT BaseVertexIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer8** ppIndexData,
                                                 UINT* pBaseVertexIndex) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePixelShader(const DWORD* pFunction, DWORD* pHandle) = 0;
    // Handle 0 returns to the texture stage states for shading.
    virtual HRESULT STDMETHODCALLTYPE SetPixelShader(DWORD Handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPixelShader(DWORD* pHandle) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeletePixelShader(DWORD Handle) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPixelShaderConstant(DWORD Register,
                                                             const void* pConstantData,
                                                             DWORD ConstantCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPixelShaderConstant(DWORD Register, void* pConstantData,
                                                             DWORD ConstantCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPixelShaderFunction(DWORD Handle, void* pData,
                                                             DWORD* pSizeOfData) = 0;
    // A Handle other than 0 lets the patch be cached and drawn again without its description,
    // until DeletePatch frees it.
    virtual HRESULT STDMETHODCALLTYPE DrawRectPatch(UINT Handle, const float* pNumSegs,
                                                    const D3DRECTPATCH_INFO* pRectPatchInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrawTriPatch(UINT Handle, const float* pNumSegs,
                                                   const D3DTRIPATCH_INFO* pTriPatchInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeletePatch(UINT Handle) = 0;

protected:
    ~IDirect3DDevice8() = default;
};

// An extra set of back buffers for another window. It shares the device's state and resources, and
// has its own Present.
struct IDirect3DSwapChain8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Present(const RECT* pSourceRect, const RECT* pDestRect,
                                              HWND hDestWindowOverride,
                                              const RGNDATA* pDirtyRegion) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBackBuffer(UINT BackBuffer, D3DBACKBUFFER_TYPE Type,
                                                    IDirect3DSurface8** ppBackBuffer) = 0;

protected:
    ~IDirect3DSwapChain8() = default;
};

// What textures and buffers have in common. Surfaces and volumes do not derive from it in Direct3D
// 8, so they declare the private data methods themselves and cannot be passed as a resource.
struct IDirect3DResource8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** ppDevice) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID refguid, const void* pData,
                                                     DWORD SizeOfData, DWORD Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID refguid, void* pData,
                                                     DWORD* pSizeOfData) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID refguid) = 0;
    // Returns the earlier priority, which lets a caller put it back later.
    virtual DWORD STDMETHODCALLTYPE SetPriority(DWORD PriorityNew) = 0;
    virtual DWORD STDMETHODCALLTYPE GetPriority() = 0;
    virtual void STDMETHODCALLTYPE PreLoad() = 0;
    virtual D3DRESOURCETYPE STDMETHODCALLTYPE GetType() = 0;

protected:
    ~IDirect3DResource8() = default;
};

// The type that SetTexture and GetTexture deal in. GetType tells which of the three texture kinds
// a pointer is before it is cast down.
struct IDirect3DBaseTexture8 : IDirect3DResource8 {
    // Neither LOD method can signal failure, as both return a DWORD; GlTexture answers 0 from
    // each.
    virtual DWORD STDMETHODCALLTYPE SetLOD(DWORD LODNew) = 0;
    virtual DWORD STDMETHODCALLTYPE GetLOD() = 0;
    virtual DWORD STDMETHODCALLTYPE GetLevelCount() = 0;

protected:
    ~IDirect3DBaseTexture8() = default;
};

// Levels are addressed by number, 0 being the largest, and each is locked on its own: in GlTexture
// a lock on level 0 does not stop one on level 1, but a second lock on the same level fails.
struct IDirect3DTexture8 : IDirect3DBaseTexture8 {
    virtual HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT Level,
                                                      IDirect3DSurface8** ppSurfaceLevel) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect,
                                               const RECT* pRect, DWORD Flags) = 0;
    // Needs the level number given to LockRect. In GlTexture the changed texels reach GL here, so
    // a level must be unlocked before drawing shows the edit.
    virtual HRESULT STDMETHODCALLTYPE UnlockRect(UINT Level) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddDirtyRect(const RECT* pDirtyRect) = 0;

protected:
    ~IDirect3DTexture8() = default;
};

// Like a 2D texture, with boxes in place of rectangles.
struct IDirect3DVolumeTexture8 : IDirect3DBaseTexture8 {
    virtual HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT Level, D3DVOLUME_DESC* pDesc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVolumeLevel(UINT Level,
                                                     IDirect3DVolume8** ppVolumeLevel) = 0;
    // Texels are found with two pitches: with a row pitch of 64, a slice pitch of 1024 and 4-byte
    // texels, x 2, y 3, z 1 lies at 1024 + 192 + 8 = 1224.
    virtual HRESULT STDMETHODCALLTYPE LockBox(UINT Level, D3DLOCKED_BOX* pLockedVolume,
                                              const D3DBOX* pBox, DWORD Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnlockBox(UINT Level) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddDirtyBox(const D3DBOX* pDirtyBox) = 0;

protected:
    ~IDirect3DVolumeTexture8() = default;
};

// Face and level together name one image, so a full update locks and unlocks each level of each of
// the six faces.
struct IDirect3DCubeTexture8 : IDirect3DBaseTexture8 {
    virtual HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCubeMapSurface(D3DCUBEMAP_FACES FaceType, UINT Level,
                                                        IDirect3DSurface8** ppCubeMapSurface) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockRect(D3DCUBEMAP_FACES FaceType, UINT Level,
                                               D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                               DWORD Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnlockRect(D3DCUBEMAP_FACES FaceType, UINT Level) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddDirtyRect(D3DCUBEMAP_FACES FaceType,
                                                   const RECT* pDirtyRect) = 0;

protected:
    ~IDirect3DCubeTexture8() = default;
};

struct IDirect3DVertexBuffer8 : IDirect3DResource8 {
    // Offset and size are in bytes, and 0 for both locks the whole buffer. ppbData receives a
    // pointer that already includes the offset.
    virtual HRESULT STDMETHODCALLTYPE Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData,
                                           DWORD Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unlock() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* pDesc) = 0;

protected:
    ~IDirect3DVertexBuffer8() = default;
};

// Has the same shape as the vertex buffer but is a separate type, so the two cannot be swapped by
// mistake in SetIndices or SetStreamSource.
struct IDirect3DIndexBuffer8 : IDirect3DResource8 {
    virtual HRESULT STDMETHODCALLTYPE Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData,
                                           DWORD Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unlock() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DINDEXBUFFER_DESC* pDesc) = 0;

protected:
    ~IDirect3DIndexBuffer8() = default;
};

// One rectangle of texels: an image, a render target, a depth buffer or a texture level. GlSurface
// implements it for images and the back buffer.
struct IDirect3DSurface8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** ppDevice) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID refguid, const void* pData,
                                                     DWORD SizeOfData, DWORD Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID refguid, void* pData,
                                                     DWORD* pSizeOfData) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID refguid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetContainer(REFIID riid, void** ppContainer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* pDesc) = 0;
    // Step from row to row by the returned Pitch, never by width times texel size, because rows
    // may be padded. A null pRect locks the whole surface.
    virtual HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                               DWORD Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnlockRect() = 0;

protected:
    ~IDirect3DSurface8() = default;
};

// One level of a volume texture seen alone, as a surface is for a 2D texture.
struct IDirect3DVolume8 : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice8** ppDevice) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID refguid, const void* pData,
                                                     DWORD SizeOfData, DWORD Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID refguid, void* pData,
                                                     DWORD* pSizeOfData) = 0;
    virtual HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID refguid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetContainer(REFIID riid, void** ppContainer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDesc(D3DVOLUME_DESC* pDesc) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockBox(D3DLOCKED_BOX* pLockedVolume, const D3DBOX* pBox,
                                              DWORD Flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnlockBox() = 0;

protected:
    ~IDirect3DVolume8() = default;
};
