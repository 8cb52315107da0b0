/*
 * Checks how infix texts become comma-separated postfix texts on five roads, and the operand
 * character classes and operator priorities the converters rely on. postfixOf runs a road's
 * tokeniser and then its converter; the fraction, polynomial and multi-variable polynomial roads
 * also run a comma inserter. convertTokens skips the tokeniser and hands a token text written by
 * hand straight to one converter. Each test builds a fresh BigNumber, so no state passes from one
 * case to the next.
 */
#include <gtest/gtest.h>

#include "BigNumber.h"
#include "expr/evaluation.h"

namespace {

// The road picks which tokeniser, converter and comma inserter postfixOf calls.
enum Road { Numeric, SymbolicNumeric, Fraction, Polyn, MultiPolyn };

// Infix text through its road's tokeniser, converter and comma inserter.
std::string postfixOf(Road road, const std::string &infix) {
    BigNumber bn;
    bn.setExpression(infix);
    // The tokeniser's output replaces the expression before conversion, because each converter
    // reads its input from the expression.
    switch (road) {
    case Numeric:
        bn.setExpression(tokenizeInfix(bn));
        ConvertInfixToPostfix(bn);
        return bn.getPostfix();
    case SymbolicNumeric:
        bn.setExpression(tokenizeSymbolicInfix(bn));
        ConvertInfixToPostfix(bn);
        return bn.getPostfix();
    // The fraction inserter both returns its text and leaves it as the postfix, and the check
    // confirms that the two agree. The polynomial roads' inserters are only taken by their return
    // value.
    case Fraction: {
        bn.setExpression(tokenizeFractionInfix(bn));
        ConvertFractionInfixToPostfix(bn);
        std::string out = InsertCommaInPostfix(bn);
        EXPECT_EQ(bn.getPostfix(), out);
        return out;
    }
    case Polyn:
        bn.setExpression(tokenizePolynInfix(bn));
        ConvertPolynInfixToPostfix(bn);
        return InsertCommaInPolynPostfix(bn);
    case MultiPolyn:
        bn.setExpression(tokenizeMultiPolynInfix(bn));
        ConvertMultiPolynInfixToPostfix(bn);
        return InsertCommaInMultiPolynPostfix(bn);
    }
    // Only a Road value outside the enumeration reaches this line, and the empty answer then
    // matches only an empty expected postfix.
    return "";
}

// Takes the converter as a function pointer, so one helper serves the numeric, fraction,
// polynomial and complex converters.
std::string convertTokens(void (*convert)(BigNumber &), const std::string &tokens) {
    BigNumber bn;
    bn.setExpression(tokens);
    convert(bn);
    return bn.getPostfix();
}

}  // namespace

// The pairs show associativity: "2^3^2" nests the powers to the right, giving 2,3,2,^,^, while
// "8/4/2" divides left to right. An empty text answers "," on the numeric road but "" on the
// fraction and polynomial roads.
TEST(PostfixConversion, Examples) {
    struct {
        Road road;
        const char *infix, *postfix;
    } cases[] = {
        {Numeric, "2^3^2", "2,3,2,^,^,"},
        {Numeric, "8/4/2", "8,4,/,2,/,"},
        {Numeric, "3!^2", "3,1,!,2,^,"},
        {Numeric, "7+1@3", "7,1,+,3,@,"},
        {Numeric, "1~1~0", "1,1,0,~,~,"},
        {Numeric, "1+2*3", "1,2,3,*,+,"},
        {Numeric, "(1+2)*3", "1,2,+,3,*,"},
        {Numeric, "1<2+3", "1,2,3,+,<,"},
        {Numeric, "5!3", "5,3,!,"},
        {Numeric, "5", "5,"},
        {Numeric, "", ","},
        {Numeric, "200+5%@7", "200,5,100,/,[,7,@,"},
        {SymbolicNumeric, "2*sin(30)", "2,30,sin,*,"},
        {SymbolicNumeric, "sin(30)*2", "30,sin,2,*,"},
        {SymbolicNumeric, "cos(sin(1)+2)", "1,sin,2,+,cos,"},
        {SymbolicNumeric, "2x+1", "2,x,*,1,+,"},
        {Fraction, "1|2+1|3", "1,2,/,1,3,/,+,"},
        {Fraction, "5", "5,"},
        {Fraction, "", ""},
        {Fraction, "2^3^2", "2,3,2,^,^,"},
        {Fraction, "-1|2", "1,2,/,-"},  // the unary "#" follows its operand and reads "-"
        // in the character converters "[" takes everything up to ")" or the end
        {Fraction, "200+5%@7", "200,5,100,/,7,@,[,"},
        {Fraction, "(200+5%)@7", "200,5,100,/,[,7,@,"},
        {Polyn, "f(x,y)", "f[,x,;,y,]"},
        {Polyn, "f(x+1,y)", "f[,x,1,+,;,y,]"},
        // a bracket that opens the argument is a group inside the call, not its end
        {Polyn, "sin((x+1)*2)", "sin[,x,1,+,2,*,]"},
        {Polyn, "f((x),(y+1)^2)", "f[,x,;,y,1,+,2,^,]"},
        {Polyn, "x^2-2x+1", "x,2,^,2,x,*,-,1,+"},
        {Polyn, "x*(-1)", "x,-1,*"},
        {Polyn, "", ""},
        {MultiPolyn, "x_1*x_2+3x_1", "x_1,x_2,*,3,x_1,*,+,"},
        {MultiPolyn, "(x)*(-y)", "x,0,y,-,*,"},
        {MultiPolyn, "x^(+y)", "x,+y,^,"},
        {MultiPolyn, "2^(^3)", "2,^3,^,"},
    };
    // The unscoped Road prints as its number in a failure message, for example road 2 for
    // Fraction.
    for (auto &c : cases) EXPECT_EQ(postfixOf(c.road, c.infix), c.postfix) << "road " << c.road << ": " << c.infix;
}

