// Served scripts run by a JavaScript runtime: a ".js" or ".ts" file of a window with a runtime
// is run with the request's query, and what it prints is the answer.
#include <civetweb.h>

#include <array>
#include <atomic>

#include "frame/library_state.h"
#include "portable/command_line.h"
#include "portable/http_texts.h"
#include "portable/request_path.h"
#include "process/hidden_process.h"
#include "request.h"
#include "script_runtime.h"

namespace webwin {
namespace {

// A script may take its time, but never a server worker for good.
constexpr unsigned kScriptRunMs = 30000;
// The version check of a runtime on a busy machine: an installed runtime must not count as missing.
constexpr unsigned kPresenceMs = 10000;

// Set once a runtime's presence test succeeded; never cleared.
std::array<std::atomic<bool>, 4> g_runtime_found{};

bool runtimeFound(uint64_t runtime) {
    if (runtime >= g_runtime_found.size()) return false;
    if (g_runtime_found[runtime]) return true;
    const auto presence = runtimePresenceCommand(runtime);
    if (!presence) return false;
    const ProcessRun run = runProgram(presence->program, presence->arguments, presence->variables, false,
                                      kPresenceMs);
    if (!run.succeeded()) return false;
    g_runtime_found[runtime] = true;
    return true;
}

std::string utf8Of(const std::filesystem::path &path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

int sendText(Request &request, std::string_view text) {
    sendHeader(request, "text/plain", text.size());
    writeText(request, text);
    return 200;
}

}  // namespace

bool runsAsScript(const WebwinWindow &window, std::string_view path) {
    if (window.runtime == RUNTIME_NONE) return false;
    const std::string extension = pathExtension(path);
    return extension == "js" || extension == "ts";
}

int serveScript(Request &request, const std::filesystem::path &file) {
    const uint64_t runtime = request.window.runtime;
    const mg_request_info *info = mg_get_request_info(request.connection);
    const std::string query = info == nullptr ? std::string() : textArgument(info->query_string);
    const auto command = runtimeScriptCommand(runtime, utf8Of(file), query);
    if (!runtimePresenceCommand(runtime)) return sendLocalFile(request, file, request.path);
    // A quote or control character could end the argument it is handed over in.
    if (!command) {
        writeText(request, errorAnswer(400, badRequestPage()));
        return 400;
    }
    ProcessRun run;
    bool found = false;
    {
        HttpLockReleased released;  // other pages and windows are answered while the runtime runs
        found = runtimeFound(runtime);
        if (found) run = runProgram(command->program, command->arguments, command->variables, true, kScriptRunMs);
    }
    return sendText(request, found ? run.output : std::string());
}

}  // namespace webwin
