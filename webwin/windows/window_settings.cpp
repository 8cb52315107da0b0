// How a window is to appear: size, minimum size, position, the browser's modes, proxy, extra
// parameters and the script runtime. Size and position also act on a window already on screen.
#include <cstdio>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#endif

#include "frame/library_state.h"
#include "webview/webview.h"
#include "webwin.h"
#include "window_record.h"
#include "window_settings.h"

namespace webwin {
namespace {

bool sizeAccepted(unsigned width, unsigned height) {
    return width >= 100 && width <= 3840 && height >= 100 && height <= 2160;
}

bool positionAccepted(unsigned x, unsigned y) { return x <= 3000 && y <= 1800; }

// The window of a setter, or null when there is none or the library exits.
WebwinWindow *settable(size_t id) { return enter() ? windowOf(id) : nullptr; }

void runFormatted(size_t id, const char *format, unsigned a, unsigned b) {
    char script[128];
    std::snprintf(script, sizeof script, format, a, b);
    webwin_run(id, script);
}

// A text setting: a copy, none for a null or empty text.
std::string copyOf(const char *text) { return textArgument(text); }

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The primary screen in pixels; none where there is no such screen.
ScreenSize screenSize() {
#ifdef _WIN32
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
#else
    return {};
#endif
}

struct Position {
    unsigned x = 0;
    unsigned y = 0;
};

// The centred position of the window on the screen (a size never set counts as 800 x 600 and
// is stored so); none without a screen.
std::optional<Position> centred(WebwinWindow &window) {
    const ScreenSize screen = screenSize();
    if (window.width == 0) window.width = 800;
    if (window.height == 0) window.height = 600;
    if (screen.width < 100 || screen.height < 100 || window.width < 100 || window.height < 100) return std::nullopt;
    // Unsigned on purpose: a window larger than the screen gives a position that is refused.
    return Position{(static_cast<unsigned>(screen.width) - window.width) / 2,
                    (static_cast<unsigned>(screen.height) - window.height) / 2};
}

}  // namespace

void placeCentredWhenDue(WebwinWindow &window) {
    if (!window.centre_due) return;
    window.centre_due = false;
    const auto position = centred(window);
    if (!position || !positionAccepted(position->x, position->y)) return;
    window.x = position->x;
    window.y = position->y;
    window.position_set = true;
}

}  // namespace webwin

using namespace webwin;

extern "C" void webwin_set_size(size_t id, unsigned int width, unsigned int height) {
    WebwinWindow *window = settable(id);
    if (window == nullptr) return;
    if (!sizeAccepted(width, height)) {
        window->size_set = false;
        return;
    }
    window->width = width;
    window->height = height;
    window->size_set = true;
    if (!webviewResize(*window, width, height)) runFormatted(id, "window.resizeTo(%u, %u);", width, height);
}

extern "C" void webwin_set_minimum_size(size_t id, unsigned int width, unsigned int height) {
    WebwinWindow *window = settable(id);
    if (window == nullptr) return;
    if (!sizeAccepted(width, height)) {
        window->min_size_set = false;
        return;
    }
    window->min_width = width;
    window->min_height = height;
    window->min_size_set = true;
}

extern "C" void webwin_set_position(size_t id, unsigned int x, unsigned int y) {
    WebwinWindow *window = settable(id);
    if (window == nullptr) return;
    // The program's own position, or its refusal, takes the place of the centring still due.
    window->centre_due = false;
    if (!positionAccepted(x, y)) {
        window->position_set = false;
        return;
    }
    window->x = x;
    window->y = y;
    window->position_set = true;
    // Before any window was shown there is nothing on screen to move.
    if (!state().servers_started) return;
    if (!webviewMove(*window, static_cast<int32_t>(x), static_cast<int32_t>(y))) {
        runFormatted(id, "window.moveTo(%u, %u);", x, y);
    }
}

extern "C" void webwin_set_center(size_t id) {
    WebwinWindow *window = settable(id);
    if (window == nullptr) return;
    if (const auto position = centred(*window)) webwin_set_position(id, position->x, position->y);
}

extern "C" void webwin_set_kiosk(size_t id, bool status) {
    if (WebwinWindow *window = settable(id)) window->kiosk = status;
}

extern "C" void webwin_set_hide(size_t id, bool status) {
    if (WebwinWindow *window = settable(id)) window->hide = status;
}

extern "C" void webwin_set_frameless(size_t id, bool status) {
    if (WebwinWindow *window = settable(id)) window->frameless = status;
}

extern "C" void webwin_set_transparent(size_t id, bool status) {
    if (WebwinWindow *window = settable(id)) window->transparent = status;
}

extern "C" void webwin_set_resizable(size_t id, bool status) {
    if (WebwinWindow *window = settable(id)) window->resizable = status;
}

extern "C" void webwin_set_high_contrast(size_t id, bool status) {
    if (WebwinWindow *window = settable(id)) window->disable_high_contrast = !status;
}

extern "C" void webwin_set_proxy(size_t id, const char *proxy_server) {
    WebwinWindow *window = settable(id);
    if (window == nullptr) return;
    window->proxy = copyOf(proxy_server);
    window->has_proxy = !window->proxy.empty();
}

extern "C" void webwin_set_custom_parameters(size_t id, const char *params) {
    if (WebwinWindow *window = settable(id)) window->custom_parameters = copyOf(params);
}

extern "C" void webwin_set_runtime(size_t id, size_t runtime) {
    WebwinWindow *window = settable(id);
    if (window == nullptr) return;
    window->runtime =
        runtime == RUNTIME_DENO || runtime == RUNTIME_NODE || runtime == RUNTIME_BUN ? runtime : size_t{RUNTIME_NONE};
}
