// The line ends of a document: which kind a text has, and a text brought to one kind.
#include "line_ends.h"

#include <gtest/gtest.h>

#include <string>

using editor::LineEnd;

TEST(LineEnds, TheKindMostLinesEndWith) {
    struct Case {
        std::string text;
        LineEnd kind;
    };
    const Case cases[] = {
        {"alpha\n", LineEnd::Lf},
        {"alpha\r\nbeta\r\n", LineEnd::CrLf},
        {"alpha\rbeta\r", LineEnd::Cr},
        {"no line end", LineEnd::Cr},  // the kind asked for when there is none
        {"", LineEnd::Cr},
        {"a\nb\nc\r\n", LineEnd::Lf},
        {"a\nb\r\n", LineEnd::CrLf},     // a tie goes to CR LF
        {"a\nb\rc\r\nd\r", LineEnd::Cr},
        {"a\rb\n", LineEnd::Lf},         // then to LF
        {"\r\r\n\n", LineEnd::CrLf},     // "\r\n" is one line end, not a CR and an LF
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(editor::DetectLineEnds(c.text, LineEnd::Cr), c.kind);
    }
}

TEST(LineEnds, ConversionWritesEveryLineEndAsOneKind) {
    const std::string mixed = "a\r\nb\nc\rd\r\r\n\n\re";
    EXPECT_EQ(editor::ConvertLineEnds(mixed, LineEnd::Lf), "a\nb\nc\nd\n\n\n\ne");
    EXPECT_EQ(editor::ConvertLineEnds(mixed, LineEnd::CrLf), "a\r\nb\r\nc\r\nd\r\n\r\n\r\n\r\ne");
    EXPECT_EQ(editor::ConvertLineEnds(mixed, LineEnd::Cr), "a\rb\rc\rd\r\r\r\re");
    EXPECT_EQ(editor::ConvertLineEnds("no line end", LineEnd::CrLf), "no line end");
    EXPECT_EQ(editor::ConvertLineEnds("", LineEnd::CrLf), "");
    EXPECT_EQ(editor::ConvertLineEnds("\r", LineEnd::Lf), "\n");
    EXPECT_EQ(editor::ConvertLineEnds("\xE4\xB8\xAD\n\xE6\x96\x87", LineEnd::CrLf), "\xE4\xB8\xAD\r\n\xE6\x96\x87");
    // a long run of lone carriage returns is converted in one pass
    const std::string returns(1 << 17, '\r');
    EXPECT_EQ(editor::ConvertLineEnds(returns, LineEnd::Lf), std::string(1 << 17, '\n'));
    EXPECT_EQ(editor::DetectLineEnds(returns, LineEnd::CrLf), LineEnd::Cr);
}

// A long text given to the editor in pieces: each piece ends a line, or at least a character,
// and never parts "\r\n".
TEST(LineEnds, PiecesOfWholeLines) {
    struct Case {
        std::string text;
        size_t limit, piece;
    };
    const Case cases[] = {
        {"short\n", 8, 6},
        {"one\ntwo\nthree", 8, 8}, // up to the last line feed within the limit
        {"one\r\ntwo\r\nthree", 8, 5},
        {"abcdefgh\nij", 4, 4}, // no line feed within: at a character's start
        {"ab\xC3\xA9"
         "cdef",
         3, 2},                      // not inside the two bytes of e-acute
        {"abc\r\ndef", 4, 5},        // not between CR and LF
        {"\x80\x80\x80\x80x", 2, 2}, // no character start at all: the bytes as they are
        {"", 4, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(editor::WholeLinesPiece(c.text, c.limit), c.piece);
    }
    // pieces cover the text, each one non-empty
    const std::string text = "line\r\n\xE4\xB8\xAD\xE6\x96\x87 and more\rlast";
    for (size_t limit = 1; limit <= text.size(); ++limit) {
        std::string joined;
        for (size_t at = 0; at < text.size();) {
            const size_t piece = editor::WholeLinesPiece(std::string_view(text).substr(at), limit);
            ASSERT_GT(piece, 0u);
            joined += text.substr(at, piece);
            at += piece;
        }
        EXPECT_EQ(joined, text);
    }
}
