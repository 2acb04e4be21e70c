// The platform names the log writes for messages, states, transforms and primitive types, and
// how each state's value is written.
#include "fake_objects.h"

#include <cstring>

namespace fake::detail {
namespace {

// How a state's value is written. It belongs to the state's row, because the DWORD itself does not
// show whether it holds a count, a mask or a float.
enum class ValueText { Decimal, Hex, Float };

struct Name {
    DWORD value;
    const char* name;
    // The default lets ROW leave the format out, and the tables that only supply names never use
    // it.
    ValueText text = ValueText::Decimal;
};

// A linear search in which the first match wins. The result points into a static table and so
// stays valid; null means the value has no row, which callers turn into decimal text.
const Name* find(const Name* table, std::size_t count, DWORD value) {
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].value == value) return &table[i];
    return nullptr;
}

// The # operator takes the argument before macro expansion, so ROW(WM_CLOSE) stores the number
// next to the text "WM_CLOSE". Name and value cannot drift apart.
#define ROW(name) {name, #name}
#define HEX(name) {name, #name, ValueText::Hex}
// FLOAT is also a Windows type name, which this macro hides until the #undef after the tables.
// Code that needs the type must stay outside that stretch.
#define FLOAT(name) {name, #name, ValueText::Float}

// A message without a row is logged as a number: WM_USER has its name, but WM_USER + 1 comes out
// as 1025. Adding a row changes the log text that tests compare with.
const Name kMessages[] = {
    ROW(WM_NULL), ROW(WM_CREATE), ROW(WM_DESTROY), ROW(WM_MOVE), ROW(WM_SIZE),
    ROW(WM_ACTIVATE), ROW(WM_SETFOCUS), ROW(WM_KILLFOCUS), ROW(WM_ENABLE), ROW(WM_PAINT),
    ROW(WM_CLOSE), ROW(WM_QUIT), ROW(WM_ERASEBKGND), ROW(WM_SHOWWINDOW), ROW(WM_ACTIVATEAPP),
    ROW(WM_SETCURSOR), ROW(WM_GETMINMAXINFO), ROW(WM_WINDOWPOSCHANGING),
    ROW(WM_WINDOWPOSCHANGED), ROW(WM_NCCREATE), ROW(WM_NCDESTROY), ROW(WM_NCACTIVATE),
    ROW(WM_KEYDOWN), ROW(WM_KEYUP), ROW(WM_CHAR), ROW(WM_SYSKEYDOWN), ROW(WM_SYSKEYUP),
    ROW(WM_INITDIALOG), ROW(WM_COMMAND), ROW(WM_SYSCOMMAND), ROW(WM_TIMER),
    ROW(WM_MOUSEMOVE), ROW(WM_LBUTTONDOWN), ROW(WM_LBUTTONUP), ROW(WM_RBUTTONDOWN),
    ROW(WM_RBUTTONUP), ROW(WM_MOUSEWHEEL), ROW(WM_USER), ROW(BM_GETCHECK), ROW(BM_SETCHECK),
    ROW(LB_ADDSTRING), ROW(LB_INSERTSTRING), ROW(LB_DELETESTRING), ROW(LB_RESETCONTENT),
    ROW(LB_SETCURSEL), ROW(LB_GETCURSEL), ROW(LB_GETTEXT), ROW(LB_GETTEXTLEN), ROW(LB_GETCOUNT),
};

