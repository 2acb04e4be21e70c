// The page's events for the desktop layer: keys, mouse and wheel go to DirectInput, focus and
// visibility decide whether the page is in front.
#pragma once

#include <windows.h>

namespace platform_web {

// Installs the page's event handlers; the first window made calls it.
void listenToPage() noexcept;
// An exclusive mouse locks the pointer to the canvas (the page grants it on a click).
void setMouseCaptured(bool captured) noexcept;
// The page went to the background or came back: the activation moves (web_windows.cpp).
void pageFrontChanged(bool front) noexcept;
// A frame went to the page since the last return to the browser.
bool framePending() noexcept;

}  // namespace platform_web
