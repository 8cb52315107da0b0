// A program that uses the bridge as an application would, driven line by line from its
// standard input by the HTTP and browser tests; every command answers one line.
#include <webwin.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#else
#include <unistd.h>
#endif

namespace {

// Threads of this process: a destroyed window must leave none behind.
size_t threadCount() {
#ifdef _WIN32
    size_t count = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    }
    CloseHandle(snapshot);
    return count;
#else
    size_t count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
#endif
}

void logger(size_t level, const char *text, void *) { std::fprintf(stderr, "log %zu %s", level, text); }

// Answers "/hello.txt" itself with a whole answer in a block of the library; nothing else.
const void *fileHandler(const char *path, int *length) {
    if (std::strcmp(path, "/hello.txt") != 0) return nullptr;
    static const char answer[] =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 14\r\nConnection: close\r\n\r\n"
        "from handler\r\n";
    void *block = webwin_malloc(sizeof answer - 1);
    std::memcpy(block, answer, sizeof answer - 1);
    *length = static_cast<int>(sizeof answer - 1);
    return block;
}

// A file handler of asynchronous mode: "/later.txt" is answered from another thread a moment
// after the handler returned, by the road the mode names ("http": webwin_return_http with a
// text; "block": webwin_interface_set_response_file_handler with a block of the library;
// "wrongid": an answer to a window that does not exist; "never": none). Every other path is
// answered at once with no answer, so the root folder serves it.
std::atomic<int> g_later_mode{0};
const char *const kLaterModes[] = {"http", "block", "wrongid", "never"};

std::string answerText(const std::string &body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

const void *laterHandler(size_t window, const char *path, int *) {
    if (std::strcmp(path, "/later.txt") != 0) {
        webwin_return_http(window, nullptr, 0);
        return nullptr;
    }
    const int mode = g_later_mode.load();
    std::thread([window, mode] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (mode == 0) {
            webwin_return_http(window, answerText("later by http").c_str(), 0);
        } else if (mode == 1) {
            const std::string text = answerText("later in a block");
            void *block = webwin_malloc(text.size());
            std::memcpy(block, text.data(), text.size());
            webwin_interface_set_response_file_handler(window, block, static_cast<int>(text.size()));
        } else if (mode == 2) {
            webwin_return_http(window + 1000, answerText("lost").c_str(), 0);
        }
    }).detach();
    return nullptr;
}

// What the handlers saw, one line an event, until the tests read it.
std::mutex g_events_mutex;
std::vector<std::string> g_events;

void note(const std::string &line) {
    std::lock_guard<std::mutex> guard(g_events_mutex);
    g_events.push_back(line);
}

std::string takeEvents() {
    std::lock_guard<std::mutex> guard(g_events_mutex);
    std::string all;
    for (const std::string &line : g_events) all += (all.empty() ? "" : ";") + line;
    g_events.clear();
    return all.empty() ? "-" : all;
}

// A getter's text, empty for the null of an event whose window has gone.
std::string text(const char *value) { return value == nullptr ? std::string() : value; }

// Answers the count of arguments, then each argument and its size: "2:abc(3)|(0)".
void echo(WebwinEvent *e) {
    std::string answer = std::to_string(webwin_get_count(e)) + ":";
    for (size_t i = 0; i < webwin_get_count(e); ++i) {
        if (i > 0) answer += "|";
        answer += std::string(webwin_get_string_at(e, i), webwin_get_size_at(e, i));
        answer += "(" + std::to_string(webwin_get_size_at(e, i)) + ")";
    }
    webwin_return_string(e, answer.c_str());
}

void counter(WebwinEvent *e) {
    static std::mutex mutex;
    static long long count = 0;
    std::lock_guard<std::mutex> guard(mutex);
    webwin_return_int(e, ++count);
}

const char *const kEventNames[] = {"disconnected", "connected", "click", "navigation", "call"};

