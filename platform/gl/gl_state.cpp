// Render states, texture-stage states, transforms, viewport, material and lights: their
// storage and the GL state they become (their defaults and rules are the platform's).
#include "platform/core/core_resource_rules.h"
#include "platform/core/core_state_rules.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_dialect.h"
#include "platform/gl/gl_matrix.h"
#include "platform/gl/gl_unsupported.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform_gl {

namespace {

// The state's bits as the float they hold (memcpy: the web toolchain has no bit_cast yet).
float lodBias(DWORD bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Render states whose non-default values this device does not draw; the name for the log.
const char* unsupportedRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // A zero value returns null for each of these states, so SetRenderState stores it like a
    // supported one and a game may switch the feature off freely. A nonzero value is refused by
    // name.
    switch (state) {
    case D3DRS_FOGENABLE: return value ? "D3DRS_FOGENABLE" : nullptr;
    case D3DRS_ZBIAS: return value ? "D3DRS_ZBIAS" : nullptr;
    case D3DRS_LINEPATTERN: return value ? "D3DRS_LINEPATTERN" : nullptr;
    case D3DRS_EDGEANTIALIAS: return value ? "D3DRS_EDGEANTIALIAS" : nullptr;
    case D3DRS_CLIPPLANEENABLE: return value ? "D3DRS_CLIPPLANEENABLE" : nullptr;
    case D3DRS_VERTEXBLEND: return value ? "D3DRS_VERTEXBLEND" : nullptr;
    case D3DRS_INDEXEDVERTEXBLENDENABLE: return value ? "D3DRS_INDEXEDVERTEXBLENDENABLE" : nullptr;
    case D3DRS_POINTSPRITEENABLE: return value ? "D3DRS_POINTSPRITEENABLE" : nullptr;
    case D3DRS_POINTSCALEENABLE: return value ? "D3DRS_POINTSCALEENABLE" : nullptr;
    default:
        if (state >= D3DRS_WRAP0 && state <= D3DRS_WRAP7 && value) return "D3DRS_WRAPn";
        return nullptr;
    }
}

// The range test leans on the numbering of D3DTEXTUREOP, where D3DTOP_DISABLE is the first
// operation and D3DTOP_LERP the last. Zero and values past LERP fail it, and the three exceptions
// lie inside the range.
bool supportedTextureOp(DWORD op) {
    return op >= D3DTOP_DISABLE && op <= D3DTOP_LERP && op != D3DTOP_PREMODULATE &&
           op != D3DTOP_BUMPENVMAP && op != D3DTOP_BUMPENVMAPLUMINANCE;
}

// D3DCMPFUNC counts from 1, so the table is read at func - 1: D3DCMP_LESSEQUAL is 4 and finds
// GL_LEQUAL at index 3. The order of the table must follow that enumeration. A value outside 1 to
// 8 lets everything pass instead of reading past the table.
GLenum compare(DWORD func) {
    static constexpr GLenum kFuncs[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return func >= 1 && func <= 8 ? kFuncs[func - 1] : GL_ALWAYS;
}

// The two BOTH factors describe source and destination at once, so they cannot be answered here
// and fall to GL_ONE. applyRasterState replaces both factors when it meets one of them as the
// source.
GLenum blendFactor(DWORD blend) {
    switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

// D3DBLENDOP_ADD has no case of its own: it shares the default with unknown values.
GLenum blendEquation(DWORD op) {
    switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// Direct3D's INCRSAT and DECRSAT (4 and 5) stop at the limits, which is what GL_INCR and GL_DECR
// do. Its plain INCR and DECR (7 and 8) wrap and so need the _WRAP forms. Values outside 1 to 8
// keep the stencil as it is.
GLenum stencilOp(DWORD op) {
    static constexpr GLenum kOps[] = {GL_KEEP,      GL_ZERO,      GL_REPLACE, GL_INCR,
                                      GL_DECR,      GL_INVERT,    GL_INCR_WRAP, GL_DECR_WRAP};
    return op >= 1 && op <= 8 ? kOps[op - 1] : GL_KEEP;
}

// Without the border mode in the caps (ES without its extension) BORDER clamps to the edge.
GLenum addressMode(DWORD address, bool border) {
    switch (address) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return border ? GL_CLAMP_TO_BORDER : GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
    }
}

// GL packs the filter within a level and the one between levels into a single value, so the pair
// is combined here. POINT with a LINEAR mip filter gives GL_NEAREST_MIPMAP_LINEAR. An ANISOTROPIC
// min filter counts as linear; applySamplers sets its amount separately.
GLenum minFilter(DWORD min, DWORD mip) {
    bool linear = min != D3DTEXF_POINT && min != D3DTEXF_NONE;
    // ANISOTROPIC is no mip filter in Direct3D 8; the game asks for it and gets LINEAR.
    switch (mip) {
    case D3DTEXF_NONE: return linear ? GL_LINEAR : GL_NEAREST;
    case D3DTEXF_POINT: return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    default: return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
}

}  // namespace

// Only the stored state changes here. The dirty marks at the end make applyRasterState and
// applySamplers send it to GL later, so no GL context is needed for the reset itself.
void GlDevice::resetState() noexcept {
    GlDeviceState& s = state_;
    platform_core::setRenderDefaults(s.render, parameters_.EnableAutoDepthStencil != FALSE);
    for (DWORD stage = 0; stage < kTextureStages; ++stage) platform_core::setStageDefaults(s.stage[stage], stage);
    s.world = s.view = s.projection = identityMatrix();
    s.texture.fill(identityMatrix());
    s.viewport = {0, 0, parameters_.BackBufferWidth, parameters_.BackBufferHeight, 0.0f, 1.0f};
    s.material = {};
    s.lights.clear();
    // The slots are plain pointers on which SetTexture takes no reference, so clearing them must
    // not release anything.
    s.textures.fill(nullptr);
    s.stream = nullptr;
    s.stride = 0;
    s.indices = nullptr;
    s.baseVertex = 0;
    s.fvf = 0;
    rasterDirty_ = true;
    // One bit for each stage, eight in all: applySamplers then rewrites the sampler of every stage
    // it finds set.
    samplersDirty_ = 0xFF;
    markStateChanged();
}

// The counter moves on each accepted change of render states, transforms, viewport, material or
// lights, even when the new value equals the old. SetTextureStageState does not move it and marks
// its stage in samplersDirty_ instead.
void GlDevice::markStateChanged() noexcept { ++stateVersion_; }

HRESULT GlDevice::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) noexcept {
    // This has to come before State is used as an index into the stored array.
    if (!platform_core::knownRenderState(State)) return D3DERR_INVALIDCALL;
    // A refused value is not stored, so GetRenderState goes on returning the last accepted one.
    if (const char* name = unsupportedRenderState(State, Value))
        return unsupported(name, D3DERR_INVALIDCALL);
    state_.render[State] = Value;
    rasterDirty_ = true;
    markStateChanged();
    return D3D_OK;
}

HRESULT GlDevice::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) noexcept {
    if (!pValue || !platform_core::knownRenderState(State)) return D3DERR_INVALIDCALL;
    *pValue = state_.render[State];
    return D3D_OK;
}

HRESULT GlDevice::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) noexcept {
    if (HRESULT refused = platform_core::checkStageState(Stage, Type, Value); FAILED(refused)) return refused;
    // checkStageState comes first, and only the two operation states are tested against what this
    // device can draw. Other types reach the store without this second test.
    if ((Type == D3DTSS_COLOROP || Type == D3DTSS_ALPHAOP) && !supportedTextureOp(Value))
        return unsupported("this D3DTEXTUREOP", D3DERR_INVALIDCALL);
    state_.stage[Stage][Type] = Value;
    // Stage 2 sets bit 2, the value 4. The bit is set for any accepted type, also for those
    // applySamplers does not read, which costs one needless rewrite of that sampler.
    samplersDirty_ |= 1u << Stage;
    return D3D_OK;
}

