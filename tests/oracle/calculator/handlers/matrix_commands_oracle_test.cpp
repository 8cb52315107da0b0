// The matrix commands typed in numerical mode against PARI/GP: inv, det, QR and transform of
// matrices whose cells are typed as integers, a/b, a|b and decimals. Every cell shown is the
// exact value, or shows the precision's decimals within half a unit of the last one.
#include <gtest/gtest.h>

#include <string>

#include "oracle/matrix_cells.h"

namespace {

using oracle::Rng;

const int kPrecisions[] = {8, 8, 12, 20, 30};

// Classical Gram-Schmidt in gp, on exact columns: u_i = a_i - sum (a_i.u_k / s_k) u_k, then
// R(k,i) = a_i.u_k / sqrt(s_k), R(i,i) = sqrt(s_i), Q(m,i) = u_i(m) / sqrt(s_i).
const char *const kGramSchmidt =
    "gs(A) = {my(n = #A, u = vector(n), s = vector(n), Q = matrix(n, n), R = matrix(n, n));"
    " for(i = 1, n, u[i] = A[, i]; for(k = 1, i - 1, my(p = A[, i]~ * u[k]); R[k, i] = p / sqrt(s[k]);"
    " u[i] -= p / s[k] * u[k]); s[i] = u[i]~ * u[i]; R[i, i] = sqrt(s[i]);"
    " for(m = 1, n, Q[m, i] = u[i][m] / sqrt(s[i]))); [Q, R]}";

}  // namespace

TEST(MatrixCommandsOracle, InverseAndDeterminant) {
    Rng rng = oracle::rngFor(6610);
    oracle::CellCases cases;
    for (int round = 0; round < 80; round++) {
        const int precision = kPrecisions[rng() % std::size(kPrecisions)];
        const size_t n = 1 + rng() % 4;
        // integer matrices now and then: their inverse takes the road of words
        const oracle::TypedMatrix a = oracle::randomTypedMatrix(rng, n, round % 4 != 0);
        oracle::MatrixSession session;
        session.type("setprecision(" + std::to_string(precision) + ")");
        session.type("A=" + a.literal);
        const std::string label = "A=" + a.literal + " at " + std::to_string(precision);
        cases.setup("A=" + a.gp);
        const std::string det = session.type("det(A)");
        const size_t head = det.find("out> ");
        ASSERT_NE(head, std::string::npos) << label << "\n" << det;
        const std::string d = det.substr(head + 5, det.find('\n', head) - head - 5);
        // the determinant of one cell is that cell as typed
        if (n > 1) cases.add("det " + label, d, "matdet(A)", precision);
        const std::string inverse = session.type("inv(A)");
        if (inverse.find("不可逆") != std::string::npos) {
            cases.add("inv " + label + " (singular)", "0", "matdet(A)", precision);
            continue;
        }
        const std::vector<oracle::ShownMatrix> shown = oracle::shownMatrices(inverse);
        ASSERT_FALSE(shown.empty()) << label << "\n" << inverse;
        cases.addMatrix("inv " + label, shown.back(), "A^-1", n, precision);
    }
    cases.check();
}

TEST(MatrixCommandsOracle, QRInDecimals) {
    Rng rng = oracle::rngFor(6611);
    oracle::CellCases cases;
    cases.setup(kGramSchmidt);
    int decomposed = 0;
    for (int round = 0; round < 80; round++) {
        const int precision = kPrecisions[rng() % std::size(kPrecisions)];
        const size_t n = 1 + rng() % 4;
        const oracle::TypedMatrix a = oracle::randomTypedMatrix(rng, n);
        oracle::MatrixSession session;
        session.type("setprecision(" + std::to_string(precision) + ")");
        const std::string answer = session.type("QR(" + a.literal + ")");
        const std::string label = "QR(" + a.literal + ") at " + std::to_string(precision);
        const std::vector<oracle::ShownMatrix> shown = oracle::shownMatrices(answer);
        cases.setup("default(realprecision, " + std::to_string(precision + 60) + "); A=" + a.gp +
                    "; F = if(matdet(A) == 0, 0, gs(A))");
        // a dependent column has no norm to divide by: QR is refused, and says which column
        const bool dependent = answer.find("error> QR(): column ") != std::string::npos;
        cases.add(label + (dependent ? " (dependent)" : " (regular)"), dependent ? "0" : "1", "if(F == 0, 0, 1)",
                  precision);
        if (dependent) continue;
        ASSERT_EQ(shown.size(), 3u) << label << "\n" << answer; // the literal, then O and R
        decomposed++;
        cases.addMatrix("O of " + label, shown[1], "F[1]", n, precision);
        cases.addMatrix("R of " + label, shown[2], "F[2]", n, precision);
    }
    EXPECT_GT(decomposed, 60);
    cases.check();
}

