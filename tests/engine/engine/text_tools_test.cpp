/*
 * Checks the text helpers used on operands: trimming and blank removal, quote and bracket
 * stripping, a table of digit and number-text predicates, byte classes that ignore the locale,
 * identifiers, name substitution, integer conversions with and without range checks, message
 * recognition, fraction splitting, zero trimming, and quickSort under a comparison that is no
 * order. Each table runs its functions over every row and prints the input of a row that fails.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>

#include "BigNumber.h"
#include "call_arguments.h"
#include "call_arguments.h"
#include "engine/number_text.h"
#include "text_helpers.h"
#include "tools.h"

TEST(TextTools, BlanksQuotesBrackets) {
    std::string s = "   ";
    // An all-blank text becomes empty.
    trim(s);
    EXPECT_EQ(s, "");
    // Only the spaces at the ends go; the tab before the last space stays, giving "a b\t".
    s = "  a b\t ";
    trim(s);
    EXPECT_EQ(s, "a b\t");
    s = "1 + 2";
    // deleteBlanks also removes blanks inside the text.
    deleteBlanks(s);
    EXPECT_EQ(s, "1+2");

    // stripQuotes removes one matching pair of double or single quotes from the ends and returns
    // whether it did. Mixed quotes or a lone quote leave the text unchanged, and only the outer
    // pair of "\"\"x\"\"" is removed.
    struct {
        const char *in;
        bool stripped;
        const char *out;
    } quotes[] = {{"\"ab\"", true, "ab"}, {"'ab'", true, "ab"}, {"'ab\"", false, "'ab\""},
                  {"\"", false, "\""},    {"\"\"", true, ""},   {"\"\"x\"\"", true, "\"x\""}};
    for (auto &q : quotes) {
        std::string t = q.in;
        EXPECT_EQ(stripQuotes(t), q.stripped) << q.in;
        EXPECT_EQ(t, q.out) << q.in;
    }
    EXPECT_TRUE(startsWithBracket("[1]"));
    // The empty text has no bracket to start with, so the answer is false.
    EXPECT_FALSE(startsWithBracket(""));
    EXPECT_TRUE(hasSignChar("a-b"));
    EXPECT_FALSE(hasSignChar("a*b"));
    // Nested brackets are removed as well, leaving only the operands and operators.
    EXPECT_EQ(removeParentheses("(a+(b))"), "a+b");
    uint32_t last = 0;
    // countChar returns the number of matches and writes the index of the last one into last; the
    // bars in "a|b|c" sit at 1 and 3.
    EXPECT_EQ(countChar("a|b|c", '|', last), 2);
    EXPECT_EQ(last, 3u);
    EXPECT_EQ(countChar("abc", '|', last), 0);
    // With no match, last is set to UINT32_MAX rather than left as it was.
    EXPECT_EQ(last, UINT32_MAX);
}

// The digit and number-text tests side by side: where two of them differ, it is on the edges
// of this table (the empty text, a lone sign or point, a leading '+', decimals, fractions),
// and each caller relies on its own answer there.
TEST(TextTools, DigitAndNumberTextTests) {
    // Each row gives one text and what nine predicates answer for it, in the column order of the
    // header. The empty text counts as all digits and as a signed integer, but not as integer
    // text. A lone sign passes isSignedInteger and the loose test, and a lone point only the loose
    // test. isDigitsArgument refuses any sign. A barred fraction passes isRealOrFraction but not
    // isRealArgument.
    const struct {
        const char *text;
        bool allDigits, signedInteger, integerText, zeroInteger, digit, digits, real, realOrFraction, loose;
    } cases[] = {
        // text    allDig signed intTxt zero   hasDig digArg real   r|frac loose
        {"",       true,  true,  false, false, false, false, false, false, false},
        {"+",      false, true,  false, false, false, false, false, false, true},
        {"-",      false, true,  false, false, false, false, false, false, true},
        {".",      false, false, false, false, false, false, false, false, true},
        {"0",      true,  true,  true,  true,  true,  true,  true,  true,  true},
        {"007",    true,  true,  true,  false, true,  true,  true,  true,  true},
        {"+5",     false, true,  true,  false, true,  false, true,  true,  true},
        {"-00",    false, true,  true,  true,  true,  false, true,  true,  true},
        {"-12",    false, true,  true,  false, true,  false, true,  true,  true},
        {"1-2",    false, false, false, false, true,  false, false, false, false},
        {"+-1",    false, false, false, false, true,  false, false, false, false},
        {"1.5",    false, false, false, false, true,  false, true,  true,  true},
        {"-.5",    false, false, false, false, true,  false, true,  true,  true},
        {"1|2",    false, false, false, false, true,  false, false, true,  true},
        {"12a",    false, false, false, false, true,  false, false, false, false},
        {" 1",     false, false, false, false, true,  false, false, false, false},
        {"\xd9\xa3", false, false, false, false, false, false, false, false, false},  // an Arabic-Indic three
    };
    for (const auto &c : cases) {
        const std::string t = c.text;
        EXPECT_EQ(isAllDigits(t), c.allDigits) << '"' << t << '"';
        EXPECT_EQ(isSignedInteger(t), c.signedInteger) << '"' << t << '"';
        EXPECT_EQ(engine::isIntegerText(t), c.integerText) << '"' << t << '"';
        EXPECT_EQ(engine::isZeroInteger(t), c.zeroInteger) << '"' << t << '"';
        EXPECT_EQ(hasDigit(t), c.digit) << '"' << t << '"';
        EXPECT_EQ(isDigitsArgument(t), c.digits) << '"' << t << '"';
        EXPECT_EQ(isRealArgument(t), c.real) << '"' << t << '"';
        EXPECT_EQ(isRealOrFraction(t), c.realOrFraction) << '"' << t << '"';
        EXPECT_EQ(isRealOrFractionLoose(t), c.loose) << '"' << t << '"';
    }
    EXPECT_EQ(engine::unsignedPart("+-1"), "-1");  // one sign only
    EXPECT_EQ(engine::unsignedPart(""), "");
}

// Long texts are tested many bytes a step: every byte that is no digit is found at every place of
// the steps and of the tail after them, the bytes beside '0' and '9' and those 128 above a digit
// among them; a fraction's bar is found the same way.
TEST(TextTools, AllDigitsAtEveryPlaceOfALongText) {
    for (size_t length : {7, 8, 15, 16, 17, 31, 33, 40, 64, 65, 80, 81, 130}) {
        std::string digits;
        // The digits cycle through 0 to 9, so every digit value appears in the longer texts.
        for (size_t k = 0; k < length; k++) digits += char('0' + k % 10);
        EXPECT_TRUE(isAllDigits(digits)) << length;
        for (size_t at = 0; at < length; at++)
            for (int bad : {int('/'), int(':'), int(' '), int('a'), 0, 0x80, 0xB0, 0xB9, 0xFF}) {
                // Each bad byte replaces exactly one digit. '/' and ':' are the ASCII neighbours
                // of '0' and '9', and 0xB0 and 0xB9 are those digits plus 128.
                std::string t = digits;
                t[at] = char(bad);
                EXPECT_FALSE(isAllDigits(t)) << length << " " << at << " " << bad;
                // Among the replacements only '/' is a fraction bar; the '|' form is checked at
                // the end of the text below.
                EXPECT_EQ(hasFractionBar(t), bad == '/') << length << " " << at << " " << bad;
            }
        EXPECT_FALSE(hasFractionBar(digits)) << length;
        std::string barred = digits;
        barred[length - 1] = '|';
        EXPECT_TRUE(hasFractionBar(barred)) << length;
    }
}

TEST(TextTools, CharacterClasses) {
    // All 256 byte values are compared with the C library classes, which are consulted only below
    // 128.
    for (int i = 0; i < 256; i++) {
        const char c = char(i);
        const bool ascii = i < 128;  // whatever the locale: a byte of 128 or more is in no class
        EXPECT_EQ(engine::isDigit(c), ascii && std::isdigit(i) != 0) << i;
        EXPECT_EQ(engine::isLetter(c), ascii && std::isalpha(i) != 0) << i;
        EXPECT_EQ(engine::isNameChar(c), ascii && (std::isalnum(i) != 0 || c == '_')) << i;
        EXPECT_EQ(engine::isSpace(c), ascii && std::isspace(i) != 0) << i;
    }
}

// An identifier must start with a letter or '_' and continue with letters, digits or '_'; the
// empty text is refused.
TEST(TextTools, IdentifierTests) {
    EXPECT_TRUE(isValidIdentifier("_x1"));
    EXPECT_FALSE(isValidIdentifier("1x"));
    EXPECT_FALSE(isValidIdentifier(""));
    EXPECT_FALSE(isValidIdentifier("x-y"));
    EXPECT_FALSE(isValidIdentifier("\xc3\xa4"));  // bytes above 127 are not letters
}

// substituteName replaces whole occurrences of a name. A value holding a sign, a bar or an
// operator is bracketed unless it is already one bracketed group, and a '*' is inserted where the
// name touched a number or a bracket. An empty name returns the text unchanged.
TEST(TextTools, SubstituteName) {
    const struct {
        const char *text, *name, *value, *substituted;
    } cases[] = {
        {"n^2+1", "n", "3", "3^2+1"},
        {"n^2+1", "n", "-3", "(-3)^2+1"},         // a sign never binds to what stands before
        {"1-n", "n", "-3", "1-(-3)"},
        {"n^2", "n", "1|2", "(1|2)^2"},           // nor a fraction bar to the power
        {"x/2", "x", "(2)/2", "((2)/2)/2"},
        {"x/2", "x", "((2)/2)", "((2)/2)/2"},     // a bracketed value keeps its one pair
        {"sin(n)+nn+n2+a_n", "n", "4", "sin(4)+nn+n2+a_n"},  // only whole names
        {"2n+(n)n", "n", "4", "2*4+(4)*4"},       // beside a number or a bracket: a product
        {"n(n+1)", "n", "-1", "(-1)*((-1)+1)"},
        {"a_n*n+a_n", "a_n", "(5)", "(5)*n+(5)"},
        {"2.5n", "n", "2", "2.5*2"},
        {"n", "", "2", "n"},                       // no name, nothing to replace
    };
    for (const auto &c : cases) EXPECT_EQ(substituteName(c.text, c.name, c.value), c.substituted) << c.text;
}

TEST(TextTools, IntegerConversions) {
    // int64ToString and longlong2string also handle LLONG_MIN, whose magnitude no positive int64
    // can hold.
    EXPECT_EQ(int64ToString(-45), "-45");
    EXPECT_EQ(int64ToString(0), "0");
    EXPECT_EQ(int64ToString(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(int64ToString(LLONG_MAX), "9223372036854775807");
    EXPECT_EQ(str2int64("123"), 123);
    // str2int64 returns 0 for the empty text and does no overflow check.
    EXPECT_EQ(str2int64(""), 0);
    EXPECT_EQ(str2int64("18446744073709551617"), 1);  // wraps modulo 2^64
    EXPECT_EQ(string2longlong("9"), 9);
    // cstr2longlong reads leading digits up to the first non-digit, and returns 0 when the text
    // starts with none.
    EXPECT_EQ(cstr2longlong("123abc"), 123);
    EXPECT_EQ(cstr2longlong("x1"), 0);
    EXPECT_EQ(signedString2longlong("-42"), -42);
    EXPECT_EQ(signedString2longlong("+42"), 42);
    EXPECT_EQ(ull2string(18446744073709551615ull), "18446744073709551615");
    EXPECT_EQ(longlong2string(LLONG_MIN), "-9223372036854775808");
    // string2wstring converts through the named encoding; the empty text gives the empty wide
    // string.
    EXPECT_EQ(string2wstring("abc", "UTF-8"), L"abc");
    EXPECT_EQ(string2wstring("", "UTF-8"), L"");
    EXPECT_EQ(toString(42), "42");
    EXPECT_EQ(toString(0.5), "0.5");
}

// checkedInt64 accepts one optional sign followed by digits, with any number of leading zeros,
// within an inclusive range. It refuses texts that would overflow rather than wrap them, and on
// success it writes the value.
TEST(TextTools, CheckedIntegerConversion) {
    struct {
        const char *text;
        int64_t low, high;
        bool ok;
        int64_t value;
    } cases[] = {
        {"42", 0, 100, true, 42},
        {"+007", 0, 100, true, 7},
        {"-0", 0, 100, true, 0},
        {"000", 0, 0, true, 0},
        {"101", 0, 100, false, 0},
        {"-1", 0, 100, false, 0},
        {"9223372036854775807", INT64_MIN, INT64_MAX, true, INT64_MAX},
        {"-9223372036854775808", INT64_MIN, INT64_MAX, true, INT64_MIN},
        {"9223372036854775808", INT64_MIN, INT64_MAX, false, 0},
        {"-9223372036854775809", INT64_MIN, INT64_MAX, false, 0},
        {"18446744073709551619", INT64_MIN, INT64_MAX, false, 0},  // wraps to 3 unchecked
        {"00000000000000000000000000012", 0, 100, true, 12},       // zeros are no digits of value
        {"", 0, 100, false, 0},
        {"-", 0, 100, false, 0},
        {"1.0", 0, 100, false, 0},
        {"1 ", 0, 100, false, 0},
        {"0x1", 0, 100, false, 0},
        {"--1", -100, 100, false, 0},
    };
    for (auto &c : cases) {
        // v is preset to -77, so each refused row also shows that the output was left untouched.
        int64_t v = -77;
        EXPECT_EQ(checkedInt64(c.text, c.low, c.high, v), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(v, c.ok ? c.value : -77) << "'" << c.text << "'";
    }
    // The range message quotes the text and both inclusive bounds.
    EXPECT_EQ(integerRangeMessage("18446744073709551619", 1, 9),
              "Error> 18446744073709551619 is out of range: an integer from 1 to 9 is needed here.");
    // A 100-character text is cut to its first 40 characters plus "...", while the 20-digit text
    // above is quoted whole.
    EXPECT_EQ(integerRangeMessage(std::string(100, '7'), 0, 5),
              "Error> " + std::string(40, '7') + "... is out of range: an integer from 0 to 5 is needed here.");
    // The range message is recognised by isMessageText, which lets callers tell it from a number.
    EXPECT_TRUE(isMessageText(integerRangeMessage("x", 0, 1)));
}

TEST(TextTools, MessageTexts) {
    // isMessageText recognises error, warning and hint forms and several fixed phrases. Numbers,
    // Inf, NaN, "undefined", a formula that merely contains "Errors", and the empty text are not
    // messages.
    const std::pair<const char *, bool> cases[] = {
        {"Error> the base must be an integer from 2 to 36.", true},
        {"Error: -5 is less than zero.", true},
        {"Error(EvalPostfixExprNoOutput)> The stack is empty.", true},
        {"Warning> n is too big.", true},
        {"[error 5776] `.` is wrong at position : 1", true},
        {"\nhint> ===*=== syntax error ===*===", true},
        {"`` is empty", true},
        {"TODO...", true},
        {"undetermined", true},
        {"polynomial evaluation: not available yet", true},
        {"pi(7): counting primes is not available yet", true},
        {"12.5", false},
        {"-3|4", false},
        {"Inf", false},
        {"NaN", false},
        {"undefined", false},
        {"x^2+Errors", false},
        {"", false},
    };
    for (auto [text, want] : cases) EXPECT_EQ(isMessageText(text), want) << text;
}

// isRealNumber accepts the empty text, a lone sign and a lone point, but refuses an exponent, a
// blank or two points. isDecimal needs a point. isFraction takes one '|' or '/' with an integer
// numerator and an unsigned denominator, even an empty one as in "3|".
TEST(NumberText, RealDecimalFraction) {
    struct {
        const char *t;
        bool real, decimal, fraction;
    } cases[] = {
        {"007", true, false, false},  {"-3.25", true, true, false}, {"+5", true, false, false},
        {"1.2.3", false, false, false}, {"1e5", false, false, false}, {"1 2", false, false, false},
        {"", true, false, false},     {"-", true, false, false},    {".", true, true, false},
        {"5.", true, true, false},    {".5", true, true, false},    {"-0.0", true, true, false},
        {"3|4", false, false, true},  {"-3/4", false, false, true}, {"3|", false, false, true},
        {"3|-4", false, false, false}, {"1.5|2", false, false, false}, {"3/4|5", false, false, false},
    };
    for (auto &c : cases) {
        EXPECT_EQ(isRealNumber(c.t), c.real) << c.t;
        EXPECT_EQ(isDecimal(c.t), c.decimal) << c.t;
        EXPECT_EQ(isFraction(c.t), c.fraction) << c.t;
    }
}

// splitFraction uses "1" as the denominator when there is no bar and drops a leading '+'. When
// either part is not a number it returns false but still fills both parts.
TEST(NumberText, SplitFraction) {
    struct {
        const char *t, *num, *den;
        bool ok;
    } cases[] = {{"-3|4", "-3", "4", true}, {"2.5", "2.5", "1", true}, {"x", "x", "1", false},
                 {"6/8", "6", "8", true},   {"3|x", "3", "x", false}, {"+1|2", "1", "2", true}};
    for (auto &c : cases) {
        std::string n, d;
        EXPECT_EQ(splitFraction(c.t, n, d), c.ok) << c.t;
        EXPECT_EQ(n, c.num) << c.t;
        EXPECT_EQ(d, c.den) << c.t;
    }
}

// trimZeros removes leading zeros of the integer part and trailing decimal zeros, but keeps one
// digit on each side of a point that had digits there. For example "100.00" becomes "100.0", while
// ".50" becomes ".5". It drops '+' and keeps '-', so a lone '-' becomes "-0".
TEST(NumberText, TrimAndStripZeros) {
    const std::pair<const char *, const char *> trims[] = {
        {"007.500", "7.5"}, {"100", "100"}, {"100.00", "100.0"}, {"0.000", "0.0"}, {"000", "0"},
        {"-000", "-0"},     {"+0", "0"},    {"5.", "5."},        {".5", ".5"},     {".50", ".5"},
        {"-", "-0"},        {"+", "0"},     {"", ""},            {"-007.10", "-7.1"}};
    for (auto [in, want] : trims) EXPECT_EQ(trimZeros(in), want) << in;
    // stripLeadingZeros keeps one zero before a point or when every digit is zero, and leaves a
    // signed text as it is.
    const std::pair<const char *, const char *> strips[] = {
        {"000", "0"}, {"007", "7"}, {"00.5", "0.5"}, {"0", "0"}, {"", ""}, {"-007", "-007"}};
    for (auto [in, want] : strips) EXPECT_EQ(stripLeadingZeros(in), want) << in;
    // Both helpers change z in place and return it, so the second call starts from "0012"; a
    // negative count adds nothing.
    std::string z = "12";
    EXPECT_EQ(prependZeros(z, 2), "0012");
    EXPECT_EQ(appendZeros(z, 1), "00120");
    EXPECT_EQ(prependZeros(z, -3), "00120");
}

// isPositiveInteger removes the sign and leading zeros only when it answers true; on false the
// text is unchanged.
TEST(NumberText, PositiveIntegerEvenBinary) {
    std::string t = "+007";
    EXPECT_TRUE(isPositiveInteger(t));
    EXPECT_EQ(t, "7");
    for (const char *bad : {"0", "000", "+0", "-3", "+", "", "1.0"}) {
        std::string u = bad;
        EXPECT_FALSE(isPositiveInteger(u)) << bad;
        EXPECT_EQ(u, bad);
        std::string digits;
        EXPECT_FALSE(positiveIntegerDigits(bad, digits)) << bad;
    }
    std::string digits;
    // positiveIntegerDigits writes the digits without the sign and leading zeros.
    EXPECT_TRUE(positiveIntegerDigits("+0120", digits));
    EXPECT_EQ(digits, "120");
    // The empty text has no last digit and is not even.
    EXPECT_FALSE(isEven(""));
    EXPECT_TRUE(isEven("10"));
    EXPECT_FALSE(isEven("7"));
    // isBinaryString accepts 0s and 1s with at most one point and an optional sign. A sign or
    // point needs at least one digit beside it, yet the empty text passes.
    const std::pair<const char *, bool> binaries[] = {
        {"", true},   {"+", false}, {"-.1", true}, {"10.01", true}, {"1.0.1", false}, {"1011", true},
        {".1", true}, {"1.", true}, {".", false},  {"102", false}};
    for (auto [in, want] : binaries) EXPECT_EQ(isBinaryString(in), want) << in;
}

// A comparison that is no order (every entry "before" every other) must still leave a
// permutation, never a read past the vector.
TEST(QuickSort, ComparisonThatIsNoOrder) {
    for (size_t n : {2, 11, 12, 40, 200}) {
        std::vector<int> v;
        // None of these sizes is a multiple of 7, so i*7 mod n gives a permutation of 0 to n-1.
        // Sorting a copy afterwards checks that each value is still present exactly once.
        for (size_t i = 0; i < n; i++) v.push_back(int(i * 7 % n));
        quickSort(v, 0, int64_t(n) - 1, [](int, int) { return true; });
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < n; i++) EXPECT_EQ(sorted[i], int(i)) << n;
    }
    std::vector<int> v = {3, 1, 2};
    quickSort(v, -1, 2, [](int a, int b) { return a < b; });  // a range outside: nothing moves
    // The high bound is inclusive, so 3 lies past the end of a three-element vector and this call
    // changes nothing either.
    quickSort(v, 0, 3, [](int a, int b) { return a < b; });
    EXPECT_EQ(v, (std::vector<int>{3, 1, 2}));
}

TEST(QuickSort, TextsAndIntegers) {
    std::vector<std::string> t = {"10", "9", "100"};
    // With no comparison, texts are ordered as strings, so "100" comes before "9".
    quickSort(t);
    EXPECT_EQ(t, (std::vector<std::string>{"10", "100", "9"}));
    std::vector<int64_t> v;
    // The 50 values run from -11 to 11 with repeats, so duplicates must keep their count in the
    // sorted result.
    for (int i = 0; i < 50; i++) v.push_back((i * 37) % 23 - 11);
    auto sorted = v;
    std::sort(sorted.begin(), sorted.end());
    quickSort(v);
    EXPECT_EQ(v, sorted);
}
