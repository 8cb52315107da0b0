// Deterministic operands shared by the benchmarks and bench/compare-bc, so that both
// time the very same numbers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

inline std::string randomDigits(size_t n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::string s(n, '0');
    for (auto &c : s) c = char('0' + rng() % 10);
    if (n) s[0] = '7';
    return s;
}

// The long lines typed into a fresh calculator, the first of their size in the process: a product
// of two 500,000-digit numbers, 2^1600000, 40000!, 80000! and the gcd of two 250,000-digit numbers.
inline std::string longTypedLine(int64_t which) {
    switch (which) {
    case 0: return randomDigits(500000, 41) + "*" + randomDigits(500000, 42);
    case 1: return "2^1600000";
    case 2: return "40000!";
    case 3: return "80000!";
    default: return "gcd(" + randomDigits(250000, 43) + "," + randomDigits(250000, 44) + ")";
    }
}

// The sequence x = (1103515245 x + 12345) mod 2^31 from x = 1 that the matrix benchmarks draw
// their cells from, each draw (x >> 16) mod m; bench/compare-gp builds the same cells in gp.
struct BenchSequence {
    uint64_t x = 1;
    int64_t next(uint64_t modulus) {
        x = (x * 1103515245u + 12345u) % 2147483648u;
        return int64_t((x >> 16) % modulus);
    }
};

// The n x n matrix of the long-cell benchmarks in row order: cell k is randomDigits(digits,
// seed + k), negative when k is a multiple of 3.
inline std::vector<std::string> longCells(size_t n, size_t digits, unsigned seed) {
    std::vector<std::string> cells(n * n);
    for (size_t k = 0; k < n * n; k++) cells[k] = (k % 3 == 0 ? "-" : "") + randomDigits(digits, seed + unsigned(k));
    return cells;
}

// The same as a literal "[a,b;c,d]", which the engine and gp read alike.
inline std::string longCellLiteral(size_t n, size_t digits, unsigned seed) {
    const std::vector<std::string> cells = longCells(n, digits, seed);
    std::string literal = "[";
    for (size_t k = 0; k < cells.size(); k++) literal += cells[k] + (k + 1 == cells.size() ? "]" : (k + 1) % n == 0 ? ";" : ",");
    return literal;
}