void allEvents(WebwinEvent *e) {
    std::string line = e->event_type < 5 ? kEventNames[e->event_type] : "?";
    line += ":" + std::string(e->element);
    if (e->event_type == EVENT_NAVIGATION) line += ":" + std::string(webwin_get_string(e));
    note(line);
    webwin_return_string(e, "seen");  // in asynchronous mode the event waits for an answer
}

// Answers from another thread a moment later (asynchronous mode keeps the event alive until then).
void slow(WebwinEvent *e) {
    std::thread([e] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        webwin_return_string(e, "slow answer");
    }).detach();
}

void late(WebwinEvent *e) { webwin_return_string(e, ("late:" + text(webwin_get_string(e))).c_str()); }

// A bound handler that runs a script in its own page and answers with what it gave.
void askPage(WebwinEvent *e) {
    char buffer[64];
    const bool done = webwin_script_client(e, webwin_get_string(e), 5, buffer, sizeof buffer);
    webwin_return_string(e, (std::string(done ? "1 " : "0 ") + buffer).c_str());
}

// Shows its argument to the page that called (directly, or by window id and event number).
void showClient(WebwinEvent *e) { webwin_return_bool(e, webwin_show_client(e, webwin_get_string(e))); }

void interfaceShowClient(WebwinEvent *e) {
    webwin_return_bool(e, webwin_interface_show_client(e->window, e->event_number, webwin_get_string(e)));
}

