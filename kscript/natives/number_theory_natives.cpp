// The natives of number theory: divisors, factors, orders, gcds, primality and the list of
// primes.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "BigNumber.h"
#include "bridge/native_bridge.h"
#include "call_arguments.h"
#include "natives/native_functions.h"
#include "natives/native_support.h"
#include "number_theory/number_theory.h"
#include "stop_request.h"
#include "memory.h"
#include "object.h"
#include "table.h"
#include "tools.h"
#include "vm/vm.h"

namespace {

// The last argument that asks isprime and ispseudoprime to report on the others.
constexpr const char *HINT_WORD = "hint";

// An integer text without its sign and leading zeros: the gcd does not see either. Other
// texts stay as they are, for the engine to answer.
std::string magnitude(const std::string &text) {
    size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start == text.size() || text.find_first_not_of("0123456789", start) != std::string::npos) return text;
    start = text.find_first_not_of('0', start);
    return start == std::string::npos ? "0" : text.substr(start);
}

bool isInteger(const std::string &text) { return engine::isIntegerText(text); }

bool isNaturalNumber(const std::string &text) {
    std::string digits;
    bool negative = false;
    return integerParts(text, digits, negative) && !negative;
}

// What the commands of gcd and gcd2 take: gcd a list of two or more integers, gcd2 a pair of
// digit texts.
struct GcdRule {
    const char *native;
    BinaryTextBridge bridge;
    int mostArguments; // 0: no bound
    TextCheck takes;
};

constexpr GcdRule GCD = {"gcd", calc_bridge_gcd, 0, isInteger};
constexpr GcdRule GCD2 = {"gcd2", calc_bridge_gcd2, 2, isDigitsArgument};

bool all_taken(const std::vector<std::string> &texts, TextCheck takes) {
    for (const std::string &text : texts)
        if (!takes(text)) return false;
    return true;
}

// Whether the native goes on with these texts: its command takes them (`takes`), or, outside a
// typed call, they are integers. Other texts are an error of the call: the engine has no value
// for them (a gcd or an order of 1.5 is none).
bool integer_arguments(const char *native, const std::vector<std::string> &texts, TextCheck takes) {
    if (!native_as_command(native, all_taken(texts, takes))) return false;
    if (all_taken(texts, isInteger)) return true;
    vm_runtime_error("%s: the arguments are not all integers.", native);
    return false;
}

// The gcd of all arguments, folded from the first; it stops at a gcd of "1", which no further
// argument can change. The gcd of zeros is 0.
ScriptValue gcd_fold(const GcdRule &rule, int argCount, const ScriptValue *args) {
    const char *native = rule.native;
    if (!native_as_command(native, argCount >= 2 && (rule.mostArguments == 0 || argCount <= rule.mostArguments)))
        return VALUE_NIL;
    if (argCount < 2) return native_string("1");
    std::vector<std::string> texts;
    if (!native_integer_texts(native, argCount, args, texts) || !integer_arguments(native, texts, rule.takes))
        return VALUE_NIL;
    for (std::string &text : texts) text = magnitude(text);
    std::string gcd = texts[0];
    std::string answer;
    size_t characters = 0;
    for (size_t i = 1; i < texts.size(); ++i) {
        answer = gcd == "0" && texts[i] == "0" ? "0" : rule.bridge(vm_engine, gcd.c_str(), texts[i].c_str());
        characters += gcd.size() + texts[i].size();
        if (answer == "1") break;
        gcd = answer;
    }
    return native_command_answer(native, answer.c_str(), characters);
}

using FlagBridge = int (*)(BigNumber *, const char *);

// How a primality native tests one text, how it tests and reports one with "hint", and which
// one text its command takes.
struct PrimalityRule {
    const char *native;
    FlagBridge test;
    int (*testAndReport)(const std::string &text);
    TextCheck takes;
};

