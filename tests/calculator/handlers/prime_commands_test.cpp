// Transcripts of the primality commands (isprime, iscomposite, ispseudoprime and the prime
// steps) and of the prime table and its listings (Primes, p, index_of_prime, list_pi_x,
// listpseudoprimes, goldbach).
#include <gtest/gtest.h>

#include <algorithm>

#include "number_command_support.h"

using namespace numbers;

namespace {

// Usage text that closes every Primes hint about an unreadable argument. Primes(1.5), Primes() and
// Primes(100,0) all end with it, so a flag of 0 is refused like a bad bound, while false, YES and
// yes are accepted.
const std::string kPrimesUsage = "usage> Primes(num) or Primes(num,true) or Primes(num,false).\n\n" + texts::rule +
                                 "\n\n>> ";

} // namespace

// Two wordings mark two paths: small primes answer "7 = 7 is a prime number.", and 97 answers
// "PRIME number". A 2^k-1 input first prints its value and the Lucas-Lehmer verdict, then the
// general verdict. With exponent 4 it is not treated as a Mersenne number at all. 2047 = 23 * 89
// is not a Mersenne prime, and 341 = 11 * 31 is the first base-2 pseudoprime.
TEST(PrimalityCommands, Transcript) {
    HandlerCalculator h;
    // The pairs run in order on the one calculator, and each expected text is the whole screen
    // output for its input. nextMRprime names Miller-Rabin only for the large start, so its note
    // depends on the input's size.
    expectTranscript(
        h.calculator,
        {
            // the screen answers the primes up to 23; a larger prime gets the engine's verdict
            {"isprime(7)", "7 = 7 is a prime number.\n" + closingBlock},
            {"isprime(97)", "97 is a PRIME number.\n\n" + closingBlock},
            {"isprime(91)", "91 = 91 is a composite number.\nIt has a divisor: 7" + closing},
            {"isprime(0)", "0 = 0 is neither prime nor composite." + closing},
            {"isprime(1)", "1 = 1 is neither prime nor composite." + closing},
            {"isprime(2^7-1)", "in> 2^7-1\n\nout> 127\n"
                                   "\n2^7-1 is a Mersenne number, we use Lucas-Lehmer test.\n2^7-1 is a Mersenne prime." +
                                   closing + "127 is a PRIME number.\n\n" + closingBlock},
            {"isprime(2^11-1)", "in> 2^11-1\n\nout> 2047\n"
                                    "\nwe use Lucas-Lehmer test.\n2^11-1 is a Mersenne number, but\n"
                                    "2^11-1=2047 is NOT a Mersenne prime.\n\n" +
                                    texts::rule + "\n\n>> 2047 is NOT a prime number.\n\n" + closingBlock},
            {"isprime(2^4-1)", "in> 2^4-1\n\nout> 15\n"
                                   "2^4-1is NOT a Mersenne number, of course, it is NOT a Mersenne prime." + closing +
                                   "2^4-1 = 15 is a composite number.\nIt has a divisor: 3" + closing},
            {"isprime(x)", hint("x contains non digit char.")},
            {"isprime()", hint(" contains non digit char.")},
            // true or false, as the help says, whatever road decides it
            {"iscomposite(7)", "false" + closing},
            {"iscomposite(91)", "true" + closing},
            {"iscomposite(1)", "false" + closing},
            {"iscomposite(0)", "false" + closing},
            {"iscomposite(007)", "false" + closing},
            {"iscomposite(10000000019)", "false" + closing},
            {"iscomposite(10007030021)", "true" + closing}, // 10007 * 1000003
            {"iscomposite()", hint(" contains non digit char.")},
            {"ispseudoprime(341)", "true" + closing},
            {"ispseudoprime(1)", "false" + closing},
            {"ispseudoprime(7)", "false" + closing},
            {"nextprime(1)", answer("2")},
            {"nextprime(100)", answer("101")},
            {"prevprime(2)", answer("The input number should be greater than 2.")},
            {"prevprime(100)", answer("97")},
            {"nextMRprime(100)", answer("101")},
            {"prevMRprime(100)", answer("97")},
            {"nextMRprime(100000000000000)",
             "using Miller-Rabin algorithm to generate next prime of 100000000000000\n" + answer("100000000000031")},
            {"nextprime()", hint(" contains non digit char.")},
            {"nextprime(1.5)", hint("1.5 contains non digit char.")},
        });
}