// Raw bytes of a known pattern, so the page can check every one.
std::vector<char> pattern(size_t size) {
    std::vector<char> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// The one-client members, each reached by its plain form (bound as "<name>_client") and by its
// interface form ("i<name>_client"); the call's argument is the script, address or raw size.
struct ClientAction {
    const char *name;
    void (*plain)(WebwinEvent *e, const char *argument);
    void (*by_number)(size_t window, size_t number, const char *argument);
};

std::string scriptAnswer(bool done, const char *buffer) { return std::string(done ? "1 " : "0 ") + buffer; }

const ClientAction kClientActions[] = {
    {"run", [](WebwinEvent *e, const char *a) { webwin_run_client(e, a); },
     [](size_t w, size_t n, const char *a) { webwin_interface_run_client(w, n, a); }},
    {"raw",
     [](WebwinEvent *e, const char *a) {
         const std::vector<char> bytes = pattern(std::strtoul(a, nullptr, 10));
         webwin_send_raw_client(e, "gotRaw", bytes.data(), bytes.size());
     },
     [](size_t w, size_t n, const char *a) {
         const std::vector<char> bytes = pattern(std::strtoul(a, nullptr, 10));
         webwin_interface_send_raw_client(w, n, "gotRaw", bytes.data(), bytes.size());
     }},
    {"navigate", [](WebwinEvent *e, const char *a) { webwin_navigate_client(e, a); },
     [](size_t w, size_t n, const char *a) { webwin_interface_navigate_client(w, n, a); }},
    {"close", [](WebwinEvent *e, const char *) { webwin_close_client(e); },
     [](size_t w, size_t n, const char *) { webwin_interface_close_client(w, n); }},
    // a script with an answer (2 seconds at most) answers the call itself
    {"script",
     [](WebwinEvent *e, const char *a) {
         char buffer[64];
         webwin_return_string(e, scriptAnswer(webwin_script_client(e, a, 2, buffer, sizeof buffer), buffer).c_str());
     },
     [](size_t w, size_t n, const char *a) {
         char buffer[64];
         const bool done = webwin_interface_script_client(w, n, a, 2, buffer, sizeof buffer);
         webwin_interface_set_response(w, n, scriptAnswer(done, buffer).c_str());
     }},
};

const ClientAction *clientAction(std::string_view bound) {
    if (!bound.empty() && bound.front() == 'i') bound.remove_prefix(1);
    for (const ClientAction &action : kClientActions) {
        if (bound == std::string(action.name) + "_client") return &action;
    }
    return nullptr;
}

void plainClientAction(WebwinEvent *e) {
    if (const ClientAction *action = clientAction(e->element)) {
        action->plain(e, text(webwin_get_string(e)).c_str());
    }
}

// The last event an interface handler saw, for a call after it returned.
std::atomic<size_t> g_interface_window{0}, g_interface_number{0};

// An interface handler: notes what it receives; "iprobe" answers what the getters read of its
// four arguments, the one-client names act.
void interfaceHandler(size_t window, size_t type, char *element, size_t number, size_t bind) {
    g_interface_window = window;
    g_interface_number = number;
    const std::string name = element;
    note("i:" + std::to_string(window) + ":" + std::to_string(type) + ":" + name + ":" + std::to_string(number) + ":" +
         std::to_string(bind));
    if (name == "iprobe") {
        char real[32];
        std::snprintf(real, sizeof real, "%g", webwin_interface_get_float_at(window, number, 1));
        const std::string answer = std::to_string(webwin_interface_get_int_at(window, number, 0)) + "|" + real + "|" +
                                   (webwin_interface_get_bool_at(window, number, 2) ? "1" : "0") + "|" +
                                   std::to_string(webwin_interface_get_size_at(window, number, 3)) + "|" +
                                   text(webwin_interface_get_string_at(window, number, 3));
        webwin_interface_set_response(window, number, answer.c_str());
        return;
    }
    if (const ClientAction *action = clientAction(name)) {
        action->by_number(window, number, text(webwin_interface_get_string_at(window, number, 0)).c_str());
        return;
    }
    webwin_interface_set_response(window, number, "seen");  // in asynchronous mode the event waits for an answer
}

// The getter and answer rules: the first argument names the pair, the second is read.
void rules(WebwinEvent *e) {
    static const std::map<std::string, void (*)(WebwinEvent *)> table = {
        {"bool", [](WebwinEvent *x) { webwin_return_bool(x, webwin_get_bool_at(x, 1)); }},
        {"int", [](WebwinEvent *x) { webwin_return_int(x, webwin_get_int_at(x, 1)); }},
        {"float", [](WebwinEvent *x) { webwin_return_float(x, webwin_get_float_at(x, 1)); }},
        {"string", [](WebwinEvent *x) { webwin_return_string(x, webwin_get_string_at(x, 1)); }},
    };
    const auto rule = table.find(text(webwin_get_string_at(e, 0)));
    if (rule != table.end()) rule->second(e);
}

// A handler that holds its event until the test releases it.
std::mutex g_gate_mutex;
std::condition_variable g_gate;
int g_permits = 0;

void hold(WebwinEvent *e) {
    note("held");
    std::unique_lock<std::mutex> lock(g_gate_mutex);
    g_gate.wait(lock, [] { return g_permits > 0; });
    --g_permits;
    webwin_return_string(e, "held");
}

// An element's own handler, beside the all-events one.
void noteOwn(WebwinEvent *e) { note("own:" + std::string(e->element) + ":" + std::to_string(e->event_type)); }

#ifdef _WIN32
std::wstring wide(const std::string &text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), length);
    out.resize(out.size() - 1);
    return out;
}

// Registers a browser where the bridge looks: "App Paths\<exe>" under HKCU or HKLM; value "-"
// is the key's default value.
const wchar_t *const kAppPaths = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

bool registerBrowser(const std::string &root, const std::string &exe, const std::string &value,
                     const std::string &data) {
    const std::wstring key = kAppPaths + wide(exe);
    const std::wstring name = value == "-" ? L"" : wide(value);
    const std::wstring text = wide(data);
    return RegSetKeyValueW(root == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, key.c_str(), name.c_str(), REG_SZ,
                           text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

void unregisterBrowsers() {
    for (const wchar_t *exe : {L"chrome.exe", L"firefox.exe", L"msedge.exe", L"brave.exe", L"vivaldi.exe",
                               L"epic.exe", L"browser.exe"}) {
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) RegDeleteTreeW(root, (kAppPaths + std::wstring(exe)).c_str());
    }
}

// Starts a program (a decoy the bridge must leave alone); its process id, 0 when it did not start.
std::vector<HANDLE> g_started;

unsigned long startProgram(const std::string &line) {
    std::wstring command = wide(line);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &info)) {
        return 0;
    }
    CloseHandle(info.hThread);
    g_started.push_back(info.hProcess);
    return info.dwProcessId;
}