// Steps of a reduction by transform: the factors typed as integers, decimals and quotients,
// divisors among them; the cells the last step shows against the exact matrix.
TEST(MatrixCommandsOracle, TransformSteps) {
    Rng rng = oracle::rngFor(6612);
    oracle::CellCases cases;
    for (int round = 0; round < 60; round++) {
        const int precision = kPrecisions[rng() % std::size(kPrecisions)];
        const size_t n = 2 + rng() % 3;
        const oracle::TypedMatrix a = oracle::randomTypedMatrix(rng, n);
        oracle::MatrixSession session;
        session.type("setprecision(" + std::to_string(precision) + ")");
        session.type("A=" + a.literal);
        std::string label = "A=" + a.literal + " at " + std::to_string(precision), gp = "A=" + a.gp;
        std::string answer;
        for (int step = 0; step < 4; step++) {
            const std::string i = std::to_string(1 + rng() % n), j = std::to_string(1 + rng() % n);
            const std::string p = std::to_string(1 + rng() % 9), q = std::to_string(2 + rng() % 9);
            std::string typed, factor;
            switch (rng() % 4) {
            case 0: typed = "r" + i + "+r" + j + "*" + p, factor = p; break;
            case 1: typed = "r" + i + "-r" + j + "/" + q, factor = "-1/" + q; break;
            case 2: typed = "r" + i + "*(" + p + "/" + q + ")", factor = ""; break;
            default: {
                const std::string tenth = std::to_string(1 + rng() % 9);
                typed = "r" + i + "+r" + j + "*" + p + "." + tenth, factor = p + tenth + "/10";
                break;
            }
            }
            answer = session.type("transform(A, " + typed + ")");
            label += " " + typed;
            if (factor.empty()) gp += "; A[" + i + ",] *= " + p + "/" + q;
            else gp += "; A[" + i + ",] += A[" + j + ",] * (" + factor + ")";
        }
        cases.setup(gp);
        const std::vector<oracle::ShownMatrix> shown = oracle::shownMatrices(answer);
        ASSERT_FALSE(shown.empty()) << label << "\n" << answer;
        cases.addMatrix(label, shown.back(), "A", n, precision);
    }
    cases.check();
}

// The commands on an expression over matrix variables (its value, as the line would compute
// it): det, inv, rank, transpose and QR against gp's on the same expression. The answer echoes
// the computed matrix first, as for a literal.
TEST(MatrixCommandsOracle, CommandsOnExpressionsOfMatrices) {
    Rng rng = oracle::rngFor(6613);
    oracle::CellCases cases;
    cases.setup(kGramSchmidt);
    const char *const expressions[][2] = {
        {"A+B", "A+B"},         {"A-B", "A-B"},     {"A*B", "A*B"},       {"2*A", "2*A"},
        {"A^2", "A^2"},         {"(A+B)*A", "(A+B)*A"}, {"A/2", "A/2"},   {"A*B-B*A", "A*B-B*A"},
        {"A+A", "A+A"},         {"-A", "-A"},       {"A^0", "A^0"},       {"(A-B)^2", "(A-B)^2"},
    };
    const char *const commands[] = {"det", "inv", "rank", "transpose", "QR"};
    int answered = 0;
    for (int round = 0; round < 100; round++) {
        const int precision = kPrecisions[rng() % std::size(kPrecisions)];
        const size_t n = 1 + rng() % 3;
        const oracle::TypedMatrix a = oracle::randomTypedMatrix(rng, n, round % 3 != 0);
        const oracle::TypedMatrix b = oracle::randomTypedMatrix(rng, n, round % 3 != 0);
        const auto &[typed, gp] = expressions[rng() % std::size(expressions)];
        const std::string command = commands[rng() % std::size(commands)];
        oracle::MatrixSession session;
        session.type("setprecision(" + std::to_string(precision) + ")");
        session.type("A=" + a.literal);
        session.type("B=" + b.literal);
        const std::string line = command + "(" + typed + ")";
        const std::string answer = session.type(line);
        const std::string label = "A=" + a.literal + " B=" + b.literal + " " + line + " at " + std::to_string(precision);
        cases.setup("default(realprecision, " + std::to_string(precision + 60) + "); A=" + a.gp + "; B=" + b.gp +
                    "; E=" + gp);
        // the steps of the argument leave no variables behind
        for (const auto &[name, entry] : session.calculator.variables)
            ASSERT_FALSE(name.starts_with("__tmpMatrix")) << label << " left " << name;
        const std::vector<oracle::ShownMatrix> shown = oracle::shownMatrices(answer);
        ASSERT_FALSE(shown.empty()) << label << "\n" << answer;
        cases.addMatrix("the argument of " + label, shown.front(), "E", n, precision);
        if (command == "det") {
            const size_t head = answer.find("out> ");
            ASSERT_NE(head, std::string::npos) << label << "\n" << answer;
            cases.add(label, answer.substr(head + 5, answer.find('\n', head) - head - 5), "matdet(E)", precision);
        } else if (command == "rank") {
            const size_t end = answer.find("\n\n------------------------");
            ASSERT_NE(end, std::string::npos) << label << "\n" << answer;
            cases.add(label, answer.substr(answer.rfind('\n', end - 1) + 1, end - answer.rfind('\n', end - 1) - 1),
                      "matrank(E)", precision);
        } else if (command == "inv") {
            if (answer.find("不可逆") != std::string::npos) {
                cases.add(label + " (singular)", "0", "matdet(E)", precision);
                continue;
            }
            ASSERT_EQ(shown.size(), 2u) << label << "\n" << answer;
            cases.addMatrix(label, shown.back(), "E^-1", n, precision);
        } else if (command == "transpose") {
            ASSERT_EQ(shown.size(), 2u) << label << "\n" << answer;
            cases.addMatrix(label, shown.back(), "E~", n, precision);
        } else {
            const bool dependent = answer.find("error> QR(): column ") != std::string::npos;
            cases.add(label + (dependent ? " (dependent)" : " (regular)"), dependent ? "0" : "1",
                      "if(matdet(E) == 0, 0, 1)", precision);
            if (dependent) continue;
            ASSERT_EQ(shown.size(), 3u) << label << "\n" << answer;
            cases.setup("F = gs(E)");
            cases.addMatrix("O of " + label, shown[1], "F[1]", n, precision);
            cases.addMatrix("R of " + label, shown[2], "F[2]", n, precision);
        }
        answered++;
    }
    EXPECT_GT(answered, 80);
    cases.check();
}