// The reports go where the run prints.
int isprime_report(const std::string &text) {
    std::ostringstream report;
    const int verdict = calc_bridge_isprime_hint(vm_engine, text.c_str(), report);
    vm_write_output(report.view());
    return verdict;
}

int ispseudoprime_report(const std::string &text) {
    if (calc_bridge_ispseudoprime(vm_engine, text.c_str()) != 1) return 0;
    vm_write_output(text + " is a pseudo prime.\n");
    return 1;
}

// One argument: true or false. More: how many pass, or with "hint" last, the sum of the
// reports on the others.
ScriptValue primality_native(const PrimalityRule &rule, int argCount, const ScriptValue *args) {
    if (!native_as_command(rule.native, argCount == 1)) return VALUE_NIL;
    if (argCount == 0) return native_number(0);
    std::vector<std::string> texts;
    if (!native_integer_texts(rule.native, argCount, args, texts) || !native_as_command(rule.native, rule.takes(texts[0])))
        return VALUE_NIL;
    size_t characters = 0;
    for (const std::string &text : texts) characters += text.size();
    if (!native_spend(characters)) return VALUE_NIL;
    if (argCount == 1) return value_from_bool(rule.test(vm_engine, texts[0].c_str()) == 1);
    int sum = 0;
    if (texts.back() == HINT_WORD) {
        texts.pop_back();
        for (const std::string &text : texts) sum += rule.testAndReport(text);
    } else {
        for (const std::string &text : texts) sum += rule.test(vm_engine, text.c_str()) == 1 ? 1 : 0;
    }
    return native_number(sum);
}

// isprime's command reads an integer from 0 on (it says which of 0 and 1 are neither prime nor
// composite), ispseudoprime's digits only.
constexpr PrimalityRule ISPRIME = {"isprime", calc_bridge_isprime, isprime_report, isNaturalNumber};
constexpr PrimalityRule ISPSEUDOPRIME = {"ispseudoprime", calc_bridge_ispseudoprime, ispseudoprime_report,
                                         isDigitsArgument};

// What a list of the primes up to n holds at least: n / ln n of them (true from 17 on), each a
// string of its own, its slot in the list and its entry in the table of interned strings.
size_t least_prime_list_bytes(int64_t n) {
    if (n < 17) return 0;
    const double primes = double(n) / std::log(double(n));
    return size_t(primes) * (string_object_size(1) + sizeof(ScriptValue) + sizeof(TableEntry));
}

// Less than the text of the list of the primes up to n as print writes it ("[2, 3, 5]"): the
// primes from m = 10^(d-2) to n (d the digits of n) have at least d - 1 digits and a separator
// each, and there are more than n / ln n - 1.25506 m / ln m of them (Rosser and Schoenfeld).
double least_prime_list_text(int64_t n) {
    const int digits = n < 1 ? 1 : int(std::log10(double(n))) + 1;
    if (digits < 4) return 0;
    const double m = std::pow(10.0, digits - 2);
    const double primes = double(n) / std::log(double(n)) - 1.25506 * m / std::log(m);
    return std::max(0.0, primes) * (digits - 1 + 2);
}

// The engine's table of the primes up to n, which its sieve leaves behind: at most
// 1.26 n / ln n of them (Rosser and Schoenfeld), a machine word each.
size_t prime_table_bytes(int64_t n) {
    if (n < 17) return 0;
    return size_t(1.26 * double(n) / std::log(double(n))) * sizeof(uint64_t);
}

// Appends the primes up to n to the list as decimal strings, from the sieve of the run's
// engine: its prime table then holds them, as after the calculator's Primes command, so
// that p(n) and index_of_prime find them whichever road answered the line.
void append_primes(ListObject *list, int64_t n) {
    if (vm_engine == nullptr || Primes(*vm_engine, n) <= 0) return;
    uint64_t step = 0;
    for (uint64_t prime : vm_engine->primeTable) {
        engineStopPoint(++step); // millions of strings for a bound of 10^8
        char digits[24];
        auto written = std::to_chars(digits, digits + sizeof digits, prime);
        auto length = static_cast<int>(written.ptr - digits);
        vm_push(value_from_object(string_copy(digits, length))); // reachable while the list grows
        list_append(list, vm_peek(0));
        vm_pop();
    }
}

