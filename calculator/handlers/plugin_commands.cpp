// The plugin commands: load a user plugin of "myplugins", free an automatically loaded one,
// list both kinds. The loader's own messages are part of the answer.
#include <string>

#include "Calculator.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "plugins/plugin_loader.h"
#include "variables/symbol_table.h"

namespace {

// The name of a plugin is an identifier (it becomes a function name); anything else is
// refused before the loader searches a folder for it.
bool cutPluginName(Calculator &calculator, std::ostream &out, std::string &name) {
    if (!closedRest(calculator.commandText, name, Close::Last) || name.empty()) {
        writeShapeHint(out);
        return false;
    }
    if (!is_identifier(name)) {
        writeHint(out, name, Hint::InvalidFunctionName);
        return false;
    }
    return true;
}

void cmd_load_plugin(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string name;
    if (cutPluginName(calculator, out, name)) writeAnswer(out, std::to_string(loadUserPlugin(calculator.plugins, name, out)));
}

void cmd_free_plugin(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string name;
    if (cutPluginName(calculator, out, name)) writeAnswer(out, std::to_string(unloadPlugin(calculator.plugins, name)));
}

void cmd_list_plugins(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string ignored;
    if (!closedRest(calculator.commandText, ignored, Close::Last)) return writeShapeHint(out);
    writeAnswer(out, std::to_string(listPlugins(calculator.plugins, out)));
}

constexpr BuiltinCommand kCommands[] = {
    {"free_plugin", cmd_free_plugin, {"plugin_name"},
     "Free plugin which has been loaded automatically or by function load_plugin()\nUsage:\n\tfree_plugin(pn)\n\n"
     "where pn is the plugin name, i.e., pn.dll is loaded."},
    {"list_plugins", cmd_list_plugins, {"parameter"}, "用法:\n\nlist_plugins()  -- 列出所有插件的名称"},
    {"load_plugin", cmd_load_plugin, {"plugin_name"},
     "Load the .dll file in the specified directory--myplugins\nUsage:\n\tload_plugin(pn)\n\nwhere pn is the plugin "
     "name, i.e., pn.dll is loaded."},
};

} // namespace

std::span<const BuiltinCommand> plugin_command_table() { return kCommands; }
