// The plugin loader: libraries of the folder "plugins" load at start-up, those of the folder
// "myplugins" on request (load_plugin). Both folders lie below the working directory.
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugins/dynamic_library.h"
#include "plugins/plugin_base.h"
#include "plugins/plugin_lists.h"

class Calculator;

// The file extension of a plugin library on this system.
#if defined(_WIN32)
constexpr char kPluginExtension[] = ".dll";
#else
constexpr char kPluginExtension[] = ".so";
#endif

// A library that cannot be loaded or used; the text is the loader's message.
struct PluginError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Loads the folder "plugins" into the lists' plugin_modules, after releasing what an earlier
// call loaded, saying in `out` what it loaded: 0 on success, 1 after an error reported there.
int loadPlugins(PluginLists &plugins, std::ostream &out);
// Walks the folder "plugins" into `modules`, naming each library loaded in `out`; a failure
// ends the walk with a PluginError.
void loadPluginFolder(std::vector<DynamicLibrary> &modules, std::ostream &out);

// The name a library gives through getName (or _getName); "" for a closed slot or a library
// without either.
std::string pluginName(const DynamicLibrary &module);
// A new object of the library (its getObj), or null.
std::unique_ptr<Base> newPluginObject(const DynamicLibrary &module);

// Loads the library `name` of the folder "myplugins": 0 when it is loaded; 1 after an error
// or when there is no such file. What it did is said in `out`.
int loadUserPlugin(PluginLists &plugins, const std::string &name, std::ostream &out);
// The single load behind loadUserPlugin: the object made for the library, or null when the
// file does not exist (said in `out`); a library that cannot be used raises a PluginError.
Base *loadUserPluginModule(PluginLists &plugins, const std::string &name, std::ostream &out);

// Lists the names of both kinds of plugins in `out`; 0.
int listPlugins(const PluginLists &plugins, std::ostream &out);
// Closes every library of "plugins" whose name is `name`; 0 whether or not there was one.
int unloadPlugin(PluginLists &plugins, const std::string &name);

// The statement module->command(...): the operation `command` of a fresh object of every
// library of the Calculator's "plugins" named `module`, or, when there is none, of every user
// library of that name (only print and help there). Texts the operations return go into `output`.
void callPluginModules(Calculator &calculator, const std::string &module, const std::string &command);
