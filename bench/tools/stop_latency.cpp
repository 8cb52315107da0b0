// How long a stop takes to be answered on each road, measured as the window asks for one: a
// worker thread computes the typed line of the calculator, and the stop is requested from
// another thread once the line has run for a while. Each road is stopped three times; the
// median and the largest wait are printed, with the answer (which must be "Stopped."), and the
// process's heap in use after the road's lines (glibc's counters), which the line's end should
// have brought back near where it started. Then heavy lines run to their end, each followed by
// what the process holds.
//   bench_stop_latency [milliseconds before the stop, default 300] [one line to stop instead]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Calculator.h"
#include "entry/line_entry.h"
#include "heavy_lines.h"
#include "kscript.h"
#include "stop_request.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The process's resident set (Linux), which the heap's freed pages leave when they go back.
double residentMegabytes() {
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    unsigned long pages = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? double(resident) * 4096.0 / double(1 << 20) : 0;
}

double heapMegabytes() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / double(1 << 20);
#else
    return 0;
#endif
}

struct Road {
    const char *what;
    std::string mode, modeOff;
    std::string typed; // empty: the endless script
};

} // namespace

int main(int argc, char **argv) {
    const int delay = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    std::vector<Road> roads = {
        {"prime stepping: nextprime(10^100000)", "", "", "nextprime(10^100000)"},
        {"the sieve: Primes(4000000000,false)", "", "", "Primes(4000000000,false)"},
        {"a factor search", "", "", "factorise(30000000000000000000000003787000000000000000000000010163227)"},
        {"a polynomial chain of 2000 factors", ":mode polyn", ":mode polyn=off", productChain(2000)},
        {"a polynomial chain of 20000 factors", ":mode polyn", ":mode polyn=off", productChain(20000)},
        {"an exact matrix inverse (100 x 100)", "", "", "inv(" + matrixLiteral(100, 9876543211) + ")"},
        {"a limit", "", "", "lim(((x+1)^2000*(x+3)^2000*(x+5)^1000*(x+7)^500-1)/((x+2)^5499),x,0)"},
        {"a product of 2,000,000-digit numbers", "", "", "(10^999999+1)*(10^999999+3)"},
        {"an endless script", "", "", ""},
    };
    if (argc > 2) roads = {{"the line given", "", "", argv[2]}};
    Calculator calculator;
    calculator.setOperatorChars();
    auto line = [&](const std::string &typed) { return answerInputLine(typed, calculator); };
    line("1+2");
    std::printf("%-42s %9s %9s  %-10s %s\n", "road", "median s", "max s", "heap MB", "answer");
    std::printf("%-42s %9s %9s  %-10.1f\n", "(start)", "", "", heapMegabytes());
    for (const Road &road : roads) {
        if (!road.mode.empty()) line(road.mode);
        std::vector<double> waits;
        std::string answer;
        for (int round = 0; round < 3; round++) {
            std::thread worker([&] {
                if (road.typed.empty()) {
                    const int status = kscriptInterpret(calculator, "var i = 0; while (true) { i = i + 1; }", nullptr);
                    answer = status == 2 ? "(script ended)" : "(script status " + std::to_string(status) + ")";
                } else {
                    answer = answerInputLine(road.typed, calculator);
                }
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            const auto asked = std::chrono::steady_clock::now();
            requestEngineStop();
            worker.join();
            waits.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
            clearEngineStop();
        }
        if (!road.modeOff.empty()) line(road.modeOff);
        const std::string check = line("1+2");
        std::sort(waits.begin(), waits.end());
        if (answer.size() > 40) answer = answer.substr(0, 40) + "...";
        for (char &c : answer)
            if (c == '\n') c = ' ';
        std::printf("%-42s %9.3f %9.3f  %-10.1f %s%s\n", road.what, waits[1], waits[2], heapMegabytes(),
                    answer.c_str(), check == "3\n>> " ? "" : "  (check line wrong)");
    }
    // Heavy lines run to their end: what the process holds after each.
    if (argc > 2) return 0;
    for (const std::string &heavy :
         {std::string("(10^999999+1)*(10^999999+3)"), productChain(1500), productChain(20000)}) {
        if (heavy[0] == '(' && heavy[1] == 'x') line(":mode polyn");
        const auto start = std::chrono::steady_clock::now();
        line(heavy);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        line(":mode polyn=off");
        std::printf("after %.24s...: %6.2f s, heap %.1f MB, resident %.1f MB\n", heavy.c_str(), seconds,
                    heapMegabytes(), residentMegabytes());
    }
    return 0;
}
