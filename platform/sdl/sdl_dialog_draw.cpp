// The classic look of dialog controls, drawn with Dear ImGui: raised buttons, sunken lists
// and boxes, etched group frames, dotted focus rectangles, embossed grey text when disabled.
#include "platform/sdl/sdl_dialog_draw.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform_sdl {
namespace {

// Draws one frame of a dialog from its session and collects the mouse clicks made on it. Control
// positions go from dialog units to pixel boxes, a painter puts the shapes on the ImGui window's
// draw list, and invisible ImGui items over the same boxes pick up the mouse. The session is only
// read: clicks are appended to the caller's list, so a changed check mark or selection shows once
// the session itself has changed. The caller's draw state carries each list's last shown selection
// from frame to frame. Drawing must happen between Begin and End of the dialog's ImGui window.
constexpr float kPi = 3.14159265f;
constexpr ImU32 kFace = IM_COL32(212, 208, 200, 255);
constexpr ImU32 kHighlight = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kShadow = IM_COL32(128, 128, 128, 255);
constexpr ImU32 kDarkShadow = IM_COL32(64, 64, 64, 255);
constexpr ImU32 kText = IM_COL32(0, 0, 0, 255);
constexpr ImU32 kGrayText = IM_COL32(128, 128, 128, 255);
constexpr ImU32 kWindow = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kSelection = IM_COL32(10, 36, 106, 255);
constexpr ImU32 kSelectionText = IM_COL32(255, 255, 255, 255);

using dialog::Control;
using dialog::ControlKind;

// Edges in pixels. Nothing stops inset from crossing the edges of a tiny box, so a width or height
// can come out negative.
struct Box {
    float left, top, right, bottom;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    Box inset(float by) const { return {left + by, top + by, right - by, bottom - by}; }
};

// Coordinates go to the draw list as screen positions, while ImGui::SetCursorPos counts from the
// window's corner. The dialog's boxes are used for both, so drawing and mouse areas agree only
// while the window sits unscrolled at the screen origin.
class Painter {
public:
    // The line width is a whole number of pixels and at least 1, which keeps edges sharp: scale
    // 1.25 gives 1, scale 1.5 gives 2.
    Painter(ImDrawList* list, const SdlDialogLayout& layout)
        : list_(list), layout_(layout), line_(std::max(1.0f, std::round(layout.scale))) {}

    float line() const { return line_; }

    void fill(const Box& b, ImU32 color) { list_->AddRectFilled({b.left, b.top}, {b.right, b.bottom}, color); }

    // A one-line bevel: top and left in one colour, bottom and right in the other.
    void bevel(const Box& b, ImU32 topLeft, ImU32 bottomRight) {
        fill({b.left, b.top, b.right, b.top + line_}, topLeft);
        fill({b.left, b.top, b.left + line_, b.bottom}, topLeft);
        // Drawn after the top and left, so the bottom and right colour owns the two corners where
        // they meet.
        fill({b.left, b.bottom - line_, b.right, b.bottom}, bottomRight);
        fill({b.right - line_, b.top, b.right, b.bottom}, bottomRight);
    }
    // The edge is two lines thick, one bevel inside the other; sunken() is the same, so content
    // starts 2 * line() in.
    void raised(const Box& b) {
        bevel(b, kHighlight, kDarkShadow);
        bevel(b.inset(line_), kFace, kShadow);
    }
    void sunken(const Box& b) {
        bevel(b, kShadow, kHighlight);
        bevel(b.inset(line_), kDarkShadow, kFace);
    }
    void etched(const Box& b) {
        const Box outer{b.left, b.top, b.right - line_, b.bottom - line_};
        const Box inner{b.left + line_, b.top + line_, b.right, b.bottom};
        // The two frames are one line apart and cross near two corners. The highlight goes first
        // so that the shadow frame stays unbroken over it.
        frame(inner, kHighlight);
        frame(outer, kShadow);
    }
    void frame(const Box& b, ImU32 color) { bevel(b, color, color); }

    // Windows' focus rectangle: every other pixel of a one-pixel frame.
    void focus(const Box& b) {
        const float dot = line_;
        for (float x = b.left; x < b.right; x += 2 * dot) {
            // The min cuts the last dot at the edge: with dots 2 wide and a box 9 wide, they cover
            // 0-2, 4-6 and 8-9.
            fill({x, b.top, std::min(x + dot, b.right), b.top + dot}, kText);
            fill({x, b.bottom - dot, std::min(x + dot, b.right), b.bottom}, kText);
        }
        for (float y = b.top; y < b.bottom; y += 2 * dot) {
            fill({b.left, y, b.left + dot, std::min(y + dot, b.bottom)}, kText);
            fill({b.right - dot, y, b.right, std::min(y + dot, b.bottom)}, kText);
        }
    }

