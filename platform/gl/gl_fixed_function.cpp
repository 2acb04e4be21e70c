// GLSL for the fixed-function pipeline (transform, lighting, texture coordinates, the texture
// stage cascade, alpha test, W-buffer depth), specialised per shader key and cached.
#include "platform/gl/gl_fixed_function.h"

#include "platform/gl/gl_device.h"
#include "platform/gl/gl_dialect.h"
#include "platform/gl/gl_textures.h"

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

namespace platform_gl {

namespace {

// The select mask strips the complement and alpha-replicate modifiers, so a texture argument still
// counts as a read when it carries either of them.
bool readsTexture(DWORD arg) { return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE; }

// Falls back to the material when the vertex lacks the colour that the state asks for.
// materialColour later turns the answer into the name aDiffuse or aSpecular, which vertexShader
// declares only when the layout has that colour, so a source let through without it would not
// compile.
std::uint8_t colourSource(DWORD source, bool colorVertex, bool hasDiffuse, bool hasSpecular) {
    if (!colorVertex) return D3DMCS_MATERIAL;
    if (source == D3DMCS_COLOR1 && hasDiffuse) return D3DMCS_COLOR1;
    if (source == D3DMCS_COLOR2 && hasSpecular) return D3DMCS_COLOR2;
    return D3DMCS_MATERIAL;
}

// Fills one stage of the key from the stage's state. Fields left at zero matter as much as those
// set: state that cannot change the code stays out of the key, so that draws differing only there
// share a program.
GlStageKey stageKey(const GlDeviceState& state, UINT s, const GlVertexLayout& layout) {
    const auto& ss = state.stage[s];
    GlStageKey k{};
    k.colorOp = std::uint8_t(ss[D3DTSS_COLOROP]);
    k.colorArg0 = std::uint8_t(ss[D3DTSS_COLORARG0]);
    k.colorArg1 = std::uint8_t(ss[D3DTSS_COLORARG1]);
    k.colorArg2 = std::uint8_t(ss[D3DTSS_COLORARG2]);
    k.alphaOp = std::uint8_t(ss[D3DTSS_ALPHAOP]);
    k.alphaArg0 = std::uint8_t(ss[D3DTSS_ALPHAARG0]);
    k.alphaArg1 = std::uint8_t(ss[D3DTSS_ALPHAARG1]);
    k.alphaArg2 = std::uint8_t(ss[D3DTSS_ALPHAARG2]);
    k.resultTemp = ss[D3DTSS_RESULTARG] == D3DTA_TEMP;
    k.hasTexture = state.textures[s] != nullptr;
    bool colourReads = readsTexture(ss[D3DTSS_COLORARG0]) || readsTexture(ss[D3DTSS_COLORARG1]) ||
                       readsTexture(ss[D3DTSS_COLORARG2]) ||
                       ss[D3DTSS_COLOROP] == D3DTOP_BLENDTEXTUREALPHA ||
                       ss[D3DTSS_COLOROP] == D3DTOP_BLENDTEXTUREALPHAPM;
    // A disabled alpha operation reads no arguments, so a texture named in them does not count.
    // The colour side has no such guard because shaderKey stops at the first stage whose colour
    // operation is disabled.
    bool alphaReads = ss[D3DTSS_ALPHAOP] != D3DTOP_DISABLE &&
                      (readsTexture(ss[D3DTSS_ALPHAARG0]) || readsTexture(ss[D3DTSS_ALPHAARG1]) ||
                       readsTexture(ss[D3DTSS_ALPHAARG2]) ||
                       ss[D3DTSS_ALPHAOP] == D3DTOP_BLENDTEXTUREALPHA ||
                       ss[D3DTSS_ALPHAOP] == D3DTOP_BLENDTEXTUREALPHAPM);
    // Decides whether the stage gets a sampler, a vTex varying and texture coordinate code. A
    // bound texture that no argument or blend factor reads gets none of them.
    k.samples = k.hasTexture && (colourReads || alphaReads);
    k.opaqueTexture = !k.hasTexture || !state.textures[s]->hasAlpha();
    if (k.samples) {
        // The low word picks the coordinate set and the high word the generation mode: 0x20001
        // gives set 1 and texgen 2, the camera-space position. Pretransformed vertices force
        // texgen to 0, because their vertex shader never declares the normal, pCam and eye that
        // generation reads.
        DWORD index = ss[D3DTSS_TEXCOORDINDEX];
        k.texcoordSet = std::uint8_t(index & 0xFFFF);
        k.texgen = layout.pretransformed ? 0 : std::uint8_t(index >> 16);
        DWORD flags = ss[D3DTSS_TEXTURETRANSFORMFLAGS];
        // The low byte is the number of transformed components, 0 meaning no transform; the
        // projected flag lies above it. A count of 3 with the flag set gives transformCount 3 and
        // projected 1, and stageCode then divides by the third component.
        k.transformCount = std::uint8_t(flags & 0xFF);
        k.projected = (flags & D3DTTFF_PROJECTED) != 0;
    }
    return k;
}

// Whether an argument's alpha is 1 wherever it is read. `current` and `diffuse` say the same
// of those registers at this stage.
bool alphaArgumentIsOne(DWORD arg, const GlStageKey& st, bool current, bool diffuse, DWORD tfactor) {
    // A complemented 1 is 0, and a complemented unknown is still unknown, so false covers both.
    // Throughout this analysis false means "not proven", which merely keeps the alpha test.
    if (arg & D3DTA_COMPLEMENT) return false;
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: return diffuse;
    case D3DTA_CURRENT: return current;
    case D3DTA_TEXTURE: return st.opaqueTexture;  // no texture bound reads (0, 0, 0, 1)
    case D3DTA_TFACTOR: return (tfactor >> 24) == 0xFF;
    default: return false;
    }
}

// Whether the cascade's alpha comes out 1 on every pixel, whatever the vertices and textures
// hold: then the alpha test has one answer for the whole draw.
bool cascadeAlphaIsOne(const GlShaderKey& key, const GlDeviceState& state) {
    // Lit vertices take the diffuse source's alpha, which the key does not know.
    const bool diffuse = !key.lighting && !key.hasDiffuse;
    // The loop below follows stageCode with one known bit per register in place of colours. An
    // operation added to one must be checked against the other, or a test that could fail might be
    // dropped.
    const DWORD tfactor = state.render[D3DRS_TEXTUREFACTOR];
    bool current = diffuse;
    for (int s = 0; s < key.stageCount; ++s) {
        const GlStageKey& st = key.stages[s];
        // This colour operation writes its dot product into alpha too, whatever the alpha
        // operation says, so nothing is known from here on.
        if (st.colorOp == D3DTOP_DOTPRODUCT3) return false;
        const bool a1 = alphaArgumentIsOne(st.alphaArg1, st, current, diffuse, tfactor);
        const bool a2 = alphaArgumentIsOne(st.alphaArg2, st, current, diffuse, tfactor);
        bool result = false;
        switch (st.alphaOp) {
        case D3DTOP_DISABLE: result = current; break;
        case D3DTOP_SELECTARG1: result = a1; break;
        case D3DTOP_SELECTARG2: result = a2; break;
        case D3DTOP_MODULATE:
        case D3DTOP_MODULATE2X:
        case D3DTOP_MODULATE4X: result = a1 && a2; break;
        case D3DTOP_ADD: result = a1 || a2; break;  // both are at least 0, the sum saturates
        default: result = false; break;
        }
        // A result sent to temp leaves current as it was. Temp itself is not followed:
        // alphaArgumentIsOne answers false for it.
        if (!st.resultTemp) current = result;
    }
    return current;
}

// Runs on the CPU the comparison that comparison() writes as GLSL. The two must agree, since
// shaderKey drops the test on this answer. Both values are on the 0 to 255 scale.
bool alphaPasses(std::uint8_t func, float a8, float ref) {
    switch (func) {
    case D3DCMP_NEVER: return false;
    case D3DCMP_LESS: return a8 < ref;
    case D3DCMP_EQUAL: return a8 == ref;
    case D3DCMP_LESSEQUAL: return a8 <= ref;
    case D3DCMP_GREATER: return a8 > ref;
    case D3DCMP_NOTEQUAL: return a8 != ref;
    case D3DCMP_GREATEREQUAL: return a8 >= ref;
    default: return true;
    }
}

}  // namespace