HRESULT GlDevice::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) noexcept {
    if (!pValue || !platform_core::knownStageState(Stage, Type)) return D3DERR_INVALIDCALL;
    *pValue = state_.stage[Stage][Type];
    return D3D_OK;
}

namespace {

// For the transforms checkTransform lets by.
D3DMATRIX* transformSlot(GlDeviceState& s, D3DTRANSFORMSTATETYPE state) {
    if (state == D3DTS_VIEW) return &s.view;
    if (state == D3DTS_PROJECTION) return &s.projection;
    if (state == D3DTS_WORLD) return &s.world;
    // The eight texture transforms are consecutive, so D3DTS_TEXTURE3 lands at index 3. Callers
    // dereference the result unchecked: a state newly allowed by checkTransform needs a slot here
    // too.
    if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) return &s.texture[state - D3DTS_TEXTURE0];
    return nullptr;
}

}  // namespace

HRESULT GlDevice::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) noexcept {
    if (HRESULT refused = platform_core::checkTransform(State, pMatrix); FAILED(refused)) return refused;
    *transformSlot(state_, State) = *pMatrix;
    markStateChanged();
    return D3D_OK;
}

HRESULT GlDevice::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) noexcept {
    if (HRESULT refused = platform_core::checkTransform(State, pMatrix); FAILED(refused)) return refused;
    *pMatrix = *transformSlot(state_, State);
    return D3D_OK;
}

