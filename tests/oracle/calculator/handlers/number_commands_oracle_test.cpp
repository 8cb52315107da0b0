// The number-theory commands typed as lines: each answer is read back from the text the
// terminal shows and compared with PARI/GP on random arguments. The routines themselves are
// checked in number_theory_oracle_test.cpp; this checks the commands' cutting and writing.
#include <gtest/gtest.h>

#include <string>

#include "oracle/command_lines.h"
#include "arith/arithmetic.h"
#include "oracle/oracle_support.h"

namespace {

using oracle::CommandLines;

// gp's factorisation in the command's form: p^e joined by "*", an exponent 1 left out unless
// the number has a single prime. 1 is its own single factor (1 == 1^1), where gp finds none.
const char *const kFactoriseForm =
    "fz(n)={if(n==1,return(\"1 == 1^1\"));my(f=factor(n),s=Str(n,\" == \"));for(i=1,#f~,if(i>1,s=concat(s,\"*\"));"
    "s=concat(s,Str(f[i,1]));if(f[i,2]>1||#f~==1,s=concat(s,Str(\"^\",f[i,2]))));s};\n";

} // namespace

TEST(NumberCommandsOracle, AnswersReadBackAgreeWithGp) {
    oracle::Rng rng = oracle::rngFor(41);
    CommandLines lines;
    BigNumber scratch;
    oracle::GpCases cases;
    cases.program = kFactoriseForm;
    for (int i = 0; i < 60; i++) {
        const std::string a = oracle::randomInteger(rng, 30, false), b = oracle::randomInteger(rng, 30, false);
        const std::string c = oracle::randomInteger(rng, 12, false);
        const std::string m = oracle::randomInteger(rng, 20, false), p = oracle::randomInteger(rng, 25, false);
        cases.add("gcd " + a + "," + b + "," + c, lines.value("gcd(" + a + "," + b + "," + c + ")", ""),
                  "gcd(gcd(" + a + "," + b + ")," + c + ")");
        cases.add("lcm " + a + "," + c, lines.value("lcm(" + a + "," + c + ")", ""), "lcm(" + a + "," + c + ")");
        // (gp leaves a power of a zero divisor unreduced past a word's exponent: Mod(6,8)^(10^20-1)
        // is Mod(8,8))
        cases.add("expmod " + a + "," + m + "," + p, lines.value("expmod(" + a + "," + m + "," + p + ")", "out> "),
                  "lift(Mod(" + a + "," + p + ")^" + m + ")%" + p);
        // an odd modulus; the order exists for the bases coprime to it
        const std::string odd = c + "1", base = a + "1";
        if (gcd(scratch, base, odd) == "1")
            cases.add("multiplicativeOrder " + base + "," + odd,
                      lines.value("multiplicativeOrder(" + base + "," + odd + ")", "out> "),
                      "znorder(Mod(" + base + "," + odd + "))");
        const std::string n = oracle::randomInteger(rng, 22, false);
        cases.add("EulerVarphi " + n, lines.value("EulerVarphi(" + n + ")", "out> "), "eulerphi(" + n + ")");
        cases.add("mobius " + n, lines.value("mobius(" + n + ")", "out> "), "moebius(" + n + ")");
        cases.add("tau " + n, lines.value("tau(" + n + ")", "out> "), "numdiv(" + n + ")");
        cases.add("Factorise " + n, lines.value("Factorise(" + n + ")", "out> "), "fz(" + n + ")");
        const std::string q = oracle::randomInteger(rng, 25, false) + "7";
        cases.add("nextprime " + q, lines.value("nextprime(" + q + ")", "out> "), "nextprime(" + q + "+1)");
        cases.add("prevprime " + q, lines.value("prevprime(" + q + ")", "out> "), "precprime(" + q + "-1)");
        cases.add("Jacobi " + a + "," + odd, lines.value("Jacobi(" + a + "," + odd + ")", "result> "),
                  "kronecker(" + a + "," + odd + ")");
        cases.add("continued_fraction " + a + "/" + m, lines.value("continued_fraction(" + a + "/" + m + ")", "out> "),
                  "contfrac(" + a + "/" + m + ")");
    }
    cases.check();
}

