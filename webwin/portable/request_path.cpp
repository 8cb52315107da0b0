/*
 * Turns the raw path of an HTTP request into a checked file-system location. decodeRequestPath
 * cuts off the query, percent-decodes once, and refuses the result unless it is well-formed UTF-8,
 * starts with "/", holds no control character, "\" or ":", and every segment passes
 * segmentAllowed. pathInsideRoot then joins that text to the canonical root, resolves it, and
 * keeps it only when the result still begins with all of the root's components. validUtf8 checks
 * the decoded text and guards every conversion made by utf8Path.
 */
#include "request_path.h"

#include <array>
#include <system_error>

#include "percent_coding.h"

namespace webwin {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Windows opens these devices whatever folder and extension the name has.
bool deviceName(std::string_view segment) {
    static const std::array<std::string_view, 8> names = {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$",
                                                          "config$"};
    // Only the text before the first dot counts, and trailing blanks are dropped, so "CON .txt"
    // and "nul.tar.gz" both come down to a device name.
    const std::string_view base = segment.substr(0, segment.find('.'));
    std::string low;
    for (char c : base) low.push_back(lower(c));
    while (!low.empty() && low.back() == ' ') low.pop_back();
    for (std::string_view name : names) {
        if (low == name) return true;
    }
    // com0-com9 and lpt0-lpt9, and their superscript-digit forms (UTF-8 of ¹ ² ³).
    if (low.size() >= 4 && (low.starts_with("com") || low.starts_with("lpt"))) {
        const std::string_view rest = std::string_view(low).substr(3);
        if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '9') return true;
        if (rest == "\xC2\xB9" || rest == "\xC2\xB2" || rest == "\xC2\xB3") return true;
    }
    return false;
}

bool dotsAndBlanks(std::string_view segment) {
    // An empty segment, as after a trailing or doubled "/", is not refused here.
    if (segment.empty()) return false;
    for (char c : segment) {
        if (c != '.' && c != ' ') return false;
    }
    return true;
}

bool segmentAllowed(std::string_view segment) { return !dotsAndBlanks(segment) && !deviceName(segment); }

}  // namespace

bool validUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
        // 0xC0 and 0xC1 fall to the final else: they could only start overlong two-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is refused.
        if (text.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::string> decodeRequestPath(std::string_view raw) {
    const size_t cut = raw.find_first_of("?#");
    if (cut != std::string_view::npos) raw = raw.substr(0, cut);
    auto decoded = percentDecode(raw);
    if (!decoded || decoded->empty() || (*decoded)[0] != '/' || !validUtf8(*decoded)) return std::nullopt;
    for (const char ch : *decoded) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return std::nullopt;
    }
    size_t start = 1;
    // The loop also visits the empty segment after a trailing "/": for "/" that empty segment is
    // the only one and is allowed, while for "/a/../b" the ".." segment refuses the whole path.
    while (start <= decoded->size()) {
        size_t end = decoded->find('/', start);
        if (end == std::string::npos) end = decoded->size();
        if (!segmentAllowed(std::string_view(*decoded).substr(start, end - start))) return std::nullopt;
        start = end + 1;
    }
    return decoded;
}

std::filesystem::path utf8Path(std::string_view text) {
    if (!validUtf8(text)) return {};  // the wide conversion on Windows would throw
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::optional<std::filesystem::path> pathInsideRoot(const std::string &root, std::string_view decodedPath) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path base = fs::canonical(utf8Path(root), error);
    if (error) return std::nullopt;
    std::string_view relative = decodedPath;
    while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
    // Not the root itself, which an ill-formed path would become as an empty one.
    if (!validUtf8(relative)) return std::nullopt;
    fs::path candidate = base;
    if (!relative.empty()) candidate /= utf8Path(relative);
    // weakly_canonical removes ".." and resolves symbolic links in the parts that exist, so a link
    // inside the root that points elsewhere yields a path outside it.
    candidate = fs::weakly_canonical(candidate, error);
    if (error) return std::nullopt;
    auto inside = candidate.begin();
    // Components are compared, not text: with root /srv/site, the candidate /srv/site2/x differs
    // at "site2" and is refused, where a text prefix test would pass it.
    for (auto part = base.begin(); part != base.end(); ++part, ++inside) {
        if (inside == candidate.end() || *inside != *part) return std::nullopt;
    }
    return candidate;
}

std::string pathExtension(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // "/a/.hidden" gives no extension, and neither does "/a.b/c", since only the last name is
    // searched; "x.tar.gz" gives "gz".
    if (dot == std::string_view::npos || dot == 0) return {};
    return std::string(name.substr(dot + 1));
}

}  // namespace webwin
