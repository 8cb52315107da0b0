// Linear programs by the simplex method: reading, the printed tableaux, the solutions, and
// the cases where no optimum can be reported.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "linear_program/linear_program.h"
#include "linear_program/lp_exact.h"
#include "tools.h"

namespace {

struct LpRun {
    LpOutcome outcome;
    std::string text;
    LpProblem problem{1, "z"};
};

// Runs "kind z=text" as the interpreter does, in the given mode word.
LpRun solve(const std::string &kind, const std::string &text, int32_t mode = 0) {
    LpRun run;
    run.problem = LpProblem(kind == "max" ? 1 : 0, "z");
    run.problem.setArithmeticMode(mode);
    std::ostringstream out;
    EXPECT_TRUE(lp_parse_problem(run.problem, "z", text, kind + " z="));
    run.outcome = lp_run(run.problem, out);
    run.text = out.str();
    return run;
}

const char *const kExampleTranscript = R"(--------------------
objModel> max
zname> z
objectiveFunction> 3x_1+2x_2
constraints>
[1] x_1+x_2<=4
[2] x_1+3x_2<=6
[3] x_1>=0
[4] x_2>=0
--------------------

======================
[Analysis]
[basic_vars]: x_1 x_2 
The obj polynomial is Linear: 3x_1+2x_2
[1] x_1+x_2
[2] x_1+3x_2

------Matrix--A----
	z	x_1	x_2	s_1	s_2	Solution	
z	1	-3	-2	0	0	0	
s_1	0	1	1	1	0	4	
s_2	0	1	3	0	1	6	

-------------------

====== Iteration [1] ======

Step 1.1
Find the minimun value of A[0]: -3
In_var: x_1

Step 1.2
pivot_element = A(1,2) = 1

------Matrix--A----
	z	x_1	x_2	s_1	s_2	Solution	
z	1	-3	-2	0	0	0	
s_1	0	1	1	1	0	4	
s_2	0	1	3	0	1	6	

-------------------
r_1/1 ==>

------Matrix--A----
	z	x_1	x_2	s_1	s_2	Solution	
z	1	-3	-2	0	0	0	
x_1	0	1	1	1	0	4	
s_2	0	1	3	0	1	6	

-------------------
Perform elementary row transformations: r_i-A(i,2)* r_1

------Matrix--A----
	z	x_1	x_2	s_1	s_2	Solution	
z	1	0	1	3	0	12	
x_1	0	1	1	1	0	4	
s_2	0	0	2	-1	1	2	

-------------------
When x_1 = 4, x_2 = 0, s_1 = 0, s_2 = 2, 
z = 12

====== END ======
)";

TEST(LinearProgram, WorkedExamplePrintsEveryTableau) {
    for (int32_t mode : {0, 1}) {
        LpRun run = solve("max", "3x_1+2x_2,x_1+x_2<=4,x_1+3x_2<=6,x_1>=0,x_2>=0;", mode);
        EXPECT_EQ(run.outcome, LpOutcome::Optimal);
        EXPECT_EQ(run.text, kExampleTranscript) << "mode " << mode;
    }
}

TEST(LinearProgram, FractionExampleTakesTwoIterations) {
    LpRun run = solve("max", "x_1+x_2,2x_1+x_2<=3,x_1+2x_2<=3;", 1);
    ASSERT_EQ(run.outcome, LpOutcome::Optimal);
    for (const char *line : {"====== Iteration [2] ======", "In_var: x_2", "pivot_element = A(2,3) = 3|2",
                             "x_1\t0\t1\t1|2\t1|2\t0\t3|2\t\n", "x_2\t0\t0\t1\t-1|3\t2|3\t1\t\n",
                             "When x_1 = 1, x_2 = 1, s_1 = 0, s_2 = 0, \nz = 2\n"})
        EXPECT_NE(run.text.find(line), std::string::npos) << line;
    EXPECT_EQ(run.text.find("Iteration [3]"), std::string::npos);
    // a mode word other than exactly 1 computes in decimals
    LpRun decimals = solve("max", "x_1+x_2,2x_1+x_2<=3,x_1+2x_2<=3;", 3);
    EXPECT_NE(decimals.text.find("0.5"), std::string::npos);
    EXPECT_EQ(decimals.text.find("1|2"), std::string::npos);
}

struct SolvedCase {
    const char *kind;
    const char *text;
    const char *solution; // the "When ..." line and the objective line
};