// Colours and masks are written in hex, float-valued states with %g, the rest in decimal.
const Name kRenderStates[] = {
    ROW(D3DRS_ZENABLE), ROW(D3DRS_FILLMODE), ROW(D3DRS_SHADEMODE), HEX(D3DRS_LINEPATTERN),
    ROW(D3DRS_ZWRITEENABLE), ROW(D3DRS_ALPHATESTENABLE), ROW(D3DRS_LASTPIXEL),
    ROW(D3DRS_SRCBLEND), ROW(D3DRS_DESTBLEND), ROW(D3DRS_CULLMODE), ROW(D3DRS_ZFUNC),
    ROW(D3DRS_ALPHAREF), ROW(D3DRS_ALPHAFUNC), ROW(D3DRS_DITHERENABLE),
    ROW(D3DRS_ALPHABLENDENABLE), ROW(D3DRS_FOGENABLE), ROW(D3DRS_SPECULARENABLE),
    ROW(D3DRS_ZVISIBLE), HEX(D3DRS_FOGCOLOR), ROW(D3DRS_FOGTABLEMODE), FLOAT(D3DRS_FOGSTART),
    FLOAT(D3DRS_FOGEND), FLOAT(D3DRS_FOGDENSITY), ROW(D3DRS_EDGEANTIALIAS), ROW(D3DRS_ZBIAS),
    ROW(D3DRS_RANGEFOGENABLE), ROW(D3DRS_STENCILENABLE), ROW(D3DRS_STENCILFAIL),
    ROW(D3DRS_STENCILZFAIL), ROW(D3DRS_STENCILPASS), ROW(D3DRS_STENCILFUNC),
    ROW(D3DRS_STENCILREF), HEX(D3DRS_STENCILMASK), HEX(D3DRS_STENCILWRITEMASK),
    HEX(D3DRS_TEXTUREFACTOR), HEX(D3DRS_WRAP0), HEX(D3DRS_WRAP1), HEX(D3DRS_WRAP2),
    HEX(D3DRS_WRAP3), HEX(D3DRS_WRAP4), HEX(D3DRS_WRAP5), HEX(D3DRS_WRAP6), HEX(D3DRS_WRAP7),
    ROW(D3DRS_CLIPPING), ROW(D3DRS_LIGHTING), HEX(D3DRS_AMBIENT), ROW(D3DRS_FOGVERTEXMODE),
    ROW(D3DRS_COLORVERTEX), ROW(D3DRS_LOCALVIEWER), ROW(D3DRS_NORMALIZENORMALS),
    ROW(D3DRS_DIFFUSEMATERIALSOURCE), ROW(D3DRS_SPECULARMATERIALSOURCE),
    ROW(D3DRS_AMBIENTMATERIALSOURCE), ROW(D3DRS_EMISSIVEMATERIALSOURCE),
    ROW(D3DRS_VERTEXBLEND), HEX(D3DRS_CLIPPLANEENABLE), ROW(D3DRS_SOFTWAREVERTEXPROCESSING),
    FLOAT(D3DRS_POINTSIZE), FLOAT(D3DRS_POINTSIZE_MIN), ROW(D3DRS_POINTSPRITEENABLE),
    ROW(D3DRS_POINTSCALEENABLE), FLOAT(D3DRS_POINTSCALE_A), FLOAT(D3DRS_POINTSCALE_B),
    FLOAT(D3DRS_POINTSCALE_C), ROW(D3DRS_MULTISAMPLEANTIALIAS), HEX(D3DRS_MULTISAMPLEMASK),
    ROW(D3DRS_PATCHEDGESTYLE), FLOAT(D3DRS_PATCHSEGMENTS), ROW(D3DRS_DEBUGMONITORTOKEN),
    FLOAT(D3DRS_POINTSIZE_MAX), ROW(D3DRS_INDEXEDVERTEXBLENDENABLE),
    HEX(D3DRS_COLORWRITEENABLE), FLOAT(D3DRS_TWEENFACTOR), ROW(D3DRS_BLENDOP),
    ROW(D3DRS_POSITIONORDER), ROW(D3DRS_NORMALORDER),
};

// D3DTSS_TEXCOORDINDEX is in hex because it packs generation flags above the coordinate index:
// camera-space normals with index 1 read 0x00010001. The bump matrix, luminance and mipmap bias
// values are floats passed as raw bits.
const Name kTextureStageStates[] = {
    ROW(D3DTSS_COLOROP), ROW(D3DTSS_COLORARG1), ROW(D3DTSS_COLORARG2), ROW(D3DTSS_ALPHAOP),
    ROW(D3DTSS_ALPHAARG1), ROW(D3DTSS_ALPHAARG2), FLOAT(D3DTSS_BUMPENVMAT00),
    FLOAT(D3DTSS_BUMPENVMAT01), FLOAT(D3DTSS_BUMPENVMAT10), FLOAT(D3DTSS_BUMPENVMAT11),
    HEX(D3DTSS_TEXCOORDINDEX), ROW(D3DTSS_ADDRESSU), ROW(D3DTSS_ADDRESSV),
    HEX(D3DTSS_BORDERCOLOR), ROW(D3DTSS_MAGFILTER), ROW(D3DTSS_MINFILTER),
    ROW(D3DTSS_MIPFILTER), FLOAT(D3DTSS_MIPMAPLODBIAS), ROW(D3DTSS_MAXMIPLEVEL),
    ROW(D3DTSS_MAXANISOTROPY), FLOAT(D3DTSS_BUMPENVLSCALE), FLOAT(D3DTSS_BUMPENVLOFFSET),
    ROW(D3DTSS_TEXTURETRANSFORMFLAGS), ROW(D3DTSS_ADDRESSW), ROW(D3DTSS_COLORARG0),
    ROW(D3DTSS_ALPHAARG0), ROW(D3DTSS_RESULTARG),
};

