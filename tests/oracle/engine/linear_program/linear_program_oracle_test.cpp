// Random feasible, bounded linear programs solved by the simplex method, by an exact rational
// simplex and by glpsol: the optimum must agree, the reported point must satisfy every
// constraint exactly and give the reported value, and in decimals every printed number must
// be the exact one rounded once.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "linear_program/linear_program.h"
#include "tools.h"
#include "oracle/oracle_support.h"

namespace {

struct Program {
    std::vector<std::vector<int>> a; // rows of the constraints a x <= b
    std::vector<int> b, c;
    std::vector<bool> writtenGreater; // typed as b >= a x
    bool maximise = true;
};

// b >= 0 keeps the point 0 feasible; the last row bounds the sum of the variables.
Program randomProgram(std::mt19937_64 &rng) {
    Program p;
    size_t n = 2 + rng() % 4, m = 1 + rng() % 4;
    auto pick = [&](int lo, int hi) { return lo + int(rng() % uint64_t(hi - lo + 1)); };
    for (size_t j = 0; j < n; j++) p.c.push_back(pick(-4, 9));
    for (size_t i = 0; i <= m; i++) {
        std::vector<int> row;
        for (size_t j = 0; j < n; j++) row.push_back(i == m ? 1 : pick(-3, 9));
        p.a.push_back(row);
        p.b.push_back(i == m ? pick(1, 30) : pick(0, 20));
        p.writtenGreater.push_back(rng() % 3 == 0);
    }
    p.maximise = rng() % 2 == 0;
    return p;
}

std::string linearText(const std::vector<int> &coefficients, bool negate) {
    std::string out;
    for (size_t j = 0; j < coefficients.size(); j++) {
        int k = negate ? -coefficients[j] : coefficients[j];
        out += (k < 0 ? "" : "+") + std::to_string(k) + "x_" + std::to_string(j + 1);
    }
    return out;
}

std::string programText(const Program &p) {
    std::string text = linearText(p.c, false);
    for (size_t i = 0; i < p.a.size(); i++) {
        text += "," + (p.writtenGreater[i] ? std::to_string(p.b[i]) + ">=" + linearText(p.a[i], false)
                                           : linearText(p.a[i], false) + "<=" + std::to_string(p.b[i]));
    }
    return text + ";";
}

std::string glpkText(const Program &p) {
    std::ostringstream lp;
    auto terms = [&](const std::vector<int> &k) {
        for (size_t j = 0; j < k.size(); j++)
            lp << (k[j] < 0 ? " - " : " + ") << std::abs(k[j]) << " x" << j + 1;
    };
    lp << (p.maximise ? "Maximize" : "Minimize") << "\n obj:";
    terms(p.c);
    lp << "\nSubject To\n";
    for (size_t i = 0; i < p.a.size(); i++) {
        lp << " c" << i + 1 << ":";
        terms(p.a[i]);
        lp << " <= " << p.b[i] << "\n";
    }
    lp << "End\n";
    return lp.str();
}

bool glpkOptimum(const Program &p, double &value) {
    for (const auto &line : oracle::runProgramLines("glpsol -o /dev/stdout --lp", glpkText(p))) {
        if (line.rfind("Objective:", 0) != 0) continue;
        size_t eq = line.find('=');
        if (eq == std::string::npos) return false;
        value = std::stod(line.substr(eq + 1));
        return true;
    }
    return false;
}

// glpsol's verdict on a program whose point 0 is feasible: its optimum, or unbounded when
// it finds no dual feasible solution. False when it answered neither.
bool glpkVerdict(const Program &p, bool &unbounded, double &value) {
    unbounded = false;
    bool optimal = false;
    for (const auto &line : oracle::runProgramLines("glpsol -o /dev/stdout --lp", glpkText(p))) {
        if (line.find("NO DUAL FEASIBLE") != std::string::npos || line.find("UNBOUNDED") != std::string::npos)
            unbounded = true;
        if (line.rfind("Status:", 0) == 0 && line.find("OPTIMAL") != std::string::npos) optimal = true;
        size_t eq = line.find('=');
        if (line.rfind("Objective:", 0) == 0 && eq != std::string::npos) value = std::stod(line.substr(eq + 1));
    }
    return unbounded || optimal;
}

mpq_class exact(std::string text) {
    for (auto &ch : text)
        if (ch == '|') ch = '/';
    mpq_class q(text);
    q.canonicalize();
    return q;
}

TEST(LinearProgramOracle, RandomProgramsMatchGlpk) {
    oracle::Rng rng = oracle::rngFor(20261210);
    for (int round = 0; round < 150; round++) {
        Program p = randomProgram(rng);
        const std::string text = programText(p);
        LpProblem problem(p.maximise ? 1 : 0, "z");
        problem.setArithmeticMode(1);
        ASSERT_TRUE(lp_parse_problem(problem, "z", text, p.maximise ? "max z=" : "min z="));
        std::ostringstream out;
        ASSERT_EQ(lp_run(problem, out), LpOutcome::Optimal) << text << "\n" << out.str();

        std::vector<mpq_class> x;
        for (size_t j = 0; j < p.c.size(); j++)
            x.push_back(exact(lp_variable_value(problem, "x_" + std::to_string(j + 1))));
        mpq_class z = 0;
        for (size_t j = 0; j < x.size(); j++) {
            EXPECT_GE(x[j], 0) << text;
            z += p.c[j] * x[j];
        }
        for (size_t i = 0; i < p.a.size(); i++) {
            mpq_class lhs = 0;
            for (size_t j = 0; j < x.size(); j++) lhs += p.a[i][j] * x[j];
            EXPECT_LE(lhs, p.b[i]) << text << " row " << i + 1;
        }
        EXPECT_EQ(z, exact(lp_objective_value(problem))) << text;

        double expected = 0;
        ASSERT_TRUE(glpkOptimum(p, expected)) << "glpsol did not answer";
        EXPECT_NEAR(z.get_d(), expected, 1e-6 * (1 + std::fabs(expected)))
            << (p.maximise ? "max " : "min ") << text;

        // decimals at 8 digits: the same optimum up to rounding
        LpProblem decimal(p.maximise ? 1 : 0, "z");
        ASSERT_TRUE(lp_parse_problem(decimal, "z", text, p.maximise ? "max z=" : "min z="));
        std::ostringstream ignored;
        ASSERT_EQ(lp_run(decimal, ignored), LpOutcome::Optimal) << text;
        EXPECT_NEAR(std::stod(lp_objective_value(decimal)), expected, 1e-4 * (1 + std::fabs(expected)))
            << text;
    }
}

// Numerical mode on programs that are bounded or not (no row bounds the sum), with ratios
// such as 1/3 whose decimals leave rounding behind: the verdict must be glpsol's, as the
// signs are decided on exact values, and a bounded optimum must agree up to the rounding.
TEST(LinearProgramOracle, NumericalModeFindsUnboundedProgramsAsGlpkDoes) {
    oracle::Rng rng = oracle::rngFor(20261211);
    int unboundedSeen = 0;
    for (int round = 0; round < 150; round++) {
        Program p = randomProgram(rng);
        if (round % 2 == 0) {  // drop the row that bounds the sum
            p.a.pop_back();
            p.b.pop_back();
            p.writtenGreater.pop_back();
        }
        const std::string text = programText(p);
        LpProblem problem(p.maximise ? 1 : 0, "z");
        problem.setArithmeticMode(0);
        ASSERT_TRUE(lp_parse_problem(problem, "z", text, p.maximise ? "max z=" : "min z="));
        std::ostringstream out;
        const LpOutcome outcome = lp_run(problem, out);
        bool unbounded = false;
        double expected = 0;
        ASSERT_TRUE(glpkVerdict(p, unbounded, expected)) << "glpsol did not answer";
        const std::string typed = (p.maximise ? "max z=" : "min z=") + text;
        if (unbounded) {
            unboundedSeen++;
            EXPECT_EQ(outcome, LpOutcome::Unbounded) << typed << "\n" << out.str();
            continue;
        }
        ASSERT_EQ(outcome, LpOutcome::Optimal) << typed << "\n" << out.str();
        EXPECT_NEAR(std::stod(lp_objective_value(problem)), expected, 1e-4 * (1 + std::fabs(expected))) << typed;
    }
    EXPECT_GT(unboundedSeen, 3);
}

// Dense programs as users paste them: n variables, coefficients 1..9 (now and then -3..9 with
// a row that bounds the sum), bounds 100..999; "min" of an objective of either sign.
Program denseProgram(std::mt19937_64 &rng, size_t n) {
    Program p;
    auto pick = [&](int lo, int hi) { return lo + int(rng() % uint64_t(hi - lo + 1)); };
    const bool signs = rng() % 4 == 0;
    p.maximise = rng() % 4 != 0;
    const int low = signs || !p.maximise ? -3 : 1;
    const size_t m = 1 + rng() % n;
    for (size_t j = 0; j < n; j++) p.c.push_back(pick(low, 9));
    for (size_t i = 0; i < m; i++) {
        std::vector<int> row;
        for (size_t j = 0; j < n; j++) row.push_back(i + 1 == m && signs ? 1 : pick(signs ? -3 : 1, 9));
        p.a.push_back(row);
        p.b.push_back(pick(100, 999));
        p.writtenGreater.push_back(rng() % 5 == 0);
    }
    return p;
}

// max (or min) c x, a x <= b (b >= 0), x >= 0, by the textbook simplex on exact rationals
// with Bland's rule: the optimum, or false when the objective is unbounded.
bool exactOptimum(const Program &p, mpq_class &optimum) {
    const size_t n = p.c.size(), m = p.a.size(), rhs = n + m;
    const int sign = p.maximise ? 1 : -1;
    std::vector<std::vector<mpq_class>> t(m + 1, std::vector<mpq_class>(n + m + 1));
    std::vector<size_t> basis(m);
    for (size_t j = 0; j < n; j++) t[0][j] = -sign * p.c[j];
    for (size_t i = 0; i < m; i++) {
        for (size_t j = 0; j < n; j++) t[i + 1][j] = p.a[i][j];
        t[i + 1][n + i] = 1;
        t[i + 1][rhs] = p.b[i];
        basis[i] = n + i;
    }
    for (;;) {
        size_t in = 0;
        while (in < rhs && t[0][in] >= 0) in++;
        if (in == rhs) break;
        size_t out = 0;
        mpq_class best;
        for (size_t i = 1; i <= m; i++) {
            if (t[i][in] <= 0) continue;
            mpq_class ratio = t[i][rhs] / t[i][in];
            if (out == 0 || ratio < best || (ratio == best && basis[i - 1] < basis[out - 1])) out = i, best = ratio;
        }
        if (out == 0) return false;
        const mpq_class pivot = t[out][in];
        for (mpq_class &cell : t[out]) cell /= pivot;
        for (size_t i = 0; i <= m; i++) {
            if (i == out || t[i][in] == 0) continue;
            const mpq_class g = t[i][in];
            for (size_t j = 0; j <= rhs; j++) t[i][j] -= g * t[out][j];
        }
        basis[out - 1] = in;
    }
    optimum = sign * t[0][rhs];
    return true;
}

// v rounded once to 8 decimals as the engine's division writes it: half up on the magnitude,
// fewer decimals (no point for an integer) where it ends before.
std::string roundedText(const mpq_class &v) {
    mpz_class s, t, num = abs(v.get_num()) * 1000000000;
    mpz_fdiv_qr(s.get_mpz_t(), t.get_mpz_t(), num.get_mpz_t(), v.get_den().get_mpz_t());
    const mpz_class last = s % 10;
    s /= 10;
    const bool ends = t == 0 && last == 0;
    if (!ends && last >= 5) s += 1;
    std::string digits = s.get_str();
    if (digits.size() < 9) digits.insert(0, 9 - digits.size(), '0');
    std::string decimals = digits.substr(digits.size() - 8);
    if (ends) decimals.erase(decimals.find_last_not_of('0') + 1);
    return (v < 0 ? "-" : "") + digits.substr(0, digits.size() - 8) + (decimals.empty() ? "" : "." + decimals);
}

// The answer in fractions with every fraction n|d written as roundedText writes its value.
std::string fractionsRounded(const std::string &answer) {
    auto digit = [&answer](size_t k) { return k < answer.size() && answer[k] >= '0' && answer[k] <= '9'; };
    std::string out;
    size_t copied = 0;
    for (size_t bar = answer.find('|'); bar != std::string::npos; bar = answer.find('|', bar + 1)) {
        size_t start = bar, end = bar + 1;
        while (start > copied && digit(start - 1)) start--;
        if (start > copied && answer[start - 1] == '-') start--;
        while (digit(end)) end++;
        out.append(answer, copied, start - copied);
        out += roundedText(exact(answer.substr(start, end - start)));
        copied = end;
    }
    return out.append(answer, copied, std::string::npos);
}

struct Solved {
    LpOutcome outcome;
    std::string answer;
    std::vector<std::string> values;  // x_1 .. x_n, then s_1 .. s_m
    std::string objective;
};

Solved solveIn(const Program &p, const std::string &text, int32_t mode) {
    LpProblem problem(p.maximise ? 1 : 0, "z");
    problem.setArithmeticMode(mode);
    EXPECT_TRUE(lp_parse_problem(problem, "z", text, p.maximise ? "max z=" : "min z="));
    std::ostringstream out;
    Solved s{lp_run(problem, out), out.str(), {}, lp_objective_value(problem)};
    for (size_t j = 0; j < p.c.size(); j++) s.values.push_back(lp_variable_value(problem, "x_" + std::to_string(j + 1)));
    for (size_t k = 0; k < p.a.size(); k++) s.values.push_back(lp_variable_value(problem, "s_" + std::to_string(k + 1)));
    return s;
}

// The printed solution of fraction mode is a point of the program whose slacks are what its
// constraints leave and whose value is the exact optimum (and glpsol's); in decimals every
// number of every tableau, of the steps and of the solution is the fraction's rounded once.
TEST(LinearProgramOracle, DensePrograms2To40VariablesAgainstAnExactSimplexInBothModes) {
    oracle::Rng rng = oracle::rngFor(20261212);
    for (int round = 0; round < 24; round++) {
        const size_t n = round < 20 ? 2 + rng() % 12 : 30 + rng() % 11;
        const Program p = denseProgram(rng, n);
        const std::string text = programText(p), typed = (p.maximise ? "max z=" : "min z=") + text;
        mpq_class optimum;
        if (!exactOptimum(p, optimum)) {  // an unbounded min: found unbounded in both modes
            EXPECT_EQ(solveIn(p, text, 1).outcome, LpOutcome::Unbounded) << typed;
            EXPECT_EQ(solveIn(p, text, 0).outcome, LpOutcome::Unbounded) << typed;
            continue;
        }
        const Solved fractions = solveIn(p, text, 1), decimals = solveIn(p, text, 0);
        ASSERT_EQ(fractions.outcome, LpOutcome::Optimal) << typed << "\n" << fractions.answer;
        ASSERT_EQ(decimals.outcome, LpOutcome::Optimal) << typed;

        std::vector<mpq_class> x;
        for (const std::string &v : fractions.values) x.push_back(exact(v));
        mpq_class z = 0;
        for (size_t j = 0; j < n; j++) {
            EXPECT_GE(x[j], 0) << typed;
            z += p.c[j] * x[j];
        }
        for (size_t i = 0; i < p.a.size(); i++) {
            mpq_class lhs = 0;
            for (size_t j = 0; j < n; j++) lhs += p.a[i][j] * x[j];
            EXPECT_EQ(x[n + i], p.b[i] - lhs) << typed << " slack " << i + 1;
            EXPECT_GE(x[n + i], 0) << typed << " slack " << i + 1;
        }
        EXPECT_EQ(z, optimum) << typed;
        EXPECT_EQ(exact(fractions.objective), optimum) << typed;
        double expected = 0;
        ASSERT_TRUE(glpkOptimum(p, expected)) << "glpsol did not answer";
        EXPECT_NEAR(optimum.get_d(), expected, 1e-6 * (1 + std::fabs(expected))) << typed;

        EXPECT_EQ(decimals.objective, roundedText(optimum)) << typed;
        for (size_t k = 0; k < x.size(); k++) EXPECT_EQ(decimals.values[k], roundedText(x[k])) << typed;
        ASSERT_EQ(decimals.answer, fractionsRounded(fractions.answer)) << typed;
    }
}

// The program that showed a tableau carried in cut decimals: its values were wrong from the
// sixth decimal on.
TEST(LinearProgramOracle, DecimalsAreTheExactValuesRoundedOnce) {
    Program p;
    p.c = {9, 4, 4};
    p.a = {{4, 9, 3}, {6, 8, 2}, {1, 8, 5}};
    p.b = {834, 581, 653};
    p.writtenGreater = {false, false, false};
    const Solved decimals = solveIn(p, programText(p), 0);
    ASSERT_EQ(decimals.outcome, LpOutcome::Optimal);
    EXPECT_NE(decimals.answer.find("When x_1 = 57.10714286, x_2 = 0, x_3 = 119.17857143, s_1 = 248.03571429, "
                                   "s_2 = 0, s_3 = 0, \nz = 990.67857143\n"),
              std::string::npos)
        << decimals.answer;
    EXPECT_EQ(solveIn(p, programText(p), 1).objective, "27739|28");
}

// Programs of 50 and 80 constraints in as many variables, a heavy diagonal (most variables
// enter the basis), typed in fraction mode with their steps cut at a megabyte: the solution
// after the cut note is a point of the program at the exact optimum, which glpsol finds too.
TEST(LinearProgramOracle, ProgramsOfEightyConstraintsAgainstAnExactSimplexAndGlpk) {
    oracle::Rng rng = oracle::rngFor(20261215);
    auto pick = [&](int lo, int hi) { return lo + int(rng() % uint64_t(hi - lo + 1)); };
    for (size_t n : {50, 80}) {
        Program p;
        for (size_t j = 0; j < n; j++) p.c.push_back(pick(1, 9));
        for (size_t i = 0; i < n; i++) {
            std::vector<int> row;
            for (size_t j = 0; j < n; j++) row.push_back(i == j ? pick(10, 19) : pick(0, 3));
            p.a.push_back(row);
            p.b.push_back(pick(50, 99));
            p.writtenGreater.push_back(false);
        }
        const std::string text = programText(p);
        mpq_class optimum;
        ASSERT_TRUE(exactOptimum(p, optimum));
        LpProblem problem(1, "z");
        problem.setArithmeticMode(1);
        ASSERT_TRUE(lp_parse_problem(problem, "z", text, "max z="));
        std::ostringstream out;
        ASSERT_EQ(lp_run(problem, out, uint64_t(1) << 20), LpOutcome::Optimal) << n;
        const std::string answer = out.str();
        EXPECT_NE(answer.find("(输出过长, 只显示前 "), std::string::npos) << n;
        EXPECT_EQ(answer.substr(answer.size() - 19), "\n====== END ======\n") << n;
        if (n == 50) {  // the length in the note, counted from the values, is that of the steps written
            LpProblem again(1, "z");
            again.setArithmeticMode(1);
            ASSERT_TRUE(lp_parse_problem(again, "z", text, "max z="));
            std::ostringstream whole;
            lp_run(again, whole);
            const size_t note = answer.find("\n(输出过长, 只显示前 ");
            EXPECT_EQ(answer.substr(note, answer.find('\n', note + 1) + 1 - note), cutNote(note, whole.str().size()));
        }

        std::vector<mpq_class> x;
        mpq_class z = 0;
        for (size_t j = 0; j < n; j++) {
            x.push_back(exact(lp_variable_value(problem, "x_" + std::to_string(j + 1))));
            EXPECT_GE(x[j], 0) << n;
            z += p.c[j] * x[j];
        }
        for (size_t i = 0; i < n; i++) {
            mpq_class lhs = 0;
            for (size_t j = 0; j < n; j++) lhs += p.a[i][j] * x[j];
            EXPECT_EQ(exact(lp_variable_value(problem, "s_" + std::to_string(i + 1))), p.b[i] - lhs) << n;
        }
        EXPECT_EQ(z, optimum) << n;
        EXPECT_EQ(exact(lp_objective_value(problem)), optimum) << n;
        EXPECT_NE(answer.find("\nz = " + lp_objective_value(problem) + "\n"), std::string::npos) << n;
        double expected = 0;
        ASSERT_TRUE(glpkOptimum(p, expected)) << "glpsol did not answer";
        EXPECT_NEAR(optimum.get_d(), expected, 1e-6 * (1 + std::fabs(expected))) << n;
    }
}

} // namespace