    ImVec2 measure(const std::string& text) const {
        // The huge maximum width and the wrap width of 0 keep ImGui from cutting or wrapping the
        // text.
        return layout_.font->CalcTextSizeA(layout_.fontSize, 1e9f, 0.0f, text.c_str());
    }
    void text(float x, float y, const std::string& text, bool enabled, ImU32 color = kText) {
        if (!enabled) {
            // The light copy, one line down and right, must go first so that the grey text lies
            // over it. A disabled text ignores the colour passed in.
            list_->AddText(layout_.font, layout_.fontSize, {x + line_, y + line_}, kHighlight, text.c_str());
            color = kGrayText;
        }
        list_->AddText(layout_.font, layout_.fontSize, {x, y}, color, text.c_str());
    }

    ImDrawList* list() { return list_; }

private:
    ImDrawList* list_;
    // Kept by reference, so the layout must outlive the painter.
    const SdlDialogLayout& layout_;
    float line_;
};

Box pixelBox(const Control& control, const SdlDialogLayout& layout) {
    const RECT r = dialog::dialogUnitsToPixels(control.item.x, control.item.y, control.item.cx,
                                               control.item.cy, layout.units);
    return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
            static_cast<float>(r.bottom)};
}

// An invisible ImGui button over the control: true on a click released over it.
bool mouseButton(const Box& b, bool& held) {
    ImGui::SetCursorPos({b.left, b.top});
    // ImGui asserts on an invisible button of zero size, hence the minimum of 1. The name is the
    // same for each control; the caller's PushID keeps them apart.
    const bool clicked = ImGui::InvisibleButton("control", {std::max(1.0f, b.width()), std::max(1.0f, b.height())});
    // The item stays active while the mouse button is down, so hovering is tested too: dragging
    // off the control lets it spring back.
    held = ImGui::IsItemActive() && ImGui::IsItemHovered();
    return clicked;
}

void drawPushButton(Painter& paint, const Control& control, const Box& b, bool enabled, bool focused, bool held) {
    Box face = b;
    paint.fill(face, kFace);
    if (focused) {
        // The button with the focus is the one Space presses: black frame, dotted focus.
        paint.frame(face, kText);
        // Shrinks the face so that the bevel falls inside the black frame instead of over it. The
        // label is still centred in the full box and does not shift when the focus arrives.
        face = face.inset(paint.line());
    }
    if (held) {
        paint.frame(face, kShadow);
    } else {
        paint.raised(face);
    }
    const ImVec2 size = paint.measure(control.item.text);
    const float push = held ? paint.line() : 0.0f;
    paint.text(std::round(b.left + (b.width() - size.x) / 2 + push),
               std::round(b.top + (b.height() - size.y) / 2 + push), control.item.text, enabled);
    // Four lines in: one for the black frame, two for the bevel, one left free.
    if (focused) paint.focus(b.inset(4 * paint.line()));
}

