// The steps on a side with no finite value (Inf or NaN after a division by zero), one rule for
// every road that computes on numbers: the decimal and fraction walks, the complex walk and the
// script's arithmetic. A complex quotient by zero is the same Inf as a real one, so a complex
// side follows the rules of a real one, except that it gives an infinity no direction: beside a
// complex factor or divisor an infinity is Inf whatever the signs.
#include <string>

#include "engine/engine.h"
#include "expr/evaluation.h"

using namespace engine;

namespace {

const char *const kInfinitySign = "\xE2\x88\x9E";

// What a step needs to know of one side.
struct Side {
    bool special = false;   // no finite value
    bool infinite = false;  // Inf or ∞ (with a sign or none)
    bool negative = false;  // written with '-' in front
    bool zero = false;      // a finite zero
    bool complex = false;   // a finite value with an imaginary part
};

Side sideOf(const std::string &t) {
    Side s;
    s.special = isSpecialWord(t);
    s.infinite = s.special && (t.find("Inf") != std::string::npos || t.find(kInfinitySign) != std::string::npos);
    s.negative = isNegative(t);
    s.zero = !s.special && isZeroValue(t);
    s.complex = !s.special && isComplexNumberText(t);
    return s;
}

std::string signedInfinity(bool negative) { return negative ? "-Inf" : "Inf"; }

// An odd integer, written as one or as the fraction n|1 of the fraction walk: (-Inf)^3 is -Inf,
// (-Inf)^2 and (-Inf)^0.5 are Inf.
bool isOddInteger(std::string t) {
    if (t.ends_with("|1")) t.resize(t.size() - 2);
    return isIntegerText(t) && !t.empty() && ((t.back() - '0') % 2) == 1;
}

std::string sum(const Side &a, const Side &b, bool difference) {
    const bool bNegative = difference ? !b.negative : b.negative;
    if (a.special && b.special) return a.negative == bNegative ? signedInfinity(a.negative) : "NaN";
    return a.special ? signedInfinity(a.negative) : signedInfinity(bNegative);
}

std::string product(const Side &a, const Side &b) {
    if (a.zero || b.zero) return "NaN";
    if (a.complex || b.complex) return "Inf";
    return signedInfinity(a.negative != b.negative);
}

std::string quotient(const Side &a, const Side &b) {
    if (a.special && b.special) return "NaN";
    if (!a.special) return "0";
    if (b.complex) return "Inf";
    return signedInfinity(a.negative != b.negative);
}

std::string power(const Side &a, const Side &b, const std::string &exponent) {
    // a power to 1|0 is a root of degree 0
    if (b.special) return a.special ? "NaN" : "Error> a root of degree 0 is not defined.";
    if (b.zero) return "1";
    if (b.complex) return "NaN";
    if (b.negative) return "0";
    return signedInfinity(a.negative && isOddInteger(exponent));
}

}  // namespace

bool isNonFiniteText(std::string_view text) { return isSpecialWord(text); }

std::string nonFiniteStep(const std::string &op, const std::string &a, const std::string &b) {
    const Side A = sideOf(a), B = sideOf(b);
    if (!A.special && !B.special) return "";
    if ((A.special && !A.infinite) || (B.special && !B.infinite)) return "NaN";
    if (op == "+" || op == "-") return sum(A, B, op == "-");
    if (op == "*") return product(A, B);
    if (op == "/") return quotient(A, B);
    if (op == "^") return power(A, B, b);
    return "NaN";
}

std::string nonFiniteComparison(const std::string &op, const std::string &a, const std::string &b) {
    const Side A = sideOf(a), B = sideOf(b);
    if (!A.special && !B.special) return "";
    if (A.complex || B.complex) return "";  // no order: the caller's answer for complex numbers
    if ((A.special && !A.infinite) || (B.special && !B.infinite)) return "0";  // NaN equals nothing
    // -Inf below every number, Inf above it
    auto rank = [](const Side &s) { return s.special ? (s.negative ? -1 : 1) : 0; };
    const int x = rank(A), y = rank(B);
    if (op == "<") return x < y ? "1" : "0";
    if (op == ">") return x > y ? "1" : "0";
    if (op == "~") return x == y ? "1" : "0";
    return "";
}
