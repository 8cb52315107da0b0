// Typed lines that keep the engine busy for a while, for the session tests and the stop-latency
// benchmark: a chain of products in polynomial mode, a square matrix of long numbers, a long
// number of many small factors, a long list to sort, and a matrix whose inverse is long.
#pragma once

#include <cstdint>
#include <string>

// (x+1)*(x+2)*...*(x+factors)
inline std::string productChain(int factors) {
    std::string chain;
    for (int k = 1; k <= factors; k++) chain += (k > 1 ? "*(x+" : "(x+") + std::to_string(k) + ")";
    return chain;
}

// An n x n matrix whose numbers grow with `scale`, each followed by the digits `tail`.
inline std::string matrixLiteral(int n, int64_t scale, const std::string &tail = "") {
    std::string literal = "[";
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            literal += std::to_string(((i * 37 + j * j * 11 + i * j) % 201 - 100) * scale + i - j) + tail +
                       (j + 1 < n ? "," : i + 1 < n ? ";" : "]");
    return literal;
}

// The number of n nines, 10^n - 1: its many small factors keep the trial division busy.
inline std::string nines(size_t n) { return std::string(n, '9'); }

// sort of `count` numbers of up to seven digits, in no order.
inline std::string sortLine(int count) {
    std::string line = "sort(";
    uint64_t x = 12345;
    for (int k = 0; k < count; k++) {
        x = (x * 1103515245 + 12345) % 2147483648;
        line += (k > 0 ? "," : "") + std::to_string(x % 9999991);
    }
    return line + ")";
}

// An n x n matrix of matrixLiteral's numbers whose diagonal outweighs the rest of its row:
// invertible, its inverse's cells fractions of hundreds of digits.
inline std::string invertibleMatrixLiteral(int n) {
    std::string literal = "[";
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            literal += std::to_string((i * 37 + j * j * 11 + i * j) % 201 - 100 + (i == j ? 1000 : 0)) +
                       (j + 1 < n ? "," : i + 1 < n ? ";" : "]");
    return literal;
}
