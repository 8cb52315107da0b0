// Transcripts of calls that the script's natives answer in the interpreter's script attempt:
// the typed line and the exact text the terminal shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator_test_support.h"
#include "entry/line_entry.h"

namespace {

struct Row {
    const char *typed;
    std::string shown;
};

void runTranscript(Calculator &calculator, const std::vector<Row> &rows) {
    for (const Row &row : rows) {
        captureStdout([&] { processInputLine(row.typed, calculator); });
        EXPECT_EQ(shownText(calculator), row.shown) << "typed: \"" << row.typed << "\"";
    }
}

TEST(NativeCalls, Transcript) {
    Calculator calculator;
    calculator.setOperatorChars();
    runTranscript(calculator, {
                                  // A call answered by the script shows its value alone.
                                  {"gcd(12, 18)", "6"},
                                  {"gcd(12,18,5)", "1"},
                                  {"isprime(7)", "true"},
                                  // isprime of several numbers counts the primes in a script; the
                                  // command takes one number, and answers the typed call.
                                  {"isprime(2,3,4)", "hint> 2,3,4 contains non digit "
                                                     "char.\n\n" + texts::rule + "\n\n" + texts::prompt},
                                  {"avg(1,2)", "1.5"},
                                  {"pi()", "3.14159265"},
                                  {"pi(10)", "4"},
                                  // e and ln 2 alone are cut, however their argument is written
                                  {"exp(1)", "2.71828182"},
                                  {"exp(1.0)", "2.71828182"},
                                  {"exp(01)", "2.71828182"},
                                  {"exp(0.5*2)", "2.71828182"},
                                  {"exp(1.5)", "4.48168907"},
                                  {"factorial(5)", "120"},
                                  // inside an expression a call has the command's value or none:
                                  // binomials of a negative or a fraction, and no gcd of a decimal
                                  {"binom(-5,2)*1", texts::scriptAnswer("15")},
                                  {"binom(5,-2)+1", texts::scriptAnswer("1")},
                                  {"binom(2.5,2)*1", texts::scriptAnswer("1.875")},
                                  {"binom(5.0,3)*1", texts::scriptAnswer("10")},
                                  {"gcd(1.5,3)*1", texts::uncomputedCall("gcd(1.5,3)")},
                                  {"multiplicativeOrder(2.5,7)*1", texts::uncomputedCall("multiplicativeOrder(2.5,7)")},
                                  {"multiplicativeOrder(-2,7)*1", texts::scriptAnswer("6")},
                                  // as the command, no order modulo a negative number (it was 6)
                                  {"multiplicativeOrder(3,-7)*1", texts::uncomputedCall("multiplicativeOrder(3,-7)")},
                                  // a fraction in a call inside another's typed call is the number
                                  // it is, as that call typed alone reads it (pi(25|6) is 2)
                                  {"binom(pi(25|6),1)", "2"},
                                  {"binom(floor(25|6),3)", "4"},
                                  {"binom(ln(15|8),1)", "out> 0.62860866\n\n" + texts::rule + "\n\n" + texts::prompt},
                                  // the falling product 5 (5-1) ... (-3) meets 0
                                  {"factorial(5,-3)*1", texts::scriptAnswer("0")},
                                  {"factorial(-1,-3)*1", texts::scriptAnswer("-6")},
                                  {"setprecision(20)", "20"},
                                  {"1/3", texts::scriptAnswer("0.33333333333333333333")},
                                  {"setprecision(9)", "9"},
                                  {"ln(2)", "0.693147180"},
                                  {"ln(2.0)", "0.693147180"},
                                  {"ln(02)", "0.693147180"},
                                  {"ln(4/2)", "0.693147180"},
                                  {"ln(2)*1", texts::scriptAnswer("0.693147181")},
                                  {"setprecision()", "8"},
                                  {"1/3", texts::scriptAnswer("0.33333333")},
                              });
    EXPECT_EQ(calculator.core.getPrecision(), 8);
}

// A native that ends its run with an error leaves the call to the interpreter's own road.
TEST(NativeCalls, FailedNativeCallsGoOn) {
    Calculator calculator;
    calculator.setOperatorChars();
    runTranscript(calculator, {{"size(5)", texts::notDefined("size")}});
}

// A list of primes the script's memory cannot hold is refused before the sieve, with the
// reason, rather than tried again by the interpreter's own Primes; the calculator goes on. A
// typed call of Primes is the command's, which refuses such a list itself.
TEST(NativeCalls, APrimesListTooLargeForTheMemoryIsRefused) {
    Calculator calculator;
    calculator.setOperatorChars();
    const auto refusal = [](const std::string &bound) {
        return "Primes: the list of the primes up to " + bound +
               " does not fit in the script's memory (2048 MB); Primes(n, false) counts them.\n>> ";
    };
    runTranscript(calculator, {
                                  {"size(Primes(10^9))", refusal("1000000000")},
                                  {"size(Primes(2147483647))", refusal("2147483647")},
                                  {"size(Primes(10^9, true))", refusal("1000000000")},
                                  {"size(Primes(10^5))", "9592"},
                                  {"1+2", texts::scriptAnswer("3")},
                              });
}

} // namespace
