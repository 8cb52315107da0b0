// Prints the benchmark operand of a length and seed (bench/compare-bc feeds it to bc), or with
// "lp" the benchmark's linear program in the CPLEX LP format (bench/compare-gp gives it to
// glpsol).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../operands.h"

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "lp") == 0) {
        const std::string lp = BenchProgram().cplexText();
        std::fwrite(lp.data(), 1, lp.size(), stdout);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_operands <digits> <seed> | bench_operands lp\n");
        return 2;
    }
    std::string s = randomDigits(std::strtoul(argv[1], nullptr, 10), unsigned(std::strtoul(argv[2], nullptr, 10)));
    std::fwrite(s.data(), 1, s.size(), stdout);
    return 0;
}
