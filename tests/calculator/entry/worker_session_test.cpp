// A session as the window runs one: a single long-lived worker thread answers every line and
// script of one Calculator, and stops are asked for from another thread. What a heavy line
// needed while it ran goes back when it ends (the engine keeps work arrays per thread, and the
// window's worker lives as long as the window), every check line after it answers, and a stop
// ends the line on every road.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "calculator_test_support.h"
#include "held_bytes.h"
#include "heavy_lines.h"
#include "kscript.h"
#include "session_worker.h"
#include "stop_request.h"

namespace {

constexpr size_t kMegabyte = size_t(1) << 20;

class WorkerSession : public ::testing::Test {
  protected:
    void TearDown() override {
        clearEngineStop();
        vm_set_memory_limit(0);
    }

    // The answer of a typed line, computed on the worker.
    std::string line(const std::string &typed) {
        std::string answer;
        worker.run([&] { answer = answerInputLine(typed, calculator); });
        return answer;
    }

    // A script run, printing nowhere a test reads: its status.
    int script(const char *source) {
        int status = -1;
        worker.run([&] {
            FILE *sink = std::tmpfile();
            status = kscriptInterpret(calculator, source, sink);
            if (sink != nullptr) std::fclose(sink);
        });
        return status;
    }

    // The line, asked to stop once it has run `after`: its answer.
    std::string stopped(const std::string &typed, std::chrono::milliseconds after) {
        std::string answer;
        worker.start([&] { answer = answerInputLine(typed, calculator); });
        std::this_thread::sleep_for(after);
        requestEngineStop();
        worker.wait();
        clearEngineStop();
        return answer;
    }

    Calculator calculator;
    SessionWorker worker;
};

// After each heavy line the session holds what it held before, give or take the small work
// arrays a thread keeps warm and what the line's answer left as the last answer; the check
// line answers.
TEST_F(WorkerSession, MemoryGoesBackWhenAHeavyLineEnds) {
    for (const char *warm : {"1+2", ":mode polyn", "(x+1)^3", ":mode polyn=off"}) line(warm);
    ASSERT_EQ(line("B=" + matrixLiteral(24, 1)).substr(0, 14), "input value> [");
    const size_t before = heldBytes();
    const size_t variables = calculator.variables.size();
    struct Heavy {
        const char *what;
        std::function<void()> run;
    };
    const Heavy heavy[] = {
        {"a polynomial chain refused as too big",
         [&] {
             line(":mode polyn");
             EXPECT_EQ(line(productChain(20000)), texts::engineAnswer("Error> The polynomial is too big."));
             line(":mode polyn=off");
         }},
        {"a product of long numbers", [&] { EXPECT_GT(line("(10^299999+1)*(10^299999+3)").size(), 599999u); }},
        {"a stopped prime search",
         [&] {
             EXPECT_EQ(stopped("nextprime(10^100000)", std::chrono::milliseconds(300)), "Stopped.\n>> ");
         }},
        {"a script squaring a number until the memory runs out",
         [&] {
             vm_set_memory_limit(size_t(64) << 20);
             EXPECT_EQ(script("var x = 3; while (true) { x = x * x; }"), 2);
             EXPECT_STREQ(vm_memory_error_text(), "Out of memory.");
             vm_set_memory_limit(0);
         }},
        {"a script making closures until the memory runs out",
         [&] {
             vm_set_memory_limit(size_t(64) << 20);
             EXPECT_EQ(script("var l = []; while (true) { var x = 1; fun f() { return x; } append(l, f); }"), 2);
             vm_set_memory_limit(0);
         }},
        {"a matrix product typed again and again",
         [&] {
             for (int k = 0; k < 50; k++) line("B*B");
             // one temporary for the operation, however often it is typed
             EXPECT_EQ(calculator.variables.size(), variables + 1);
         }},
    };
    for (const Heavy &h : heavy) {
        h.run();
        EXPECT_EQ(line("1+2"), texts::scriptAnswer("3")) << "after " << h.what;
        const size_t after = heldBytes();
        EXPECT_LT(after, before + 8 * kMegabyte) << "after " << h.what << ": " << (after - before) / kMegabyte
                                                 << " MB more than before";
    }
}

// Each road of a line looks at the request while it computes: its answer is "Stopped.", and the
// next line answers. (How soon is measured by bench/tools/stop_latency.cpp, not here.)
TEST_F(WorkerSession, AStopEndsEveryRoad) {
    struct Road {
        const char *what;
        std::string mode, modeOff; // the lines that enter its mode and leave it
        std::string typed;
    };
    const Road roads[] = {
        {"prime stepping", "", "", "nextprime(10^100000)"},
        {"the sieve", "", "", "Primes(4000000000,false)"},
        {"the factor searches", "", "", "factorise(30000000000000000000000003787000000000000000000000010163227)"},
        // (of 11.5 million digits, within the bounds of one result: it is computed, not refused)
        {"a polynomial chain", ":mode polyn", ":mode polyn=off", productChain(2000)},
        {"an exact matrix inverse", "", "", "inv(" + matrixLiteral(100, 9876543211, "123456789") + ")"},
        {"a limit", "", "", "lim(((x+1)^2000*(x+3)^2000*(x+5)^1000*(x+7)^500-1)/((x+2)^5499),x,0)"},
    };
    for (const Road &road : roads) {
        if (!road.mode.empty()) line(road.mode);
        EXPECT_EQ(stopped(road.typed, std::chrono::milliseconds(300)), "Stopped.\n>> ") << road.what;
        if (!road.modeOff.empty()) line(road.modeOff);
        EXPECT_EQ(line("1+2"), texts::scriptAnswer("3")) << "after " << road.what;
    }
    // a script that never ends
    int status = -1;
    worker.start([&] { status = kscriptInterpret(calculator, "var i = 0; while (true) { i = i + 1; }", nullptr); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    requestEngineStop();
    worker.wait();
    clearEngineStop();
    EXPECT_EQ(status, 2);
    EXPECT_EQ(line("1+2"), texts::scriptAnswer("3")) << "after the script";
}

} // namespace
