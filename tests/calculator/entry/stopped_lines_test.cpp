// Lines stopped part-way, as the window stops them: one worker thread answers every line of the
// session (the engine keeps its caches per thread, as long as the window's worker lives), and the
// stop comes from another thread at several moments of the line. Each stop is answered soon and
// said ("Stopped."), and nothing it cut short is left half-made: afterwards pi() at the line's
// precision, and the line itself where it ends soon, answer what a fresh calculator answers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "calculator_test_support.h"
#include "heavy_lines.h"
#include "kscript.h"
#include "session_worker.h"
#include "stop_request.h"

namespace {

// How long a stop may take to be answered here: a Release build answers within half a second;
// the sanitizers and wine under a loaded machine are given room.
#if defined(__SANITIZE_ADDRESS__) || defined(_WIN32)
constexpr double kStopAnsweredWithin = 5.0;
#else
constexpr double kStopAnsweredWithin = 2.0;
#endif

constexpr char kStopped[] = "Stopped.\n>> ";

struct Stop {
    std::string answer;
    double seconds = 0; // from the request to the answer
};

class StoppedLines : public ::testing::Test {
  protected:
    void TearDown() override { clearEngineStop(); }

    std::string line(const std::string &typed) {
        std::string answer;
        worker->run([&] { answer = answerInputLine(typed, calculator); });
        return answer;
    }

    Stop stopped(const std::string &typed, int milliseconds) {
        Stop stop;
        worker->start([&] { stop.answer = answerInputLine(typed, calculator); });
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        const auto asked = std::chrono::steady_clock::now();
        requestEngineStop();
        worker->wait();
        stop.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        clearEngineStop();
        return stop;
    }

    // A worker of its own for each moment a line is stopped at: the caches a thread keeps start
    // cold, as the line's first run found them (the lines typed after a stop warm them).
    void newWorker() { worker = std::make_unique<SessionWorker>(); }

    Calculator calculator;
    std::unique_ptr<SessionWorker> worker = std::make_unique<SessionWorker>();
};

// The answers of the lines on a fresh calculator set up by `setup`, on a thread of its own: its
// caches are made anew, by no line that was stopped.
std::vector<std::string> freshAnswers(const std::vector<std::string> &setup, const std::vector<std::string> &lines) {
    std::vector<std::string> answers;
    std::thread([&] {
        Calculator fresh;
        for (const std::string &typed : setup) answerInputLine(typed, fresh);
        for (const std::string &typed : lines) answers.push_back(answerInputLine(typed, fresh));
    }).join();
    return answers;
}

struct Road {
    const char *what;
    std::vector<std::string> setup, undo; // the lines before (a precision) and after
    std::string typed;
    bool endsSoon; // whole, the line ends in seconds: it is typed again after the stops
};

// Each road's line stopped at three moments, then pi() (and the line again) as on a fresh
// calculator. A line that ends soon may have ended before its stop: its answer is then its own.
// (The engine's own tests stop each cache's series alone, without the line's renewal after it.)
TEST_F(StoppedLines, NothingAStopCutShortIsLeftHalfMade) {
    const Road roads[] = {
        // pi past its stored decimals, for the angle's reduction: a stopped series once left pi
        // 0 for the session, and the next sine divided by it (a crash)
        {"sin(2) at precision 20000", {"setprecision(20000)"}, {"setprecision(8)"}, "sin(2)", true},
        {"pi() at precision 100000", {"setprecision(100000)"}, {"setprecision(8)"}, "pi()", true},
        {"sin(10^100000)", {}, {}, "sin(10^100000)", true},
        // trial division over the limbs of a number of a million digits (the sweep of the small
        // primes on binary words ends it within a second: stopped, or its answer)
        {"factorise", {}, {}, "factorise(" + nines(1000000) + ")", true},
        {"Factorise", {}, {}, "Factorise(" + nines(1000000) + ")", true},
        {"tau", {}, {}, "tau(" + nines(1000000) + ")", true},
        {"mobius", {}, {}, "mobius(" + nines(1000000) + ")", true},
        {"biggest_factor", {}, {}, "biggest_factor(" + nines(1000000) + ")", true},
        {"EulerVarphi", {}, {}, "EulerVarphi(" + nines(1000000) + ")", true},
        // the list of 21 million primes, shown only in part
        {"Primes", {}, {}, "Primes(400000000)", false},
        {"det", {}, {}, "det(" + matrixLiteral(250, 9876543211, "123456789") + ")", false},
        {"sort", {}, {}, sortLine(300000), false},
    };
    for (const Road &road : roads) {
        for (const std::string &typed : road.setup) line(typed);
        std::vector<std::string> probes = {"pi()"};
        if (road.endsSoon) probes.push_back(road.typed);
        const std::vector<std::string> fresh = freshAnswers(road.setup, probes);
        for (int milliseconds : {20, 150, 600}) {
            newWorker();
            const Stop stop = stopped(road.typed, milliseconds);
            if (!road.endsSoon || stop.answer != fresh.back()) {
                EXPECT_EQ(stop.answer.substr(0, 200), kStopped) << road.what << " at " << milliseconds << " ms";
            }
            EXPECT_LT(stop.seconds, kStopAnsweredWithin) << road.what << " at " << milliseconds << " ms";
            for (size_t k = 0; k < probes.size(); k++)
                EXPECT_TRUE(line(probes[k]) == fresh[k]) << road.what << " at " << milliseconds << " ms: " << probes[k];
        }
        for (const std::string &typed : road.undo) line(typed);
        EXPECT_EQ(line("1+2"), texts::scriptAnswer("3")) << "after " << road.what;
    }
}

} // namespace
