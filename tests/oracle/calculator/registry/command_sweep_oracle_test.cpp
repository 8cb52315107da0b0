// Every command of the registry typed with arguments drawn across its domain (zero, one,
// negative, decimal, fraction, complex, huge, expressions with mod and factorials, matrix
// expressions, polynomials), in numerical, fraction, complex and polynomial mode at precisions
// 8, 30 and 1000: each answer is the value PARI/GP computes, or a clear refusal where gp finds
// none, and never an echo, an internal symbol, NaN, debugging text or an impossible count
// (sweep_cases.h). A command added to the registry without a row here fails the sweep.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "oracle/command_rows.h"
#include "registry/builtin_commands.h"

using namespace oracle;
using namespace oracle::commands;

TEST(CommandSweepOracle, EveryRegisteredCommandHasARow) {
    std::set<std::string> rows;
    for (const Row &row : kRows) rows.insert(row.name);
    for (const BuiltinCommand &command : builtin_commands()) EXPECT_TRUE(rows.count(command.name)) << command.name;
    EXPECT_EQ(rows.size(), builtin_commands().size());
}

// e and ln 2 are cut to the precision, never rounded, however their argument is written: a
// product of quotients whose exact value is 1 (or 2) reaches the function as a rounded decimal
// within its error of that value, and must give the constant cut as exp(1) and ln(2) do; so must
// an argument within its error of 0 give ln's -∞.
TEST(CommandSweepOracle, CutConstantsOfArgumentsExactOnlyAsFractions) {
    Draws d(95004);
    SweepRun run;
    struct Function {
        const char *name;
        int64_t value;
        const char *truth, *cut;
    };
    static const Function kFunctions[] = {
        {"exp", 1, "exp(1)", "1"}, {"ln", 2, "log(2)", "1"}, {"log", 2, "log(2)", "1"}, {"exp", 2, "exp(2)", "0"},
    };
    // $v the value, $b and $c small divisors
    static const char *const kShapes[] = {"(1/$b)*$b*$v", "($v/$b)*$b", "($v/$b)*($b/$c)*$c", "(2/10)*(10/12)*12*$v/2",
                                          "$v*(1/$b)*(1/$c)*$b*$c"};
    static const Mode kModes[] = {Mode::Numerical, Mode::Fraction, Mode::Complex, Mode::Polyn};
    for (const Function &f : kFunctions)
        for (const char *shape : kShapes)
            for (const char *form : {"%s(%a)", "(%s(%a))"}) {
                std::string argument = shape;
                auto put = [&](const char *key, const std::string &text) {
                    for (size_t at; (at = argument.find(key)) != std::string::npos;) argument.replace(at, 2, text);
                };
                put("$v", std::to_string(f.value));
                put("$b", std::to_string(d.between(3, 13)));
                put("$c", std::to_string(d.between(3, 13)));
                std::string line = form;
                line.replace(line.find("%s"), 2, f.name);
                line.replace(line.find("%a"), 2, argument);
                SweepCase c;
                c.group = std::string(f.name) + " of a product of quotients";
                c.mode = kModes[d.below(4)];
                c.precision = kSweepPrecisions[d.below(3)];
                c.typed = line;
                c.truth = f.truth;
                c.cut = f.cut;
                Session session;
                run.type(session, c);
            }
    for (const char *line : {"ln((1/3)*3-1)", "(ln((1/3)*3-1))", "ln((2/7)*(7/12)*6-1)"}) {
        SweepCase c;
        c.group = "ln of a value exactly 0";
        c.typed = line;
        c.truth = "ANY()";  // -∞ is a refusal to the sweep; a message that it is less than zero is not
        Session session;
        run.type(session, c);
        EXPECT_NE(run.cases.back().shown.find("\xE2\x88\x9E"), std::string::npos) << line << " shows " << run.cases.back().shown;
    }
    run.check();
}

