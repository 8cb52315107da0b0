// Browsers and the WebView2 host are not built yet: every launch answers here, in one place.
#include "browser_launch.h"
#include "frame/library_state.h"

namespace webwin {
namespace {

void notAvailable() { logError("starting a browser is not available yet"); }

}  // namespace

bool browserStart(WebwinWindow &, const std::string &, size_t) {
    notAvailable();
    return false;
}

bool openUrlNative(const std::string &) { return false; }

bool webviewShow(WebwinWindow &, const std::string &) { return false; }

bool webviewResize(WebwinWindow &, uint32_t, uint32_t) { return false; }

bool webviewMove(WebwinWindow &, int32_t, int32_t) { return false; }

void *webviewWindowHandle(WebwinWindow &) { return nullptr; }

}  // namespace webwin