TEST(LinearProgram, Optima) {
    const SolvedCase cases[] = {
        // a row whose ratio is 0 limits the entering variable too
        {"max", "x_1+x_2,x_1-x_2<=0,x_1+x_2<=4;", "When x_1 = 2, x_2 = 2, s_1 = 0, s_2 = 0, \nz = 4\n"},
        // min is max of the negated objective, the value negated back
        {"min", "x_1-x_2,x_2<=3,x_1+x_2<=5;", "When x_1 = 0, x_2 = 3, s_1 = 0, s_2 = 2, \nz = -3\n"},
        {"min", "x_1+x_2,x_1<=3;", "When x_1 = 0, x_2 = 0, s_1 = 3, \nz = 0\n"},
        // columns found by name: any order, any number, variables only in constraints
        {"max", "x_9,x_9<=4;", "When x_9 = 4, s_1 = 0, \nz = 4\n"},
        {"max", "2x_2+x_1,x_1+x_2<=3;", "When x_2 = 3, x_1 = 0, s_1 = 0, \nz = 6\n"},
        {"max", "x_1,x_1+x_7<=4,x_1<=3;", "When x_1 = 3, x_7 = 0, s_1 = 1, s_2 = 0, \nz = 3\n"},
        {"max", "x_1+x_1+x_2,x_1+x_2<=2;", "When x_1 = 2, x_2 = 0, s_1 = 0, \nz = 4\n"},
        // constants on either side move to the right-hand side
        {"max", "x_1,4-x_1>=0;", "When x_1 = 4, s_1 = 0, \nz = 4\n"},
        {"max", "x_1,4>=x_1+1;", "When x_1 = 3, s_1 = 0, \nz = 3\n"},
        {"max", "x_1,2*x_1<=1/2+1;", "When x_1 = 0.75, s_1 = 0, \nz = 0.75\n"},
        // sign constraints take no row, wherever they stand
        {"max", "x_1+x_2,x_1>=0,x_1<=2,-x_2<=0,x_2<=3;",
         "When x_1 = 2, x_2 = 3, s_1 = 0, s_2 = 0, \nz = 5\n"},
        // a constraint that is not linear takes no row
        {"max", "x_1,x_1^2+x_2<=4,x_1<=1;", "When x_1 = 1, s_1 = 0, \nz = 1\n"},
        {"max", "x_1,x_1+x_2=4,x_1<=1;", "When x_1 = 1, s_1 = 0, \nz = 1\n"},
        // trailing and doubled commas
        {"max", "x_1,x_1<=1,;", "When x_1 = 1, s_1 = 0, \nz = 1\n"},
    };
    for (const auto &c : cases) {
        LpRun run = solve(c.kind, c.text);
        EXPECT_EQ(run.outcome, LpOutcome::Optimal) << c.text;
        EXPECT_NE(run.text.find(c.solution), std::string::npos) << c.text << "\n" << run.text;
    }
}

TEST(LinearProgram, RowMessages) {
    LpRun run = solve("max", "x_1,x_1^2+x_2<=4,x_1*x_2>=1,x_1+x_2=4,,x_1<=1;");
    for (const char *line : {"[1] is NOT linear.\n", "<2> is NOT linear.\n",
                             "[3] has neither \"<=\" nor \">=\" and is left out.\n",
                             "[4] has neither \"<=\" nor \">=\" and is left out.\n", "[1] x_1\n"})
        EXPECT_NE(run.text.find(line), std::string::npos) << line << "\n" << run.text;
    EXPECT_EQ(run.problem.getConstraintCount(), 1u);
}

// Beale's program cycles under the most-negative rule with ties to the upper row; a zero
// ratio switches to the smallest-index rule, which reaches the optimum 5/4.
TEST(LinearProgram, DegenerateProgramDoesNotCycle) {
    LpRun run = solve(
        "max", "3/4x_4-20x_5+1/2x_6-6x_7,1/4x_4-8x_5-x_6+9x_7<=0,1/2x_4-12x_5-1/2x_6+3x_7<=0,x_6<=1;", 1);
    ASSERT_EQ(run.outcome, LpOutcome::Optimal);
    EXPECT_EQ(lp_objective_value(run.problem), "5|4");
    EXPECT_EQ(lp_variable_value(run.problem, "x_4"), "1");
    EXPECT_EQ(lp_variable_value(run.problem, "x_6"), "1");
}

