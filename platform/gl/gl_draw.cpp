// Streams, indices and the draw calls: vertex layouts become attribute pointers, the state
// becomes a shader and its uniforms, then one GL draw.
#include "platform/gl/gl_buffers.h"
#include "platform/gl/gl_device.h"
#include "platform/gl/gl_matrix.h"
#include "platform/gl/gl_textures.h"
#include "platform/gl/gl_unsupported.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace platform_gl {

namespace {

using Vec4 = std::array<float, 4>;

// Draws handed over at a time where the process runs on a few processors; elsewhere only the
// Present hands them over (see drawIssued). ZANDOR_BATCHED_DRAWS=0 leaves it to the Present
// everywhere, for the benchmarks' comparison.
int drawsPerFlush() {
    // A browser hands a page's GL work over at the end of its animation frame anyway.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    static const int draws = [] {
        constexpr int kDrawsPerFlush = 16;
        constexpr int kFewProcessors = 4;
        const char* switched = std::getenv("ZANDOR_BATCHED_DRAWS");
        // Only the exact text 0 switches batching off. The lambda runs once, at the first call, so
        // later changes to the variable or to the affinity have no effect.
        if (switched && std::strcmp(switched, "0") == 0) return 0;
        cpu_set_t set;
        CPU_ZERO(&set);
        // If the processor count cannot be read, flushing is left to the Present, as on a machine
        // with many processors.
        if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
        // The affinity mask is counted, not the machine's processors: a process pinned to two of
        // 64 gets batches of sixteen.
        return CPU_COUNT(&set) <= kFewProcessors ? kDrawsPerFlush : 0;
    }();
#else
    constexpr int draws = 0;
#endif
    return draws;
}

// The inverse transpose of the upper 3x3, which carries normals (row vectors) to camera space.
D3DMATRIX normalMatrix(const D3DMATRIX& m) {
    double a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31, h = m._32,
           i = m._33;
    double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    D3DMATRIX n{};
    // A matrix that flattens space has no inverse. The result is then all zeros, _44 included,
    // instead of infinities. Since the determinant scales with the cube of the size, a uniform
    // scale below about 1e-10 ends here too.
    if (std::fabs(det) < 1e-30) return n;
    double s = 1.0 / det;
    // Inverse (cofactors transposed), then transposed again: the cofactor matrix over det.
    n._11 = float((e * i - f * h) * s);
    n._12 = float(-(d * i - f * g) * s);
    n._13 = float((d * h - e * g) * s);
    n._21 = float(-(b * i - c * h) * s);
    n._22 = float((a * i - c * g) * s);
    n._23 = float(-(a * h - b * g) * s);
    n._31 = float((b * f - c * e) * s);
    n._32 = float(-(a * f - c * d) * s);
    n._33 = float((a * e - b * d) * s);
    n._44 = 1.0f;
    return n;
}

void putMatrix(GlUniforms& u, int slot, const D3DMATRIX& m) {
    // Each Direct3D row fills one slot. Read as the columns of a GLSL matrix, they let matrix *
    // vector give the same result as Direct3D's row vector * matrix.
    for (int c = 0; c < 4; ++c) u.slot[slot + c] = {m.m[c][0], m.m[c][1], m.m[c][2], m.m[c][3]};
}

Vec4 colour(const D3DCOLORVALUE& c) { return {c.r, c.g, c.b, c.a}; }

Vec4 colour(D3DCOLOR c) {
    // D3DCOLOR packs alpha, red, green, blue from the top byte down: 0x80FF0000 gives {1, 0, 0,
    // 0.502}.
    return {float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f,
            float(c >> 24) / 255.0f};
}

// Pass w = 1 for positions, to include the view's translation, and 0 for directions, to leave it
// out. The fourth component comes back as 0 and is free for the caller.
Vec4 pointByView(const D3DVECTOR& p, const D3DMATRIX& v, float w) {
    return {p.x * v._11 + p.y * v._21 + p.z * v._31 + w * v._41,
            p.x * v._12 + p.y * v._22 + p.z * v._32 + w * v._42,
            p.x * v._13 + p.y * v._23 + p.z * v._33 + w * v._43, 0.0f};
}