// The linear programs of the simplex benchmarks: n variables and n constraints a x <= b with
// a heavy diagonal, so that most variables enter the basis (19 pivots at n = 30). Their numbers
// come from the sequence x = (1103515245 x + 12345) mod 2^31 from x = 1, each (x >> 16) reduced:
// the objective's coefficients 1..9, then row by row the coefficients (10..19 on the diagonal,
// 0..3 elsewhere) and the bound 50..99.
struct BenchProgram {
    static constexpr int kSize = 30;
    static constexpr int kLargest = 1000; // the tools' bound on a size given
    // The same numbers as integers, or each divided: by 1 to 4 (by its row and column) and
    // typed as a reduced fraction, or by 10 where row and column differ in parity and typed
    // as a decimal.
    enum class Kind { Integers, Fractions, Decimals };
    int n;
    Kind kind = Kind::Integers;
    std::vector<int> c, a, b; // a row by row
    explicit BenchProgram(int size = kSize, Kind kind = Kind::Integers)
        : n(size), kind(kind), c(size_t(size)), a(size_t(size) * size_t(size)), b(size_t(size)) {
        uint64_t x = 1;
        auto next = [&x](int modulus) {
            x = (x * 1103515245u + 12345u) % 2147483648u;
            return int((x >> 16) % uint64_t(modulus));
        };
        for (int &cj : c) cj = 1 + next(9);
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) at(i, j) = i == j ? 10 + next(10) : next(4);
            b[size_t(i)] = 50 + next(50);
        }
    }
    // Kind from its name ("integers", "fractions", "decimals"); false for another name.
    static bool kindOf(const std::string &name, Kind &kind) {
        const char *names[] = {"integers", "fractions", "decimals"};
        for (int k = 0; k < 3; k++)
            if (name == names[k]) return kind = Kind(k), true;
        return false;
    }
    int &at(int i, int j) { return a[size_t(i) * size_t(n) + size_t(j)]; }
    int at(int i, int j) const { return a[size_t(i) * size_t(n) + size_t(j)]; }
    // The divisor of the number at row i, column j (row n the objective, column n the bound).
    int divisor(int i, int j) const {
        if (kind == Kind::Fractions) return 1 + (i + j) % 4;
        if (kind == Kind::Decimals) return (i + j) % 2 ? 10 : 1;
        return 1;
    }
    // v / divisor(i, j) as typed to the engine, or for glpsol (a decimal of 15 digits).
    std::string number(int v, int i, int j, bool forGlpsol = false) const {
        int q = divisor(i, j), p = v;
        if (forGlpsol && q != 1) {
            char text[40];
            std::snprintf(text, sizeof text, "%.15g", double(p) / q);
            return text;
        }
        if (kind == Kind::Decimals && q == 10)
            return p % 10 == 0 ? std::to_string(p / 10) : std::to_string(p / 10) + "." + std::to_string(p % 10);
        for (int g = q; g > 1; g--)
            if (p % g == 0 && q % g == 0) p /= g, q /= g;
        return q == 1 ? std::to_string(p) : std::to_string(p) + "|" + std::to_string(q);
    }
    // "3x_1+...+5x_30,14x_1+...<=81,...;" as typed after "max z=" (zero terms left out).
    std::string engineText() const {
        std::string t;
        for (int j = 0; j < n; j++)
            t += (j ? "+" : "") + number(c[size_t(j)], n, j) + "x_" + std::to_string(j + 1);
        for (int i = 0; i < n; i++) {
            std::string row;
            for (int j = 0; j < n; j++)
                if (at(i, j))
                    row += (row.empty() ? "" : "+") + number(at(i, j), i, j) + "x_" + std::to_string(j + 1);
            t += "," + row + "<=" + number(b[size_t(i)], i, n);
        }
        return t + ";";
    }
    // The same program in the CPLEX LP format that glpsol reads.
    std::string cplexText() const {
        std::string t = "Maximize\n obj:";
        for (int j = 0; j < n; j++) t += " + " + number(c[size_t(j)], n, j, true) + " x" + std::to_string(j + 1);
        t += "\nSubject To\n";
        for (int i = 0; i < n; i++) {
            t += " c" + std::to_string(i + 1) + ":";
            for (int j = 0; j < n; j++)
                if (at(i, j)) t += " + " + number(at(i, j), i, j, true) + " x" + std::to_string(j + 1);
            t += " <= " + number(b[size_t(i)], i, n, true) + "\n";
        }
        return t + "End\n";
    }
};

// Polynomials of the polynomial benchmarks, rebuilt by bench/compare-gp with the same formulas.
struct BenchPolynomials {
    // sum over k = 0..degree of ((k^3 + b k + c) mod 97 mod 7 - 3) x^k: small coefficients;
    // `times` between a coefficient and its power ("*" gives a text that gp reads too).
    static std::string patterned(int degree, int b, int c, const char *times = "") {
        std::string text;
        for (int64_t k = degree; k >= 0; k--) {
            int coefficient = int((k * k * k + b * k + c) % 97 % 7 - 3);
            if (coefficient == 0) continue;
            if (!text.empty() && coefficient > 0) text += "+";
            text += std::to_string(coefficient) + times + "x^" + std::to_string(k);
        }
        return text;
    }
    // sum over k = 0..degree of ((k^3 + b k + c) mod 1999 - 999) x^k: coefficients of three
    // digits, spread as random ones are (gp builds the same with the same formula).
    static std::string wide(int degree, int b, int c, const char *times = "") {
        std::string text;
        for (int64_t k = degree; k >= 0; k--) {
            int coefficient = int((k * k * k + b * k + c) % 1999 - 999);
            if (coefficient == 0) continue;
            if (!text.empty() && coefficient > 0) text += "+";
            text += std::to_string(coefficient) + times + "x^" + std::to_string(k);
        }
        return text;
    }
    // (x+1)*(x+1)*... with n factors.
    static std::string chain(int n) {
        std::string text = "(x+1)";
        for (int k = 1; k < n; k++) text += "*(x+1)";
        return text;
    }
};