// The verdict of 2^89 - 1 comes from the strong tests at once: no trial division to its root.
TEST(PrimalityCommands, LargeMersennePrimeEndsWithTheVerdict) {
    // 2^89-1 is a Mersenne prime of 27 digits. Trial division up to its root would be far too
    // slow, so this case guards the fast path.
    HandlerCalculator h;
    processInputLine("isprime(2^89-1)", h.calculator);
    const std::string shown = shownText(h.calculator);
    // Only the start and the end are pinned, so the lines between the Lucas-Lehmer note and the
    // final verdict may change without failing the test.
    EXPECT_TRUE(shown.starts_with("in> 2^89-1\n\nout> 618970019642690137449562111\n"
                                  "\n2^89-1 is a Mersenne number, we use Lucas-Lehmer test.\n2^89-1 is a Mersenne prime." +
                                  closing))
        << shown;
    // The final verdict is phrased "out> N is a prime", not "is a PRIME number" as for 97, so the
    // strong tests answer in their own wording.
    EXPECT_TRUE(shown.ends_with("out> 618970019642690137449562111 is a prime\n" + closingBlock)) << shown;
}

// The transcript depends on table state. p and index_of_prime ask for Primes first, and
// Primes(100,false) then fills a table of 25 primes. Primes(1,false) yields an empty table, so
// p(1) asks for Primes(100) again. The limit 4294967296 is 2^32, and 203280221 is the number of
// primes below it.
TEST(PrimeTableCommands, Transcript) {
    HandlerCalculator h;
    // The cases check parsing and bounds. A bound parses as a signed 64-bit integer, so
    // 9223372036854775807 is read and then refused as too large, while one more is out of range.
    // Long listings are refused before sieving, from 2^31 up. list_pi_x(10,7) counts down from 10
    // to 7, and pi stays 4 because no prime lies between 7 and 10. goldbach writes an even number
    // as two primes p <= q and an odd number as three in ascending order, so 15 gives 3+5+7 and
    // 5+5+5. goldbach(100) resieves to 100, which is why the later p(25) succeeds after
    // Primes(30,YES).
    expectTranscript(
        h.calculator,
        {
            {"p(10)", hint("You should call function Primes(100) first.")},
            {"index_of_prime(7)", hint("You should call function Primes(100) first.")},
            {"Primes(100,false)", answer("25")},
            {"p(10)", answer("29")},
            {"p(25)", answer("97")},
            {"p(26)", hint("You should call function Primes(168) first.")},
            {"p(0)", answer("The parameter n in function p(n) should be a positive integer.")},
            {"p(x)", hint("x contains non digit char, it is regarded as a string.")},
            {"p(4294967297)", hint("The prime table holds only the primes below 4294967296 (the first 203280221).")},
            {"index_of_prime(2)", answer("1")},
            {"index_of_prime(97)", answer("25")},
            {"index_of_prime(101)", hint("You should call function Primes(101) first.")},
            {"index_of_prime(91)", hint("91 is not a prime.")},
            {"index_of_prime(4294967311)",
             hint("The prime table holds only the primes below 4294967296 (the first 203280221).")},
            // a bare Primes lists the primes in the answer
            {"Primes(10)", "2,3,5,7,\n\nTime used:     000\n" + answer("4")},
            {"Primes(30,YES)", "2,3,5,7,11,13,17,19,23,29,\n\nTime used:     000\n" + answer("10")},
            {"Primes(1,false)", answer("0")},
            {"p(1)", hint("You should call function Primes(100) first.")},
            {"Primes(1.5)", "hint> `1.5` may contain non digit char, it is regarded as a string.\n" + kPrimesUsage},
            {"Primes()", "hint> `` may contain non digit char, it is regarded as a string.\n" + kPrimesUsage},
            {"Primes(100,0)", "hint> `100` may contain non digit char, it is regarded as a string.\n" + kPrimesUsage},
            {"Primes(5000000000,false)", hint("The bound 5000000000 is too large: primes are sieved below 4294967296.")},
            // bounds around 2^31, 2^32, 2^63 and 2^64: a list that cannot fit is refused before the sieve
            {"Primes(2147483648)", hint("The list of the primes up to 2147483648 is too long to show: "
                                        "Primes(2147483648,false) counts them.")},
            {"Primes(4294967295,yes)", hint("The list of the primes up to 4294967295 is too long to show: "
                                            "Primes(4294967295,false) counts them.")},
            {"Primes(4294967296)", hint("The bound 4294967296 is too large: primes are sieved below 4294967296.")},
            {"Primes(9223372036854775807,false)",
             hint("The bound 9223372036854775807 is too large: primes are sieved below 4294967296.")},
            {"Primes(9223372036854775808)",
             hint("9223372036854775808 is out of range: an integer from 0 to 9223372036854775807 is needed here.")},
            {"Primes(18446744073709551616,false)",
             hint("18446744073709551616 is out of range: an integer from 0 to 9223372036854775807 is needed here.")},
            {"p(2147483648)", hint("The prime table holds only the primes below 4294967296 (the first 203280221).")},
            {"p(9223372036854775807)",
             hint("The prime table holds only the primes below 4294967296 (the first 203280221).")},
            {"p(18446744073709551616)",
             hint("18446744073709551616 is out of range: an integer from 0 to 9223372036854775807 is needed here.")},
            {"list_pi_x(10,7)", "x\tpi(x)\n----------------\n10\t4\n9\t4\n8\t4\n7\t4\n----------------\n\n\n>> "},
            {"list_pi_x(1,x)", "\n----------error--------------\n\n>> "},
            {"list_pi_x(1,100000000)",
             "hint> The range from 1 to 100000000 is too long: at most 1000000 numbers are listed.\n\n>> "},
            {"listpseudoprimes(1000)", "341\n561\n645\n\n" + texts::rule + "\nTotal: 3 pseudo primes.\n\n>> "},
            {"listpseudoprimes(1)", "\n" + texts::rule + "\nTotal: 0 pseudo primes.\n\n>> "},
            {"listpseudoprimes(1000000000)",
             hint("1000000000 is out of range: an integer from 0 to 100000000 is needed here.")},
            {"goldbach(10)", "10 == 3 + 7\n10 == 5 + 5\n\nTotal: 2\n" + texts::rule + "\n\n>> "},
            {"goldbach(3)", "The input number should be greater than 4.\n\nTotal: 0\n" + texts::rule + "\n\n>> "},
            {"goldbach(15)", "15 == 3 + 5 + 7\n15 == 5 + 5 + 5\n\nTotal: 2\n" + texts::rule + "\n\n>> "},
            // goldbach sieves the table anew, up to its number
            {"goldbach(100)", "100 == 3 + 97\n100 == 11 + 89\n100 == 17 + 83\n100 == 29 + 71\n100 == 41 + 59\n"
                              "100 == 47 + 53\n\nTotal: 6\n" +
                                  texts::rule + "\n\n>> "},
            {"p(25)", answer("97")},
            {"goldbach(x)", hint("x contains non digit char.")},
            // a refused bound is the whole answer: no count follows
            {"goldbach(4294967298)", hint("The bound 4294967298 is too large: primes are sieved below 4294967296.")},
            {"goldbach(9223372036854775807)",
             hint("The bound 9223372036854775807 is too large: primes are sieved below 4294967296.")},
            {"p(25)", answer("97")}, // the refusals left the table of goldbach(100) as it was
            {"listpseudoprimes(4400)", "341\n561\n645\n1105\n1387\n1729\n1905\n2047\n2465\n2701\n2821\n3277\n4033\n"
                                       "4369\n4371\n\n" + texts::rule + "\nTotal: 15 pseudo primes.\n\n>> "},
        });
}

