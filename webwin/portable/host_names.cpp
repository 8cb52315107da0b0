/*
 * Decides whether a request's Host header names this window. The header is split into a name and a
 * port, and the name is brought to hostForm's shape. The name must then equal a loopback name or a
 * normalized machine name, and the port must equal the window's port.
 */
#include "host_names.h"

namespace webwin {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string hostForm(std::string_view name) {
    std::string form;
    // A ":" in a name that does not start with "[" marks a bare IPv6 address, so "::1" becomes
    // "[::1]".
    const bool bare_ipv6 = name.find(':') != std::string_view::npos && (name.empty() || name.front() != '[');
    if (bare_ipv6) form.push_back('[');
    for (const char c : name) form.push_back(lower(c));
    if (bare_ipv6) form.push_back(']');
    return form;
}

bool hostAllowed(std::string_view hostHeader, size_t port, const std::vector<std::string> &machineNames) {
    const std::string_view header = trimmed(hostHeader);
    // The name ends at the bracket of an IPv6 literal, else at the first ":".
    size_t name_end = header.find(':');
    // For "[::1]:8080" the name is "[::1]" and the rest is ":8080". A "[" without a closing "]" is
    // refused.
    if (!header.empty() && header.front() == '[') {
        name_end = header.find(']');
        if (name_end == std::string_view::npos) return false;
        ++name_end;
    }
    const std::string name = hostForm(header.substr(0, name_end));
    const std::string_view rest = name_end < header.size() ? header.substr(name_end) : std::string_view();
    const bool port_matches = rest.empty() ? port == 80 : rest == ":" + std::to_string(port);
    if (name.empty() || !port_matches) return false;
    for (const std::string_view own : kLoopbackNames) {
        if (name == own) return true;
    }
    // Empty machine names are skipped, so an empty name never matches.
    for (const std::string &own : machineNames) {
        if (!own.empty() && name == hostForm(own)) return true;
    }
    return false;
}

}  // namespace webwin