// Holds only the first world matrix; transformName builds the names of the other 255 itself.
const Name kTransforms[] = {
    ROW(D3DTS_VIEW), ROW(D3DTS_PROJECTION), ROW(D3DTS_TEXTURE0), ROW(D3DTS_TEXTURE1),
    ROW(D3DTS_TEXTURE2), ROW(D3DTS_TEXTURE3), ROW(D3DTS_TEXTURE4), ROW(D3DTS_TEXTURE5),
    ROW(D3DTS_TEXTURE6), ROW(D3DTS_TEXTURE7), {D3DTS_WORLD, "D3DTS_WORLD"},
};

// Types outside this list, 0 among them, are logged in decimal.
const Name kPrimitives[] = {
    ROW(D3DPT_POINTLIST), ROW(D3DPT_LINELIST), ROW(D3DPT_LINESTRIP),
    ROW(D3DPT_TRIANGLELIST), ROW(D3DPT_TRIANGLESTRIP), ROW(D3DPT_TRIANGLEFAN),
};

#undef ROW
#undef HEX
#undef FLOAT

// The table's length is deduced from the array, so adding a row needs no count to be changed.
template <std::size_t N>
std::string nameIn(const Name (&table)[N], DWORD value) {
    const Name* row = find(table, N, value);
    return row ? row->name : dec(value);
}

// The state selects the row and the row selects the format; the row's name plays no part. A state
// that is not in the table has its value written in decimal.
template <std::size_t N>
std::string valueIn(const Name (&table)[N], DWORD state, DWORD value) {
    const Name* row = find(table, N, state);
    switch (row ? row->text : ValueText::Decimal) {
    case ValueText::Hex:
        return hex(value);
    case ValueText::Float: {
        float f;
        // Direct3D takes float states as the float's bits in a DWORD, so the bits are copied, not
        // converted: 0x3F800000 is written as 1, where a numeric cast would give 1065353216.
        std::memcpy(&f, &value, sizeof f);
        return flt(f);
    }
    case ValueText::Decimal:
        break;
    }
    return dec(value);
}

}  // namespace

std::string messageName(UINT message) { return nameIn(kMessages, message); }

std::string messageParamText(UINT message, LPARAM lParam) {
    // For these two messages lParam points to a CREATESTRUCT, and its address would make the log
    // differ between runs.
    if (message == WM_NCCREATE || message == WM_CREATE) return lParam ? "data" : "null";
    return dec(lParam);
}

std::string renderStateName(DWORD state) { return nameIn(kRenderStates, state); }
// Takes the state as well as the value: the same bits are written differently for D3DRS_FOGSTART
// and D3DRS_FOGCOLOR.
std::string renderStateValue(DWORD state, DWORD value) {
    return valueIn(kRenderStates, state, value);
}

std::string textureStageStateName(DWORD type) { return nameIn(kTextureStageStates, type); }
std::string textureStageStateValue(DWORD type, DWORD value) {
    return valueIn(kTextureStageStates, type, value);
}

std::string transformName(DWORD state) {
    // D3DTS_WORLD is 256, so this covers 257 to 511, and 259 becomes D3DTS_WORLDMATRIX(3). Exactly
    // 256 falls through to the table and is logged as D3DTS_WORLD; 512 is past the last matrix and
    // is logged as a number.
    if (state > D3DTS_WORLD && state < D3DTS_WORLD + 256)
        return concat({"D3DTS_WORLDMATRIX(", dec(state - D3DTS_WORLD), ")"});
    return nameIn(kTransforms, state);
}

std::string primitiveName(DWORD type) { return nameIn(kPrimitives, type); }

}  // namespace fake::detail