// The one argument of a function of a number's factorisation, checked as the calculator's
// commands check it: a positive integer, or an error of the call (a typed call goes to the
// command, which names the argument in its hint).
bool positive_integer_argument(const char *native, const ScriptValue *args, std::string &digits) {
    std::string text;
    if (!native_text(native, args, 0, text)) return false;
    native_whole_fraction(text);
    const bool positive = positiveIntegerDigits(text, digits);
    if (!native_as_command(native, positive)) return false;
    if (!positive) vm_runtime_error("%s: %s is not a positive integer.", native, text.c_str());
    return positive;
}

} // namespace

ScriptValue native_tau(int argCount, ScriptValue *args) {
    if (!native_as_command("tau", argCount == 1)) return VALUE_NIL;
    if (argCount != 1) return native_number(0);
    std::string n;
    if (!positive_integer_argument("tau", args, n)) return VALUE_NIL;
    return native_command_answer("tau", calc_bridge_tau(vm_engine, n.c_str()), n.size());
}

ScriptValue native_biggest_factor(int argCount, ScriptValue *args) {
    if (!native_as_command("biggest_factor", argCount == 1)) return VALUE_NIL;
    if (argCount != 1) return native_string("1");
    std::string n;
    if (!positive_integer_argument("biggest_factor", args, n)) return VALUE_NIL;
    return native_command_answer("biggest_factor", calc_bridge_biggest_factor(vm_engine, n.c_str()), n.size());
}

// No order (a modulus of 0, or a and m not coprime) is an error of the call. The command takes
// two digit texts.
ScriptValue native_multiplicativeOrder(int argCount, ScriptValue *args) {
    if (!native_as_command("multiplicativeOrder", argCount == 2)) return VALUE_NIL;
    if (argCount != 2) return native_string("1");
    std::vector<std::string> texts;
    if (!native_integer_texts("multiplicativeOrder", argCount, args, texts) ||
        !integer_arguments("multiplicativeOrder", texts, isDigitsArgument))
        return VALUE_NIL;
    // as the command, no order modulo a negative number (the engine's order reads its size)
    std::string digits;
    bool negative = false;
    if (integerParts(texts[1], digits, negative) && negative) {
        vm_runtime_error("multiplicativeOrder: the modulus %s is negative.", texts[1].c_str());
        return VALUE_NIL;
    }
    const char *order = calc_bridge_multiplicativeOrder(vm_engine, texts[0].c_str(), texts[1].c_str());
    if (*order == '\0') {
        vm_runtime_error("multiplicativeOrder: %s has no order modulo %s.", texts[0].c_str(), texts[1].c_str());
        return VALUE_NIL;
    }
    return native_command_answer("multiplicativeOrder", order, texts[0].size() + texts[1].size());
}

ScriptValue native_gcd(int argCount, ScriptValue *args) {
    return gcd_fold(GCD, argCount, args);
}

ScriptValue native_gcd2(int argCount, ScriptValue *args) {
    return gcd_fold(GCD2, argCount, args);
}

ScriptValue native_isprime(int argCount, ScriptValue *args) {
    return primality_native(ISPRIME, argCount, args);
}

ScriptValue native_ispseudoprime(int argCount, ScriptValue *args) {
    return primality_native(ISPSEUDOPRIME, argCount, args);
}

ScriptValue native_EulerVarphi(int argCount, ScriptValue *args) {
    if (!native_as_command("EulerVarphi", argCount == 1)) return VALUE_NIL;
    if (argCount != 1) return native_string("error");
    std::string n;
    if (!positive_integer_argument("EulerVarphi", args, n)) return VALUE_NIL;
    return native_command_answer("EulerVarphi", calc_bridge_EulerVarphi(vm_engine, n.c_str()), n.size());
}