TEST(CommandSweepOracle, EveryCommandAcrossItsDomainInEveryMode) {
    ScratchFolder scratch;
    Draws d(95002);
    SweepRun run;
    run.definitions = std::string(kFactorialTruth) + kTruths;
    // no known gaps: every row of the tracker's table this sweep types is mended
    std::map<std::string, const Row *> byName;
    for (const Row &row : kRows) byName[row.name] = &row;
    const int perCommand = 6 * sweepSize();
    for (const Row &row : kRows) {
        Session session;
        std::vector<SweepCase> cases;
        for (int i = 0; i < perCommand; i++) cases.push_back(commandCase(d, row));
        for (SweepCase &c : cases) {
            std::istringstream setup(row.setup);
            for (std::string line; std::getline(setup, line);) session.type(line);
            run.type(session, c);
            readValue(run.cases.back(), row);
        }
    }
    run.check();
}

// The same rows at the high precisions, where no script attempt answers first: every row with
// a value, two lines each. KAVLO_SWEEP_SIZE multiplies them.
TEST(CommandSweepOracle, EveryCommandWithAValueAtHighPrecisions) {
    ScratchFolder scratch;
    Draws d(95007);
    SweepRun run;
    run.definitions = std::string(kFactorialTruth) + kTruths;
    const int perCommand = 2 * sweepSize();
    for (const Row &row : kRows) {
        if (!*row.truth) continue;
        Session session;
        for (int i = 0; i < perCommand; i++) {
            SweepCase c = commandCase(d, row, kHighPrecisions[d.below(std::size(kHighPrecisions))]);
            std::istringstream setup(row.setup);
            for (std::string line; std::getline(setup, line);) session.type(line);
            run.type(session, c);
            readValue(run.cases.back(), row);
        }
    }
    run.check();
}

// The binomial of a rounded quotient, inside an expression: the walk magnifies the quotient's
// error by |C(x, k)| times the sum of 1/|x - j|, which the guard digits take into account, and
// a long quotient's digits (a high precision) make the exact walk too long for a value that is
// rounded anyway.
TEST(CommandSweepOracle, BinomialsOfRoundedQuotients) {
    struct Line {
        const char *typed;
        int precision;
        const char *truth;
    };
    static const Line kLines[] = {
        {"(binom(1000/3,30))", 8, "binomial(1000/3,30)"},
        {"(binom(1000/3,300))", 30, "binomial(1000/3,300)"},
        {"(binom(10^30/7,3))", 30, "binomial(10^30/7,3)"},
        {"(binom(10^30/7,300))+0", 200, "binomial(10^30/7,300)"},
        {"(binom(1000/3,300))", 1001, "binomial(1000/3,300)"},
        {"(binom(17/7,348))", 1000, "binomial(17/7,348)"},
        {"(binom(17/7,348))", 1500, "binomial(17/7,348)"},
        {"(binom(20/11,30))+0", 20000, "binomial(20/11,30)"},
        {"(binom(-1000/3,300))", 10121, "binomial(-1000/3,300)"},
        {"(binom(-5/3,400))", 4097, "binomial(-5/3,400)"},
        {"(binom(3/7,700))*2", 1001, "2*binomial(3/7,700)"},
    };
    SweepRun run;
    // each line in one of the modes that compute in decimals, in turn
    static const Mode kModes[] = {Mode::Numerical, Mode::Complex, Mode::Polyn};
    for (size_t i = 0; i < std::size(kLines); i++) {
        SweepCase c;
        c.group = "binom of a rounded quotient";
        c.typed = kLines[i].typed;
        c.mode = kModes[i % std::size(kModes)];
        c.precision = kLines[i].precision;
        c.truth = kLines[i].truth;
        Session session;
        run.type(session, c);
    }
    run.check();
}

