// The window-setting exports on windows that were never shown: what each stores, the bounds of
// size and position, centring, and the page's window drag.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "webwin.h"
#include "windows/lifecycle.h"
#include "windows/window_record.h"
#include "windows/window_settings.h"

using webwin::WebwinWindow;
using webwin::windowOf;

namespace {

// Owns one window for the length of a test and destroys it when the test leaves scope. record()
// dereferences without a check, so it is used only after the id has proved valid.
struct Window {
    size_t id = webwin_new_window();
    WebwinWindow &record() { return *windowOf(id); }
    ~Window() { webwin_destroy(id); }
};

}  // namespace

// The accepted range runs from 100 to 3840 wide and from 100 to 2160 high, inclusive at both ends,
// and each bound is tested one step beyond.
TEST(WindowSettings, SizeAndMinimumSizeBounds) {
    const struct {
        unsigned width, height;
        bool accepted;
    } cases[] = {
        {100, 100, true}, {3840, 2160, true}, {1024, 768, true}, {99, 600, false},  {3841, 600, false},
        {800, 99, false}, {800, 2161, false}, {0, 0, false},     {UINT_MAX, 600, false},
    };
    Window window;
    ASSERT_NE(window.id, 0u);
    WebwinWindow &record = window.record();
    // A new window starts at 800 × 600.
    EXPECT_EQ(record.width, 800u);
    EXPECT_EQ(record.height, 600u);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Each case first stores known accepted values, so a refused case can be seen to leave 500
        // × 400 and 300 × 200 in place.
        webwin_set_size(window.id, 500, 400);
        webwin_set_minimum_size(window.id, 300, 200);
        webwin_set_size(window.id, c.width, c.height);
        webwin_set_minimum_size(window.id, c.width, c.height);
        // a refused size only clears its flag: the stored one stays for a WebView2 host
        EXPECT_EQ(record.size_set, c.accepted);
        EXPECT_EQ(record.width, c.accepted ? c.width : 500u);
        EXPECT_EQ(record.height, c.accepted ? c.height : 400u);
        EXPECT_EQ(record.min_size_set, c.accepted);
        EXPECT_EQ(record.min_width, c.accepted ? c.width : 300u);
        EXPECT_EQ(record.min_height, c.accepted ? c.height : 200u);
    }
}

// Positions are accepted from 0 to 3000 on x and from 0 to 1800 on y, inclusive.
TEST(WindowSettings, PositionBoundsAndTheWindowDrag) {
    const struct {
        unsigned x, y;
        bool accepted;
    } cases[] = {
        {0, 0, true}, {3000, 1800, true}, {3001, 0, false}, {0, 1801, false}, {UINT_MAX, 10, false},
    };
    Window window;
    WebwinWindow &record = window.record();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // Setting 7, 9 first lets a refused case show that the old coordinates survive while the
        // flag clears.
        webwin_set_position(window.id, 7, 9);
        webwin_set_position(window.id, c.x, c.y);
        EXPECT_EQ(record.position_set, c.accepted);
        EXPECT_EQ(record.x, c.accepted ? c.x : 7u);
        EXPECT_EQ(record.y, c.accepted ? c.y : 9u);
    }
    // the page's drag moves the window through the same setter; a negative coordinate is refused
    webwin::moveWindow(record, 20, 30);
    EXPECT_TRUE(record.position_set);
    EXPECT_EQ(record.x, 20u);
    EXPECT_EQ(record.y, 30u);
    // A refused drag clears position_set but leaves the earlier x in the record.
    webwin::moveWindow(record, -1, 30);
    EXPECT_FALSE(record.position_set);
    EXPECT_EQ(record.x, 20u);
}

TEST(WindowSettings, CentringAgainstTheScreen) {
    Window window;
    WebwinWindow &record = window.record();
    // Off Windows both sizes stay 0, so the test takes the branch with no screen.
    int screenWidth = 0, screenHeight = 0;
#ifdef _WIN32
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    screenHeight = GetSystemMetrics(SM_CYSCREEN);
#endif
    webwin_set_center(window.id);
    if (screenWidth < 800 || screenHeight < 600) {
        // no screen to centre on: no position
        EXPECT_FALSE(record.position_set);
        return;
    }
    EXPECT_TRUE(record.position_set);
    // On a 1920 × 1080 screen, for example, the 800 × 600 window is placed at 560, 240.
    EXPECT_EQ(record.x, static_cast<unsigned>(screenWidth - 800) / 2);
    EXPECT_EQ(record.y, static_cast<unsigned>(screenHeight - 600) / 2);
    // a size never set counts as 800 x 600 and is stored so
    record.width = 0;
    record.height = 0;
    webwin_set_center(window.id);
    EXPECT_EQ(record.width, 800u);
    EXPECT_EQ(record.height, 600u);
    // wider than the screen: no position at all rather than one off the screen's left
    record.width = static_cast<uint32_t>(screenWidth) + 2;
    webwin_set_center(window.id);
    EXPECT_FALSE(record.position_set);
}

