// The LaTeX preview: the active document's selection, or its whole text, in a page of the
// browser bridge that typesets it with MathJax. The page, its text and the answers to its two
// requests come from the file handler; the window serves an empty folder of its own, so no
// other file of the machine is reachable through its port. The browser is started off the
// window's thread: the window keeps answering while it starts, or while none is found.
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>

#include "editor_messages.h"
#include "latex_page.h"
#include "text_codec.h"
#include "tovrel.h"
#include "webwin.h"

namespace {

constexpr char kNoContent[] = "// No LaTeX content found in editor.";
constexpr wchar_t kStartingStatus[] = L"LaTeX preview: starting a browser\u2026";
// What happened is told once across the status bar as soon as it is known (status_texts.h),
// until the user moves on; the window goes on answering, and no box comes later to take the
// keys typed meanwhile. The system's handler for addresses still gets the page: it may open a
// browser the bridge does not know.
// How long a show waits for its page: the library's own wait for a browser it started, a few
// seconds for whatever the system's handler for addresses opens (often nothing).
constexpr size_t kLibraryWaitSeconds = 15;
constexpr size_t kHandlerWaitSeconds = 5;
constexpr unsigned kFolderAttempts = 100;

// What the bridge's threads read: the text of the preview (written only while no server of a
// preview runs, the lock keeps that rule from being the only guard), the window that is told
// of a close request, and the preview that request belongs to.
std::mutex g_contentLock;
std::string g_latexContent;
std::atomic<HWND> g_owner{nullptr};
std::atomic<uintptr_t> g_generation{0};

void setLatexContent(const std::string &text) {
    std::lock_guard<std::mutex> hold(g_contentLock);
    g_latexContent = text;
}

// Every answer is a fresh block of the bridge's allocator, which the bridge frees once it has
// written it: requests served at the same time never share a buffer.
const void *latexFileHandler(const char *path, int *length) {
    *length = 0;
    const std::string asked = path == nullptr ? std::string() : std::string(path);
    OutputDebugStringA(("FileHandler: " + asked + "\n").c_str());
    std::optional<std::string> answer;
    {
        std::lock_guard<std::mutex> hold(g_contentLock);
        answer = latexAnswer(asked, g_latexContent);
    }
    if (!answer || answer->size() > size_t(INT_MAX)) return nullptr;
    void *block = webwin_malloc(answer->size());
    if (block == nullptr) return nullptr;
    std::memcpy(block, answer->data(), answer->size());
    *length = int(answer->size());
    if (asked == kLatexClosePath) {
        // The window is destroyed by its owner's thread, after this answer has gone out.
        if (HWND owner = g_owner.load()) PostMessageW(owner, kLatexCloseMessage, WPARAM(g_generation.load()), 0);
    }
    return block;
}

void latexGetContent(WebwinEvent *event) {
    std::lock_guard<std::mutex> hold(g_contentLock);
    webwin_return_string(event, g_latexContent.empty() ? kNoContent : g_latexContent.c_str());
}

void latexCloseWindow(WebwinEvent *event) {
    webwin_close(event->window);
}

// A new, empty folder under the user's temporary folder; empty when none could be made.
std::wstring makePrivateFolder() {
    wchar_t temp[MAX_PATH + 1] = L"";
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return std::wstring();
    for (unsigned attempt = 0; attempt < kFolderAttempts; ++attempt) {
        const std::wstring folder = std::wstring(temp) + L"kavlo-latex-" + std::to_wstring(GetCurrentProcessId()) +
                                    L"-" + std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt);
        // Only a folder made here is used: one that already exists may hold someone's files.
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return std::wstring();
    }
    return std::wstring();
}

} // namespace

void Tovrel::ShowLatexPreview() {
    if (LatexPreviewStarting()) {
        // The browser of the last press is still being started; this press follows it.
        latexAgain = true;
        return;
    }
    if (!OpenLatexWindow()) return;
    const size_t window = latexWindow;
    const uintptr_t generation = latexGeneration;
    // an unpaired surrogate, which no UTF-8 path holds, becomes U+FFFD
    const std::string folder = wstringToUtf8(latexFolder);
    HWND owner = mainWindow.GetHandle();
    SetLatexStatus(kStartingStatus);
    // The shows wait for the page on this thread. A browser the bridge knows gets the library's
    // wait; without one the page goes to the system's handler for addresses, which may open
    // nothing at all: that is given a few seconds only. The second show (which may also try the
    // WebView2 host) follows only a first one that started nothing, so nothing is started twice.
    latexLauncher = std::thread([window, generation, folder, owner] {
        const bool browserFound = webwin_get_best_browser(window) != WEBWIN_ANY_BROWSER;
        if (!browserFound) PostMessageW(owner, kLatexProgressMessage, WPARAM(generation), 0);
        const size_t wait = browserFound ? kLibraryWaitSeconds : kHandlerWaitSeconds;
        webwin_set_timeout(wait);
        const auto start = std::chrono::steady_clock::now();
        bool shown = webwin_show_browser(window, folder.c_str(), WEBWIN_ANY_BROWSER);
        if (!shown && std::chrono::steady_clock::now() - start < std::chrono::seconds(wait)) {
            webwin_set_timeout(kHandlerWaitSeconds);
            shown = webwin_show(window, folder.c_str());
        }
        webwin_set_timeout(kLibraryWaitSeconds);
        PostMessageW(owner, kLatexShownMessage, WPARAM(generation), LPARAM(shown ? 1 : 0));
    });
}

