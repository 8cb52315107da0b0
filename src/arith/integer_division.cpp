// Division of integer texts: the integer quotient (truncated toward zero), the
// non-negative remainder (of decimals too), and the quotient to `precision` decimals rounded
// half up.
//
// The answers are those of long division by hand, digit by digit: which zero and one
// divisors are caught, where a sign survives on a zero, when decimals stop early. The
// digits themselves come from one division on machine words:
//   a / b to k decimals = floor(a * 10^k / b), and the long division stops after the
//   first decimal where the remainder becomes zero, i.e. at the smallest k >= 1 with
//   b | a * 10^k, which shows as trailing zero decimals of the quotient at k = p + 1.
// A divisor whose value is zero is answered like the divisor "0", whatever its text.
#include <algorithm>
#include <cmath>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "arith/guard_digits.h"
#include "nat/nat.h"

using namespace engine;

namespace {

struct SignedDigits {
    bool negative;
    std::string digits;  // without sign
};

// A '+' is read as a sign too, rather than as a digit of no value.
SignedDigits takeSign(const std::string &t) {
    if (isNegative(t)) return {true, t.substr(1)};
    if (startsWith(t, '+')) return {false, t.substr(1)};
    return {false, t};
}

// The value of a digit text; texts with other characters have none.
bool toNat(const std::string &d, nat::Nat &out) {
    if (!isAllDigits(d)) return false;
    out = nat::from_decimal(d);
    return true;
}

// The remainder of decimals, a - |b| floor(a / |b|): the remainder of the integers both
// make at their common scale, at that scale. It is exact; its trailing zeros go ("2", not
// "2.0"). In a guarded run whose earlier steps rounded, a quotient within the operands' bound of
// an integer is noted: the exact operands may take the floor of its neighbour.
std::string decimalRemainder(BigNumber &bn, const Operation &op, const std::string &a, const std::string &b) {
    size_t da, db;
    std::string x = scaledDigits(std::string(unsignedPart(a)), da), y = scaledDigits(std::string(unsignedPart(b)), db);
    if (da < db) x.append(db - da, '0');
    else y.append(da - db, '0');
    const size_t scale = std::max(da, db);
    nat::Nat A = nat::from_decimal(x), B = nat::from_decimal(y), Q, R;
    if (nat::is_zero(B)) return "NaN";  // no remainder by zero
    nat::divmod(A, B, Q, R);
    double digits;
    size_t work;
    if (op.counts() && ledgerErrorDigits(bn.guardLedger(), digits) && precisionDecimals(bn.getPrecision(), work)) {
        // Each operand is within 10^digits units of the last working decimal; the remainder moves
        // by at most (|q| + 2) times that while the floor stays.
        const nat::Nat rest = nat::sub(B, R);
        const nat::Nat &gap = nat::compare(R, rest) < 0 ? R : rest;
        nat::Nat reach = Q;
        nat::add_small(reach, 2);
        if (nat::compare(nat::shift_decimal(gap, work),
                         nat::shift_decimal(reach, scale + size_t(std::max(0.0, std::ceil(digits))))) <= 0)
            bn.guardLedger().openFloor();
    }
    if (nat::is_zero(R)) return "0";
    if (isNegative(a)) R = nat::sub(B, R);
    std::string digitsText = nat::to_decimal(R, scale + 1);
    std::string text = digitsText.substr(0, digitsText.size() - scale) + "." + digitsText.substr(digitsText.size() - scale);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// A digit text of at most 19 digits as its word (every value of that many digits fits).
bool wordOf(const std::string &digits, uint64_t &value) {
    if (digits.empty() || digits.size() > 19 || !isAllDigits(digits)) return false;
    value = 0;
    for (const char c : digits) value = value * 10 + uint64_t(c - '0');
    return true;
}

size_t wordDigits(uint64_t v) {
    size_t n = 0;
    for (; v != 0; v /= 10) n++;
    return n;
}

// floor(A 10^(p+1) / B) rounded half up on its last digit, written with p decimals (the digits
// of S below, without the point), and whether the long division ended within them, on machine
// words where A 10^(p+1) stays below 2^128 (every short line's quotient): the limbs' road
// builds four numbers for it. False where it does not fit.
bool wordQuotientDigits(uint64_t a, uint64_t b, size_t p, std::string &digits, bool &stoppedEarly) {
    using Wide = unsigned __int128;
    if (p + 1 > 38 || b == 0) return false;
    Wide scale = 1;
    for (size_t k = 0; k <= p; k++) scale *= 10;
    if (Wide(a) > ~Wide(0) / scale) return false;
    const Wide n = Wide(a) * scale;
    Wide s = n / b;
    const unsigned last = unsigned(s % 10);
    s /= 10;
    stoppedEarly = n % b == 0 && last == 0;
    if (!stoppedEarly && last >= 5) s++;
    digits.clear();
    nat::append_decimal_u128(s, digits, p + 1);
    return true;
}

}  // namespace

std::string &int_quotient(BigNumber &bn, const std::string &a, const std::string &b) {
    if (b == "1" || a == "0") return bn.getResult() = a;
    SignedDigits x = takeSign(a), y = takeSign(b);
    bool negative = x.negative != y.negative;
    nat::Nat A, B;
    if (!toNat(x.digits, A) || !toNat(y.digits, B)) return bn.getResult() = "NaN";
    if (nat::is_zero(B)) {  // no quotient exists; answer as the '%' operator does
        if (nat::is_zero(A)) return bn.getResult() = "NaN";
        return bn.getResult() = x.negative ? "-\xE2\x88\x9E" : "+\xE2\x88\x9E";
    }
    size_t la = nat::decimal_digits(A), lb = nat::decimal_digits(B);
    if (la < lb) return bn.getResult() = "0";  // unsigned: the divisor is longer than the dividend
    nat::Nat Q, R;
    nat::divmod(A, B, Q, R);
    bn.getResult() = negative && !nat::is_zero(Q) ? "-" : "";  // a zero quotient has no sign
    nat::append_decimal(Q, bn.getResult(), 1);
    return bn.getResult();
}

std::string &int_remainder(BigNumber &bn, const std::string &a, const std::string &b) {
    // "@" of decimals: their real remainder, never the NaN of texts that are no integers.
    if (isRealNumber(a) && isRealNumber(b) && (a.find('.') != std::string::npos || b.find('.') != std::string::npos)) {
        Operation op(bn, Step::Remainder, a, b);
        return bn.getResult() = decimalRemainder(bn, op, a, b);
    }
    Operation op(bn, Step::AsComputed);
    SignedDigits x = takeSign(a), y = takeSign(b);
    nat::Nat A, B;
    bool numeric = toNat(x.digits, A) && toNat(y.digits, B);
    // A remainder lies below its divisor: by zero there is none (not an infinity, which a
    // quotient by zero may be).
    if (b == "0" || (numeric && nat::is_zero(B)) || y.digits.empty()) return bn.getResult() = "NaN";
    if (b == "1" || a == "0") return bn.getResult() = "0";
    if (!numeric) return bn.getResult() = "NaN";
    nat::Nat Q, R;
    nat::divmod(A, B, Q, R);
    if (nat::is_zero(R)) return bn.getResult() = "0";
    bn.getResult().clear();
    nat::append_decimal(x.negative ? nat::sub(B, R) : R, bn.getResult());
    return bn.getResult();
}

std::string &int_division(BigNumber &bn, const std::string &a, const std::string &b) {
    SignedDigits x = takeSign(a), y = takeSign(b);
    // Operands of a word each (every short line's) are kept as words: no number is built.
    uint64_t wa = 0, wb = 0;
    const bool words = wordOf(x.digits, wa) && wordOf(y.digits, wb);
    nat::Nat A, B;
    bool numeric = words || (toNat(x.digits, A) && toNat(y.digits, B));
    if (b == "0" || (numeric && (words ? wb == 0 : nat::is_zero(B))) || y.digits.empty())
        return bn.getResult() = isNegative(a) ? "-\xE2\x88\x9E" : "\xE2\x88\x9E";
    if (b == "1" || a == "0") return bn.getResult() = a;
    if (!numeric) return bn.getResult() = "NaN";
    bool negative = x.negative != y.negative;
    // Past the cap, only a quotient that ends within the cap's decimals can be written: it
    // ends at the same digit whatever the precision.
    size_t p;
    bool capped = !precisionDecimals(bn.getPrecision(), p);
    if (capped) p = kMaxPrecision;
    std::string q;
    if (words ? wa == 0 : nat::is_zero(A)) {
        // A dividend of zeros never leaves a remainder "0": the decimals run out in full.
        if (capped) return bn.getResult() = precisionMessage("division");
        q = "0";
        if (p > 0) q += "." + std::string(p, '0');
        return bn.getResult() = negative ? "-" + q : q;
    }
    // A quotient below one keeps its significant digits within a guarded evaluation.
    if (!capped) {
        const size_t da = words ? wordDigits(wa) : nat::decimal_digits(A), db = words ? wordDigits(wb) : nat::decimal_digits(B);
        p = keptDecimals(bn, p, double(da) - double(db) - 1);
    }
    // p + 1 decimals, then half up on the last one.
    std::string digits;
    bool stoppedEarly;
    if (!words || !wordQuotientDigits(wa, wb, p, digits, stoppedEarly)) {
        if (words) {
            A = nat::from_u64(wa);
            B = nat::from_u64(wb);
        }
        nat::Nat S, T;
        nat::divmod(nat::shift_decimal(A, p + 1), B, S, T);
        nat::Limb last = nat::divmod_small(S, 10, S);  // S: the integer part and p decimals
        stoppedEarly = nat::is_zero(T) && last == 0;
        if (!stoppedEarly && last >= 5) nat::add_small(S, 1);
        nat::append_decimal(S, digits, p + 1);
    }
    if (capped && !stoppedEarly) return bn.getResult() = precisionMessage("division");
    if (!stoppedEarly) bn.noteRounding();
    // Exact within p decimals (or an integer quotient): the long division ended at the
    // first digit that left no remainder, so no trailing zeros follow it.
    size_t end = digits.size();
    if (stoppedEarly)
        while (end > digits.size() - p && digits[end - 1] == '0') end--;
    std::string &result = bn.getResult();
    result.assign(negative ? "-" : "");
    result.append(digits, 0, digits.size() - p);
    if (end > digits.size() - p) result.append(1, '.').append(digits, digits.size() - p, end - (digits.size() - p));
    return result;
}
