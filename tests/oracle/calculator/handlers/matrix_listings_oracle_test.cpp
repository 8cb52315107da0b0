// The commands whose answers are listings rather than one value, each held against PARI/GP by
// what the listing must mean: QR's O*R is the matrix with O orthogonal and R upper triangular;
// transform's matrix is the row or column operation applied to the old one; DetExpansion's
// terms, with its minors, sum to the determinant; E's matrix is the stated elementary one;
// InfixToPostfix's postfix evaluates to the infix value; solve's roots are the equation's
// roots, all of them (the leading coefficient times the product of x - root is the
// polynomial); multipolyn_items' items sum to the polynomial; a linear program's optimum and
// point agree with glpsol's. Cells are integers, a/b, a|b, decimals and negatives, with zero
// rows, 1 x 1 and non-square matrices, in numerical, fraction and complex mode at precisions 8,
// 30 and 1000. Fraction mode must be exact; a rounded answer may differ by what its shown
// decimals lose.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "oracle/matrix_cells.h"
#include "oracle/sweep_cases.h"

namespace {

using oracle::Mode;
using oracle::Rng;

// Claims put to gp in one run: each a gp truth that must hold.
struct Claims {
    // One label per claim, in the order the claims were added; check pairs the i-th line gp prints
    // with the i-th label, so nothing else in the program may print a line.
    std::vector<std::string> labels;
    // The gp script grows with each setup and claim and runs once in check. It starts with colours
    // off and 1100 digits of real precision, above the 1000-digit precision some rounds use. md is
    // the largest absolute cell. pf is a stack machine: an operator folds the top two values into
    // s[k-1], and any other token is pushed through eval. For example, ["2","3","^"] pushes 2 and
    // 3, then sets s[1] = 2^3 = 8 with k back at 1. A stack not ending with exactly one value
    // raises an error.
    std::string program =
        "default(colors, \"no\"); default(realprecision, 1100);\n"
        // the largest distance of two matrices, vectors or numbers
        "md(d) = if(type(d) == \"t_MAT\", if(#d == 0, 0, vecmax(abs(concat(Vec(d))))),"
        " type(d) == \"t_VEC\" || type(d) == \"t_COL\", if(#d == 0, 0, vecmax(abs(d))), abs(d));\n"
        // an odd root of a negative real is the real one
        "rsqrtn(a, n) = if(imag(a) == 0 && real(a) < 0 && n % 2, -sqrtn(-real(a), n), sqrtn(a, n));\n"
        "w = (-1 + sqrt(3) * I) / 2;\n"
        // a postfix of number texts and the operators + - * / ^
        "pf(t) = {my(s = vector(#t), k = 0, o); for(n = 1, #t, o = t[n];"
        " if(o == \"+\", s[k - 1] += s[k]; k--, o == \"-\", s[k - 1] -= s[k]; k--,"
        " o == \"*\", s[k - 1] *= s[k]; k--, o == \"/\", s[k - 1] /= s[k]; k--,"
        " o == \"^\", s[k - 1] = s[k - 1]^s[k]; k--, k++; s[k] = eval(o))); if(k == 1, s[1], error(\"stack\"))}\n";

