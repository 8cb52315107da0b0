// Matrix expressions typed in numerical mode against PARI/GP: the answer shows one matrix, the
// expression's value, every cell of it the exact value, or the precision's decimals within half
// a unit of the last one, whatever the cells were typed as (integers, a/b, a|b, decimals) and
// however many steps the value took.
#include <gtest/gtest.h>

#include <string>

#include "oracle/matrix_cells.h"

namespace {

using oracle::Rng;

// One expression over A and B (n x n) and numbers: the typed line and gp's exact value.
struct Expression {
    std::string typed, gp;
};

std::string smallInteger(Rng &rng) { return std::to_string(2 + rng() % 9); }

Expression randomExpression(Rng &rng) {
    const std::string p = std::to_string(1 + rng() % 9), q = std::to_string(2 + rng() % 11);
    const std::string k = smallInteger(rng);
    switch (rng() % 11) {
    case 0: return {"A*B", "A*B"};
    case 10: return {"(A+B)*A", "(A+B)*A"};
    case 1: return {"A+B-A*B", "A+B-A*B"};
    case 2: return {"A*(" + p + "/" + q + ")", "A*(" + p + "/" + q + ")"};
    case 3: return {"(A*(1/" + q + "))*" + q, "A"};
    case 4: return {"A/" + q, "A/" + q};
    case 5: {
        // past a word now and then: the residues' road
        const std::string e = rng() % 3 ? k : std::to_string(12 + rng() % 14);
        return {"A^" + e, "A^" + e};
    }
    case 6: return {"A^(-" + std::to_string(1 + rng() % 3) + ")", ""};
    case 7: return {k + "/A", k + "*A^-1"};
    case 8: return {"B/A", "B*A^-1"};
    default: return {"A*B*A/(" + p + "/" + q + ")", "A*B*A/(" + p + "/" + q + ")"};
    }
}

}  // namespace

TEST(MatrixExpressionsOracle, EveryShownCellRightToThePrecision) {
    Rng rng = oracle::rngFor(6609);
    oracle::CellCases cases;
    static const int kPrecisions[] = {8, 8, 12, 20, 30};
    int answered = 0;
    for (int round = 0; round < 150; round++) {
        const int precision = kPrecisions[rng() % std::size(kPrecisions)];
        const size_t n = 2 + rng() % 3;
        const oracle::TypedMatrix a = oracle::randomTypedMatrix(rng, n), b = oracle::randomTypedMatrix(rng, n);
        Expression e = randomExpression(rng);
        if (e.gp.empty()) e.gp = e.typed; // gp reads A^(-2) as typed
        oracle::MatrixSession session;
        session.type("setprecision(" + std::to_string(precision) + ")");
        session.type("A=" + a.literal);
        session.type("B=" + b.literal);
        const std::string answer = session.type(e.typed);
        const std::string label = "A=" + a.literal + " B=" + b.literal + " " + e.typed + " at " +
                                  std::to_string(precision);
        cases.setup("A=" + a.gp + "; B=" + b.gp + "; iferr(M=" + e.gp + ", E, M=0)");
        const std::vector<oracle::ShownMatrix> shown = oracle::shownMatrices(answer);
        // a singular divisor says so, and gp finds no inverse either
        if (answer.find("不可逆") != std::string::npos) {
            cases.add(label + " (singular)", "0", "if(M == 0, 0, 1)", precision);
            continue;
        }
        // the value of the whole alone: no step's matrix beside it
        ASSERT_EQ(shown.size(), 1u) << label << "\n" << answer;
        answered++;
        cases.addMatrix(label, shown.back(), "M", n, precision);
    }
    EXPECT_GT(answered, 120);
    cases.check();
}
