#include "bridge/native_bridge.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

#include "BigNumber.h"
#include "call_arguments.h"
#include "arith/arithmetic.h"
#include "bridge/bridge_texts.h"
#include "bridge/engine_room.h"
#include "elementary/elementary.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "number_theory/number_theory.h"

namespace {

// Refuses the call when the engine's work on the inputs does not fit beside the machine's memory:
// roots, gcds, factorisations and series work on limbs of the inputs, and answer at most about
// as many digits as the inputs and the precision hold.
void make_room(BigNumber *engine, const char *a, const char *b = nullptr, size_t heldBytes = 0) {
    const size_t digits = length_or_zero(a) + (b != nullptr ? std::strlen(b) : 0);
    engine_room(EngineWork::PRODUCT, digits, digits + static_cast<size_t>(std::max(engine->getPrecision(), 0)),
                heldBytes);
}

// The operation: a member, or a free function taking the engine first.
template <typename Operation>
const char *call_unary(BigNumber *engine, Operation member, const char *x) {
    make_room(engine, x);
    std::string input = text_or_zero(x);
    return std::invoke(member, *engine, input).c_str();
}

template <typename Operation>
const char *call_binary(BigNumber *engine, Operation member, const char *a, const char *b) {
    make_room(engine, a, b);
    return call_member(engine, member, a, b);
}

} // namespace

bool calc_bridge_fraction_quotient(BigNumber *engine, const std::string &x, std::string &quotient) {
    return engine != nullptr && (engine->getMode() & kFractionBit) &&
           calc_bridge_any_fraction_quotient(engine, x, quotient);
}

bool calc_bridge_any_fraction_quotient(BigNumber *engine, const std::string &x, std::string &quotient) {
    std::string numerator, denominator;
    if (engine == nullptr || x.find('|') == std::string::npos || !isFraction(x) ||
        !splitFraction(x, numerator, denominator))
        return false;
    make_room(engine, x.c_str());
    quotient = real_division(*engine, numerator, denominator);
    return true;
}

bool calc_bridge_whole_fraction(BigNumber *engine, const std::string &x, std::string &integer) {
    std::string numerator, denominator, top, bottom;
    bool negative = false, ignored = false;
    if (engine == nullptr || x.find('|') == std::string::npos || !isFraction(x) ||
        !splitFraction(x, numerator, denominator) || !integerParts(numerator, top, negative) ||
        !integerParts(denominator, bottom, ignored) || bottom == "0")
        return false;
    make_room(engine, x.c_str());
    if (int_remainder(*engine, top, bottom) != "0") return false;
    const std::string whole = quotient_operator(*engine, top, bottom);
    integer = negative && whole != "0" ? "-" + whole : whole;
    return true;
}

bool calc_bridge_rounding_twin(BigNumber *engine, const std::string &x, std::string &twin) {
    // Only the exact run that decides a numerical line's open floor takes the twin: elsewhere
    // the quotient's rounding sends the line to the command, which rounds the exact value.
    if (engine == nullptr || !(engine->getMode() & kFractionBit) || !engine->exactLine().numerical ||
        x.find('|') == std::string::npos || !isFraction(x))
        return calc_bridge_fraction_quotient(engine, x, twin);
    make_room(engine, x.c_str());
    twin = roundingTwin(*engine, x);
    return true;
}

const char *calc_bridge_pi(BigNumber *engine, const char *x) {
    // A typed line's exact run carries the constant as its text (BigNumber::ExactLine).
    if ((x == nullptr || *x == '\0') && engine->exactLine().piAsText) {
        engine->exactLine().piGiven = true;
        engine->setResult("pi");
        return engine->getResult().c_str();
    }
    return call_unary(engine, &piFunction, x);
}

const char *calc_bridge_exp(BigNumber *engine, const char *x) {
    make_room(engine, x);
    return exponentialValue(*engine, text_or_zero(x)).c_str();
}

const char *calc_bridge_ln(BigNumber *engine, const char *x) {
    return call_unary(engine, &naturalLog, x);
}

const char *calc_bridge_EulerVarphi(BigNumber *engine, const char *x) {
    return call_unary(engine, &euler_phi, x);
}