    // Statements go in in call order, so a claim sees every earlier setup, and a later setup of
    // the same name replaces it for the claims that follow. The trailing semicolon keeps gp from
    // printing the value, which would shift the pairing of lines and labels.
    void setup(const std::string &statement) { program += statement + ";\n"; }
    // Each claim becomes one print: 2 when the truth holds, 0 when it evaluates false, and -1 when
    // evaluating it raises an error. iferr catches the error, so the rest of the script still
    // runs.
    void claim(const std::string &label, const std::string &truth) {
        labels.push_back(label);
        program += "print(iferr(if(" + truth + ", 2, 0), E, -1));\n";
    }
    // When KAVLO_SWEEP_DUMP names a file, the whole script is written there before gp runs; a file
    // that cannot be opened is passed over without a message.
    void check() const {
        if (const char *dump = std::getenv("KAVLO_SWEEP_DUMP")) {
            if (FILE *out = std::fopen(dump, "w")) {
                std::fputs(program.c_str(), out);
                std::fclose(out);
            }
        }
        // Exactly one output line per claim is expected. On a count mismatch the last line gp gave
        // is shown, or a note that it gave none.
        const std::vector<std::string> lines = oracle::runGp(program);
        ASSERT_EQ(lines.size(), labels.size()) << (lines.empty() ? "gp gave no answer" : lines.back());
        // Only "2" passes. -1 marks a claim gp could not evaluate and 0 one that came out false,
        // each reported with its label.
        for (size_t i = 0; i < lines.size(); i++) {
            EXPECT_NE(lines[i], "-1") << "no value gp reads: " << labels[i];
            EXPECT_NE(lines[i], "0") << "a wrong value: " << labels[i];
        }
    }
};

// A shown value as gp reads it; an odd root of a negative real is the real one.
std::string gpValue(const std::string &shown) {
    // gpFromShown gives gp syntax, and each sqrtn( then becomes rsqrtn(. This way a shown cube
    // root of -8 reads as -2 rather than gp's complex principal root.
    std::string text = oracle::gpFromShown(shown);
    // After an insertion the search resumes seven characters on, just past the new "rsqrtn(", so
    // the same call is never prefixed twice.
    for (size_t at = text.find("sqrtn("); at != std::string::npos; at = text.find("sqrtn(", at + 7))
        text.insert(at, "r");
    return text;
}

std::string gpMatrix(const oracle::ShownMatrix &m) {
    // A shown matrix with no rows becomes gp's empty matrix, as when the minor of a 1 x 1 matrix
    // shows no cells.
    if (m.empty()) return "matrix(0, 0)";
    std::string text = "Mat([";
    // Commas separate cells within a row, semicolons separate rows, and the last cell closes the
    // text, so shown rows [a,b] and [c,d] become Mat([a,b;c,d]).
    for (size_t i = 0; i < m.size(); i++)
        for (size_t j = 0; j < m[i].size(); j++)
            text += gpValue(m[i][j]) + (j + 1 < m[i].size() ? "," : i + 1 < m.size() ? ";" : "])");
    return text;
}

// An r x c matrix of random cells, a zero row or a repeated row now and then.
struct Cells {
    size_t rows = 0, cols = 0;
    // Cells are row-major, with cell (i, j) at i * cols + j; each holds the text as typed and gp's
    // exact form of it.
    std::vector<oracle::TypedCell> cells;
    std::string literal() const { return text(false); }
    // The Mat wrapper matters because gp reads [5] and [1,2] as vectors. Wrapped, they are 1 x 1
    // and 1 x 2 matrices, which matsize, matdet and B[k,] indexing need.
    std::string gp() const { return "Mat(" + text(true) + ")"; }
    // Uses the same separators as gpMatrix; cells 1, 2, 3, 4 in a 2 x 2 grid give [1,2;3,4].
    std::string text(bool exact) const {
        std::string t = "[";
        for (size_t i = 0; i < rows; i++)
            for (size_t j = 0; j < cols; j++)
                t += (exact ? cells[i * cols + j].exact : cells[i * cols + j].typed) +
                     (j + 1 < cols ? "," : i + 1 < rows ? ";" : "]");
        return t;
    }
};

Cells randomCells(Rng &rng, size_t rows, size_t cols) {
    // All rows * cols cells are drawn first; a shape draw of 0 or 1, about one in three, then
    // rewrites some of them, and only when there is more than one row.
    Cells m{rows, cols, {}};
    for (size_t k = 0; k < rows * cols; k++) m.cells.push_back(oracle::randomTypedCell(rng));
    const unsigned shape = unsigned(rng() % 6);
    if (rows > 1 && shape == 0)
        for (size_t j = 0; j < cols; j++) m.cells[(rng() % rows) * cols + j] = {"0", "0"};
    // Copying the first row into the last makes the rows dependent, so a square matrix of this
    // shape is singular: det is 0, inv and QR must refuse it.
    if (rows > 1 && shape == 1)
        for (size_t j = 0; j < cols; j++) m.cells[(rows - 1) * cols + j] = m.cells[j];
    return m;
}

// Rounds that index with % 2 get numerical and fraction mode only; % 3 adds complex mode.
const Mode kModes[] = {Mode::Numerical, Mode::Fraction, Mode::Complex};

// Index 2 is taken when the first draw is a multiple of 6, about one round in six. Otherwise a
// second draw picks index 0 or 1 evenly.
int drawPrecision(Rng &rng) { return oracle::kSweepPrecisions[rng() % 6 == 0 ? 2 : rng() % 2]; }

// The bound of a rounded answer's error: exact in fraction mode, else a few units of the last
// shown decimal, scaled by the size of what was combined.
std::string tolerance(bool fraction, int precision, const std::string &scale) {
    // Fraction mode must be exact, so its bound is zero.
    if (fraction) return "0";
    // Otherwise the bound is (1 + scale) units of the (precision - 2)-th decimal. At precision 8
    // with scale "md(A)" the text is "(1 + md(A)) * 10^-6", which for a largest cell of 3 allows 4
    // * 10^-6.
    return "(1 + " + scale + ") * 10^-" + std::to_string(precision - 2);
}

std::string sessionLabel(const std::string &what, Mode mode, int precision) {
    return what + " in " + oracle::modeName(mode) + " at " + std::to_string(precision);
}

}  // namespace

