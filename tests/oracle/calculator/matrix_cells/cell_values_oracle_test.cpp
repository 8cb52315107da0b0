// Matrices whose cells are expressions of numbers (sqrt(k), k^(1/3), pi(), exp(1), ln(k), a/b),
// typed in numerical mode, against PARI/GP at more digits: every cell that A^n, A*B, A/B,
// det, inv and QR show is the exact value, or shows the precision's decimals within half a
// unit of the last one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oracle/matrix_cells.h"

namespace {

using oracle::Rng;

// A cell as typed and as gp reads it.
oracle::TypedCell randomExpressionCell(Rng &rng) {
    const std::string k = std::to_string(2 + rng() % 11), a = std::to_string(long(rng() % 13) - 6),
                      b = std::to_string(2 + rng() % 7);
    switch (rng() % 8) {
    case 0: return {"sqrt(" + k + ")", "sqrt(" + k + ")"};
    case 1: return {k + "^(1/3)", k + "^(1/3)"};
    case 2: return {"pi()", "Pi"};
    case 3: return {"exp(1)", "exp(1)"};
    case 4: return {"ln(" + k + ")", "log(" + k + ")"};
    case 5: return {a + "/" + b, "(" + a + "/" + b + ")"};
    case 6: return {"2^(1/2)", "sqrt(2)"};
    default: return {a, a};
    }
}

oracle::TypedMatrix randomExpressionMatrix(Rng &rng, size_t n) {
    oracle::TypedMatrix m{"[", "Mat(["};
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            const oracle::TypedCell c = randomExpressionCell(rng);
            const char *sep = j + 1 < n ? "," : i + 1 < n ? ";" : "]";
            m.literal += c.typed + sep;
            m.gp += c.exact + sep;
        }
    m.gp += ")";
    return m;
}

// The value shown after "out> " on its line.
std::string shownValue(const std::string &answer) {
    const size_t at = answer.find("out> ");
    if (at == std::string::npos) return "";
    const size_t end = answer.find('\n', at);
    return answer.substr(at + 5, end - at - 5);
}

// An answer that says the matrix is singular (the inverse's own words for a zero determinant
// among them), or its columns dependent, at the precision: gp finds its determinant zero (or far
// below the precision).
bool dependent(const std::string &answer) {
    return answer.find("singular") != std::string::npos || answer.find("不可逆") != std::string::npos ||
           answer.find("depends on the ones before") != std::string::npos;
}
const char *const kSingular = "if(abs(matdet(A)) < 10^-60, 0, 1)";
const char *const kSingularB = "if(abs(matdet(B)) < 10^-60, 0, 1)";

}  // namespace

TEST(MatrixCellValuesOracle, EveryShownCellRightToThePrecision) {
    Rng rng = oracle::rngFor(6610);
    oracle::CellCases cases;
    // Gram-Schmidt on the columns, as QR computes it
    cases.setup("default(realprecision, 150); gs(A) = {my(n = #A, Q = matrix(n, n), R = matrix(n, n), u);"
                " for(i = 1, n, u = A[, i]; for(k = 1, i - 1, R[k, i] = A[, i]~ * Q[, k]; u -= R[k, i] * Q[, k]);"
                " R[i, i] = sqrt(u~ * u); Q[, i] = u / R[i, i]); [Q, R]}");
    static const int kPrecisions[] = {8, 20, 50};
    for (int round = 0; round < 240; round++) {
        const int precision = kPrecisions[rng() % std::size(kPrecisions)];
        const size_t n = 2 + rng() % 2;
        const oracle::TypedMatrix a = randomExpressionMatrix(rng, n), b = randomExpressionMatrix(rng, n);
        oracle::MatrixSession session;
        session.type("setprecision(" + std::to_string(precision) + ")");
        session.type("A=" + a.literal);
        session.type("B=" + b.literal);
        const std::string label = "A=" + a.literal + " B=" + b.literal + " at " + std::to_string(precision);
        cases.setup("A=" + a.gp + "; B=" + b.gp);
        const unsigned op = rng() % 6;
        if (op == 0) {
            const std::string answer = session.type("det(A)");
            cases.add(label + " det(A)", shownValue(answer), "matdet(A)", precision);
            continue;
        }
        if (op == 1) {
            const std::string answer = session.type("QR(A)");
            const std::vector<oracle::ShownMatrix> shown = oracle::shownMatrices(answer);
            if (dependent(answer)) {
                cases.add(label + " QR(A) (dependent)", "0", kSingular, precision);
                continue;
            }
            ASSERT_EQ(shown.size(), 2u) << label; // O, then R
            cases.setup("F=gs(A)");
            cases.addMatrix(label + " QR(A) O", shown[0], "F[1]", n, precision);
            cases.addMatrix(label + " QR(A) R", shown[1], "F[2]", n, precision);
            continue;
        }
        static const char *const kTyped[] = {"", "", "A^3", "A*B", "inv(A)", "A/B"};
        static const char *const kGp[] = {"", "", "A^3", "A*B", "A^-1", "A*B^-1"};
        const std::string answer = session.type(kTyped[op]);
        const std::vector<oracle::ShownMatrix> shown = oracle::shownMatrices(answer);
        if (dependent(answer)) {
            cases.add(label + " " + kTyped[op] + " (singular)", "0", op == 5 ? kSingularB : kSingular, precision);
            continue;
        }
        ASSERT_FALSE(shown.empty()) << label << " " << kTyped[op] << "\n" << answer;
        cases.addMatrix(label + " " + kTyped[op], shown.back(), kGp[op], n, precision);
    }
    cases.check();
}

