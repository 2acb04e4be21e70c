// The window system under the device: displays, the window behind an HWND, contexts and the
// swap. SDL on the desktop (gl_host_sdl.cpp), the page's canvas in a browser (gl_host_web.cpp).
#pragma once

#include "platform/gl/gl_adapters.h"
#include "platform/gl/gl_dialect.h"

#include <windows.h>

#include <string>
#include <vector>

namespace platform_gl {

// An SDL window on the desktop, the canvas in a browser.
struct HostWindow;

// The window system, held from the first GlSystem to the last; null failure text on success.
bool openHost(std::string& failure) noexcept;
void closeHost() noexcept;
// The displays that report a desktop mode, in the window system's order.
std::vector<GlDisplay> hostDisplays();
bool displayBounds(int display, int& x, int& y, int& width, int& height) noexcept;

// The drawable window of a window made by CreateWindowExA, or null for any other handle.
HostWindow* hostWindowOf(HWND window) noexcept;
// A number telling this window from any made later, and whether it still exists.
unsigned hostWindowId(HostWindow* window) noexcept;
bool hostWindowExists(HostWindow* window, unsigned id) noexcept;
void drawableSize(HostWindow* window, int& width, int& height) noexcept;
void windowPosition(HostWindow* window, int& x, int& y) noexcept;
// The window has the keyboard and is neither minimised nor hidden.
bool windowShowing(HostWindow* window) noexcept;
// Over the whole of the display, as a full-screen device shows.
void placeFullScreen(HostWindow* window, int display) noexcept;
void setSwapInterval(int interval) noexcept;
void swapBuffers(HostWindow* window) noexcept;
// A minimised game asks every pass whether its device is back: a short rest, on the web a
// return to the page so that its events (the tab shown again) come in.
void restWhileLost() noexcept;

// `hidden` hears the window minimised or hidden; `deactivated` hears the program going to
// the background (not another of its windows taking the focus). A few watches at most;
// adding fails when they are taken. Events queued before the watch are not heard.
using HostWatch = void (*)(void* context);
bool watchHiding(HostWindow* window, HostWatch hidden, void* context) noexcept;
void unwatchHiding(HostWatch hidden, void* context) noexcept;
bool watchDeactivation(HostWatch deactivated, void* context) noexcept;
void unwatchDeactivation(HostWatch deactivated, void* context) noexcept;

// A context of `api` current on `window`, or null with the reason.
void* createHostContext(HostWindow* window, GlApi api, std::string& failure) noexcept;
void deleteHostContext(void* context) noexcept;
void makeHostCurrent(HostWindow* window, void* context) noexcept;
void* currentHostContext() noexcept;

// A small hidden window to probe a context on, and its removal; the context current before
// is current again after the removal.
HostWindow* createProbeWindow(std::string& failure) noexcept;
void destroyProbeWindow(HostWindow* window) noexcept;

bool hasGlExtension(const char* name) noexcept;
// 33 for OpenGL 3.3, 30 for ES 3.0.
int glVersion() noexcept;

}  // namespace platform_gl