Vec4 normalised(Vec4 v, float sign) {
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is returned as it is, which avoids dividing by zero. The fourth component is
    // left alone.
    if (length > 0.0f)
        for (int k = 0; k < 3; ++k) v[k] = sign * v[k] / length;
    return v;
}

// W-buffer range from a "w-friendly" projection (_34 = 1, _44 = 0); false for any other.
bool wRange(const D3DMATRIX& p, float& nearW, float& farW) {
    // _33 is a divisor below, as is 1 - _33, so both 0 and 1 are ruled out. On this return nearW
    // and farW keep the values the caller gave them.
    if (std::fabs(p._34 - 1.0f) > 1e-6f || p._44 != 0.0f || p._33 == 0.0f || p._33 == 1.0f) return false;
    nearW = float(-double(p._43) / double(p._33));
    // With near 1 and far 100, _33 is about 1.0101 and _43 about -1.0101: the line above gives 1
    // and this one -1.0101 / -0.0101 = 100. Doubles limit the loss in 1 - _33, which is tiny for
    // distant far planes.
    farW = float(double(p._43) / (1.0 - double(p._33)));
    return farW > nearW;
}

}  // namespace

// A Clear's z as the float twin holds it: the w at that W-buffer depth under the present
// projection, as the near plane's w over it. The far end clears to 0, farther than any pixel.
float GlDevice::twinClearDepth(float z) const noexcept {
    const D3DVIEWPORT8& v = state_.viewport;
    float nearW = 0.0f, farW = 0.0f;
    // Without a usable W range or depth range only the two ends can be told apart: anything short
    // of MaxZ clears to the near value 1, the rest to 0.
    if (v.MaxZ <= v.MinZ || !wRange(state_.projection, nearW, farW)) return z < v.MaxZ ? 1.0f : 0.0f;
    const float t = (z - v.MinZ) / (v.MaxZ - v.MinZ);
    if (t >= 1.0f) return 0.0f;
    if (t <= 0.0f) return 1.0f;
    // Larger values are nearer here. With near 1, far 100 and t = 0.5 the w is 50.5, so the twin
    // clears to 1 / 50.5, about 0.0198.
    return nearW / (nearW + t * (farW - nearW));
}

void GlDevice::updateUniforms() noexcept {
    // The slots are rebuilt only after a state change. Any code that alters a value read below
    // must also change stateVersion_, or draws go on with the old uniforms.
    if (uniformsVersion_ == stateVersion_) return;
    const GlDeviceState& s = state_;
    GlUniforms& u = uniforms_;
    // Row vectors multiply from the left, so the order is world, then view, then projection.
    D3DMATRIX worldView = multiply(s.world, s.view);
    putMatrix(u, kSlotWorldViewProjection, multiply(worldView, s.projection));
    putMatrix(u, kSlotWorldView, worldView);
    putMatrix(u, kSlotNormal, normalMatrix(worldView));
    for (UINT k = 0; k < kTextureStages; ++k) putMatrix(u, kSlotTexture + 4 * int(k), s.texture[k]);
    const D3DVIEWPORT8& v = s.viewport;
    u.slot[kSlotViewport] = {float(v.X), float(v.Y), float(v.Width), float(v.Height)};
    // These defaults reach the shader when the projection is not W-friendly, since wRange then
    // returns before writing them.
    float nearW = 0.0f, farW = 1.0f;
    wRange(s.projection, nearW, farW);
    u.slot[kSlotDepth] = {v.MinZ, v.MaxZ, nearW, farW};
    u.slot[kSlotAmbient] = colour(D3DCOLOR(s.render[D3DRS_AMBIENT]));
    u.slot[kSlotMaterialDiffuse] = colour(s.material.Diffuse);
    u.slot[kSlotMaterialAmbient] = colour(s.material.Ambient);
    u.slot[kSlotMaterialSpecular] = colour(s.material.Specular);
    u.slot[kSlotMaterialEmissive] = colour(s.material.Emissive);
    u.slot[kSlotTextureFactor] = colour(D3DCOLOR(s.render[D3DRS_TEXTUREFACTOR]));
    int lights = 0;
    for (const auto& [index, slot] : s.lights) {
        // Enabled lights are packed from slot 0 without gaps, in the container's order; those past
        // kMaxActiveLights are dropped. Slots left over from an earlier state are harmless because
        // the count is sent in kSlotMisc.
        if (!slot.enabled || lights == int(kMaxActiveLights)) continue;
        const D3DLIGHT8& l = slot.light;
        int b = kSlotLights + kSlotsPerLight * lights++;
        u.slot[b] = colour(l.Diffuse);
        u.slot[b + 1] = colour(l.Specular);
        u.slot[b + 2] = colour(l.Ambient);
        u.slot[b + 3] = pointByView(l.Position, s.view, 1.0f);
        // The light's type travels in the unused fourth component of its position, so this must
        // follow the assignment above.
        u.slot[b + 3][3] = float(l.Type);
        // Directional: the unit vector towards the light. Spot: the unit axis from the light.
        u.slot[b + 4] = normalised(pointByView(l.Direction, s.view, 0.0f),
                                   l.Type == D3DLIGHT_DIRECTIONAL ? -1.0f : 1.0f);
        u.slot[b + 5] = {l.Attenuation0, l.Attenuation1, l.Attenuation2, l.Range};
        // Theta and Phi are full cone angles, so their halves are what the shader can compare with
        // the angle off the axis: a Phi of 90 degrees is stored as cos 45, about 0.707.
        u.slot[b + 6] = {std::cos(l.Theta / 2.0f), std::cos(l.Phi / 2.0f), l.Falloff, 0.0f};
    }
    // The alpha reference keeps its 0 to 255 scale, unlike the colours, which are divided by 255.
    u.slot[kSlotMisc] = {s.material.Power, float(s.render[D3DRS_ALPHAREF] & 0xFF), float(lights), 0.0f};
    uniformsVersion_ = stateVersion_;
}