// The pivots of a parsed program driven step by step in fraction mode, with the printed
// cells written from the exact values or computed by the text arithmetic of the mode;
// `typedTexts` counts the first tableau's numbers that are not their values' texts.
std::string pivotSteps(const std::string &text, bool fromValues, uint64_t &typedTexts, bool isMax = true) {
    LpProblem problem(isMax, "z");
    problem.setArithmeticMode(1);
    std::ostringstream out;
    EXPECT_TRUE(lp_parse_problem(problem, "z", text, isMax ? "max z=" : "min z="));
    if (lp_analysis(problem, out) != LpOutcome::Ready) return out.str();
    lp_build_constraints(problem, out);
    typedTexts = problem.exact->ownTextCount;
    problem.exact->textsFollowValues = fromValues;
    for (int n = 0; n < 60 && !lp_is_optimal(problem); n++) {
        std::string value;
        const uint64_t c = lp_entering_column(problem, 0, value);
        const uint64_t r = c == 0 ? 0 : lp_leaving_row(problem, c);
        if (r == 0) break;
        lp_pivot_step(problem, r, c, out);
    }
    lp_print_solution(problem, out);
    return out.str();
}

// In fraction mode the text arithmetic of the tableau keeps every cell the reduced text of
// its value: the cells written from the exact values are the same texts, step by step, on
// programs with integer and fraction coefficients of either sign, zero bounds (degenerate
// pivots) and values past 64 bits.
TEST(LinearProgram, FractionTableauxFromValuesAreTheTextArithmetics) {
    std::mt19937_64 rng(88);
    auto coefficient = [&rng]() -> std::string {
        const int64_t a = int64_t(rng() % 19) - 6, b = 1 + int64_t(rng() % 9);
        switch (rng() % 4) {
        case 0: return std::to_string(a) + "/" + std::to_string(b);
        case 1: return std::to_string(a) + "|" + std::to_string(b);
        case 2: return std::to_string(rng() % 1000000007) + "/" + std::to_string(1 + rng() % 999999937);
        default: return std::to_string(a);
        }
    };
    auto term = [&](const std::string &k, size_t j) {
        return (k[0] == '-' ? "" : "+") + k + "x_" + std::to_string(j + 1);
    };
    int written = 0;
    for (int round = 0; round < 60; round++) {
        const size_t n = 2 + rng() % 5, m = 1 + rng() % 5;
        std::string text;
        for (size_t j = 0; j < n; j++) text += term(coefficient(), j);
        for (size_t i = 0; i < m; i++) {
            text += ",";
            for (size_t j = 0; j < n; j++) text += term(coefficient(), j);
            text += "<=" + std::to_string(rng() % 3 == 0 ? 0 : rng() % 40);
        }
        text += ";";
        uint64_t typed = 0, unused = 0;
        const std::string fromValues = pivotSteps(text, true, typed), fromTexts = pivotSteps(text, false, unused);
        EXPECT_EQ(fromValues, fromTexts) << text;
        EXPECT_EQ(typed, 0u) << text;
        written += fromValues.find("Matrix") != std::string::npos;
    }
    EXPECT_GT(written, 40);
}

