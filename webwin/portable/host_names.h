// The names a window's server answers to. A page of another site whose name a rebinding name
// server turns into this machine's address is same-origin with itself, and its browser sends
// that name in the Host header: only requests sent to one of the window's own names are served.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace webwin {

// The names of this machine's loopback, which every window answers to.
inline constexpr std::array<std::string_view, 3> kLoopbackNames = {"localhost", "127.0.0.1", "[::1]"};

// True when a request's Host header is "name:port" with one of the loopback names or one of
// `machineNames` (a window listening on every interface: this machine's host names and
// addresses) and the window's port, written as a browser writes it; a header without a port
// names port 80. The name is compared whole and in any case, so "localhost.evil.example" fails.
bool hostAllowed(std::string_view hostHeader, size_t port, const std::vector<std::string> &machineNames = {});

// A name or address as a Host header carries it: lower case, an IPv6 address in brackets.
std::string hostForm(std::string_view name);

}  // namespace webwin
