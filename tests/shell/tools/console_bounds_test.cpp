// What the console holds: a long answer cut at characters' borders with a note that names its
// whole copy, the same text whether it was shown at once or as it came, and the scrollback's bound.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "console_bounds.h"

namespace {

// An answer of `bytes` bytes of Chinese characters (three bytes each), whose every border
// between bytes but one in three falls inside a character.
std::string chinese(size_t bytes) {
    std::string text;
    while (text.size() + 3 <= bytes) text += "\xE4\xB8\xAD";
    return text;
}

bool wellCut(std::string_view piece) { // begins and ends at a character's border
    return piece.empty() || ((static_cast<unsigned char>(piece.front()) & 0xC0) != 0x80 &&
                             wholeCharactersLength(piece) == piece.size());
}

} // namespace

TEST(ConsoleBounds, ALongAnswerShowsItsStartItsEndAndItsLength) {
    EXPECT_FALSE(consoleCut(std::string(kConsoleWholeBytes, '7'))) << "at the bound: whole";
    for (const std::string &answer : {std::string(kConsoleWholeBytes + 1, '7'), chinese(3u << 20),
                                      "x" + chinese(kConsoleWholeBytes + 2)}) {
        const std::optional<ConsoleCut> cut = consoleCut(answer);
        ASSERT_TRUE(cut);
        EXPECT_TRUE(wellCut(cut->head) && wellCut(cut->tail)) << answer.size();
        EXPECT_LE(cut->head.size(), kConsoleHeadBytes);
        EXPECT_GT(cut->head.size(), kConsoleHeadBytes - 4);
        EXPECT_LE(cut->tail.size(), kConsoleTailBytes);
        EXPECT_EQ(answer.substr(0, cut->head.size()), cut->head);
        EXPECT_EQ(answer.substr(answer.size() - cut->tail.size()), cut->tail);
        EXPECT_EQ(cut->length, characterCount(answer));
    }
    EXPECT_EQ(consoleCut(chinese(3u << 20))->length, (3u << 20) / 3);
    EXPECT_FALSE(consoleCut(chinese(3u << 20))->digits);

    const std::string answer = std::string(kConsoleHeadBytes, '1') + std::string(100000, '2') + "end";
    const std::string shown = consoleShown(answer, 0, 3);
    const std::string note = "[answer 3 cut: " + std::to_string(answer.size()) +
                             " characters in all; double-click this line to open it whole in a tab]";
    EXPECT_EQ(shown, std::string(kConsoleHeadBytes, '1') + "\n" + note + "\n" +
                         std::string(kConsoleTailBytes - 3, '2') + "end");
    EXPECT_EQ(consoleShown("short", 0, 3), "short");
    EXPECT_EQ(consoleShown("short", 2, 3), "ort") << "the rest of what showed as it came";
}

// The note counts what the answer shows: not its closing line end, and a whole number in its
// digits (602,060 of them for 2^1999999), its sign aside.
TEST(ConsoleBounds, TheNoteCountsWhatTheAnswerShows) {
    const struct {
        std::string answer;
        uint64_t length;
        bool digits;
    } cases[] = {
        {std::string(602060, '9') + "\n", 602060, true},
        {"-" + std::string(100000, '9') + "\r\n", 100000, true},
        {std::string(100000, '9') + "\n\n", 100000, true},
        {std::string(70000, '9') + ".5\n", 70002, false},
        {"out> " + std::string(70000, 'x') + "\n", 70005, false},
        {std::string(70000, '1') + "\n" + std::string(10, '2'), 70011, false},
        {chinese(70002) + "\n", 70002 / 3, false},
    };
    for (const auto &c : cases) {
        const std::optional<ConsoleCut> cut = consoleCut(c.answer);
        ASSERT_TRUE(cut) << c.answer.size();
        EXPECT_EQ(cut->length, c.length) << c.answer.size();
        EXPECT_EQ(cut->digits, c.digits) << c.answer.size();
    }
    EXPECT_EQ(consoleCutNote(602060, true, 2),
              "[answer 2 cut: 602060 digits in all; double-click this line to open it whole in a tab]");
    EXPECT_EQ(withoutClosingLineEnds("12\r\n\n"), "12");
    EXPECT_EQ(withoutClosingLineEnds("\n"), "");
}

