#include "text_search.h"

#include <algorithm>

namespace editor {

namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool MatchesAt(std::string_view hay, size_t at, std::string_view needle, bool matchCase) {
    if (matchCase) return hay.compare(at, needle.size(), needle) == 0;
    for (size_t i = 0; i < needle.size(); ++i)
        if (FoldCase(hay[at + i]) != FoldCase(needle[i])) return false;
    return true;
}

}  // namespace

CharClass ClassOf(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || (u >= '0' && u <= '9') || (FoldCase(c) >= 'a' && FoldCase(c) <= 'z') || c == '_')
        return CharClass::Word;
    if (c == '\r' || c == '\n') return CharClass::LineEnd;
    if (u <= ' ' || u == 0x7F) return CharClass::Blank;
    return CharClass::Punctuation;
}

namespace {

// The first match in hay at or after `from` (positions of hay), or -1. `boundary(at)` tells
// whether the kind of character changes at at, for whole words.
template <typename Boundary>
Position FindForward(std::string_view hay, Position from, std::string_view needle, SearchOptions options,
                     Boundary boundary) {
    auto n = Position(needle.size());
    for (Position at = from; at <= Position(hay.size()) - n; ++at) {
        if (options.matchCase) {
            size_t found = hay.find(needle, size_t(at));
            if (found == std::string_view::npos) break;
            at = Position(found);
        }
        if (MatchesAt(hay, size_t(at), needle, options.matchCase) &&
            (!options.wholeWord || (boundary(at) && boundary(at + n))))
            return at;
    }
    return -1;
}

}  // namespace

Position FindInDocument(TextDocument &doc, Position from, Position to, std::string_view needle, SearchOptions options,
                  Position &matchEnd) {
    Position length = doc.Length();
    from = std::clamp<Position>(from, 0, length);
    to = std::clamp<Position>(to, 0, length);
    bool forward = from <= to;
    Position low = std::min(from, to), high = std::max(from, to);
    auto n = Position(needle.size());
    if (n == 0 || n > high - low) return -1;
    // only the searched range is made contiguous: after an edit at its start the gap is there
    // already, so searching on after each replacement moves no text
    std::string_view hay = doc.View(low, high);
    auto boundary = [&](Position at) {
        return at == 0 || at == length || ClassOf(doc.CharAt(at - 1)) != ClassOf(doc.CharAt(at));
    };
    if (forward) {
        Position at = FindForward(hay, 0, needle, options, [&](Position p) { return boundary(low + p); });
        if (at >= 0) return matchEnd = low + at + n, low + at;
    } else {
        for (Position at = high - n; at >= low; --at)
            if (MatchesAt(hay, size_t(at - low), needle, options.matchCase) &&
                (!options.wholeWord || (boundary(at) && boundary(at + n))))
                return matchEnd = at + n, at;
    }
    return -1;
}

ReplacePlan PlanReplaceAll(TextDocument &doc, std::string_view needle, std::string_view replacement,
                           SearchOptions options) {
    ReplacePlan plan;
    const Position length = doc.Length(), n = Position(needle.size());
    if (n == 0 || n > length) return plan;
    const std::string_view hay = doc.View(0, length);
    Position lastEnd = -1;
    // What comes before a position, as the replacing loop sees it: right after a replacement
    // that is the replacement's last byte (or, for an empty one, what came before the match).
    auto boundary = [&](Position at) {
        if (at == 0 || at == length) return true;
        if (at != lastEnd) return ClassOf(hay[size_t(at - 1)]) != ClassOf(hay[size_t(at)]);
        if (plan.text.empty() && plan.start == 0) return true;
        const char before = plan.text.empty() ? hay[size_t(plan.start - 1)] : plan.text.back();
        return ClassOf(before) != ClassOf(hay[size_t(at)]);
    };
    for (Position from = 0;;) {
        const Position at = FindForward(hay, from, needle, options, boundary);
        if (at < 0) break;
        if (plan.count == 0) plan.start = at;
        else plan.text.append(hay.substr(size_t(lastEnd), size_t(at - lastEnd)));
        plan.text.append(replacement);
        ++plan.count;
        lastEnd = from = at + n;
    }
    plan.end = plan.count > 0 ? lastEnd : 0;
    return plan;
}

}  // namespace editor
