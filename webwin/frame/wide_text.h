// UTF-8 texts to and from the system's UTF-16, for the Windows calls. Neither throws: bytes
// that are no UTF-8, and lone surrogates, become U+FFFD (std::filesystem's conversions throw
// on them, which would end the program from a request handler).
#pragma once

#ifdef _WIN32
#include <string>
#include <string_view>

namespace webwin {

std::wstring wideText(std::string_view text);
std::string utf8Text(std::wstring_view text);

}  // namespace webwin
#endif