// Reduces the device state to what shapes the GLSL. The key starts zeroed and unused parts stay
// zero, because keys are compared byte by byte. Values that merely feed the shader, such as the
// alpha reference or the light colours, are uniforms and do not enter it, except where the
// reference helps to prove the alpha test needless.
GlShaderKey shaderKey(const GlDeviceState& state, const GlVertexLayout& layout, GlWDepth wDepth) noexcept {
    GlShaderKey key{};
    const auto& rs = state.render;
    key.pretransformed = layout.pretransformed;
    key.hasNormal = layout.normal >= 0;
    key.hasDiffuse = layout.diffuse >= 0;
    key.hasSpecular = layout.specular >= 0;
    key.texCount = std::uint8_t(layout.texCount);
    for (UINT k = 0; k < layout.texCount; ++k) key.texSize[k] = std::uint8_t(layout.texSize[k]);
    // Pretransformed vertices are never lit, whatever the render state says, and the lighting code
    // relies on that: it needs the camera-space position and normal.
    key.lighting = rs[D3DRS_LIGHTING] && !layout.pretransformed;
    key.specular = rs[D3DRS_SPECULARENABLE] != FALSE;
    if (key.lighting) {
        bool colorVertex = rs[D3DRS_COLORVERTEX] != FALSE;
        key.localViewer = rs[D3DRS_LOCALVIEWER] != FALSE;
        key.normalize = rs[D3DRS_NORMALIZENORMALS] != FALSE;
        key.diffuseSource = colourSource(rs[D3DRS_DIFFUSEMATERIALSOURCE], colorVertex,
                                         key.hasDiffuse, key.hasSpecular);
        key.ambientSource = colourSource(rs[D3DRS_AMBIENTMATERIALSOURCE], colorVertex,
                                         key.hasDiffuse, key.hasSpecular);
        key.specularSource = colourSource(rs[D3DRS_SPECULARMATERIALSOURCE], colorVertex,
                                          key.hasDiffuse, key.hasSpecular);
        key.emissiveSource = colourSource(rs[D3DRS_EMISSIVEMATERIALSOURCE], colorVertex,
                                          key.hasDiffuse, key.hasSpecular);
        // In the order the uniforms hold them.
        for (const auto& [index, slot] : state.lights) {
            // Enabled lights are packed without gaps, and those past kMaxActiveLights are ignored.
            // With lights 0, 3 and 5 of which 3 is off, light 5 becomes entry 1 and reads the
            // second block of light uniforms.
            if (!slot.enabled || key.lightCount == kMaxActiveLights) continue;
            key.lightTypes[key.lightCount++] = std::uint8_t(slot.light.Type);
        }
    } else {
        key.localViewer = rs[D3DRS_LOCALVIEWER] != FALSE;  // texgen still uses it
        key.normalize = rs[D3DRS_NORMALIZENORMALS] != FALSE;
    }
    key.flat = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
    if (rs[D3DRS_ALPHATESTENABLE] && rs[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS)
        key.alphaFunc = std::uint8_t(rs[D3DRS_ALPHAFUNC]);
    key.wDepth = wDepth;
    for (UINT s = 0; s < kTextureStages; ++s) {
        const auto& ss = state.stage[s];
        if (ss[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
        // A stage whose first colour argument is a missing texture acts as disabled.
        if (!state.textures[s] && readsTexture(ss[D3DTSS_COLORARG1])) break;
        // The count grows along with the stages filled in, so the break that ends the cascade
        // leaves later stages zero and state set beyond it cannot split the cache.
        key.stages[s] = stageKey(state, s, layout);
        key.stageCount = std::uint8_t(s + 1);
    }
    // A test that cannot fail costs the discard, and with it the early depth test.
    if (key.alphaFunc && cascadeAlphaIsOne(key, state) &&
        alphaPasses(key.alphaFunc, 255.0f, float(rs[D3DRS_ALPHAREF] & 0xFF)))
        key.alphaFunc = 0;
    return key;
}

namespace {

using std::string;

string slot(int index) { return "uState[" + std::to_string(index) + "]"; }

// The four vec4 arguments of mat4 are columns, so the consecutive slots, which hold Direct3D's
// rows, are taken as columns here. That is what lets the generated code put the matrix on the left
// of the vector.
string matrix(int first) {
    return "mat4(" + slot(first) + ", " + slot(first + 1) + ", " + slot(first + 2) + ", " +
           slot(first + 3) + ")";
}

// Both shaders begin with this same text, so uState has one type and size in each of them and the
// linked program has a single location for it. The prologue goes before any declaration.
string header() {
    return string(shaderPrologue()) + "uniform vec4 uState[" + std::to_string(kUniformSlots) + "];\n";
}

// Called with "out" for the vertex shader and "in" for the fragment shader, so names, types and
// qualifiers match at link time. Flat shading applies to the two colours alone; texture
// coordinates are still interpolated.
string varyings(const GlShaderKey& key, const char* direction) {
    string flat = key.flat ? "flat " : "";
    string text = flat + direction + " vec4 vDiffuse;\n" + flat + direction + " vec4 vSpecular;\n";
    for (int s = 0; s < key.stageCount; ++s)
        if (key.stages[s].samples) text += string(direction) + " vec4 vTex" + std::to_string(s) + ";\n";
    return text;
}

string materialColour(std::uint8_t source, int materialSlot) {
    if (source == D3DMCS_COLOR1) return "aDiffuse";
    if (source == D3DMCS_COLOR2) return "aSpecular";
    return slot(materialSlot);
}

// One enabled light, its type known, its uniforms at fixed places: no loop, no type branches.
string lightCode(const GlShaderKey& key, int i, const string& viewer) {
    // Light i starts at 53 + 7 * i: light 2 has its diffuse colour in slot 67, specular 68,
    // ambient 69, position 70, direction 71, attenuation 72 and spot values 73.
    const int b = kSlotLights + kSlotsPerLight * i;
    const std::uint8_t type = key.lightTypes[i];
    // Each light gets its own block, so names such as toLight and atten can repeat from light to
    // light while ambient, diffuse and specular add up outside.
    string code = "    {\n";
    if (type == D3DLIGHT_DIRECTIONAL) {
        // The direction slot is used unchanged as the vector towards the light, so for directional
        // lights it must already point that way and be of unit length. The spot code below reads
        // the same slot as the way the light shines.
        code += "        vec3 toLight = " + slot(b + 4) + ".xyz;\n"
                "        const float atten = 1.0;\n";
    } else {
        // The floor of 1e-20 avoids a division by zero for a vertex exactly at the light or for
        // attenuation factors that are all zero. With factors 1, 0 and 0.01, a distance of 10
        // gives 1 / (1 + 1) = 0.5; past the range in a.w the light gives nothing.
        code += "        vec3 d = " + slot(b + 3) + ".xyz - pCam;\n"
                "        float dist = length(d);\n"
                "        vec3 toLight = d / max(dist, 1e-20);\n"
                "        vec4 a = " + slot(b + 5) + ";\n"
                "        float atten = dist > a.w ? 0.0 : 1.0 / max(a.x + a.y * dist + a.z * dist * dist, 1e-20);\n";
        // Between the outer cosine spot.y and the inner one spot.x the light fades. With 0.7 and
        // 0.9, a rho of 0.8 gives 0.5 raised to the falloff. When the two cosines are equal, no
        // rho reaches the middle branch, so its division by their difference never runs on zero.
        if (type == D3DLIGHT_SPOT)
            code += "        vec4 spot = " + slot(b + 6) + ";\n"
                    "        float rho = dot(-toLight, " + slot(b + 4) + ".xyz);\n"
                    "        if (rho <= spot.y) atten = 0.0;\n"
                    "        else if (rho < spot.x)\n"
                    "            atten *= pow(max((rho - spot.y) / (spot.x - spot.y), 0.0), spot.z);\n";
    }
    // Ambient light is added before the facing test, so surfaces turned away from the light still
    // receive it, attenuated like the rest. Diffuse and specular need a positive nDotL.
    code += "        ambient += atten * " + slot(b + 2) + ".rgb;\n"
            "        float nDotL = dot(normal, toLight);\n"
            "        if (nDotL > 0.0) {\n"
            "            diffuse += atten * nDotL * " + slot(b) + ".rgb;\n";
    // Without specular in the key the half vector is not computed at all. A power of 0 is handled
    // apart because GLSL leaves pow(0.0, 0.0) undefined; the factor is then 1.
    if (key.specular)
        code += "            vec3 h = normalize(" + viewer + " + toLight);\n"
                "            float nDotH = max(dot(normal, h), 0.0);\n"
                "            float power = " + slot(kSlotMisc) + ".x;\n"
                "            specular += atten * (power > 0.0 ? pow(nDotH, power) : 1.0) * " + slot(b + 1) + ".rgb;\n";
    code += "        }\n"
            "    }\n";
    return code;
}

// Expects pCam and normal to be declared already by vertexShader. Light sums start at the global
// ambient and zero, each light adds to them, and the material colours multiply the totals once at
// the end. A vertex without normals has a zero normal, so every nDotL is 0 and only ambient and
// emissive remain.
string lightingCode(const GlShaderKey& key) {
    string viewer = key.localViewer ? "normalize(-pCam)" : "vec3(0.0, 0.0, 1.0)";
    string code =
        "    vec4 cd = " + materialColour(key.diffuseSource, kSlotMaterialDiffuse) + ";\n" +
        "    vec4 ca = " + materialColour(key.ambientSource, kSlotMaterialAmbient) + ";\n" +
        "    vec4 cs = " + materialColour(key.specularSource, kSlotMaterialSpecular) + ";\n" +
        "    vec4 ce = " + materialColour(key.emissiveSource, kSlotMaterialEmissive) + ";\n" +
        "    vec3 ambient = " + slot(kSlotAmbient) + ".rgb;\n"
        "    vec3 diffuse = vec3(0.0);\n"
        "    vec3 specular = vec3(0.0);\n";
    for (int i = 0; i < key.lightCount; ++i) code += lightCode(key, i, viewer);
    // Lighting changes only the rgb parts: alpha comes straight from the diffuse and specular
    // sources. Clamping here, per vertex, means that the interpolated colours start from values in
    // 0 to 1.
    code += "    vDiffuse = vec4(clamp(ce.rgb + ca.rgb * ambient + cd.rgb * diffuse, 0.0, 1.0), cd.a);\n"
            "    vSpecular = vec4(clamp(cs.rgb * specular, 0.0, 1.0), cs.a);\n";
    return code;
}

// A texture coordinate set as a 4-vector, padded the way texture transforms expect.
string paddedSet(const GlShaderKey& key, int set) {
    // A set that the vertex does not have has no attribute to name, so it becomes the constant
    // that a two-component set of zeros would give.
    if (set >= key.texCount) return "vec4(0.0, 0.0, 1.0, 0.0)";
    string a = "aTex" + std::to_string(set);
    // The 1 goes right after the last real component so that the matrix row after it acts as a
    // translation. For (u, v) the vector is (u, v, 1, 0), and the third Direct3D row then shifts u
    // and v.
    switch (key.texSize[set]) {
    case 1: return "vec4(" + a + ".x, 1.0, 0.0, 0.0)";
    case 2: return "vec4(" + a + ".xy, 1.0, 0.0)";
    case 3: return "vec4(" + a + ".xyz, 1.0)";
    default: return a;
    }
}

// Writes the coordinate to the varying and then transforms it in place. The generated cases read
// normal, pCam and eye, so this text must follow their declarations. GLSL's reflect takes the
// incoming ray, hence the negated eye vector.
string texcoordCode(const GlShaderKey& key, int s) {
    const GlStageKey& st = key.stages[s];
    string source;
    switch (st.texgen) {
    case 1: source = "vec4(normal, 1.0)"; break;
    case 2: source = "vec4(pCam, 1.0)"; break;
    case 3: source = "vec4(reflect(-eye, normal), 1.0)"; break;
    default: source = paddedSet(key, st.texcoordSet); break;
    }
    string name = "vTex" + std::to_string(s);
    string code = "    " + name + " = " + source + ";\n";
    // Each stage has its own matrix of four slots: stage 2 uses 20 to 23. A count of 0 leaves the
    // coordinate untransformed.
    if (st.transformCount > 0)
        code += "    " + name + " = " + matrix(kSlotTexture + 4 * s) + " * " + name + ";\n";
    return code;
}

// The float twin's depth: the near plane's w over the vertex's w, which the rasteriser
// interpolates exactly (as 1/w), the nearer the larger. Depth clamping keeps a w below the near
// plane (the HUD's rhw 1) at the nearest depth; the clip distances clip where Direct3D's z,
// given in `d3dZ` (0 to w), leaves the volume.
string twinDepth(const GlShaderKey& key, const string& d3dZ) {
    if (key.wDepth != GlWDepth::twin) return "";
    // Goes after the assignment to gl_Position, as it reads its w and replaces its z. Both
    // distances are at least 0 just where 0 <= z <= w. With a near w of 1, a vertex at w 4 gets z
    // / w = 0.25.
    return "    gl_ClipDistance[0] = " + d3dZ + ";\n"
           "    gl_ClipDistance[1] = gl_Position.w - " + d3dZ + ";\n"
           "    gl_Position.z = " + slot(kSlotDepth) + ".z;\n";
}

// Puts the declarations first and then main: position, normal and eye, the colours, and last the
// texture coordinates, which read the earlier locals. The attribute locations are fixed, 0 to 3
// and then 4 plus the set number, and do not close up when an attribute is absent, so vertex
// arrays must be set up with the same numbers.
string vertexShader(const GlShaderKey& key) {
    string code = header();
    code += "layout(location = 0) in vec4 aPosition;\n";
    if (key.hasNormal) code += "layout(location = 1) in vec3 aNormal;\n";
    // Colours come as their bytes B, G, R, A (ES has no BGRA attributes) and are turned here.
    if (key.hasDiffuse) code += "layout(location = 2) in vec4 aDiffuseBgra;\n";
    if (key.hasSpecular) code += "layout(location = 3) in vec4 aSpecularBgra;\n";
    for (int k = 0; k < key.texCount; ++k)
        code += "layout(location = " + std::to_string(4 + k) + ") in vec4 aTex" + std::to_string(k) + ";\n";
    code += varyings(key, "out");
    // Points need a written size: in ES, and in desktop GL with program point size enabled, it is
    // undefined otherwise.
    code += "void main() {\n"
            "    gl_PointSize = 1.0;\n";
    // Opaque red is stored as the bytes 0, 0, 255, 255 and arrives as (0, 0, 1, 1); the swizzle
    // makes it (1, 0, 0, 1). The rest of the code uses only the turned name.
    if (key.hasDiffuse) code += "    vec4 aDiffuse = aDiffuseBgra.bgra;\n";
    if (key.hasSpecular) code += "    vec4 aSpecular = aSpecularBgra.bgra;\n";
    // Vertices without colours count as opaque white for diffuse and as zero for specular, so
    // modulating or adding them changes nothing.
    string vertexDiffuse = key.hasDiffuse ? "aDiffuse" : "vec4(1.0)";
    string vertexSpecular = key.hasSpecular ? "aSpecular" : "vec4(0.0)";
    string viewport = slot(kSlotViewport);
    if (key.pretransformed) {
        // Turns pixels back into clip space. The half pixel moves Direct3D's whole-number pixel
        // centres to GL's: x 0 in a viewport 640 wide at 0 becomes 1 / 640 - 1, the centre of the
        // first column. Multiplying by w undoes the coming division yet keeps perspective-correct
        // interpolation, and an rhw of 0 falls back to w 1. Row 0 lands at GL's bottom.
        code += "    vec4 vp = " + viewport + ";\n"
                "    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;\n"
                "    float x = (aPosition.x + 0.5 - vp.x) * 2.0 / vp.z - 1.0;\n"
                "    float y = (aPosition.y + 0.5 - vp.y) * 2.0 / vp.w - 1.0;\n"
                "    gl_Position = vec4(x * w, y * w, (2.0 * aPosition.z - 1.0) * w, w);\n" +
                twinDepth(key, "aPosition.z * w") +
                "    vDiffuse = " + vertexDiffuse + ";\n"
                "    vSpecular = " + vertexSpecular + ";\n";
    } else {
        // Applies the same half-pixel shift and puts row 0 at the bottom as in the pretransformed
        // branch, here by negating y. Scaling the shift by clip.w keeps it at half a pixel after
        // the division. Depth goes from Direct3D's 0 to w range to GL's -w to w: z = w / 2 becomes
        // 0.
        code += "    vec4 position = vec4(aPosition.xyz, 1.0);\n"
                "    vec4 clip = " + matrix(kSlotWorldViewProjection) + " * position;\n"
                "    clip.x += clip.w / " + viewport + ".z;\n"
                "    clip.y = clip.w / " + viewport + ".w - clip.y;\n"
                "    gl_Position = vec4(clip.xy, 2.0 * clip.z - clip.w, clip.w);\n" +
                twinDepth(key, "clip.z") +
                "    vec3 pCam = (" + matrix(kSlotWorldView) + " * position).xyz;\n";
        string normal = key.hasNormal ? "mat3(" + matrix(kSlotNormal) + ") * aNormal" : "vec3(0.0)";
        if (key.normalize && key.hasNormal) normal = "normalize(" + normal + ")";
        code += "    vec3 normal = " + normal + ";\n";
        code += "    vec3 eye = " + string(key.localViewer ? "normalize(-pCam)" : "vec3(0.0, 0.0, -1.0)") + ";\n";
        if (key.lighting)
            code += lightingCode(key);
        else
            code += "    vDiffuse = " + vertexDiffuse + ";\n    vSpecular = " + vertexSpecular + ";\n";
    }
    for (int s = 0; s < key.stageCount; ++s)
        if (key.stages[s].samples) code += texcoordCode(key, s);
    code += "}\n";
    return code;
}

// Returns an expression to which operation() can append a swizzle, so the complement is wrapped in
// parentheses. The names are locals that fragmentShader and stageCode declare.
string argument(DWORD arg, int s) {
    string value;
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: value = "diffuse"; break;
    case D3DTA_CURRENT: value = "current"; break;
    case D3DTA_TEXTURE: value = "tex" + std::to_string(s); break;
    case D3DTA_TFACTOR: value = "tfactor"; break;
    case D3DTA_SPECULAR: value = "specular"; break;
    case D3DTA_TEMP: value = "temp"; break;
    default: value = "vec4(0.0)"; break;
    }
    // Replication comes before the complement: with an alpha of 0.25 both modifiers together give
    // 0.75 in every component.
    if (arg & D3DTA_ALPHAREPLICATE) value = "vec4(" + value + ".a)";
    if (arg & D3DTA_COMPLEMENT) value = "(vec4(1.0) - " + value + ")";
    return value;
}

// One operation on the .rgb (swizzle "rgb") or .a (swizzle "a") of its arguments.
string operation(std::uint8_t op, const string& a0, const string& a1, const string& a2,
                 const string& sw, int s) {
    // The generic arguments take the swizzle, while blend factors name .a themselves, so the same
    // table serves colour and alpha. The returned text is not parenthesised; it works because
    // stageCode places it as a whole constructor argument.
    string x0 = a0 + "." + sw, x1 = a1 + "." + sw, x2 = a2 + "." + sw;
    string tex = "tex" + std::to_string(s);
    string one = sw == "a" ? "1.0" : "vec3(1.0)";
    switch (op) {
    case D3DTOP_SELECTARG1: return x1;
    case D3DTOP_SELECTARG2: return x2;
    case D3DTOP_MODULATE: return x1 + " * " + x2;
    case D3DTOP_MODULATE2X: return "2.0 * " + x1 + " * " + x2;
    case D3DTOP_MODULATE4X: return "4.0 * " + x1 + " * " + x2;
    case D3DTOP_ADD: return x1 + " + " + x2;
    case D3DTOP_ADDSIGNED: return x1 + " + " + x2 + " - 0.5";
    case D3DTOP_ADDSIGNED2X: return "2.0 * (" + x1 + " + " + x2 + " - 0.5)";
    case D3DTOP_SUBTRACT: return x1 + " - " + x2;
    case D3DTOP_ADDSMOOTH: return x1 + " + " + x2 + " - " + x1 + " * " + x2;
    // In the blends, a factor of 1 gives argument 1 and 0 gives argument 2, so mix takes them in
    // reverse order. A factor of 0.25 yields a quarter of argument 1 and three quarters of
    // argument 2.
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + x2 + ", " + x1 + ", diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + x2 + ", " + x1 + ", " + tex + ".a)";
    case D3DTOP_BLENDFACTORALPHA: return "mix(" + x2 + ", " + x1 + ", tfactor.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM: return x1 + " + " + x2 + " * (1.0 - " + tex + ".a)";
    case D3DTOP_BLENDCURRENTALPHA: return "mix(" + x2 + ", " + x1 + ", current.a)";
    case D3DTOP_MODULATEALPHA_ADDCOLOR: return x1 + " + " + a1 + ".a * " + x2;
    case D3DTOP_MODULATECOLOR_ADDALPHA: return x1 + " * " + x2 + " + " + a1 + ".a";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR: return "(1.0 - " + a1 + ".a) * " + x2 + " + " + x1;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA: return "(" + one + " - " + x1 + ") * " + x2 + " + " + a1 + ".a";
    case D3DTOP_DOTPRODUCT3: {
        // Maps each 0 to 1 component to -0.5 to 0.5, and the 4 restores the scale: two equal
        // vectors of (0.5, 0.5, 1) give 4 * 0.25 = 1. The one scalar goes to rgb and alpha alike.
        string dot = "4.0 * dot(" + a1 + ".rgb - 0.5, " + a2 + ".rgb - 0.5)";
        return sw == "a" ? dot : "vec3(" + dot + ")";
    }
    case D3DTOP_MULTIPLYADD: return x0 + " + " + x1 + " * " + x2;
    case D3DTOP_LERP: return "mix(" + x2 + ", " + x1 + ", " + x0 + ")";
    default: return x1;
    }
}

// Emits one stage as a block of its own, so tex and result do not clash between stages. It passes
// its outcome on solely through current or temp, which live in main.
string stageCode(const GlShaderKey& key, int s) {
    const GlStageKey& st = key.stages[s];
    string n = std::to_string(s);
    string code = "    {\n";
    // A stage that does not sample still declares its tex variable, as opaque black, so that
    // expressions naming it compile. alphaArgumentIsOne relies on that alpha of 1 for an unbound
    // texture.
    if (st.samples) {
        string uv = "vTex" + n + ".xy";
        // The divisor is the last transformed component: a count of 3 divides by vTex[2], a count
        // of 4 by vTex[3]. With a count below 2 the projected flag has no effect.
        if (st.projected && st.transformCount >= 2)
            uv += " / vTex" + n + "[" + std::to_string(st.transformCount - 1) + "]";
        code += "        vec4 tex" + n + " = texture(uTexture" + n + ", " + uv + ");\n";
    } else {
        code += "        vec4 tex" + n + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
    }
    string colour = operation(st.colorOp, argument(st.colorArg0, s), argument(st.colorArg1, s),
                              argument(st.colorArg2, s), "rgb", s);
    string alpha;
    // The dot product replaces the alpha operation altogether. A disabled alpha operation instead
    // carries current's alpha on, even when the result goes to temp.
    if (st.colorOp == D3DTOP_DOTPRODUCT3)
        alpha = operation(st.colorOp, "", argument(st.colorArg1, s), argument(st.colorArg2, s), "a", s);
    else if (st.alphaOp == D3DTOP_DISABLE)
        alpha = "current.a";
    else
        alpha = operation(st.alphaOp, argument(st.alphaArg0, s), argument(st.alphaArg1, s),
                          argument(st.alphaArg2, s), "a", s);
    // Colour and alpha are both worked out before current or temp changes, so each reads the
    // registers as the previous stage left them. Clamping every stage makes 0.75 + 0.5 enter the
    // next one as 1, not 1.25.
    code += "        vec4 result = clamp(vec4(" + colour + ", " + alpha + "), 0.0, 1.0);\n";
    code += st.resultTemp ? "        temp = result;\n" : "        current = result;\n";
    code += "    }\n";
    return code;
}

const char* comparison(std::uint8_t func) {
    switch (func) {
    case D3DCMP_NEVER: return "false";
    case D3DCMP_LESS: return "a8 < ref";
    case D3DCMP_EQUAL: return "a8 == ref";
    case D3DCMP_LESSEQUAL: return "a8 <= ref";
    case D3DCMP_GREATER: return "a8 > ref";
    case D3DCMP_NOTEQUAL: return "a8 != ref";
    case D3DCMP_GREATEREQUAL: return "a8 >= ref";
    default: return "true";
    }
}

// Runs the stages in order, adds the specular colour, then tests alpha and writes depth. Current
// starts as the diffuse colour, so a cascade without stages outputs just that.
string fragmentShader(const GlShaderKey& key) {
    string code = header();
    code += varyings(key, "in");
    // Declares samplers only for stages that read a texture. The number in the name is the stage,
    // which GlShaderCache::program also uses as the texture unit.
    for (int s = 0; s < key.stageCount; ++s)
        if (key.stages[s].samples) code += "uniform sampler2D uTexture" + std::to_string(s) + ";\n";
    code += "out vec4 fragColour;\n"
            "void main() {\n"
            "    vec4 diffuse = vDiffuse;\n"
            "    vec4 specular = vSpecular;\n"
            "    vec4 tfactor = " + slot(kSlotTextureFactor) + ";\n"
            "    vec4 current = diffuse;\n"
            "    vec4 temp = vec4(0.0);\n";
    for (int s = 0; s < key.stageCount; ++s) code += stageCode(key, s);
    code += "    vec4 colour = current;\n";
    // Specular is added to rgb only, so the alpha test below sees the cascade's own alpha.
    if (key.specular) code += "    colour.rgb = min(colour.rgb + specular.rgb, vec3(1.0));\n";
    if (key.alphaFunc) {
        // Rounds alpha to the nearest of 256 steps, so that equality against a whole-number
        // reference works: 0.5 becomes floor(128.0) = 128. The comparison states when a pixel
        // passes, hence the negation before the discard.
        code += "    float a8 = floor(clamp(colour.a, 0.0, 1.0) * 255.0 + 0.5);\n"
                "    float ref = " + slot(kSlotMisc) + ".y;\n"
                "    if (!(" + comparison(key.alphaFunc) + ")) discard;\n";
    }
    if (key.wDepth == GlWDepth::fragment) {
        // gl_FragCoord.w holds 1 / w, so the inverse brings back the vertex w. Depth is then
        // linear in w between the near and far values: with near 1, far 101 and a depth range of 0
        // to 1, a w of 51 gives 0.5.
        code += "    vec4 d = " + slot(kSlotDepth) + ";\n"
                "    float w = 1.0 / gl_FragCoord.w;\n"
                "    gl_FragDepth = d.x + (d.y - d.x) * clamp((w - d.z) / (d.w - d.z), 0.0, 1.0);\n";
    }
    code += "    fragColour = colour;\n}\n";
    return code;
}

// Returns a shader that the caller must delete, or 0 after printing the log with the source and
// deleting the failed object.
GLuint compile(GLenum type, const string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "fixed-function shader does not compile: %s\n%s\n", log, text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both halves before checking either, so one attempt reports the errors of both. Returns
// 0 when a compile or the link fails; otherwise the caller owns the program.
GLuint link(const GlShaderKey& key) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexShader(key));
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentShader(key));
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // ES has no glBindFragDataLocation: its one output takes location 0 by itself.
        if (!onEs()) glBindFragDataLocation(program, 0, "fragColour");
        // Output locations bound by name take effect at link time, so the binding has to come
        // before this call.
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            std::fprintf(stderr, "fixed-function program does not link: %s\n", log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // GL keeps an attached shader alive until its program goes, so these can be released after
    // linking. This also frees the half that did compile when the other did not.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return program;
}

}  // namespace

