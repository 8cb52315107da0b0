// What the matrix oracle tests share: random cells as a user types them (with their exact
// values for gp), the matrices an answer shows, and the check of each shown cell in gp.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Calculator.h"
#include "entry/line_entry.h"
#include "oracle/oracle_support.h"

namespace oracle {

// A cell as typed and as gp reads it exactly: an integer, a/b, a|b or a decimal, zeros and
// negatives among them.
struct TypedCell {
    std::string typed, exact;
};

inline TypedCell randomTypedCell(Rng &rng, bool quotients = true) {
    const long num = long(rng() % 19) - 9, den = 2 + long(rng() % 11);
    const std::string n = std::to_string(num), d = std::to_string(den);
    switch (quotients ? rng() % 5 : rng() % 3) {
    case 0:
    case 1: return {n, n};
    case 2: {
        const std::string digits = std::to_string(rng() % 1000);
        const std::string tail = std::string(3 - digits.size(), '0') + digits;
        const std::string sign = rng() % 2 ? "-" : "";
        const std::string whole = std::to_string(rng() % 4);
        return {sign + whole + "." + tail, sign + "(" + whole + tail + "/1000)"};
    }
    case 3: return {n + "/" + d, "(" + n + "/" + d + ")"};
    default: return {n + "|" + d, "(" + n + "/" + d + ")"};
    }
}

// A square matrix of random cells: the literal typed and gp's exact matrix.
struct TypedMatrix {
    std::string literal, gp;
};

inline TypedMatrix randomTypedMatrix(Rng &rng, size_t n, bool quotients = true) {
    TypedMatrix m{"[", "Mat(["}; // Mat: gp reads [x] as a vector
    for (size_t i = 0; i < n; i++)
        for (size_t j = 0; j < n; j++) {
            const TypedCell c = randomTypedCell(rng, quotients);
            const char *sep = j + 1 < n ? "," : i + 1 < n ? ";" : "]";
            m.literal += c.typed + sep;
            m.gp += c.exact + sep;
        }
    m.gp += ")";
    return m;
}

// A session typed line by line, as the terminal hands the lines over.
struct MatrixSession {
    Calculator calculator;
    MatrixSession() { calculator.setOperatorChars(); }
    std::string type(const std::string &line) {
        calculator.clearAnswerStreams();
        return answerInputLine(line, calculator);
    }
};

// The matrices an answer shows, in order: each a block of rows of tab-ended cells, blocks
// apart by an empty line or a line that is no row.
using ShownMatrix = std::vector<std::vector<std::string>>;
inline std::vector<ShownMatrix> shownMatrices(const std::string &answer) {
    std::vector<ShownMatrix> blocks;
    bool open = false;
    size_t at = 0;
    while (at < answer.size()) {
        size_t end = answer.find('\n', at);
        if (end == std::string::npos) end = answer.size();
        const std::string line = answer.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line.back() != '\t') {
            open = false;
            continue;
        }
        if (!open) blocks.emplace_back();
        open = true;
        std::vector<std::string> row;
        for (size_t from = 0; from < line.size();) {
            const size_t tab = line.find('\t', from);
            row.push_back(line.substr(from, tab - from));
            from = tab + 1;
        }
        blocks.back().push_back(row);
    }
    return blocks;
}

// Shown cells against their true values in one run of gp. A cell is right when it is the value
// itself, or when it shows the precision's decimals and lies within half a unit of the last.
struct CellCases {
    std::vector<std::string> labels;
    // (a true value computed in reals is the shown one when they agree far past its decimals)
    std::string program = "default(colors, \"no\"); chk(t, v, d) = if(t == v || abs(t - v) < 10^-(d + 30), 2,"
                          " abs(t - v) <= 5 / 10^(d + 1), 1, 0);\n";
    std::vector<bool> needPrecision;

    // A gp statement the checks after it read (a matrix computed once, the working precision).
    void setup(const std::string &statement) { program += statement + ";\n"; }

    // `truth` is a gp expression of the true value, exact where it is rational. `fractions`: the
    // cell may be an exact fraction with the bar whatever the mode (solve's elimination computes
    // in fractions, so a cell it finds exact shows 1|2 beside decimals); it must be the value.
    void add(const std::string &label, const std::string &cell, const std::string &truth, int precision,
             bool fractions = false) {
        labels.push_back(label + " shows " + cell);
        if (const size_t bar = cell.find('|'); fractions && bar != std::string::npos) {
            const size_t top = cell[0] == '-' ? 1 : 0;
            const std::string numerator = cell.substr(top, bar - top), denominator = cell.substr(bar + 1);
            const auto digits = [](const std::string &t) {
                return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
            };
            needPrecision.push_back(true);
            if (!digits(numerator) || !digits(denominator) || denominator.find_first_not_of('0') == std::string::npos) {
                program += "print(-1);\n";
                return;
            }
            program += "print(chk(" + cell.substr(0, bar) + "/" + denominator + ", " + truth + ", " +
                       std::to_string(precision) + "));\n";
            return;
        }
        size_t point = cell.find('.');
        const size_t decimals = point == std::string::npos ? 0 : cell.size() - point - 1;
        needPrecision.push_back(decimals != size_t(precision));
        if (cell.empty() || cell.find_first_not_of("0123456789.-") != std::string::npos) {
            program += "print(-1);\n";
            return;
        }
        std::string exact = cell;
        if (point != std::string::npos)
            exact = "(" + cell.substr(0, point) + cell.substr(point + 1) + ")/10^" + std::to_string(decimals);
        program += "print(chk(" + exact + ", " + truth + ", " + std::to_string(decimals) + "));\n";
    }

    // A shown matrix against the gp matrix `truth`, cell by cell.
    void addMatrix(const std::string &label, const ShownMatrix &shown, const std::string &truth, size_t n,
                   int precision) {
        ASSERT_EQ(shown.size(), n) << label;
        for (size_t i = 0; i < n; i++) {
            ASSERT_EQ(shown[i].size(), n) << label;
            for (size_t j = 0; j < n; j++)
                add(label + " cell " + std::to_string(i + 1) + "," + std::to_string(j + 1), shown[i][j],
                    "(" + truth + ")[" + std::to_string(i + 1) + "," + std::to_string(j + 1) + "]", precision);
        }
    }

    void check() const {
        const std::vector<std::string> lines = runGp(program);
        ASSERT_EQ(lines.size(), labels.size()) << (lines.empty() ? "gp gave no answer" : lines.back());
        for (size_t i = 0; i < lines.size(); i++) {
            EXPECT_NE(lines[i], "-1") << "no number: " << labels[i];
            EXPECT_NE(lines[i], "0") << "a wrong decimal: " << labels[i];
            if (lines[i] == "1") {
                EXPECT_FALSE(needPrecision[i]) << "a rounded cell without the precision's decimals: " << labels[i];
            }
        }
    }
};

}  // namespace oracle