// An odd number has about n^2 decompositions: the listing is cut, the count is whole; a search
// that stops early says so beside its count, also where the cut took its own line of it.
TEST(PrimeTableCommands, LongGoldbachListingIsCut) {
    // A fresh calculator, so the goldbach output is the only text shown before the second command.
    HandlerCalculator h;
    processInputLine("goldbach(30001)", h.calculator);
    const std::string shown = shownText(h.calculator);
    // The newline count fixes the listing at 10000 lines however many decompositions exist. A
    // change to the cut length or to the closing text moves this number.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 10000 + 5);
    // The total 253337 counts every decomposition of 30001, not only the listed ones. The search
    // finishes here, so no stop note appears.
    EXPECT_TRUE(shown.ends_with("... only the first 10000 lines are shown.\n\nTotal: 253337\n" + texts::rule +
                                "\n\n>> "))
        << shown.substr(shown.size() - 200);
    // 99999 has 1295438 decompositions; the search stops after 5000000 candidates
    processInputLine("goldbach(99999)", h.calculator);
    // The second command reuses the same calculator, so any table left by goldbach(30001) is in
    // place, but the check reads only the tail of the new output.
    const std::string stopped = shownText(h.calculator);
    // 99999 has more decompositions than the candidate budget reaches. The stop note sits between
    // the cut note and the total, and the total 686402 is what was found before stopping, well
    // short of 1295438.
    EXPECT_TRUE(stopped.ends_with("... only the first 10000 lines are shown.\n\nStopped after 5000000 candidates: the "
                                  "list is not complete.\n\nTotal: 686402\n" +
                                  texts::rule + "\n\n>> "))
        << stopped.substr(stopped.size() - 200);
}

