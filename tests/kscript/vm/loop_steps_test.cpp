// The run loop takes the steps that loops repeat (a local's short integer met by another's or a
// constant's, then an assignment, a jump back, or a branch on the answer) as one. Seeded random
// loops whose counters and sums cross the end of the machine words, change type, switch the
// engine to fractions and run out of their budget must print, fail and leave the engine's last
// answer exactly as with every step taken one by one.
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "script_test_support.h"
#include "stop_request.h"

namespace {

template <size_t N> const char *pick(std::mt19937_64 &random, const char *const (&choices)[N]) {
    return choices[random() % N];
}
const char *pick(std::mt19937_64 &random, std::initializer_list<const char *> choices) {
    return choices.begin()[random() % choices.size()];
}

// A function with one loop (a for or a while) over a counter, a body that sums and counts, and
// a call of it.
std::string random_loop(std::mt19937_64 &random) {
    static const char *const STARTS[] = {"0",   "1", "-3", "10", "281474976710640", "-281474976710640",
                                         "2.5", "0d"};
    static const char *const BOUNDS[] = {"10",     "0",   "-5", "n", "281474976710660", "-281474976710650",
                                         "\"12\"", "12d", "m"};
    static const char *const TESTS[] = {"<", "<=", ">", ">=", "!=", "=="};
    static const char *const STEPS[] = {"+ 1", "- 1", "+ 3", "- 2", "* 2", "+ m", "- n"};
    static const char *const SUMS[] = {"+", "-", "*"};
    static const char *const SUM_STARTS[] = {"0", "1", "0d", "\"7\"", "140737488355328"};
    static const char *const EXTRAS[] = {"",
                                         " if (s > m) t = t + 1;",
                                         " if (i == 5) setmode(1);",
                                         " if (i == 4) setmode(0);",
                                         " if (t <= i) t = t * 2; else t = t - i;",
                                         " if (i != 7 and s >= 0) t = t + 1;"};
    const std::string start = pick(random, STARTS);
    const std::string test = std::string("i ") + pick(random, TESTS) + " " + pick(random, BOUNDS);
    const std::string step = std::string("i = i ") + pick(random, STEPS);
    const std::string body = std::string("s = s ") + pick(random, SUMS) + " i;" + pick(random, EXTRAS);
    std::string loop = random() % 2 == 0
                           ? "for (var i = " + start + "; " + test + "; " + step + ") { " + body + " }"
                           : "var i = " + start + "; while (" + test + ") { " + body + " " + step + "; }";
    return std::string("fun f(n, m) { var s = ") + pick(random, SUM_STARTS) + "; var t = 1; " + loop +
           " return s + t; } println f(" + std::to_string(static_cast<int>(random() % 20) - 5) + ", " +
           std::to_string(static_cast<int>(random() % 9)) + ");";
}

// A loop that ends by itself, counting up or down to a bound a few steps away (given as a word,
// a text, a double or a local), whose body is one step of arithmetic or more: without a budget,
// the quick forms take a loop of one step's body turn by turn without a dispatch.
std::string random_finite_loop(std::mt19937_64 &random) {
    static const int64_t STARTS[] = {0, 1, -3, 10, 281474976710640, -281474976710650, 140737488355320};
    static const char *const TERMS[] = {"i", "3", "n", "-2"};
    static const char *const SUMS[] = {"+", "-", "*"};
    static const char *const SUM_STARTS[] = {"0", "1", "7", "0d", "\"7\"", "140737488355328"};
    static const char *const EXTRAS[] = {"", "", "", " t = t + 1;", " if (i == 5) t = 0d;"};
    const int64_t start = STARTS[random() % std::size(STARTS)];
    const bool up = random() % 2 == 0;
    const int64_t bound =
        up ? start + static_cast<int64_t>(random() % 40) : start - static_cast<int64_t>(random() % 40);
    std::string boundText = std::to_string(bound);
    switch (random() % 4) {
    case 0:
        boundText = "\"" + boundText + "\"";
        break;
    case 1:
        // a double holds a bound this far out only roughly: the loop would run on for millions of turns
        if (start > -1000 && start < 1000) boundText += "d";
        break;
    case 2:
        boundText = "b";
        break;
    default:
        break;
    }
    const std::string test =
        std::string("i ") + (up ? pick(random, {"<", "<="}) : pick(random, {">", ">="})) + " " + boundText;
    const std::string step =
        std::string("i = i ") + (up ? pick(random, {"+ 1", "+ 3"}) : pick(random, {"- 1", "- 2"}));
    const std::string body =
        std::string("s = s ") + pick(random, SUMS) + " " + pick(random, TERMS) + ";" + pick(random, EXTRAS);
    const std::string start_text = std::to_string(start);
    std::string loop =
        random() % 3 != 0 ? "for (var i = " + start_text + "; " + test + "; " + step + ") " + body
                          : "var i = " + start_text + "; while (" + test + ") { " + body + " " + step + "; }";
    return "fun f(n) { var b = " + std::to_string(bound) + "; var s = " + pick(random, SUM_STARTS) +
           "; var t = 1; " + loop + " return s + t; } println f(" + std::to_string(random() % 7) + ");";
}

class LoopStepsTest : public ScriptRunTest {
  protected:
    void TearDown() override {
        vm_set_quick_forms(true);
        vm_set_run_budget(0);
        ScriptRunTest::TearDown();
    }
    // What the run printed and reported, and the engine's last answer and mode after it.
    std::string outcome(const std::string &source, bool quick) {
        vm_set_quick_forms(quick);
        engine.setMode(0);
        engine.setResult("none");
        ScriptOutcome o = run(source);
        return std::to_string(o.status) + "|" + o.out + "|" + o.err + "|" + engine.getResult() + "|" +
               std::to_string(engine.getMode());
    }
};

TEST_F(LoopStepsTest, LoopsGiveWhatTheStepsOneByOneGive) {
    std::mt19937_64 random(97);
    vm_set_run_budget(3000); // loops that never end end alike
    for (int i = 0; i < 600; ++i) {
        const std::string source = random_loop(random);
        ASSERT_EQ(outcome(source, true), outcome(source, false)) << source;
    }
}

TEST_F(LoopStepsTest, LoopsThatEndGiveWhatTheStepsOneByOneGive) {
    std::mt19937_64 random(89);
    for (int i = 0; i < 600; ++i) {
        const std::string source = random_finite_loop(random);
        ASSERT_EQ(outcome(source, true), outcome(source, false)) << source;
    }
}

// A loop whose turns the run loop takes without a dispatch still ends at a stop request.
TEST_F(LoopStepsTest, AStopEndsALoopTakenTurnByTurn) {
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        requestEngineStop();
    });
    const ScriptOutcome outcome =
        run("fun f() { var s = 0; for (var i = 0; i < 1; i = i + 0) s = s + 1; return s; } println f();");
    stopper.join();
    clearEngineStop();
    EXPECT_EQ(outcome.status, VM_RUNTIME_ERROR);
    EXPECT_EQ(outcome.err.rfind("Stopped.\n", 0), 0u) << outcome.err;
}

