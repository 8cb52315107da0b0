#include "terminal_session.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 3> kLeaveWords = {":q", ":quit", ":exit"};

} // namespace

bool isLeaveWord(std::string_view line) {
    for (std::string_view word : kLeaveWords)
        if (line == word) return true;
    return false;
}

std::string consoleTextOnReopen(std::string kept, std::string_view prompt) {
    const size_t lineStart = kept.rfind('\n') == std::string::npos ? 0 : kept.rfind('\n') + 1;
    if (std::string_view(kept).substr(lineStart) == prompt) return kept;
    if (!kept.empty() && kept.back() != '\n') kept += '\n';
    kept += prompt;
    return kept;
}
