// Prints the benchmark operand of a length and seed (bench/compare-bc feeds it to bc), with
// "lp [n [kind]]" the benchmark's linear program of n variables (30 unless given; kind
// integers, fractions or decimals, see BenchProgram) in the CPLEX LP
// format (bench/compare-gp gives it to glpsol), with "matrix" the literal of a matrix of long
// cells (bench/compare-gp gives it to gp).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../operands.h"

int main(int argc, char **argv) {
    if (argc >= 2 && argc <= 4 && std::strcmp(argv[1], "lp") == 0) {
        const int size = argc >= 3 ? std::atoi(argv[2]) : BenchProgram::kSize;
        BenchProgram::Kind kind = BenchProgram::Kind::Integers;
        if (size < 1 || size > BenchProgram::kLargest || (argc == 4 && !BenchProgram::kindOf(argv[3], kind))) return 2;
        const std::string lp = BenchProgram(size, kind).cplexText();
        std::fwrite(lp.data(), 1, lp.size(), stdout);
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "matrix") == 0) {
        const std::string m = longCellLiteral(std::strtoul(argv[2], nullptr, 10), std::strtoul(argv[3], nullptr, 10),
                                              unsigned(std::strtoul(argv[4], nullptr, 10)));
        std::fwrite(m.data(), 1, m.size(), stdout);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_operands <digits> <seed> | bench_operands lp [n [kind]] | "
                             "bench_operands matrix <rows> <digits> <seed>\n");
        return 2;
    }
    std::string s = randomDigits(std::strtoul(argv[1], nullptr, 10), unsigned(std::strtoul(argv[2], nullptr, 10)));
    std::fwrite(s.data(), 1, s.size(), stdout);
    return 0;
}
