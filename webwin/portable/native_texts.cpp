/*
 * Builds the command lines that find a process by the bridge address it was started with, reads
 * their answers, and parses the high-contrast flags. bridgeAddress limits the characters of the
 * address before it is pasted into a command. No digit may follow the address in a match, for
 * holdsAddress and the PowerShell pattern alike.
 */
#include "native_texts.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

namespace webwin {
namespace {

// The search's own command lines hold the address too; they are known by this text.
constexpr std::string_view kSearchMark = "get ProcessId,CommandLine";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool bridgeAddress(std::string_view address) {
    if (address.rfind("http://", 0) != 0 || address.size() <= 7) return false;
    return std::all_of(address.begin(), address.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == ':' || c == '/';
    });
}

// The address standing whole in the text: "http://localhost:80" is not in "...:8080".
bool holdsAddress(std::string_view text, std::string_view address) {
    for (size_t at = text.find(address); at != std::string_view::npos; at = text.find(address, at + 1)) {
        const size_t end = at + address.size();
        if (end == text.size() || !isDigit(text[end])) return true;
    }
    return false;
}

}  // namespace

std::string wmicSearchCommand(std::string_view address) {
    if (!bridgeAddress(address)) return {};
    return "cmd.exe /c wmic process where \"CommandLine like '%" + std::string(address) +
           "%'\" get ProcessId,CommandLine /format:csv 2>&1";
}

std::string powershellSearchCommand(std::string_view address) {
    if (!bridgeAddress(address)) return {};
    // the interpreters running the search name the address too: they are left out
    return "cmd.exe /c powershell -NoProfile -Command \"$url='" + std::string(address) +
           "';$p=Get-CimInstance Win32_Process | Where-Object { $_.CommandLine -and $_.CommandLine -match "
           "([regex]::Escape($url) + '(?![0-9])') -and $_.CommandLine -notmatch 'Get-CimInstance' };"
           "if($p.Count -gt 0){$p[0].ProcessId}else{0}\" 2>&1";
}

size_t pidFromProcessList(std::string_view csv, std::string_view address) {
    if (address.empty()) return 0;
    std::string text;
    text.reserve(csv.size());
    // A UTF-16 answer read as bytes carries a NUL after each ASCII character, and dropping them
    // leaves the plain text.
    for (const char c : csv) {
        if (c != '\0') text.push_back(c);
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view row(text.data() + start, end - start);
        start = end + 1;
        while (!row.empty() && (row.back() == '\r' || row.back() == ' ' || row.back() == '\t')) row.remove_suffix(1);
        const size_t first = row.find(',');
        const size_t last = row.rfind(',');
        if (first == std::string_view::npos || last == first) continue;
        const std::string_view commandLine = row.substr(first + 1, last - first - 1);
        if (!holdsAddress(commandLine, address) || commandLine.find(kSearchMark) != std::string_view::npos) continue;
        unsigned long long pid = 0;
        if (leadingNumber(row.substr(last + 1), pid) && pid > 0 && pid <= std::numeric_limits<uint32_t>::max()) {
            return static_cast<size_t>(pid);
        }
    }
    return 0;
}

bool leadingNumber(std::string_view text, unsigned long long &value) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
    if (at == text.size() || !isDigit(text[at])) return false;
    unsigned long long number = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        const unsigned digit = static_cast<unsigned>(text[at] - '0');
        // Stops before number * 10 + digit would pass the maximum. Text after the digits is
        // ignored, so "12ab" gives 12, and `value` is left unchanged on failure.
        if (number > (std::numeric_limits<unsigned long long>::max() - digit) / 10) return false;
        number = number * 10 + digit;
    }
    value = number;
    return true;
}

// Only the lowest bit counts: "127" is on, "126" is off.
bool highContrastFlag(std::string_view flags) {
    unsigned long long value = 0;
    if (!leadingNumber(flags, value) || value > std::numeric_limits<uint32_t>::max()) return false;
    return (value & 1) != 0;
}

}  // namespace webwin
