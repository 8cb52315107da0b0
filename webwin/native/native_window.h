// The browser process of a shown window.
#pragma once

#include <cstddef>

#include "windows/window_record.h"

namespace webwin {

// The id of the process showing the window: this program's own with the WebView2 host, else the
// browser started for it while that runs, else the process whose command line holds the
// window's address; 0 when none is found.
size_t findBrowserPid(WebwinWindow *window);

}  // namespace webwin
