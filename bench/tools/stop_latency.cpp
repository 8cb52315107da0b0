// How long a stop takes to be answered on each road, measured as the window asks for one: a
// worker thread computes the typed lines of the calculator, the stopped line and those after it
// on one thread as the window's worker does (the engine keeps its caches per thread), and the
// stop is requested from another thread once the line has run for a while. Each road is stopped three times; the
// median and the largest wait are printed, with the answer (which must be "Stopped."), and the
// process's heap in use after the road's lines (glibc's counters), which the line's end should
// have brought back near where it started. After the stops, pi() (and, for the roads whose line
// ends soon, the line itself) must answer what a fresh calculator answers at the same settings:
// a stop leaves nothing half-made. Then heavy lines run to their end, each followed by what the
// process holds.
//   bench_stop_latency [milliseconds before the stop, 0: each road's own] [the roads whose name holds
//   this text, or one line to stop instead]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Calculator.h"
#include "entry/line_entry.h"
#include "heavy_lines.h"
#include "kscript.h"
#include "session_worker.h"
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
    std::vector<std::string> before, after; // the lines that set it up (its mode, a precision) and undo it
    std::string typed;                      // empty: the endless script
    int delay = 300;                        // milliseconds before the stop
    bool repeated = false; // the line ends soon: after the stops it runs whole, as on a fresh calculator
};

// The lines' answers on a fresh calculator with the road's settings.
std::vector<std::string> freshAnswers(const Road &road, const std::vector<std::string> &lines) {
    Calculator fresh;
    fresh.setOperatorChars();
    for (const std::string &line : road.before) answerInputLine(line, fresh);
    std::vector<std::string> answers;
    for (const std::string &line : lines) answers.push_back(answerInputLine(line, fresh));
    return answers;
}

} // namespace

int main(int argc, char **argv) {
    const int delay = argc > 1 ? std::max(0, std::atoi(argv[1])) : 0;
    std::vector<Road> roads = {
        {"prime stepping: nextprime(10^100000)", {}, {}, "nextprime(10^100000)"},
        {"the sieve: Primes(4000000000,false)", {}, {}, "Primes(4000000000,false)"},
        {"the list of Primes(400000000)", {}, {}, "Primes(400000000)", 1500},
        {"a factor search", {}, {}, "factorise(30000000000000000000000003787000000000000000000000010163227)"},
        {"factorise of 10^6 nines", {}, {}, "factorise(" + nines(1000000) + ")", 2000},
        {"Factorise of 10^6 nines", {}, {}, "Factorise(" + nines(1000000) + ")", 2000},
        {"tau of 10^6 nines", {}, {}, "tau(" + nines(1000000) + ")", 2000},
        {"mobius of 10^6 nines", {}, {}, "mobius(" + nines(1000000) + ")", 2000},
        {"biggest_factor of 10^6 nines", {}, {}, "biggest_factor(" + nines(1000000) + ")", 2000},
        {"EulerVarphi of 10^6 nines", {}, {}, "EulerVarphi(" + nines(1000000) + ")", 2000},
        {"a polynomial chain of 2000 factors", {":mode polyn"}, {":mode polyn=off"}, productChain(2000)},
        {"a polynomial chain of 20000 factors", {":mode polyn"}, {":mode polyn=off"}, productChain(20000)},
        {"an exact matrix inverse (100 x 100)", {}, {}, "inv(" + matrixLiteral(100, 9876543211) + ")"},
        {"det of a 250 x 250 of 21 digits", {}, {}, "det(" + matrixLiteral(250, 9876543211, "123456789") + ")", 600},
        {"sort of 300000 numbers", {}, {}, sortLine(300000), 300},
        {"a limit", {}, {}, "lim(((x+1)^2000*(x+3)^2000*(x+5)^1000*(x+7)^500-1)/((x+2)^5499),x,0)"},
        {"a product of 2,000,000-digit numbers", {}, {}, "(10^999999+1)*(10^999999+3)"},
        {"sin(2) at precision 20000", {"setprecision(20000)"}, {"setprecision(8)"}, "sin(2)", 40, true},
        {"pi() at precision 100000", {"setprecision(100000)"}, {"setprecision(8)"}, "pi()", 40, true},
        {"sin(10^100000) at precision 8", {}, {}, "sin(10^100000)", 20, true},
        {"an endless script", {}, {}, ""},
    };
    if (argc > 2) {
        std::vector<Road> named;
        for (const Road &road : roads)
            if (std::string(road.what).find(argv[2]) != std::string::npos) named.push_back(road);
        roads = named.empty() ? std::vector<Road>{{"the line given", {}, {}, argv[2]}} : named;
    }
    Calculator calculator;
    calculator.setOperatorChars();
    // A worker of its own for each stop: the caches a thread keeps start cold, as the line's first
    // run found them (pi's digits, once kept, would answer the constant's roads at once).
    auto worker = std::make_unique<SessionWorker>();
    auto line = [&](const std::string &typed) {
        std::string answer;
        worker->run([&] { answer = answerInputLine(typed, calculator); });
        return answer;
    };
    line("1+2");
    std::printf("%-38s %9s %9s  %-8s %s\n", "road", "median s", "max s", "heap MB", "answer");
    std::printf("%-38s %9s %9s  %-8.1f\n", "(start)", "", "", heapMegabytes());
    for (Road &road : roads) {
        if (delay > 0) road.delay = delay;
        for (const std::string &typed : road.before) line(typed);
        std::vector<double> waits;
        std::string answer;
        for (int round = 0; round < 3; round++) {
            worker = std::make_unique<SessionWorker>();
            worker->start([&] {
                if (road.typed.empty()) {
                    const int status = kscriptInterpret(calculator, "var i = 0; while (true) { i = i + 1; }", nullptr);
                    answer = status == 2 ? "(script ended)" : "(script status " + std::to_string(status) + ")";
                } else {
                    answer = answerInputLine(road.typed, calculator);
                }
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(road.delay));
            const auto asked = std::chrono::steady_clock::now();
            requestEngineStop();
            worker->wait();
            waits.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
            clearEngineStop();
        }
        // What the line leaves behind: pi() (and the line, when it ends soon) as on a fresh calculator.
        std::vector<std::string> probes = {"pi()"};
        if (road.repeated) probes.push_back(road.typed);
        std::vector<std::string> after;
        for (const std::string &probe : probes) after.push_back(line(probe));
        const bool same = after == freshAnswers(road, probes);
        for (const std::string &typed : road.after) line(typed);
        const std::string check = line("1+2");
        std::sort(waits.begin(), waits.end());
        if (answer.size() > 30) answer = answer.substr(0, 30) + "...";
        for (char &c : answer)
            if (c == '\n') c = ' ';
        std::printf("%-38s %9.3f %9.3f  %-8.1f %s%s%s\n", road.what, waits[1], waits[2], heapMegabytes(),
                    answer.c_str(), same ? "" : "  (differs from a fresh calculator)",
                    check == "3\n>> " ? "" : "  (check line wrong)");
        std::fflush(stdout);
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
