/*
 * Checks the process-wide constants and helpers: the long digit texts of pi, e and ln 2 keep their
 * lengths and leading digits, the session tables start empty, and split_tokens appends the
 * non-empty pieces of a text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "BigNumber.h"
#include "globals.h"
#include "engine/pi_digits.h"

TEST(Globals, LongConstantsHaveTheirForm) {
    struct {
        const std::string &text;
        size_t length;
        const char *head;
    } constants[] = {{__pi__, 10122, "3.14159265358979"},
                     {__e__, 10001, "2.71828182845904"},
                     {__ln2__, 1002, "0.69314718055994"}};
    for (auto &c : constants) {
        EXPECT_EQ(c.text.size(), c.length);
        EXPECT_EQ(c.text.substr(0, 16), c.head);
        // From index 2, past the leading digit and point, every byte must be a digit.
        EXPECT_EQ(c.text.find_first_not_of("0123456789", 2), std::string::npos);
    }
    // the stored digits fill their whole array (a short text would end in zeros)
    EXPECT_EQ(std::strlen(kPiDigits), kPiDigitCount);
    EXPECT_EQ(cst_16, "16");
    EXPECT_EQ(cst_half, "0.5");
}

TEST(Globals, TablesStartEmpty) {
    EXPECT_TRUE(session().poly_vars.empty());
    EXPECT_TRUE(session().derivative_rules.empty());
    EXPECT_EQ(claimed_right_side("cos(2x)"), nullptr);  // no reader installed: no claims
}

TEST(Globals, SplitTokens) {
    char buf[] = ",a,,bc,";
    std::vector<std::string> out = {"keep"};
    // Empty pieces between separators are skipped, and the tokens are appended after "keep" rather
    // than replacing it.
    EXPECT_EQ(split_tokens(buf, ",", out), 2);
    EXPECT_EQ(out, (std::vector<std::string>{"keep", "a", "bc"}));
    char empty[] = "";
    EXPECT_EQ(split_tokens(empty, ",", out), 0);
    char multi[] = "1;2 3";
    out.clear();
    // Each character of the separator text splits on its own, so "1;2 3" gives three tokens.
    EXPECT_EQ(split_tokens(multi, "; ", out), 3);
}
