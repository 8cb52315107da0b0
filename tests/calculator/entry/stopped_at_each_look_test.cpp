// Lines stopped at each of their moments: a counted request lets a line pass its first k - 1
// looks and stops it at the k-th, for every k of a short line and a spread of them on a long
// one. Each run is a process of its own, forked from the test's, so that none inherits what
// another run made or left (run alone, the test finds every cache, table and static of the
// engine cold where the stop lands). After the stop the row's probes must answer, byte for byte, what they answer on a fresh calculator
// that was given the row's setup alone (or the setup and the line, where the line ended before
// its k-th look).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "stopped_runs.h"

namespace {

#ifndef _WIN32

using stops::kScriptLine;
using stops::kStopped;
using stops::Row;

// Each look of a line of up to KAVLO_STOP_LOOKS (6) looks, a spread of as many over a longer one.
std::vector<uint64_t> looksToStopAt(uint64_t n) {
    const char *wide = std::getenv("KAVLO_STOP_LOOKS");
    return stops::looksToStopAt(n, wide != nullptr ? std::strtoull(wide, nullptr, 10) : 6);
}

// Lines that raise a cache, a table or a value on first use, with probes that read it after.
const std::vector<Row> &rows() {
    static const std::vector<Row> table = {
        {"pi past its stored digits", {"setprecision(12000)"}, "pi()", {"pi()", "sin(2)", "setprecision(30)", "pi()"}},
        {"e past its stored digits", {"setprecision(12000)"}, "exp(1)", {"exp(1)", "setprecision(30)", "exp(1)"}},
        {"ln2 past its stored digits", {"setprecision(12000)"}, "ln(2)", {"ln(2)", "ln(10)", "ln(3)"}},
        {"ln10 past its stored digits", {"setprecision(12000)"}, "ln(10)", {"ln(10)", "ln(2)", "log(7)"}},
        {"sine reduced by pi", {"setprecision(6000)"}, "sin(10^40)", {"pi()", "sin(10^40)", "cos(3)"}},
        {"a long product's transforms", {}, "3^300000-3^299999", {"7^50000 mod 1000003", "2^100"}},
        {"decimal conversion's powers of ten", {}, "2^400000", {"3^150000", "2^100"}},
        {"factorial", {}, "factorial(20000)", {"factorial(30)", "binom(60,30)", "factorial(3000)"}},
        {"binomial", {}, "binom(40000,20000)", {"binom(60,30)", "factorial(25)"}},
        {"prime table", {}, "Primes(3000000)", {"p(1000)", "index_of_prime(7919)", "goldbach(1000)", "Primes(30)", "p(5)"}},
        {"prime table grown", {"Primes(1000)"}, "Primes(3000000)", {"p(100)", "p(1000)", "index_of_prime(7919)"}},
        {"the table of a goldbach search", {"Primes(1000)"}, "goldbach(3000000)", {"p(100)", "p(1000)", "index_of_prime(997)"}},
        {"the table of a factorial", {"Primes(1000)"}, "factorial(30000)", {"p(100)", "p(1000)"}},
        {"prime count", {"Primes(100)"}, "list_pi_x(1,300000)", {"p(10)", "list_pi_x(1,30)"}},
        {"next prime", {}, "nextprime(10^200)", {"nextprime(100)", "isprime(2^61-1)", "prevprime(1000)"}},
        {"goldbach", {}, "goldbach(200000)", {"goldbach(100)", "p(20)"}},
        {"factorisation", {}, "factorise(2^128+1)", {"factorise(1001)", "tau(360)", "EulerVarphi(360)"}},
        {"an inverse's answer variable", {"A=[1,2,3;4,5,6;7,8,10]"}, "inv(A)", {"_inv_A", "inv(A)", "det(A)"}},
        {"an inverse of a new matrix", {"A=[1,2,3;4,5,6;7,8,10]", "inv(A)"}, "inv([2,1,0;1,3,1;0,1,4])", {"_inv_A", "A"}},
        {"a matrix assigned", {}, "B=[1,2,3;4,5,6;7,8,10]", {"B", "det(B)"}},
        {"a matrix power", {"B=[1,2;3,4]"}, "B^40", {"B", "B^2"}},
        {"a matrix product", {"B=[1,2;3,4]", "C=[5;6]"}, "B*C", {"C", "B*C"}},
        {"determinant", {}, "det([1,2,3,4;5,6,7,8;9,10,11,13;1,3,5,9])", {"det([2,1;1,3])", "rank([1,2;2,4])"}},
        {"QR", {}, "QR([1,2;3,4])", {"QR([2,0;0,2])", "transpose([1,2;3,4])"}},
        {"polynomial power", {":mode polyn"}, "(x+1)^60", {"(x+1)^3", ":mode polyn=off", "1+2"}},
        {"polynomial gcd", {}, "Gcd((x^3-1)*(x^20+x+1),(x^3-1)*(x^17+2))", {"Gcd(x^2-1,x-1)", "diff(x^3+2x)"}},
        {"polynomial division", {}, "div(x^40-1,x^3+2x+1)", {"div(x^3-1,x-1)", "deg(x^7+x)"}},
        {"polynomials of several variables", {":mode polyn"}, "(x+y+z+1)^8", {"(x+y)^2", "(a+b)^2", ":mode polyn=off", "multipolyn_items()"}},
        {"linear program",
         {},
         "max z=3x_1+2x_2+x_3,x_1+x_2+x_3<=4,x_1+3x_2<=6,2x_1+x_3<=5;",
         {"max z=3x_1+2x_2,x_1+x_2<=4,x_1+3x_2<=6;", ":mode polyn", "(x+1)^2", ":mode polyn=off"}},
        {"linear program's names",
         {},
         "max z=3x_1+2x_2+x_3,x_1+x_2+x_3<=4,x_1+3x_2<=6,2x_1+x_3<=5;",
         {":mode polyn", "(x+1)^2", "(x+y)^2", ":mode polyn=off"}},
        {"script function",
         {"script> fun fact(n) { if (n < 2) return 1; return n * fact(n - 1); }"},
         "script> print fact(300);",
         {"script> print fact(5);", "script> print 1+2;"}},
        {"script class", {}, "script> class P { init(n) { this.n = n; } big() { return this.n * 3; } } var q = P(7); print q.big();",
         {"script> print 1+2;"}},
        {"script power", {"script> var g = 3;"}, "script> print g^20000 - g^19999;", {"script> print g;", "script> print g^5;"}},
        {"symbol variables", {}, "symbol(a:2,b:3)", {"a+b", "multipolyn_items()"}},
        {"series", {}, "sum(1/n^2,n,1,200)", {"sum(n,n,1,10)"}},
        {"continued fraction", {}, "continued_fraction(314159/100000)", {"continued_fraction(3/7)"}},
        {"sort", {}, "sort(5,3,9,1,7,2,8,6,4)", {"sort(3,1,2)"}},
        {"24 game", {}, "eq24(1,2,3,4)", {"eq24(4,4,4,4)"}},
        {"settings", {"setprecision(50)"}, "setprecision(3000)", {"getprecision()", "1/7"}},
        {"fraction mode", {":mode fraction"}, "1/3+1/6+2^300/3^200", {"1/3+1/6", ":mode numerical", "1/3"}},
        // the records a line appends reach the files only when it ends: stopped as the last
        // answer was read from its listing, print3x1Maps had written them, and typed again wrote
        // them twice
        {"the result files", {"Collatz(5)"}, "print3x1Maps(6,7)", {"file> CollatzMaps.txt", "file> CollatzMap.txt"}},
        {"a result file in polyn mode", {":mode polyn", "setprecision(30)"}, "print3x1Maps(6,6)",
         {"print3x1Maps(6,6)", "file> CollatzMaps.txt"}},
        {"a Collatz record", {}, "Collatz(27)", {"Collatz(3)", "file> CollatzMap.txt"}},
    };
    return table;
}

#endif

// A long session of the corpus's lines in a random order, a share of them stopped at a random
// look: every line that ended answers what it answers in a session of the lines that ended
// alone, typed without stops on a fresh calculator. KAVLO_STOP_SESSION sets the session's length.
TEST(StoppedAtEachLook, ALongSessionOfStopsAnswersAsTheLinesThatEnded) {
#ifdef _WIN32
    GTEST_SKIP() << "a run of its own per session needs fork";
#else
    std::vector<std::string> lines;
    for (const Row &row : rows()) {
        if (row.typed.rfind(kScriptLine, 0) == 0) continue; // a stopped script keeps what it assigned
        for (const std::string &typed : row.setup) lines.push_back(typed);
        lines.push_back(row.typed);
        for (const std::string &typed : row.probes) lines.push_back(typed);
    }
    const char *length = std::getenv("KAVLO_STOP_SESSION");
    const size_t count = length != nullptr ? std::strtoull(length, nullptr, 10) : 100;
    const char *seedText = std::getenv("KAVLO_STOP_SEED");
    std::mt19937_64 random(seedText != nullptr ? std::strtoull(seedText, nullptr, 10) : 20261216);
    struct Typed {
        std::string line;
        uint64_t look; // 0: not stopped
    };
    std::vector<Typed> session;
    for (size_t i = 0; i < count; i++) {
        const std::string &line = lines[random() % lines.size()];
        const bool stop = random() % 3 == 0;
        session.push_back({line, stop ? 1 + random() % 300 : 0});
    }
    // the session: each line's answer (stopped or not)
    const std::vector<std::string> answers = stops::forked([&](int fd) {
        Calculator calculator;
        for (const Typed &t : session) {
            if (t.look > 0) requestEngineStopAtLook(t.look);
            stops::sendText(fd, stops::typeLine(t.line, calculator));
            clearEngineStop();
        }
    });
    ASSERT_EQ(answers.size(), session.size()) << "the session crashed";
    std::vector<std::string> ended;
    std::vector<size_t> at;
    for (size_t i = 0; i < session.size(); i++)
        if (answers[i] != kStopped) {
            ended.push_back(session[i].line);
            at.push_back(i);
        }
    const std::vector<std::string> fresh = stops::forked([&](int fd) {
        Calculator calculator;
        for (const std::string &line : ended) stops::sendText(fd, stops::typeLine(line, calculator));
    });
    ASSERT_EQ(fresh.size(), ended.size()) << "the session of the lines that ended crashed";
    for (size_t j = 0; j < ended.size(); j++) {
        std::string before;
        for (size_t i = at[j] >= 3 ? at[j] - 3 : 0; i < at[j]; i++)
            before += "  " + session[i].line + (answers[i] == kStopped ? "  (stopped)\n" : "\n");
        ASSERT_TRUE(answers[at[j]] == fresh[j]) << "line " << at[j] << ": " << ended[j] << "\nafter:\n" << before
                                               << "was: " << stops::shortText(answers[at[j]]) << "\nfresh: " << stops::shortText(fresh[j]);
    }
#endif
}

TEST(StoppedAtEachLook, NothingHalfMadeWhereverTheStopLands) {
#ifdef _WIN32
    GTEST_SKIP() << "a run of its own per stop needs fork";
#else
    const char *only = std::getenv("KAVLO_STOP_ROW");
    std::vector<Row> kept;
    for (const Row &row : rows())
        if (only == nullptr || row.what.find(only) != std::string::npos) kept.push_back(row);
    stops::expectEachStopLeavesNothing(kept, looksToStopAt);
#endif
}

} // namespace
