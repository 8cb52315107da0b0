#include "runner/runner.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#include "memory.h"
#include "natives/native_support.h"
#include "runner/script_file.h"
#include "stop_request.h"
#include "vm/vm.h"

namespace {

namespace fs = std::filesystem;

// Longest path the folder walk forms. A longer one is skipped, never cut: a cut path would
// name another file, and the bound also ends the walk through folders that contain themselves.
constexpr size_t SCRIPT_PATH_MAX = 260;
// The extension buffer holds at most this many characters.
constexpr size_t SCRIPT_EXTENSION_MAX = 7;

const char *const EXTENSION_FOLDER = "ext";
const char *const SCRIPT_EXTENSION = "kf";

std::string entry_path(const std::string &directory, const std::string &name) {
    bool separated =
        directory.empty() || directory.back() == ':' || directory.back() == '/' || directory.back() == '\\';
    return directory + (separated ? "" : "/") + name;
}

void report_cannot_open(const std::string &path, const std::error_code &error, std::string &out) {
    out += "Cannot open " + path + " (" + error.message() + ")\n";
}

// A run whose prints go to `out`, followed there by its error report when it fails. A run that
// a stop ended ends the file's whole run (the scripts of the folder still to load, the main one),
// which the caller's line answers as stopped.
int run_into(BigNumber *engine, const std::string &text, std::string &out) {
    const int result = vm_interpret_text(engine, text, out);
    if (result != VM_OK) {
        out += vm_error_text();
        engineStopPoint();
    }
    return result;
}

void load_script(BigNumber *engine, const std::string &path, std::string &out) {
    out += "load " + path + "\n";
    std::optional<std::string> text = readScriptFile(path.c_str(), out);
    // A failing extension script is reported; the walk goes on.
    if (text) run_into(engine, *text, out);
}

// The entry's name as narrow text; none when the narrow text cannot hold it.
std::optional<std::string> entry_name(const fs::directory_entry &entry) {
    try {
        return entry.path().filename().string();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void load_entry(BigNumber *engine, const std::string &directory, const fs::directory_entry &entry,
                std::string &out) {
    std::optional<std::string> entryName = entry_name(entry);
    if (!entryName) return;
    const std::string &name = *entryName;
    if (fileExtension(name.c_str(), out) != SCRIPT_EXTENSION) return;
    std::string path = entry_path(directory, name);
    if (path.size() > SCRIPT_PATH_MAX) {
        report_cannot_open(path, std::make_error_code(std::errc::filename_too_long), out);
        return;
    }
    std::error_code error;
    fs::file_status status = entry.status(error);
    if (fs::is_directory(status)) {
        loadScriptDir(engine, path.c_str(), out);
    } else if (fs::is_regular_file(status)) {
        load_script(engine, path, out);
    }
}

int status_of_run(int result) {
    switch (result) {
    case VM_COMPILE_ERROR:
        return SCRIPT_FILE_COMPILE_ERROR;
    case VM_RUNTIME_ERROR:
        return SCRIPT_FILE_RUNTIME_ERROR;
    default:
        return SCRIPT_FILE_OK;
    }
}

// A fresh machine, reporting as the caller chose, while the object lives; a fresh one again
// afterwards, however the run ended (a stop request throws), for the interpreter's next script
// attempt, reporting so still. Without memory even for the natives the machine is left freed:
// each run then tries to make it ready and ends with "Out of memory." where it cannot.
class FreshMachine {
  public:
    FreshMachine() : report_(vm_error_report_switch) { restart(); }
    ~FreshMachine() { restart(); }
    FreshMachine(const FreshMachine &) = delete;
    FreshMachine &operator=(const FreshMachine &) = delete;

  private:
    void restart() const noexcept {
        try {
            vm_init();
        } catch (const ScriptOutOfMemory &) {
        } catch (const std::bad_alloc &) {
        }
        vm_set_error_report(report_);
    }
    int report_;
};

} // namespace

int runScriptSource(BigNumber *engine, const char *source) {
    return vm_interpret(engine, source != nullptr ? source : "");
}

int runTypedLine(BigNumber *engine, const char *source) {
    return vm_interpret_typed_line(engine, source != nullptr ? source : "");
}

int runTypedCall(BigNumber *engine, const char *name, const char *source) {
    const NativeCommandChecks checks(name); // off again however the run ends (a stop request throws)
    return vm_interpret_typed_call(engine, source != nullptr ? source : "");
}

int runScriptFile(BigNumber *engine, const char *path, std::string &out) {
    const FreshMachine machine;
    loadScriptDir(engine, EXTENSION_FOLDER, out);
    return executeScriptFile(engine, path, out);
}

int executeScriptFile(BigNumber *engine, const char *path, std::string &out) {
    std::optional<std::string> text = readScriptFile(path, out);
    if (!text) return SCRIPT_FILE_UNREADABLE;
    return status_of_run(run_into(engine, *text, out));
}

int loadScriptDir(BigNumber *engine, const char *directory, std::string &out) {
    std::string folder = directory != nullptr ? directory : "";
    std::error_code error;
    // No folder, nothing to load: a run makes nothing the user did not ask for.
    if (!fs::exists(folder, error) && !error) return 1;
    fs::directory_iterator listing(folder, error);
    if (error) {
        report_cannot_open(folder, error, out);
        return 0;
    }
    for (; !error && listing != fs::directory_iterator(); listing.increment(error))
        load_entry(engine, folder, *listing, out);
    return 1;
}

std::string fileExtension(const char *name, std::string &out) {
    std::string text = name != nullptr ? name : "";
    size_t dot = text.rfind('.');
    if (dot == std::string::npos) return "";
    std::string extension = text.substr(dot + 1);
    if (extension.size() > SCRIPT_EXTENSION_MAX) {
        out += "Error copying string";
        return "";
    }
    return extension;
}

std::optional<std::string> readScriptFile(const char *path, std::string &out) {
    if (path == nullptr) path = "";
    const std::string named = std::string("\"") + path + "\"";
    std::string text;
    uint64_t size = 0;
    switch (readScriptText(fs::path(path), SCRIPT_FILE_LIMIT, text, &size)) {
    case ScriptFileRead::Ok:
        return text;
    case ScriptFileRead::NotOpened:
        out += "Could not open file " + named + ".\n";
        break;
    case ScriptFileRead::NotRegular:
        out += "Could not open file " + named + ": it is not a regular file.\n";
        break;
    case ScriptFileRead::TooLarge:
        out += "Could not run file " + named + ": it is " + std::to_string(size) + " bytes, and a script may be at most " +
               std::to_string(SCRIPT_FILE_LIMIT) + " bytes (" + std::to_string(SCRIPT_FILE_LIMIT >> 20) + " MiB).\n";
        break;
    case ScriptFileRead::Unreadable:
        out += "Could not read file " + named + ".\n";
        break;
    }
    return std::nullopt;
}