// At the default precision the script's natives answer Primes, gcd, factorial and
// multiplicativeOrder first; the same rules hold on that road.
TEST(PrimeTableCommands, NativeRoadKeepsTheRules) {
    // Precision 8 takes the native road. The plain constructor elsewhere gives different outputs,
    // such as "2,3,5,7," rather than a bracketed list.
    HandlerCalculator h(8);
    // Native answers carry no prompt or closing text, yet p(168) and index_of_prime(29) use the
    // table that the native Primes(1000,false) built, so both roads share one table. Primes(10^12)
    // evaluates the power before the bound check, and the refusal quotes the computed value.
    // gcd(12,-6) gives 6, positive, and gcd(0,0) gives 0. multiplicativeOrder refuses 2 and 4,
    // which share the factor 2, and refuses a modulus of 0.
    expectTranscript(h.calculator,
                     {
                         {"Primes(30)", "[2, 3, 5, 7, 11, 13, 17, 19, 23, 29]"},
                         {"Primes(1000,false)", "168"},
                         {"p(168)", answer("997")},
                         {"p(10)", answer("29")},
                         {"index_of_prime(29)", answer("10")},
                         // an expression is computed before the command reads it
                         {"Primes(10^12)", hint("The bound 1000000000000 is too large: primes are sieved below "
                                                "4294967296.")},
                         {"gcd(0,0)", "0"},
                         {"gcd(12,-6)", "6"},
                         {"factorial(0)", "1"},
                         {"multiplicativeOrder(2,4)", hint("The number 2 and 4 should be coprime.")},
                         {"multiplicativeOrder(1,0)", hint("The modulus should not be 0.")},
                     });
}