HRESULT GlDevice::prepareDraw(const GlVertexLayout& layout) noexcept {
    float nearW = 0.0f, farW = 0.0f;
    // W-buffering needs all three: the render state, a depth buffer and a projection that yields a
    // W range. Otherwise the draw uses ordinary depth.
    bool wBuffer = state_.render[D3DRS_ZENABLE] == D3DZB_USEW &&
                   parameters_.EnableAutoDepthStencil && wRange(state_.projection, nearW, farW);
    GlWDepth wDepth = !wBuffer ? GlWDepth::none : floatW_ ? GlWDepth::twin : GlWDepth::fragment;
    // Called for ordinary depth too, so that a draw without W-buffering gets the normal depth
    // attachment back after one that used the twin.
    attachWDepth(wDepth == GlWDepth::twin);
    if (parameters_.EnableAutoDepthStencil && !(targets_.wAttached ? targets_.wDepth : targets_.depth))
        return D3DERR_OUTOFVIDEOMEMORY;
    if (rasterDirty_) applyRasterState();
    if (samplersDirty_) applySamplers();
    // The key is built anew for each draw from the state, the vertex layout and the kind of depth,
    // so a change in any of them selects another program without a dirty flag.
    GlShaderKey key = shaderKey(state_, layout, wDepth);
    GlProgram* program = shaders_.program(key);
    if (!program) return D3DERR_DRIVERINTERNALERROR;
    if (program->id != currentProgram_) {
        glUseProgram(program->id);
        currentProgram_ = program->id;
    }
    updateUniforms();
    // GL keeps uniform values per program, so each program remembers the version it last received.
    // The upload goes to the current program and therefore has to come after glUseProgram.
    if (program->uploaded != uniformsVersion_) {
        glUniform4fv(program->state, kUniformSlots, uniforms_.slot[0].data());
        program->uploaded = uniformsVersion_;
    }
    // A pass of its own before the binding pass, so that every sampled texture is defined before
    // boundTextures_ is compared. A stage marked as sampling must have a texture set, as the
    // pointer is not checked.
    for (int s = 0; s < key.stageCount; ++s)
        if (key.stages[s].samples) state_.textures[s]->defineUnwritten();
    for (int s = 0; s < key.stageCount; ++s) {
        if (!key.stages[s].samples) continue;
        GLuint id = state_.textures[s]->id();
        // boundTextures_ mirrors GL's bindings to save calls; code that binds a texture elsewhere
        // has to keep it in step.
        if (boundTextures_[s] == id) continue;
        glActiveTexture(GL_TEXTURE0 + GLenum(s));
        glBindTexture(GL_TEXTURE_2D, id);
        boundTextures_[s] = id;
    }
    // Unit 0 is made active again whether or not anything was bound, so later texture calls start
    // from a known unit.
    glActiveTexture(GL_TEXTURE0);
    return D3D_OK;
}

