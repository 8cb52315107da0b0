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
#include <iterator>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine_internal.h"
#include "engine/number_text.h"
#include "guard_digits.h"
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
            bn.guardLedger().floorOpen = true;
    }
    if (nat::is_zero(R)) return "0";
    if (isNegative(a)) R = nat::sub(B, R);
    std::string digitsText = nat::to_decimal(R, scale + 1);
    std::string text = digitsText.substr(0, digitsText.size() - scale) + "." + digitsText.substr(digitsText.size() - scale);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// floor(A 10^(p+1) / B) rounded half up on its last digit, written with p decimals (the digits
// of S below, without the point), and whether the long division ended within them, on machine
// words where A 10^(p+1) stays below 2^128 (every short line's quotient): the limbs' road
// builds four numbers for it. False where it does not fit.
bool wordQuotientDigits(const nat::Nat &A, const nat::Nat &B, size_t p, std::string &digits, bool &stoppedEarly) {
    using Wide = unsigned __int128;
    uint64_t a, b;
    if (p + 1 > 38 || !nat::to_u64(A, a) || !nat::to_u64(B, b) || b == 0) return false;
    Wide scale = 1;
    for (size_t k = 0; k <= p; k++) scale *= 10;
    if (Wide(a) > ~Wide(0) / scale) return false;
    const Wide n = Wide(a) * scale;
    Wide s = n / b;
    const unsigned last = unsigned(s % 10);
    s /= 10;
    stoppedEarly = n % b == 0 && last == 0;
    if (!stoppedEarly && last >= 5) s++;
    // s below 10^38: nineteen digits below, the rest above
    constexpr uint64_t kChunk = 10000000000000000000u;  // 10^19
    const uint64_t high = uint64_t(s / kChunk), low = uint64_t(s % kChunk);
    char text[40];
    size_t n10 = 0;
    for (uint64_t w = low; w != 0 || (high == 0 && n10 == 0); w /= 10) text[n10++] = char('0' + w % 10);
    if (high != 0) {
        while (n10 < 19) text[n10++] = '0';
        for (uint64_t w = high; w != 0; w /= 10) text[n10++] = char('0' + w % 10);
    }
    while (n10 < p + 1) text[n10++] = '0';
    digits.assign(std::reverse_iterator(text + n10), std::reverse_iterator(text));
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
    nat::Nat A, B;
    bool numeric = toNat(x.digits, A) && toNat(y.digits, B);
    if (b == "0" || (numeric && nat::is_zero(B)) || y.digits.empty())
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
    if (nat::is_zero(A)) {
        // A dividend of zeros never leaves a remainder "0": the decimals run out in full.
        if (capped) return bn.getResult() = precisionMessage("division");
        q = "0";
        if (p > 0) q += "." + std::string(p, '0');
        return bn.getResult() = negative ? "-" + q : q;
    }
    // A quotient below one keeps its significant digits within a guarded evaluation.
    if (!capped) p = keptDecimals(bn, p, double(nat::decimal_digits(A)) - double(nat::decimal_digits(B)) - 1);
    // p + 1 decimals, then half up on the last one.
    std::string digits;
    bool stoppedEarly;
    if (!wordQuotientDigits(A, B, p, digits, stoppedEarly)) {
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