TEST(MatrixListingsOracle, QrFactorsMultiplyBack) {
    Rng rng = oracle::rngFor(7701);
    Claims claims;
    const int rounds = 60 * oracle::sweepSize();
    for (int round = 0; round < rounds; round++) {
        const Mode mode = kModes[rng() % 3];
        const int precision = drawPrecision(rng);
        // At precision 1000 the matrix stays at most 2 x 2; otherwise it is up to 4 x 4.
        const size_t n = 1 + rng() % (precision == 1000 ? 2 : 4);
        // About one round in eight gets an n x (n + 1) matrix. Only the refusal message is checked
        // for it, and no gp claim is made.
        const bool square = rng() % 8 != 0;
        const Cells a = randomCells(rng, n, square ? n : n + 1);
        oracle::Session session;
        session.enter(mode, precision);
        // Half the rounds pass the literal straight to QR and half store it in A first, so both
        // ways of giving the argument are exercised.
        const bool literal = rng() % 2;
        std::string typed = "QR(" + a.literal() + ")";
        if (!literal) {
            session.type("A=" + a.literal());
            typed = "QR(A)";
        }
        const std::string answer = session.type(typed);
        const std::string label = sessionLabel("A=" + a.literal() + " " + typed, mode, precision);
        if (!square) {
            EXPECT_NE(answer.find("not a square matrix"), std::string::npos) << label << "\n" << answer;
            continue;
        }
        // A must be set in gp before either claim below reads it; it replaces the previous round's
        // A.
        claims.setup("A = " + a.gp());
        // A refusal naming a column is accepted only if gp finds the rank below n.
        if (answer.find("error> QR(): column") != std::string::npos) {
            claims.claim(label + " refuses as dependent", "matrank(A) < " + std::to_string(n));
            continue;
        }
        // The answer may show other matrices before the factors, such as the echoed argument; only
        // the last two are read, as O and R.
        const std::vector<oracle::ShownMatrix> shown = oracle::shownMatrices(answer);
        ASSERT_GE(shown.size(), 2u) << label << "\n" << answer;
        const oracle::ShownMatrix &q = shown[shown.size() - 2], &r = shown.back();
        ASSERT_EQ(q.size(), n) << label << "\n" << answer;
        ASSERT_EQ(r.size(), n) << label << "\n" << answer;
        claims.setup("Q = " + gpMatrix(q) + "; R = " + gpMatrix(r));
        const bool fraction = mode == Mode::Fraction;
        // The product's error is allowed to grow with n and the square of A's largest cell. For n
        // = 3 and md(A) = 2 at precision 30, the bound is (1 + 12) * 10^-28.
        const std::string tol = tolerance(fraction, precision, std::to_string(n) + " * md(A)^2");
        // In fraction mode the bound is zero, and the extra 10^-1000 leaves room only for the
        // rounding of real values gp computes from shown roots at its 1100 digits.
        claims.claim(label + " O*R", "md(Q * R - A) <= " + tol + " + (" + (fraction ? "10^-1000" : "0") + ")");
        // gp reads Q~ * Q - 1 as the difference from the identity matrix of Q's size.
        claims.claim(label + " O orthogonal", "md(Q~ * Q - 1) <= " + tolerance(fraction, precision, "md(A)") +
                                                  " + (" + (fraction ? "10^-1000" : "0") + ")");
        // Each factor is 1 or 0, so the product is 1 only when every cell below the diagonal is
        // zero and every diagonal cell is real and strictly positive.
        claims.claim(label + " R upper triangular with a positive diagonal",
                     "prod(i = 1, #R, prod(j = 1, i - 1, R[i, j] == 0) * (imag(R[i, i]) == 0 && R[i, i] > 0))");
    }
    claims.check();
}

// A row or column operation as typed, and the gp statement that does it to B.
struct Operation {
    // typed is what follows "transform(A," in the session; gp is one statement that changes B in
    // the same way.
    std::string typed, gp;
};

Operation randomOperation(Rng &rng, size_t rows, size_t cols, bool fraction) {
    // row picks rows or columns, and count bounds i and j, which may be equal.
    const bool row = rng() % 2;
    const size_t count = row ? rows : cols;
    const std::string letter = row ? "r" : "c";
    const size_t i = 1 + rng() % count, j = 1 + rng() % count;
    const std::string si = std::to_string(i), sj = std::to_string(j);
    // Row k of B is B[k,] and column k is B[,k], so each case below writes one statement for both
    // kinds.
    auto line = [&](size_t k) { return row ? "B[" + std::to_string(k) + ",]" : "B[," + std::to_string(k) + "]"; };
    // factors as the forms read them, with their values
    static const std::pair<const char *, const char *> kFactors[] = {
        {"3", "3"}, {"(-2)", "-2"}, {"(+4)", "4"}, {"1.5", "3/2"}, {"(-0.25)", "-1/4"}, {"(2/3)", "2/3"},
        {"(-1/2)", "-1/2"}, {"0", "0"}};
    // Each pair holds the text as typed and its exact value; negatives are bracketed, and 1.5 is
    // read as 3/2.
    const auto &[k, kv] = kFactors[rng() % std::size(kFactors)];
    // a scale's factor is an integer or a quotient, bracketed when negative
    static const std::pair<const char *, const char *> kScales[] = {
        {"3", "3"}, {"(-2)", "-2"}, {"(2/3)", "2/3"}, {"(-1/2)", "-1/2"}, {"0", "0"}};
    const auto &[sk, skv] = kScales[rng() % std::size(kScales)];
    // divisors whose reciprocal is a short decimal in every mode
    static const std::pair<const char *, const char *> kDivisors[] = {{"2", "2"}, {"4", "4"}, {"5", "5"}, {"8", "8"}};
    const auto &[dk, dv] = kDivisors[rng() % std::size(kDivisors)];
    // The sign is used only by the adding and subtracting cases 0, 1, 2 and 5.
    const std::string sign = rng() % 2 ? "+" : "-";
    const std::string li = line(i), lj = line(j);
    switch (rng() % 7) {
    // For example, r1-r2*(-2) gives "B[1,] = B[1,]-(-2)*B[2,]".
    case 0: return {letter + si + sign + letter + sj + "*" + k, li + " = " + li + sign + "(" + kv + ")*" + lj};
    case 1: return {letter + si + sign + letter + sj + "/" + dk, li + " = " + li + sign + lj + "/" + dv};
    // Same operation as case 0 with the factor written first, as r1+3*r2.
    case 2: return {letter + si + sign + k + "*" + letter + sj, li + " = " + li + sign + "(" + kv + ")*" + lj};
    // A scale of a line by a factor, possibly 0, which zeroes the line; c2*(2/3) gives "B[,2] =
    // (2/3)*B[,2]".
    case 3: return {letter + si + "*" + sk, li + " = (" + skv + ")*" + li};
    case 4: {
        // a divided scale in fraction mode takes any quotient; numerically a short decimal
        if (fraction && rng() % 2) return {letter + si + "/(-3)", li + " = " + li + "/(-3)"};
        return {letter + si + "/" + dk, li + " = " + li + "/" + dv};
    }
    case 5: return {letter + si + sign + letter + sj, li + " = " + li + sign + lj};
    // The swap goes through tt; when i equals j the three assignments leave B as it was.
    default: return {letter + si + "<-->" + letter + sj, "tt = " + li + "; " + li + " = " + lj + "; " + lj + " = tt"};
    }
}