// A number typed in fraction mode whose text is not its value's (a decimal, an integer with a
// leading zero) stays as typed, and the fraction arithmetic writes what it gives with it
// (2.5 / 2 is 2.5|2): those cells' texts are computed as text, the rest written from the
// values, and the whole answer is that of the text arithmetic on every cell. The shapes: such
// a number kept where the pivot row holds 0 or the pivot is 1, divided by another pivot, the
// pivot itself (its row's every text then its own), on either side, summed for a repeated
// name, a quotient of decimals, decimals with many places, and a minimum whose value is such
// a text; a decimal negated (of the objective, a bound, a term after '-') is its fraction.
TEST(LinearProgram, TypedTextsInFractionsAreTheTextArithmetics) {
    const struct {
        const char *program;
        bool isMax;
        const char *shows;  // a text of the answer
        bool typed = true;  // the first tableau holds a text that is not its value's
    } cases[] = {
        {"x_1+x_2,0.5x_1+x_2<=3,x_1+2.5x_2<=3;", true, "x_1\t0\t1\t2.5\t0\t1\t3\t"},
        {"x_1+x_2,2x_1+2.5x_2<=4,x_1+3x_2<=6;", true, "z\t1\t0\t0.5|2\t1|2\t0\t2\t"},
        {"2x_1+x_2,0.5x_1+x_2<=1,x_1+x_2<=4;", true, "pivot_element = A(1,2) = 0.5\n"},
        {"2x_1+x_2,0.5x_1+x_2<=1,x_1+x_2<=4;", false, "z = "},
        {"3x_1+2x_2,1.5x_1+x_2<=1.5,x_1+3x_2<=6;", false, "z = "},
        {"x_1+x_2,02x_1+x_2<=4,x_1+03x_2<=6;", true, "r_1/02 ==>\n"},
        {"x_1+2x_2,2.0x_1+.5x_2<=5.,1.50x_1+x_2<=007;", true, "2.0"},
        {"x_1+x_2,1.5/2x_1+x_2<=3,x_1+3/1.5x_2<=4;", true, "1.5|2"},
        {"x_1+x_2,0.5x_1+0.25x_1+x_2<=3,x_1+x_2+0.1x_2<=4;", true, "0.75"},
        {"x_1+x_2+x_3,6>=1.5x_1+x_2,2.5x_3<=4+0.5x_1,x_1+x_2+x_3<=9;", true, "1.5"},
        {"1.5x_1+2x_2,x_1+x_2<=4.5,x_1+3x_2<=6;", true, "z = 57|8\n", false},
        {"x_1+x_2,-0.5x_1+x_2<=1.5,x_1-2.5x_2<=2;", true, "\t-5|2\t", false},
        {"x_1+x_2,0.1234567890123456789012345x_1+x_2<=3,x_1+0.0000000000000000000001x_2<=2;", true,
         "0.1234567890123456789012345"},
        {"x_1+x_2+x_3,1.1x_1+2.2x_2+3.3x_3<=4.4,5.5x_1+6.6x_2+7.7x_3<=8.8,9.9x_1+0.1x_2+1.2x_3<=3.4;", true,
         "z = "},
    };
    for (const auto &c : cases) {
        uint64_t typed = 0, unused = 0;
        const std::string fromValues = pivotSteps(c.program, true, typed, c.isMax);
        EXPECT_EQ(fromValues, pivotSteps(c.program, false, unused, c.isMax)) << c.program;
        EXPECT_EQ(typed > 0, c.typed) << c.program;
        EXPECT_NE(fromValues.find(c.shows), std::string::npos) << c.program << "\n" << fromValues;
    }
    // and random programs of such numbers among integers and fractions, of either sign
    std::mt19937_64 rng(31);
    auto number = [&rng]() -> std::string {
        const std::string a = std::to_string(rng() % 30), b = std::to_string(rng() % 100);
        switch (rng() % 6) {
        case 0: return a + "." + b;
        case 1: return "0" + std::to_string(1 + rng() % 30);
        case 2: return std::to_string(1 + rng() % 30) + "/" + std::to_string(1 + rng() % 7);
        case 3: return a + "." + b + "/" + std::to_string(1 + rng() % 3);
        default: return std::to_string(1 + rng() % 30);
        }
    };
    auto sum = [&](size_t n) {
        std::string text;
        for (size_t j = 0; j < n; j++)
            if (rng() % 5) text += (rng() % 4 ? "+" : "-") + number() + "x_" + std::to_string(j + 1);
        return text.empty() ? std::string("x_1") : text;
    };
    int typedPrograms = 0;
    for (int round = 0; round < 60; round++) {
        const size_t n = 2 + rng() % 4, m = 1 + rng() % 5;
        std::string text = sum(n);
        for (size_t i = 0; i < m; i++) {
            const std::string bound = rng() % 4 ? number() : "0";
            text += "," + (rng() % 4 ? sum(n) + "<=" + bound : bound + ">=" + sum(n));
        }
        text += ";";
        uint64_t typed = 0, unused = 0;
        EXPECT_EQ(pivotSteps(text, true, typed), pivotSteps(text, false, unused)) << text;
        typedPrograms += typed > 0;
    }
    EXPECT_GT(typedPrograms, 30);
}

struct FailedCase {
    const char *kind;
    const char *text;
    LpOutcome outcome;
    const char *message;
};