void GlDevice::bindVertices(GLuint buffer, UINT offset, const GlVertexLayout& layout, UINT stride) noexcept {
    // Must come first: glVertexAttribPointer records whichever array buffer is bound at that
    // moment.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    auto at = [offset](UINT bytes) { return reinterpret_cast<const void*>(std::uintptr_t(offset + bytes)); };
    GLsizei step = GLsizei(stride);
    glEnableVertexAttribArray(0);
    // Pretransformed vertices carry a fourth float beside x, y and z, which the shader needs to
    // undo the perspective division.
    glVertexAttribPointer(0, layout.pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE, step, at(layout.position));
    auto optional = [&](GLuint location, int where, GLint size, GLenum type, GLboolean normalise) {
        if (where < 0) {
            // A negative offset marks a missing element. Its array is switched off, or GL would go
            // on reading through the pointer of an earlier layout.
            glDisableVertexAttribArray(location);
            return;
        }
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, normalise, step, at(UINT(where)));
    };
    optional(1, layout.normal, 3, GL_FLOAT, GL_FALSE);
    // D3DCOLOR is bytes B, G, R, A; the vertex shader turns them into red, green, blue, alpha.
    optional(2, layout.diffuse, 4, GL_UNSIGNED_BYTE, GL_TRUE);
    optional(3, layout.specular, 4, GL_UNSIGNED_BYTE, GL_TRUE);
    // All eight coordinate sets are visited, so sets left enabled by a draw with more of them are
    // switched off.
    for (UINT k = 0; k < 8; ++k)
        optional(4 + k, k < layout.texCount ? int(layout.texOffset[k]) : -1, GLint(layout.texSize[k]),
                 GL_FLOAT, GL_FALSE);
}

// A software rasteriser (Mesa's llvmpipe) starts on the draws of a frame only once they are
// flushed. On two processors, handed over sixteen draws at a time, its threads raster the
// first ones while this thread still transforms and bins the next, instead of all waiting for
// one another at the Present. With many processors its threads are many too, each batch wakes
// them all, and that costs more than the overlap gives. A GPU driver only gets its commands
// a little sooner.
void GlDevice::drawIssued() noexcept {
    const int batch = drawsPerFlush();
    // With batches of 16, the first fifteen draws return here and the sixteenth flushes. The
    // counter stays untouched when batching is off.
    if (batch == 0 || ++drawsSinceFlush_ < batch) return;
    glFlush();
    drawsSinceFlush_ = 0;
}

// A Clear is handed over at once where draws go in batches: the rasteriser clears while this
// thread transforms the frame's first draws.
void GlDevice::clearIssued() noexcept {
    if (drawsPerFlush() == 0) return;
    glFlush();
    // The flush also handed over any draws before the Clear, so counting starts again from zero.
    drawsSinceFlush_ = 0;
}

HRESULT GlDevice::checkDraw(D3DPRIMITIVETYPE type, UINT primitives) const noexcept {
    return platform_core::checkDraw(scene_, type, primitives);
}

HRESULT GlDevice::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) noexcept {
    if (StreamNumber != 0) return unsupported("IDirect3DDevice8::SetStreamSource past stream 0", D3DERR_INVALIDCALL);
    // A zero stride is refused only together with a buffer; null with stride 0 is the way to unset
    // the stream.
    if (pStreamData && Stride == 0) return D3DERR_INVALIDCALL;
    state_.stream = static_cast<GlVertexBuffer*>(pStreamData);
    state_.stride = Stride;
    return D3D_OK;
}

HRESULT GlDevice::GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8** ppStreamData, UINT* pStride) noexcept {
    if (StreamNumber != 0 || !ppStreamData || !pStride) return D3DERR_INVALIDCALL;
    *ppStreamData = state_.stream;
    // The caller receives a reference of its own and has to release it.
    if (state_.stream) state_.stream->AddRef();
    *pStride = state_.stride;
    return D3D_OK;
}

