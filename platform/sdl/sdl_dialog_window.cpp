// The modal loop of a dialog on SDL: its window, GL context, ImGui frame, keys and clicks.
#include "platform/sdl/sdl_dialog_window.h"

#include "platform/sdl/sdl_dialog_draw.h"
#include "platform/sdl/sdl_dialog_font.h"
#include "platform/sdl/sdl_dialog_frame.h"
#include "platform/sdl/sdl_dialog_gl.h"
#include "platform/sdl/sdl_dialog_scale.h"
#include "platform/sdl/sdl_window_link.h"
#include "platform/sdl/sdl_windows.h"
#include "platform/sdl/sdl_x_desktop.h"

#include <SDL.h>
#include <imgui.h>
#if __has_include(<imgui_impl_sdl2.h>)  // the SDL2 backend's name from Dear ImGui 1.87 on
#include <imgui_impl_sdl2.h>
#else
#include <imgui_impl_sdl.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform_sdl {
namespace {

// The dialog font of the templates is 8 points, 13 pixels high on a 96-dpi screen.
constexpr float kFontPixels = 13.0f;
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};

// The scale the desktop sets for the screen the dialog goes on.
float screenScale(SDL_Window* window, int display) {
    const std::string resources = xResources(window);
    SdlScaleSources sources;
    sources.resources = resources;
    sources.gdkScale = std::getenv("GDK_SCALE");
    sources.qtScaleFactor = std::getenv("QT_SCALE_FACTOR");
    float vdpi = 0;
    if (SDL_GetDisplayDPI(display, nullptr, nullptr, &vdpi) == 0) sources.physicalDpi = vdpi;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) == 0) sources.screenHeight = bounds.h;
    return dialogScale(sources);
}

std::optional<dialog::DialogKey> dialogKey(const SDL_KeyboardEvent& key) {
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    switch (key.keysym.sym) {
    case SDLK_TAB: return shift ? dialog::DialogKey::BackTab : dialog::DialogKey::Tab;
    case SDLK_UP: return dialog::DialogKey::Up;
    case SDLK_DOWN: return dialog::DialogKey::Down;
    case SDLK_LEFT: return dialog::DialogKey::Left;
    case SDLK_RIGHT: return dialog::DialogKey::Right;
    case SDLK_HOME: return dialog::DialogKey::Home;
    case SDLK_END: return dialog::DialogKey::End;
    case SDLK_PAGEUP: return dialog::DialogKey::PageUp;
    case SDLK_PAGEDOWN: return dialog::DialogKey::PageDown;
    case SDLK_SPACE:
        if (key.repeat) return std::nullopt;
        return dialog::DialogKey::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (key.repeat) return std::nullopt;
        return dialog::DialogKey::Enter;
    case SDLK_ESCAPE: return dialog::DialogKey::Escape;
    default: return std::nullopt;
    }
}

// The three GL calls of the frame itself; ImGui's renderer loads its own.
void clearToFace(int width, int height) {
    using Viewport = void (*)(int, int, int, int);
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    static const auto viewport = reinterpret_cast<Viewport>(SDL_GL_GetProcAddress("glViewport"));
    static const auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    static const auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    constexpr unsigned kColorBufferBit = 0x00004000;
    if (!viewport || !clearColor || !clear) return;
    const ImVec4 face = sdlDialogFaceColor();
    viewport(0, 0, width, height);
    clearColor(face.x, face.y, face.z, 1.0f);
    clear(kColorBufferBit);
}

