// Values the calculator holds between lines, against PARI/GP, in walks of one session through
// random changes of mode (numerical, fraction, complex, polyn) and precision (8 up to 1000 and
// back, set by the session or by a typed setprecision): int, double and matrix variables (and
// copies of them), the last answer "_", the stored constants and what the engine keeps of them
// (pi, e, ln 2, ln 10, roots), factorials, binomials and primes. Every line that reads a held
// value must show it as the mode and the precision in force have it: a kept result of an older
// mode or precision is a wrong value, or one without the precision's decimals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oracle/sweep_cases.h"

namespace {

using oracle::Mode;
using oracle::Typed;

// The precisions a walk moves through: mostly short ones, now and then a long one and back.
int walkPrecision(oracle::Draws &d) {
    // (past 1000 digits the commands and expressions skip the script's attempt)
    static const int kPrecisions[] = {8, 8, 12, 20, 30, 30, 60, 1000, 1001};
    return kPrecisions[d.below(std::size(kPrecisions))];
}

// A decimal with one to three decimals, negative now and then.
Typed heldDecimal(oracle::Draws &d) {
    std::string text = std::to_string(d.between(0, 40)) + "." + std::to_string(d.between(1, 999));
    if (text.back() == '0') text.back() = '7';
    return oracle::Draws::number(d.below(4) ? text : "-" + text);
}

// A matrix literal of 2 x 2 or 3 x 3 cells (integers, a/b, decimals) and gp's matrix of it.
struct HeldMatrix {
    std::string literal, gp;
};

HeldMatrix heldMatrix(oracle::Draws &d) {
    const int n = int(d.between(2, 3));
    HeldMatrix m{"[", "["};
    for (int r = 0; r < n; r++) {
        for (int c = 0; c < n; c++) {
            std::string typed, exact;
            switch (d.below(4)) {
            case 0: {
                const std::string a = std::to_string(d.between(-9, 9)), b = std::to_string(d.between(2, 9));
                typed = a + "/" + b;
                exact = "(" + a + "/" + b + ")";
                break;
            }
            case 1: {
                const Typed t = heldDecimal(d);
                typed = t.typed;
                exact = t.gp;
                break;
            }
            default: typed = exact = std::to_string(d.between(-9, 9));
            }
            const char *sep = c == 0 ? (r == 0 ? "" : ";") : ",";
            m.literal += sep + typed;
            m.gp += sep + exact;
        }
    }
    m.literal += "]";
    m.gp = "Mat(" + m.gp + "])";
    return m;
}

// One walk's state: what the session holds and what gp knows of it.
struct Walk {
    oracle::Session session;
    Mode mode = Mode::Numerical;
    int precision = 8;
    std::vector<std::pair<std::string, std::string>> numbers;   // int and double variables: name, gp value
    std::vector<std::pair<std::string, std::string>> matrices;  // matrix variables: name, gp matrix
    std::string lastValue;  // gp's value of the last single value shown, "" when none is known
    std::string claim;      // gp's value of the claim made for "c", "" before it is made
};

const char *const kNames[] = {"n", "d", "q", "w"};
const char *const kMatrixNames[] = {"A", "B", "M"};

// Constants and functions the engine keeps results of between lines: truth in gp, and that
// their digits may be cut or rounded (a constant alone is cut, a product of it rounded).
struct KeptCase {
    const char *typed, *truth, *cut;
};
const KeptCase kKept[] = {
    {"pi", "Pi", "2"},          {"exp(1)", "exp(1)", "2"},   {"ln(2)", "log(2)", "2"},
    {"ln(10)", "log(10)", "2"}, {"sqrt(2)", "sqrt(2)", "2"}, {"exp(0.5)", "exp(1/2)", "2"},
    {"ln(1.25)", "log(5/4)", "2"}, {"sin(1)", "sin(1)", "2"}, {"cos(1)", "cos(1)", "2"},
    {"2*pi", "2*Pi", "2"},
};

void step(Walk &walk, oracle::SweepRun &run, oracle::Draws &d) {
    const auto typeCase = [&](const std::string &group, const std::string &typed, const std::string &truth,
                              const std::string &cut = "0") {
        oracle::SweepCase c;
        c.group = group;
        c.typed = typed;
        c.mode = walk.mode;
        c.precision = walk.precision;
        c.truth = truth;
        c.cut = cut;
        run.type(walk.session, c);
        const oracle::SweepCase &shown = run.cases.back();
        walk.lastValue = shown.answer.kind == oracle::AnswerKind::Value && oracle::isNumberText(shown.answer.value)
                             ? oracle::gpFromShown(shown.answer.value)
                             : "";
    };
    switch (d.below(15)) {
    case 0: {  // another mode
        static const Mode kModes[] = {Mode::Numerical, Mode::Fraction, Mode::Complex, Mode::Polyn};
        walk.mode = kModes[d.below(4)];
        walk.session.enter(walk.mode, walk.precision);
        return;
    }
    case 1: {  // another precision, set or typed (a typed one shows it, and "_" becomes it)
        walk.precision = walkPrecision(d);
        if (d.below(2)) walk.session.type("setprecision(" + std::to_string(walk.precision) + ")");
        walk.session.enter(walk.mode, walk.precision);
        walk.lastValue.clear();
        return;
    }
    case 2: {  // a number held in a variable
        const std::string name = kNames[d.below(std::size(kNames))];
        const Typed value = d.below(2) ? heldDecimal(d) : drawOf(d, oracle::kSmall | oracle::kNegative | oracle::kBig);
        walk.session.enter(walk.mode, walk.precision);
        walk.session.type(name + "=" + value.typed);
        std::erase_if(walk.numbers, [&](const auto &held) { return held.first == name; });
        std::erase_if(walk.matrices, [&](const auto &held) { return held.first == name; });
        walk.numbers.push_back({name, value.gp});
        walk.lastValue.clear();
        return;
    }
    case 3: {  // a matrix held in a variable, or a copy of one
        const std::string name = kMatrixNames[d.below(std::size(kMatrixNames))];
        walk.session.enter(walk.mode, walk.precision);
        std::string gp;
        if (!walk.matrices.empty() && d.below(3) == 0) {
            const auto &source = walk.matrices[d.below(walk.matrices.size())];
            walk.session.type(name + "=" + source.first);
            gp = source.second;
        } else {
            const HeldMatrix m = heldMatrix(d);
            walk.session.type(name + "=" + m.literal);
            gp = m.gp;
        }
        std::erase_if(walk.numbers, [&](const auto &held) { return held.first == name; });
        std::erase_if(walk.matrices, [&](const auto &held) { return held.first == name; });
        walk.matrices.push_back({name, gp});
        walk.lastValue.clear();
        return;
    }
    case 4:
    case 5: {  // a line over held numbers
        if (walk.numbers.empty()) return;
        const auto &a = walk.numbers[d.below(walk.numbers.size())];
        const auto &b = walk.numbers[d.below(walk.numbers.size())];
        const std::string k = std::to_string(d.between(3, 13));
        switch (d.below(5)) {
        case 0: typeCase("held/k", a.first + "/" + k, "(" + a.second + ")/" + k); return;
        // the fraction bar ends a name as "/" does (a|7 was one unknown name)
        case 4: typeCase("held|k", a.first + "|" + k, "(" + a.second + ")/" + k); return;
        case 1: typeCase("held*held", a.first + "*" + b.first + "/" + k, "(" + a.second + ")*(" + b.second + ")/" + k); return;
        case 2: typeCase("held+held", a.first + "+" + b.first, "(" + a.second + ")+(" + b.second + ")"); return;
        default: typeCase("held^2", a.first + "^2/" + k, "(" + a.second + ")^2/" + k); return;
        }
    }
    case 6: {  // a held matrix
        if (walk.matrices.empty()) return;
        const auto &m = walk.matrices[d.below(walk.matrices.size())];
        if (d.below(3)) typeCase("det(held)", "det(" + m.first + ")", "matdet(" + m.second + ")");
        else typeCase("rank(held)", "rank(" + m.first + ")", "matrank(" + m.second + ")");
        return;
    }
    case 7: {  // the last answer
        if (walk.lastValue.empty()) return;
        const std::string last = walk.lastValue, k = std::to_string(d.between(2, 9));
        if (d.below(2)) typeCase("_", "_", last);
        else typeCase("_/k", "_/" + k, "(" + last + ")/" + k);
        return;
    }
    case 8:
    case 9: {  // a kept constant
        const KeptCase &c = kKept[d.below(std::size(kKept))];
        typeCase("constant", c.typed, c.truth, c.cut);
        return;
    }
    case 12: {  // the cmd mode, in which expressions skip the script's attempt
        walk.session.type(d.below(2) ? ":mode cmd" : ":mode cmd=off");
        return;
    }
    case 13: {  // a claim, made once, read in lines after it
        if (walk.claim.empty()) {
            const Typed value = d.below(2) ? heldDecimal(d) : d.fraction();
            walk.session.enter(walk.mode, walk.precision);
            walk.session.type(":claim c==" + value.typed);
            walk.claim = value.gp;
            return;
        }
        const std::string k = std::to_string(d.between(3, 13));
        typeCase("claim*k", "c*" + k, "(" + walk.claim + ")*" + k);
        return;
    }
    case 14: {  // the reciprocal of a held number, and a power of it with a root
        if (walk.numbers.empty()) return;
        const auto &a = walk.numbers[d.below(walk.numbers.size())];
        if (d.below(2)) typeCase("inv(held)", "inv(" + a.first + ")", "1/(" + a.second + ")");
        else typeCase("held^3/k", "(" + a.first + "+1)^3/7", "((" + a.second + ")+1)^3/7");
        return;
    }
    default: {  // factorials, binomials and primes, whose tables the engine keeps
        const std::string n = std::to_string(d.between(2, 60)), m = std::to_string(d.between(0, 20));
        switch (d.below(4)) {
        case 0: typeCase("factorial", n + "!", n + "!"); return;
        case 1: typeCase("binom", "binom(" + n + "," + m + ")", "binomial(" + n + "," + m + ")"); return;
        case 2: typeCase("nextprime", "nextprime(" + n + "00)", "nextprime(" + n + "00+1)"); return;
        default: typeCase("factorial/k", n + "!/" + m + "!", n + "!/" + m + "!"); return;
        }
    }
    }
}

TEST(HeldValuesOracle, WalksThroughModesAndPrecisions) {
    oracle::Draws d(7311);
    oracle::SweepRun run;
    const int walks = 14 * oracle::sweepSize();
    for (int w = 0; w < walks; w++) {
        Walk walk;
        for (int s = 0; s < 40; s++) step(walk, run, d);
    }
    ASSERT_GT(run.cases.size(), size_t(walks) * 10);
    run.check();
}

}  // namespace