TEST(LinearProgram, NoOptimumIsReported) {
    const FailedCase cases[] = {
        {"max", "x_1+x_2,x_1<=4;", LpOutcome::Unbounded,
         "The objective is unbounded: no constraint limits x_2.\n"},
        {"max", "x_1;", LpOutcome::Unbounded, "The objective is unbounded: no constraint limits x_1.\n"},
        {"min", "-x_1,x_1-x_2<=1;", LpOutcome::Unbounded, "no constraint limits x_2"},
        {"max", "x_1^2,x_1<=4;", LpOutcome::NotLinear, "The objective is NOT linear: no tableau is built.\n"},
        {"max", "x_1+1,x_1<=4;", LpOutcome::NotLinear, "The objective is NOT linear"},
        {"max", "sin(x_1),x_1<=4;", LpOutcome::NotLinear, "The objective is NOT linear"},
        {"max", "x_1,x_1<=4,x_1>=1;", LpOutcome::InfeasibleStart,
         "hint> The constraint [2] does not hold when every variable is 0"},
        {"max", "z+x_1,x_1<=4;", LpOutcome::Refused,
         "hint> The name z is both the objective's name and a variable.\n"},
        {"max", "s_1,s_1<=4;", LpOutcome::Refused, "hint> The name s_1 is kept for a slack variable.\n"},
    };
    for (const auto &c : cases) {
        LpRun run = solve(c.kind, c.text);
        EXPECT_EQ(run.outcome, c.outcome) << c.text;
        EXPECT_NE(run.text.find(c.message), std::string::npos) << c.text << "\n" << run.text;
        EXPECT_EQ(run.text.find("When "), std::string::npos) << c.text;
        EXPECT_EQ(run.text.substr(run.text.size() - 19), "\n====== END ======\n") << c.text;
    }
}

TEST(LinearProgram, RefusesTooBigTableauxAndUnfinishedText) {
    // 81 constraints, past the 4096 cells once refused: solved
    std::string text = "x_1";
    for (int k = 0; k < 80; k++) text += ",x_1+x_" + std::to_string(k + 2) + "<=" + std::to_string(k + 1);
    LpRun run = solve("max", text + ";", 1);
    EXPECT_EQ(run.outcome, LpOutcome::Optimal);
    EXPECT_EQ(lp_objective_value(run.problem), "1");
    EXPECT_EQ(lp_variable_value(run.problem, "x_1"), "1");
    EXPECT_EQ(lp_variable_value(run.problem, "s_80"), "79");

    // 801 constraints in as many variables: 802 x 1605 cells, refused before any step
    std::string large = "x_1";
    for (int k = 2; k <= 801; k++) large += "+x_" + std::to_string(k);
    for (int k = 1; k <= 801; k++) large += ",x_" + std::to_string(k) + "<=1";
    LpRun refused = solve("max", large + ";");
    EXPECT_EQ(refused.outcome, LpOutcome::Refused);
    EXPECT_NE(
        refused.text.find("hint> The linear program is too big: its tableau would pass 1048576 cells.\n"),
        std::string::npos);

    // many distinct names in one constraint are read and solved in time
    std::string wide = "x_1,x_1";
    for (int k = 2; k < 20000; k++) wide += "+x_" + std::to_string(k);
    LpRun many = solve("max", wide + "<=1;");
    EXPECT_EQ(many.outcome, LpOutcome::Optimal);
    EXPECT_EQ(lp_objective_value(many.problem), "1");

    LpProblem unfinished(1, "z");
    EXPECT_FALSE(lp_parse_problem(unfinished, "z", "3x_1+2x_2,x_1+x_2<=4", "max z="));
    EXPECT_TRUE(unfinished.constraints.empty());
}

// v / q as a reduced fraction text.
std::string fractionText(uint64_t v, uint64_t q) {
    for (uint64_t g = q; g > 1; g--)
        if (v % g == 0 && q % g == 0) v /= g, q /= g;
    return q == 1 ? std::to_string(v) : std::to_string(v) + "|" + std::to_string(q);
}

// max c x, A x <= b of n constraints, every row's own variable the largest: coefficients of
// `scale` times the usual few, plus up to `scale` more; each divided by 1 to `divisors` (by its
// row and column).
std::string denseProgram(int n, uint64_t scale, uint64_t divisors = 1) {
    uint64_t x = 7;
    auto next = [&x](uint64_t modulus) {
        x = x * 6364136223846793005u + 1442695040888963407u;
        return (x >> 20) % modulus;
    };
    std::string text;
    for (int j = 1; j <= n; j++) text += (j > 1 ? "+" : "") + std::to_string(1 + next(9)) + "x_" + std::to_string(j);
    for (int i = 1; i <= n; i++) {
        text += ",";
        for (int j = 1; j <= n; j++)
            text += (j > 1 ? "+" : "") +
                    fractionText(scale * (i == j ? 10 + next(10) : next(4)) + next(scale), 1 + (i + j) % divisors) +
                    "x_" + std::to_string(j);
        text += "<=" + fractionText(scale * (50 + next(50)), 1 + i % divisors);
    }
    return text + ";";
}