void drawCheckOrRadio(Painter& paint, const Control& control, const Box& b, const SdlDialogLayout& layout,
                      bool enabled, bool focused, bool held) {
    // The mark is 13 pixels at scale 1 but never taller than the control. In a control 21 high at
    // top 10 it starts at 10 + (21 - 13) / 2 = 14.
    const float side = std::min(std::round(13 * layout.scale), b.height());
    const float top = std::round(b.top + (b.height() - side) / 2);
    const Box box{b.left, top, b.left + side, top + side};
    const ImU32 inside = enabled && !held ? kWindow : kFace;
    const bool checked = control.check == BST_CHECKED;
    ImDrawList* list = paint.list();
    if (control.kind == ControlKind::RadioButton) {
        const ImVec2 centre{box.left + side / 2, box.top + side / 2};
        const float r = side / 2;
        // The ring is built from the outside in, each smaller disc covering the middle of the
        // last. With y pointing down, the arcs from 0.75 to 1.75 pi run over the left and top. A
        // stroke is centred on its radius, hence the half lines: at scale 1, r is 6.5 and the
        // first arc covers 5.5 to 6.5.
        list->AddCircleFilled(centre, r, kHighlight, 24);
        list->PathArcTo(centre, r - paint.line() / 2, 0.75f * kPi, 1.75f * kPi, 16);
        list->PathStroke(kShadow, 0, paint.line());
        list->AddCircleFilled(centre, r - paint.line(), kFace, 24);
        list->PathArcTo(centre, r - 1.5f * paint.line(), 0.75f * kPi, 1.75f * kPi, 16);
        list->PathStroke(kDarkShadow, 0, paint.line());
        list->AddCircleFilled(centre, r - 2 * paint.line(), inside, 24);
        if (checked) list->AddCircleFilled(centre, side / 6, enabled ? kText : kGrayText, 12);
    } else {
        paint.sunken(box);
        const Box well = box.inset(2 * paint.line());
        paint.fill(well, inside);
        if (checked) {
            const float w = well.width();
            // Corner points as fractions of the well's width, so the tick grows with the scale. A
            // 9 pixel well puts the middle point at 3.6, 6.48.
            const ImVec2 mark[] = {{well.left + w * 0.18f, well.top + w * 0.50f},
                                   {well.left + w * 0.40f, well.top + w * 0.72f},
                                   {well.left + w * 0.82f, well.top + w * 0.24f}};
            list->AddPolyline(mark, 3, enabled ? kText : kGrayText, 0, std::max(1.5f, 2 * paint.line()));
        }
    }
    const ImVec2 size = paint.measure(control.item.text);
    const float x = std::round(box.right + 4 * layout.scale);
    const float y = std::round(b.top + (b.height() - size.y) / 2);
    paint.text(x, y, control.item.text, enabled);
    if (focused) paint.focus({x - paint.line(), y, x + size.x + paint.line(), y + size.y});
}

// The system draws nothing for a group box or a label that has the keyboard focus; ours
// puts the focus rectangle round its text, or round the top of a frame without a caption,
// so that the user sees where Tab and the arrows left the focus.
void drawGroupBox(Painter& paint, const Control& control, const Box& b, const SdlDialogLayout& layout,
                  bool enabled, bool focused) {
    // Half the text height, so that the frame's top edge runs through the middle of the caption.
    const float half = std::round(layout.fontSize / 2);
    paint.etched({b.left, b.top + half, b.right, b.bottom});
    const float x = b.left + std::round(layout.units.x * 1.5f);
    const float pad = 2 * layout.scale;
    if (control.item.text.empty()) {
        if (focused) paint.focus({b.left, b.top, b.right, std::min(b.bottom, b.top + 2 * half)});
        return;
    }
    const ImVec2 size = paint.measure(control.item.text);
    // Wipes the etched line behind the caption, so it must come after the frame and before the
    // text.
    paint.fill({x - pad, b.top, x + size.x + pad, b.top + size.y}, kFace);
    paint.text(x, b.top, control.item.text, enabled);
    if (focused) paint.focus({x - pad, b.top, x + size.x + pad, b.top + size.y});
}

void drawLabel(Painter& paint, const Control& control, const Box& b, bool enabled, bool focused) {
    paint.text(b.left, b.top, control.item.text, enabled);
    if (!focused) return;
    const ImVec2 size = paint.measure(control.item.text);
    // A label without text still gets a rectangle three lines wide, so the focus does not vanish.
    paint.focus({b.left - paint.line(), b.top, b.left + std::max(size.x, paint.line()) + paint.line(),
                 b.top + size.y});
}

