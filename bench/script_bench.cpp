// The script language end to end: compile and run of programs whose arithmetic goes through
// the engine, and of programs that build and read texts. bench/compare-scripts runs the same
// programs in python3, Lua and bc.
#include <benchmark/benchmark.h>

#include <string>

#include "BigNumber.h"
#include "kscript.h"

namespace {

// Recursive calls and short integers.
const char *const FIB = "fun fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); } print fib(%N%);";
// A loop that makes two new numbers every turn.
const char *const LOOP_SUM =
    "fun sum(n) { var s = 0; for (var i = 1; i <= n; i = i + 1) s = s + i; return s; } print sum(%N%);";
// A number text grown digit by digit to n digits.
const char *const STRING_BUILDING = "fun build(n) { var s = 1; for (var i = 1; i < n; i = i + 1) s = s * 10 "
                                    "+ 7; return s; } print build(%N%) @ 1000;";
// A product of long integers grown by a short factor at every step: n!.
const char *const FACTORIAL_LOOP = "fun fact(n) { var p = 1; for (var i = 1; i <= n; i = i + 1) p = p * i; "
                                   "return p; } print fact(%N%) @ 1000000007;";

// A text grown by a short piece at every step, as scripts build their output.
const char *const TEXT_BUILDING =
    "fun build(n) { var s = \"\"; for (var i = 0; i < n; i = i + 1) s = s + \"ab\"; return length(s); } "
    "print build(%N%);";
// A text of digits read character by character: the sum of its digits.
const char *const TEXT_WALK = "fun walk(s) { var n = length(s); var t = 0; for (var i = 0; i < n; i = i + 1) "
                              "t = t + ith_char(s, i); return t; } print walk(\"%D%\");";
// A text taken apart into the list of its characters, which is counted, reversed and compared
// with its reverse item by item. The text and the function are defined once, as the peers
// define theirs before the call they time.
const char *const LIST_WALK = "fun walk(s) { var n = length(s); var l = [];"
                              "  for (var i = 0; i < n; i = i + 1) append(l, ith_char(s, i));"
                              "  var c = size(l); var sixes = 0;"
                              "  for (var i = 0; i < c; i = i + 1) if (l[i] == \"6\") sixes = sixes + 1;"
                              "  var r = []; for (var i = c - 1; i >= 0; i = i - 1) append(r, l[i]);"
                              "  var same = 0; for (var i = 0; i < c; i = i + 1) if (l[i] == r[i]) same = same + 1;"
                              "  return sixes * 100000 + same; } var d = \"%D%\";";
const char *const LIST_WALK_CALL = "print walk(d);";

std::string with_argument(const char *program, int64_t n) {
    std::string source = program;
    source.replace(source.find("%N%"), 3, std::to_string(n));
    return source;
}

// The digits 0 to 9 over and over, n of them.
std::string digits(int64_t n) {
    std::string text;
    for (int64_t i = 0; i < n; ++i) text += static_cast<char>('0' + i % 10);
    return text;
}

// The last digits of the squares 0, 1, 4, 9, ..., n of them: a text that differs from its reverse.
std::string square_digits(int64_t n) {
    std::string text;
    for (int64_t i = 0; i < n; ++i) text += static_cast<char>('0' + i * i % 10);
    return text;
}

// The source run at every iteration, after the definitions of `setup` were run once.
void run_source(benchmark::State &state, const std::string &source, const std::string &expected,
                const std::string &setup = "") {
    BigNumber engine;
    vm_init();
    if (vm_interpret(&engine, setup.c_str()) != VM_OK) state.SkipWithError("the definitions failed");
    for (auto _ : state) {
        if (vm_interpret(&engine, source.c_str()) != VM_OK) state.SkipWithError("the script failed");
    }
    if (std::string(vm_print_result_text()) != expected) state.SkipWithError("wrong answer");
    vm_free();
}

void run_script(benchmark::State &state, const char *program, const char *expected) {
    run_source(state, with_argument(program, state.range(0)), expected);
}

void BM_ScriptFib(benchmark::State &state) {
    run_script(state, FIB, "75025");
}
BENCHMARK(BM_ScriptFib)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_ScriptLoopSum(benchmark::State &state) {
    run_script(state, LOOP_SUM, "500000500000");
}
BENCHMARK(BM_ScriptLoopSum)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ScriptStringBuilding(benchmark::State &state) {
    run_script(state, STRING_BUILDING, "777");
}
BENCHMARK(BM_ScriptStringBuilding)->Arg(5000)->Unit(benchmark::kMillisecond);

// n! modulo 10^9 + 7, the answer the program prints.
std::string factorial_residue(int64_t n) {
    constexpr uint64_t MODULUS = 1000000007;
    uint64_t r = 1;
    for (int64_t i = 2; i <= n; ++i) r = r * static_cast<uint64_t>(i) % MODULUS;
    return std::to_string(r);
}

void BM_ScriptFactorialLoop(benchmark::State &state) {
    run_script(state, FACTORIAL_LOOP, factorial_residue(state.range(0)).c_str());
}
BENCHMARK(BM_ScriptFactorialLoop)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace

void BM_ScriptTextBuilding(benchmark::State &state) {
    // "ab", then "ab+ab", ...: the first piece joins the empty text as it is.
    run_source(state, with_argument(TEXT_BUILDING, state.range(0)), std::to_string(3 * state.range(0) - 1));
}
BENCHMARK(BM_ScriptTextBuilding)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScriptTextWalk(benchmark::State &state) {
    std::string source = TEXT_WALK;
    source.replace(source.find("%D%"), 3, digits(state.range(0)));
    run_source(state, source, std::to_string(state.range(0) / 10 * 45));
}
BENCHMARK(BM_ScriptTextWalk)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScriptListWalk(benchmark::State &state) {
    std::string source = LIST_WALK;
    const std::string text = square_digits(state.range(0));
    source.replace(source.find("%D%"), 3, text);
    int64_t sixes = 0;
    int64_t same = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        sixes += text[i] == '6';
        same += text[i] == text[text.size() - 1 - i];
    }
    run_source(state, LIST_WALK_CALL, std::to_string(sixes * 100000 + same), source);
}
BENCHMARK(BM_ScriptListWalk)->Arg(20000)->Unit(benchmark::kMillisecond);
