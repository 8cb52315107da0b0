// Starting a browser or the WebView2 host on a window's address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "windows/window_record.h"

namespace webwin {

// The requested browser (1: the best one found) on the address; false when none started.
bool browserStart(WebwinWindow &window, const std::string &address, size_t browser);
// The address with the system's default handler.
bool openUrlNative(const std::string &address);
// The WebView2 host window on the address.
bool webviewShow(WebwinWindow &window, const std::string &address);
// The window's WebView2 host takes a new size (keeping its position) or position (keeping its
// size); false, and nothing done, when the window has no open host.
bool webviewResize(WebwinWindow &window, uint32_t width, uint32_t height);
bool webviewMove(WebwinWindow &window, int32_t x, int32_t y);
// The host window's handle (an HWND), null without an open host.
void *webviewWindowHandle(WebwinWindow &window);

}  // namespace webwin
