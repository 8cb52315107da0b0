// One linear program typed at a fresh calculator, as a person would type it: the calculator made,
// fraction mode set (left in the default decimals when "decimal" follows the size), the
// benchmark's program of operands.h (of the size given, 30 variables unless given, of the kind
// of numbers given, integers unless given) typed as one
// line and its answer (every tableau, 1.2 MB at 30) written to the
// file named by the first argument. bench/compare-gp times this whole
// process beside glpsol's, which reads the same program and writes its report.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../operands.h"
#include "Calculator.h"
#include "entry/line_entry.h"

int main(int argc, char **argv) {
    const int size = argc >= 3 ? std::atoi(argv[2]) : BenchProgram::kSize;
    bool decimals = false, usage = argc < 2 || size < 1 || size > BenchProgram::kLargest;
    BenchProgram::Kind kind = BenchProgram::Kind::Integers;
    for (int k = 3; k < argc; k++) {
        if (std::string(argv[k]) == "decimal") decimals = true;
        else if (!BenchProgram::kindOf(argv[k], kind)) usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "usage: bench_lp_line <answer file> [variables [decimal] [integers|fractions|decimals]]\n");
        return 2;
    }
    Calculator calculator;
    if (!decimals) answerInputLine(":mode fraction", calculator);
    const std::string answer = answerInputLine("max z=" + BenchProgram(size, kind).engineText(), calculator);
    FILE *out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    const bool written = std::fwrite(answer.data(), 1, answer.size(), out) == answer.size();
    return std::fclose(out) == 0 && written ? 0 : 1;
}
