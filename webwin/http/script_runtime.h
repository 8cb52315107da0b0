// Served scripts run by the window's JavaScript runtime.
#pragma once

#include <filesystem>
#include <string_view>

#include "request.h"

namespace webwin {

// The window has a runtime and the path names a ".js" or ".ts" file.
bool runsAsScript(const WebwinWindow &window, std::string_view path);
// Runs the file (which exists in the root folder) with the request's query and answers what it
// printed as "text/plain"; an empty answer when the runtime is not installed; 400 for a query or
// path that cannot be handed over as one argument.
int serveScript(Request &request, const std::filesystem::path &file);

}  // namespace webwin
