// Render and texture-stage states: their defaults after creation and Reset, and which exist.
#include "platform/core/core_state_rules.h"

#include <cstring>

namespace platform_core {

namespace {

// memcpy rather than std::bit_cast: the web toolchain's library has no bit_cast yet.
DWORD floatBits(float value) {
    // Float states travel in DWORD slots as raw bits: 1.0f becomes 0x3F800000, where a plain
    // conversion would store 1.
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

void setRenderDefaults(RenderStates& rs, bool depthBuffer) noexcept {
    // The states not named below keep this 0, so a default other than zero needs a line of its
    // own.
    rs.fill(0);
    rs[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_FOGEND] = floatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = floatBits(1.0f);
    rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_STENCILMASK] = 0xFFFFFFFF;
    rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    rs[D3DRS_CLIPPING] = TRUE;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_LOCALVIEWER] = TRUE;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_POINTSIZE] = floatBits(1.0f);
    rs[D3DRS_POINTSIZE_MIN] = floatBits(0.0f);
    rs[D3DRS_POINTSCALE_A] = floatBits(1.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
    rs[D3DRS_PATCHSEGMENTS] = floatBits(1.0f);
    rs[D3DRS_POINTSIZE_MAX] = floatBits(64.0f);
    rs[D3DRS_COLORWRITEENABLE] = 0x0000000F;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_POSITIONORDER] = 3;  // D3DORDER_CUBIC
    rs[D3DRS_NORMALORDER] = 1;  // D3DORDER_LINEAR
}

void setStageDefaults(StageStates& ss, DWORD stage) noexcept {
    ss.fill(0);
    // D3DTOP_DISABLE is not 0, so the fill above would not switch a stage off. Stage 0 multiplies
    // the texture by D3DTA_CURRENT, which at that stage means the diffuse colour.
    ss[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    ss[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    ss[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    ss[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    ss[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    ss[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage starts out reading the coordinate set of its own number.
    ss[D3DTSS_TEXCOORDINDEX] = stage;
    ss[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    ss[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    ss[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
    ss[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    ss[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    ss[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    ss[D3DTSS_MAXANISOTROPY] = 1;
    ss[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    ss[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    ss[D3DTSS_RESULTARG] = D3DTA_CURRENT;
}

bool knownRenderState(DWORD state) noexcept {
    // Scattered state numbers are listed here and the longer runs are tested as ranges below. The
    // gaps matter: 137 and 139 exist while 138 does not, and 144, 149, 150 and 169 are refused
    // too.
    switch (state) {
    case 7: case 8: case 9: case 10: case 14: case 15: case 16: case 19: case 20: case 22:
    case 23: case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 34: case 35:
    case 36: case 37: case 38: case 40: case 47: case 48:
        return true;
    default:
        return (state >= 52 && state <= 60) || (state >= 128 && state <= 143 && state != 138) ||
               (state >= 145 && state <= 148) || (state >= 151 && state <= 168) ||
               (state >= 170 && state <= 173);
    }
}

bool knownStageState(DWORD stage, DWORD type) noexcept {
    // The types run from 1 to 28, so 0 fails the lower bound, while 12 lies inside the range and
    // has to be named. A pair that passes is also a valid index into a StageStates array.
    return stage < kTextureStages && type >= D3DTSS_COLOROP && type <= D3DTSS_RESULTARG && type != 12;
}

HRESULT checkStageState(DWORD stage, DWORD type, DWORD value) noexcept {
    // Existence is settled first, so the value is looked at for a real state alone. For
    // D3DTSS_TEXCOORDINDEX the high word holds the generation flags: 0x00030001 gives 3 and
    // passes, 0x00040000 gives 4 and is refused.
    if (!knownStageState(stage, type)) return D3DERR_INVALIDCALL;
    // D3DTSS_TCI_ flags past the camera-space reflection vector do not exist.
    if (type == D3DTSS_TEXCOORDINDEX && (value >> 16) > 3) return D3DERR_INVALIDCALL;
    // Other values are accepted unchecked, and so is the low word of D3DTSS_TEXCOORDINDEX.
    return D3D_OK;
}

}  // namespace platform_core