namespace {

// The number a command's answer shows: the text after "out> ", or the bare answer of a command
// or of the script, to the end of its line.
std::string numberShown(CommandLines &lines, const std::string &line) {
    std::string text = lines.shown(line);
    const size_t out = text.rfind("out> ");
    if (out != std::string::npos) text = text.substr(out + 5);
    return text.substr(0, text.find('\n'));
}

// n = p1^e1 ... pk^ek of small primes with exponents up to 60: counts of divisors past 2^32.
std::string smoothNumber(oracle::Rng &rng, std::string &gp) {
    static const int kPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    std::string typed;
    for (int p : kPrimes) {
        if (rng() % 3 == 0) continue;
        const std::string term = std::to_string(p) + "^" + std::to_string(1 + rng() % 60);
        typed += (typed.empty() ? "" : "*") + term;
    }
    if (typed.empty()) typed = "2^61";
    gp = typed;
    return typed;
}

}  // namespace

// The commands across their domains: negative and zero arguments, arguments written with mod or
// as calls of other commands, lists in fraction mode, counts past 2^32.
TEST(NumberCommandsOracle, ArgumentsAcrossTheirDomains) {
    oracle::Rng rng = oracle::rngFor(42);
    CommandLines lines, fraction;
    fraction.shown(":mode fraction");
    BigNumber scratch;
    oracle::GpCases cases;
    // a fraction as fraction mode writes it
    cases.program = "fb(x) = if(denominator(x) == 1, Str(x), Str(numerator(x), \"|\", denominator(x)));\n";
    for (int i = 0; i < 40; i++) {
        // binomials of any signs: 0 for k below 0, PARI/GP's sign for a negative n
        const std::string n = std::to_string(int(rng() % 61) - 30), k = std::to_string(int(rng() % 27) - 6);
        cases.add("binom " + n + "," + k, numberShown(lines, "binom(" + n + "," + k + ")"),
                  "binomial(" + n + "," + k + ")");
        // the same binomials inside an expression, and of a fraction n exactly in fraction mode
        cases.add("binom in an expression " + n + "," + k, numberShown(lines, "binom(" + n + "," + k + ")*1"),
                  "binomial(" + n + "," + k + ")");
        cases.add("binom of a fraction in an expression " + n + "/7," + k,
                  numberShown(fraction, "binom(" + n + "/7," + k + ")*1"), "fb(binomial(" + n + "/7," + k + "))");
        // a negative exponent is the power of the inverse
        const std::string a = oracle::randomInteger(rng, 12, false), p = oracle::randomInteger(rng, 15, false) + "3";
        const std::string m = std::to_string(1 + rng() % 200);
        if (gcd(scratch, a, p) == "1")
            cases.add("expmod " + a + ",-" + m + "," + p, numberShown(lines, "expmod(" + a + ",-" + m + "," + p + ")"),
                      "lift(Mod(" + a + "," + p + ")^-" + m + ")");
        // lists in fraction mode take their items' values, signs and expressions included
        const std::string b = oracle::randomInteger(rng, 8, false), c = oracle::randomInteger(rng, 6, false);
        cases.add("lcm fraction -" + a + "," + b + "," + c,
                  numberShown(fraction, "lcm(-" + a + "," + b + "," + c + "+1)"),
                  "lcm(lcm(" + a + "," + b + ")," + c + "+1)");
        cases.add("gcd fraction -" + a + "," + b, numberShown(fraction, "gcd(-" + a + "," + b + "*2)"),
                  "gcd(" + a + "," + b + "*2)");
        // mod inside the argument, and a call of a command as the argument
        const std::string q = std::to_string(2 + rng() % 97);
        cases.add("gcd mod", numberShown(lines, "gcd(" + a + " mod " + q + ", " + b + ")"), "gcd(" + a + "%" + q + "," + b + ")");
        cases.add("factorise nextprime " + b, numberShown(lines, "factorise(nextprime(" + b + "))"),
                  "nextprime(" + b + "+1)");
        cases.add("tau nextprime", numberShown(lines, "tau(nextprime(" + b + ")*" + q + ")"),
                  "numdiv(nextprime(" + b + "+1)*" + q + ")");
        // counts past 2^32, and the squares that make mobius 0
        std::string gp;
        const std::string smooth = smoothNumber(rng, gp);
        cases.add("tau " + smooth, numberShown(lines, "tau(" + smooth + ")"), "numdiv(" + gp + ")");
        cases.add("mobius " + smooth, numberShown(lines, "mobius(" + smooth + ")"), "moebius(" + gp + ")");
        // degrees of a fraction: the exact fraction of pi
        const std::string d = std::to_string(1 + rng() % 999), e = std::to_string(1 + rng() % 999);
        cases.add("deg2rad " + d + "/" + e, numberShown(lines, "deg2rad(" + d + "/" + e + ")"),
                  "my(q = (" + d + "/" + e + ")/180); Str(numerator(q), \"/\", denominator(q), \"pi\")");
    }
    cases.check();
}

