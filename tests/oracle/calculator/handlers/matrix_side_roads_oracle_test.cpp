// The matrix commands and operators around det and inv of integer cells, against PARI/GP:
// transpose, rank, QR, CofactorMatrix, det and inv, and the lines A+B, A-B, A*B, k*A, A*k,
// A/k, k/A, B/A, -A, A^n and A^(-n), on matrices held in variables and typed inline, whose
// cells are integers, a/b, a|b, decimals and negatives (complex numbers in complex mode), with
// zero rows, singular ones and 1 x 1 ones among them, in numerical, fraction and complex mode
// at precisions 8, 30 and 1000. Every shown cell is the exact value, or shows the precision's
// decimals within half a unit of the last one (each part of a complex cell on its own);
// fraction mode shows the exact values. A refusal says the matrix is singular (or its columns
// dependent) where gp finds the determinant zero, or that QR takes no complex cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "oracle/matrix_cells.h"
#include "oracle/sweep_cases.h"

namespace {

using oracle::Mode;
using oracle::Rng;

// A cell as typed and as gp reads it: integers, a/b, a|b, decimals, negatives; a complex
// number now and then in complex mode.
oracle::TypedCell sideCell(Rng &rng, bool complex) {
    const long num = long(rng() % 19) - 9, den = 2 + long(rng() % 7);
    const std::string n = std::to_string(num), d = std::to_string(den);
    switch (rng() % (complex ? 7 : 5)) {
    case 0:
    case 1: return {n, n};
    case 2: {
        const std::string tail = std::to_string(rng() % 9 + 1) + std::to_string(rng() % 10);
        const std::string sign = rng() % 2 ? "-" : "", whole = std::to_string(rng() % 3);
        return {sign + whole + "." + tail, sign + "(" + whole + tail + "/100)"};
    }
    case 3: return {n + "/" + d, "(" + n + "/" + d + ")"};
    case 4: return {n + "|" + d, "(" + n + "/" + d + ")"};
    default: {
        const long re = long(rng() % 9) - 4, im = 1 + long(rng() % 4);
        const std::string sign = rng() % 2 ? "-" : "+", coefficient = im == 1 ? "" : std::to_string(im);
        if (re == 0) return {(sign == "-" ? "-" : "") + coefficient + "i", "(" + sign + std::to_string(im) + "*I)"};
        return {std::to_string(re) + sign + coefficient + "i", "(" + std::to_string(re) + sign + std::to_string(im) + "*I)"};
    }
    }
}

// An n x n matrix: random cells, a zero row, or a last row that repeats the first (singular).
struct SideMatrix {
    std::vector<oracle::TypedCell> cells;
    size_t n = 0;
    bool complex = false;
    std::string literal() const { return text(false, 0, 0); }
    std::string gp() const { return "Mat(" + text(true, 0, 0) + ")"; }
    // without row i and column j (1-based; 0 keeps them all)
    std::string minorGp(size_t i, size_t j) const { return "Mat(" + text(true, i, j) + ")"; }
    std::string text(bool exact, size_t skipRow, size_t skipCol) const {
        std::string t = "[";
        bool firstRow = true;
        for (size_t r = 0; r < n; r++) {
            if (r + 1 == skipRow) continue;
            if (!firstRow) t += ";";
            firstRow = false;
            bool firstCell = true;
            for (size_t c = 0; c < n; c++) {
                if (c + 1 == skipCol) continue;
                t += (firstCell ? "" : ",") + (exact ? cells[r * n + c].exact : cells[r * n + c].typed);
                firstCell = false;
            }
        }
        return t + "]";
    }
};

SideMatrix sideMatrix(Rng &rng, size_t n, bool complex) {
    SideMatrix m;
    m.n = n;
    for (size_t k = 0; k < n * n; k++) m.cells.push_back(sideCell(rng, complex));
    const unsigned shape = rng() % 6;
    if (n > 1 && shape == 0)
        for (size_t j = 0; j < n; j++) m.cells[(rng() % n) * n + j] = {"0", "0"};
    if (n > 1 && shape == 1)
        for (size_t j = 0; j < n; j++) m.cells[(n - 1) * n + j] = m.cells[j];
    for (const oracle::TypedCell &c : m.cells) m.complex = m.complex || c.typed.find('i') != std::string::npos;
    return m;
}

// A scalar as typed in a matrix line and as gp reads it.
oracle::TypedCell sideScalar(Rng &rng, bool complex) {
    const std::string k = std::to_string(2 + rng() % 7), d = std::to_string(2 + rng() % 7);
    switch (rng() % (complex ? 6 : 4)) {
    case 0: return {k, k};
    case 1: return {"(-" + k + ")", "(-" + k + ")"};
    case 2: return {"(1/" + d + ")", "(1/" + d + ")"};
    case 3: return {"0.5", "(1/2)"};
    case 4: return {"(" + k + "i)", "(" + k + "*I)"};
    default: return {"(1-" + k + "i)", "(1-" + k + "*I)"};
    }
}

// Shown cells and refusals against gp in one run.
struct SideCases {
    std::vector<std::string> labels;
    std::vector<int> precisions;
    std::vector<bool> exactOnly;
    std::vector<std::string> shownCells;
    std::string program = "default(colors, \"no\");"
                          " cc(v, t, d) = my(e = v - t); if(e == 0 || abs(e) < 10^-(d + 30), 2,"
                          " max(abs(real(e)), abs(imag(e))) <= 5 / 10^(d + 1) + 10^-(d + 40), 1, 0);\n"
                          "gs(A) = {my(n = #A, Q = matrix(n, n), R = matrix(n, n), u);"
                          " for(i = 1, n, u = A[, i]; for(k = 1, i - 1, R[k, i] = A[, i]~ * Q[, k]; u -= R[k, i] * Q[, k]);"
                          " R[i, i] = sqrt(u~ * u); Q[, i] = u / R[i, i]); [Q, R]}\n";

