/*
 * Checks checkInfixSyntax and its symbolic and numeric variants. Each returns whether a text is
 * accepted and, on a refusal, leaves an error text on the engine that names the offending indices.
 * Two consecutive operators, two points in one number, a missing operand, an unmatched bracket and
 * a doubled factorial each have their own message. Some refusals leave an empty message.
 */
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "engine/number_text.h"
#include "engine/syntax_checks.h"

namespace {
const char *kTwoOps = "Two operators occur consecutively\n    > at index: ";
const char *kTwoPoints = "two points '.' should not occur continuously.\n    > at position: ";
// Builds the missing-operand message with the operator's index and the whole text in backquotes,
// as the checks write it.
std::string missing(const std::string &where, int index, const std::string &text) {
    return "An operand is missing " + where + "\n    > at index: " + std::to_string(index) + " of `" + text + "`";
}
}  // namespace

TEST(SyntaxChecks, InfixSyntax) {
    struct {
        const char *text;
        bool ok;
        std::string error;
    } cases[] = {
        {"1+*2", false, std::string(kTwoOps) + "1, 2"},
        {"2*-3", false, std::string(kTwoOps) + "1, 2"},
        {"2^-1", false, std::string(kTwoOps) + "1, 2"},
        {"1%*2", true, ""},  {"2~-1", true, ""},
        {"1*%2", false, std::string(kTwoOps) + "1, 2"},
        {"1.2.3", false, std::string(kTwoPoints) + "1, 3"},
        {"1.2+3.4", true, ""},
        {"1.2(3.4)", false, std::string(kTwoPoints) + "1, 5"},
        {"1.2.3+", false, std::string(kTwoPoints) + "1, 3"},
        {".", false, ""},    {"x+1", true, ""},  {"x_1+1", false, ""}, {"1 + 2", false, ""},
        {"1+2 ", false, ""}, {"\xc3\xa4+1", false, ""},
        // every operator between its operands, "!" and "%" after one, every bracket closed
        {"2+", false, missing("after \"+\"", 1, "2+")},
        {"(*2)", false, missing("before \"*\"", 1, "(*2)")},
        {"*2", false, missing("before \"*\"", 0, "*2")},
        {"1|*2", false, missing("before \"*\"", 2, "1|*2")},
        {"1*|2", false, missing("before \"|\"", 2, "1*|2")},
        {"2+)", false, "The bracket \")\" closes no \"(\"\n    > at index: 2 of `2+)`"},
        {"(2+)", false, missing("after \"+\"", 2, "(2+)")},
        {"x^(2", false, "The bracket \"(\" is not closed\n    > at index: 2 of `x^(2`"},
        {"(5)*!(^2)", false, missing("before \"!\"", 4, "(5)*!(^2)")},
        {"!(3)", false, missing("before \"!\"", 0, "!(3)")},
        {"3!!", false, "A factorial of a factorial needs brackets, such as (3!)!\n    > at index: 2 of `3!!`"},
        {"(3!)!+5!3*!4-(-2)+x!", true, ""},
        {"50%*2+7%2+pi()", true, ""},
    };
    BigNumber bn;
    for (auto &c : cases) {
        // The message is preset to "stale" for each row, so the expected empty text shows that the
        // check overwrites the message both on success and on some refusals.
        bn.setErrorMessage("stale");
        EXPECT_EQ(checkInfixSyntax(bn, c.text), c.ok) << c.text;
        EXPECT_EQ(bn.getErrorMessage(), c.error) << c.text;
    }
    bn.setErrorMessage("stale");
    EXPECT_FALSE(checkInfixSyntax(bn, ""));
    EXPECT_EQ(bn.getErrorMessage(), "stale");  // the empty text is refused before anything else
}

// Compares the symbolic and numeric checks. The symbolic one takes names such as x_1 but no
// blanks. The numeric one takes blanks between tokens, even in "1 2", but no letters. Both refuse
// a trailing blank and the empty text.
TEST(SyntaxChecks, ThreeFamilies) {
    struct {
        const char *text;
        bool symbolic, numeric;
    } cases[] = {{"x_1+1", true, false}, {"1 + 2", false, true}, {"x+1", true, false},
                 {"1+2 ", false, false}, {"1 2", false, true},   {"", false, false}};
    BigNumber bn;
    for (auto &c : cases) {
        // Both variants read the text stored by setExpression; they take no text argument.
        bn.setExpression(c.text);
        EXPECT_EQ(checkSymbolicInfixSyntax(bn), c.symbolic) << c.text;
        EXPECT_EQ(checkNumericInfixSyntax(bn), c.numeric) << c.text;
    }
    bn.setExpression("1 + * 2");
    EXPECT_FALSE(checkNumericInfixSyntax(bn));  // the blank between them changes nothing
    // Index 4 counts the blanks, so the message points into the text as the user wrote it.
    EXPECT_EQ(bn.getErrorMessage(), missing("before \"*\"", 4, "1 + * 2"));
    bn.setExpression("1+*2");
    EXPECT_FALSE(checkNumericInfixSyntax(bn));
    // Without blanks, the same operators get the two-operator message at indices 1 and 2 instead.
    EXPECT_EQ(bn.getErrorMessage(), std::string(kTwoOps) + "1, 2");
    EXPECT_TRUE(hasParenthesis("a)"));
    EXPECT_FALSE(hasParenthesis("ab"));
    EXPECT_TRUE(hasPlusOrMinus("-a"));
    EXPECT_FALSE(hasPlusOrMinus("a*b"));
}