// A command inside an expression is the script's native of its name where it has one (the
// registry's twin), and is computed there as the command alone computes it; a command without a
// twin is refused there with a hint, and answers on a line of its own. So every command whose
// value is a number, typed inside an expression that keeps the value (or as the argument of
// another command), shows its value alone, or a clear refusal where that has none, or, without a
// twin, a refusal. A truth takes no arithmetic: brackets alone keep it.
TEST(CommandSweepOracle, EveryCommandInsideAnExpressionAsAlone) {
    ScratchFolder scratch;
    Draws d(95006);
    SweepRun run;
    // The script computes an expression's quotients in decimals: (35/7)*(7/8)*8 is 35.000 and
    // (5/9)*(9/3)*3 a unit of the last place off 5, which the natives of integers refuse, while
    // the command alone takes the exact value.
    // The script's truth of a number that is no integer is false.
    run.gaps = {{"decimals of a product of quotients taken by a native of integers", "",
                 R"(\(-?\d+/\d+\)\*\(\d+/\d+\)\*\d+)", "refused where a value exists"},
                {"decimals of a product of quotients taken by a native of truths", "",
                 R"(^\((isprime|ispseudoprime)\(\(-?\d+/\d+\)\*\(\d+/\d+\)\*\d+\)\)$)", "wrong value"}};
    run.definitions = std::string(kFactorialTruth) + kTruths +
                      "isopt(t) = type(t) == \"t_VEC\" && #t == 2 && t[1] === 'OPT;\n"
                      // the truth t of the call as the shape f of the line takes it; a refusal may
                      // stay allowed
                      "SH(t, f) = if(isopt(t), my(r = f(t[2])); if(isopt(r), r, OPT(r)), f(t));\n"
                      "AO(t) = if(isopt(t), t, OPT(t));\n"
                      // the binomial takes no complex number, the gcd integers only
                      "BN(x) = if(type(x) == \"t_COMPLEX\", error(\"not real\"), x);\n"
                      // (a real function's whole value, cos(0), is that integer; its decimals
                      // 1.00000000 may be refused as the command refuses 1.0)
                      "GZ(x) = if(type(x) == \"t_REAL\" && abs(x - round(x)) < 10^-40, OPT(abs(round(x))),"
                      " abs(Z(x)));\n";
    struct Shape {
        const char *line;    // % the call
        const char *value;   // gp: the line's value of the call's value x
        bool arithmetic;     // an operation on the value, not brackets alone
    };
    static const Shape kShapes[] = {
        {"%*1", "x -> x", true},      {"(%)+0", "x -> x", true}, {"0+%", "x -> x", true},
        {"1*(%)", "x -> x", true},    {"-(-%)", "x -> x", true}, {"(%)", "x -> x", false},
        {"binom(%,1)", "BN", true},   {"0+binom(%,1)", "BN", true}, {"gcd(%,0)", "GZ", true},
    };
    std::set<std::string> twins;
    for (const BuiltinCommand &command : builtin_commands())
        if (command.twin == ScriptTwin::Native) twins.insert(command.name);
    // the twins' lines are the ones computed inside expressions
    const int perCommand = 8 * sweepSize(), perTwin = 40 * sweepSize();
    for (const Row &row : kRows) {
        if (!*row.truth || (row.flags & (kSymbolic | kTreeValue | kTextValue))) continue;
        const bool twin = twins.count(row.name) != 0;
        Session session;
        for (int i = 0; i < (twin ? perTwin : perCommand); i++) {
            SweepCase c = commandCase(d, row);
            const Shape &shape = kShapes[d.below(std::size(kShapes))];
            const std::string call = c.typed;
            c.typed = shape.line;
            c.typed.replace(c.typed.find('%'), 1, call);
            c.group = std::string(row.name) + (twin ? "" : " (no twin)") + " as " + shape.line;
            const bool binomial = shape.value == std::string("BN");
            // a script's truth of a number that is no integer is false
            if (row.flags & kTruthValue) c.truth = "iferr(" + c.truth + ", E, if(isany(E), ANY(), OPT(0)))";
            c.truth = "SH(" + c.truth + ", " + shape.value + ")";
            // a refusal stays allowed: of a command without a twin, of arithmetic on a truth, of
            // the binomial of a root that fraction mode keeps exact, which is no number
            // and of the gcd of a real number's decimals
            if (!twin || (shape.arithmetic && (row.flags & kTruthValue)) ||
                (binomial && c.mode == Mode::Fraction && (row.flags & kExactRootOfFraction)) ||
                (shape.value == std::string("GZ") && (row.flags & kRealValue)))
                c.truth = "AO(" + c.truth + ")";
            if (c.cut != "0") c.cut = "2*(" + c.cut + ")";
            // the binomial of a decimal is its exact text: trailing zeros dropped
            c.shortDecimals = binomial;
            std::istringstream setup(row.setup);
            for (std::string line; std::getline(setup, line);) session.type(line);
            run.type(session, c);
            readValue(run.cases.back(), row);
        }
    }
    run.check();
}
