// Starting a browser or the WebView2 host on a window's address.
#pragma once

#include <cstddef>
#include <string>

#include "windows/window_record.h"

namespace webwin {

// The requested browser (1: the best one found) on the address; false when none started.
bool browserStart(WebwinWindow &window, const std::string &address, size_t browser);
// The address with the system's default handler.
bool openUrlNative(const std::string &address);
// The WebView2 host window on the address.
bool webviewShow(WebwinWindow &window, const std::string &address);
// The window's WebView2 host takes the stored size (`resize`) or position (`move`); false when
// the window has no host.
bool webviewPlace(WebwinWindow &window, bool resize, bool move);
// The host window of the window's WebView2 host, or null.
void *webviewHostWindow(WebwinWindow &window);

}  // namespace webwin