// Each converter treats a bracket without a partner in its own way. The numeric one writes it out
// as a field, the fraction one keeps the token text, the polynomial one drops a ")", and the
// complex one writes no commas at all.
TEST(PostfixConversion, UnbalancedBracketsPassThrough) {
    EXPECT_EQ(convertTokens(&ConvertInfixToPostfix, "1`)"), "1,),");
    EXPECT_EQ(convertTokens(&ConvertInfixToPostfix, "(1`"), "1,(,");
    EXPECT_EQ(convertTokens(&ConvertFractionInfixToPostfix, "1`)"), "1`)");
    EXPECT_EQ(convertTokens(&ConvertFractionInfixToPostfix, "(1`"), "1`(");
    EXPECT_EQ(convertTokens(&ConvertPolynInfixToPostfix, "1`)"), "1`");  // dropped
    EXPECT_EQ(convertTokens(&ConvertPolynInfixToPostfix, "1`,2`"), "1`2`");
    EXPECT_EQ(convertTokens(&ConvertComplexInfixToPostfix, "(1`+2`*i`)"), "1`2`i`*+");
}

TEST(PostfixConversion, NoOperatorIsLostOrInvented) {
    // a run that the tokeniser left unclosed still yields its operator
    EXPECT_EQ(convertTokens(&ConvertInfixToPostfix, "x^2`"), "x,2,^,");
    // "sin(30)" goes through the real tokeniser, so a function name that ends the text still
    // reaches the postfix after its argument.
    BigNumber bn;
    bn.setExpression("sin(30)");
    bn.setExpression(tokenizeInfix(bn));
    ConvertInfixToPostfix(bn);
    EXPECT_EQ(bn.getPostfix(), "30,sin,");
    // UTF-8 sequences are operands, whole
    EXPECT_EQ(postfixOf(Numeric, "\xe2\x88\x9e+1"), "\xe2\x88\x9e,1,+,");
    EXPECT_EQ(postfixOf(Fraction, "\xcf\x80*2"), "\xcf\x80,2,*,");
    EXPECT_EQ(postfixOf(MultiPolyn, "\xcf\x80*2"), "\xcf\x80,2,*,");
    // Every byte from 0x80 to 0xff is an operand character in all three classes, so a multi-byte
    // UTF-8 sequence stays one operand.
    for (unsigned c = 0x80; c <= 0xff; c++) {
        EXPECT_TRUE(isOperandChar(char(c))) << c;
        EXPECT_TRUE(isFractionOperandChar(char(c))) << c;
        EXPECT_TRUE(isPolynOperandChar(char(c))) << c;
    }
}

TEST(PostfixConversion, OperandClasses) {
    struct {
        char c;
        bool numeric, fraction, polyn;
    } cases[] = {{'a', true, true, true},   {'Z', true, true, true},  {'7', true, true, true},
                 {'.', true, true, true},   {'_', true, true, true},  {'`', true, true, true},
                 {'|', false, true, true},  {'#', false, false, true}, {'$', false, false, true},
                 {'&', false, false, true}, {'+', false, false, false}, {'(', false, false, false},
                 {',', false, false, false}, {'[', false, false, false}};
    // In every row the multi-variable polynomial and complex classes agree with the polynomial
    // column.
    for (auto &c : cases) {
        EXPECT_EQ(isOperandChar(c.c), c.numeric) << c.c;
        EXPECT_EQ(isFractionOperandChar(c.c), c.fraction) << c.c;
        EXPECT_EQ(isPolynOperandChar(c.c), c.polyn) << c.c;
        EXPECT_EQ(isMultiPolynOperandChar(c.c), c.polyn) << c.c;
        EXPECT_EQ(isComplexOperandChar(c.c), c.polyn) << c.c;
    }
}

// pops is true when the operator on top of the stack leaves it before the incoming one is pushed.
// "^" over "^" does not pop, which makes powers nest to the right, while "*" over "/" pops, so
// those apply left to right.
TEST(PostfixConversion, Priorities) {
    struct {
        const char *top, *incoming;
        bool pops;
    } cases[] = {
        {"(", "+", false},  {"+", "(", false},  {"*", "sin", false}, {"+", ")", true},  {"sin", "*", false},
        {"sin", "+", false}, {"sin", "@", true}, {"!", "!", false},   {"^", "^", false}, {"!", "^", true},
        {"^", "!", false},  {"*", "/", true},   {"%", "*", true},    {"+", "*", false}, {"-", "+", true},
        {"+", "@", true},   {"@", "+", false},  {"@", "@", true},    {"<", ">", true},  {"~", "~", false},
        {"~", "<", false},  {"<", "~", true},   {"[", "@", true},    {"[", "*", false}, {"#", "#", true},
    };
    for (auto &c : cases)
        EXPECT_EQ(hasHigherPriority(c.top, c.incoming), c.pops) << c.top << " " << c.incoming;
    // In the character version, "[" yields to ")" but not to "@", and "(" never pops at a ")".
    EXPECT_TRUE(hasHigherCharPriority('[', ')'));
    EXPECT_FALSE(hasHigherCharPriority('[', '@'));
    EXPECT_FALSE(hasHigherCharPriority('(', ')'));
    EXPECT_TRUE(hasHigherCharPriority('*', '-'));
    EXPECT_FALSE(hasHigherCharPriority('~', '+'));
}