// Steps cut at a number of bytes: the answer's start as far as the cut, the cut note with the
// whole answer's length, then the solution (or the reason there is none) whole, in both modes,
// also where the cut falls inside the tableaux that are only counted: on the integers of one,
// two and three words (of rows of integers, and of fractions), and on the fractions from
// where the integers would pass their bound.
TEST(LinearProgram, CutStepsKeepTheSolutionAndTheWholeLength) {
    std::string text = "3x_1+2x_2+4x_3+x_4";
    for (int k = 0; k < 12; k++)
        text += "," + std::to_string(k % 5 + 1) + "x_1+" + std::to_string(k % 3 + 2) + "x_2+" +
                std::to_string(k % 4 + 1) + "x_3+" + std::to_string(k % 7 + 3) +
                "x_4<=" + std::to_string(40 + 3 * k);
    const std::string unbounded = "x_1+x_2,x_1-x_2<=1;";
    const std::string threeWords = denseProgram(14, 4096), pastTheBound = denseProgram(6, uint64_t(1) << 40);
    const std::string fractions = denseProgram(14, 1, 5), threeWordFractions = denseProgram(12, 4096, 4);
    std::string decimals = "3x_1+2x_2+4x_3+x_4";  // in fractions their texts kept as the arithmetic gives them
    for (int k = 0; k < 12; k++)
        decimals += "," + std::to_string(k % 5 + 1) + ".5x_1+" + std::to_string(k % 3 + 2) + "x_2+0." +
                    std::to_string(k % 4 + 1) + "x_3+" + std::to_string(k % 7 + 3) +
                    "x_4<=" + std::to_string(40 + 3 * k);
    decimals += ";";
    for (const std::string &program :
         {text + ";", unbounded, threeWords, pastTheBound, fractions, threeWordFractions, decimals}) {
        for (int32_t mode : {0, 1}) {
            const LpRun whole = solve("max", program, mode);
            size_t solution = whole.text.rfind("When ");
            if (solution == std::string::npos) solution = whole.text.rfind("\n====== END ======\n");
            const std::string ending = whole.text.substr(solution);
            const uint64_t limits[] = {
                0, 1, 700, 3000, whole.text.size() / 2, solution - 1, solution, whole.text.size()};
            for (uint64_t limit : limits) {
                LpProblem problem(1, "z");
                problem.setArithmeticMode(mode);
                ASSERT_TRUE(lp_parse_problem(problem, "z", program, "max z="));
                std::ostringstream out;
                EXPECT_EQ(lp_run(problem, out, limit), whole.outcome);
                EXPECT_EQ(problem.exact->onIntegers, program != pastTheBound);
                const std::string cut = out.str();
                if (limit >= solution) {
                    EXPECT_EQ(cut, whole.text) << limit;
                    continue;
                }
                const size_t note = cut.find("\n(输出过长, 只显示前 ");
                ASSERT_NE(note, std::string::npos) << limit << "\n" << cut;
                EXPECT_LE(note, limit);
                EXPECT_EQ(cut.substr(0, note), whole.text.substr(0, note)) << limit;
                EXPECT_EQ(cut.substr(note), cutNote(note, whole.text.size()) + ending)
                    << mode << " " << limit;
            }
        }
    }
}

TEST(LinearProgram, ReadsLinearForms) {
    struct Case {
        const char *text;
        bool linear;
        const char *form;
        const char *constant;
    } cases[] = {
        {"3x_1+2x_2", true, "3x_1+2x_2", "0"},
        {"x_1 - x_2 + 5", true, "x_1-x_2", "5"},
        {"-x_1--x_2", true, "-x_1+x_2", "0"},
        {"2*y+1|2z", true, "2y+1|2z", "0"},
        {"x_1+x_1-2x_1", true, "0x_1", "0"},
        {"", true, "0", "0"},
        {"x_1^1", true, "x_1", "0"},
        {"x_1^2", false, "", ""},
        {"x_1*x_2", false, "", ""},
        {"x_1+", false, "", ""},
        {"(x_1)", false, "", ""},
        {"1/0x_1", false, "", ""},
        {"_a", false, "", ""},
    };
    for (const auto &c : cases) {
        LinearForm form = lp_read_linear(c.text, true);
        EXPECT_EQ(form.linear, c.linear) << c.text;
        if (!c.linear) continue;
        EXPECT_EQ(lp_linear_text(form), c.form) << c.text;
        EXPECT_EQ(form.constant, c.constant) << c.text;
    }
}

} // namespace
