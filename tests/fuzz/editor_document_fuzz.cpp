// fuzz-links: kavlo_text_document
// The editing component's document on any bytes: Replace All in one pass against the loop that
// replaces one match at a time and searches on after it, and the line ends of a text brought to
// one kind. Besides crashes and hangs it checks what must hold: the one pass leaves the loop's
// text and count, and a converted text has as many line ends as before, all of the one kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "line_ends.h"
#include "text_search.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

editor::TextDocument holding(std::string_view text) {
    editor::TextDocument doc;
    doc.Insert(0, text, nullptr);
    return doc;
}

std::string loopResult(std::string_view text, std::string_view needle, std::string_view replacement,
                       editor::SearchOptions options, editor::Position &count) {
    editor::TextDocument doc = holding(text);
    editor::Position start = 0, end = 0;
    count = 0;
    for (editor::Position at; (at = editor::FindInDocument(doc, start, doc.Length(), needle, options, end)) >= 0;
         ++count) {
        doc.Replace(at, end, replacement, nullptr);
        start = at + editor::Position(replacement.size());
    }
    return doc.Text(0, doc.Length());
}

size_t lineEnds(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') ++count;
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3 || size > 4096) return 0;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const uint8_t flags = data[0];
    const size_t needleLength = data[1] % 6, replacementLength = data[2] % 6;
    std::string_view rest = bytes.substr(3);
    const std::string_view needle = rest.substr(0, needleLength);
    rest.remove_prefix(needle.size());
    const std::string_view replacement = rest.substr(0, replacementLength);
    rest.remove_prefix(replacement.size());
    const std::string_view text = rest;

    const editor::SearchOptions options{(flags & 1) != 0, (flags & 2) != 0};
    editor::TextDocument doc = holding(text);
    const editor::ReplacePlan plan = editor::PlanReplaceAll(doc, needle, replacement, options);
    std::string onePass(text);
    if (plan.count > 0) {
        check(0 <= plan.start && plan.start <= plan.end && plan.end <= editor::Position(text.size()));
        onePass.replace(size_t(plan.start), size_t(plan.end - plan.start), plan.text);
    }
    editor::Position count = 0;
    check(onePass == loopResult(text, needle, replacement, options, count));
    check(count == plan.count);

    const auto kind = editor::LineEnd((flags >> 2) % 3);
    const std::string converted = editor::ConvertLineEnds(text, kind);
    check(lineEnds(converted) == lineEnds(text));
    check(editor::ConvertLineEnds(converted, kind) == converted);
    if (lineEnds(text) > 0) check(editor::DetectLineEnds(converted, editor::LineEnd::CrLf) == kind);
    else check(converted == text);
    return 0;
}
