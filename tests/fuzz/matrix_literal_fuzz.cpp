// fuzz-links: kavlo_engine
// Arbitrary text as a matrix literal through both readers (the text split at line ends
// gives the continuation lines), and the matrices built from what they read through the
// determinant and the inverse in both modes, and through the rank and the general solution
// on both roads of elimination: every input must end without a crash, a hang or a sanitizer
// report, and the road of residues must answer what the printed steps answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "matrix/matrix.h"

namespace {

// The rank alone and the solution without steps (modes 0 and 2) against the steps (modes 3
// and 1, whose answers end with theirs), wherever neither refuses.
void compareRoads(const KV_Matrix &m) {
    std::ostringstream quiet, steps;
    KV_Matrix reduced = m;
    const uint64_t rank = matrix_rank(m, quiet), stepRank = row_echelon_steps(reduced, steps, 0);
    if (rank != kNoRank && stepRank != kNoRank) fuzz::require(rank == stepRank, "rank of the roads");
    for (auto [fast, slow] : {std::pair{0, 3}, std::pair{2, 1}}) {
        KV_Matrix a = m, b = m;
        std::ostringstream outA, outB;
        uint64_t rankA = 0, rankAb = 0, stepRankA = 0, stepRankAb = 0;
        std::vector<std::string> x, y;
        const uint64_t p = gauss_eliminate_steps(a, "A", "x", "b", rankA, rankAb, x, outA, fast);
        const uint64_t q = gauss_eliminate_steps(b, "A", "x", "b", stepRankA, stepRankAb, y, outB, slow);
        if (p == kNoRank || q == kNoRank) continue;
        const std::string shown = outA.str(), printed = outB.str();
        fuzz::require(p == q && rankA == stepRankA && rankAb == stepRankAb && x == y && a == b,
                      "solution of the roads");
        fuzz::require(printed.size() >= shown.size() && printed.compare(printed.size() - shown.size(), shown.size(),
                                                                        shown) == 0,
                      "answer of the roads");
    }
}

void exercise(KV_Matrix m) {
    if (m.rows > 6 || m.cols > 6) return;  // bounded work a case
    for (int32_t mode : {0, 1}) {
        setMatrixMode(mode);
        KV_Matrix copy = m;
        copy.determinant();
        std::ostringstream why;
        copy.inverse(why);
        (void)(m * m.transposeMatrix());
    }
    compareRoads(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The matrix operations report shape failures and singular matrices on standard output.
    static const bool quiet = (std::cout.rdbuf(nullptr), true);
    (void)quiet;
    if (size > 2048) return 0;
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::vector<std::vector<std::string>> rows;
    std::string normalised;
    int32_t rowCount = 0, colCount = 0;
    size_t next = 1;
    splitMatrixRows(rows, lines[0], normalised, rowCount, colCount, lines, next);
    if (rowCount >= 0 && colCount >= 0) exercise(KV_Matrix(rows, uint64_t(rowCount), uint64_t(colCount)));

    std::string name, literal;
    uint64_t r = 0, c = 0;
    std::vector<std::string> list;
    if (parseMatrixAssignment("M=" + text, name, literal, r, c, list, rows) == 2) {
        // the matrix of the assignment is that of the rows read, as wide as the widest or the first
        const KV_Matrix first(rows, r, rows.empty() ? 0 : rows[0].size());
        if (!(matrixOfAssignment("M=" + text, false) == KV_Matrix(rows, r, c)) ||
            !(matrixOfAssignment("M=" + text, true) == first))
            std::abort();
        exercise(first);
    }
    return 0;
}