HRESULT GlDevice::MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) noexcept {
    if (HRESULT refused = platform_core::checkTransform(State, pMatrix); FAILED(refused)) return refused;
    // The given matrix is the left factor, and Direct3D multiplies row vectors from the left, so
    // it acts before what the slot holds. With a translation in the slot, multiplying by a scale
    // first scales a vertex and then moves it.
    D3DMATRIX* slot = transformSlot(state_, State);
    *slot = multiply(*pMatrix, *slot);
    markStateChanged();
    return D3D_OK;
}

HRESULT GlDevice::SetViewport(const D3DVIEWPORT8* pViewport) noexcept {
    if (!pViewport) return D3DERR_INVALIDCALL;
    const D3DVIEWPORT8& v = *pViewport;
    // The viewport must lie wholly within the back buffer: at a width of 640, X 320 with Width 320
    // fits and Width 321 is refused. An empty one is refused as well.
    bool inside = v.Width > 0 && v.Height > 0 && v.X + v.Width <= parameters_.BackBufferWidth &&
                  v.Y + v.Height <= parameters_.BackBufferHeight;
    // MinZ may equal MaxZ, which puts everything at one depth. The tests are phrased as what must
    // hold, so a NaN fails them and is refused.
    bool depth = v.MinZ >= 0.0f && v.MaxZ <= 1.0f && v.MinZ <= v.MaxZ;
    if (!inside || !depth) return D3DERR_INVALIDCALL;
    state_.viewport = v;
    rasterDirty_ = true;
    markStateChanged();
    return D3D_OK;
}

HRESULT GlDevice::GetViewport(D3DVIEWPORT8* pViewport) noexcept {
    if (!pViewport) return D3DERR_INVALIDCALL;
    *pViewport = state_.viewport;
    return D3D_OK;
}

HRESULT GlDevice::SetMaterial(const D3DMATERIAL8* pMaterial) noexcept {
    if (!pMaterial) return D3DERR_INVALIDCALL;
    state_.material = *pMaterial;
    markStateChanged();
    return D3D_OK;
}

HRESULT GlDevice::GetMaterial(D3DMATERIAL8* pMaterial) noexcept {
    if (!pMaterial) return D3DERR_INVALIDCALL;
    *pMaterial = state_.material;
    return D3D_OK;
}