HRESULT GlDevice::SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) noexcept {
    state_.indices = static_cast<GlIndexBuffer*>(pIndexData);
    state_.baseVertex = BaseVertexIndex;
    return D3D_OK;
}

HRESULT GlDevice::GetIndices(IDirect3DIndexBuffer8** ppIndexData, UINT* pBaseVertexIndex) noexcept {
    if (!ppIndexData || !pBaseVertexIndex) return D3DERR_INVALIDCALL;
    *ppIndexData = state_.indices;
    if (state_.indices) state_.indices->AddRef();
    *pBaseVertexIndex = state_.baseVertex;
    return D3D_OK;
}

HRESULT GlDevice::SetVertexShader(DWORD Handle) noexcept {
    // A handle is accepted only if it decodes as a fixed-function vertex format. On refusal the
    // previous format stays in force.
    if (!vertexLayout(Handle).valid)
        return unsupported("IDirect3DDevice8::SetVertexShader with a programmable shader", D3DERR_INVALIDCALL);
    state_.fvf = Handle;
    return D3D_OK;
}

HRESULT GlDevice::GetVertexShader(DWORD* pHandle) noexcept {
    if (!pHandle) return D3DERR_INVALIDCALL;
    *pHandle = state_.fvf;
    return D3D_OK;
}

HRESULT GlDevice::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                                UINT PrimitiveCount) noexcept {
    if (HRESULT hr = checkDraw(PrimitiveType, PrimitiveCount); hr != D3D_OK) return hr;
    GlVertexLayout layout = vertexLayout(state_.fvf);
    if (!state_.stream || !layout.valid) return D3DERR_INVALIDCALL;
    UINT count = verticesFor(PrimitiveType, PrimitiveCount);
    // Computed in 64 bits so that a huge StartVertex cannot wrap round to a small number and pass.
    // Start 10 with 4 vertices of 24 bytes needs 336 bytes.
    std::uint64_t end = (std::uint64_t(StartVertex) + count) * state_.stride;
    if (end > state_.stream->store().length()) return D3DERR_INVALIDCALL;
    // A lost device or a context that cannot be made current skips the draw but reports success.
    // Bad arguments were already refused above, so they give the same error in either case.
    if (loss_.lost() || !makeCurrent()) return D3D_OK;
    if (HRESULT hr = prepareDraw(layout); hr != D3D_OK) return hr;
    bindVertices(state_.stream->store().buffer(), 0, layout, state_.stride);
    glDrawArrays(glPrimitive(PrimitiveType), GLint(StartVertex), GLsizei(count));
    drawIssued();
    return D3D_OK;
}

HRESULT GlDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT minIndex, UINT NumVertices,
                                       UINT startIndex, UINT primCount) noexcept {
    (void)minIndex;
    (void)NumVertices;
    if (HRESULT hr = checkDraw(PrimitiveType, primCount); hr != D3D_OK) return hr;
    GlVertexLayout layout = vertexLayout(state_.fvf);
    if (!state_.stream || !state_.indices || !layout.valid) return D3DERR_INVALIDCALL;
    UINT count = verticesFor(PrimitiveType, primCount);
    UINT size = state_.indices->indexSize();
    // Only the index range is tested, in bytes: start 6 with 3 indices of 2 bytes needs 18.
    if ((std::uint64_t(startIndex) + count) * size > state_.indices->store().length())
        return D3DERR_INVALIDCALL;
    if (loss_.lost() || !makeCurrent()) return D3D_OK;
    if (HRESULT hr = prepareDraw(layout); hr != D3D_OK) return hr;
    // The base vertex moves the attribute offsets: ES 3.0 has no glDrawElementsBaseVertex.
    bindVertices(state_.stream->store().buffer(), state_.baseVertex * state_.stride, layout, state_.stride);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state_.indices->store().buffer());
    // With an element buffer bound, the last argument is a byte offset, not an address: startIndex
    // 6 becomes 12 for 16-bit indices.
    glDrawElements(glPrimitive(PrimitiveType), GLsizei(count), size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(std::uintptr_t(startIndex) * size));
    drawIssued();
    return D3D_OK;
}

