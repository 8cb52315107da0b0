// The shell's UTF-8/UTF-16 codec, the conversions built on it and the file encodings.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "code_pages.h"
#include "file_encoding.h"
#include "text_codec.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using Bytes = std::vector<unsigned char>;
using Units = std::vector<unsigned>;

// Decodes from a heap block of exactly the input's size, so that AddressSanitizer sees any
// read past the end.
Units decodeExact(const Bytes &bytes) {
    std::unique_ptr<unsigned char[]> exact(new unsigned char[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    // The length is measured first and the decoder is then given exactly that capacity, so the
    // check that it wrote all of it also checks that the measure and the decoder agree on every
    // case.
    const size_t length = utf16DecodedLength(exact.get(), bytes.size());
    // One slot more than the measure, filled with 0x7777: the decoder is told it has only length
    // units, so if the slot past them changes, it wrote beyond its capacity.
    std::vector<wchar_t> out(length + 1, L'\x7777');
    // The view is built on the exact heap copy rather than on bytes.data(), so the decoder reads
    // the block whose end AddressSanitizer guards.
    const size_t written = utf8Decode(std::string_view(reinterpret_cast<const char *>(exact.get()), bytes.size()),
                                      out.data(), length);
    EXPECT_EQ(written, length);
    EXPECT_EQ(unsigned(out[length]), 0x7777u) << "wrote past the measured length";
    Units units;
    for (size_t i = 0; i < written; ++i) units.push_back(unsigned(out[i]));
    return units;
}

// Sizes the output with utf8EncodedLength and keeps all of it, so each expected byte list checks
// the measured length as well as what utf8Encode writes; the "stops at a 0 unit" case gives {'a'}
// only because both stop there.
Bytes encodeUnits(const Units &units) {
    std::vector<wchar_t> in(units.begin(), units.end());
    const size_t length = utf8EncodedLength(in.data(), in.size());
    std::string out(length, '\0');
    utf8Encode(in.data(), in.size(), out.data());
    return Bytes(out.begin(), out.end());
}

Bytes bytesOf(const std::string &text) {
    return Bytes(text.begin(), text.end());
}

std::string textOf(const Bytes &bytes) {
    return std::string(bytes.begin(), bytes.end());
}

struct DecodeCase {
    const char *what;
    Bytes bytes;
    Units units;
};

TEST(Utf8Decode, SequencesByTheirFirstByte) {
    // Malformed inputs are listed too, so the decoder's present output for them is fixed here.
    // Worked pair: F0 9F 98 80 holds 0x1F600; less 0x10000 that is 0xF600, whose top ten bits 0x3D
    // give 0xD83D and whose low ten bits 0x200 give 0xDE00. The overlong four-byte row fits the
    // same arithmetic with a value of 0: 0xD800 − 0x40 = 0xD7C0, then 0xDC00.
    const DecodeCase cases[] = {
        {"ASCII", {'a', 'B', '1'}, {'a', 'B', '1'}},
        {"two bytes", {0xC3, 0xA9}, {0xE9}},
        {"three bytes", {0xE4, 0xB8, 0xAD}, {0x4E2D}},
        {"four bytes, a pair", {0xF0, 0x9F, 0x98, 0x80}, {0xD83D, 0xDE00}},
        {"overlong NUL", {0xC0, 0x80}, {0x0000}},
        {"stray continuation as a two-byte lead", {0x80, 0x41}, {0x41}},
        {"continuation bytes not examined", {0xC3, 0x41}, {0x101}},
        {"three bytes kept to 16 bits", {0xEF, 0xFF, 0xFF}, {0x103F}},
        {"overlong four bytes", {0xF0, 0x80, 0x80, 0x80}, {0xD7C0, 0xDC00}},
        {"NUL byte", {'a', 0x00, 'b'}, {'a', 0, 'b'}},
        {"empty", {}, {}},
    };
    // Going through decodeExact, every case also checks that the measure equals the units written
    // and that nothing is written past it.
    for (const DecodeCase &c : cases) EXPECT_EQ(decodeExact(c.bytes), c.units) << c.what;
}

TEST(Utf8Decode, CutSequencesStopAtTheEndOfTheInput) {
    // Whatever value kCutSequenceUnit has, a sequence cut short by the end of the input becomes
    // one such unit after the units decoded before it; a stray continuation byte at the end counts
    // as cut too.
    const unsigned cut = unsigned(kCutSequenceUnit);
    const DecodeCase cases[] = {
        {"lead of two alone", {0xC3}, {cut}},
        {"three cut after two", {0xE2, 0x82}, {cut}},
        {"four cut after three", {0xF0, 0x9F, 0x98}, {cut}},
        {"four cut after one, text before", {'a', 0xF0}, {'a', cut}},
        {"stray continuation at the end", {'x', 0xBF}, {'x', cut}},
    };
    for (const DecodeCase &c : cases) EXPECT_EQ(decodeExact(c.bytes), c.units) << c.what;
}

TEST(Utf8Decode, CapacityIsNeverExceededAndAPairIsNotSplit) {
    // The literal is split after \x80 because a hex escape would otherwise take the following b as
    // one more digit. The text decodes to four units: a, the pair 0xD83D 0xDE00, and b.
    const std::string text = "a\xF0\x9F\x98\x80" "b";
    wchar_t out[4] = {0, 0, 0, 0};
    // With capacity 0 nothing is written; with capacity 3 the a and the pair fit, and the final b
    // is left out.
    EXPECT_EQ(utf8Decode(text, out, 0), 0u);
    EXPECT_EQ(utf8Decode(text, out, 1), 1u);
    EXPECT_EQ(utf8Decode(text, out, 2), 1u); // the pair does not fit in what is left
    EXPECT_EQ(utf8Decode(text, out, 3), 3u);
    // out[3] was zeroed before the calls and no capacity above 3 was given, so it must still be 0.
    EXPECT_EQ(unsigned(out[3]), 0u);
}

struct EncodeCase {
    const char *what;
    Units units;
    Bytes bytes;
};

TEST(Utf8Encode, UnitsToBytes) {
    // Worked: 0x20AC needs three bytes: 0xE0 | 0x2, then 0x80 | 0x02 from bits 6 to 11, then 0x80
    // | 0x2C from the low six bits, giving E2 82 AC.
    const EncodeCase cases[] = {
        {"ASCII", {'o', 'k'}, {'o', 'k'}},
        {"two bytes", {0xE9}, {0xC3, 0xA9}},
        {"three bytes", {0x20AC}, {0xE2, 0x82, 0xAC}},
        {"a pair", {0xD83D, 0xDE00}, {0xF0, 0x9F, 0x98, 0x80}},
        {"stops at a 0 unit", {'a', 0, 'b'}, {'a'}},
        // an unpaired surrogate is U+FFFD, and what follows it is written as it is
        {"high surrogate at the end", {0xD83D}, {0xEF, 0xBF, 0xBD}},
        {"low surrogate before text", {0xDC00, 'A', 'B'}, {0xEF, 0xBF, 0xBD, 'A', 'B'}},
        {"high surrogate before text", {'x', 0xD800, 'A'}, {'x', 0xEF, 0xBF, 0xBD, 'A'}},
        {"a pair the wrong way round", {0xDE00, 0xD83D}, {0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD}},
        {"a surrogate before a 0 unit still stops there", {0xD800, 0, 'z'}, {0xEF, 0xBF, 0xBD}},
        {"empty", {}, {}},
    };
    for (const EncodeCase &c : cases) EXPECT_EQ(encodeUnits(c.units), c.bytes) << c.what;
}

TEST(Conversions, NulAndEmptyInputs) {
    // The cast picks the const char * overload; a null pointer gives an empty string.
    EXPECT_EQ(utf8ToWide(static_cast<const char *>(nullptr)), L"");
    EXPECT_EQ(utf8ToWide(""), L"");
    EXPECT_EQ(utf8ToWide("ab\0cd"), L"ab"); // a NUL-terminated text ends at its NUL
    // Given as a std::string of counted length, the same bytes keep their NUL, so in this
    // direction the text stops at a NUL only in the pointer form.
    const std::wstring counted = utf8ToWide(std::string("ab\0cd", 5));
    ASSERT_EQ(counted.size(), 5u);
    EXPECT_EQ(counted[2], L'\0');
    // In the wide-to-UTF-8 direction a 0 unit ends the output even when the wstring's count goes
    // past it, for wideToUtf8 and wstringToUtf8 alike.
    EXPECT_EQ(wideToUtf8(std::wstring(L"x\0y", 3)), "x");
    EXPECT_EQ(wideToUtf8(L""), "");
    EXPECT_EQ(wstringToUtf8(std::wstring(L"1+2\0junk", 8)), "1+2");
    EXPECT_EQ(wstringToUtf8(L""), "");
}

TEST(Conversions, ThePlatformFormReplacesALoneSurrogate) {
    std::wstring lone = L"a";
    lone += wchar_t(0xD800);
    lone += L"b";
    // 0xD800 followed by b has no low half, so it is written as EF BF BD, the UTF-8 of U+FFFD, and
    // the b after it is kept.
    EXPECT_EQ(wstringToUtf8(lone), "a\xEF\xBF\xBD" "b");
    std::wstring pair;
    pair += wchar_t(0xD83D);
    pair += wchar_t(0xDE00);
    // A proper pair is still joined into one four-byte sequence, not two replacements.
    EXPECT_EQ(wstringToUtf8(pair), "\xF0\x9F\x98\x80");
}

#ifdef _WIN32
// The shell's conversions once went through the platform's UTF-8: the codec writes the same
// bytes for any units, unpaired surrogates and pairs the wrong way round included.
TEST(Conversions, TheCodecWritesWhatThePlatformWrites) {
    // A fixed seed keeps the 2000 rounds the same on every run, so the round number of a failure
    // can be replayed.
    std::mt19937 random(53);
    // The picks hold high halves 0xD83D and 0xDBFF and low halves 0xDE00 and 0xDC00, so the random
    // texts contain pairs, lone halves and reversed pairs. They hold no 0 unit, at which
    // wideToUtf8 would stop.
    const wchar_t picks[] = {L'a', 0xE9, 0x4E2D, 0xFFFF, 0xD83D, 0xDE00, 0xDBFF, 0xDC00};
    for (int round = 0; round < 2000; ++round) {
        std::wstring text;
        for (int i = int(random() % 12); i > 0; --i) text += picks[random() % std::size(picks)];
        const int length = int(text.size());
        // The first call only measures. n is 0 for an empty text, and the guard below then leaves
        // the expected string empty.
        const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
        std::string platform(size_t(n > 0 ? n : 0), '\0');
        if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), length, platform.data(), n, nullptr, nullptr);
        // ASSERT ends the test at the first round that differs, and prints its number.
        ASSERT_EQ(wideToUtf8(text), platform) << "round " << round;
    }
}
#endif

