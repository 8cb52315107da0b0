// The names a window's server answers to, as this machine has them: its loopback names, and
// for a server that listens on every interface also this machine's host names and addresses.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windows/window_record.h"

namespace webwin {

// This machine's host name (and its full name), the addresses of its interfaces, and the
// address a public window's address is given with.
std::vector<std::string> machineNames();

// True when a request's Host header names the window's server (portable/host_names.h). The
// machine's names are read again at most once a second when a header names none of them, so
// an address the machine took while the window was served is answered too.
bool hostOfWindow(const WebwinWindow &window, std::string_view hostHeader);

}  // namespace webwin