    // A statement whose error (gs of dependent columns) leaves the round's lines unchecked: gp's
    // error text would put its answers out of step with the labels.
    void setup(const std::string &statement) { program += "iferr(" + statement + ", E, skip = 1);\n"; }
    void round(const std::string &statement) {
        program += "skip = 0;\n";
        setup(statement);
    }

    void cell(const std::string &label, const std::string &shown, const std::string &truth, int precision,
              bool exact) {
        labels.push_back(label + " shows " + shown);
        precisions.push_back(precision);
        exactOnly.push_back(exact);
        shownCells.push_back(shown);
        if (shown.empty() || shown.find_first_not_of("0123456789.-+|/i*sqrt()") != std::string::npos) {
            program += "print(-1);\n";
            return;
        }
        program += "print(if(skip, \"S\", iferr(cc(" + oracle::gpFromShown(shown) + ", " + truth + ", " +
                   std::to_string(precision) + "), E, -1)));\n";
    }

    void matrix(const std::string &label, const oracle::ShownMatrix &shown, const std::string &truth, size_t rows,
                size_t cols, int precision, bool exact) {
        ASSERT_EQ(shown.size(), rows) << label;
        for (size_t i = 0; i < rows; i++) {
            ASSERT_EQ(shown[i].size(), cols) << label;
            for (size_t j = 0; j < cols; j++)
                cell(label + " cell " + std::to_string(i + 1) + "," + std::to_string(j + 1), shown[i][j],
                     "(" + truth + ")[" + std::to_string(i + 1) + "," + std::to_string(j + 1) + "]", precision, exact);
        }
    }

    // a claim that holds when gp's truth is nonzero ("2") or not ("0")
    void claim(const std::string &label, const std::string &truth) {
        labels.push_back(label);
        precisions.push_back(0);
        exactOnly.push_back(true);
        shownCells.push_back("");
        program += "print(if(skip, \"S\", iferr(if(" + truth + ", 2, 0), E, -1)));\n";
    }

