/*
 * Checks the number searches against known answers: signed sums of two squares and of three cubes,
 * a search led by real cube roots, runs of consecutive cubes, pairs of cubes that are powers,
 * subset listings, name lists, factor walks and Fermat pseudoprimes to base 2. Most routines write
 * their answer to a stream passed in and return a count or a code, and the test compares both.
 * Where a reference is easy to build, the test builds it itself with plain loops, a sieve and
 * modular powers, and the routine's text must match it exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "BigNumber.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"

namespace {

// Each call gets a fresh stream, so the returned text holds only that one search's lines.
std::string squares(const std::string &n, const std::string &m) {
    std::ostringstream out;
    squaresum_search(n, m, out);
    return out.str();
}

std::string cubes(const std::string &n, const std::string &m) {
    std::ostringstream out;
    cubicsum_search(n, m, out);
    return out.str();
}

}  // namespace

TEST(Searches, SumsOfTwoSquares) {
    // x runs from 1 to n - 1 and y from -(n - 1) to n - 1, so for 25 the pairs are 3^2 + (±4)^2
    // and 4^2 + (±3)^2, with x first and y rising.
    EXPECT_EQ(squares("5", "25"), "3^2+(-4)^2\n3^2+(4)^2\n4^2+(-3)^2\n4^2+(3)^2\n");
    // With n = 3 the only pair is 2^2 + 0^2 = 4, so y = 0 is counted.
    EXPECT_EQ(squares("3", "4"), "2^2+(0)^2\n");
    EXPECT_EQ(squares("4", "32"), "");  // 4^2+4^2: y stops below n
    EXPECT_EQ(squares("5", "32"), "4^2+(-4)^2\n4^2+(4)^2\n");
    EXPECT_EQ(squares("005", "025"), squares("5", "25"));  // bounds by value
    EXPECT_EQ(squares("0", "5"), "");                      // an empty range ends at once
    // A 30-digit target has no pair with x and y below 5, and it yields no lines rather than an
    // error.
    EXPECT_EQ(squares("5", "123456789012345678901234567890"), "");
    for (const char *n : {"-5", "5x", ""}) EXPECT_EQ(squares(n, "25"), "The parameters should be positive integers.\n");
    // n is capped at 10000000, and a larger n is reported as an error line.
    EXPECT_EQ(squares("10000001", "5"), "Error> 10000001 is out of range: an integer from 0 to 10000000 is needed here.\n");
}

TEST(Searches, SumsOfThreeCubesAgainstTheFullLoop) {
    for (int n : {1, 2, 5, 9}) {
        for (int m : {0, 1, 3, 29, 36, 100, 216}) {
            // want is the reference: every x in 1..n-1 and every y and z in -n..n-1 whose cubes
            // sum to m, in loop order; n = 1 leaves the x loop empty.
            std::string want;
            for (int x = 1; x < n; x++)
                for (int y = -n; y < n; y++)
                    for (int z = -n; z < n; z++)
                        if (x * x * x + y * y * y + z * z * z == m)
                            want += std::to_string(x) + "^3+(" + std::to_string(y) + ")^3+(" + std::to_string(z) + ")^3\n";
            EXPECT_EQ(cubes(std::to_string(n), std::to_string(m)), want) << n << " " << m;
        }
    }
    EXPECT_EQ(cubes("0", "1"), "");
    // For this search n is capped at 1000.
    EXPECT_EQ(cubes("1001", "1"), "Error> 1001 is out of range: an integer from 0 to 1000 is needed here.\n");
}

TEST(Searches, CubesFoundByARoot) {
    std::ostringstream out;
    cubicsum2_search("2", "1", "3", out);
    std::string text = out.str();
    // In the last step 3 - 1^3 - 1^3 = 1 has cube root 1, and 1^3 + 1^3 + 1^3 = 3 is found.
    const std::string tail = "1\n3-1^3-(1)^3==1\n1^3; low=1; up=2\n1^3+(1)^3+(1)^3==3\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // In the first step 3 - 1^3 - (-2)^3 = 10, whose cube root 2.15443469 is printed before its
    // candidates.
    EXPECT_EQ(text.substr(0, 45), "2.15443469\n3-1^3-(-2)^3==10\n2^3; low=1; up=3\n");
    // a negative rest has its real cube root, with the integers around it as candidates
    out.str("");
    cubicsum2_search("1", "2", "0", out);
    text = out.str();
    const std::string negative = "-1.25992105\n0-1^3-(1)^3==-2\n-1^3; low=-2; up=0\n";
    ASSERT_GE(text.size(), negative.size());
    EXPECT_EQ(text.substr(text.size() - negative.size()), negative);
}

TEST(Searches, RunsOfConsecutiveCubes) {
    struct {
        const char *a, *b;
        int64_t count;
        const char *text;
    } cases[] = {
        {"1", "10", 1, "\n3^3 + ... + 5^3 = 6^3\n"},
        {"10", "1", 1, "\n3^3 + ... + 5^3 = 6^3\n"},
        {"1", "15", 2, "\n3^3 + ... + 5^3 = 6^3\n11^3 + ... + 14^3 = 20^3\n"},
        {"5", "5", 1, "\nSolution:\n5^3 = 5^3\n"},
        {"1000000000000", "1000000000003", 0, "\n"},  // sums beyond 128 bits
        {"1", "20000", -1, "Error: the range of a search is limited to 10000.\n"},
        {"x", "3", -1, "The parameters should be positive integers.\n"},
    };
    // 3^3 + 4^3 + 5^3 = 216 = 6^3 and 11^3 + ... + 14^3 = 8000 = 20^3. The bounds limit the cubes
    // in the run, not the root of the sum, since 20 lies past 15. Bounds in either order give the
    // same runs, and equal bounds give the single cube as its own solution.
    BigNumber bn;
    for (auto &c : cases) {
        std::ostringstream out;
        EXPECT_EQ(consecutive_cube_sum_search(bn, c.a, c.b, out), c.count) << c.a << " " << c.b;
        EXPECT_EQ(out.str(), c.text) << c.a << " " << c.b;
    }
}

TEST(Searches, TwoCubesThatArePowers) {
    BigNumber bn;
    // Precision 30 is set so the test can see that the value survives the search.
    bn.setPrecision(30);
    std::ostringstream out;
    // 1 + 8 = 9 = 3^2, and 8 + 8 = 16 is both 2^4 and 4^2, so 2^3 + 2^3 is printed twice.
    EXPECT_EQ(solve_x3plusy3_zn_search(bn, "1", "2", out), 2);
    EXPECT_EQ(out.str(), "\n1^3+2^3 == 3^2\n2^3 + 2^3 == 2^4\n2^3+2^3 == 4^2\n");
    EXPECT_EQ(bn.getPrecision(), 30);  // put back
    out.str("");
    // 9^3 + 10^3 = 1729 is no power; 2^3 + 2^3 and 4^3 + 4^3 = 2^7 (no other power)
    EXPECT_EQ(solve_x3plusy3_zn_search(bn, "4", "4", out), 0);
    EXPECT_EQ(out.str(), "\n4^3 + 4^3 == 2^7\n");
    out.str("");
    // A range of 5000 passes the limit of 300: the search writes one line and returns -1.
    EXPECT_EQ(solve_x3plusy3_zn_search(bn, "1", "5000", out), -1);
    EXPECT_EQ(out.str(), "Error: the range of a search is limited to 300.\n");
}

TEST(Subsets, ListsInLexicographicOrder) {
    struct {
        int N, m, code;
        const char *text;
    } cases[] = {
        {4, 2, 0, "0 1 \n0 2 \n0 3 \n1 2 \n1 3 \n2 3 \n\n"},
        {4, 3, 0, "0 1 2 \n0 1 3 \n0 2 3 \n1 2 3 \n\n"},
        {3, 1, 0, "0 \n1 \n2 \n\n"},
        {3, 3, 0, "0 1 2 \n\n"},
        {2, 3, -2, ""},
        {3, 0, -1, ""},
        {0, 0, -1, ""},
        {-4, 2, -1, ""},
        {40, 20, -3, "Error: too many subsets to list here.\n"},
        {2000000000, 2000000000, -3, "Error: too many subsets to list here.\n"},  // one, but long to build
        {2000000000, 1999999999, -3, "Error: too many subsets to list here.\n"},
    };
    // Each line lists one m-element subset of 0..N-1 in lexicographic order, each number followed
    // by a space, and a blank line ends the listing. m above N returns -2 and a size or set below
    // 1 returns -1, both with no text; -3 refuses a listing that is too large.
    for (auto &c : cases) {
        std::ostringstream out;
        EXPECT_EQ(list_subsets(c.N, c.m, out), c.code) << c.N << " " << c.m;
        EXPECT_EQ(out.str(), c.text) << c.N << " " << c.m;
    }
    std::ostringstream out;
    EXPECT_EQ(list_subsets(16, 8, out), 0);  // 12870 subsets
    std::string text = out.str();
    // The closing blank line adds one newline to the 12870 subset lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12870 + 1);
}

TEST(Subsets, NameLists) {
    std::stringstream out;
    out << "earlier text";
    print_name_list({"gcd", "lcm"}, out);
    // The earlier text is gone, so print_name_list replaces the whole contents of the stream: one
    // name per line, then a blank line.
    EXPECT_EQ(out.str(), "gcd\nlcm\n\n");
    print_name_list({}, out);
    // An empty list leaves only the blank line.
    EXPECT_EQ(out.str(), "\n");
}

TEST(Searches, FactorWalks) {
    struct {
        const char *n;
        bool join;
        int count;
        const char *text;
    } cases[] = {
        {"12", true, 2, "12==2*2*3\n223==223\n\n"},
        {"12", false, 2, "12==2*2*3\n2+2+3==7\n\n"},
        {"7", true, 1, "7==7\n\n"},
        {"7", false, 1, "7==7\n\n"},
        {"8", false, 3, "8==2*2*2\n2+2+2==2*3\n2+3==5\n\n"},
    };
    for (auto &c : cases) {
        std::ostringstream out;
        // A walk factors the number and then either joins the factors' digits (12 = 2*2*3 gives
        // 223) or adds them (2 + 2 + 3 = 7), repeating until it reaches a prime. The count is the
        // number of lines before the closing blank line; for 8, 2+2+2 = 6 = 2*3 and 2+3 = 5.
        EXPECT_EQ(c.join ? duanwu_join_factors(c.n, out) : duanwu_add_factors(c.n, out), c.count) << c.n;
        EXPECT_EQ(out.str(), c.text) << c.n;
    }
    // 4 = 2*2 sums to 4 again: the walk stops at the repeat and says so
    std::ostringstream four;
    EXPECT_EQ(duanwu_add_factors("4", four), 1);
    std::string text = four.str();
    EXPECT_EQ(text, "4==2*2\nStopped at 4, met before: the walk repeats.\n\n");
    // past ten digits the walk notes the change of method once
    std::ostringstream nine;
    EXPECT_EQ(duanwu_join_factors("9", nine), 3);
    // 9 = 3*3 joins to 33 = 3*11, which joins to the prime 311: three lines.
    EXPECT_EQ(nine.str(), "9==3*3\n33==3*11\n311==311\n\n");
    std::ostringstream longer;
    EXPECT_EQ(duanwu_join_factors("1073741824", longer), 4);  // 2^30: thirty digits 2 when joined
    text = longer.str();
    // The joined number has thirty digits, more than the ten allowed, so the note on Miller-Rabin
    // factoring comes before its factors.
    EXPECT_NE(text.find("\nIts length=30 > 10\nWe use factorising by Miller-Rabin prime test, but not yafu. "
                        "Yafu is much faster.\n\n2*3*7*11*13*31*37*41*211*241*271*2161*9091*2906161\n"),
              std::string::npos);
    // The stop line with its two newlines is 110 bytes; the walk stops there because the next
    // number would pass 40 digits.
    EXPECT_EQ(text.substr(text.size() - 110),
              "Stopped after 4 steps: the next number, 317213717814655616453119271235849970436311, "
              "has more than 40 digits.\n\n");
}

TEST(Subsets, FermatPseudoprimes) {
    struct {
        int64_t n;
        int count;
        const char *text;
    } cases[] = {
        {1000, 3, "341\n561\n645\n"},
        {340, 0, ""},
        {341, 1, "341\n"},
        {10, 0, ""},
        {4, 0, ""},
        {1, -1, ""},
        {5000000000, -2, "hint> The bound 5000000000 is too large: primes are sieved below 4294967296.\n"},
    };
    // The routine lists composites up to and including n that pass the base-2 Fermat test: 341 =
    // 11*31, 561 and 645 below 1000, with 341 still counted at bound 341. A bound of 1 returns -1
    // silently, and bounds of 2^32 or more return -2 with the sieve's hint.
    for (auto &c : cases) {
        std::ostringstream out;
        EXPECT_EQ(list_pseudoprimes(c.n, out, 2), c.count) << c.n;
        EXPECT_EQ(out.str(), c.text) << c.n;
    }
}

// The Fermat pseudoprimes to base 2 below 10^6, against a list made here by plain modular
// powers: 245 of them, 4369 = 17 * 257 among them although the power meets 256, a square
// root of 1 other than 1 and -1, on its way. The test of one number agrees with the list.
TEST(Searches, FermatPseudoprimesBelowAMillion) {
    constexpr uint64_t kBound = 1000000;
    // A sieve of Eratosthenes marks the composites up to 10^6; 0 and 1 stay unmarked, so the
    // reference loop starts at 4.
    std::vector<bool> composite(kBound + 1, false);
    for (uint64_t p = 2; p * p <= kBound; p++)
        if (!composite[p])
            for (uint64_t m = p * p; m <= kBound; m += p) composite[m] = true;
    auto power = [](uint64_t a, uint64_t e, uint64_t m) {
        // 1 % m makes the result 0 when m is 1. a and r stay below m, which is at most 10^6, so
        // each product stays below 10^12 and fits in 64 bits.
        uint64_t r = 1 % m;
        for (a %= m; e; e >>= 1, a = a * a % m)
            if (e & 1) r = r * a % m;
        return r;
    };
    std::string expected;
    int count = 0;
    for (uint64_t c = 4; c <= kBound; c++)
        if (composite[c] && power(2, c - 1, c) == 1) {
            expected += std::to_string(c) + "\n";
            count++;
        }
    // 245 is the known count of base-2 pseudoprimes to 10^6, so a mismatch means the reference
    // itself is off, and the test stops there.
    ASSERT_EQ(count, 245);
    std::ostringstream out;
    EXPECT_EQ(list_pseudoprimes(int64_t(kBound), out, 2), count);
    EXPECT_EQ(out.str(), expected);
    BigNumber bn;
    // isPseudoprime must agree with the reference for each c from 0 to 20000, including 0 to 3,
    // which never qualify.
    for (uint64_t c = 0; c <= 20000; c++) {
        const bool pseudoprime = c >= 4 && composite[c] && power(2, c - 1, c) == 1;
        EXPECT_EQ(isPseudoprime(bn, std::to_string(c)), pseudoprime) << c;
    }
    EXPECT_TRUE(isPseudoprime(bn, "16843009"));  // 257 * 65537, past the sieve's list here
}