TEST(MatrixListingsOracle, TransformDoesTheTypedOperation) {
    Rng rng = oracle::rngFor(7702);
    Claims claims;
    const int rounds = 80 * oracle::sweepSize();
    for (int round = 0; round < rounds; round++) {
        const Mode mode = kModes[rng() % 2];
        const int precision = drawPrecision(rng);
        // Rows and columns are drawn apart, so non-square matrices and single rows or columns come
        // up.
        const size_t rows = 1 + rng() % 3, cols = 1 + rng() % 3;
        const Cells a = randomCells(rng, rows, cols);
        oracle::Session session;
        session.enter(mode, precision);
        session.type("A=" + a.literal());
        claims.setup("B = " + a.gp());
        // two operations in a row, the second on the first's result
        for (int step = 0; step < 2; step++) {
            // Row and column operations keep the shape, so the same bounds hold for the second
            // step.
            const Operation op = randomOperation(rng, rows, cols, mode == Mode::Fraction);
            const std::string typed = "transform(A," + op.typed + ")";
            const std::string answer = session.type(typed);
            const std::string label = sessionLabel("A=" + a.literal() + " step " + std::to_string(step + 1) + " " +
                                                       typed, mode, precision);
            const std::vector<oracle::ShownMatrix> shown = oracle::shownMatrices(answer);
            ASSERT_EQ(shown.size(), 1u) << label << "\n" << answer;
            // B0 keeps the matrix before the operation, B becomes the expected one and S the one
            // shown.
            claims.setup("B0 = B; " + op.gp + "; S = " + gpMatrix(shown[0]));
            // The size test comes first, and gp's && stops there, so a shape mismatch reads as
            // false rather than as an error from S - B. The tolerance scales with the cells before
            // and after, since a factor can enlarge them.
            claims.claim(label, "matsize(S) == matsize(B) && md(S - B) <= " +
                                    tolerance(mode == Mode::Fraction, precision, "md(B0) + md(B)"));
            // the next step starts from what the calculator holds
            claims.setup("B = S");
        }
    }
    claims.check();
}

// The terms of a cofactor expansion: value, the exponent's two numbers and the minor's name.
struct Term {
    // value is the cell as shown, row and col are the two numbers in (-1)^(r+c), and name is the
    // minor's heading.
    std::string value, row, col, name;
};

TEST(MatrixListingsOracle, DetExpansionTermsSumToTheDeterminant) {
    Rng rng = oracle::rngFor(7703);
    Claims claims;
    // A term is a bracketed negative or text free of "(" and "*", then the sign factor and the
    // minor's name between bars. For example, "5*(-1)^(1+2)*|m|" gives value 5, row 1, col 2 and
    // name m.
    const std::regex termForm(R"(^(\(-[^)]*\)|[^(*]+)\*\(-1\)\^\((\d+)\+(\d+)\)\*\|(\w+)\|$)");
    const int rounds = 60 * oracle::sweepSize();
    for (int round = 0; round < rounds; round++) {
        const Mode mode = kModes[rng() % 3];
        const int precision = drawPrecision(rng);
        const size_t n = 1 + rng() % 4;
        const Cells a = randomCells(rng, n, n);
        const bool alongRow = rng() % 2;
        // p is the row or column to expand along, in 1..n.
        const size_t p = 1 + rng() % n;
        oracle::Session session;
        session.enter(mode, precision);
        session.type("A=" + a.literal());
        const std::string typed = "DetExpansion(A," + std::string(alongRow ? "r" : "c") + std::to_string(p) + ")";
        const std::string answer = session.type(typed);
        const std::string label = sessionLabel("A=" + a.literal() + " " + typed, mode, precision);
        const std::vector<std::string> lines = oracle::textLines(answer);
        ASSERT_GE(lines.size(), 4u) << label << "\n" << answer;
        // The listing opens with "expansion>", and its third line holds the terms.
        ASSERT_EQ(lines[0], "expansion>") << label << "\n" << answer;
        // the terms, " + " between them
        std::vector<Term> terms;
        std::string text = lines[2];
        // Terms are split at " + " and trimmed; a negative value is bracketed, so its own minus
        // sign never splits a term.
        for (size_t from = 0; from < text.size();) {
            size_t plus = text.find(" + ", from);
            std::string piece = text.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
            while (!piece.empty() && piece.back() == ' ') piece.pop_back();
            while (!piece.empty() && piece.front() == ' ') piece.erase(0, 1);
            if (!piece.empty()) {
                std::smatch m;
                // Any piece that is not a term ends the round with its text.
                ASSERT_TRUE(std::regex_match(piece, m, termForm)) << label << ": " << piece << "\n" << answer;
                terms.push_back({m[1], m[2], m[3], m[4]});
            }
            if (plus == std::string::npos) break;
            from = plus + 3;
        }
        claims.setup("A = " + a.gp());
        std::string sum = "0";
        for (const Term &t : terms) {
            // the minor's cells: the block after its name's heading
            const std::string heading = t.name + ":\n------------\n";
            const size_t at = answer.find(heading);
            ASSERT_NE(at, std::string::npos) << label << ": no minor " << t.name << "\n" << answer;
            // The minor's block runs to the next blank line; end - from + 1 keeps the block's last
            // newline.
            const size_t from = at + heading.size(), end = answer.find("\n\n", from);
            const std::vector<oracle::ShownMatrix> block = oracle::shownMatrices(answer.substr(from, end - from + 1));
            // No cells under the heading means the empty minor of a 1 x 1 matrix.
            const std::string minor = block.empty() ? "matrix(0, 0)" : gpMatrix(block[0]);
            claims.setup("M = " + minor + "; r = " + t.row + "; c = " + t.col);
            // The index shift skips row r and column c: with r = 2, minor rows 1, 2 and 3 read A's
            // rows 1, 3 and 4. The term's value must also be A[r, c] itself.
            claims.claim(label + " minor " + t.name,
                         "M == matrix(#A - 1, #A - 1, i, j, A[i + (i >= r), j + (j >= c)]) && " + gpValue(t.value) +
                             " == A[r, c]");
            // Builds the signed sum of value times cofactor from gp's own determinants of the
            // shown minors.
            sum += "+(" + gpValue(t.value) + ")*(-1)^(" + t.row + "+" + t.col + ")*matdet(" + minor + ")";
        }
        // Compared with == and no tolerance, so every shown term value must be exact.
        claims.claim(label + " sums to det", sum + " == matdet(A)");
    }
    claims.check();
}

