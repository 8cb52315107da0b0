// Real division to the engine's precision, the division of terms, and the integer
// quotient operator '%' (in this calculator '%' is integer division; '@' is the remainder).
#include "BigNumber.h"
#include "arith_helpers.h"
#include "arith/arithmetic.h"
#include "arith/complex_values.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "arith/numeric_terms.h"

using namespace engine;

namespace {

const char *const kInfinity = "\xE2\x88\x9E";

// The special answer for a divisor written "0" or "-0": a signed infinity, or NaN, which has
// no sign, for a zero dividend.
std::string signedZeroDivision(const std::string &a, bool divisorNegative) {
    if (a == "0" || a == "-0") return "NaN";
    bool dividendNegative = isNegative(a);
    return (dividendNegative == divisorNegative ? "+" : "-") + std::string("Inf");
}

std::string joinTerms(const std::vector<std::string> &terms, bool dropLeadingPlus) {
    std::string s;
    for (const std::string &t : terms) s += t;
    if (dropLeadingPlus && startsWith(s, '+')) s.erase(0, 1);
    return s;
}

// Cut before every '+' and '-' after the first character, regardless of parentheses.
std::vector<std::string> cutAtSigns(const std::string &operand) {
    std::string t = startsWith(operand, '+') || startsWith(operand, '-') ? operand : "+" + operand;
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 1; i < t.size(); i++)
        if (t[i] == '+' || t[i] == '-') {
            pieces.push_back(t.substr(start, i - start));
            start = i;
        }
    pieces.push_back(t.substr(start));
    return pieces;
}

// Whether a divisor of one term must stand in brackets to be divided by whole: a product or
// quotient outside brackets (2*sqrt(x), 1/3) or a coefficient before letters (2x), which a
// "/" in front would otherwise divide alone (1/2x reads as x/2). A fraction with a bar is
// one number.
bool isProductTerm(const std::string &term) {
    if (isFraction(term) && term.find('/') == std::string::npos) return false;
    const size_t from = startsWith(term, '+') || startsWith(term, '-') ? 1 : 0;
    if (from < term.size() && (isDigit(term[from]) || term[from] == '.') && !isRealNumber(term)) return true;
    return findOutsideBrackets(term, '*', from) != std::string::npos ||
           findOutsideBrackets(term, '/', from) != std::string::npos;
}

}  // namespace

std::string &real_division(BigNumber &bn, const std::string &a, const std::string &b) {
    Operation op(bn, Step::Quotient, a, b);
    if (isRealNumber(a) && isRealNumber(b)) {
        if (b == "0" || b == "-0") return bn.getResult() = signedZeroDivision(a, b == "-0");
        bool negative = isNegative(a) != isNegative(b);
        size_t da, db;
        std::string x = scaledDigits(std::string(unsignedPart(a)), da);
        std::string y = scaledDigits(std::string(unsignedPart(b)), db);
        // A zero dividend over a divisor that is not zero has one answer, "0", whatever decimals
        // either operand was written with (the integer division would keep the zeros that line
        // the points up, or write the precision's decimals).
        bool zero = x.find_first_not_of('0') == std::string::npos && y.find_first_not_of('0') != std::string::npos;
        if (da < db) x.append(db - da, '0');
        else y.append(da - db, '0');
        std::string q = zero ? "0" : int_division(bn, x, y);
        bn.noteShownToPrecision();  // 1/16 ends, but it is a quotient all the same
        return bn.getResult() = negative ? "-" + q : q;
    }
    std::string z;
    double magnification;
    if (complexStep(bn, '/', a, b, z, magnification)) {  // a root of a negative number
        if (op.counts()) op.magnifies(magnification);
        return bn.getResult() = z;
    }
    return divideTerms(bn, a, b);
}

std::string &divideTerms(BigNumber &bn, const std::string &a, const std::string &b) {
    bool aSymbolic, aNumeric, bSymbolic, bNumeric;
    // Symbolic terms first, then the numeric terms folded into one value (signed).
    std::vector<std::string> x = arith::collectTerms(bn, cutAtSigns(a), aSymbolic, aNumeric);
    std::vector<std::string> y = arith::collectTerms(bn, cutAtSigns(b), bSymbolic, bNumeric);
    if (bSymbolic || !bNumeric) {
        std::string Y = x.size() == 1 ? x[0] : "(" + joinTerms(x, true) + ")";
        std::string W = joinTerms(y, true);
        if (y.size() > 1 || isProductTerm(W)) W = "(" + W + ")";
        if (x.size() == 1) return bn.getResult() = Y + "/" + W;
        return bn.getResult() = Y + (startsWith(W, '-') ? "/(" + W + ")" : "/" + W);
    }
    std::string V = y.back();
    if (V == "+0" || V == "0") return bn.getResult() = "Inf";
    std::string answer;
    auto lastNumeric = [&](const std::string &L, const std::string &divisor) {
        std::string value = arith::quotientOfNumbers(bn, L, divisor);
        return !value.empty() && isDigit(value[0]) ? "+" + value : value;
    };
    if (isNegative(V)) {
        std::string v = V.substr(1);
        for (size_t i = 0; i < x.size(); i++) {
            const std::string &T = x[i];
            if (i + 1 == x.size() && isRealNumber(T)) {
                answer += lastNumeric(T, V);
                continue;
            }
            std::string piece = T.substr(1) + "/" + v;
            if (startsWith(T, '+')) piece = "-" + piece;
            else if (!answer.empty()) piece = "+" + piece;
            answer += piece;
        }
        return bn.getResult() = answer;
    }
    std::string v = startsWith(V, '+') ? V.substr(1) : V;
    for (size_t i = 0; i < x.size(); i++) {
        std::string T = x[i];
        if (i == 0 && startsWith(T, '+')) T.erase(0, 1);
        if (i + 1 == x.size() && isRealNumber(x[i])) answer += lastNumeric(T, v);
        else answer += T + "/" + v;
    }
    return bn.getResult() = answer;
}

std::string &integerQuotientRefusal(BigNumber &bn, const std::string &operand) {
    std::string shown = operand;
    for (char &c : shown)
        if (c == '|') c = '/';
    bn.getErrorMessage() = "\nhint> ===*=== syntax error ===*===\n    > the operand `" + shown + "` of % must be integers.";
    return bn.getErrorMessage();
}

std::string &quotient_operator(BigNumber &bn, const std::string &a, const std::string &b) {
    Operation op(bn, Step::AsComputed);
    bn.getResult().clear();
    // A zero divisor is recognised by value for integer texts ("00" is as much zero as "0").
    if (b == "0" || b == "+0" || b == "-0" || isZeroInteger(b)) {
        if (a == "0" || a == "+0" || a == "-0" || isZeroInteger(a)) return bn.getResult() = "NaN";
        bool divisorNegative = isNegative(b);
        bool plus = isNegative(a) ? divisorNegative : !divisorNegative;
        return bn.getResult() = (plus ? "+" : "-") + std::string(kInfinity);
    }
    // a rounded run's operand within its error of an integer is that integer, the step open
    std::string integers[2] = {a, b};
    for (std::string &operand : integers)
        if (operand.find('.') != std::string::npos && !openInteger(bn, op, operand, operand))
            return integerQuotientRefusal(bn, operand);
    return int_quotient(bn, integers[0], integers[1]);
}
