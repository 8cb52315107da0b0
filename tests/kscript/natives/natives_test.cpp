// The natives: every name with the answers of its calls, the argument counts that answer fixed
// defaults, values of every type where a native reads a text, long texts, lists, and what they
// write besides their answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "natives/natives.h"
#include "tools.h"
#include "script_test_support.h"

namespace {

class NativesTest : public ScriptRunTest {
  protected:
    void TearDown() override {
        vm_set_run_budget(0);
        ScriptRunTest::TearDown();
    }
};

TEST(NativeTable, TheNamesInTheirOrder) {
    const std::vector<std::string> expected = {
        "clock",       "length",   "ith_char", "avg",           "setprecision", "setmode", "sqrt",
        "sqrtn",       "floor",    "ceil",     "round",         "tau",          "biggest_factor",
        "multiplicativeOrder",     "gcd",      "gcd2",          "isprime",      "binom",   "factorial",
        "sin",         "cos",      "tan",      "cot",           "EulerVarphi",  "Shorten", "truncate",
        "ln",          "log",      "exp",      "pi",            "ispseudoprime", "Primes", "size",
        "append",      "delete"};
    std::vector<std::string> names;
    for (const NativeDefinition &native : script_natives()) names.emplace_back(native.name);
    EXPECT_EQ(names, expected);
}

// Each native, called as scripts call it, and exactly what the script prints.
const Transcript NATIVE_CALLS[] = {
    {"println clock;", "<native fn>\n"},
    {"println clock() >= 0d, clock(1, nil) >= 0d;", "true\ntrue\n"},
    {"println length(\"abc\"), length(\"\"), length(5d), length(2.5d), length(), length(\"a\", \"b\");",
     "3\n0\n1\n3\n0\n0\n"},
    {"println ith_char(\"abc\", 1d), ith_char(\"abc\", \"1\"), ith_char(\"abc\", 1.9d), ith_char(\"abc\");",
     "b\nb\nb\na\n"},
    {"println ith_char(\"abc\", nil), ith_char(\"abc\", \"x\");", "a\na\n"}, // no number counts as 0
    {"println ith_char(), ith_char(\"a\", 1d, 2d);", "0\n0\n"},
    // Counts and texts that a loop keeps as short integers read as the texts they stand for.
    {"var n = 12340 + 5; var i = n - 12344; println ith_char(n, i), ith_char(\"abc\", i), length(n), Shorten(n, i + 1), "
     "truncate(n, i), Shorten(\"abcdef\", n), truncate(\"2.718\", i + 1);",
     "2\nb\n5\n12\n12\nabcdef\n2.71\n"},
    {"println avg(1, 2), avg(1, 2, 3, 4), avg(0.5, 1d), avg();", "1.5\n2.5\n0.75\nNaN\n"},
    {"println setprecision(20d); println 1/3; println setprecision(); println 1/3;",
     "20\n0.33333333333333333333\n8\n0.33333333\n"},
    {"println setprecision(\"12\"); println 1/3; println setprecision(nil);", "12\n0.333333333333\n8\n"},
    {"println setmode(1d); println 1/3; println setmode(\"0\"); println 1/3;", "1\n1|3\n0\n0.33333333\n"},
    {"println setmode(\"1\"), setmode(), setmode(nil), setmode(1d, 1d);", "1\n0\n0\n0\n"},
    {"println sqrt(2), sqrt(2d), sqrt(0.0000001d), sqrt(\"0.0000001\");",
     "1.41421356\n1.41421356\n0.00000000\n0.00031623\n"},
    {"println sqrt(27, 3), sqrtn(27, 3), sqrt(27, \"3\"), sqrt(27, 3.9d), sqrt(-8, 3), sqrt(16, nil);",
     "3\n3\n3\n3\n-2\n4.00000000\n"},
    {"println sqrtn(-4, 2), sqrt(-4), sqrt(nil), sqrt();", "2.00000000*i\n2.00000000*i\n0\n0\n"},
    {"println floor(2.5), ceil(2.5), round(2.5), floor(-2.5), floor(2.5d);", "2\n3\n3\n-3\n2\n"},
    // A number stands for its decimal digits, however large or small.
    {"println floor(1000000d), ln(1d), gcd(1000000d, 10), length(0.0000001d), exp(0.5d) == exp(\"0.5\");",
     "1000000\n0\n10\n9\ntrue\n"},
    // a zero without its sign: pi(-0d) was refused as a negative bound, ln(-0d) as a negative number
    {"println pi(-0d), ln(-0d), length(-0d), floor(-0d), Shorten(\"abc\", -0d);", "0\n-∞\n1\n0\n\n"},
    {"println floor(), ceil(1, 2), round(1, 2, 3), round(1.5, 2147483648d);",
     "Usage: floor(x)\nUsage: ceil(x)\nUsage: round(x)\nUsage: round(x)\n"},
    {"println tau(12), tau(12d), tau(1), tau(), tau(\"+012\");", "6\n6\n1\n0\n6\n"},
    // counts with all their digits, exact roots of fractions, the Fermat test without the
    // square-root witness, binomials past the machine words
    {"println Primes(20000000, false), tau(\"963761198400\"), sqrt(\"1|4\"), sqrtn(\"1|8\", 3);",
     "1270607\n6720\n1|2\n1|2\n"},
    {"println ispseudoprime(4369), ispseudoprime(\"16843009\"), binom(\"100000000000000000000\", 2);",
     "true\ntrue\n4999999999999999999950000000000000000000\n"},
    {"println biggest_factor(84), biggest_factor(97), biggest_factor();", "7\n97\n1\n"},
    {"println multiplicativeOrder(2, 7), multiplicativeOrder(10, 7), multiplicativeOrder(2);", "3\n6\n1\n"},
    {"println gcd(12, 18), gcd(12, 18, 5), gcd(-12, 18), gcd(12d, 18), gcd(12), gcd();", "6\n1\n6\n6\n1\n1\n"},
    {"println gcd2(12, 18), gcd2(12, 18, 4), gcd2(5);", "6\n2\n1\n"},
    {"println isprime(7), isprime(8), isprime(97d), isprime(2, 3, 4), isprime(4, 6), isprime();",
     "true\nfalse\ntrue\n2\n0\n0\n"},
    {"println ispseudoprime(341), ispseudoprime(341, 561, 7), ispseudoprime();", "true\n2\n0\n"},
    {"println binom(5, 2), binom(5d, 2d), binom(5), binom(5, 2, 1);", "10\n10\n0\n0\n"},
    {"println factorial(5), factorial(5, 3), factorial(5d), factorial(), factorial(5, 3, 1);",
     "120\n60\n120\n0\n0\n"},
    {"println sin(\"30d\"), cos(\"60d\"), cos(0), sin(nil), cos([1]), tan(nil), cot(nil);",
     "(1/2)\n1/2\n1\nerr\nerr\nerr\nerr\n"},
    {"println sin(), cos(1, 2), tan(), cot(1, 2);", "error\nerror\nerror\nerror\n"},
    {"println EulerVarphi(12), EulerVarphi(97), EulerVarphi();", "4\n96\nerror\n"},
    {"var s = \"123\"; println Shorten(s, 2d), s, Shorten(s, \"2\"), Shorten(s, 5d), Shorten(s, -1d);",
     "12\n123\n12\n123\n123\n"},
    {"println Shorten(\"123\"); println truncate(\"1\");",
     "Usage: Shorten(s,5d)\n\twhere s is string, 5d means number 5\n"
     "Usage: truncate(s,5d)\n\twhere s is string, 5d means number 5\n"},
    {"var t = \"3.14159\"; println truncate(t, 2d), truncate(t, 0d), t, truncate(t, -1d), truncate(t, 9d);",
     "3.14\n3.\n3.14159\n3.14159\n3.14159\n"},
    {"println truncate(\"123\", 1d), truncate(\"123\", 2d), truncate(\"123\", \"1\"), truncate(12.5d, 0d);",
     "12\n123\n12\n12.\n"},
    // A count given as text is read with its sign: "-5" keeps the whole text.
    {"println truncate(\"1.5\", \"-5\"), truncate(\"1.55\", \"1\");", "1.5\n1.5\n"},
    // A count past every length is held to the range with its sign, as a number is: 2^63 - 1
    // and 10^20 counted as 0 and cut the text to nothing (or to its point).
    {"println Shorten(\"abcdef\", 100000000000000000000), Shorten(\"abcdef\", 100000000000000000000d), "
     "Shorten(\"abcdef\", 0 - 100000000000000000000), truncate(\"1.5\", 9223372036854775807), "
     "truncate(\"abc.def\", \"-99999999999999999999\"), truncate(\"12.345\", 2 ^ 70);",
     "abcdef\nabcdef\nabcdef\n1.5\nabc.def\n12.345\n"},
    {"println ln(1), ln(0), exp(0), exp(1), ln(), exp(1, 2);", "0\n-∞\n1\n2.71828182\nerror\nerror\n"},
    // A real value to the precision's decimals, rounded half up: exp(2) was 7.3890560, cut a
    // decimal short.
    {"println exp(2), exp(0.5), exp(\"2.5\"), exp(-2), ln(3), ln(0.5), sqrt(3), sqrt(2, 6);",
     "7.38905610\n1.64872127\n12.18249396\n0.13533528\n1.09861229\n-0.69314718\n1.73205081\n1.12246205\n"},
    {"println sin(\"1\"), cos(\"1\"), tan(\"1\"), cot(\"1\"), avg(1, 1, 2), 2/3;",
     "0.84147098\n0.54030231\n1.55740772\n0.64209262\n1.33333333\n0.66666667\n"},
    {"setprecision(20); println exp(3);", "20.08553692318766774093\n"},
    {"println pi(), pi(10), pi(100d), pi(1, 2);", "3.14159265\n4\n25\nerror\n"},
    {"var p = Primes(10); println p, size(p), p[0], p[3];", "[2, 3, 5, 7]\n4\n2\n7\n"},
    {"println Primes(1), Primes(\"-5\"), Primes(), Primes(1, 2, 3), Primes(10d);", "[]\n[]\n[]\n[]\n0\n"},
    {"println gcd(0, 0), gcd(12, -6), gcd(0, -5), gcd(\"006\", 4), factorial(0), factorial(3);",
     "0\n6\n5\n2\n1\n6\n"},
    {"println Primes(\"10\", nil), Primes(\" 10\");", "[2, 3, 5, 7]\n[2, 3, 5, 7]\n"},
    // with the listing off, as the command's flag: the number of primes
    {"println Primes(100, false), Primes(100, \"no\"), Primes(10, true), Primes(10, \"YES\");",
     "25\n25\n[2, 3, 5, 7]\n[2, 3, 5, 7]\n"},
    {"println Primes(10, \"truest\"), Primes(10, \"Tru\");", "4\n4\n"}, // only the whole word lists
    {"var l = [1, 2, 3]; println size(l); append(l, 4d); println l; delete(l, 0d); println l; delete(l, 2.5d); "
     "println l, size([]);",
     "3\n[1, 2, 3, 4]\n[2, 3, 4]\n[2, 3]\n0\n"},
    {"println append([1], 2), delete([1], 0d);", "nil\nnil\n"},
    // A fraction whose denominator divides its numerator is that integer to the natives of
    // integers, as to their commands: 12|4 was no prime, and no integer to tau or gcd.
    {"println isprime(\"12|4\"), tau(\"12|4\"), gcd(\"12|4\", 6), binom(\"12|4\", \"4|2\"), factorial(\"6|2\"), "
     "multiplicativeOrder(2, \"14|2\"), EulerVarphi(\"24|8\"), biggest_factor(\"30|3\"), isprime(\"7|8\"), "
     "gcd(\"-12|4\", \"0|5\");",
     "true\n2\n3\n3\n6\n3\n2\n5\nfalse\n3\n"},
    // An integer is its own floor, written as the engine writes integers (-0, +5 and 007 were
    // shown back); a zero has no sign in its roots (-0.00000000).
    {"println floor(\"-0\"), ceil(\"+5\"), round(\"007\"), floor(\"-007\"), ceil(\"-0.0\");", "0\n5\n7\n-7\n0\n"},
    // so is the rounding of a decimal: floor("007.5") was 007 and floor("+2.5") +2
    {"println floor(\"007.5\"), ceil(\"007.5\"), round(\"-007.5\"), floor(\"+2.5\"), floor(\"00.5\");",
     "7\n8\n-8\n2\n0\n"},
    {"println sqrtn(\"-0\", 3), sqrt(\"-0\"), sqrtn(\"-0.00\", 5);", "0.00000000\n0.00000000\n0.00000000\n"},
};

TEST_F(NativesTest, EveryNativeAnswers) {
    for (const Transcript &t : NATIVE_CALLS) {
        vm_init();
        engine.setPrecision(8);
        engine.setMode(0);
        EXPECT_EQ(run(t.source), (ScriptOutcome{VM_OK, t.printed, ""})) << t.source;
    }
}

// A native that refuses its input ends the run with its refusal as the runtime error, where
// the call stands, as a step of arithmetic that the engine refuses does: the message is never
// a value that the script goes on with. So does an index that names no character.
TEST_F(NativesTest, ARefusalEndsTheRun) {
    const struct {
        const char *source;
        const char *printed; // before the call
        const char *refusal;
    } rows[] = {
        {"println length(factorial(10000000));", "", "Warning> n is too big."},
        {"println exp(1000000d);", "", "Error> exp(1000000) would have more than 120000 digits."},
        {"var x = ln(-1); println x;", "", "Error: -1 is less than zero."},
        {"println 1;\nprintln round(\"x\"); println 2;", "1\n", "x should be a valid real number."},
        {"println setprecision(0d);", "", "Error> 0 is out of range: an integer from 1 to 100000 is needed here."},
        {"println setprecision(1000000000000d);", "",
         "Error> 1e+12 is out of range: an integer from 1 to 100000 is needed here."},
        {"println setprecision(\"99999999999\");", "",
         "Error> 99999999999 is out of range: an integer from 1 to 100000 is needed here."},
        {"println sqrt(8, 0d);", "", "Error> the degree of a root must be at least 1."},
        {"println sqrt(8, \"18446744073709551617\");", "",
         "Error> 18446744073709551617 is out of range: an integer from -2147483648 to 2147483647 is needed here."},
        {"println pi(-12);", "", "-12 is NOT a positive number."},
    };
    for (const auto &row : rows) {
        vm_init();
        engine.setPrecision(8);
        const int line = row.printed[0] == '\0' ? 1 : 2;
        EXPECT_EQ(run(row.source), (ScriptOutcome{VM_RUNTIME_ERROR, row.printed,
                                                  std::string(row.refusal) + "\n[line " + std::to_string(line) +
                                                      "] in script\n"}))
            << row.source;
        EXPECT_STREQ(vm_refusal_text(), row.refusal) << row.source;
        EXPECT_EQ(engine.getPrecision(), 8) << row.source; // a refused count changes nothing
    }
    const char *outOfRange[] = {
        "ith_char(\"abc\", 3)",     "ith_char(\"abc\", 2^70)", "ith_char(\"abc\", 5d)", "ith_char(\"abc\", -1d)",
        "ith_char(\"abc\", \"-1\")", "ith_char(\"\")",           "ith_char(\"abc\", 0d/0d)",
    };
    for (const char *call : outOfRange)
        EXPECT_EQ(run(std::string("println ") + call + ";"),
                  (ScriptOutcome{VM_RUNTIME_ERROR, "", "ith_char: index out of range.\n[line 1] in script\n"}))
            << call;
    // The loop's road, a string read at a counter.
    EXPECT_EQ(run("var s = \"ab\"; for (var i = 0; i < 3; i = i + 1) println ith_char(s, i);"),
              (ScriptOutcome{VM_RUNTIME_ERROR, "a\nb\n", "ith_char: index out of range.\n[line 1] in script\n"}));
}

TEST_F(NativesTest, TheListOfPrimesHoldsTheirDecimalTexts) {
    EXPECT_EQ(output("var p = Primes(100); println p[p[2]]; var l = [1, 2]; append(l, 3); println size(l); "
                     "println gcd(12, 18), isprime(97);"),
              "13\n3\n6\ntrue\n");
    EXPECT_EQ(output("println Primes(30);"), "[2, 3, 5, 7, 11, 13, 17, 19, 23, 29]\n");
    EXPECT_EQ(output("var q = Primes(\"1000\"); println size(q), q[167], q[0] + q[1];"), "168\n997\n5\n");
}

TEST_F(NativesTest, ModeWordsAndPrecisionStayWithTheEngine) {
    // The mode words speak while they are compiled, where the run prints.
    EXPECT_EQ(output(":mode1; println 1/3 + 1/6; :mode0; setprecision(20d); println 1/3; setprecision();"),
              "switch into fraction mode.\nswitch into numerical mode.\n1|2\n0.33333333333333333333\n");
    EXPECT_EQ(engine.getPrecision(), 8);
    EXPECT_EQ(engine.getMode(), 0);
    output("setprecision(30d); setmode(1d);");
    EXPECT_EQ(engine.getPrecision(), 30);
    EXPECT_EQ(engine.getMode(), 1);
}

// A text that is no string is read only from a number; any other value ends the run, reported
// whatever the report switch says, and the stack is empty for the next run.
TEST_F(NativesTest, ArgumentsThatAreNoTextEndTheRun) {
    const Transcript cases[] = {
        {"length(nil);", "length: argument 1 is neither a string nor a number."},
        {"ith_char(true, 1d);", "ith_char: argument 1 is neither a string nor a number."},
        {"avg(1, [2]);", "avg: argument 2 is neither a string nor a number."},
        {"floor(nil);", "floor: argument 1 is neither a string nor a number."},
        {"ceil(clock);", "ceil: argument 1 is neither a string nor a number."},
        {"round(false);", "round: argument 1 is neither a string nor a number."},
        {"tau(nil);", "tau: argument 1 is neither a string nor a number."},
        {"biggest_factor([]);", "biggest_factor: argument 1 is neither a string nor a number."},
        {"multiplicativeOrder(2, nil);", "multiplicativeOrder: argument 2 is neither a string nor a number."},
        {"gcd([1], 2);", "gcd: argument 1 is neither a string nor a number."},
        {"gcd(12, 18, 5, nil);", "gcd: argument 4 is neither a string nor a number."},
        {"gcd2(2, nil);", "gcd2: argument 2 is neither a string nor a number."},
        {"isprime(nil);", "isprime: argument 1 is neither a string nor a number."},
        {"isprime(2, 3, nil);", "isprime: argument 3 is neither a string nor a number."},
        {"ispseudoprime(341, true);", "ispseudoprime: argument 2 is neither a string nor a number."},
        {"binom(nil, 2);", "binom: argument 1 is neither a string nor a number."},
        {"factorial(5, nil);", "factorial: argument 2 is neither a string nor a number."},
        {"EulerVarphi(nil);", "EulerVarphi: argument 1 is neither a string nor a number."},
        // the check of the calculator's commands: a positive integer
        {"tau(0);", "tau: 0 is not a positive integer."},
        {"tau(\"1|2\");", "tau: 1|2 is not a positive integer."},
        {"biggest_factor(\"-4\");", "biggest_factor: -4 is not a positive integer."},
        {"EulerVarphi(2.5);", "EulerVarphi: 2.5 is not a positive integer."},
        {"EulerVarphi(\"\");", "EulerVarphi:  is not a positive integer."},
        {"class A {} Shorten(A, 1d);", "Shorten: argument 1 is neither a string nor a number."},
        {"fun f() {} truncate(f, 1d);", "truncate: argument 1 is neither a string nor a number."},
        {"class A {} ln(A());", "ln: argument 1 is neither a string nor a number."},
        {"exp(nil);", "exp: argument 1 is neither a string nor a number."},
        {"pi(nil);", "pi: argument 1 is neither a string nor a number."},
        {"Primes(\"10.5\");", "Primes: 10.5 is not a bound the sieve takes."},
        {"Primes(10000000000);", "Primes: 10000000000 is not a bound the sieve takes."},
        {"multiplicativeOrder(2, 4);", "multiplicativeOrder: 2 has no order modulo 4."},
        {"multiplicativeOrder(3, 0);", "multiplicativeOrder: 3 has no order modulo 0."},
        {"size(5d);", "cannot get length of a non-list variable."},
        {"size();", "insufficient arguments, need 1 got=0"},
        {"size([], []);", "insufficient arguments, need 1 got=2"},
        {"append(\"1\", 2);", "cannot append item to non-list variable."},
        {"append([]);", "insufficient arguments, need 2 got=1"},
        {"delete(5d, 0d);", "cannot delete item from non-list variable."},
        {"delete([1]);", "insufficient arguments, need 2 got=1"},
        {"delete([1], 0);", "index cannot be a non-number value."},
        {"delete([1], 1d);", "index out of range."},
        {"delete([1], -1d);", "index out of range."},
        {"delete([1], 0d / 0d);", "index out of range."},
    };
    // Printed while reports are on; kept in the run's report either way.
    for (int report : {1, 0}) {
        vm_set_error_report(report);
        for (const Transcript &t : cases) {
            const std::string message = std::string(t.printed) + "\n[line 1] in script\n";
            EXPECT_EQ(run(std::string(t.source) + "\nprintln \"not reached\";"),
                      (ScriptOutcome{VM_RUNTIME_ERROR, "", report == 1 ? message : ""}))
                << t.source;
            EXPECT_EQ(vm_error_text(), message) << t.source;
            EXPECT_EQ(vm_machine.stackTop, vm_machine.stack);
        }
    }
}

// A call typed at the calculator's prompt (runTypedCall) is answered by a native only as the
// calculator's command of its name answers it: arguments, and counts of them, that the command
// refuses or writes otherwise, and answers that refuse the input, end the run without a report,
// for the command to answer. Scripts keep the natives' own answers (a refusal ends their run with its
// message), also after a typed call.
TEST_F(NativesTest, TypedCallsKeepOnlyWhatTheCommandsAnswerAlike) {
    struct Call {
        const char *call;
        const char *script; // what the native answers a script, or the refusal that ends it
    };
    const Call leftToTheCommand[] = {
        {"gcd(1.5, 2)", ""}, // no gcd: the script's run ends with an error, nothing printed
        {"gcd(12)", "1"},
        {"gcd2(-12, 18)", "6"},
        {"binom(-12, 18)", "34597290"}, // the command's binomial of a negative n
        {"binom(12, 18, 5)", "0"},
        {"isprime(-12)", "false"},
        {"isprime(5, 7)", "2"},
        {"ispseudoprime(1.5)", "false"},
        {"ln(-12)", "Error: -12 is less than zero."},
        {"log(-12)", "Error: -12 is less than zero."},
        {"pi(-12)", "-12 is NOT a positive number."},
        {"pi(10000000000)", "hint> The bound 10000000000 is too large: primes are sieved below 4294967296."},
        {"exp()", "error"},
        {"sqrtn(1, 2)", "1.00000000"},
        {"sqrt(12, 18)", "1.14803337"},
        {"sqrtn(12)", "3.46410162"},
        {"factorial(5, 2)", "120"},
        {"factorial(2.0)", "2.0"},
        {"ceil(1|2)", "1|2 should be a valid real number."},
        {"setprecision(0)", "Error> 0 is out of range: an integer from 1 to 100000 is needed here."},
        {"multiplicativeOrder(2)", "1"},
        {"multiplicativeOrder(2, -7)", ""}, // no order modulo a negative number
        {"Primes(-12)", "[]"},
        {"Primes(12, 0)", "5"},
        {"tau(12, 18)", "0"},
        {"sin()", "error"},
    };
    const Call answered[] = {
        {"gcd(12, 18)", "6"},       {"gcd(-12, 18, 5)", "1"}, {"binom(5, 2)", "10"}, {"isprime(7)", "true"},
        {"sqrtn(27, 3)", "3"},      {"sqrt(1|4)", "1|2"},     {"pi()", "3.14159265"}, {"pi(10)", "4"},
        {"exp(-1)", "0.36787944"},  {"Primes(10)", "[2, 3, 5, 7]"},                     {"Primes(10, false)", "4"},
        {"exp(7)", "1096.63315843"},
        {"setprecision()", "8"},    {"tau(12)", "6"},         {"cos(0)", "1"},       {"log(1)", "0"},
    };
    vm_set_error_report(0);
    int status = VM_OK;
    auto printed = [&](bool typed, const std::string &call) {
        const std::string name = call.substr(0, call.find('('));
        const std::string source = "print " + call + ";";
        std::string err = capture_errors([&] {
            status = typed ? runTypedCall(&engine, name.c_str(), source.c_str()) : runScriptSource(&engine, source.c_str());
        });
        EXPECT_EQ(err, "") << call;
        return status == VM_OK ? std::string(vm_print_result_text()) : std::string();
    };
    for (const Call &c : leftToTheCommand) {
        printed(true, c.call);
        EXPECT_EQ(status, VM_RUNTIME_ERROR) << c.call;
        if (isMessageText(c.script)) { // a refusal ends a script's run too, with the message
            EXPECT_EQ(printed(false, c.call), "") << c.call;
            EXPECT_EQ(status, VM_RUNTIME_ERROR) << c.call;
            EXPECT_STREQ(vm_refusal_text(), c.script) << c.call;
        } else {
            EXPECT_EQ(printed(false, c.call), c.script) << c.call;
        }
    }
    for (const Call &c : answered) {
        EXPECT_EQ(printed(true, c.call), c.script) << c.call;
        EXPECT_EQ(printed(false, c.call), c.script) << c.call;
    }
    // The natives that compute the arguments of a typed call answer as in scripts.
    EXPECT_EQ(printed(true, "avg(gcd(12), isprime(5, 7))"), "1.5");
    EXPECT_EQ(printed(true, "tau(gcd(12, 18), 4)"), "");
    EXPECT_EQ(status, VM_RUNTIME_ERROR);
}

// Numbers go to the root and angle natives as "%f" texts, the angles in degrees; the degree
// text a native reads is shown nowhere.
TEST_F(NativesTest, NumbersOfAnglesAreDegrees) {
    ScriptOutcome outcome;
    std::string shown = capture_stdout([&] { outcome = run("println sin(30d), cos(60d), tan(0d);"); });
    EXPECT_EQ(outcome, (ScriptOutcome{VM_OK, "(1/2)\n1/2\n0\n", ""}));
    EXPECT_EQ(shown, "");
}

// The reports go where the run prints, before the value they lead to.
TEST_F(NativesTest, PrimalityReportsWithHint) {
    ScriptOutcome outcome;
    std::string shown = capture_stdout([&] { outcome = run("println isprime(2, 9, \"hint\");"); });
    EXPECT_EQ(shown, "");
    EXPECT_EQ(outcome.status, VM_OK);
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(outcome.out.ends_with("9 is NOT a prime number.\n1\n")) << outcome.out;
    EXPECT_NE(outcome.out.find("2 is a PRIME number."), std::string::npos) << outcome.out;

    shown = capture_stdout([&] { outcome = run("println ispseudoprime(341, 7, 561, \"hint\");"); });
    EXPECT_EQ(shown, "");
    EXPECT_EQ(outcome, (ScriptOutcome{VM_OK, "341 is a pseudo prime.\n561 is a pseudo prime.\n2\n", ""}));
    // Without "hint" last, the word is just one more argument that is not prime.
    EXPECT_EQ(capture_stdout([&] { outcome = run("println isprime(\"hint\", 2);"); }), "");
    EXPECT_EQ(outcome.out, "1\n");
}

TEST_F(NativesTest, Gcd2WritesEuclidsSteps) {
    EXPECT_EQ(output("println gcd2(12, 18);"), "6\n");
    EXPECT_NE(engine.outStream.str().find("18==1*12+6"), std::string::npos) << engine.outStream.str();
}

// Texts of any length: no buffer cuts or overruns them.
TEST_F(NativesTest, LongTexts) {
    const std::string zeros(10050, '0');
    const std::string big = "1" + zeros;                         // 10^10050
    const std::string middle = "1" + zeros.substr(0, 10045);     // 10^10045
    const std::string gcdText = "2" + zeros.substr(0, 10040);    // 2 * 10^10040
    EXPECT_EQ(output("println gcd(" + big + "4, 2);"), "2\n");
    EXPECT_EQ(output("println gcd(" + big + ", " + gcdText + ", " + middle + ");"), gcdText + "\n");
    EXPECT_EQ(output("println length(\"" + big + "\"), Shorten(\"" + big + "\", 3d), truncate(\"" + big +
                     "\", 10049d) == \"" + big + "\";"),
              "10051\n100\nfalse\n");
    // 10^300 as a double goes to the root as its "%f" text of 301 digits: the root has 151
    // digits and 8 decimals.
    EXPECT_EQ(output("println length(sqrt(10d ^ 300d));"), "160\n");
}

// Every object a native makes stays reachable while the next one is made.
TEST_F(NativesTest, CollectionsDuringNativesKeepTheirObjects) {
    gc_set_stress(true);
    EXPECT_EQ(output("var p = Primes(300); println size(p), p[61], avg(p[0], p[1]), gcd(p[5], 26);"
                     "var l = []; append(l, Shorten(\"abc\", 2d)); append(l, ith_char(\"xyz\", 2d)); println l;"),
              "62\n293\n2.5\n13\n[ab, z]\n");
}

// The test hook's budget bounds what natives sieve and compute.
TEST_F(NativesTest, TheRunBudgetCoversNatives) {
    vm_set_run_budget(1000);
    EXPECT_EQ(run("var p = Primes(\"100000000\");").status, VM_RUNTIME_ERROR);
    EXPECT_EQ(run("var p = Primes(\"1000\");").status, VM_OK);
}

} // namespace