const char *calc_bridge_cot(BigNumber *engine, const char *x) {
    return call_unary(engine, &cotangent, x);
}

const char *calc_bridge_tan(BigNumber *engine, const char *x) {
    return call_unary(engine, &tangent, x);
}

const char *calc_bridge_cos(BigNumber *engine, const char *x) {
    return call_unary(engine, &cosine, x);
}

const char *calc_bridge_sin(BigNumber *engine, const char *x) {
    return call_unary(engine, &sine, x);
}

const char *calc_bridge_binom(BigNumber *engine, const char *n, const char *k) {
    make_room(engine, n, k);
    const std::string top = text_or_zero(n), bottom = text_or_zero(k);
    std::string value;
    // texts with no binomial here are refused, never shown as a value
    if (!binomial_of_numbers(*engine, top, bottom, value))
        value = "Error: binom(" + top + "," + bottom + ") needs a number and a whole number.";
    engine->setResult(value);
    return engine->getResult().c_str();
}

int calc_bridge_ispseudoprime(BigNumber *engine, const char *x) {
    make_room(engine, x);
    return isPseudoprime(*engine, text_or_zero(x)) ? 1 : 0;
}

int calc_bridge_isprime_hint(BigNumber *engine, const char *x, std::ostream &out) {
    make_room(engine, x);
    return isprimeVerbose(*engine, text_or_zero(x), out);
}

int calc_bridge_isprime(BigNumber *engine, const char *x) {
    make_room(engine, x);
    return isPrime(*engine, text_or_zero(x)) ? 1 : 0;
}

const char *calc_bridge_gcd2(BigNumber *engine, const char *a, const char *b) {
    // The steps stay in the engine's message stream until the calculator's next line empties
    // it: a script that asks for them again and again holds them all.
    const std::streamoff held = engine->outStream.tellp();
    make_room(engine, a, b, held > 0 ? static_cast<size_t>(held) : 0);
    std::string left = text_or_zero(a);
    std::string right = text_or_zero(b);
    return gcd_with_steps(*engine, left, right).c_str();
}

const char *calc_bridge_gcd(BigNumber *engine, const char *a, const char *b) {
    return call_binary(engine, &gcd, a, b);
}

const char *calc_bridge_multiplicativeOrder(BigNumber *engine, const char *a, const char *m) {
    return call_binary(engine, &orderModulo, a, m);
}

const char *calc_bridge_biggest_factor(BigNumber *engine, const char *n) {
    return call_unary(engine, &biggest_prime_factor, n);
}

const char *calc_bridge_tau(BigNumber *engine, const char *n) {
    make_room(engine, n);
    std::string largestFactor = "1"; // the member's second answer, not wanted here
    return divisor_count(*engine, text_or_zero(n), largestFactor).c_str();
}

const char *calc_bridge_round(BigNumber *engine, const char *x) {
    return call_unary(engine, &round_real, x);
}

const char *calc_bridge_ceil(BigNumber *engine, const char *x) {
    return call_unary(engine, &ceil_real, x);
}

const char *calc_bridge_floor(BigNumber *engine, const char *x) {
    return call_unary(engine, &floor_real, x);
}

const char *calc_bridge_sqrtn(BigNumber *engine, const char *x, int n) {
    make_room(engine, x);
    std::string radicand = text_or_zero(x);
    // A fraction has its exact root, as with the calculator's sqrt and sqrtn (1|4 gives 1|2).
    const bool exact = isFraction(radicand);
    // A complex radicand (it holds the imaginary unit): the principal root, exact where its parts are.
    if (n == 2 && radicand.find('i') != std::string::npos && exactTextStep(*engine, '^', radicand, "1|2"))
        return engine->getResult().c_str();
    if (n == 2) return sqrt_signed(*engine, radicand, exact).c_str();
    return complexRootsText(*engine, radicand, n, exact).c_str();
}

int calc_bridge_setprecision(BigNumber *engine, int digits) {
    if (engine != nullptr && digits > 0) engine->setPrecision(digits);
    return digits;
}
