/*
 * Finds plugin libraries in the folders "plugins" and "myplugins" below the working directory,
 * opens them, and reaches their two exports by trying each listed symbol name in turn.
 * libraryFiles lists a folder's regular files with the plugin extension, sorted by name.
 * loadPluginFolder and loadUserPluginModule open those files, reject any that lack an export, and
 * keep the rest in the PluginLists. Problems are raised as PluginError, which reportingFailure
 * turns into a printed message and the status 1.
 */
#include "plugins/plugin_loader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "Calculator.h"

namespace {

namespace fs = std::filesystem;

// These are relative names: both the listing and the opening resolve them against the working
// directory.
constexpr char kPluginFolder[] = "plugins";
constexpr char kUserPluginFolder[] = "myplugins";

using GetObjFunction = std::unique_ptr<Base> (*)();
using GetNameFunction = const char *(*)();

// getObj under the name a Windows C++ compiler gives it, under GCC's, and as extern "C".
constexpr const char *kGetObjNames[] = {
    "?getObj@@YA?AV?$unique_ptr@VBase@@U?$default_delete@VBase@@@std@@@std@@XZ",
    "_Z6getObjv",
    "getObj",
};
constexpr const char *kGetNameNames[] = {"getName", "_getName"};

// Returns the address of the first name in `names` that the library resolves, trying them in array
// order, or null when it resolves none.
template <size_t N> void *firstSymbol(const DynamicLibrary &module, const char *const (&names)[N]) {
    for (const char *name : names)
        if (void *address = module.symbol(name)) return address;
    return nullptr;
}

// The result is null when the library exports getObj under none of the listed names, so every
// caller tests it before calling.
GetObjFunction getObjOf(const DynamicLibrary &module) {
    return reinterpret_cast<GetObjFunction>(firstSymbol(module, kGetObjNames));
}

GetNameFunction getNameOf(const DynamicLibrary &module) {
    return reinterpret_cast<GetNameFunction>(firstSymbol(module, kGetNameNames));
}

// getObj is tested first, so a library that lacks both exports is reported for getObj.
void checkExports(const DynamicLibrary &module) {
    if (getObjOf(module) == nullptr) throw PluginError("Invalid Plugin DLL: 'getObj' must be defined.");
    if (getNameOf(module) == nullptr) throw PluginError("Invalid Plugin DLL: 'getName' must be defined.");
}

bool sameFileName(const std::string &a, const std::string &b) {
#if defined(_WIN32)
    // File names compare without regard to case on Windows.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
#else
    // Elsewhere the bytes must match exactly, so "A.so" and "a.so" are different files.
    return a == b;
#endif
}

// A file name as UTF-8 text; "" for one that has no such text (an unpaired surrogate).
std::string fileNameText(const fs::path &name) {
    try {
        std::u8string text = name.u8string();
        return std::string(text.begin(), text.end());
    } catch (const std::exception &) {
        return "";
    }
}

// A plugin library of a folder: its file name, as the system wants it and as text.
struct LibraryFile {
    fs::path name;
    // The UTF-8 form is used for sorting, for matching a requested name, and in messages, while
    // `name` is used to open the file.
    std::string text;
};

// The plugin libraries in a folder, by name; none when it does not exist.
std::vector<LibraryFile> libraryFiles(const char *folder) {
    std::vector<LibraryFile> files;
    // The error_code overloads keep a missing or unreadable folder from throwing: the listing
    // stops and whatever was gathered is returned.
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    for (; !error && listing != fs::directory_iterator(); listing.increment(error)) {
        std::error_code statusError;
        // An entry whose status cannot be read counts as not a regular file and is skipped.
        if (!listing->is_regular_file(statusError)) continue;
        LibraryFile file{listing->path().filename(), ""};
        file.text = fileNameText(file.name);
        // Only the last extension counts: "calc.so" is taken, but "calc.so.1" is not, since its
        // extension is ".1"; on Windows "CALC.DLL" matches ".dll".
        if (sameFileName(fileNameText(file.name.extension()), kPluginExtension)) files.push_back(file);
    }
    // Sorting by the bytes of the UTF-8 names loads the folder in the same order, whatever order
    // the system lists it in.
    std::sort(files.begin(), files.end(), [](const LibraryFile &a, const LibraryFile &b) { return a.text < b.text; });
    return files;
}

// 0 when `load` succeeds; 1 after its failure is reported in `out`.
template <typename Load> int reportingFailure(std::ostream &out, const Load &load) {
    try {
        load();
    } catch (const PluginError &error) {
        out << "Exception caught: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

void writeNames(std::ostream &out, const std::vector<DynamicLibrary> &modules) {
    size_t count = 0;
    for (const DynamicLibrary &module : modules) {
        std::string name = pluginName(module);
        if (name.empty()) continue;
        out << name << "\n";
        count++;
    }
    out << "---Total: " << count << " ---\n\n";
}

// Calls one operation of a plugin object; the capitalised ones return a text to show.
void callOperation(Base &object, const std::string &command, std::ostream &output) {
    using Show = const char *(Base::*)();
    using Act = void (Base::*)();
    // Each row sets exactly one of act and show: act for an operation that prints by itself, show
    // for one whose returned text is written after "rs> ".
    static const struct {
        const char *name;
        Act act;
        Show show;
    } kOperations[] = {
        {"print", &Base::print, nullptr}, {"Print", nullptr, &Base::Print}, {"help", &Base::help, nullptr},
        {"Help", nullptr, &Base::Help},   {"about", &Base::about, nullptr}, {"About", nullptr, &Base::About},
    };
    for (const auto &operation : kOperations) {
        // A command that matches no row does nothing and writes nothing.
        if (command != operation.name) continue;
        if (operation.act != nullptr) {
            (object.*operation.act)();
        } else {
            const char *text = (object.*operation.show)();
            output << "\nrs> " << (text != nullptr ? text : "");
        }
        return;
    }
}

} // namespace

int loadPlugins(PluginLists &plugins, std::ostream &out) {
    // A second start-up loads the folder afresh rather than twice over.
    plugins.plugin_modules.clear();
    return reportingFailure(out, [&] { loadPluginFolder(plugins.plugin_modules, out); });
}

void loadPluginFolder(std::vector<DynamicLibrary> &modules, std::ostream &out) {
    const std::vector<LibraryFile> files = libraryFiles(kPluginFolder);
    // An empty or missing folder writes nothing, not even the closing line.
    if (files.empty()) return;
    for (const LibraryFile &file : files) {
        DynamicLibrary module(fs::path(".") / kPluginFolder / file.name);
        if (!module.isOpen()) {
            // A library that cannot be opened ends the walk and drops the modules this walk had
            // already loaded.
            modules.clear();
            throw PluginError("Plugin " + file.text + " failed to load!");
        }
        checkExports(module);
        // A library is kept only after both exports are found: one that fails checkExports is
        // destroyed as the exception leaves this scope.
        modules.push_back(std::move(module));
        out << pluginName(modules.back()) << " loaded!\n";
    }
    out << "\n" << "All modules have been loaded. Fine!" << "\n";
}

std::string pluginName(const DynamicLibrary &module) {
    GetNameFunction getName = getNameOf(module);
    const char *name = getName != nullptr ? getName() : nullptr;
    return name != nullptr ? name : "";
}

std::unique_ptr<Base> newPluginObject(const DynamicLibrary &module) {
    GetObjFunction getObj = getObjOf(module);
    return getObj != nullptr ? getObj() : nullptr;
}

int loadUserPlugin(PluginLists &plugins, const std::string &name, std::ostream &out) {
    bool missing = false;
    // `missing` stays false when the load throws; in either case the result is 1.
    const int failed = reportingFailure(out, [&] { missing = loadUserPluginModule(plugins, name, out) == nullptr; });
    return failed != 0 || missing ? 1 : 0;
}

Base *loadUserPluginModule(PluginLists &plugins, const std::string &name, std::ostream &out) {
    // Only a file of the folder itself is taken: the name is compared with the folder's
    // entries, never made into a path, so "../x" or "*" name nothing.
    const std::string wanted = name + kPluginExtension;
    std::vector<LibraryFile> files = libraryFiles(kUserPluginFolder);
    auto found = std::find_if(files.begin(), files.end(), [&](const LibraryFile &f) { return sameFileName(f.text, wanted); });
    // An empty name is refused before any file is opened, even if the folder holds a file named by
    // the extension alone.
    if (name.empty() || found == files.end()) {
        out << "Plugin " << name << " wasn't loaded successfully!\n"
            << "Please check that whether the file " << wanted << " exists in the directory [myplugins].\n";
        return nullptr;
    }
    DynamicLibrary module(fs::path(".") / kUserPluginFolder / found->name);
    if (!module.isOpen()) throw PluginError("Plugin " + found->text + " wasn't loaded successfully!");
    checkExports(module);
    // The object may be null when getObj returns none, but it is stored anyway, so the module and
    // object lists keep equal length and pair up by index.
    std::unique_ptr<Base> object = newPluginObject(module);
    plugins.user_plugin_modules.push_back(std::move(module));
    plugins.user_plugin_objects.push_back(std::move(object));
    out << pluginName(plugins.user_plugin_modules.back()) << " loaded!\n";
    return plugins.user_plugin_objects.back().get();
}

int listPlugins(const PluginLists &plugins, std::ostream &out) {
    out << "[plugins] Auto-loaded plugins:\n";
    writeNames(out, plugins.plugin_modules);
    out << "\n----------------\n[myplugins] user plugins:\n";
    writeNames(out, plugins.user_plugin_modules);
    return 0;
}

int unloadPlugin(PluginLists &plugins, const std::string &name) {
    for (DynamicLibrary &module : plugins.plugin_modules)
        if (module.isOpen() && pluginName(module) == name) module.close();
    return 0;
}

void callPluginModules(Calculator &calculator, const std::string &module, const std::string &command) {
    bool found = false;
    for (const DynamicLibrary &library : calculator.plugins.plugin_modules) {
        if (!library.isOpen() || pluginName(library) != module) continue;
        found = true;
        // Each matching library gets a fresh object, destroyed when the operation returns.
        if (std::unique_ptr<Base> object = newPluginObject(library))
            callOperation(*object, command, calculator.output);
    }
    // User plugins are searched only when no open auto-loaded library has the name.
    if (found) return;
    for (const DynamicLibrary &library : calculator.plugins.user_plugin_modules) {
        if (pluginName(library) != module) continue;
        // The header is written for every user library with that name, even one whose getObj gives
        // no object.
        calculator.output << "[my plugin] " << module << "\n";
        std::unique_ptr<Base> object = newPluginObject(library);
        if (object == nullptr) continue;
        // User plugins answer only the two operations that print on their own.
        if (command == "print") object->print();
        if (command == "help") object->help();
    }
}
