// The native side of a shown window: the browser's process, its top-level window, bringing it
// to the front. The browser is the process the library started for the window while it runs;
// one that handed the page to an instance already running (and ended) is found by the
// window's address in the processes' command lines.
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "browsers/browser_launch.h"
#include "frame/library_state.h"
#include "native_window.h"
#include "portable/native_texts.h"
#include "process/hidden_process.h"
#include "webview/webview.h"
#include "webwin.h"
#include "windows/window_record.h"

namespace webwin {
namespace {

// wmic and PowerShell take longer than a command that ends at once.
constexpr unsigned kSearchMs = 5000;

size_t ownProcessId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<size_t>(getpid());
#endif
}

#ifdef _WIN32
struct FocusSearch {
    DWORD pid;
    bool found;
};

BOOL CALLBACK focusWindowEnum(HWND hwnd, LPARAM data) {
    auto *search = reinterpret_cast<FocusSearch *>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->pid || !IsWindowVisible(hwnd)) return TRUE;
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    SetForegroundWindow(hwnd);
    search->found = true;
    return FALSE;
}
#endif

}  // namespace

size_t findBrowserPid(WebwinWindow *window) {
    if (window == nullptr) return 0;
    if (webviewHosted(*window)) return ownProcessId();
    if (const unsigned long started = browserProcessId(*window)) return started;
    if (webviewInUse()) return ownProcessId();
    std::string address;
    {
        Guard guard(lockOf(http_lock));  // a show writes the address under it
        address = window->url;
    }
    const std::string wmic = wmicSearchCommand(address);
    if (wmic.empty()) return 0;
    std::string output;
    runCommandLineCapture(wmic, output, kSearchMs);
    if (output.empty()) return 0;
    if (output.find("is not recognized") == std::string::npos) return pidFromProcessList(output, address);
    runCommandLineCapture(powershellSearchCommand(address), output, kSearchMs);
    unsigned long long pid = 0;
    return leadingNumber(output, pid) && pid <= 0xFFFFFFFFull ? static_cast<size_t>(pid) : 0;
}

}  // namespace webwin

using namespace webwin;

extern "C" void *webwin_win32_get_hwnd(size_t id) {
    if (!enter()) return nullptr;
    WebwinWindow *window = windowOf(id);
    if (window == nullptr) return nullptr;
    if (webviewHosted(*window)) return webviewWindowHandle(*window);
#ifdef _WIN32
    const size_t pid = findBrowserPid(window);
    if (pid == 0) return nullptr;
    HWND hwnd = nullptr;
    for (int walked = 0; walked < 10000; ++walked) {
        hwnd = FindWindowExW(nullptr, hwnd, nullptr, nullptr);
        if (hwnd == nullptr) return nullptr;
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner == pid) return hwnd;
    }
#endif
    return nullptr;
}

extern "C" void *webwin_get_hwnd(size_t id) { return webwin_win32_get_hwnd(id); }

extern "C" void webwin_focus(size_t id) {
    if (!enter()) return;
    WebwinWindow *window = windowOf(id);
    if (window == nullptr) return;
#ifdef _WIN32
    if (webviewHosted(*window)) {
        HWND hwnd = static_cast<HWND>(webwin_win32_get_hwnd(id));
        if (hwnd == nullptr) return;
        ShowWindow(hwnd, SW_RESTORE);
        SetForegroundWindow(hwnd);
        SetFocus(hwnd);
        return;
    }
    const size_t pid = findBrowserPid(window);
    if (pid == 0) return;
    FocusSearch search{static_cast<DWORD>(pid), false};
    EnumWindows(focusWindowEnum, reinterpret_cast<LPARAM>(&search));
#endif
}

extern "C" size_t webwin_get_child_process_id(size_t id) {
    if (!enter()) return 0;
    return findBrowserPid(windowOf(id));
}

extern "C" size_t webwin_get_parent_process_id(size_t id) {
    if (!enter() || windowOf(id) == nullptr) return 0;
    return ownProcessId();
}