namespace {

// The second argument of Primes turns the list off, as the calculator's listing flag does:
// false, or a text other than "true" and "yes" (in any case).
bool listing_off(ScriptValue flag) {
    if (value_is_bool(flag)) return !value_as_bool(flag);
    const char *chars = native_chars(flag);
    if (chars == nullptr) return false;
    std::string word(chars, strnlen(chars, 4)); // no longer word is "true" or "yes"
    if (chars[word.size()] != '\0') return true;
    for (char &c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
    return word != "true" && word != "yes";
}

} // namespace

// Primes(n): a new list of the primes up to n; Primes(n, flag) with the listing off: their
// number. Either way the run's engine keeps them in its prime table. An n that is no int is
// an error of the call. The command takes a bound of digits and a flag other than "0", and
// refuses to show a list past its longest.
ScriptValue native_Primes(int argCount, ScriptValue *args) {
    const char *chars = argCount == 1 || argCount == 2 ? native_chars(args[0]) : nullptr;
    const char *flag = argCount == 2 ? native_chars(args[1]) : nullptr;
    if (!native_as_command("Primes", chars != nullptr && isNaturalNumber(chars) &&
                                         (flag == nullptr || std::string_view(flag) != "0")))
        return VALUE_NIL;
    if (argCount != 1 && argCount != 2) return value_from_object(new_list());
    if (chars == nullptr) return native_number(0);
    while (engine::isSpace(*chars)) ++chars; // as strtoll reads it
    int64_t n = 0;
    bool sieved = checkedInt64(chars, INT64_MIN, kLargestSievedBound, n);
    // The command refuses a list past its longest before anything is sieved or measured.
    const bool listing = argCount == 1 || !listing_off(args[1]);
    if (!native_as_command("Primes", !(sieved && listing && n > kLargestListedBound))) return VALUE_NIL;
    // A typed Primes(n) is there to be shown: a list whose text passes what print shows goes to
    // the command, which writes only what is shown (the strings of tens of millions of primes
    // took gigabytes and most of a minute for an answer cut at its start).
    if (!native_as_command("Primes", !(sieved && listing && least_prime_list_text(n) > double(VM_PRINT_WHOLE_MAX))))
        return VALUE_NIL;
    // The sieve's work is paid for by the numbers it looks at.
    if (sieved && n > 1 && !native_spend(static_cast<size_t>(n))) return VALUE_NIL;
    if (!sieved) {
        vm_runtime_error("Primes: %s is not a bound the sieve takes.", chars);
        return VALUE_NIL;
    }
    // The sieve's table is the engine's, but made for the script: it counts against the
    // script's memory as the list does.
    const std::string limit = std::to_string(mem_limit() >> 20);
    if (!listing) {
        if (!mem_can_hold(prime_table_bytes(n))) {
            vm_memory_error("Primes: the primes up to %s do not fit in the script's memory (%s MB); pi(n) counts them.",
                            chars, limit.c_str());
            return VALUE_NIL;
        }
        const int64_t count = vm_engine == nullptr ? 0 : Primes(*vm_engine, n);
        return native_integer(count > 0 ? count : 0);
    }
    // Refused before the sieve: a list that cannot fit would fill the memory for minutes and fail.
    if (!mem_can_hold(least_prime_list_bytes(n) + prime_table_bytes(n))) {
        vm_memory_error("Primes: the list of the primes up to %s does not fit in the script's memory (%s MB); "
                        "Primes(n, false) counts them.",
                        chars, limit.c_str());
        return VALUE_NIL;
    }
    ListObject *list = new_list();
    vm_push(value_from_object(list));
    append_primes(list, n);
    vm_pop();
    return value_from_object(list);
}