    void check() const {
        if (const char *dump = std::getenv("KAVLO_SWEEP_DUMP")) {
            if (FILE *out = std::fopen(dump, "w")) {
                std::fputs(program.c_str(), out);
                std::fclose(out);
            }
        }
        const std::vector<std::string> lines = oracle::runGp(program);
        ASSERT_EQ(lines.size(), labels.size()) << (lines.empty() ? "gp gave no answer" : lines.back());
        for (size_t i = 0; i < lines.size(); i++) {
            if (lines[i] == "S") {
                std::printf("[sweep] gp erred on the setup of: %s\n", labels[i].c_str());
                continue;
            }
            EXPECT_NE(lines[i], "-1") << "no number: " << labels[i];
            EXPECT_NE(lines[i], "0") << "a wrong value: " << labels[i];
            if (lines[i] != "1") continue;
            EXPECT_FALSE(exactOnly[i]) << "fraction mode shows a rounded cell: " << labels[i];
            size_t most = 0;
            for (size_t count : oracle::decimalCounts(shownCells[i])) most = std::max(most, count);
            EXPECT_EQ(most, size_t(precisions[i])) << "a rounded cell without the precision's decimals: " << labels[i];
        }
    }
};

// The value on the "out> " line, or the first line of a short answer (a kept determinant).
std::string valueLine(const std::string &answer) {
    const size_t at = answer.find("out> ");
    const size_t from = at == std::string::npos ? 0 : at + 5;
    return answer.substr(from, answer.find('\n', from) - from);
}

// The last line that is a count alone (the rank after its steps).
std::string countLine(const std::string &answer) {
    std::string last;
    for (const std::string &line : oracle::textLines(answer))
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) last = line;
    return last;
}

bool saysSingular(const std::string &answer) {
    return answer.find("不可逆") != std::string::npos || answer.find("singular") != std::string::npos ||
           answer.find("error> QR(): column") != std::string::npos;
}

}  // namespace

