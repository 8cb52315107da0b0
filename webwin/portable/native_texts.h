// Texts the native exports read from the system: the process search's commands and answers,
// and the high-contrast setting.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace webwin {

// The search of the processes whose command line holds the address, through wmic (CSV answer)
// and, where wmic is missing, through PowerShell (one number). Empty for an address that is not
// one of the bridge's own ("http://" and letters, digits, ".", ":" and "/" only).
std::string wmicSearchCommand(std::string_view address);
std::string powershellSearchCommand(std::string_view address);

// The process id in wmic's CSV answer (rows "node,command line,id"): the first row whose command
// line holds the address (not followed by a further digit of a longer port) and is not the
// search itself. NUL bytes of a wide answer are skipped. 0 when there is none.
size_t pidFromProcessList(std::string_view csv, std::string_view address);

// The decimal number at the start of a text (after blanks); nothing past 64 bits or without digits.
bool leadingNumber(std::string_view text, unsigned long long &value);

// The registry's high-contrast "Flags" text: its lowest bit; false for no number or one past 32 bits.
bool highContrastFlag(std::string_view flags);

}  // namespace webwin