bool processAlive(unsigned long pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return false;
    const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return alive;
}

void endStarted() {
    for (HANDLE process : g_started) {
        TerminateProcess(process, 0);
        CloseHandle(process);
    }
    g_started.clear();
}

std::string narrow(const std::wstring &wide) {
    if (wide.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                        nullptr);
    return text;
}

std::wstring widen(const std::string &text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// The WebView2 host windows of this process, as the user would see them.
std::vector<HWND> hostWindows() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(hwnd, &process);
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            if (process == GetCurrentProcessId() && std::wstring(name) == L"WebViewWindow") {
                reinterpret_cast<std::vector<HWND> *>(data)->push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// "title|x,y,width,height|flags" a window, ";" between windows; "-" without any.
std::string describeHostWindows() {
    std::string all;
    for (HWND hwnd : hostWindows()) {
        wchar_t title[512] = {};
        GetWindowTextW(hwnd, title, 512);
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        const LONG_PTR extended = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
        std::string flags;
        if (IsWindowVisible(hwnd)) flags += "visible ";
        if (IsZoomed(hwnd)) flags += "zoomed ";
        if (IsIconic(hwnd)) flags += "iconic ";
        if (style & WS_POPUP) flags += "popup ";
        if (style & WS_THICKFRAME) flags += "thickframe ";
        if (style & WS_CAPTION) flags += "caption ";
        if (extended & WS_EX_LAYERED) flags += "layered ";
        if (!all.empty()) all += ";";
        all += narrow(title) + "|" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
               std::to_string(rect.right - rect.left) + "," + std::to_string(rect.bottom - rect.top) + "|" + flags;
    }
    return all.empty() ? "-" : all;
}

// "PID CLASS" of a top-level window, "-" for none.
std::string describeWindow(HWND hwnd) {
    if (hwnd == nullptr) return "-";
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return std::to_string(process) + " " + narrow(name);
}

bool endProcess(unsigned long pid) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (process == nullptr) return false;
    const bool ended = TerminateProcess(process, 1) && WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

// What the user's close handler answers: 1 lets the window close.
std::atomic<int> g_close_answer{1};

bool closeHandler(size_t window) {
    note("close:" + std::to_string(window));
    return g_close_answer.load() != 0;
}
#endif

std::string rest(std::istringstream &in) {
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

}  // namespace

int main() {
    webwin_set_logger(logger, nullptr);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::string command;
        in >> command;
        size_t id = 0;
        std::string answer = "ok";
        if (command == "new") {
            answer = std::to_string(webwin_new_window());
        } else if (command == "newid") {
            in >> id;
            answer = std::to_string(webwin_new_window_id(id));
        } else if (command == "root") {
            in >> id;
            answer = webwin_set_root_folder(id, rest(in).c_str()) ? "1" : "0";
        } else if (command == "start") {
            in >> id;
            answer = webwin_start_server(id, rest(in).c_str());
            if (answer.empty()) answer = "-";
        } else if (command == "show") {
            in >> id;
            answer = webwin_show(id, rest(in).c_str()) ? "1" : "0";
        } else if (command == "showb") {
            size_t browser = 0;
            in >> id >> browser;
            answer = webwin_show_browser(id, rest(in).c_str(), browser) ? "1" : "0";
        } else if (command == "url") {
            in >> id;
            const char *url = webwin_get_url(id);
            answer = url == nullptr ? "-" : url;
        } else if (command == "port") {
            in >> id;
            answer = std::to_string(webwin_get_port(id));
        } else if (command == "setport") {
            size_t port = 0;
            in >> id >> port;
            answer = webwin_set_port(id, port) ? "1" : "0";
        } else if (command == "freeport") {
            answer = std::to_string(webwin_get_free_port());
        } else if (command == "config") {
            int option = 0, value = 0;
            in >> option >> value;
            webwin_set_config(option, value != 0);
        } else if (command == "public") {
            int value = 0;
            in >> id >> value;
            webwin_set_public(id, value != 0);
        } else if (command == "icon") {
            std::string type;
            in >> id >> type;
            webwin_set_icon(id, rest(in).c_str(), type.c_str());
        } else if (command == "handler") {
            in >> id;
            webwin_set_file_handler(id, fileHandler);
        } else if (command == "laterhandler") {
            std::string mode;
            in >> id >> mode;
            for (int i = 0; i < 4; ++i) {
                if (mode == kLaterModes[i]) g_later_mode = i;
            }
            webwin_set_file_handler_window(id, laterHandler);
        } else if (command == "errors") {
            answer = std::to_string(webwin_get_last_error_number()) + " " + webwin_get_last_error_message();
        } else if (command == "tls") {
            answer = webwin_set_tls_certificate("-----BEGIN CERTIFICATE-----", "-----BEGIN PRIVATE KEY-----") ? "1" : "0";
        } else if (command == "waitasync") {
            answer = webwin_wait_async() ? "1" : "0";
        } else if (command == "apprunning") {
            answer = webwin_interface_is_app_running() ? "1" : "0";
        } else if (command == "defaultroot") {
            answer = webwin_set_default_root_folder(rest(in).c_str()) ? "1" : "0";
        } else if (command == "deleteall") {
            webwin_delete_all_profiles();
        } else if (command == "timeout") {
            size_t seconds = 0;
            in >> seconds;
            webwin_set_timeout(seconds);
        } else if (command == "destroy") {
            in >> id;
            webwin_destroy(id);
        } else if (command == "threads") {
            answer = std::to_string(threadCount());
        } else if (command == "mime") {
            answer = webwin_get_mime_type(rest(in).c_str());
        } else if (command == "binds") {
            // the test binds: an echo, a counter, a page script asker and the all-events handler
            in >> id;
            answer = std::to_string(webwin_bind(id, "echo", echo));
            answer += " " + std::to_string(webwin_bind(id, "counter", counter));
            answer += " " + std::to_string(webwin_bind(id, "ask", askPage));
            answer += " " + std::to_string(webwin_bind(id, "", allEvents));
        } else if (command == "bind") {
            std::string name;
            in >> id >> name;
            answer = std::to_string(webwin_bind(id, name.c_str(), late));
        } else if (command == "bindshow") {
            in >> id;
            answer = std::to_string(webwin_bind(id, "showclient", showClient));
            answer += " " + std::to_string(webwin_bind(id, "ishowclient", interfaceShowClient));
        } else if (command == "bindslow") {
            in >> id;
            answer = std::to_string(webwin_bind(id, "slow", slow));
        } else if (command == "bindclient") {
            // the one-client members, plain and by event number
            in >> id;
            for (const ClientAction &action : kClientActions) {
                const std::string name = std::string(action.name) + "_client";
                webwin_bind(id, name.c_str(), plainClientAction);
                webwin_interface_bind(id, ("i" + name).c_str(), interfaceHandler);
            }
        } else if (command == "ibind") {
            // "ibind ID NAME": an interface handler; "-" binds it for every event
            std::string name;
            in >> id >> name;
            answer = std::to_string(webwin_interface_bind(id, name == "-" ? "" : name.c_str(), interfaceHandler));
        } else if (command == "irunlate") {
            // the last interface event, after its handler returned
            webwin_interface_run_client(g_interface_window, g_interface_number, "globalThis.late = 1");
        } else if (command == "bindrules") {
            in >> id;
            answer = std::to_string(webwin_bind(id, "rules", rules));
        } else if (command == "bindhold") {
            in >> id;
            answer = std::to_string(webwin_bind(id, "hold", hold));
        } else if (command == "release") {
            std::lock_guard<std::mutex> guard(g_gate_mutex);
            ++g_permits;
            g_gate.notify_all();
        } else if (command == "blocking") {
            int on = 0;
            in >> id >> on;
            webwin_set_event_blocking(id, on != 0);
        } else if (command == "bindnote") {
            std::string name;
            in >> id >> name;
            answer = std::to_string(webwin_bind(id, name.c_str(), noteOwn));
        } else if (command == "events") {
            answer = takeEvents();
        } else if (command == "shown") {
            in >> id;
            answer = webwin_is_shown(id) ? "1" : "0";
        } else if (command == "script") {
            size_t seconds = 0;
            in >> id >> seconds;
            char buffer[256];
            const bool done = webwin_script(id, rest(in).c_str(), seconds, buffer, sizeof buffer);
            answer = std::string(done ? "1 " : "0 ") + buffer;
        } else if (command == "run") {
            in >> id;
            webwin_run(id, rest(in).c_str());
        } else if (command == "raw") {
            size_t size = 0;
            std::string function;
            in >> id >> function >> size;
            const std::vector<char> bytes = pattern(size);
            webwin_send_raw(id, function.c_str(), bytes.data(), bytes.size());
        } else if (command == "navigate") {
            in >> id;
            webwin_navigate(id, rest(in).c_str());
        } else if (command == "close") {
            in >> id;
            webwin_close(id);
        } else if (command == "exist") {
            size_t browser = 0;
            in >> browser;
            answer = webwin_browser_exist(browser) ? "1" : "0";
        } else if (command == "best") {
            in >> id;
            answer = std::to_string(webwin_get_best_browser(id));
        } else if (command == "browserfolder") {
            webwin_set_browser_folder(rest(in).c_str());
        } else if (command == "profile") {
            // "profile ID NAME|PATH": either side may be empty
            in >> id;
            const std::string both = rest(in);
            const size_t bar = both.find('|');
            webwin_set_profile(id, both.substr(0, bar).c_str(), bar == std::string::npos ? "" : both.substr(bar + 1).c_str());
        } else if (command == "deleteprofile") {
            in >> id;
            webwin_delete_profile(id);
#ifdef _WIN32
        } else if (command == "regset") {
            std::string root, exe, value;
            in >> root >> exe >> value;
            answer = registerBrowser(root, exe, value, rest(in)) ? "1" : "0";
        } else if (command == "regclear") {
            unregisterBrowsers();
        } else if (command == "startprogram") {
            answer = std::to_string(startProgram(rest(in)));
        } else if (command == "alive") {
            unsigned long pid = 0;
            in >> pid;
            answer = processAlive(pid) ? "1" : "0";
        } else if (command == "endprograms") {
            endStarted();
        } else if (command == "endpid") {
            unsigned long pid = 0;
            in >> pid;
            answer = endProcess(pid) ? "1" : "0";
        } else if (command == "foreground") {
            answer = describeWindow(GetForegroundWindow());
        } else if (command == "hwnd") {
            // the window's native handle as both exports give it
            in >> id;
            void *handle = webwin_win32_get_hwnd(id);
            answer = handle == webwin_get_hwnd(id) ? describeWindow(static_cast<HWND>(handle)) : "differ";
#endif
        } else if (command == "focus") {
            in >> id;
            webwin_focus(id);
        } else if (command == "pids") {
            // "CHILD PARENT OWN": the window's browser process, its parent, this program
            in >> id;
            answer = std::to_string(webwin_get_child_process_id(id)) + " " +
                     std::to_string(webwin_get_parent_process_id(id)) + " " +
#ifdef _WIN32
                     std::to_string(GetCurrentProcessId());
#else
                     std::to_string(getpid());
#endif
        } else if (command == "openurl") {
            webwin_open_url(rest(in).c_str());
        } else if (command == "clean") {
            webwin_clean();
        } else if (command == "size" || command == "position") {
            unsigned a = 0, b = 0;
            in >> id >> a >> b;
            (command == "size" ? webwin_set_size : webwin_set_position)(id, a, b);
        } else if (command == "minsize") {
            unsigned width = 0, height = 0;
            in >> id >> width >> height;
            webwin_set_minimum_size(id, width, height);
        } else if (command == "center") {
            in >> id;
            webwin_set_center(id);
        } else if (command == "flag") {
            // "flag ID NAME 0|1" for the window's yes/no settings
            std::string name;
            int on = 0;
            in >> id >> name >> on;
            static const std::map<std::string, void (*)(size_t, bool)> flags = {
                {"kiosk", webwin_set_kiosk},           {"hide", webwin_set_hide},
                {"frameless", webwin_set_frameless},   {"transparent", webwin_set_transparent},
                {"resizable", webwin_set_resizable},   {"highcontrast", webwin_set_high_contrast},
            };
            const auto flag = flags.find(name);
            if (flag != flags.end()) flag->second(id, on != 0);
        } else if (command == "proxy") {
            in >> id;
            webwin_set_proxy(id, rest(in).c_str());
        } else if (command == "params") {
            in >> id;
            webwin_set_custom_parameters(id, rest(in).c_str());
        } else if (command == "runtime") {
            size_t runtime = 0;
            in >> id >> runtime;
            webwin_set_runtime(id, runtime);
        } else if (command == "path") {
            // a folder put first on the search path, where the tests' runtime stand-ins lie
            const std::string folder = rest(in);
#ifdef _WIN32
            char old[32767] = "";
            GetEnvironmentVariableA("PATH", old, sizeof old);
            SetEnvironmentVariableA("PATH", (folder + ";" + old).c_str());
#else
            const char *old = std::getenv("PATH");
            setenv("PATH", (folder + ":" + (old == nullptr ? "" : old)).c_str(), 1);
#endif
        } else if (command == "wv") {
            in >> id;
            answer = webwin_show_wv(id, rest(in).c_str()) ? "1" : "0";
        } else if (command == "maximize") {
            in >> id;
            webwin_maximize(id);
        } else if (command == "minimize") {
            in >> id;
            webwin_minimize(id);
        } else if (command == "wait") {
            webwin_wait();
        } else if (command == "exit") {
            webwin_exit();
#ifdef _WIN32
        } else if (command == "loaderdir") {
            // where the WebView2 loader is looked for, as a program adds its own library folders
            answer = AddDllDirectory(widen(rest(in)).c_str()) != nullptr ? "1" : "0";
        } else if (command == "setenv") {
            std::string name;
            in >> name;
            const std::string value = rest(in);
            SetEnvironmentVariableW(widen(name).c_str(), value.empty() ? nullptr : widen(value).c_str());
        } else if (command == "closehandler") {
            int answerWith = 1;
            in >> id >> answerWith;
            g_close_answer = answerWith;
            webwin_set_close_handler_wv(id, answerWith < 0 ? nullptr : closeHandler);
        } else if (command == "screen") {
            answer = std::to_string(GetSystemMetrics(SM_CXSCREEN)) + " " + std::to_string(GetSystemMetrics(SM_CYSCREEN));
        } else if (command == "hostwindows") {
            answer = describeHostWindows();
        } else if (command == "hostclose") {
            // the user's close button
            for (HWND hwnd : hostWindows()) SendMessageW(hwnd, WM_CLOSE, 0, 0);
        } else if (command == "hostmove") {
            // the user moving and sizing the window by hand, up to letting go of it
            int x = 0, y = 0, width = 0, height = 0;
            in >> x >> y >> width >> height;
            for (HWND hwnd : hostWindows()) {
                SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
                SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER);
                SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
            }
#endif
        } else if (command == "quit") {
            std::cout << "ok" << std::endl;
            break;
        } else {
            answer = "unknown command";
        }
        std::cout << answer << std::endl;
    }
    webwin_clean();
#ifdef _WIN32
    endStarted();
#endif
    return 0;
}