TEST(MatrixListingsOracle, ElementaryMatricesAreTheStatedOnes) {
    Rng rng = oracle::rngFor(7704);
    Claims claims;
    // Factors cover signed integers, exact decimals, a/b and a|b, each with its value.
    static const std::pair<const char *, const char *> kFactors[] = {
        {"5", "5"}, {"-3", "-3"}, {"+2", "2"}, {"0.5", "1/2"}, {"-1.25", "-5/4"}, {"1/2", "1/2"}, {"-2|3", "-2/3"}, {"0", "0"}};
    const int rounds = 60 * oracle::sweepSize();
    for (int round = 0; round < rounds; round++) {
        const Mode mode = kModes[rng() % 3];
        // i and j are drawn independently in 1..n.
        const size_t n = 1 + rng() % 4, i = 1 + rng() % n, j = 1 + rng() % n;
        const auto &[k, kv] = kFactors[rng() % std::size(kFactors)];
        const std::string sn = std::to_string(n), si = std::to_string(i), sj = std::to_string(j);
        // T starts as the n x n identity and the chosen case changes it.
        std::string typed, truth = "T = matid(" + sn + "); ";
        switch (rng() % 3) {
        case 0:
            // E(3,1,2(5)) must be the identity with T[1,2] = 5; when i equals j this sets a
            // diagonal cell instead.
            typed = "E(" + sn + "," + si + "," + sj + "(" + k + "))";
            truth += "T[" + si + "," + sj + "] = " + kv;
            break;
        case 1:
            // E(3,2(0.5)) must be the identity with T[2,2] = 1/2.
            typed = "E(" + sn + "," + si + "(" + k + "))";
            truth += "T[" + si + "," + si + "] = " + kv;
            break;
        default:
            // The draws for this round are still consumed, so the sequence of later rounds does
            // not depend on this check.
            if (i == j) continue;  // the swap of a row with itself is left open
            typed = "E(" + sn + "," + si + "," + sj + ")";
            // The swap is the identity with rows i and j exchanged.
            truth += "T[" + si + "," + si + "] = 0; T[" + sj + "," + sj + "] = 0; T[" + si + "," + sj + "] = 1; T[" +
                     sj + "," + si + "] = 1";
        }
        oracle::Session session;
        session.enter(mode, 8);
        const std::string answer = session.type(typed);
        const std::string label = sessionLabel(typed, mode, 8);
        const std::vector<oracle::ShownMatrix> shown = oracle::shownMatrices(answer);
        ASSERT_EQ(shown.size(), 1u) << label << "\n" << answer;
        claims.setup(truth);
        // Exact ==: every factor has a finite decimal, so the shown cells must equal T exactly.
        claims.claim(label, gpMatrix(shown[0]) + " == T");
    }
    claims.check();
}

// A random infix expression of numbers and + - * / ^ with its exact gp form.
struct Infix {
    // Both texts share operators and brackets and differ only in how leaves are written.
    std::string typed, gp;
};

Infix randomInfix(Rng &rng, int depth) {
    // A leaf is taken at depth 0, or one time in four earlier.
    if (depth == 0 || rng() % 4 == 0) {
        switch (rng() % 4) {
        case 0: {
            const std::string whole = std::to_string(rng() % 20), tail = std::to_string(1 + rng() % 9);
            // A decimal such as 7.3 becomes the exact (73/10) for gp.
            return {whole + "." + tail, "(" + whole + tail + "/10)"};
        }
        case 1: {
            const std::string v = std::to_string(1 + rng() % 9);
            return {"(-" + v + ")", "(-" + v + ")"};
        }
        default: {
            // Integers 0..29 make up half of the leaves; zero is among them.
            const std::string v = std::to_string(rng() % 30);
            return {v, v};
        }
        }
    }
    // The left operand is always a subtree one level shallower.
    const Infix left = randomInfix(rng, depth - 1);
    switch (rng() % 6) {
    case 0: {
        // The exponent 0..3 is appended unbracketed, so it binds to the last operand of the left
        // text, as in 2+3^2; repeated draws build towers such as 24^3^2.
        const std::string e = std::to_string(rng() % 4);
        return {left.typed + "^" + e, left.gp + "^" + e};
    }
    case 1: {
        // The divisor is a literal 1..12, never zero.
        const std::string d = std::to_string(1 + rng() % 12);
        return {left.typed + "/" + d, left.gp + "/" + d};
    }
    case 2: {
        const Infix right = randomInfix(rng, depth - 1);
        // A subtraction is bracketed in both texts; + and * below are not, so precedence decides,
        // as in 2+3*4.
        return {"(" + left.typed + "-" + right.typed + ")", "(" + left.gp + "-" + right.gp + ")"};
    }
    default: {
        const Infix right = randomInfix(rng, depth - 1);
        const char *op = rng() % 2 ? "+" : "*";
        return {left.typed + op + right.typed, left.gp + op + right.gp};
    }
    }
}