bool isInputMessage(UINT message) {
    return (message >= WM_KEYDOWN && message <= WM_SYSKEYUP) ||
           (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

class SdlDialogWindow {
public:
    SdlDialogWindow(dialog::DialogManager& manager, dialog::DialogSession& session)
        : manager_(manager), session_(session), window_(sdlWindowFromHwnd(session.window)) {}
    ~SdlDialogWindow() { close(); }

    bool open();
    void run();

private:
    static void hook(HWND, const SDL_Event& event, void* context) {
        static_cast<SdlDialogWindow*>(context)->events_.push_back(event);
    }
    void buildFont(float scale);
    void placeWindow();
    bool createContext();
    void styleImGui();
    void handle(const SDL_Event& event);
    void keepSize(int width, int height);
    void drainMessages();
    void frame();
    int focusedListRows() const;
    void close();

    dialog::DialogManager& manager_;
    dialog::DialogSession& session_;
    SDL_Window* window_;
    SdlDialogGl gl_;
    ImGuiContext* imgui_ = nullptr;
    ImGuiContext* outerImgui_ = nullptr;
    bool backendsUp_ = false;
    SdlDialogLayout layout_;
    SdlDialogDrawState drawState_;
    std::vector<SDL_Event> events_;
    int width_ = 0, height_ = 0;
    static constexpr int kSizeRestores = 8;
    int sizeRestores_ = 0;
};

void SdlDialogWindow::buildFont(float scale) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    layout_.scale = scale;
    layout_.fontSize = std::round(kFontPixels * scale);
    ImFont* font = nullptr;
    for (const char* file : kFontFiles) {
        SdlFontFile bytes;
        if (!readFontFile(file, bytes)) continue;
        // The atlas takes the bytes over.
        font = io.Fonts->AddFontFromMemoryTTF(bytes.data, bytes.size, layout_.fontSize);
        if (font) break;
    }
    ImFontConfig fallback;
    fallback.SizePixels = layout_.fontSize;
    if (!font) font = io.Fonts->AddFontDefault(&fallback);
    // A file that starts as a font but cannot be rasterised: the built-in font after all.
    if (!io.Fonts->Build()) {
        io.Fonts->Clear();
        font = io.Fonts->AddFontDefault(&fallback);
        io.Fonts->Build();
    }
    layout_.font = font;
    // Base units as Windows takes them from a font: the average width of the 52 letters,
    // rounded, and the font's height.
    const ImVec2 letters = font->CalcTextSizeA(layout_.fontSize, 1e9f, 0.0f,
                                               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    layout_.units.x = std::max(1, static_cast<int>((letters.x / 26.0f + 1.0f) / 2.0f));
    layout_.units.y = std::max(1, static_cast<int>(std::lround(layout_.fontSize)));
    layout_.listRowHeight = layout_.units.y;
}

// Size from the template's dialog units; position as the template says, from the owner's
// origin, or in the middle of the screen with DS_CENTER, kept on the screen. A screen too
// small for the dialog gets a smaller scale. The window manager is told which of its frame's
// buttons and actions the style has; without a thick frame the size is fixed already (SDL's
// size hints of a window that is not resizable).
void SdlDialogWindow::placeWindow() {
    const dialog::TemplateDescription& shape = session_.model.description();
    SDL_Window* owner = session_.owner ? sdlWindowFromHwnd(session_.owner) : nullptr;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(owner ? owner : window_));
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(display, &usable);
    float scale = screenScale(window_, display);
    for (;;) {
        buildFont(scale);
        const RECT r = dialog::dialogUnitsToPixels(shape.x, shape.y, shape.cx, shape.cy, layout_.units);
        width_ = r.right - r.left;
        height_ = r.bottom - r.top;
        if (scale <= 0.75f || (width_ <= usable.w && height_ <= usable.h * 19 / 20)) break;
        scale -= 0.25f;
    }
    int x = usable.x + (usable.w - width_) / 2, y = usable.y + (usable.h - height_) / 2;
    if ((shape.style & DS_CENTER) == 0) {
        int originX = usable.x, originY = usable.y;
        if (owner) SDL_GetWindowPosition(owner, &originX, &originY);
        const RECT at = dialog::dialogUnitsToPixels(shape.x, shape.y, 0, 0, layout_.units);
        x = originX + static_cast<int>(at.left);
        y = originY + static_cast<int>(at.top);
    }
    x = std::clamp(x, usable.x, std::max(usable.x, usable.x + usable.w - width_));
    y = std::clamp(y, usable.y, std::max(usable.y, usable.y + usable.h - height_));
    SDL_SetWindowSize(window_, width_, height_);
    SDL_SetWindowPosition(window_, x, y);
    SDL_SetWindowTitle(window_, shape.title.c_str());
    xSetMotifHints(window_, dialogFrameHints(shape.style));
}

bool SdlDialogWindow::createContext() {
    std::string failure;
    gl_ = createSdlDialogGl(window_, failure);
    if (!gl_.context) {
        std::fprintf(stderr, "DialogBoxIndirectParamA: no GL context for the dialog: %s\n", failure.c_str());
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_.context);
    gl_.renderer->init(gl_.glslVersion);
    backendsUp_ = true;
    return true;
}

void SdlDialogWindow::styleImGui() {
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowPadding = {0, 0};
    style.WindowBorderSize = 0;
    style.ChildBorderSize = 0;
    style.ItemSpacing = {0, 0};
    style.ScrollbarSize = std::round(16 * layout_.scale);
    style.ScrollbarRounding = 0;
    style.Colors[ImGuiCol_WindowBg] = {0, 0, 0, 0};
    style.Colors[ImGuiCol_ChildBg] = {0, 0, 0, 0};
    const ImVec4 face = sdlDialogFaceColor();
    style.Colors[ImGuiCol_ScrollbarBg] = {0.93f, 0.92f, 0.90f, 1};
    style.Colors[ImGuiCol_ScrollbarGrab] = face;
    style.Colors[ImGuiCol_ScrollbarGrabHovered] = {0.75f, 0.74f, 0.71f, 1};
    style.Colors[ImGuiCol_ScrollbarGrabActive] = {0.60f, 0.59f, 0.57f, 1};
}

bool SdlDialogWindow::open() {
    if (!window_) return false;
    outerImgui_ = ImGui::GetCurrentContext();
    imgui_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(imgui_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the dialog writes nothing into the working directory
    io.LogFilename = nullptr;
    placeWindow();
    styleImGui();
    if (!createContext()) return false;
    setEventHook(session_.window, &SdlDialogWindow::hook, this);
    ShowWindow(session_.window, SW_SHOW);
    if (session_.model.description().style & DS_SETFOREGROUND) SetForegroundWindow(session_.window);
    SetFocus(session_.window);
    return true;
}

void SdlDialogWindow::close() {
    if (!imgui_) return;
    setEventHook(session_.window, nullptr, nullptr);
    ImGui::SetCurrentContext(imgui_);
    if (backendsUp_) {
        SDL_GL_MakeCurrent(window_, gl_.context);
        gl_.renderer->shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(imgui_);
    imgui_ = nullptr;
    ImGui::SetCurrentContext(outerImgui_);
    if (gl_.context) SDL_GL_DeleteContext(gl_.context);
    gl_ = {};
    if (window_) ShowWindow(session_.window, SW_HIDE);
}

int SdlDialogWindow::focusedListRows() const {
    if (!session_.focus || *session_.focus >= drawState_.visibleRows.size()) return 1;
    return drawState_.visibleRows[*session_.focus];
}

void SdlDialogWindow::handle(const SDL_Event& event) {
    ImGui::SetCurrentContext(imgui_);
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (event.type == SDL_KEYDOWN && event.key.windowID == SDL_GetWindowID(window_))
        if (const std::optional<dialog::DialogKey> key = dialogKey(event.key))
            manager_.key(session_, *key, focusedListRows());
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_RESIZED &&
        event.window.windowID == SDL_GetWindowID(window_))
        keepSize(event.window.data1, event.window.data2);
}

// Some window managers resize a window on request whatever its size hints say (icewm does
// for _NET_MOVERESIZE_WINDOW); a dialog without a thick frame takes its size back. A few
// times only, so that a manager insisting on its own size is not fought for ever.
void SdlDialogWindow::keepSize(int width, int height) {
    if (session_.model.description().style & WS_THICKFRAME) return;
    if ((width == width_ && height == height_) || sizeRestores_ >= kSizeRestores) return;
    ++sizeRestores_;
    SDL_SetWindowSize(window_, width_, height_);
}

// Messages posted to the thread go on while the dialog is up, as in any modal loop; the
// layer's keyboard and mouse messages for the dialog are ours to handle, so they are dropped.
void SdlDialogWindow::drainMessages() {
    MSG msg;
    while (!session_.ended && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit is for the program's own loop: pass it on and end the dialog.
            PostQuitMessage(static_cast<int>(msg.wParam));
            session_.ended = true;
            return;
        }
        if (isInputMessage(msg.message) && msg.hwnd &&
            (msg.hwnd == session_.window || parentWindow(msg.hwnd) == session_.window))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void SdlDialogWindow::frame() {
    ImGui::SetCurrentContext(imgui_);
    SDL_GL_MakeCurrent(window_, gl_.context);
    gl_.renderer->newFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    int w = width_, h = height_;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("dialog", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse);
    std::vector<SdlDialogClick> clicks;
    drawSdlDialog(session_, manager_.enabledTest(session_), layout_, drawState_, clicks);
    ImGui::End();
    ImGui::Render();
    clearToFace(w, h);
    gl_.renderer->render(ImGui::GetDrawData());
    SDL_GL_SwapWindow(window_);
    for (const SdlDialogClick& click : clicks) {
        if (session_.ended) break;
        if (click.item >= 0)
            manager_.clickItem(session_, click.control, click.item);
        else
            manager_.click(session_, click.control);
    }
}

void SdlDialogWindow::run() {
    int extraFrames = 2;
    while (!session_.ended) {
        waitForEvents(extraFrames > 0 ? 0 : 500);
        drainMessages();
        std::vector<SDL_Event> events;
        events.swap(events_);
        for (const SDL_Event& event : events) {
            if (session_.ended) break;
            handle(event);
        }
        if (session_.ended) break;
        // ImGui sees a press in one frame and the release in the next: a few frames follow
        // every batch of events.
        extraFrames = events.empty() ? std::max(0, extraFrames - 1) : 3;
        frame();
    }
}

}  // namespace

void runSdlDialog(dialog::DialogManager& manager, dialog::DialogSession& session) {
    SdlDialogWindow window(manager, session);
    if (!window.open()) {
        session.ended = true;
        session.result = -1;
        return;
    }
    window.run();
}

}  // namespace platform_sdl