void Tovrel::SetLatexStatus(const std::wstring &text) {
    latexStatus = text;
    UpdateStatusBar();
}

void Tovrel::OnLatexProgress(WPARAM generation) {
    if (uintptr_t(generation) != latexGeneration || !LatexPreviewStarting()) return;
    latexToldNoBrowser = true;
    latexStatus.clear(); // the message says what the start does now
    ShowStatusMessage(previewMessage(PreviewNews::NoBrowser));
}

bool Tovrel::OpenLatexWindow() {
    HWND main = mainWindow.GetHandle();
    if (activeTab < 0 || tabs.empty()) {
        MessageBoxW(main, L"没有活动的标签页!", L"错误", MB_OK | MB_ICONERROR);
        return false;
    }
    HWND editorWindow = GetActiveEditor();
    if (editorWindow == nullptr) return false;
    const GUI::ScintillaPrimitive view = GUI::Scintilla(editorWindow);
    const bool selection = view.Send(SCI_GETSELECTIONSTART) < view.Send(SCI_GETSELECTIONEND);
    latexText = selection ? GUI::SelectedText(view) : GUI::DocumentText(view);
    if (latexText.empty()) {
        MessageBoxW(main, L"编辑器中没有 LaTeX 内容！", L"提示", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The first word comes at once, painted before anything is started; the result follows
    // when it is known (OnLatexShown).
    ShowStatusMessage(previewMessage(PreviewNews::Opening));
    UpdateWindow(statusBar);
    CloseLatexWindow();
    latexWindow = webwin_new_window();
    if (latexWindow == 0) {
        ClearStatusMessage();
        MessageBoxW(main, L"无法创建 Webwin 窗口！", L"错误", MB_OK | MB_ICONERROR);
        return false;
    }
    latexFolder = makePrivateFolder();
    if (latexFolder.empty()) {
        CloseLatexWindow();
        ClearStatusMessage();
        MessageBoxW(main, L"无法创建 LaTeX 预览的临时文件夹！", L"错误", MB_OK | MB_ICONERROR);
        return false;
    }
    ++latexGeneration;
    latexToldNoBrowser = false;
    g_generation = latexGeneration;
    g_owner = main;
    setLatexContent(latexText);
    webwin_bind(latexWindow, "get_latex_content", latexGetContent);
    webwin_bind(latexWindow, "close_latex_window", latexCloseWindow);
    webwin_set_file_handler(latexWindow, latexFileHandler);
    webwin_set_event_blocking(latexWindow, true);
    return true;
}

void Tovrel::CloseLatexWindow() {
    if (latexWindow != 0) webwin_destroy(latexWindow);
    latexWindow = 0;
    // Removed only while empty: whatever someone put there is not ours to delete.
    if (!latexFolder.empty()) RemoveDirectoryW(latexFolder.c_str());
    latexFolder.clear();
}

void Tovrel::OnLatexShown(WPARAM generation, LPARAM shown) {
    if (latexLauncher.joinable()) latexLauncher.join();
    const bool current = uintptr_t(generation) == latexGeneration && latexWindow != 0;
    // A page that was not shown is told of once: that no browser is installed (said already,
    // and perhaps read and passed by), or that the browser did not open the page.
    SetLatexStatus(std::wstring());
    if (current && shown == 0 && !latexToldNoBrowser) ShowStatusMessage(previewMessage(PreviewNews::NotOpened));
    if (current && shown != 0) ShowStatusMessage(previewMessage(PreviewNews::Opened));
    if (current && (shown == 0 || latexCloseWanted)) CloseLatexWindow();
    latexCloseWanted = false;
    if (latexAgain) {
        latexAgain = false;
        ShowLatexPreview();
    }
}

void Tovrel::OnLatexCloseRequest(WPARAM generation) {
    if (uintptr_t(generation) != latexGeneration || latexWindow == 0) return;
    if (LatexPreviewStarting()) {
        latexCloseWanted = true;
        return;
    }
    CloseLatexWindow();
}