TEST(MatrixListingsOracle, PostfixEvaluatesToTheInfixValue) {
    Rng rng = oracle::rngFor(7705);
    Claims claims;
    const int rounds = 120 * oracle::sweepSize();
    for (int round = 0; round < rounds; round++) {
        // Depth 1..4, with precision 8 in numerical or fraction mode.
        const Infix e = randomInfix(rng, 1 + int(rng() % 4));
        oracle::Session session;
        session.enter(kModes[rng() % 2], 8);
        const std::string typed = "InfixToPostfix(" + e.typed + ")";
        const std::string answer = session.type(typed);
        const size_t at = answer.find("out> ");
        ASSERT_NE(at, std::string::npos) << typed << "\n" << answer;
        // The postfix runs from after "out> " to the end of that line.
        const std::string postfix = answer.substr(at + 5, answer.find('\n', at) - at - 5);
        std::string vector = "[";
        std::stringstream tokens(postfix);
        // Comma-separated tokens, skipping empty ones, are turned into exact decimals and quoted,
        // giving a gp vector such as ["2","3","+"] for pf.
        for (std::string token; std::getline(tokens, token, ',');) {
            if (token.empty()) continue;
            vector += (vector.size() > 1 ? ",\"" : "\"") + oracle::exactDecimals(token) + "\"";
        }
        // a tower past gp's integers (24^3^2^3^2, from the right) has no value to compare
        claims.claim(typed + " shows " + postfix,
                     "((v) -> v === 'huge || pf(" + vector + "]) == v)(iferr(" + e.gp + ", E, 'huge))");
    }
    claims.check();
}

// A coefficient as typed before x^k and as gp reads it.
oracle::TypedCell randomCoefficient(Rng &rng, bool nonzero) {
    // Draws again until a zero is acceptable.
    for (;;) {
        // v lies in -6..6.
        const long v = long(rng() % 13) - 6;
        if (nonzero && v == 0) continue;
        switch (rng() % 4) {
        // A quotient such as (-3/4) with the divisor in 2..4; its exact text is left empty for the
        // caller to copy from the typed one.
        case 0: return {"(" + std::to_string(v) + "/" + std::to_string(2 + rng() % 3) + ")", ""};
        // A half such as -3.5 with exact "-3+-1/2", which is -7/2; v = 0 gives 0.5 and "0+1/2".
        case 1: return {std::to_string(v) + ".5", std::to_string(v) + "+" + (v < 0 ? "-1/2" : "1/2")};
        default: return {std::to_string(v), std::to_string(v)};
        }
    }
}

TEST(MatrixListingsOracle, SolveGivesAllTheRoots) {
    Rng rng = oracle::rngFor(7706);
    Claims claims;
    // A root line is x or x followed by a digit, then " = " and the rest.
    const std::regex rootLine(R"(^\s*(x|x\d) = (.*)$)");
    const int rounds = 90 * oracle::sweepSize();
    for (int round = 0; round < rounds; round++) {
        const Mode mode = kModes[rng() % 2];
        const int precision = drawPrecision(rng);
        // Degree 1..3, and only the leading coefficient must be nonzero.
        const int degree = 1 + int(rng() % 3);
        std::string typed, gp;
        std::vector<std::string> gpCoefficients;
        for (int power = degree; power >= 0; power--) {
            oracle::TypedCell c = randomCoefficient(rng, power == degree);
            if (c.exact.empty()) c.exact = c.typed;
            // decimals as the shown ones are read: exactly
            if (c.typed.find('.') != std::string::npos) c.exact = "(" + oracle::exactDecimals(c.typed) + ")";
            // Integer zeros below the leading term are left out of both texts.
            if (c.typed == "0" && power != degree) continue;
            const std::string x = power == 0 ? "" : power == 1 ? "x" : "x^" + std::to_string(power);
            const bool negative = c.typed[0] == '-';
            // "+" goes only between terms and before non-negative coefficients: 2, -3 and 1 give
            // "2x^2-3x+1" and gp "+(2)*x^2+(-3)*x+(1)".
            typed += (typed.empty() || negative ? "" : "+") + c.typed + x;
            gp += "+(" + c.exact + ")" + (x.empty() ? "" : "*" + x);
        }
        oracle::Session session;
        session.enter(mode, precision);
        const std::string line = "solve(" + typed + "==0)";
        const std::string answer = session.type(line);
        const std::string label = sessionLabel(line, mode, precision);
        std::vector<std::string> roots;
        for (const std::string &shown : oracle::textLines(answer)) {
            std::smatch m;
            if (!std::regex_match(shown, m, rootLine)) continue;
            std::string value = m[2];
            // a root shown with its derivation ends with " = " and its value
            const size_t last = value.rfind(" = ");
            // A line "x1 = a = b" keeps only the final value b.
            if (last != std::string::npos) value = value.substr(last + 3);
            roots.push_back(value);
        }
        // Exactly as many root lines as the degree are required.
        ASSERT_EQ(roots.size(), size_t(degree)) << label << "\n" << answer;
        std::string product = "1";
        // Builds the product of x - root over the shown roots.
        for (const std::string &r : roots) product += "*(x-(" + gpValue(r) + "))";
        claims.setup("P = " + gp);
        const std::string rootList = [&] {
            std::string t;
            for (const std::string &r : roots) t += r + "; ";
            return t;
        }();
        // pollead(P) times the product, expanded, must match P coefficient by coefficient. The
        // bound grows with the cube of P's largest coefficient, and the 10^-900 leaves room for
        // gp's real rounding even in fraction mode.
        claims.claim(label + " roots " + rootList,
                     "md(Vec(pollead(P) * (" + product + ")) - Vec(P)) <= " +
                         tolerance(mode == Mode::Fraction, precision, "10^4 * md(Vec(P))^3") + " + 10^-900");
    }
    claims.check();
}

