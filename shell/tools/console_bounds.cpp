#include "console_bounds.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

#include "utf8/utf8.h"

namespace {

constexpr std::string_view kNoteStart = "[answer ", kNoteCut = " cut: ";
constexpr std::string_view kNoteCharacters = " characters", kNoteDigits = " digits";
constexpr std::string_view kNoteEnd = " in all; double-click this line to open it whole in a tab]";

// A whole number's text: digits after an optional minus sign.
bool wholeNumberText(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// `at` moved back to the first byte of the character it falls into.
size_t characterStart(std::string_view bytes, size_t at) {
    while (at > 0 && at < bytes.size() && utf8::isContinuation(static_cast<unsigned char>(bytes[at]))) --at;
    return at;
}

// A cut output as the console shows it: its start (on lines of its own), the note, its end.
std::string cutShown(std::string_view head, std::string_view tail, uint64_t length, bool digits,
                     unsigned number) {
    std::string text(head);
    if (!head.empty() && head.back() != '\n') text += '\n';
    text += consoleCutNote(length, digits, number);
    text += '\n';
    text += tail;
    return text;
}

} // namespace

std::optional<ConsoleCut> consoleCut(std::string_view answer) {
    if (answer.size() <= kConsoleWholeBytes) return std::nullopt;
    ConsoleCut cut;
    cut.head = answer.substr(0, characterStart(answer, kConsoleHeadBytes));
    // the end begins at the first character that starts within its last bytes
    size_t tail = answer.size() - kConsoleTailBytes;
    while (tail < answer.size() && utf8::isContinuation(static_cast<unsigned char>(answer[tail]))) ++tail;
    cut.tail = answer.substr(tail);
    const std::string_view counted = withoutClosingLineEnds(answer);
    cut.digits = wholeNumberText(counted);
    cut.length = cut.digits ? counted.size() - (counted.starts_with('-') ? 1 : 0) : characterCount(counted);
    return cut;
}

std::string_view withoutClosingLineEnds(std::string_view answer) {
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.remove_suffix(1);
    return answer;
}

std::string consoleCutNote(uint64_t length, bool digits, unsigned number) {
    std::string note(kNoteStart);
    note += std::to_string(number);
    note += kNoteCut;
    note += std::to_string(length);
    note += digits ? kNoteDigits : kNoteCharacters;
    note += kNoteEnd;
    return note;
}

size_t longestConsoleCutNote() {
    return consoleCutNote(UINT64_MAX, false, UINT_MAX).size();
}

std::optional<unsigned> consoleCutNoteNumber(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (!line.starts_with(kNoteStart) || !line.ends_with(kNoteEnd)) return std::nullopt;
    line.remove_prefix(kNoteStart.size());
    line.remove_suffix(kNoteEnd.size());
    unsigned number = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
    if (error != std::errc() || end == line.data()) return std::nullopt;
    std::string_view rest(end, size_t(line.data() + line.size() - end));
    if (!rest.starts_with(kNoteCut)) return std::nullopt;
    rest.remove_prefix(kNoteCut.size());
    if (rest.ends_with(kNoteCharacters))
        rest.remove_suffix(kNoteCharacters.size());
    else if (rest.ends_with(kNoteDigits))
        rest.remove_suffix(kNoteDigits.size());
    else
        return std::nullopt;
    if (rest.empty() || rest.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    return number;
}

std::string consoleShown(std::string_view output, size_t shown, unsigned number) {
    const std::optional<ConsoleCut> cut = consoleCut(output);
    if (!cut) return std::string(output.substr(std::min(shown, output.size())));
    // the line break after the start goes by the whole start, also when part of it was shown
    std::string text = cutShown(cut->head, cut->tail, cut->length, cut->digits, number);
    text.erase(0, std::min(shown, cut->head.size()));
    return text;
}

CutAnswer keptApart(const ConsoleCut &cut) {
    return {std::string(cut.head), std::string(cut.tail), cut.length, cut.digits};
}

std::string consoleShown(const CutAnswer &cut, unsigned number) {
    return cutShown(cut.head, cut.tail, cut.length, cut.digits, number);
}

size_t consoleStreamEnd(std::string_view written) {
    if (written.size() > kConsoleHeadBytes) return characterStart(written, kConsoleHeadBytes);
    return wholeCharactersLength(written);
}

int64_t scrollbackExcess(int64_t length) {
    return length <= kScrollbackBytes ? 0 : length - kScrollbackKeptBytes;
}

size_t scrollbackStartOf(std::string_view text) {
    if (text.size() <= size_t(kScrollbackKeptBytes)) return 0;
    const size_t from = text.size() - size_t(kScrollbackKeptBytes);
    const size_t line = text.find('\n', from - 1);
    // a last line longer than what is kept: its end, from a character's border
    return line == std::string_view::npos || line + 1 >= text.size() ? characterStart(text, from) : line + 1;
}

size_t wholeCharactersLength(std::string_view bytes) {
    // Only the last character can be cut short: the bytes after the last lead byte are looked at.
    size_t lead = bytes.size();
    for (size_t back = 0; lead > 0 && back < 4; ++back) {
        --lead;
        const auto byte = static_cast<unsigned char>(bytes[lead]);
        if (utf8::isContinuation(byte)) continue;
        const size_t announced = utf8::leadLength(byte);
        return announced > bytes.size() - lead ? lead : bytes.size();
    }
    return bytes.size(); // continuation bytes without a lead: nothing to wait for
}

uint64_t characterCount(std::string_view bytes) {
    uint64_t count = 0;
    for (const char byte : bytes) count += utf8::isContinuation(static_cast<unsigned char>(byte)) ? 0 : 1;
    return count;
}