// Each row is an invisible button in a scrolling child window. A click is reported as control
// index and row; the selection is left alone.
void drawListBox(Painter& paint, const dialog::DialogSession& session, std::size_t index, const Box& b,
                 const SdlDialogLayout& layout, bool enabled, bool focused, SdlDialogDrawState& state,
                 std::vector<SdlDialogClick>& clicks) {
    const Control& control = session.model.control(index);
    if (control.item.style & WS_BORDER) paint.sunken(b);
    const Box inner = (control.item.style & WS_BORDER) ? b.inset(2 * paint.line()) : b;
    paint.fill(inner, enabled ? kWindow : kFace);

    const float row = static_cast<float>(layout.listRowHeight);
    const int rows = static_cast<int>(control.items.size());
    // Counts whole rows only, and at least one: a height of 100 with rows of 16 gives 6.
    state.visibleRows[index] = std::max(1, static_cast<int>(inner.height() / row));

    ImGui::SetCursorPos({inner.left, inner.top});
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings;
    if (!(control.item.style & WS_VSCROLL)) flags |= ImGuiWindowFlags_NoScrollbar;
    ImGui::BeginChild("list", {inner.width(), inner.height()}, false, flags);
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* list = ImGui::GetWindowDrawList();
    // Already includes the child's scroll offset, so rows drawn from it move with the scrolling.
    // It must be read before the loop moves the cursor.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // The child has its own draw list, which clips to the list and lies over the parent's, so rows
    // need a painter of their own.
    Painter rowPaint(list, layout);
    for (int i = 0; i < rows; ++i) {
        const float y = i * row;
        ImGui::SetCursorPos({0, y});
        ImGui::PushID(i);
        // Submitted for a disabled list too, since the rows give the child the height it scrolls
        // over. IsItemClicked fires on the press, whereas buttons wait for the release.
        ImGui::InvisibleButton("row", {std::max(1.0f, width), row});
        if (enabled && ImGui::IsItemClicked(ImGuiMouseButton_Left)) clicks.push_back({index, i});
        ImGui::PopID();
        const Box line{origin.x, origin.y + y, origin.x + width, origin.y + y + row};
        const bool selected = i == control.selection;
        if (selected && enabled) rowPaint.fill(line, kSelection);
        rowPaint.text(line.left + 2 * layout.scale, line.top, control.items[i], enabled,
                      selected && enabled ? kSelectionText : kText);
        // Without a selection the first row carries the focus rectangle; an empty list shows it
        // below, where a first row would be.
        if (focused && (selected || (control.selection < 0 && i == 0))) rowPaint.focus(line);
    }
    if (rows == 0 && focused) rowPaint.focus({origin.x, origin.y, origin.x + width, origin.y + row});
    // A selection that changed since the last frame is scrolled into view, as LB_SETCURSEL
    // and the keys do.
    if (state.shownSelection[index] != control.selection && control.selection >= 0) {
        // Scrolls just far enough. With rows of 16 and a height of 100, row 7 ends at 128 and
        // scrolls an unscrolled list to 28. Doing this only on a change leaves the user free to
        // scroll the selection out of view.
        const float top = control.selection * row;
        const float scroll = ImGui::GetScrollY();
        if (top < scroll)
            ImGui::SetScrollY(top);
        else if (top + row > scroll + inner.height())
            ImGui::SetScrollY(top + row - inner.height());
    }
    state.shownSelection[index] = control.selection;
    ImGui::EndChild();
}

}  // namespace

// The caption gap of a group box is filled with this same colour, so the window background must
// use it for the patch to blend in.
ImVec4 sdlDialogFaceColor() { return ImGui::ColorConvertU32ToFloat4(kFace); }

void drawSdlDialog(const dialog::DialogSession& session, const dialog::EnabledTest& enabled,
                   const SdlDialogLayout& layout, SdlDialogDrawState& state,
                   std::vector<SdlDialogClick>& clicks) {
    const std::size_t count = session.model.size();
    // LB_ERR, -1, means no selection, so new entries start at -2. That matches no selection, and a
    // list opened with one scrolls to it on its first frame. Entries already there keep their
    // values.
    state.shownSelection.resize(count, LB_ERR - 1);
    state.visibleRows.resize(count, 1);
    Painter paint(ImGui::GetWindowDrawList(), layout);
    // Frames and labels first, so that the controls inside them draw over them.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < count; ++i) {
            const Control& control = session.model.control(i);
            if (!(control.item.style & WS_VISIBLE)) continue;
            const bool background = control.kind == ControlKind::GroupBox || control.kind == ControlKind::Label;
            if (background != (pass == 0)) continue;
            const Box b = pixelBox(control, layout);
            const bool on = enabled(i);
            const bool focused = session.focus == i;
            ImGui::PushID(static_cast<int>(i));
            bool held = false;
            switch (control.kind) {
            case ControlKind::Label: drawLabel(paint, control, b, on, focused); break;
            case ControlKind::GroupBox: drawGroupBox(paint, control, b, layout, on, focused); break;
            case ControlKind::PushButton:
            case ControlKind::CheckBox:
            case ControlKind::RadioButton: {
                // A disabled control submits no ImGui button at all, so it gives no click and held
                // stays false.
                const bool clicked = on && mouseButton(b, held);
                // Row -1 marks a click on the control itself; list rows count from 0.
                if (clicked) clicks.push_back({i, -1});
                if (control.kind == ControlKind::PushButton)
                    drawPushButton(paint, control, b, on, focused, held);
                else
                    drawCheckOrRadio(paint, control, b, layout, on, focused, held);
                break;
            }
            case ControlKind::ListBox:
                drawListBox(paint, session, i, b, layout, on, focused, state, clicks);
                break;
            case ControlKind::Other: drawLabel(paint, control, b, on, focused); break;
            }
            ImGui::PopID();
        }
    }
}

}  // namespace platform_sdl