TEST(MatrixListingsOracle, MultipolynItemsSumToThePolynomial) {
    Rng rng = oracle::rngFor(7707);
    Claims claims;
    const char *const kNames[] = {"x", "y", "z"};
    const int rounds = 60 * oracle::sweepSize();
    for (int round = 0; round < rounds; round++) {
        std::string typed, gp;
        // 1..5 terms, each with a coefficient in -5..5 and zero allowed.
        const size_t termCount = 1 + rng() % 5;
        for (size_t t = 0; t < termCount; t++) {
            const long c = long(rng() % 11) - 5;
            std::string monomial;
            for (const char *name : kNames) {
                // Each variable gets an exponent 0..2, so a term may be a constant.
                const unsigned e = unsigned(rng() % 3);
                if (e == 0) continue;
                monomial += std::string("*") + name + (e > 1 ? "^" + std::to_string(e) : "");
            }
            const std::string coefficient = std::to_string(c);
            // For example, coefficient -2 with x^2 and z gives "-2*x^2*z" typed and "+(-2)*x^2*z"
            // for gp.
            typed += (typed.empty() || c < 0 ? "" : "+") + coefficient + monomial;
            gp += "+(" + coefficient + ")" + monomial;
        }
        oracle::Session session;
        session.enter(kModes[rng() % 2], 8);
        const std::string line = "multipolyn_items(" + typed + ")";
        const std::string answer = session.type(line);
        const std::vector<std::string> lines = oracle::textLines(answer);
        std::string sum = "0";
        // Items are the non-empty lines after "into items>" up to the first line starting with
        // "---".
        bool inItems = false;
        for (const std::string &l : lines) {
            if (l.starts_with("into items>")) {
                inItems = true;
                continue;
            }
            if (!inItems || l.empty()) continue;
            if (l.starts_with("---")) break;
            sum += "+(" + gpValue(l) + ")";
        }
        // Repeated monomials can cancel, as in 3*x-3*x, or all coefficients may be 0; only then
        // may the answer say it is no polynomial.
        if (answer.find("NOT a polynomial") != std::string::npos) {
            // only a polynomial whose terms all cancel may be no polynomial
            claims.claim(line + " says no polynomial", gp + " == 0");
            continue;
        }
        // Compared with == and no tolerance.
        claims.claim(line + " items sum", sum + " == " + gp);
    }
    claims.check();
}

namespace {

struct Program {
    std::vector<std::vector<int>> a;  // rows of a x <= b
    // b holds one right side per row of a; c holds the objective's coefficients.
    std::vector<int> b, c;
    bool maximise = true;
};

std::string linearText(const std::vector<int> &k, bool fractions) {
    std::string out;
    for (size_t j = 0; j < k.size(); j++) {
        // With fractions, odd k shows as k/2 and even k as the integer k/2: [3,4,-1] gives
        // "+3/2x_1+2x_2-1/2x_3"; without fractions it gives "+3x_1+4x_2-1x_3".
        const std::string v = fractions && k[j] % 2 ? std::to_string(k[j]) + "/2" : std::to_string(fractions ? k[j] / 2 : k[j]);
        out += (k[j] < 0 ? "" : "+") + v + "x_" + std::to_string(j + 1);
    }
    return out;
}

// For example, [3,4,-1] gives "[3,4,-1]".
std::string gpVector(const std::vector<int> &k, bool fractions) {
    std::string out = "[";
    for (size_t j = 0; j < k.size(); j++)
        out += (j ? "," : "") + std::to_string(k[j]) + (fractions && k[j] % 2 ? "/2" : "");
    return out + "]";
}

}  // namespace

