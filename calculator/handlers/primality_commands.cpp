// The primality commands: isprime, iscomposite, ispseudoprime, and the prime steps nextprime,
// prevprime, nextMRprime, prevMRprime.
#include <sstream>
#include <string>

#include "Calculator.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "number_theory/number_theory.h"
#include "tools.h"

namespace {

// The Mersenne lines of isprime for n written as an expression; v receives its value.
void writeMersenneLines(BigNumber &core, const std::string &n, std::string &v, std::ostream &out) {
    // isMersenneForm sets exponent while deciding whether n has the Mersenne form; exponent is
    // read below only to single out an exponent of 1.
    std::string exponent;
    const bool form = isMersenneForm(core, n, exponent);
    // The Lucas-Lehmer test runs whatever the form result was, and it is the call that writes n's
    // value into v, which cmd_isprime then checks as an integer.
    const bool prime = lucasLehmerTest(core, n, v);
    // Three cases write lines here: a Mersenne prime, a Mersenne form that is not prime (closed
    // with its own separator text), and an exponent of 1; any other expression writes nothing.
    if (prime) {
        out << "\n" << n << " is a Mersenne number, we use Lucas-Lehmer test.\n" << n << " is a Mersenne prime.";
        writeClosing(out);
    } else if (form) {
        out << "\nwe use Lucas-Lehmer test.\n"
            << n << " is a Mersenne number, but\n"
            << n << "=" << v << " is NOT a Mersenne prime.\n"
            << "\n------------------------\n\n>> ";
    } else if (exponent == "1") {
        out << n << "is NOT a Mersenne number, of course, it is NOT a Mersenne prime.";
        writeClosing(out);
    }
}

// isprime takes the text after the opening bracket up to the last closing one. An expression is
// evaluated into v, while plain digits are used as typed. The integer is then settled by the
// small-divisor search or, failing that, by the verbose test.
void cmd_isprime(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    if (!closedRest(calculator.commandText, n, Close::Last)) {
        writeShapeHint(out);
        return;
    }
    if (n.empty() || !isInfixValid(n)) {
        writeHint(out, n, Hint::NonDigit);
        return;
    }
    // v starts as n, so a plain digit string reaches the integer check without any evaluation.
    std::string v = n;
    if (!isAllDigits(n)) {
        writeMersenneLines(calculator.core, n, v, out);
        // wholeWhereExact gets the typed expression together with the v left by the Lucas-Lehmer
        // step, before the integer check reads v.
        wholeWhereExact(calculator.core, n, v);
    }
    std::string digits;
    bool negative = false;
    // A value that is no integer and a negative one get the same hint, which quotes v rather than
    // the typed n.
    if (!integerParts(v, digits, negative) || negative) {
        writeHint(out, v, Hint::NotPositiveInteger);
        return;
    }
    // Zero and one are answered before the divisor search, so the search is only asked about
    // values of two or more.
    if (digits == "0" || digits == "1") {
        out << n << " = " << v << " is neither prime nor composite.";
        writeClosing(out);
        return;
    }
    // A result of 2 or more is a divisor found, 1 means the search itself settled primality, and
    // any other result leaves the case to isprimeVerbose.
    const int divisor = smallestSmallDivisor(calculator.core, digits);
    if (divisor >= 2) {
        out << n << " = " << v << " is a composite number.\nIt has a divisor: " << divisor;
        writeClosing(out);
    } else if (divisor == 1) {
        out << n << " = " << v << " is a prime number.\n";
        writeClosingBlock(out);
    } else {
        // The verbose report is gathered in its own stream and written in one piece, followed by a
        // line end.
        std::ostringstream report;
        isprimeVerbose(calculator.core, digits, report);
        out << report.str() << "\n";
        writeClosingBlock(out);
    }
}

void cmd_iscomposite(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    // digitRest reads the argument as digits and writes its own hint when it fails, so the command
    // only has to return.
    if (!digitRest(calculator, n, out)) return;
    // true or false, as its help says and ispseudoprime answers; 0 and 1 are neither prime nor
    // composite
    const bool composite = n != "0" && n != "1" &&
                           (smallestSmallDivisor(calculator.core, n) >= 2 || isComposite(calculator.core, n));
    out << (composite ? "true" : "false");
    writeClosing(out);
}

void cmd_ispseudoprime(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    if (!digitRest(calculator, n, out)) return;
    // Unlike iscomposite, no small-divisor step comes first: isPseudoprime answers on the digits
    // alone.
    out << (isPseudoprime(calculator.core, n) ? "true" : "false");
    writeClosing(out);
}

using PrimeStep = std::string &(*)(BigNumber &, std::string &);

// The four prime-step commands differ only in the routine: each reads a digit argument and writes
// the routine's returned text as the answer.
void answerPrimeStep(Calculator &calculator, PrimeStep step) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    if (!digitRest(calculator, n, out)) return;
    writeAnswer(out, step(calculator.core, n));
}

void cmd_nextprime(Calculator &calculator) { answerPrimeStep(calculator, &nextPrime); }
void cmd_prevprime(Calculator &calculator) { answerPrimeStep(calculator, &prevPrime); }
void cmd_nextMRprime(Calculator &calculator) { answerPrimeStep(calculator, &nextMRprime); }
void cmd_prevMRprime(Calculator &calculator) { answerPrimeStep(calculator, &prevMRprime); }

// Each entry gives the command name, its handler, the parameter names shown in help, the help text
// and, for some, a ScriptTwin value.
constexpr BuiltinCommand kCommands[] = {
    {"isprime", cmd_isprime, {"n1,n2,...,nk"},
     "Determine whether n1, n2, ..., nk are prime numbers.\nExample:\n\tisprime(n)  -- return true or false\n\t"
     "isprime(n1,n2,...,nk)  -- return the count of prime numbers in this sequence.\n\tisprime(n1,n2,...,nk,\"hint\")"
     "  -- return more information.", ScriptTwin::Native},
    {"iscomposite", cmd_iscomposite, {"positiveinteger"},
     "Determine whether the positive integer n is a composite number.\niscomposite(n)  -- return true or false"},
    {"ispseudoprime", cmd_ispseudoprime, {"n1,n2,...,nk"},
     "Determine whether n is a Fermat pseudoprime to the base 2, i.e., a composite n with 2^(n-1) mod n == 1.\n"
     "Example:\n\tispseudoprime(n)  -- return true or false\n\tispseudoprime(341)  -- return true",
     ScriptTwin::Native},
    {"nextprime", cmd_nextprime, {"positiveinteger"},
     "Return the smallest prime number which is greater than n.\nnextprime(n)"},
    {"prevprime", cmd_prevprime, {"positiveinteger"},
     "Return the largest prime number which is less than n.\nprevprime(n)"},
    {"nextMRprime", cmd_nextMRprime, {"positiveinteger"},
     "Return the smallest probable prime greater than n, found by the Miller-Rabin test.\nnextMRprime(n)"},
    {"prevMRprime", cmd_prevMRprime, {"positiveinteger"},
     "Return the largest probable prime less than n, found by the Miller-Rabin test.\nprevMRprime(n)"},
};

} // namespace

// The span views a namespace-scope constant array, which lives for the whole program.
std::span<const BuiltinCommand> primality_command_table() { return kCommands; }