HRESULT GlDevice::SetLight(DWORD Index, const D3DLIGHT8* pLight) noexcept {
    if (!pLight) return D3DERR_INVALIDCALL;
    const D3DLIGHT8& l = *pLight;
    if (l.Type < D3DLIGHT_POINT || l.Type > D3DLIGHT_DIRECTIONAL) return D3DERR_INVALIDCALL;
    const D3DVECTOR& d = l.Direction;
    // Spot and directional lights need a direction with some length, because a zero vector cannot
    // be normalised. A point light's direction is ignored.
    bool directed = l.Type != D3DLIGHT_POINT;
    if (directed && d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) return D3DERR_INVALIDCALL;
    if (l.Type != D3DLIGHT_DIRECTIONAL && l.Range < 0.0f) return D3DERR_INVALIDCALL;
    if (l.Type == D3DLIGHT_SPOT && (l.Theta < 0.0f || l.Phi < l.Theta || l.Phi > 3.1415927f))
        return D3DERR_INVALIDCALL;
    // Negative attenuation is accepted: a directional light never uses it.
    try {
        // Indexing creates the slot for a new index and may throw, which must not leave a noexcept
        // method. Only the light is assigned, so a slot that exists keeps its enabled flag.
        state_.lights[Index].light = l;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    markStateChanged();
    return D3D_OK;
}

HRESULT GlDevice::GetLight(DWORD Index, D3DLIGHT8* pLight) noexcept {
    auto found = state_.lights.find(Index);
    if (!pLight || found == state_.lights.end()) return D3DERR_INVALIDCALL;
    *pLight = found->second.light;
    return D3D_OK;
}

HRESULT GlDevice::LightEnable(DWORD Index, BOOL Enable) noexcept {
    try {
        auto found = state_.lights.find(Index);
        if (found == state_.lights.end()) {
            // Disabling a light that was never set succeeds without making a slot, so
            // GetLightEnable still refuses that index afterwards.
            if (!Enable) return D3D_OK;
            // Enabling an index that was never set creates Direct3D's default light: directional,
            // white, shining along positive z.
            GlLightSlot slot;
            slot.light.Type = D3DLIGHT_DIRECTIONAL;
            slot.light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
            slot.light.Direction = {0.0f, 0.0f, 1.0f};
            found = state_.lights.emplace(Index, slot).first;
        }
        // The limit is checked only when a light goes from off to on, so enabling one that is
        // already on succeeds even with kMaxActiveLights in use. The light itself is not yet in
        // the count, hence the refusal at equality.
        if (Enable && !found->second.enabled) {
            DWORD enabled = 0;
            for (const auto& [index, slot] : state_.lights) enabled += slot.enabled;
            if (enabled >= kMaxActiveLights) return D3DERR_INVALIDCALL;
        }
        found->second.enabled = Enable != FALSE;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    markStateChanged();
    return D3D_OK;
}

HRESULT GlDevice::GetLightEnable(DWORD Index, BOOL* pEnable) noexcept {
    auto found = state_.lights.find(Index);
    if (!pEnable || found == state_.lights.end()) return D3DERR_INVALIDCALL;
    *pEnable = found->second.enabled;
    return D3D_OK;
}

namespace {

// The twin holds the nearer as the larger (GlBackBuffers): the comparisons turn round.
GLenum reversed(GLenum func) {
    // LESS lets the nearer fragment pass, and in the twin the nearer has the larger value, so
    // GREATER does the same there. EQUAL, NOTEQUAL, NEVER and ALWAYS do not depend on the
    // direction and stay.
    switch (func) {
    case GL_LESS: return GL_GREATER;
    case GL_LEQUAL: return GL_GEQUAL;
    case GL_GREATER: return GL_LESS;
    case GL_GEQUAL: return GL_LEQUAL;
    default: return func;
    }
}

}  // namespace

GLuint GlDevice::makeDepthStorage(bool twin) noexcept {
    const bool stencil = depthHasStencil(parameters_.AutoDepthStencilFormat);
    // The twin is 32-bit float whatever depth format was asked for, but it carries stencil exactly
    // when that format does, so both buffers fit the same attachment point.
    const GLenum format = !twin ? depthInternalFormat(parameters_.AutoDepthStencilFormat)
                          : stencil ? GL_DEPTH32F_STENCIL8
                                    : GL_DEPTH_COMPONENT32F;
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, GLsizei(parameters_.BackBufferWidth),
                          GLsizei(parameters_.BackBufferHeight));
    // Returning 0 leaves the caller's name at 0, and the next attachWDepth then tries the
    // allocation again.
    if (glGetError() == GL_OUT_OF_MEMORY) {
        glDeleteRenderbuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

// Swaps the depth attachment between the ordinary buffer and its twin, creating each on first use.
// Contents are not copied from one to the other.
void GlDevice::attachWDepth(bool attach) noexcept {
    if (!parameters_.EnableAutoDepthStencil) return;
    GLuint& depth = attach ? targets_.wDepth : targets_.depth;
    if (attach == targets_.wAttached && depth) return;
    const bool fresh = depth == 0;
    if (fresh) depth = makeDepthStorage(attach);
    const GLenum attachment =
        depthHasStencil(parameters_.AutoDepthStencilFormat) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    // Every framebuffer gets the same depth buffer, so it stays attached whichever one is the back
    // buffer. The loop changes the binding, and the current back buffer is bound again after it.
    for (GLuint framebuffer : targets_.framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, targets_.framebuffer[targets_.back]);
    targets_.wAttached = attach;
    // Depth range and comparison depend on which buffer is attached, and the clear below
    // overwrites the depth mask, so applyRasterState has to run again.
    rasterDirty_ = true;
    GlBackBuffers::PendingClear& pending = targets_.pending[attach ? 1 : 0];
    if (!depth || (!fresh && !pending.due)) return;
    // New storage holds the last whole Clear that reached it, or far where none has.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the write masks, so both are opened first, or a game's ZWRITEENABLE of 0 would
    // leave the buffer uncleared.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFFFFFFFF);
    // A clear that is due supplies its own depth. Otherwise far is 0 in the twin, where nearer is
    // larger, and 1 in the ordinary buffer.
    clearDepth(pending.due ? pending.depth : attach ? 0.0f : 1.0f);
    glClearStencil(pending.due ? pending.stencil : 0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    pending.due = false;
}

void GlDevice::applyRasterState() noexcept {
    const auto& rs = state_.render;
    const D3DVIEWPORT8& v = state_.viewport;
    const bool twin = targets_.wAttached;
    // Y needs no flip, since Direct3D's top row is stored as GL's row 0.
    glViewport(GLint(v.X), GLint(v.Y), GLsizei(v.Width), GLsizei(v.Height));
    // The twin's order does not depend on MinZ and MaxZ, which only scale a W-buffer's values.
    depthRange(twin ? 0.0f : v.MinZ, twin ? 1.0f : v.MaxZ);
    if (floatW_) {
        // With a clip range of 0 to 1 the twin's float depth is stored without the halving and
        // offset of the -1 to 1 range, which would lose precision near 0. Depth clamping turns off
        // GL's near and far clipping, and the two clip distances are switched along with it, so a
        // vertex shader drawing to the twin must write both.
        glClipControl(GL_LOWER_LEFT, twin ? GL_ZERO_TO_ONE : GL_NEGATIVE_ONE_TO_ONE);
        for (GLenum cap : {GLenum(GL_DEPTH_CLAMP), GLenum(GL_CLIP_DISTANCE0), GLenum(GL_CLIP_DISTANCE1)})
            if (twin) glEnable(cap); else glDisable(cap);
    }

    // D3DZB_USEW enables the test just as D3DZB_TRUE does. With the test off GL writes no depth
    // either, whatever the mask below says.
    bool depth = rs[D3DRS_ZENABLE] != D3DZB_FALSE && parameters_.EnableAutoDepthStencil;
    if (depth) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    GLenum func = compare(rs[D3DRS_ZFUNC]);
    glDepthFunc(twin ? reversed(func) : func);
    glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);

    // The back buffer holds Direct3D's rows top first, so GL sees the picture upside down and
    // clockwise on the Direct3D screen is counter-clockwise (front-facing) for GL.
    switch (rs[D3DRS_CULLMODE]) {
    case D3DCULL_NONE: glDisable(GL_CULL_FACE); break;
    case D3DCULL_CW: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
    default: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
    }
    fillMode(rs[D3DRS_FILLMODE]);

    if (rs[D3DRS_ALPHABLENDENABLE]) glEnable(GL_BLEND); else glDisable(GL_BLEND);
    GLenum source = blendFactor(rs[D3DRS_SRCBLEND]);
    GLenum destination = blendFactor(rs[D3DRS_DESTBLEND]);
    // Either BOTH value as the source sets both factors and overrides D3DRS_DESTBLEND.
    if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA) {
        source = GL_SRC_ALPHA;
        destination = GL_ONE_MINUS_SRC_ALPHA;
    } else if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) {
        source = GL_ONE_MINUS_SRC_ALPHA;
        destination = GL_SRC_ALPHA;
    }
    glBlendFunc(source, destination);
    glBlendEquation(blendEquation(rs[D3DRS_BLENDOP]));

    // Bits 0 to 3 stand for red, green, blue and alpha. A mask of 0xF on an X8R8G8B8 back buffer
    // still leaves alpha writes off, because that format has no alpha to change.
    DWORD mask = rs[D3DRS_COLORWRITEENABLE];
    bool alphaTarget = parameters_.BackBufferFormat == D3DFMT_A8R8G8B8;
    glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, alphaTarget && ((mask >> 3) & 1));

    if (rs[D3DRS_STENCILENABLE] && depthHasStencil(parameters_.AutoDepthStencilFormat)) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(compare(rs[D3DRS_STENCILFUNC]), GLint(rs[D3DRS_STENCILREF]), rs[D3DRS_STENCILMASK]);
        glStencilOp(stencilOp(rs[D3DRS_STENCILFAIL]), stencilOp(rs[D3DRS_STENCILZFAIL]),
                    stencilOp(rs[D3DRS_STENCILPASS]));
        // The write mask is set only while the stencil test is on, so a clear cannot rely on it
        // and must set its own, as attachWDepth does.
        glStencilMask(rs[D3DRS_STENCILWRITEMASK]);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    if (rs[D3DRS_DITHERENABLE]) glEnable(GL_DITHER); else glDisable(GL_DITHER);
    rasterDirty_ = false;
}