TEST(MatrixSideRoadsOracle, CommandsAndOperatorsInEveryMode) {
    Rng rng = oracle::rngFor(6620);
    SideCases cases;
    const Mode kModes[] = {Mode::Numerical, Mode::Fraction, Mode::Complex};
    const char *const kLines[] = {"det", "det literal", "inv", "inv literal", "transpose", "transpose literal",
                                  "rank", "QR", "QR literal", "CofactorMatrix", "A+B", "A-B", "A*B", "k*A", "A*k",
                                  "A/k", "k/A", "B/A", "-A", "A^n", "A^(-n)", "det again"};
    int answered = 0;
    const int rounds = 330 * oracle::sweepSize();
    for (int round = 0; round < rounds; round++) {
        const Mode mode = kModes[rng() % 3];
        const int precision = oracle::kSweepPrecisions[rng() % 5 == 0 ? 2 : rng() % 2];
        const bool complex = mode == Mode::Complex;
        const size_t n = 1 + rng() % (precision == 1000 ? 2 : 3);
        const SideMatrix a = sideMatrix(rng, n, complex), b = sideMatrix(rng, n, complex);
        const oracle::TypedCell k = sideScalar(rng, complex);
        const std::string line = kLines[rng() % std::size(kLines)];
        oracle::Session session;
        session.enter(mode, precision);
        session.type("A=" + a.literal());
        session.type("B=" + b.literal());
        std::string typed = line;
        const std::string e = std::to_string(1 + rng() % 4);
        if (line.ends_with(" literal")) typed = line.substr(0, line.find(' ')) + "(" + a.literal() + ")";
        else if (line == "det" || line == "inv" || line == "transpose" || line == "rank" || line == "QR")
            typed = line + "(A)";
        else if (line == "CofactorMatrix")
            typed = "CofactorMatrix(A," + std::to_string(1 + rng() % n) + "," + std::to_string(1 + rng() % n) + ")";
        else if (line == "k*A") typed = k.typed + "*A";
        else if (line == "A*k") typed = "A*" + k.typed;
        else if (line == "A/k") typed = "A/" + k.typed;
        else if (line == "k/A") typed = k.typed + "/A";
        else if (line == "A^n") typed = "A^" + e;
        else if (line == "A^(-n)") typed = "A^(-" + e + ")";
        std::string answer;
        int shownPrecision = precision;
        if (line == "det again") {
            // the determinant of the day before, then the same line in another mode or precision
            typed = "det(A)";
            session.type("det(A)");
            const Mode other = kModes[rng() % 3];
            shownPrecision = oracle::kSweepPrecisions[rng() % 2];
            if (other == Mode::Complex || !a.complex) session.enter(other, shownPrecision);
            else session.enter(mode, shownPrecision);
        }
        const bool fraction = session.calculator().core.getMode() == 1;
        answer = session.type(typed);
        const std::string label = "A=" + a.literal() + " B=" + b.literal() + " " + typed + " in " +
                                  oracle::modeName(mode) + " at " + std::to_string(shownPrecision);
        cases.round("default(realprecision, " + std::to_string(shownPrecision + 60) + "); A=" + a.gp() + "; B=" +
                    b.gp() + "; k=" + k.exact + "; e=" + e);
        const std::vector<oracle::ShownMatrix> shown = oracle::shownMatrices(answer);
        if (line.starts_with("det")) {
            cases.cell(label, valueLine(answer), "matdet(A)", shownPrecision, fraction);
        } else if (line == "rank") {
            cases.cell(label, countLine(answer), "matrank(A)", shownPrecision, true);
        } else if (line.starts_with("QR")) {
            // Q and R are of real cells: complex ones are refused
            if (a.complex && answer.find("error> QR(): ") != std::string::npos) continue;
            if (saysSingular(answer)) {
                cases.claim(label + " (dependent)", "matdet(A) == 0");
                continue;
            }
            ASSERT_GE(shown.size(), 2u) << label << "\n" << answer;
            cases.setup("F = gs(A)");
            cases.matrix("O of " + label, shown[shown.size() - 2], "F[1]", n, n, precision, false);
            cases.matrix("R of " + label, shown.back(), "F[2]", n, n, precision, false);
        } else if (line == "CofactorMatrix") {
            const size_t i = size_t(std::stoul(typed.substr(typed.find(',') + 1))),
                         j = size_t(std::stoul(typed.substr(typed.rfind(',') + 1)));
            if (n == 1) continue;  // no minor of one cell
            ASSERT_FALSE(shown.empty()) << label << "\n" << answer;
            cases.matrix(label, shown.back(), a.minorGp(i, j), n - 1, n - 1, precision, fraction);
        } else {
            // inv, transpose and the operators: the last matrix shown, or a singular divisor
            static const std::pair<const char *, const char *> kTruths[] = {
                {"inv", "A^-1"},  {"inv literal", "A^-1"}, {"transpose", "A~"}, {"transpose literal", "A~"},
                {"A+B", "A+B"},   {"A-B", "A-B"},          {"A*B", "A*B"},      {"k*A", "k*A"},
                {"A*k", "A*k"},   {"A/k", "A/k"},          {"k/A", "k*A^-1"},   {"B/A", "B*A^-1"},
                {"-A", "-A"},     {"A^n", "A^e"},          {"A^(-n)", "A^-e"},
            };
            std::string truth;
            for (const auto &[name, gp] : kTruths)
                if (line == name) truth = gp;
            ASSERT_FALSE(truth.empty()) << line;
            if (truth.find("^-") != std::string::npos && saysSingular(answer)) {
                cases.claim(label + " (singular)", "matdet(A) == 0");
                continue;
            }
            ASSERT_FALSE(shown.empty()) << label << "\n" << answer;
            cases.matrix(label, shown.back(), truth, n, n, precision, fraction);
        }
        answered++;
    }
    EXPECT_GT(answered, rounds / 2);
    cases.check();
}