// Well-formed text of every unit class goes there and back unchanged, and the own codec
// agrees with the platform's conversion on it.
TEST(Conversions, RoundTripOfWellFormedText) {
    std::mt19937 random(27);
    // Kind k draws starts[k] plus something less than span[k]: 0x01–0x7F, 0x80–0x7FF, 0x800–0xD7FF
    // and 0xE000–0xFFFE. That is one range for each UTF-8 length, with no surrogate and no 0 among
    // them. Kind 4 instead appends a high and a low half as a pair.
    const unsigned starts[] = {0x01, 0x80, 0x800, 0xE000, 0xD800};
    for (int round = 0; round < 300; ++round) {
        std::wstring text;
        const int length = int(random() % 24);
        for (int i = 0; i < length; ++i) {
            const unsigned kind = random() % 5;
            if (kind == 4) {
                text += wchar_t(0xD800 + random() % 0x400);
                text += wchar_t(0xDC00 + random() % 0x400);
            } else {
                const unsigned span[] = {0x7F, 0x780, 0xD000, 0x1FFF};
                text += wchar_t(starts[kind] + random() % span[kind]);
            }
        }
        const std::string utf8 = wideToUtf8(text);
        EXPECT_EQ(utf8ToWide(utf8), text);
        // On well-formed text the two wide-to-UTF-8 conversions must give the same bytes.
        EXPECT_EQ(utf8, wstringToUtf8(text));
    }
}

