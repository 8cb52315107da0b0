/*
 * Finds the line ends of a text ("\r\n", a lone "\r", a lone "\n") and uses them to pick the
 * text's prevailing kind, rewrite every end as one kind, or cut a long text after a line end.
 * Detection and conversion both walk the text through ForEachLineEnd, which reports each end once
 * with its length, a "\r\n" pair as one end of two bytes.
 */
#include "line_ends.h"

#include <cstring>

#include "utf8/utf8.h"

namespace editor {

namespace {

// Calls found(position, length) for each line end of the text, in order. The next "\n" and
// the next "\r" are each found by memchr and kept until passed, so no byte is read twice.
template <typename Found> void ForEachLineEnd(std::string_view text, Found found) {
    const char *begin = text.data(), *end = begin + text.size();
    auto next = [end](const char *from, char c) {
        return from < end ? static_cast<const char *>(std::memchr(from, c, size_t(end - from))) : nullptr;
    };
    const char *feed = next(begin, '\n'), *ret = next(begin, '\r');
    while (feed || ret) {
        // The earlier of the two finds is the next end; a "\n" right after the "\r" makes a pair,
        // and the feed search then moves past it.
        if (ret && (!feed || ret < feed)) {
            const bool pair = feed == ret + 1;
            found(size_t(ret - begin), pair ? size_t(2) : size_t(1));
            if (pair) feed = next(feed + 1, '\n');
            ret = next(ret + 1, '\r');
        } else {
            found(size_t(feed - begin), size_t(1));
            feed = next(feed + 1, '\n');
        }
    }
}

}  // namespace

std::string_view LineEndBytes(LineEnd kind) {
    switch (kind) {
    case LineEnd::Cr: return "\r";
    case LineEnd::Lf: return "\n";
    case LineEnd::CrLf: break;
    }
    return "\r\n";
}

LineEnd DetectLineEnds(std::string_view text, LineEnd none) {
    size_t pairs = 0, feeds = 0, returns = 0;
    ForEachLineEnd(text, [&](size_t at, size_t length) {
        if (length == 2) ++pairs;
        else if (text[at] == '\n') ++feeds;
        else ++returns;
    });
    if (pairs == 0 && feeds == 0 && returns == 0) return none;
    // Ties go to CrLf, then to Lf: 2 pairs and 2 feeds give CrLf; 0 pairs, 1 feed and 1 return
    // give Lf.
    if (pairs >= feeds && pairs >= returns) return LineEnd::CrLf;
    return feeds >= returns ? LineEnd::Lf : LineEnd::Cr;
}

std::string ConvertLineEnds(std::string_view text, LineEnd kind) {
    const std::string_view ending = LineEndBytes(kind);
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    ForEachLineEnd(text, [&](size_t at, size_t length) {
        out.append(text, copied, at - copied);
        out.append(ending);
        copied = at + length;
    });
    out.append(text, copied);
    return out;
}

size_t WholeLinesPiece(std::string_view text, size_t limit) {
    // A limit of 0 means no limit, so the whole text is one piece.
    if (text.size() <= limit || limit == 0) return text.size();
    const size_t feed = text.find_last_of('\n', limit - 1);
    if (feed != std::string_view::npos) return feed + 1;
    // With no feed, the cut moves back to a byte that starts a character, so no UTF-8 sequence is
    // split.
    size_t cut = limit;
    while (cut > 0 && utf8::isContinuation(static_cast<unsigned char>(text[cut]))) --cut;
    if (cut == 0) return limit; // no character starts within the limit: bytes, as they are
    // A "\r" whose "\n" lies at the cut keeps its pair whole: "ab\r\n…" with limit 3 cuts at 4.
    if (text[cut - 1] == '\r' && text[cut] == '\n') ++cut;
    return cut;
}

}  // namespace editor
