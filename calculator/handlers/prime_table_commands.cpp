// The commands of the prime table and the prime listings: Primes, p, index_of_prime,
// list_pi_x, listpseudoprimes, goldbach.
#include <cmath>
#include <cstdint>
#include <string>

#include "Calculator.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "kscript.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"
#include "tools.h"

namespace {

// The sieve keeps the primes below 2^32 (kLargestSievedBound); there are 203280221 of them.
constexpr int64_t kTablePrimes = 203280221;
// Listings longer than this are cut: their length grows with the argument.
constexpr size_t kMaxListedLines = 10000;
// The pseudoprime search tries every odd composite up to its bound.
constexpr int64_t kMaxPseudoprimeBound = 100000000;

// The usage line is shared by the hint for a missing bracket and the refusal of an unusable
// argument.
constexpr const char *kPrimesUsage = "Primes(num) or Primes(num,true) or Primes(num,false).\n";

// p and index_of_prime write this when the requested prime lies past the sieve's reach.
void writeBeyondTable(std::ostream &out) {
    out << "hint> The prime table holds only the primes below 4294967296 (the first " << kTablePrimes << ").";
    writeClosing(out);
}

void writePrimesRefusal(std::ostream &out, const std::string &num) {
    out << "hint> `" << num << "` may contain non digit char, it is regarded as a string.\n"
        << "usage> " << kPrimesUsage << "\n------------------------\n\n>> ";
}

// The flag is taken by value and lowered in that copy, so TRUE and Yes both mean yes; anything
// else, false included, means count only.
bool isYes(std::string flag) {
    for (char &c : flag) c = char(std::tolower(static_cast<unsigned char>(c)));
    return flag == "true" || flag == "yes";
}

// Primes sieves up to n and answers the count, writing the list of primes first when the flag says
// yes.
void cmd_Primes(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    const std::string &text = calculator.commandText;
    // The first '(', ',' and ')' are taken, so a nested bracket or a second comma ends an argument
    // early.
    const size_t open = text.find('('), comma = text.find(','), close = text.find(')');
    if (open == std::string::npos || close == std::string::npos) {
        out << "hint> " << kPrimesUsage << "\n------------------------\n\n>> ";
        return;
    }
    // A flag of "0" marks an unparsed shape. Primes(100) gives num 100 with flag true, and
    // Primes(100,false) counts only. Primes() and Primes(,x) keep "0" and are refused, as is a
    // typed flag of 0.
    std::string num, flag = "0";
    if (comma == std::string::npos) {
        if (close > open + 1) {
            num = text.substr(open + 1, close - open - 1);
            flag = "true";
        }
    } else if (comma > open + 1 && close > comma + 1) {
        num = text.substr(open + 1, comma - open - 1);
        flag = text.substr(comma + 1, close - comma - 1);
    }
    num = commandArgument(calculator, num);
    // Only an integer says how far to sieve.
    std::string digits;
    bool negative = false;
    if (flag == "0" || !integerParts(num, digits, negative)) {
        writePrimesRefusal(out, num);
        return;
    }
    int64_t n = 0;
    // A negative bound sieves up to zero: Primes(-5) answers the count for 0.
    if (negative) digits = "0";
    if (!boundedInteger(out, digits, 0, INT64_MAX, n)) return;
    const bool listing = isYes(flag);
    // Only listings between kLargestListedBound and the sieve's limit are turned away here, with
    // advice to count instead; larger bounds go on to Primes.
    if (listing && n > kLargestListedBound && n <= kLargestSievedBound) {
        out << "hint> The list of the primes up to " << digits << " is too long to show: Primes(" << digits
            << ",false) counts them.";
        writeClosing(out);
        return;
    }
    calculator.core.setAsidePrimeTable();
    // A list is written no longer than a typed line's print shows it.
    const int64_t count = listing ? Primes(calculator.core, n, out, VM_PRINT_WHOLE_MAX) : Primes(calculator.core, n);
    // kRefusedBound means the engine refused the bound, so its message is the whole answer; any
    // other negative count is written after the engine's message.
    if (count == BigNumber::kRefusedBound) {
        out << calculator.core.getErrorMessage();
        writeClosing(out);
        return;
    }
    if (count < 0) out << calculator.core.getErrorMessage() << "\n";
    writeAnswer(out, std::to_string(count));
}

// The argument of p and index_of_prime: the rest after "(" whose last ")" ends it, digits.
bool tableArgument(Calculator &calculator, std::string &n, std::ostream &out) {
    if (!closedRest(calculator.commandText, n, Close::Last)) {
        writeShapeHint(out);
        return false;
    }
    // The argument is resolved through commandArgument before the digit check, and the hint quotes
    // the resolved text.
    n = commandArgument(calculator, n);
    if (!isDigitsArgument(n)) {
        writeHint(out, n, Hint::TakenAsString);
        return false;
    }
    return true;
}

// p(n): the n-th prime from the table.
void cmd_p(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    int64_t index = 0;
    // boundedInteger writes its own message when n does not fit, so a failure of either check
    // simply ends the command.
    if (!tableArgument(calculator, n, out) || !boundedInteger(out, n, 0, INT64_MAX, index)) return;
    const auto &table = calculator.core.primeTable;
    if (index == 0) {
        writeAnswer(out, "The parameter n in function p(n) should be a positive integer.");
    } else if (index > kTablePrimes) {
        writeBeyondTable(out);
    } else if (uint64_t(index) > table.size()) {
        // About twice n ln n reaches the n-th prime.
        int64_t bound = index <= 25 ? 100 : 2 * int64_t(double(index) * std::log(double(index)));
        // For index 100 the bound is 2*int(100*ln 100) = 2*460 = 920, past the 100th prime 541.
        // Indices up to 25 use 100, which holds the 25th prime 97. The suggestion never exceeds
        // the sieve's limit.
        if (bound > kLargestSievedBound) bound = kLargestSievedBound;
        out << "hint> You should call function Primes(" << bound << ") first.";
        writeClosing(out);
    } else {
        // The table is zero-based, so p(1) reads table[0].
        writeAnswer(out, std::to_string(table[size_t(index - 1)]));
    }
}

void cmd_index_of_prime(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string q;
    if (!tableArgument(calculator, q, out)) return;
    // q must be prime before anything else; a composite gets the not-prime hint even when it is
    // huge.
    if (!isPrime(calculator.core, q)) {
        writeHint(out, q, Hint::NotPrime);
        return;
    }
    int64_t v = 0;
    // A prime past kLargestSievedBound cannot be in the table, whatever has been sieved.
    if (!checkedInt64(q, 0, kLargestSievedBound, v)) {
        writeBeyondTable(out);
        return;
    }
    const auto &table = calculator.core.primeTable;
    // A last table entry below q means q was not yet sieved. The suggested bound is q itself, or
    // 100 for a small q on an empty table: index_of_prime(7) with nothing sieved suggests
    // Primes(100).
    if (table.empty() || table.back() < uint64_t(v)) {
        out << "hint> You should call function Primes(" << (table.empty() && v < 100 ? 100 : v) << ") first.";
        writeClosing(out);
        return;
    }
    writeAnswer(out, std::to_string(indexOfPrime(calculator.core, uint32_t(v))));
}

void cmd_list_pi_x(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string a, b;
    // A ')' must be present before twoArguments splits the text, which it ends at the first ')'.
    if (calculator.commandText.find(')') == std::string::npos ||
        !twoArguments(calculator.commandText, a, b, Close::First)) {
        writeShapeHint(out);
        return;
    }
    a = commandArgument(calculator, a);
    b = commandArgument(calculator, b);
    if (!isDigitsArgument(a) || !isDigitsArgument(b)) {
        // Bad arguments get only the error rule, with no hint naming them.
        out << "\n----------error--------------\n\n>> ";
        return;
    }
    // The table goes to the engine's stream (its length is bounded there), shown before this.
    out << "\n";
    listPiX(calculator.core, a, b);
    out << ">> ";
}

void cmd_listpseudoprimes(Calculator &calculator) {
    // Unlike the other commands here, this one clears the answer streams before the answer starts.
    calculator.clearAnswerStreams();
    std::ostream &out = startAnswer(calculator);
    std::string n;
    int64_t v = 0;
    if (!digitRest(calculator, n, out) || !boundedInteger(out, n, 0, kMaxPseudoprimeBound, v)) return;
    // The search runs with base 2, and a negative count is shown as a total of 0.
    const int count = list_pseudoprimes(v, out, 2);
    out << "\n------------------------\nTotal: " << (count < 0 ? 0 : count) << " pseudo primes.\n\n>> ";
}

void cmd_goldbach(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    if (!digitRest(calculator, n, out)) return;
    // The listing goes through a buffer that passes at most kMaxListedLines lines on to out and
    // records whether it dropped any.
    LineCappedBuffer capped(out, kMaxListedLines);
    std::ostream listing(&capped);
    int64_t v = 0;
    // A number that fits int64 goes to goldbach_decompose; larger ones go to the big-number
    // routine as digit text.
    const bool small = checkedInt64(n, 0, INT64_MAX, v);
    bool stopped = false;
    const int64_t count = small ? goldbach_decompose(calculator.core, v, listing, &stopped)
                                : goldbach_decompose_big(calculator.core, n, false, "3", listing, &stopped);
    // Flushing before dropped() is read lets the buffer count the last buffered lines.
    listing.flush();
    if (count == BigNumber::kRefusedBound) return writeClosingBlock(out);  // the refusal is the answer
    if (capped.dropped()) writeCappedNote(out, kMaxListedLines);
    // the listing's cut took the search's own word that it stopped: the total is no total then
    if (stopped && capped.dropped()) out << "\n" << goldbachStoppedText(!small) << "\n";
    out << "\nTotal: " << count;
    // The big-number path gets one more line end before the closing rule.
    if (!small) out << "\n";
    out << "\n------------------------\n\n>> ";
}

constexpr BuiltinCommand kCommands[] = {
    {"Primes", cmd_Primes, {"positiveinteger"},
     "Return the number of primes which are less or equal to n, and keep them in the prime table.\nPrimes(n)",
     ScriptTwin::Native},
    {"p", cmd_p, {"positiveinteger"}, "Return the nth prime number, i.e., p(1) returns 2.\np(n)"},
    {"index_of_prime", cmd_index_of_prime, {"positiveinteger"},
     "Return the index of the prime q among the prime numbers, i.e., index_of_prime(7) returns 4."},
    {"list_pi_x", cmd_list_pi_x, {"A", "B"},
     "List the values of pi(x), the number of primes which are less or equal to x, for x from A to B.\n"
     "list_pi_x(A,B)"},
    {"listpseudoprimes", cmd_listpseudoprimes, {"positiveinteger"},
     "List the Fermat pseudoprimes to the base 2 which are less or equal to n.\nlistpseudoprimes(1000)"},
    {"goldbach", cmd_goldbach, {"num"}, "哥德巴赫分解: 把 n 写成素数之和\n\nExample: goldbach(100)"},
};

} // namespace

// The span views a namespace-scope array, which lives for the whole program.
std::span<const BuiltinCommand> prime_table_command_table() { return kCommands; }
