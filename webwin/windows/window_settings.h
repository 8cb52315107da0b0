// What a show asks of the window settings.
#pragma once

#include "window_record.h"

namespace webwin {

// Centres a new window on the screen when that is still due: before the first show that opens
// a browser or WebView2 host on it. Nothing on screen moves (there is nothing yet).
void placeCentredWhenDue(WebwinWindow &window);

}  // namespace webwin