// Hashes the whole object, which works only while it has no padding and equal keys have equal
// bytes. A wider member in the key could bring in padding with arbitrary contents, and equal
// states would then miss the cache.
std::size_t GlShaderCache::Hash::operator()(const GlShaderKey& key) const noexcept {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&key);
    std::uint64_t hash = 1469598103934665603ull;  // 64-bit FNV-1a, cut to size_t where that is 32 bits
    for (std::size_t i = 0; i < sizeof key; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return static_cast<std::size_t>(hash);
}

// Compares the same bytes that Hash reads, so equal keys always hash alike, as unordered_map
// requires.
bool GlShaderCache::Equal::operator()(const GlShaderKey& a, const GlShaderKey& b) const noexcept {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Looks a program up, or builds it on first use. The pointer refers to an element of the map and
// stays good until clear(), because unordered_map does not move its elements when it grows.
GlProgram* GlShaderCache::program(const GlShaderKey& key) noexcept {
    // Successive draws often share a key; this compares it once instead of hashing it and
    // searching the map.
    if (last_ && Equal{}(key, lastKey_)) return last_;
    // Building the source and inserting can throw when memory runs out, and the function is
    // noexcept, so without this the program would terminate. The caller gets null instead.
    try {
        auto found = programs_.find(key);
        if (found == programs_.end()) {
            GlProgram program;
            program.id = link(key);
            if (program.id) {
                program.state = glGetUniformLocation(program.id, "uState");
                // glUniform1i writes to the current program, so the new one is made current and
                // remains so on return. Each sampler is tied to its stage's unit once, here. A
                // stage that does not sample yields location -1, which GL ignores.
                glUseProgram(program.id);
                for (int s = 0; s < key.stageCount; ++s) {
                    string name = "uTexture" + std::to_string(s);
                    glUniform1i(glGetUniformLocation(program.id, name.c_str()), s);
                }
            }
            // A failed build is stored too, with id 0, so later draws with that key return null
            // without compiling again.
            found = programs_.emplace(key, program).first;
        }
        if (!found->second.id) return nullptr;
        lastKey_ = key;
        last_ = &found->second;
        return last_;
    } catch (...) {
        return nullptr;
    }
}

// Resets last_ along with the map, since it points into it. Otherwise a repeated key would match
// lastKey_ and return a pointer to a destroyed element.
void GlShaderCache::clear() noexcept {
    for (auto& [key, program] : programs_)
        if (program.id) glDeleteProgram(program.id);
    programs_.clear();
    last_ = nullptr;
}

}  // namespace platform_gl