TEST(WindowSettings, ANewWindowIsCentredByTheShowThatOpensIt) {
    int screenWidth = 0, screenHeight = 0;
#ifdef _WIN32
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    screenHeight = GetSystemMetrics(SM_CYSCREEN);
#endif
    // The screen must hold the 1000 × 700 case, or none of the centred cases are placed.
    const bool screen = screenWidth >= 1000 && screenHeight >= 700;
    const struct {
        const char *what;
        void (*settings)(size_t id);
        bool placed;
        unsigned x, y;  // with a screen; none without
    } cases[] = {
        {"nothing set", [](size_t) {}, screen, (screenWidth - 800u) / 2, (screenHeight - 600u) / 2},
        // the size the window has when it is shown
        {"a size", [](size_t id) { webwin_set_size(id, 1000, 700); }, screen, (screenWidth - 1000u) / 2,
         (screenHeight - 700u) / 2},
        {"a position", [](size_t id) { webwin_set_position(id, 40, 50); }, true, 40, 50},
        // a refused position leaves none, as it would leave a centred one
        {"a refused position", [](size_t id) { webwin_set_position(id, 3001, 0); }, false, 0, 0},
    };
    for (const auto &c : cases) {
        Window window;
        WebwinWindow &record = window.record();
        // made without asking the screen: no position until a show opens the window
        EXPECT_FALSE(record.position_set) << c.what;
        c.settings(window.id);
        // Centring happens only when no position has been chosen. A refused position also stops
        // it, as the last case shows.
        webwin::placeCentredWhenDue(record);
        EXPECT_EQ(record.position_set, c.placed) << c.what;
        if (c.placed) {
            EXPECT_EQ(record.x, c.x) << c.what;
            EXPECT_EQ(record.y, c.y) << c.what;
        }
        // placed once: a later show keeps what the window has
        webwin_set_size(window.id, 500, 400);
        const uint32_t x = record.x;
        webwin::placeCentredWhenDue(record);
        EXPECT_EQ(record.x, x) << c.what;
    }
}

TEST(WindowSettings, ModesTextsAndRuntime) {
    Window window;
    WebwinWindow &record = window.record();
    EXPECT_TRUE(record.resizable);
    webwin_set_kiosk(window.id, true);
    webwin_set_hide(window.id, true);
    webwin_set_frameless(window.id, true);
    webwin_set_transparent(window.id, true);
    webwin_set_resizable(window.id, false);
    EXPECT_TRUE(record.kiosk && record.hide && record.frameless && record.transparent);
    EXPECT_FALSE(record.resizable);
    // The record keeps the inverse of the flag that was passed.
    webwin_set_high_contrast(window.id, false);
    EXPECT_TRUE(record.disable_high_contrast);
    webwin_set_high_contrast(window.id, true);
    EXPECT_FALSE(record.disable_high_contrast);

    webwin_set_proxy(window.id, "http://127.0.0.1:3128");
    EXPECT_TRUE(record.has_proxy);
    EXPECT_EQ(record.proxy, "http://127.0.0.1:3128");
    // An empty string and a null pointer both clear the proxy and leave its text empty.
    for (const char *none : {"", static_cast<const char *>(nullptr)}) {
        webwin_set_proxy(window.id, none);
        EXPECT_FALSE(record.has_proxy);
        EXPECT_EQ(record.proxy, "");
    }
    webwin_set_custom_parameters(window.id, "--lang=de");
    EXPECT_EQ(record.custom_parameters, "--lang=de");
    webwin_set_custom_parameters(window.id, nullptr);
    EXPECT_EQ(record.custom_parameters, "");

    const struct {
        size_t given, stored;
    } runtimes[] = {{RUNTIME_DENO, RUNTIME_DENO}, {RUNTIME_NODE, RUNTIME_NODE}, {RUNTIME_BUN, RUNTIME_BUN},
                    {4, RUNTIME_NONE},            {RUNTIME_NONE, RUNTIME_NONE}, {SIZE_MAX, RUNTIME_NONE}};
    for (const auto &r : runtimes) {
        // Node is set first, so a refused value is seen to overwrite it with RUNTIME_NONE rather
        // than leave Node in place.
        webwin_set_runtime(window.id, RUNTIME_NODE);
        webwin_set_runtime(window.id, r.given);
        EXPECT_EQ(record.runtime, r.stored) << r.given;
    }
}

TEST(WindowSettings, WindowsThatDoNotExistAreLeftAlone) {
    // None of these ids belongs to a window here. Every setter must return quietly, and the
    // getters must report null or 0.
    for (size_t id : {size_t{0}, size_t{9999}, size_t{65535}, SIZE_MAX}) {
        webwin_set_size(id, 500, 500);
        webwin_set_minimum_size(id, 500, 500);
        webwin_set_position(id, 5, 5);
        webwin_set_center(id);
        webwin_set_kiosk(id, true);
        webwin_set_proxy(id, "x");
        webwin_set_custom_parameters(id, "x");
        webwin_set_runtime(id, RUNTIME_DENO);
        webwin_focus(id);
        EXPECT_EQ(webwin_get_hwnd(id), nullptr);
        EXPECT_EQ(webwin_get_child_process_id(id), 0u);
        EXPECT_EQ(webwin_get_parent_process_id(id), 0u);
    }
}
