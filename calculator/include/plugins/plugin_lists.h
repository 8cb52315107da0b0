// The plugin libraries a Calculator has loaded, its own: two Calculators load, free and call
// theirs apart.
#pragma once

#include <memory>
#include <vector>

#include "plugins/dynamic_library.h"
#include "plugins/plugin_base.h"

struct PluginLists {
    // Libraries of "plugins" in load order; free_plugin closes a slot and leaves it in place.
    std::vector<DynamicLibrary> plugin_modules;
    // Libraries of "myplugins" in load order, and the objects made for them at load time
    // (declared after the libraries, so destroyed before them: the objects' code lives there).
    std::vector<DynamicLibrary> user_plugin_modules;
    std::vector<std::unique_ptr<Base>> user_plugin_objects;
};