// A run's output shown as it came and then the rest at its end reads as the same output shown
// at once, however the pieces fell (inside a character too).
TEST(ConsoleBounds, OutputShownAsItComesEndsAsShownAtOnce) {
    for (const std::string &output : {std::string("done\n"), chinese(1000), chinese(kConsoleHeadBytes + 10),
                                      chinese(kConsoleWholeBytes + 1000), std::string(3 * kConsoleWholeBytes, 'a')}) {
        for (const size_t step : {size_t(1000), size_t(4097), size_t(65536)}) {
            std::string streamed;
            size_t shown = 0;
            for (size_t read = step; read < output.size() + step; read += step) {
                const size_t end = consoleStreamEnd(std::string_view(output).substr(0, std::min(read, output.size())));
                ASSERT_GE(end, shown);
                streamed += output.substr(shown, end - shown);
                shown = end;
            }
            streamed += consoleShown(output, shown, 1);
            EXPECT_EQ(streamed, consoleShown(output, 0, 1)) << output.size() << " by " << step;
        }
    }
}

TEST(ConsoleBounds, TheNoteNamesItsAnswerAndNothingElseDoes) {
    EXPECT_EQ(consoleCutNoteNumber(consoleCutNote(12812345, false, 7)), 7u);
    EXPECT_EQ(consoleCutNoteNumber(consoleCutNote(602060, true, 8)), 8u);
    EXPECT_EQ(consoleCutNoteNumber(consoleCutNote(1, false, 4294967295u) + "\r\n"), 4294967295u);
    EXPECT_EQ(longestConsoleCutNote(), consoleCutNote(UINT64_MAX, false, UINT_MAX).size());
    const std::string note = consoleCutNote(99, false, 12);
    for (const std::string &line :
         {std::string(), note.substr(1), note.substr(0, note.size() - 1), "x" + note,
          std::string("[answer  cut: 9 characters in all; double-click this line to open it whole in a tab]"),
          std::string("[answer 1 cut:  characters in all; double-click this line to open it whole in a tab]"),
          std::string("[answer 99999999999 cut: 9 characters in all; double-click this line to open it whole "
                      "in a tab]"),
          std::string(
              "[answer -1 cut: 9 characters in all; double-click this line to open it whole in a tab]"),
          std::string(
              "[answer 1 cut: 9x characters in all; double-click this line to open it whole in a tab]"),
          std::string("[answer 1 cut: 9 in all; double-click this line to open it whole in a tab]"),
          std::string("[answer 1 cut: 9 digitsin all; double-click this line to open it whole in a tab]")})
        EXPECT_FALSE(consoleCutNoteNumber(line)) << line;
}

TEST(ConsoleBounds, TheScrollbackKeepsTheNewestText) {
    EXPECT_EQ(scrollbackExcess(0), 0);
    EXPECT_EQ(scrollbackExcess(kScrollbackBytes), 0);
    EXPECT_EQ(scrollbackExcess(kScrollbackBytes + 1), kScrollbackBytes + 1 - kScrollbackKeptBytes);
    EXPECT_EQ(scrollbackExcess(int64_t(38) << 20), (int64_t(38) << 20) - kScrollbackKeptBytes);

    // A text written at once that is longer than what is kept keeps its end, from a line start
    // (or a character's border when its last line alone is longer).
    const size_t kept = size_t(kScrollbackKeptBytes);
    EXPECT_EQ(scrollbackStartOf(std::string(kept, 'a')), 0u);
    std::string listing;
    for (int i = 0; listing.size() < 3 * kept; ++i) listing += "|- file" + std::to_string(i) + ".txt\r\n";
    const size_t start = scrollbackStartOf(listing);
    EXPECT_LE(listing.size() - start, kept);
    EXPECT_GT(listing.size() - start, kept - 40);
    EXPECT_EQ(listing.substr(start, 3), "|- ");
    const std::string line = chinese(2 * kept);
    const size_t from = scrollbackStartOf(line);
    EXPECT_TRUE(wellCut(std::string_view(line).substr(from)));
    EXPECT_LE(line.size() - from, kept + 2);
}

TEST(ConsoleBounds, OutputReadWhileWrittenEndsAtAWholeCharacter) {
    const struct {
        const char *bytes;
        size_t whole;
    } cases[] = {
        {"", 0},           {"abc", 3},
        {"a\xE4\xB8\xAD", 4}, {"a\xE4\xB8", 1}, {"a\xE4", 1}, {"\xF0\x9F\x98", 0}, {"\xF0\x9F\x98\x80", 4},
        {"a\xB8\xAD", 3},      // continuation bytes without a lead: nothing comes to finish them
        {"a\xFF", 2},          // a byte that begins nothing is one character of its own
        {"\xC3", 0},           {"\xC3\xA9", 2},
    };
    for (const auto &c : cases) EXPECT_EQ(wholeCharactersLength(c.bytes), c.whole) << c.bytes;
}