TEST(MatrixListingsOracle, LinearProgramsAgreeWithGlpsol) {
    Rng rng = oracle::rngFor(7708);
    Claims claims;
    const std::regex valueForm(R"((\w+) = ([^,]+))");
    const int rounds = 40 * oracle::sweepSize();
    int solved = 0;
    for (int round = 0; round < rounds; round++) {
        Program p;
        const size_t n = 1 + rng() % 3, m = 1 + rng() % 3;
        // pick is inclusive at both ends: pick(-3, 6) has ten values.
        auto pick = [&](int lo, int hi) { return lo + int(rng() % uint64_t(hi - lo + 1)); };
        for (size_t j = 0; j < n; j++) p.c.push_back(pick(-3, 6));
        // bounded adds x_1 + ... + x_n <= a bound, which keeps the region bounded; degenerate
        // makes about half the right sides 0.
        const bool bounded = rng() % 3 != 0, degenerate = rng() % 3 == 0;
        for (size_t i = 0; i < m; i++) {
            std::vector<int> row;
            for (size_t j = 0; j < n; j++) row.push_back(pick(-2, 5));
            p.a.push_back(row);
            // Every right side is at least 0, so x = 0 is always feasible and no round is
            // infeasible.
            p.b.push_back(degenerate && rng() % 2 ? 0 : pick(1, 12));
        }
        if (bounded) {
            p.a.push_back(std::vector<int>(n, 1));
            p.b.push_back(pick(1, 15));
        }
        p.maximise = rng() % 2;
        const Mode mode = kModes[rng() % 2];
        const int precision = drawPrecision(rng);
        const bool fraction = mode == Mode::Fraction;
        // in fraction mode the objective's coefficients are halves
        std::string typed = std::string(p.maximise ? "max" : "min") + " z=" + linearText(p.c, fraction);
        for (size_t i = 0; i < p.a.size(); i++)
            typed += "," + linearText(p.a[i], false) + "<=" + std::to_string(p.b[i]);
        typed += ";";
        oracle::Session session;
        session.enter(mode, precision);
        const std::string answer = session.type(typed);
        const std::string label = sessionLabel(typed, mode, precision);
        // glpsol's verdict and optimum
        std::ostringstream lp;
        // Each term is written as a sign and a magnitude, and halves become doubles: 3 prints as
        // 1.5.
        auto terms = [&](const std::vector<int> &k, bool halves) {
            for (size_t j = 0; j < k.size(); j++)
                lp << (k[j] < 0 ? " - " : " + ") << std::abs(k[j]) / (halves ? 2.0 : 1.0) << " x" << j + 1;
        };
        // In this LP format glpsol gives each variable a lower bound of zero unless told
        // otherwise.
        lp << (p.maximise ? "Maximize" : "Minimize") << "\n obj:";
        terms(p.c, fraction);
        lp << "\nSubject To\n";
        for (size_t i = 0; i < p.a.size(); i++) {
            lp << " c" << i + 1 << ":";
            terms(p.a[i], false);
            lp << " <= " << p.b[i] << "\n";
        }
        lp << "End\n";
        bool unbounded = false;
        std::string optimum;
        for (const std::string &l : oracle::runProgramLines("glpsol -o /dev/stdout --lp", lp.str())) {
            // a problem whose zero point is feasible and whose dual is not is unbounded
            if (l.find("UNBOUNDED") != std::string::npos || l.find("NO DUAL FEASIBLE") != std::string::npos)
                unbounded = true;
            // The value is read from "Objective:" lines as the text after "= " up to the next
            // space.
            if (l.rfind("Objective:", 0) == 0) {
                const size_t eq = l.find("= ");
                optimum = l.substr(eq + 2, l.find(' ', eq + 2) - eq - 2);
            }
        }
        // When the calculator says unbounded, glpsol must agree; nothing more is checked for that
        // round.
        if (answer.find("unbounded") != std::string::npos) {
            EXPECT_TRUE(unbounded) << label << " says unbounded, glpsol does not\n" << answer;
            continue;
        }
        ASSERT_FALSE(unbounded) << label << ": glpsol finds it unbounded\n" << answer;
        // The last "When " line lists the point's values, and the line after it gives z.
        const size_t when = answer.rfind("When ");
        ASSERT_NE(when, std::string::npos) << label << "\n" << answer;
        const std::vector<std::string> tail = oracle::textLines(answer.substr(when));
        ASSERT_GE(tail.size(), 2u) << label << "\n" << answer;
        // A variable not named in the listing counts as 0; names outside x_1..x_n are ignored.
        std::vector<std::string> x(n, "0");
        for (std::sregex_iterator it(tail[0].begin(), tail[0].end(), valueForm), end; it != end; ++it) {
            const std::string name = (*it)[1];
            if (name.starts_with("x_")) {
                const size_t j = size_t(std::stoul(name.substr(2)));
                if (j >= 1 && j <= n) x[j - 1] = (*it)[2];
            }
        }
        ASSERT_TRUE(tail[1].starts_with("z = ")) << label << "\n" << answer;
        const std::string z = gpValue(tail[1].substr(4));
        std::string point = "[";
        for (size_t j = 0; j < n; j++) point += (j ? "," : "") + gpValue(x[j]);
        point += "]~";
        // X is a column vector, so C * X is a number; in fraction mode C is halved to match the
        // typed objective.
        claims.setup("X = " + point + "; C = " + gpVector(p.c, false) + (fraction ? "/2" : ""));
        // Scale 100 gives, at precision 8, a bound of 101 * 10^-6.
        const std::string tol = tolerance(fraction, precision, "100");
        for (size_t i = 0; i < p.a.size(); i++)
            claims.claim(label + " constraint " + std::to_string(i + 1),
                         gpVector(p.a[i], false) + " * X <= " + std::to_string(p.b[i]) + " + " + tol);
        // Appending 0 keeps vecmin defined, and the check then asks only that no coordinate fall
        // below -tol.
        claims.claim(label + " point >= 0", "vecmin(concat(X~, [0])) >= -" + tol);
        claims.claim(label + " z is the objective at the point", "abs(C * X - (" + z + ")) <= " + tol);
        // glpsol prints its optimum rounded, so agreement is required only to 10^-6.
        claims.claim(label + " z is glpsol's optimum " + optimum, "abs(" + z + " - (" + optimum + ")) <= 10^-6");
        solved++;
    }
    // More than a third of the rounds must reach a solved point.
    EXPECT_GT(solved, rounds / 3);
    claims.check();
}