void GlDevice::applySamplers() noexcept {
    for (UINT s = 0; s < kTextureStages; ++s) {
        // Stages without their bit keep what their sampler object already holds.
        if (!(samplersDirty_ & (1u << s))) continue;
        const auto& ss = state_.stage[s];
        GLuint sampler = samplers_[s];
        DWORD mag = ss[D3DTSS_MAGFILTER], min = ss[D3DTSS_MINFILTER];
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                            mag == D3DTEXF_POINT || mag == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(minFilter(min, ss[D3DTSS_MIPFILTER])));
        const bool borderMode = caps_.TextureAddressCaps & D3DPTADDRESSCAPS_BORDER;
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(addressMode(ss[D3DTSS_ADDRESSU], borderMode)));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(addressMode(ss[D3DTSS_ADDRESSV], borderMode)));
        if (borderMode) {
            // A D3DCOLOR has alpha in the top byte, while GL takes red first: 0x80FF0000 becomes
            // 1, 0, 0 and an alpha of 128 / 255, about 0.5.
            DWORD border = ss[D3DTSS_BORDERCOLOR];
            GLfloat colour[4] = {float((border >> 16) & 0xFF) / 255.0f, float((border >> 8) & 0xFF) / 255.0f,
                                 float(border & 0xFF) / 255.0f, float(border >> 24) / 255.0f};
            glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, colour);
        }
        // The bias is stored as the bits of a float: 0xBF000000 is -0.5. Converting the DWORD by
        // value would give a huge number instead.
        if (caps_.RasterCaps & D3DPRASTERCAPS_MIPMAPLODBIAS)
            glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, lodBias(ss[D3DTSS_MIPMAPLODBIAS]));
        // MAXMIPLEVEL names the most detailed level that may be used, which is GL's lowest LOD: a
        // value of 2 keeps a mipmapped 256-texel texture to 64 texels and smaller.
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(ss[D3DTSS_MAXMIPLEVEL]));
        if (caps_.MaxAnisotropy > 1) {
            // GL's anisotropy reaches magnified texels too; Direct3D's magnifies as LINEAR.
            bool anisotropic = min == D3DTEXF_ANISOTROPIC;
            // With a cap of 16, a stored 0 becomes 1 and 32 becomes 16. Other min filters write 1
            // explicitly, or the sampler would keep the amount from an earlier ANISOTROPIC.
            float amount = anisotropic ? float(std::clamp<DWORD>(ss[D3DTSS_MAXANISOTROPY], 1, caps_.MaxAnisotropy))
                                       : 1.0f;
            glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, amount);
        }
    }
    samplersDirty_ = 0;
}

}  // namespace platform_gl