HRESULT GlDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                  const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) noexcept {
    if (HRESULT hr = checkDraw(PrimitiveType, PrimitiveCount); hr != D3D_OK) return hr;
    GlVertexLayout layout = vertexLayout(state_.fvf);
    if (!pVertexStreamZeroData || VertexStreamZeroStride == 0 || !layout.valid) return D3DERR_INVALIDCALL;
    // As in Direct3D, the stream source is unset afterwards.
    state_.stream = nullptr;
    // Done before the test for a lost device, so the state after the call is the same whether or
    // not anything was drawn. Calls refused above leave the stream as it was.
    state_.stride = 0;
    if (loss_.lost()) return D3D_OK;
    UINT count = verticesFor(PrimitiveType, PrimitiveCount);
    if (!makeCurrent()) return D3D_OK;
    if (HRESULT hr = prepareDraw(layout); hr != D3D_OK) return hr;
    glBindBuffer(GL_ARRAY_BUFFER, userVertices_);
    // Giving the buffer new storage on each call lets the driver keep the old contents for draws
    // still waiting, instead of stalling on them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * VertexStreamZeroStride, pVertexStreamZeroData,
                 GL_STREAM_DRAW);
    bindVertices(userVertices_, 0, layout, VertexStreamZeroStride);
    glDrawArrays(glPrimitive(PrimitiveType), 0, GLsizei(count));
    drawIssued();
    return D3D_OK;
}

HRESULT GlDevice::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                         UINT NumVertexIndices, UINT PrimitiveCount,
                                         const void* pIndexData, D3DFORMAT IndexDataFormat,
                                         const void* pVertexStreamZeroData,
                                         UINT VertexStreamZeroStride) noexcept {
    if (HRESULT hr = checkDraw(PrimitiveType, PrimitiveCount); hr != D3D_OK) return hr;
    GlVertexLayout layout = vertexLayout(state_.fvf);
    bool indexFormat = IndexDataFormat == D3DFMT_INDEX16 || IndexDataFormat == D3DFMT_INDEX32;
    if (!pIndexData || !pVertexStreamZeroData || VertexStreamZeroStride == 0 || !layout.valid ||
        !indexFormat || NumVertexIndices == 0)
        return D3DERR_INVALIDCALL;
    state_.stream = nullptr;
    state_.stride = 0;
    // The index buffer and its base vertex are unset along with the stream, so a later
    // DrawIndexedPrimitive fails until SetIndices is called again.
    state_.indices = nullptr;
    state_.baseVertex = 0;
    if (loss_.lost()) return D3D_OK;
    UINT count = verticesFor(PrimitiveType, PrimitiveCount);
    UINT size = IndexDataFormat == D3DFMT_INDEX32 ? 4 : 2;
    if (!makeCurrent()) return D3D_OK;
    if (HRESULT hr = prepareDraw(layout); hr != D3D_OK) return hr;
    glBindBuffer(GL_ARRAY_BUFFER, userVertices_);
    // Indices count from the start of the caller's array, so the vertices below MinVertexIndex are
    // uploaded too: minimum 4 and 8 vertices of 20 bytes make 240 bytes. The indices then need no
    // adjusting.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(MinVertexIndex + NumVertexIndices) * VertexStreamZeroStride,
                 pVertexStreamZeroData, GL_STREAM_DRAW);
    bindVertices(userVertices_, 0, layout, VertexStreamZeroStride);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, userIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(count) * size, pIndexData, GL_STREAM_DRAW);
    glDrawElements(glPrimitive(PrimitiveType), GLsizei(count), size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                   nullptr);
    drawIssued();
    return D3D_OK;
}

// Clears the stream if it is this buffer, so no draw follows a stale pointer; the next draw from
// the stream returns D3DERR_INVALIDCALL. Other buffers leave the state alone.
void GlDevice::forget(GlVertexBuffer* buffer) noexcept {
    if (state_.stream == buffer) {
        state_.stream = nullptr;
        state_.stride = 0;
    }
}

void GlDevice::forget(GlIndexBuffer* buffer) noexcept {
    // baseVertex may stay, since indexed draws are refused without an index buffer and SetIndices
    // sets both together.
    if (state_.indices == buffer) state_.indices = nullptr;
}

}  // namespace platform_gl
