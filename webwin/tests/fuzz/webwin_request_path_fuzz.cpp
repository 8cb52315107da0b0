// fuzz-links: webwin_portable
// Request paths and Host headers of the bridge's HTTP server: whatever a client sends, a path
// that is accepted names nothing outside the root folder, and a Host header that is accepted
// is exactly one of the window's own names with its port; percent coding and Base64 round-trip.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "portable/base64_coding.h"
#include "portable/host_names.h"
#include "portable/percent_coding.h"
#include "portable/request_path.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void checkAccepted(const std::string &path) {
    require(!path.empty() && path.front() == '/');
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        require(c >= 0x20 && c != 0x7F && c != '\\' && c != ':');
    }
    // joined to the root as the server joins it: every leading "/" dropped
    const std::string relative = path.substr(path.find_first_not_of('/') == std::string::npos ? path.size()
                                                                                                : path.find_first_not_of('/'));
    const std::filesystem::path root("/served/root");
    const std::string joined = (root / std::filesystem::path(relative)).lexically_normal().generic_string();
    require(joined == "/served/root" || joined == "/served/root/" || joined.rfind("/served/root/", 0) == 0);
    for (const auto &part : std::filesystem::path(relative)) require(part != "..");
}

// Accepted only as "name:8080", the name being a loopback name or, for a public window, one of
// the machine's (in any case, with blanks around).
void checkHost(const std::string &input) {
    static const std::vector<std::string> machine = {"kavlo-pc", "192.168.1.5", "fe80::1"};
    static const std::vector<std::string> machineForms = {"kavlo-pc", "192.168.1.5", "[fe80::1]"};
    size_t begin = 0, end = input.size();
    while (begin < end && (input[begin] == ' ' || input[begin] == '\t')) ++begin;
    while (end > begin && (input[end - 1] == ' ' || input[end - 1] == '\t')) --end;
    std::string header = input.substr(begin, end - begin);
    for (char &c : header) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const bool isPublic : {false, true}) {
        if (!webwin::hostAllowed(input, 8080, isPublic ? machine : std::vector<std::string>{})) continue;
        bool named = false;
        for (const std::string_view own : webwin::kLoopbackNames) named = named || header == std::string(own) + ":8080";
        for (const std::string &own : machineForms) named = named || (isPublic && header == own + ":8080");
        require(named);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string input(reinterpret_cast<const char *>(data), size);
    checkHost(input);
    if (const auto path = webwin::decodeRequestPath(input)) checkAccepted(*path);
    if (const auto path = webwin::decodeRequestPath("/" + input)) checkAccepted(*path);
    require(webwin::percentDecode(webwin::percentEncode(input, false)) == input);
    require(webwin::percentDecode(webwin::percentEncode(input, true)) == input);
    require(webwin::base64Decode(webwin::base64Encode(input)) == input);
    if (const auto bytes = webwin::base64Decode(input)) require(webwin::base64Encode(*bytes) == input);
    return 0;
}
