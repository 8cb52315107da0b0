// The system's high-contrast setting, opening an address in the default browser, and Base64
// texts for the program.
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include "frame/library_state.h"
#include "frame/wide_text.h"
#include "portable/base64_coding.h"
#include "portable/native_texts.h"
#include "webwin.h"

namespace webwin {
namespace {

// A text of the program's tracked memory (the caller frees it with webwin_free).
char *trackedText(const std::string &text) {
    auto *block = static_cast<char *>(trackedMalloc(text.size()));
    if (block != nullptr) std::memcpy(block, text.data(), text.size());
    return block;
}

#ifdef _WIN32
// "Flags" of the high-contrast key as text: a text value as it is, a number in decimal.
bool highContrastFlags(std::string &flags) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Accessibility\\HighContrast", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    BYTE data[260] = {};
    DWORD size = sizeof data - sizeof(wchar_t);  // room for the terminating NUL the value may lack
    DWORD type = 0;
    const LONG read = RegQueryValueExW(key, L"Flags", nullptr, &type, data, &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return false;
    if (type == REG_SZ) {
        const auto *text = reinterpret_cast<const wchar_t *>(data);
        for (size_t i = 0; i < size / sizeof(wchar_t) && text[i] != L'\0'; ++i) {
            flags.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
        }
        return true;
    }
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        DWORD value = 0;
        std::memcpy(&value, data, sizeof value);
        flags = std::to_string(value);
        return true;
    }
    return false;
}
#endif

}  // namespace
}  // namespace webwin

using namespace webwin;

extern "C" bool webwin_is_high_contrast(void) {
    init();
#ifdef _WIN32
    std::string flags;
    return highContrastFlags(flags) && highContrastFlag(flags);
#else
    return false;
#endif
}

extern "C" void webwin_open_url(const char *url) {
    init();
    const std::string address = textArgument(url);
    if (address.empty()) return;
#ifdef _WIN32
    ShellExecuteW(nullptr, L"open", wideText(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
#endif
}

extern "C" char *webwin_encode(const char *text) {
    if (!enter() || text == nullptr || text[0] == '\0') return nullptr;
    return trackedText(base64Encode(textArgument(text)));
}

extern "C" char *webwin_decode(const char *text) {
    if (!enter() || text == nullptr || text[0] == '\0') return nullptr;
    const auto bytes = base64Decode(textArgument(text));
    return bytes ? trackedText(*bytes) : nullptr;
}
