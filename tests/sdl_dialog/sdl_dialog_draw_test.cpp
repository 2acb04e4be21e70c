// Drawing the dialog with Dear ImGui, without a window: where the focus rectangle goes for a
// group box or a label that the keyboard gave the focus to, read from ImGui's vertices.
#include "common/dialog_template_writer.h"
#include "config/dialog_template.h"
#include "platform/sdl/sdl_dialog_draw.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

constexpr DialogItem kItems[] = {
    {kNoId, kButtonClassOrdinal, "Options", kChild | BS_GROUPBOX | WS_GROUP | WS_TABSTOP, 10, 10, 100, 50},
    {20, kButtonClassOrdinal, "Tick", kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 20, 25, 60, 10},
    {kNoId, kButtonClassOrdinal, "", kChild | BS_GROUPBOX | WS_GROUP | WS_TABSTOP, 10, 70, 100, 30},
    {kNoId, kStaticClassOrdinal, "Name", kChild | WS_GROUP | SS_LEFT, 120, 10, 60, 8},
};
const DialogDescription kSample{"Sample", "Sample", "MS Sans Serif", 8, WS_POPUP | WS_CAPTION | DS_SETFONT,
                                0, 0, 200, 110, std::span<const DialogItem>(kItems)};

struct Rect {
    float left, top, right, bottom;
};

using Vertex = std::tuple<float, float, ImU32>;

class DialogDrawing {
public:
    DialogDrawing() : session_(dialog::DialogModel(*dialog::readDialogTemplate(DialogTemplateBuffer(kSample).get()))) {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {400, 300};
        io.DeltaTime = 1.0f / 60;
        layout_.font = io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        layout_.fontSize = 13.0f;
    }
    ~DialogDrawing() { ImGui::DestroyContext(context_); }
    DialogDrawing(const DialogDrawing&) = delete;
    DialogDrawing& operator=(const DialogDrawing&) = delete;

    // Every vertex of one frame with the focus where given, by position and colour.
    std::vector<Vertex> draw(std::optional<std::size_t> focus) {
        session_.focus = focus;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("dialog", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        std::vector<platform_sdl::SdlDialogClick> clicks;
        platform_sdl::drawSdlDialog(session_, [](std::size_t) { return true; }, layout_, state_, clicks);
        std::vector<Vertex> vertices;
        for (const ImDrawVert& v : ImGui::GetWindowDrawList()->VtxBuffer) vertices.emplace_back(v.pos.x, v.pos.y, v.col);
        ImGui::End();
        ImGui::EndFrame();
        return vertices;
    }

    // The box round what the focus adds to the frame drawn without it, or nothing.
    std::optional<Rect> focusMark(std::size_t focus) {
        std::map<Vertex, int> plain;
        for (const Vertex& v : draw(std::nullopt)) ++plain[v];
        std::optional<Rect> mark;
        for (const Vertex& v : draw(focus)) {
            if (plain[v]-- > 0) continue;
            const float x = std::get<0>(v), y = std::get<1>(v);
            if (!mark) mark = Rect{x, y, x, y};
            mark = Rect{std::min(mark->left, x), std::min(mark->top, y), std::max(mark->right, x),
                        std::max(mark->bottom, y)};
        }
        return mark;
    }

    // A control's rectangle in pixels, and the width of a text in the dialog's font.
    Rect pixels(std::size_t index) const {
        const dialog::ItemDescription& item = session_.model.control(index).item;
        const RECT r = dialog::dialogUnitsToPixels(item.x, item.y, item.cx, item.cy, layout_.units);
        return {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                static_cast<float>(r.bottom)};
    }
    float textWidth(const char* text) const {
        return layout_.font->CalcTextSizeA(layout_.fontSize, 1e9f, 0.0f, text).x;
    }
    float fontSize() const { return layout_.fontSize; }

private:
    ImGuiContext* context_ = nullptr;
    dialog::DialogSession session_;
    platform_sdl::SdlDialogLayout layout_;
    platform_sdl::SdlDialogDrawState state_;
};

struct MarkRow {
    const char* name;
    std::size_t focus;
    const char* text;  // the text the mark must go round; none for a frame without a caption
};

// The system shows nothing for these; ours puts the dotted rectangle in the control's top
// line, round the caption or the label's text, never round the whole frame.
const MarkRow kMarkRows[] = {
    {"group box with a caption", 0, "Options"},
    {"group box without a caption", 2, nullptr},
    {"label", 3, "Name"},
};

TEST(SdlDialogDrawing, FocusOnAGroupBoxOrALabelIsMarkedInItsTopLine) {
    DialogDrawing drawing;
    for (const MarkRow& row : kMarkRows) {
        SCOPED_TRACE(row.name);
        const std::optional<Rect> mark = drawing.focusMark(row.focus);
        ASSERT_TRUE(mark) << "nothing drawn for the focus";
        const Rect control = drawing.pixels(row.focus);
        const float slack = 2;
        EXPECT_GE(mark->left, control.left - slack);
        EXPECT_LE(mark->right, control.right + slack);
        EXPECT_GE(mark->top, control.top - slack);
        EXPECT_LE(mark->bottom, control.top + drawing.fontSize() + slack) << "the mark leaves the top line";
        EXPECT_GE(mark->bottom - mark->top, drawing.fontSize() / 2) << "the mark is no frame round a line of text";
        if (row.text) {
            EXPECT_GE(mark->right - mark->left, drawing.textWidth(row.text)) << "the mark is narrower than the text";
        }
    }
}

}  // namespace
