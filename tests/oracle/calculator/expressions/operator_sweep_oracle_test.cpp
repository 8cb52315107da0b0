// Every operator the evaluators take, on operands drawn across their domains (zero, one,
// negative, decimal, fraction, complex, huge, expressions with mod, factorials and products,
// polynomials), typed in numerical, fraction, complex and polynomial mode at precisions 8, 30
// and 1000; each answer is a value PARI/GP agrees with, or a clear refusal where gp finds no
// value (sweep_cases.h).
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "oracle/operator_rows.h"

namespace {

using namespace oracle;
using namespace oracle::operators;

// Operands with no finite value: real and complex quotients by zero, and 0/0.
const char *const kNonFinite[] = {"(9/0)", "(-9/0)", "((9+7i)/0)", "((-2-5i)/0)", "(0/0)"};

// The operators as typed beside such an operand, the unary minus and the functions of one
// argument among them ($ the operand).
const char *const kNonFiniteShapes[] = {
    "$+#", "#+$", "$-#", "#-$", "$*#", "#*$", "$/#", "#/$", "$^2", "$^(-1)", "$^(1/2)", "$%#", "$ mod #",
    "$<#", "$>#", "$==#", "-$",  "($*#)+1", "($+#)*2", "sqrt($)", "ln($)", "sin($)", "floor($)",
};

// The value a line shows: an infinity or NaN is a word of its own, never a term of a formula
// (21*Inf, Inf+1, 3*Inf*i+2*Inf): true when the line shows a number, a refusal or a bare word.
bool showsNoFormulaOfInfinity(const std::string &typed, const std::string &shown) {
    const Answer answer = classifyAnswer(typed, shown);
    if (answer.kind != AnswerKind::Bad) return true;
    const std::vector<std::string> lines = answerLines(shown);
    if (lines.empty()) return false;
    const std::string value = valueOf(lines.back());
    return value == "NaN" || value == "-NaN" || value == "+NaN";
}

}  // namespace

// Every operator and function beside an operand with no finite value, the other side drawn
// across the domains, in every mode: each answer is a bare word (Inf, -Inf, NaN), a number or a
// refusal; an infinity that came from a complex quotient is the same Inf as a real one.
TEST(OperatorSweepOracle, NonFiniteOperandsStayWordsInEveryMode) {
    Draws d(95003);
    Session session;
    std::vector<std::string> failures;
    int typed = 0;
    for (Mode mode : {Mode::Numerical, Mode::Fraction, Mode::Complex, Mode::Polyn})
        for (const char *special : kNonFinite)
            for (const char *shape : kNonFiniteShapes) {
                const Typed other = drawOf(d, kZero | kOne | kSmall | kNegative | kDecimal | kFraction | kComplex);
                std::string line = shape;
                for (size_t at; (at = line.find('$')) != std::string::npos;) line.replace(at, 1, special);
                for (size_t at; (at = line.find('#')) != std::string::npos;) line.replace(at, 1, "(" + other.typed + ")");
                session.enter(mode, kSweepPrecisions[d.below(3)]);
                const std::string shown = session.type(line);
                typed++;
                if (!showsNoFormulaOfInfinity(line, shown))
                    failures.push_back(std::string(modeName(mode)) + ": " + line + " shows " + withoutBlanks(shown));
            }
    std::printf("[sweep] %d lines with an operand of no finite value typed\n", typed);
    for (size_t k = 0; k < failures.size() && k < 20; k++) ADD_FAILURE() << failures[k];
    EXPECT_TRUE(failures.empty()) << failures.size() << " lines show a formula of a special word";
}

// The operators at the high precisions, past the script attempt's limit.
TEST(OperatorSweepOracle, EveryOperatorAtHighPrecisions) {
    Draws d(95008);
    SweepRun run;
    run.definitions = kFactorialTruth;
    run.gaps = kOperatorGaps;
    addOperatorCases(run, d, 36 * sweepSize());
    addFloorShapeCases(run, d, 6 * sweepSize());
    std::vector<SweepCase> cases;
    cases.swap(run.cases);
    Session session;
    for (SweepCase &c : cases) {
        c.precision = kHighPrecisions[d.below(std::size(kHighPrecisions))];
        run.type(session, c);
    }
    run.check();
}

TEST(OperatorSweepOracle, EveryOperatorAcrossItsDomainInEveryMode) {
    Draws d(95001);
    SweepRun run;
    run.definitions = kFactorialTruth;
    run.gaps = kOperatorGaps;
    std::vector<SweepCase> cases;
    addOperatorCases(run, d, 300 * sweepSize());
    addFloorShapeCases(run, d, 40 * sweepSize());
    cases.swap(run.cases);
    Session session;
    for (SweepCase &c : cases) run.type(session, c);
    run.check();
}