// The same site taken quick and then with operands that are no longer short integers, and a
// counter that leaves the words in the middle of a loop.
TEST_F(LoopStepsTest, ASiteMadeQuickTakesOtherOperandsStepByStep) {
    const Transcript rows[] = {
        {"fun f(x) { var s = 0; for (var i = 0; i < 3; i = i + 1) s = s + x; return s; } println f(2), "
         "f(\"2.5\");",
         "6\n7.5\n"},
        {"var s = 0; for (var i = 281474976710654; i <= 281474976710656; i = i + 1) s = s + 1; println s;",
         "3\n"},
        {"fun f() { var s = 0; var i = 0; while (i < 5) { s = s + i; i = i + 1; if (i == 3) i = \"4\"; } "
         "return s; } "
         "println f();",
         "7\n"},
    };
    for (const Transcript &row : rows) {
        const ScriptOutcome quick = run(row.source);
        vm_set_quick_forms(false);
        const ScriptOutcome slow = run(row.source);
        vm_set_quick_forms(true);
        EXPECT_EQ(quick, slow) << row.source;
        EXPECT_EQ(quick.out, row.printed) << row.source;
    }
}

// Loops over lists: items read at a counter (numbers among them, which read as texts), items
// compared, natives of lists and texts called at every turn, loops inside loops and inside
// recursion, and the errors met on the way; taken quick or one step at a time alike.
TEST_F(LoopStepsTest, ListWalksGiveWhatTheStepsOneByOneGive) {
    const struct {
        const char *source;
        int status;
        const char *printed;
        const char *error; // the first line of the report
    } rows[] = {
        {"var l = [1, 2.5d, \"x\", nil]; var p = Primes(10); for (var i = 0; i < 4; i = i + 1) { println l[i]; "
         "println p[i]; }",
         0, "1\n2\n0\n3\nx\n5\nnil\n7\n", ""},
        {"var s = 0; for (var i = 0; i < 3; i = i + 1) for (var j = 0; j < 4; j = j + 1) s = s + i * j; "
         "var c = 0; for (var i = 0; i < 4; i = i + 1) for (var j = 0; j < i; j = j + 1) c = c + 1; println s, c;",
         0, "18\n6\n", ""},
        {"fun f(n) { var t = 0; for (var i = 0; i < n; i = i + 1) t = t + f(i); return t + 1; } println f(5);", 0,
         "32\n", ""},
        {"var a = [\"1.0\", \"1\", \"01\", \"x\", \"-∞\"]; for (var i = 0; i < 5; i = i + 1) println a[i] == \"1\", "
         "a[i] == a[i], a[i] < \"2\";",
         // -∞ equals itself (it was below itself, so not equal)
         0, "true\ntrue\ntrue\ntrue\ntrue\ntrue\ntrue\ntrue\ntrue\nfalse\ntrue\nfalse\nfalse\ntrue\ntrue\n", ""},
        {"fun w(s) { var l = []; for (var i = 0; i < length(s); i = i + 1) append(l, ith_char(s, i)); var r = []; "
         "for (var i = size(l) - 1; i >= 0; i = i - 1) append(r, l[i]); return r; } println w(\"ab中9\");",
         0, "[9, \xAD, \xB8, \xE4, b, a]\n", ""}, // bytes, as ith_char reads the text
        {"var l = [1]; for (var i = 0; i < 3; i = i + 1) println l[i];", 2, "1\n", "List index out of range"},
        {"var l = [1, 2]; for (var i = 0; i < 2; i = i + 1) { println l[i]; l = \"ab\"; }", 2, "1\n",
         "Invalid type to index into."},
        {"var x = 5; for (var i = 0; i < 2; i = i + 1) append(x, i);", 2, "", "cannot append item to non-list variable."},
        {"var l = []; for (var i = 0; i < 3; i = i + 1) { append(l, i); size(l); } println l, size(l) + 1;", 0,
         "[0, 1, 2]\n4\n", ""},
    };
    for (const auto &row : rows) {
        vm_init();
        const ScriptOutcome quick = run(row.source);
        vm_init();
        vm_set_quick_forms(false);
        const ScriptOutcome slow = run(row.source);
        vm_set_quick_forms(true);
        EXPECT_EQ(quick, slow) << row.source;
        EXPECT_EQ(quick.status, row.status) << row.source;
        EXPECT_EQ(quick.out, row.printed) << row.source;
        EXPECT_EQ(quick.err.substr(0, quick.err.find('\n')), row.error) << row.source;
    }
}

} // namespace
