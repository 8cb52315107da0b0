// What a show asks of the window settings.
#pragma once

#include "window_record.h"

namespace webwin {

// Centres a new window on the screen when that is still due: called as a browser or a
// WebView2 host is about to open on it. Nothing on screen moves (there is nothing yet).
void placeCentredWhenDue(WebwinWindow &window);

}  // namespace webwin
