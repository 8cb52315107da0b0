// The rank and the reduced row echelon form of a matrix of rational cells by residues: the
// roads of the rank and of the general solution that print no step. Each prime (below 10^9 for
// the rank, below 2^26 for the reduced form, whose long cells and values go through a prime
// basis) gives the echelon form modulo that prime in word operations; the exact values are
// joined once from their residues, as the determinant and the inverse are (exact.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace matrix_exact {

// Word products (eliminations, reductions and joins of residues) that one road may spend,
// about ten seconds of arithmetic, and the bits of exact values it may hold at once (128 MB).
// A matrix beyond either is refused before the work starts.
constexpr double kMaxResidueWork = 4294967296.0; // 2^32
constexpr double kMaxResidueBits = 1073741824.0; // 2^30

enum class ResidueRoad {
    Done,
    NotNumbers, // a cell is not a number in a form the road reads: the steps must take it
    TooMuchWork,
};

// The rank of the rows x cols cells in row order. Numbers are read as the elimination reads
// them: integers and fractions n|d, and a/b and decimals, which it reduces first.
ResidueRoad rankByResidues(const std::vector<std::string> &cells, size_t rows, size_t cols, uint64_t &rank);

// The reduced row echelon form, as Gauss-Jordan steps on exact fractions leave it: `pivots`
// the 0-based columns that received a pivot, `reduced` every cell's reduced fraction text.
// A cell no step touches keeps its text, so the road takes cells written as the steps write
// their values (reduced fraction texts; a/b and decimals, which the steps reduce before
// their first operation), and integers over 1 ("3|1", "0|1": the fraction forms of solve in
// fraction mode) only in a row that the steps surely rewrite: a row not zero in value with no
// cell written "1". NotNumbers for any other matrix.
ResidueRoad reducedEchelonByResidues(const std::vector<std::string> &cells, size_t rows, size_t cols,
                                     std::vector<size_t> &pivots, std::vector<std::string> &reduced);

} // namespace matrix_exact