// Bytes of any kind reach the console as the round trip through wide text writes them; a
// well-formed text keeps its bytes.
TEST(Conversions, WellFormedUtf8IsTheRoundTrip) {
    const std::string cases[] = {
        "", "1+2\n>> ", "\xE4\xB8\xAD\xE6\x96\x87\xE2\x88\x9E", "\xF0\x9F\x98\x80",
        "a\xFF" "b",          // a byte no sequence begins with
        "\x80z",              // a stray continuation byte
        "\xED\xA0\x80x",      // an encoded surrogate
        "\xC0\xAF",           // an overlong form
        "ab\xE4\xB8",          // a sequence the end cuts short
        std::string("a\0b", 3), // a NUL byte ends the text there
    };
    for (const std::string &bytes : cases) {
        // Each case is checked two ways: wellFormedUtf8 must give what the trip to wide text and
        // back gives, and its result must already be well formed, so that a second pass leaves it
        // unchanged.
        const std::string written = wellFormedUtf8(bytes);
        EXPECT_EQ(written, wideToUtf8(utf8ToWide(bytes))) << bytes;
        EXPECT_EQ(wellFormedUtf8(written), written) << bytes;
    }
    // Well-formed input keeps every byte, three- and four-byte sequences included.
    EXPECT_EQ(wellFormedUtf8("\xE4\xB8\xAD\xF0\x9F\x98\x80"), "\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(wellFormedUtf8(std::string("a\0b", 3)), "a");
    std::mt19937 random(31);
    for (int round = 0; round < 500; ++round) {
        // Random strings of 0 to 15 bytes of any value, NUL included, are compared with the round
        // trip.
        std::string bytes(random() % 16, '\0');
        for (char &byte : bytes) byte = char(random() % 256);
        EXPECT_EQ(wellFormedUtf8(bytes), wideToUtf8(utf8ToWide(bytes)));
    }
}

// markLength is the number of leading bytes the mark takes, and 0 when there is none.
struct DetectCase {
    const char *what;
    Bytes bytes;
    const wchar_t *name;
    size_t markLength;
};

// A full mark decides the encoding and its mark length. Without one, bytes that pass the UTF-8
// check are UTF-8, and anything else, the empty file included, is ANSI. The check lets the
// overlong C0 80 and the lead F5 through, but F8, a bad continuation after C3 and a sequence cut
// at the end all fail it; EF BB alone is such a cut sequence.
TEST(FileEncoding, Detection) {
    const DetectCase cases[] = {
        {"UTF-8 mark only", {0xEF, 0xBB, 0xBF}, L"UTF-8-BOM", 3},
        {"UTF-8 mark and text", {0xEF, 0xBB, 0xBF, 'h', 'i'}, L"UTF-8-BOM", 3},
        {"UTF-16 LE mark only", {0xFF, 0xFE}, L"UTF-16-LE", 2},
        {"UTF-16 BE mark", {0xFE, 0xFF, 0x00, 'a'}, L"UTF-16-BE", 2},
        {"two bytes of a UTF-8 mark", {0xEF, 0xBB}, L"ANSI", 0},
        {"plain ASCII", {'a', 'b', '\n'}, L"UTF-8", 0},
        {"UTF-8 text", {'c', 'a', 'f', 0xC3, 0xA9}, L"UTF-8", 0},
        {"overlong NUL passes", {0xC0, 0x80}, L"UTF-8", 0},
        {"lead F5 passes", {0xF5, 0x80, 0x80, 0x80}, L"UTF-8", 0},
        {"a single E9", {0xE9}, L"ANSI", 0},
        {"cut at the end", {'a', 0xE2, 0x82}, L"ANSI", 0},
        {"bad continuation", {0xC3, 0x41}, L"ANSI", 0},
        {"lead F8", {0xF8, 0x80, 0x80, 0x80, 0x80}, L"ANSI", 0},
        {"empty", {}, L"ANSI", 0},
    };
    for (const DetectCase &c : cases) {
        std::unique_ptr<unsigned char[]> exact(new unsigned char[c.bytes.size() + 1]);
        std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
        const FileEncoding found = detectFileEncoding(exact.get(), c.bytes.size());
        EXPECT_EQ(found.name, c.name) << c.what;
        EXPECT_EQ(found.markLength, c.markLength) << c.what;
    }
}

struct FileTextCase {
    const char *what;
    Bytes file;
    std::string text;
};

TEST(FileEncoding, FileBytesToEditorText) {
    // Worked UTF-16 rows: LE FF FE, 41 00, E9 00 gives units 0x41 and 0xE9, written as A and C3
    // A9; BE 4E 2D gives 0x4E2D, written as E4 B8 AD. A lone trailing byte is dropped, and an
    // unpaired half becomes U+FFFD.
    const FileTextCase cases[] = {
        {"UTF-8 mark only", {0xEF, 0xBB, 0xBF}, ""},
        {"UTF-8 mark dropped", {0xEF, 0xBB, 0xBF, 'h', 'i'}, "hi"},
        {"UTF-8 unchanged", {'c', 'a', 'f', 0xC3, 0xA9}, "caf\xC3\xA9"},
        {"UTF-16 LE mark only", {0xFF, 0xFE}, ""},
        {"UTF-16 LE", {0xFF, 0xFE, 'A', 0x00, 0xE9, 0x00}, "A\xC3\xA9"},
        {"UTF-16 BE", {0xFE, 0xFF, 0x4E, 0x2D, 0x00, '1'}, "\xE4\xB8\xAD" "1"},
        {"UTF-16 LE pair", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
        {"UTF-16 LE unpaired surrogate", {0xFF, 0xFE, 0x00, 0xD8, 'b', 0x00}, "\xEF\xBF\xBD" "b"},
        {"UTF-16 odd last byte dropped", {0xFF, 0xFE, 'o', 0x00, 'k'}, "o"},
        {"ANSI byte", {'c', 'a', 'f', 0xE9}, "caf\xC3\xA9"},
    };
    for (const FileTextCase &c : cases) {
        std::unique_ptr<unsigned char[]> exact(new unsigned char[c.file.size()]);
        std::copy(c.file.begin(), c.file.end(), exact.get());
        const FileEncoding encoding = detectFileEncoding(exact.get(), c.file.size());
        // The pointer form takes the name and the mark length separately, and the string form
        // below takes the FileEncoding whole; both must give the same text.
        const auto text = decodeFileText(exact.get(), c.file.size(), encoding.name, encoding.markLength);
        ASSERT_TRUE(text.has_value()) << c.what;
        EXPECT_EQ(*text, c.text) << c.what;
        // the same bytes handed over whole give the same text
        const auto whole = decodeFileText(std::string(c.file.begin(), c.file.end()), encoding);
        ASSERT_TRUE(whole.has_value()) << c.what;
        EXPECT_EQ(*whole, c.text) << c.what;
    }
}

struct SaveCase {
    const char *what;
    std::string text;
    const wchar_t *encoding;
    Bytes file;
};

TEST(FileEncoding, EditorTextToFileBytes) {
    // Saving mirrors reading. UTF-16 adds its mark and writes each unit in the named byte order
    // (U+4E2D as 2D 4E in LE), and a pair as its two units. ANSI writes ? for a character its code
    // page lacks.
    const SaveCase cases[] = {
        {"UTF-8 unchanged", "caf\xC3\xA9", L"UTF-8", {'c', 'a', 'f', 0xC3, 0xA9}},
        {"UTF-8 with its mark", "caf\xC3\xA9", L"UTF-8-BOM", {0xEF, 0xBB, 0xBF, 'c', 'a', 'f', 0xC3, 0xA9}},
        {"ANSI", "caf\xC3\xA9", L"ANSI", {'c', 'a', 'f', 0xE9}},
        {"ANSI lacks the character", "\xE4\xB8\xAD", L"ANSI", {'?'}},
        {"UTF-16 LE written back with its mark", "A\xE4\xB8\xAD", L"UTF-16-LE", {0xFF, 0xFE, 'A', 0x00, 0x2D, 0x4E}},
        {"UTF-16 BE pair", "\xF0\x9F\x98\x80", L"UTF-16-BE", {0xFE, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}},
        {"UTF-16 LE of a long ASCII run", "0123456789",
         L"UTF-16-LE",
         {0xFF, 0xFE, '0', 0, '1', 0, '2', 0, '3', 0, '4', 0, '5', 0, '6', 0, '7', 0, '8', 0, '9', 0}},
        {"UTF-16 BE of a long ASCII run", "abcdefgh\xC3\xA9",
         L"UTF-16-BE",
         {0xFE, 0xFF, 0, 'a', 0, 'b', 0, 'c', 0, 'd', 0, 'e', 0, 'f', 0, 'g', 0, 'h', 0x00, 0xE9}},
        {"ANSI of a long ASCII run", "abcdefghij\xC3\xA9", L"ANSI", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0xE9}},
    };
    for (const SaveCase &c : cases) {
        const auto bytes = encodeFileText(c.text, c.encoding);
        ASSERT_TRUE(bytes.has_value()) << c.what;
        EXPECT_EQ(bytesOf(*bytes), c.file) << c.what;
    }
    // An empty text gives no value for ANSI but an empty string for UTF-8, and savedBytes below
    // has to tell these apart.
    EXPECT_FALSE(encodeFileText("", L"ANSI").has_value()) << "nothing converted, nothing to write";
    EXPECT_EQ(encodeFileText("", L"UTF-8"), "");
    // an empty text keeps its encoding's mark, as a file of a mark alone was read
    EXPECT_EQ(encodeFileText("", L"UTF-8-BOM"), "\xEF\xBB\xBF");
    EXPECT_EQ(encodeFileText("", L"UTF-16-LE"), "\xFF\xFE");
    EXPECT_EQ(encodeFileText("", L"UTF-16-BE"), "\xFE\xFF");
}

// The bytes a save writes for a document opened from a file: an empty text of an encoding
// without a mark is an empty file.
std::string savedBytes(const OpenedFile &opened) {
    // Both callers assert that opened.text holds a value before calling this.
    const auto bytes = encodeFileText(*opened.text, opened.encoding.name);
    // No value with an empty text counts as an empty file, matching the empty ANSI case. No value
    // with some text gives a marker string that none of the expected files equals, so the
    // comparison fails.
    return bytes ? *bytes : opened.text->empty() ? std::string() : "<nothing written>";
}

struct OpenCase {
    const char *what;
    std::string file;
    const wchar_t *encoding; // the document's
    std::string text;        // the editor's
    // Set only for files with a UTF-16 mark that were opened as ANSI. In the cases, offset counts
    // bytes from the file's start, mark included: it points at the first bad unit, or at the lone
    // last byte when oddLength is set.
    std::optional<Utf16Fault> notUtf16;
};

// Every odd or invalid file opens so that a save writes it back byte for byte; a UTF-16 mark
// that is not followed by clean UTF-16 opens the file as the 8-bit text it is, and says why.
// (The ANSI texts hold only bytes that Latin-1 and Windows-1252 read alike.)
TEST(OpenedFiles, OddAndInvalidFilesComeBackByteForByte) {
    // A one-character std::string, because a \0 inside a literal would end the text where the +
    // joins read it as a const char *.
    const std::string nul(1, '\0');
    // The text of each ANSI row is the file's bytes, each read as one Latin-1 character and
    // written in UTF-8: FF becomes C3 BF, FE becomes C3 BE and D8 becomes C3 98. A UTF-8 file with
    // one bad byte is read wholly as ANSI, its valid C3 A9 turning into C3 83 C2 A9, while behind
    // a UTF-8 mark the bad bytes stay in the text as they are.
    const OpenCase cases[] = {
        {"UTF-16 LE of odd length", std::string("\xFF\xFEh\0i\0!", 7), L"ANSI",
         "\xC3\xBF\xC3\xBEh" + nul + "i" + nul + "!", Utf16Fault{true, 6}},
        {"a lone high surrogate", std::string("\xFF\xFE\x00\xD8" "a\0", 6), L"ANSI",
         "\xC3\xBF\xC3\xBE" + nul + "\xC3\x98" "a" + nul, Utf16Fault{false, 2}},
        {"a high surrogate at the end", std::string("\xFF\xFE" "a\0\x3D\xD8", 6), L"ANSI",
         "\xC3\xBF\xC3\xBE" "a" + nul + "=\xC3\x98", Utf16Fault{false, 4}},
        {"a lone low surrogate", "\xFF\xFE\xAD\xDE", L"ANSI", "\xC3\xBF\xC3\xBE\xC2\xAD\xC3\x9E",
         Utf16Fault{false, 2}},
        {"a pair the wrong way round", "\xFF\xFE\xAD\xDE\xB0\xDB", L"ANSI",
         "\xC3\xBF\xC3\xBE\xC2\xAD\xC3\x9E\xC2\xB0\xC3\x9B", Utf16Fault{false, 2}},
        {"Latin-1 text beginning with y-umlaut thorn", "\xFF\xFE" "abc", L"ANSI", "\xC3\xBF\xC3\xBE" "abc",
         Utf16Fault{true, 4}},
        {"UTF-16 BE of odd length", std::string("\xFE\xFF\0h\0", 5), L"ANSI", "\xC3\xBE\xC3\xBF" + nul + "h" + nul,
         Utf16Fault{true, 4}},
        {"UTF-16 BE lone surrogate", std::string("\xFE\xFF\xD8\x00\0a", 6), L"ANSI",
         "\xC3\xBE\xC3\xBF\xC3\x98" + nul + nul + "a", Utf16Fault{false, 2}},
        {"UTF-16 LE pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), L"UTF-16-LE", "\xF0\x9F\x98\x80", std::nullopt},
        {"UTF-16 BE NUL unit and CR LF", std::string("\xFE\xFF\0\0\0\r\0\n", 8), L"UTF-16-BE", nul + "\r\n",
         std::nullopt},
        {"UTF-16 LE mark alone", "\xFF\xFE", L"UTF-16-LE", "", std::nullopt},
        {"UTF-16 BE mark alone", "\xFE\xFF", L"UTF-16-BE", "", std::nullopt},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", L"UTF-8-BOM", "", std::nullopt},
        {"UTF-8 mark and invalid bytes", "\xEF\xBB\xBF" "a\xFF\x80\xC3", L"UTF-8-BOM", "a\xFF\x80\xC3", std::nullopt},
        {"UTF-8 with an invalid byte", "caf\xC3\xA9\xFF", L"ANSI", "caf\xC3\x83\xC2\xA9\xC3\xBF", std::nullopt},
        {"NUL bytes", std::string("a\0b\0", 4), L"UTF-8", std::string("a\0b\0", 4), std::nullopt},
        {"ANSI with a NUL byte", std::string("a\0\xE9", 3), L"ANSI", "a" + nul + "\xC3\xA9", std::nullopt},
        {"line ends mixed", "a\r\nb\nc\rd\r", L"UTF-8", "a\r\nb\nc\rd\r", std::nullopt},
        {"empty", "", L"ANSI", "", std::nullopt},
    };
    for (const OpenCase &c : cases) {
        const OpenedFile opened = openFileText(std::string(c.file));
        EXPECT_EQ(opened.encoding.name, c.encoding) << c.what;
        ASSERT_TRUE(opened.text.has_value()) << c.what;
        EXPECT_EQ(*opened.text, c.text) << c.what;
        // Every one of these files opens with bytesKept set, so each is also held to a
        // byte-for-byte save.
        EXPECT_TRUE(opened.bytesKept) << c.what;
        EXPECT_EQ(opened.notUtf16.has_value(), c.notUtf16.has_value()) << c.what;
        // The fields are compared only when both sides hold a fault; their presence was compared
        // just above.
        if (opened.notUtf16 && c.notUtf16) {
            EXPECT_EQ(opened.notUtf16->oddLength, c.notUtf16->oddLength) << c.what;
            EXPECT_EQ(opened.notUtf16->offset, c.notUtf16->offset) << c.what;
        }
        EXPECT_EQ(savedBytes(opened), c.file) << c.what;
    }
}

// Any bytes after any mark: the document a file opens as is written back as the same bytes, or
// the opening says that some bytes are not kept.
TEST(OpenedFiles, AnyBytesComeBackOrAreReported) {
    std::mt19937 random(94);
    const std::string marks[] = {"", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"};
    // The picks include the bytes of both UTF-16 marks, the surrogate lead bytes D8, DC and DE,
    // the bytes of C3 A9, 0x80, CR, LF and NUL, so that random files reach the odd cases above.
    const unsigned char picks[] = {0x00, 'a', '\r', '\n', 0x80, 0xC3, 0xA9, 0xD8, 0xDC, 0xDE, 0xFE, 0xFF, 0x3D};
    for (int round = 0; round < 4000; ++round) {
        std::string file = marks[random() % std::size(marks)];
        for (int i = int(random() % 10); i > 0; --i) file += char(picks[random() % std::size(picks)]);
        const OpenedFile opened = openFileText(std::string(file));
        ASSERT_TRUE(opened.text.has_value()) << round;
        // Only files opened with bytesKept must save back unchanged; the others pass because the
        // opening reports them.
        if (opened.bytesKept) {
            EXPECT_EQ(savedBytes(opened), file) << "round " << round;
        }
        // A UTF-16 fault must always come with the ANSI fallback.
        if (opened.notUtf16) {
            EXPECT_EQ(opened.encoding.name, L"ANSI") << round;
        }
    }
}

// A file read in its detected encoding and written back gives the same bytes.
TEST(FileEncoding, OpenedFilesAreWrittenBackUnchanged) {
    const Bytes files[] = {
        {0xEF, 0xBB, 0xBF, 'x', '=', 0xE2, 0x82, 0xAC},
        {0xFF, 0xFE, 'a', 0x00, 0x3D, 0xD8, 0x00, 0xDE},
        {0xFE, 0xFF, 0x4E, 0x2D, 0x00, '\n'},
        {'p', 'l', 'a', 'i', 'n'},
        {'c', 'a', 'f', 0xE9},
    };
    for (const Bytes &file : files) {
        // Detect, decode with the detected name and mark length, then encode under the same name:
        // the mark is dropped on reading and written again on encoding.
        const FileEncoding encoding = detectFileEncoding(file.data(), file.size());
        const auto text = decodeFileText(file.data(), file.size(), encoding.name, encoding.markLength);
        ASSERT_TRUE(text.has_value());
        const auto written = encodeFileText(*text, encoding.name);
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(bytesOf(*written), file) << textOf(file);
    }
}

} // namespace

// A save converts the text piece by piece: cut anywhere, even inside a character, the pieces
// give the bytes of the whole text, and a character the code page lacks is noticed in any piece.
TEST(FileEncoding, PiecesGiveTheBytesOfTheWholeText) {
    const std::string texts[] = {
        "caf\xC3\xA9 \xE4\xB8\xAD\xF0\x9F\x98\x80 end\r\n",
        std::string("a\0b\xC3", 4),              // a NUL, and a sequence the text's end cuts short
        "x\xE4\xB8y\xF0\x9F\x98\x80\x80z\xFF", // broken sequences: one U+FFFD each
    };
    for (const wchar_t *encoding : {L"UTF-8", L"UTF-8-BOM", L"UTF-16-LE", L"UTF-16-BE", L"ANSI"}) {
        for (const std::string &text : texts) {
            const auto whole = encodeFileText(text, encoding);
            ASSERT_TRUE(whole.has_value());
            // Every pair of cut points with cut not past second is tried, empty pieces and cuts
            // inside multibyte sequences included; a text of n bytes gives (n+1)(n+2)/2 splits.
            for (size_t cut = 0; cut <= text.size(); ++cut) {
                for (size_t second = cut; second <= text.size(); ++second) {
                    // A new encoder for each split, so that nothing one split leaves in the
                    // encoder carries into the next.
                    FileTextEncoder encoder(encoding);
                    // The encoder gives the mark on its own, before any text.
                    std::string bytes = encoder.mark();
                    bytes += encoder.encode(std::string_view(text).substr(0, cut), false);
                    bytes += encoder.encode(std::string_view(text).substr(cut, second - cut), false);
                    // Only the last piece is marked final, so the earlier pieces may end partway
                    // through a sequence.
                    bytes += encoder.encode(std::string_view(text).substr(second), true);
                    ASSERT_EQ(bytes, *whole) << textOf(bytesOf(text)) << " cut at " << cut << " and " << second;
                    // heldAll, taken after all three pieces, must equal the whole-text check, so a
                    // character ANSI lacks is noticed whichever piece holds it.
                    EXPECT_EQ(encoder.heldAll(), encodingHoldsText(text, encoding));
                }
            }
        }
    }
}

TEST(FileEncodingHolds, AnsiHoldsOnlyItsOwnCharacters) {
    // é is held by ANSI and U+4E2D is not. UTF-16-LE and UTF-8-BOM hold U+4E2D, and ANSI holds an
    // empty text.
    EXPECT_TRUE(encodingHoldsText("caf\xC3\xA9", L"ANSI"));
    EXPECT_FALSE(encodingHoldsText("\xE4\xB8\xAD", L"ANSI")); // a Chinese character
    EXPECT_TRUE(encodingHoldsText("\xE4\xB8\xAD", L"UTF-16-LE"));
    EXPECT_TRUE(encodingHoldsText("\xE4\xB8\xAD", L"UTF-8-BOM"));
    EXPECT_TRUE(encodingHoldsText("", L"ANSI"));
}