// rank and solve on expression cells, half of the matrices with a last row that is the first
// times a root (singular by their exact values): the rank gp finds, and the unique solution of
// A x = b where there is one.
TEST(MatrixCellValuesOracle, RankAndSolveFollowTheExactValues) {
    Rng rng = oracle::rngFor(6611);
    oracle::CellCases cases;
    cases.setup("default(realprecision, 150)");
    static const int kPrecisions[] = {8, 20, 50};
    for (int round = 0; round < 120; round++) {
        const int precision = kPrecisions[rng() % std::size(kPrecisions)];
        const size_t n = 2 + rng() % 2;
        const bool dependent = rng() % 2 == 0;
        const std::string root = std::to_string(2 + rng() % 5);
        std::vector<oracle::TypedCell> cells;
        for (size_t k = 0; k < n * n; k++) cells.push_back(randomExpressionCell(rng));
        if (dependent)
            for (size_t j = 0; j < n; j++)
                cells[(n - 1) * n + j] = {"(" + cells[j].typed + ")*sqrt(" + root + ")",
                                          "(" + cells[j].exact + ")*sqrt(" + root + ")"};
        oracle::TypedMatrix a{"[", "Mat(["}, b{"[", "Mat(["};
        for (size_t k = 0; k < n * n; k++) {
            const char *sep = (k + 1) % n != 0 ? "," : k + 1 < n * n ? ";" : "]";
            a.literal += cells[k].typed + sep;
            a.gp += cells[k].exact + sep;
        }
        for (size_t i = 0; i < n; i++) {
            const oracle::TypedCell c = randomExpressionCell(rng);
            b.literal += c.typed + (i + 1 < n ? ";" : "]");
            b.gp += c.exact + (i + 1 < n ? ";" : "]");
        }
        a.gp += ")";
        b.gp += ")";
        oracle::MatrixSession session;
        session.type("setprecision(" + std::to_string(precision) + ")");
        session.type("A=" + a.literal);
        session.type("b=" + b.literal);
        const std::string label = "A=" + a.literal + " b=" + b.literal + " at " + std::to_string(precision);
        cases.setup("A=" + a.gp + "; b=" + b.gp + "; r=matrank(A)");
        const std::string rank = session.type("rank(A)");
        cases.add(label + " rank", rank.substr(0, rank.find('\n')), "r", precision);
        const std::string answer = session.type("solve(A*x==b)");
        if (answer.find("NO solution") != std::string::npos) {
            cases.add(label + " no solution", "0", "if(matrank(matconcat([A, b])) > r, 0, 1)", precision);
            continue;
        }
        if (answer.find("unknowns free") != std::string::npos) {
            cases.add(label + " free unknowns", "0", "if(r < #A, 0, 1)", precision);
            continue;
        }
        const std::vector<oracle::ShownMatrix> shown = oracle::shownMatrices(answer);
        ASSERT_FALSE(shown.empty()) << label << "\n" << answer;
        ASSERT_EQ(shown.back().size(), n) << label;
        for (size_t i = 0; i < n; i++)
            cases.add(label + " x" + std::to_string(i + 1), shown.back()[i][0],
                      "(A^-1*b)[" + std::to_string(i + 1) + ",1]", precision, true);
    }
    cases.check();
}
