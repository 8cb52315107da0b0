// The one UTF-8/UTF-16 coder: its strict and lenient readings of UTF-8, its reading of UTF-16
// and its writing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "utf8/utf8.h"

namespace {

// Reads from a heap block of exactly the input's size, so that AddressSanitizer sees any
// read past the end.
utf8::Sequence decodeExact(const std::string &bytes) {
    std::unique_ptr<char[]> exact(new char[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    return utf8::decode(std::string_view(exact.get(), bytes.size()));
}

// Strict decoding reads only the first character: its value, the bytes taken and whether they were
// well formed. For "\xE2\xC3\xA9", C3 is a lead, not a continuation, so only E2 is taken. For
// "\xE2\x82z" the two bytes before z are taken as one U+FFFD.
TEST(Utf8Strict, WellFormedAndBrokenSequences) {
    struct Case {
        const char *what;
        std::string bytes;
        char32_t value;
        size_t length;
        bool wellFormed;
    };
    const Case cases[] = {
        {"ASCII", "a", 'a', 1, true},
        {"two bytes", "\xC3\xA9", 0xE9, 2, true},
        {"three bytes", "\xE4\xB8\xAD", 0x4E2D, 3, true},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4, true},
        {"last code point", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
        {"only the first character", "\xC3\xA9z", 0xE9, 2, true},
        {"stray continuation", "\x80", 0xFFFD, 1, false},
        {"overlong two bytes", "\xC0\xAF", 0xFFFD, 1, false},
        {"overlong three bytes", "\xE0\x80\xAF", 0xFFFD, 1, false},
        {"surrogate", "\xED\xA0\x80", 0xFFFD, 1, false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 1, false},
        {"no lead", "\xFF", 0xFFFD, 1, false},
        // a cut or interrupted sequence is one character as far as it went well
        {"cut after two of four", "\xF0\x9F", 0xFFFD, 2, false},
        {"cut after three of four", "\xF0\x9F\x98", 0xFFFD, 3, false},
        {"interrupted by ASCII", "\xE2\x82z", 0xFFFD, 2, false},
        {"interrupted by a lead", "\xE2\xC3\xA9", 0xFFFD, 1, false},
    };
    for (const Case &c : cases) {
        const utf8::Sequence s = decodeExact(c.bytes);
        EXPECT_EQ(s.value, c.value) << c.what;
        EXPECT_EQ(s.length, c.length) << c.what;
        EXPECT_EQ(s.wellFormed, c.wellFormed) << c.what;
    }
}

// Every code point written and read back; every sequence of up to three bytes is well formed
// exactly when it is the writing of the value read.
TEST(Utf8Strict, ReadingAndWritingAgreeEverywhere) {
    char out[utf8::kMaxSequence];
    // Surrogates have no UTF-8 writing, so they are skipped. Every other code point must decode
    // from its own writing with the same value and length, and encodedLength must match encode.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (utf8::isSurrogate(c)) continue;
        const size_t n = utf8::encode(c, out);
        const utf8::Sequence s = utf8::decode(std::string_view(out, n));
        ASSERT_TRUE(s.wellFormed && s.value == c && s.length == n) << std::hex << uint32_t(c);
        ASSERT_EQ(utf8::encodedLength(c), n) << std::hex << uint32_t(c);
        // and through UTF-16: the units of the code point read back as it
        const utf8::Utf16Units u = utf8::toUtf16Units(c);
        // A one-unit character is read with a 0 follower, and readUtf16 must report the same
        // number of units as toUtf16Units produced.
        const utf8::Utf16Char back = utf8::readUtf16(u.units[0], u.count == 2 ? u.units[1] : char16_t(0));
        ASSERT_TRUE(back.value == c && back.units == u.count) << std::hex << uint32_t(c);
    }
    // While the first byte v>>16 is below 0xC0 the loop steps by 0x10000, so it tries one triple
    // for each such first byte. From 0xC0 on it tries every three-byte triple: 0xBF0000 is
    // followed by 0xC00000, then 0xC00001.
    for (uint32_t v = 0; v < (1u << 24); v += (v >> 16) < 0xC0 ? 0x10000 : 1) {
        const char bytes[3] = {char(v >> 16), char(v >> 8), char(v)};
        const utf8::Sequence s = utf8::decode(std::string_view(bytes, 3));
        // A reading counts as well formed exactly when writing its value back gives the same bytes
        // it took.
        const bool isWriting = s.wellFormed && utf8::encode(s.value, out) == s.length &&
                               std::string_view(out, s.length) == std::string_view(bytes, s.length);
        ASSERT_EQ(s.wellFormed, isWriting) << std::hex << v;
        // Only three bytes are given, so a reading can never take more than three.
        ASSERT_TRUE(s.length >= 1 && s.length <= 3) << std::hex << v;
    }
}

// The shape alone: lead bytes and their continuation bytes, values unchecked.
TEST(Utf8Shape, LeadAndContinuationBytesOnly) {
    struct Case {
        const char *what;
        std::string bytes;
        bool shaped;
    };
    const Case cases[] = {
        {"nothing", "", true},
        {"ASCII", "ab\n", true},
        {"each length", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", true},
        {"overlong", "\xC0\x80", true},
        {"surrogate", "\xED\xA0\x80", true},
        {"lead F7", "\xF7\xBF\xBF\xBF", true},
        {"stray continuation", "a\x80", false},
        {"lead F8", "\xF8\x80\x80\x80\x80", false},
        {"lead FF", "\xFF", false},
        {"cut short by the end", "a\xE2\x82", false},
        {"lone lead at the end", "\xF0", false},
        {"interrupted by ASCII", "\xC3\x41", false},
        {"interrupted by a lead", "\xE2\xC3\xA9", false},
    };
    for (const Case &c : cases) {
        std::unique_ptr<char[]> exact(new char[c.bytes.size()]);
        std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
        // The shape check looks only at lead and continuation bytes. The overlong C0 80, the
        // surrogate ED A0 80 and a lead F7 all pass, while F8, FF, a cut sequence and an
        // interrupted one fail. Empty input passes.
        EXPECT_EQ(utf8::hasSequenceShape(std::string_view(exact.get(), c.bytes.size())), c.shaped) << c.what;
    }
    // every writing has the shape, and its lead announces its length
    char out[utf8::kMaxSequence];
    // Every code point below 0x800 is tried, and then every 61st. The lead byte of each writing
    // must announce that writing's length.
    for (char32_t c = 0; c <= utf8::kLastCodePoint; c += c < 0x800 ? 1 : 61) {
        const size_t n = utf8::encode(c, out);
        ASSERT_TRUE(utf8::hasSequenceShape(std::string_view(out, n))) << std::hex << uint32_t(c);
        ASSERT_EQ(utf8::leadLength(static_cast<unsigned char>(out[0])), n) << std::hex << uint32_t(c);
    }
}

// The lead byte alone sets the length, and continuation bits are not checked. So "\x80\x41" is
// read as a two-byte sequence that yields 'A' and takes both bytes. A cut sequence gives one
// U+FFFD for what is there.
TEST(Utf8Lenient, TheFirstByteDecidesAndNothingIsChecked) {
    struct Case {
        const char *what;
        std::string bytes;
        std::u16string units;
        size_t consumed;
    };
    const Case cases[] = {
        {"ASCII", "a", u"a", 1},
        {"three bytes", "\xE4\xB8\xAD", u"\u4E2D", 3},
        {"four bytes, a pair", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}, 4},
        {"stray continuation as a two-byte lead", "\x80\x41", u"A", 2},
        {"surrogate taken as it is", "\xED\xA0\x80", {0xD800}, 3},
        {"cut short: one U+FFFD for the rest", "\xF0\x9F", {0xFFFD}, 2},
        {"overlong four bytes keep 16 bits", "\xF0\x80\x80\x80", {0xD7C0, 0xDC00}, 4},
    };
    for (const Case &c : cases) {
        const utf8::LenientUnits d = utf8::decodeLenient(c.bytes);
        // The units come as an array with a count, so only the first count units are compared.
        EXPECT_EQ(std::u16string(d.units, d.count), c.units) << c.what;
        EXPECT_EQ(d.consumed, c.consumed) << c.what;
    }
}

// A UTF-16 unit and the one after it: one character, and how many units it takes.
TEST(Utf16Read, PairsJoinedAndUnpairedSurrogatesReplaced) {
    struct Case {
        const char *what;
        char16_t first, second;
        char32_t value;
        size_t units;
    };
    const Case cases[] = {
        {"a unit alone", u'a', u'b', 'a', 1},
        {"a 0 unit", 0, u'x', 0, 1},
        {"last unit of the plane", 0xFFFF, 0, 0xFFFF, 1},
        {"a pair", 0xD83D, 0xDE00, 0x1F600, 2},
        {"the last pair", 0xDBFF, 0xDFFF, 0x10FFFF, 2},
        {"high before text", 0xD800, u'A', 0xFFFD, 1},
        {"high at the end", 0xD800, 0, 0xFFFD, 1},
        {"high before high", 0xD83D, 0xD83D, 0xFFFD, 1},
        {"low alone", 0xDC00, 0xDC00, 0xFFFD, 1},
        {"low before high", 0xDE00, 0xD83D, 0xFFFD, 1},
    };
    // A valid pair takes both units. Any unpaired surrogate gives U+FFFD and takes one unit, so
    // the following unit is read again as the start of the next character.
    for (const Case &c : cases) {
        const utf8::Utf16Char r = utf8::readUtf16(c.first, c.second);
        EXPECT_EQ(r.value, c.value) << c.what;
        EXPECT_EQ(r.units, c.units) << c.what;
    }
}

TEST(Utf8Write, ReplacementAndUtf16) {
    std::string out;
    // Surrogates and values above 0x10FFFF are written as U+FFFD, which is three bytes in UTF-8
    // and one unit in UTF-16.
    for (char32_t c : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
        out.clear();
        utf8::append(out, c);
        EXPECT_EQ(out, "\xEF\xBF\xBD") << std::hex << uint32_t(c);
        EXPECT_EQ(utf8::encodedLength(c), 3u) << std::hex << uint32_t(c);
        EXPECT_EQ(utf8::toUtf16Units(c).count, 1u) << std::hex << uint32_t(c);
        EXPECT_EQ(utf8::toUtf16Units(c).units[0], 0xFFFD) << std::hex << uint32_t(c);
    }
    // a 0 unit is text like any other
    EXPECT_EQ(utf8::fromUtf16(std::u16string{u'a', 0, u'b'}), std::string("a\0b", 3));
    // The 12 bytes are 'a', the zero, four for U+1F600 and three for each of the two replacements.
    EXPECT_EQ(utf8::fromUtf32(std::u32string{U'a', 0, 0x1F600, 0xD800, 0x110000}),
              std::string("a\0\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD", 12));
    std::u16string units;
    utf8::appendUtf16(units, 0x1F600);
    // U+1F600 is appended as a surrogate pair, and a lone low surrogate is appended as U+FFFD.
    utf8::appendUtf16(units, 0xDC00);
    EXPECT_EQ(units, (std::u16string{0xD83D, 0xDE00, 0xFFFD}));

    EXPECT_EQ(utf8::fromUtf16(u"a\u00E9\u4E2D\U0001F600"), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8::fromUtf16(std::u16string{u'x', 0xD800, u'y', 0xDC00}), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
    // The cut "\xE2\x82" gives one U+FFFD and z is kept, and the lone FF gives another U+FFFD.
    EXPECT_EQ(utf8::toUtf16("a\xC3\xA9\xF0\x9F\x98\x80\xE2\x82z\xFF"),
              (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00, 0xFFFD, u'z', 0xFFFD}));
}

} // namespace
