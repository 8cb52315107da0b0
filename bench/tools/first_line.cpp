// One long line typed twice at a fresh calculator: for each time, the CPU seconds it took and the
// fresh pages it touched (minor faults: each a page the system zeroed, of 4 KB or, in the transforms'
// arrays, of 2 MB) and the process's peak resident memory after it, beside the answer's length.
// The line is longTypedLine(k) of operands.h for a digit k, or the text given. The first line of a
// size should cost what the second does; the pages say how much memory it newly needed.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../operands.h"
#include "Calculator.h"
#include "entry/line_entry.h"

namespace {

struct Usage {
    double cpu;
    long faults, peakKB;
};

Usage usage() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return {seconds(u.ru_utime) + seconds(u.ru_stime), u.ru_minflt, u.ru_maxrss};
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_first_line <0..4 | line>\n");
        return 2;
    }
    const std::string arg = argv[1];
    const std::string line = arg.size() == 1 && arg[0] >= '0' && arg[0] <= '4' ? longTypedLine(arg[0] - '0') : arg;
    Calculator calculator;
    calculator.setOperatorChars();
    std::printf("before cpu %9.6f s  fresh pages %7ld  peak %7.1f MB\n", usage().cpu, usage().faults,
                double(usage().peakKB) / 1024);
    for (const char *which : {"first", "second"}) {
        const Usage before = usage();
        const std::string answer = answerInputLine(line, calculator);
        const Usage after = usage();
        std::printf("%-6s cpu %9.6f s  fresh pages %7ld  peak %7.1f MB  answer %zu chars\n", which,
                    after.cpu - before.cpu, after.faults - before.faults, double(after.peakKB) / 1024, answer.size());
    }
    return 0;
}
