// The answers of the arithmetic members over a spread of operands (numbers of every shape, sums
// of terms, complex numbers, fractions, messages, empty texts and lone signs) at a few precisions,
// in numerical and fraction mode, called directly and as steps of a guarded evaluation. The table
// in data/arith_answers.txt holds them as they stood when the members stopped going through the
// evaluator for their numeric terms; every row must stay. KAVLO_RECORD_ARITH_ANSWERS=1 writes the
// table afresh from the build under test (only to add rows: a changed answer is a fault). The
// binomial written as a product computes its n - k through the evaluator's door, so the table
// lies with the door.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "arith/guard_digits.h"
#include "mode_word.h"
#include "polynomial/infix_door.h"

namespace {

const std::vector<std::string> kTerms = {
    "0", "-0", "3", "-3", "+5", "007", "0.5", "-2.25", ".5", "5.", "1.000", "0.1+0.2",
    "123456789012345678901234567890.5", "-0.000000000000001", "1|3", "x", "-x", "2*x+3", "x+1",
    "x-0.5", "3+x", "2x", "(x+1)", "a-b+c-1", "y+0.1234567890123456789", "x*-3", "2+3", "1/3",
    "2+3i", "Inf", "", "+", "-", ".", "x+", "x+5.", "x+.", "Warning> n is too big."};
const std::vector<std::string> kExponents = {"2", "3", "0", "-1", "-2", "0.5", "1.5", "1|2", "1|3",
                                             "2|3", "x", "2+1", "(1+1)", ""};
const std::vector<std::string> kFalling = {"5", "3", "0", "1", "10", "2.5", "0.5", "-1", "x",
                                           "2+3", "7-2", "3*2", "(4)", "1|2", ""};
const std::vector<std::string> kFractions = {"0", "1", "-1", "1|3", "-2|5", "3|4", "0.5", "+3", "x",
                                             "x+1", "2|x", "(1|2)|3", "1|0", "2+3", "Inf", "-x|3", ""};
const std::vector<std::string> kBinomial = {"7", "2", "0", "-3", "5.5", "1|2", "n", "n+1", "2*n", "x-1", ""};

using Member = std::function<std::string(BigNumber &, const std::string &, const std::string &)>;

struct Family {
    const char *name;
    Member member;
    const std::vector<std::string> &left, &right;
};

std::vector<Family> families() {
    return {
        {"+", [](BigNumber &bn, const std::string &a, const std::string &b) { return addition(bn, a, b); }, kTerms, kTerms},
        {"-", [](BigNumber &bn, const std::string &a, const std::string &b) { return real_subtraction(bn, a, b); }, kTerms,
         kTerms},
        {"sum", [](BigNumber &bn, const std::string &a, const std::string &b) { return real_addition(bn, a, b); }, kTerms,
         kTerms},
        {"*", [](BigNumber &bn, const std::string &a, const std::string &b) { return multiplication(bn, a, b); }, kTerms,
         kTerms},
        {"/", [](BigNumber &bn, const std::string &a, const std::string &b) { return real_division(bn, a, b); }, kTerms,
         kTerms},
        {"^", [](BigNumber &bn, const std::string &a, const std::string &b) { return power(bn, a, b); }, kTerms,
         kExponents},
        {"!", [](BigNumber &bn, const std::string &a, const std::string &b) { return factorial_operator(bn, a, b); },
         kFalling, kFalling},
        {"fr+", [](BigNumber &bn, const std::string &a, const std::string &b) { return fr_addition(bn, a, b); },
         kFractions, kFractions},
        {"fr-", [](BigNumber &bn, const std::string &a, const std::string &b) { return fr_subtraction(bn, a, b); },
         kFractions, kFractions},
        {"fr*", [](BigNumber &bn, const std::string &a, const std::string &b) { return fr_multiplication(bn, a, b); },
         kFractions, kFractions},
        {"fr/", [](BigNumber &bn, const std::string &a, const std::string &b) { return fr_division(bn, a, b); },
         kFractions, kFractions},
        {"binom", [](BigNumber &bn, const std::string &a, const std::string &b) { return expand_factorial_expr(bn, a, b); },
         kBinomial, kBinomial},
    };
}

// Precision, mode, and whether the member is a step of a guarded evaluation (as on a typed line)
// or called on its own (as the commands and the other modules call it).
struct Setting {
    int32_t precision, mode;
    bool guarded;
};
const Setting kSettings[] = {{8, 0, false}, {8, 0, true}, {8, kFractionBit, false}, {8, kFractionBit, true},
                             {25, 0, false}, {25, 0, true}, {0, 0, false}, {0, 0, true}};

std::string answer(const Member &member, const Setting &s, const std::string &a, const std::string &b) {
    BigNumber bn;
    bn.setPrecision(s.precision);
    bn.setMode(s.mode);
    if (!s.guarded) return member(bn, a, b);
    std::string value;
    GuardedAnswer shown;
    answerWithGuardDigits(
        bn,
        [&]() -> const std::string * {
            value = member(bn, a, b);
            return &value;
        },
        shown);
    return shown.kind == GuardedAnswer::Shown ? shown.shown : value;
}

std::string escaped(const std::string &t) {
    std::string out;
    for (char c : t) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

std::string unescaped(const std::string &t) {
    std::string out;
    for (size_t i = 0; i < t.size(); i++) {
        if (t[i] != '\\' || i + 1 == t.size()) {
            out += t[i];
            continue;
        }
        char c = t[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

std::vector<std::string> fields(const std::string &line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(line.substr(start, tab - start));
    out.push_back(line.substr(start));
    return out;
}

// One row: the member, the operands, the answer of the first setting, then "k=answer" for each
// setting k whose answer differs from it.
std::string row(const Family &f, const std::string &a, const std::string &b) {
    std::string first = answer(f.member, kSettings[0], a, b);
    std::string line = std::string(f.name) + "\t" + escaped(a) + "\t" + escaped(b) + "\t" + escaped(first);
    for (size_t k = 1; k < std::size(kSettings); k++) {
        std::string other = answer(f.member, kSettings[k], a, b);
        if (other != first) line += "\t" + std::to_string(k) + "=" + escaped(other);
    }
    return line;
}

const char *const kTable = KAVLO_TEST_DATA "/arith_answers.txt";

TEST(RecordedAnswers, EveryMemberAnswersAsRecorded) {
    std::vector<Family> all = families();
    if (std::getenv("KAVLO_RECORD_ARITH_ANSWERS") != nullptr) {
        std::ofstream out(kTable, std::ios::binary);
        for (const Family &f : all)
            for (const std::string &a : f.left)
                for (const std::string &b : f.right) out << row(f, a, b) << "\n";
        return;
    }
    std::map<std::string, const Family *> byName;
    for (const Family &f : all) byName[f.name] = &f;
    std::ifstream in(kTable, std::ios::binary);
    ASSERT_TRUE(in) << kTable;
    std::string line;
    size_t rows = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> f = fields(line);
        ASSERT_GE(f.size(), 4u) << line;
        auto member = byName.find(f[0]);
        ASSERT_NE(member, byName.end()) << line;
        const std::string a = unescaped(f[1]), b = unescaped(f[2]);
        std::vector<std::string> expected(std::size(kSettings), unescaped(f[3]));
        for (size_t k = 4; k < f.size(); k++) {
            size_t eq = f[k].find('=');
            expected[std::stoul(f[k].substr(0, eq))] = unescaped(f[k].substr(eq + 1));
        }
        for (size_t k = 0; k < std::size(kSettings); k++) {
            const Setting &s = kSettings[k];
            EXPECT_EQ(answer(member->second->member, s, a, b), expected[k])
                << "(" << a << ") " << f[0] << " (" << b << ") at precision " << s.precision << ", mode " << s.mode
                << (s.guarded ? ", as a step" : "");
        }
        rows++;
    }
    EXPECT_GT(rows, 0u);
}

}  // namespace
