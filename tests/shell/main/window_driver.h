// Kavlo.exe from the outside, for the tests that drive it: the program started as its own
// process, its windows found and read through window messages (also those whose answers lie in
// its memory: status bar parts, tab labels), and keys and clicks given as a user gives them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

namespace window_driver {

using Clock = std::chrono::steady_clock;

inline const std::wstring kShellFolder = L"Z:" KAVLO_SHELL_DIR_W;
constexpr int kSeconds = 1000;
constexpr UINT kOpenTerminal = 7001, kRunCode = 7002, kNewFile = 1001;
// The editing component's messages this test sends (it stands apart from the shell's headers).
constexpr UINT SCI_GOTOPOS_MESSAGE = 2025, SCI_SELECTIONSTART_MESSAGE = 2143, SCI_SELECTIONEND_MESSAGE = 2145;

// Polls `found` every `period` ms until it gives true or the time is up.
inline bool waitFor(const std::function<bool()> &found, int milliseconds, DWORD period = 20) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < end) {
        if (found()) return true;
        Sleep(period);
    }
    return found();
}

inline std::wstring className(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

inline std::wstring textOf(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(copied);
    return text;
}

inline std::string narrow(const std::wstring &text) {
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// The visible top-level windows of a process.
inline std::vector<HWND> windowsOf(DWORD process) {
    struct Search {
        DWORD process;
        std::vector<HWND> found;
    } search{process, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->process && IsWindowVisible(window)) s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND windowOfClass(DWORD process, const std::wstring &name) {
    for (HWND window : windowsOf(process))
        if (className(window) == name) return window;
    return nullptr;
}

// The visible editing-component window among the tab control's children.
inline HWND visibleEditor(HWND main) {
    HWND tabs = FindWindowExW(main, nullptr, L"SysTabControl32", nullptr);
    for (HWND child = FindWindowExW(tabs, nullptr, L"Scintilla", nullptr); child != nullptr;
         child = FindWindowExW(tabs, child, L"Scintilla", nullptr))
        if (IsWindowVisible(child)) return child;
    return nullptr;
}

struct Box {
    HWND window = nullptr;
    std::wstring caption, text;
};

// A message box of the process, read and then answered with `button`.
inline Box answerBox(DWORD process, int button) {
    Box box;
    if (!waitFor([&] { return (box.window = windowOfClass(process, L"#32770")) != nullptr; }, 30 * kSeconds))
        return box;
    wchar_t caption[256] = L"";
    GetWindowTextW(box.window, caption, 256);
    box.caption = caption;
    box.text = textOf(GetDlgItem(box.window, 0xFFFF));
    PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    return box;
}

class Program {
  public:
    // Starts the program of `folder` with `folder` as its working directory; its printed
    // output goes nowhere.
    explicit Program(const std::wstring &folder) {
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        nowhere_ = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nowhere_;
        startup.hStdOutput = nowhere_;
        startup.hStdError = nowhere_;
        std::wstring commandLine = L"\"" + folder + L"/Kavlo.exe\"";
        started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                                  &startup, &info_) != 0;
    }
    ~Program() {
        if (started_ && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info_.hProcess, 99);
        if (started_) {
            CloseHandle(info_.hThread);
            CloseHandle(info_.hProcess);
        }
        if (nowhere_ != INVALID_HANDLE_VALUE) CloseHandle(nowhere_);
    }
    bool started() const { return started_; }
    DWORD id() const { return info_.dwProcessId; }
    // Whether the process is still running.
    bool alive() const { return started_ && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
    // The exit code, or -1 when the program is still running when the time is up.
    long exitCode(int milliseconds) const {
        if (WaitForSingleObject(info_.hProcess, DWORD(milliseconds)) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        return long(code);
    }

  private:
    HANDLE nowhere_ = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION info_{};
    bool started_ = false;
};

inline void sendKey(WORD key, WCHAR unit, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = unit;
    input.ki.dwFlags = (unit != 0 ? KEYEVENTF_UNICODE : 0) | (up ? KEYEVENTF_KEYUP : 0);
    SendInput(1, &input, sizeof(input));
}

inline void pressKey(WORD key) {
    sendKey(key, 0, false);
    sendKey(key, 0, true);
}

// Keys as a keyboard gives them to the focused window, Enter at the end unless asked not to.
inline void typeKeys(const std::wstring &text, bool enter = true) {
    for (wchar_t unit : text) {
        sendKey(0, unit, false);
        sendKey(0, unit, true);
    }
    if (enter) pressKey(VK_RETURN);
}

inline bool contains(const std::wstring &text, const std::wstring &part) {
    return text.find(part) != std::wstring::npos;
}

// Ctrl with a letter, as a keyboard gives it.
inline void pressCtrl(WORD letter) {
    sendKey(VK_CONTROL, 0, false);
    sendKey(letter, 0, false);
    sendKey(letter, 0, true);
    sendKey(VK_CONTROL, 0, true);
}

// Ctrl with a key and Shift when asked, as a keyboard gives them.
inline void pressCtrlKey(WORD key, bool shift = false) {
    sendKey(VK_CONTROL, 0, false);
    if (shift) sendKey(VK_SHIFT, 0, false);
    sendKey(key, 0, false);
    sendKey(key, 0, true);
    if (shift) sendKey(VK_SHIFT, 0, true);
    sendKey(VK_CONTROL, 0, true);
}

// The memory a process holds of its own (its committed private bytes, which the system counts
// as page-file usage); 0 when it cannot be read.
inline size_t privateBytes(DWORD process) {
    HANDLE handle = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process);
    if (handle == nullptr) return 0;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    const bool read = K32GetProcessMemoryInfo(handle, &counters, sizeof counters) != 0;
    CloseHandle(handle);
    return read ? counters.PagefileUsage : 0;
}

// The clipboard holds `text`, as a copy in another program leaves it.
inline bool setClipboardText(const std::wstring &text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    bool set = false;
    if (block != nullptr) {
        std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t *>(GlobalLock(block)));
        GlobalUnlock(block);
        set = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        if (!set) GlobalFree(block);
    }
    CloseClipboard();
    return set;
}

// A message of the editing component to a window of another process, answered within 5 s.
inline LRESULT sendTo(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
    return LRESULT(result);
}

// The last `bytes` bytes (UTF-8) of an editing component's text in another process, read without
// copying the whole text.
inline std::string textTail(HWND window, size_t bytes) {
    constexpr UINT kGetTextLength = 2183, kGetTextRange = 2162;
    struct Range {
        int32_t min, max;
        char *text;
    };
    const auto length = int64_t(sendTo(window, kGetTextLength));
    const int64_t start = std::max<int64_t>(0, length - int64_t(bytes));
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HANDLE handle = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (handle == nullptr) return "";
    const size_t size = sizeof(Range) + size_t(length - start) + 1;
    auto *remote = static_cast<char *>(VirtualAllocEx(handle, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    std::string text;
    if (remote != nullptr) {
        const Range range{int32_t(start), int32_t(length), remote + sizeof(Range)};
        if (WriteProcessMemory(handle, remote, &range, sizeof range, nullptr)) {
            sendTo(window, kGetTextRange, 0, reinterpret_cast<LPARAM>(remote));
            text.assign(size_t(length - start), '\0');
            if (!ReadProcessMemory(handle, remote + sizeof(Range), text.data(), text.size(), nullptr)) text.clear();
        }
        VirtualFreeEx(handle, remote, 0, MEM_RELEASE);
    }
    CloseHandle(handle);
    return text;
}

inline HWND windowTitled(DWORD process, const std::wstring &title) {
    for (HWND window : windowsOf(process))
        if (className(window) == L"#32770" && textOf(window) == title) return window;
    return nullptr;
}

inline std::string fileBytes(const std::wstring &path) {
    std::string bytes;
    if (FILE *in = _wfopen(path.c_str(), L"rb")) {
        char piece[256];
        for (size_t got; (got = std::fread(piece, 1, sizeof(piece), in)) > 0;) bytes.append(piece, got);
        std::fclose(in);
    }
    return bytes;
}

// A text the window writes into a buffer of its own process (a status bar part, a tab label):
// `fill` prepares the record the message takes, given the text buffer's address there; `ask`
// sends the message with the addresses of the record and of the buffer there.
template <typename Record>
std::wstring remoteText(HWND window, const std::function<void(Record &, wchar_t *)> &fill,
                        const std::function<void(Record *, wchar_t *)> &ask) {
    constexpr size_t kChars = 512;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    HANDLE handle = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (handle == nullptr) return L"";
    const size_t size = sizeof(Record) + kChars * sizeof(wchar_t);
    auto *remote = static_cast<char *>(VirtualAllocEx(handle, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    std::wstring text;
    if (remote != nullptr) {
        Record record{};
        auto *buffer = reinterpret_cast<wchar_t *>(remote + sizeof(Record));
        fill(record, buffer);
        std::vector<wchar_t> local(kChars, L'\0');
        if (WriteProcessMemory(handle, remote, &record, sizeof record, nullptr) &&
            WriteProcessMemory(handle, buffer, local.data(), kChars * sizeof(wchar_t), nullptr)) {
            ask(reinterpret_cast<Record *>(remote), buffer);
            if (ReadProcessMemory(handle, buffer, local.data(), (kChars - 1) * sizeof(wchar_t), nullptr))
                text = local.data();
        }
        VirtualFreeEx(handle, remote, 0, MEM_RELEASE);
    }
    CloseHandle(handle);
    return text;
}

struct NoRecord {};

// Part `part` of a status bar of another process.
inline std::wstring statusPart(HWND bar, int part) {
    return remoteText<NoRecord>(
        bar, [](NoRecord &, wchar_t *) {},
        [&](NoRecord *, wchar_t *buffer) {
            DWORD_PTR result = 0;
            SendMessageTimeoutW(bar, SB_GETTEXTW, WPARAM(part), reinterpret_cast<LPARAM>(buffer),
                                SMTO_ABORTIFHUNG, 5000, &result);
        });
}

// The label of tab `index` of a tab control of another process.
inline std::wstring tabLabel(HWND tabControl, int index) {
    return remoteText<TCITEMW>(
        tabControl,
        [](TCITEMW &item, wchar_t *buffer) {
            item.mask = TCIF_TEXT;
            item.pszText = buffer;
            item.cchTextMax = 511;
        },
        [&](TCITEMW *remote, wchar_t *) {
            DWORD_PTR result = 0;
            SendMessageTimeoutW(tabControl, TCM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(remote),
                                SMTO_ABORTIFHUNG, 5000, &result);
        });
}

inline std::vector<std::wstring> tabLabels(HWND main) {
    HWND tabs = FindWindowExW(main, nullptr, L"SysTabControl32", nullptr);
    std::vector<std::wstring> labels;
    const int count = int(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) labels.push_back(tabLabel(tabs, i));
    return labels;
}

inline HWND statusBarOf(HWND main) {
    return FindWindowExW(main, nullptr, L"msctls_statusbar32", nullptr);
}

// A left click at a point of the window's client area, as the mouse gives it.
inline void click(HWND window, int x, int y) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    SetCursorPos(at.x, at.y);
    INPUT input[2] = {};
    for (INPUT &i : input) i.type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

// The started program's main window once its first tab is there; null when it did not come.
inline HWND mainWindowOf(const Program &program) {
    HWND main = nullptr;
    if (!waitFor([&] { return (main = windowOfClass(program.id(), L"TovrelClass")) != nullptr; },
                 60 * kSeconds))
        return nullptr;
    if (!waitFor([&] { return textOf(main) == L"Untitled Kavlo"; }, 30 * kSeconds)) return nullptr;
    return main;
}

// Opens the terminal (Tools > Terminal) and brings the window to the front; its console.
inline HWND openTerminal(HWND main) {
    PostMessageW(main, WM_COMMAND, kOpenTerminal, 0);
    HWND console = nullptr;
    if (!waitFor(
            [&] { return (console = visibleEditor(main)) != nullptr && contains(textOf(console), L"~# "); },
            30 * kSeconds))
        return nullptr;
    SetForegroundWindow(main);
    waitFor([&] { return GetForegroundWindow() == main; }, 5 * kSeconds);
    return console;
}

// Whether the console's text ends with `end` within the time.
inline bool consoleEndsWith(HWND console, const std::wstring &end, int milliseconds = 30 * kSeconds) {
    return waitFor(
        [&] {
            const std::wstring text = textOf(console);
            return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
        },
        milliseconds);
}

// The program started, its main window there and its terminal open and in front: the start of
// every test that types into the terminal. A test that could not get so far stops in SetUp.
class TerminalTest : public ::testing::Test {
  protected:
    TerminalTest() : kavlo(kShellFolder) {}
    void SetUp() override {
        ASSERT_TRUE(kavlo.started());
        main = mainWindowOf(kavlo);
        ASSERT_NE(main, nullptr) << "no main window titled \"Untitled Kavlo\"";
        console = openTerminal(main);
        ASSERT_NE(console, nullptr) << "the terminal did not open";
    }

    Program kavlo;
    HWND main = nullptr;
    HWND console = nullptr;
};

} // namespace window_driver
