// Number bases: decimal to and from any base 2..36 (with the "0x" and "0" prefixes of
// bases 16 and 8), binary with fraction digits, and Gray code.
#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/engine.h"
#include "nat/nat.h"
#include "tools.h"

using namespace engine;

namespace {

// Returned by decimal_to_base when p is not an integer from 2 to 36; that check comes before the
// number is checked.
const char *const kBaseRange = "Error> the base must be an integer from 2 to 36.";

// Value of a digit character in bases up to 36 (both cases), or -1.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Letters count from 10, so 'z' and 'Z' are 35; the caller must still reject values not below
    // its base.
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

// Letters past f in either case give -1, so only 0-9, a-f and A-F give values, 0 to 15.
int hexValue(char c) {
    if ((c >= 'g' && c <= 'z') || (c >= 'G' && c <= 'Z')) return -1;
    return digitValue(c);
}

// p is compared as text: only "16" and "8" get a prefix, so "016" gets none.
std::string prefixFor(const std::string &p) { return p == "16" ? "0x" : p == "8" ? "0" : ""; }

}  // namespace

// Zero, written "0" or "-0", gives "0" before the base is checked; the result is "-", then the
// prefix, then the digits from nat::to_base.
std::string &decimal_to_base(BigNumber &bn, const std::string &x, const std::string &p) {
    if (x == "0") return bn.getResult() = "0";
    bool negative = isNegative(x);
    std::string m = negative ? x.substr(1) : x;
    if (m == "0") return bn.getResult() = "0";
    int64_t base;
    if (!isAllDigits(p) || !checkedInt64(p, 2, 36, base)) return bn.getResult() = kBaseRange;
    // The empty check catches a lone "-", whose digits part is empty.
    if (!isAllDigits(m) || m.empty()) return bn.getResult() = x + " is NOT a valid decimal integer.";
    std::string digits = nat::to_base(nat::from_decimal(m), nat::Limb(base));
    return bn.getResult() = (negative ? "-" : "") + prefixFor(p) + digits;
}

std::string &decimal_to_hex(BigNumber &bn, const std::string &x) { return decimal_to_base(bn, x, "16"); }

std::string &decimal_to_octal(BigNumber &bn, const std::string &x) { return decimal_to_base(bn, x, "8"); }

// Gives -1 for an empty list, else 0 with the value in out. Plain digit texts below a billion in a
// digits-only base go to nat in one call; once any digit fails, the loop below is used for all of
// them.
int digits_to_decimal(BigNumber &bn, const std::string &p, const std::vector<std::string> &digits, std::string &out) {
    if (digits.empty()) return -1;
    bool simple = isAllDigits(p) && !p.empty();
    std::vector<uint32_t> values;
    for (const std::string &d : digits) {
        int64_t v;
        if (!isAllDigits(d) || !checkedInt64(d, 0, 999999999, v)) simple = false;
        if (simple) values.push_back(uint32_t(v));
    }
    if (simple) {
        out = nat::to_decimal(nat::from_digit_values(values, nat::from_decimal(p)), 1);
        return 0;
    }
    // Texts that are not plain digits: Horner's rule on the texts themselves.
    out = "0";
    // Horner's rule, out = out*p + d: base "2" with 1, 0, 1 gives 0, then 1, then 2, then 5.
    for (const std::string &d : digits) {
        std::string product = int_multiplication(bn, p, out);
        out = addition(bn, product, d);
    }
    return 0;
}

// Reads x in base p; a leading "0x" or "0" selects hexadecimal or octal whatever p says.
std::string &base_to_decimal(BigNumber &bn, const std::string &x, const std::string &p) {
    bool negative = false;
    std::string digits = x;
    // A text starting "-0" goes whole, minus included, to the hex or octal reader, which handles
    // the sign itself.
    if (x.size() >= 2 && x[0] == '-' && x[1] == '0') {
        return x.size() >= 3 && x[2] == 'x' ? hex_to_decimal(bn, x) : octal_to_decimal(bn, x);
    } else if (startsWith(x, '-')) {
        negative = true;
        digits = x.substr(1);
    } else if (x.rfind("0x", 0) == 0) {
        return hex_to_decimal(bn, x);
    } else if (startsWith(x, '0') && (x.size() < 2 || x[1] != '-')) {
        return octal_to_decimal(bn, x);
    } else if (x.rfind("0-", 0) == 0) {
        std::string r = x.substr(2);
        if (startsWith(r, '0')) {
            std::string v = r.size() >= 2 && r[1] == 'x' ? hex_to_decimal(bn, r) : octal_to_decimal(bn, r);
            // Only a plain digit result is negated; a message or an already negative value is
            // returned as is.
            return bn.getResult() = isNegative(v) || !isAllDigits(v) ? v : "-" + v;
        }
        negative = true;
        digits = r;
    }
    // A digit must be below the base: "12" is no binary number.
    int64_t base = 36;
    // If p is not an integer from 2 to 36, digits are checked against 36, while digits_to_decimal
    // below still receives p itself.
    if (!checkedInt64(p, 2, 36, base)) base = 36;
    std::vector<std::string> values;
    for (char c : digits) {
        int v = digitValue(c);
        if (v < 0 || v >= base) return bn.getResult() = x + " is NOT a valid p-base number, where p <=36.";
        values.push_back(std::to_string(v));
    }
    std::string out = "0";
    // No digits (x was "-") leaves "0", and the line below never writes "-0".
    if (!values.empty()) digits_to_decimal(bn, p, values, out);
    return bn.getResult() = negative && out != "0" ? "-" + out : out;
}

std::string &hex_to_decimal(BigNumber &bn, const std::string &x) {
    bool negative = isNegative(x);
    std::string a = negative ? x.substr(1) : x;
    // Other zero texts such as "0x00" go through the digit loop and come out as "0".
    if (a == "0" || a == "0x0") return bn.getResult() = "0";  // a lone 0 is zero too
    // At least one digit is needed after "0x": "0x1F" gives 1 and 15, so 31.
    if (a.size() < 3) return bn.getResult() = x + " is NOT a valid hexadecimal number.";
    if (a.rfind("0x", 0) != 0) return bn.getResult() = "The first two characters of " + a + " should be `0x`.";
    std::vector<std::string> values;
    for (size_t i = 2; i < a.size(); i++) {
        int v = hexValue(a[i]);
        if (v < 0) return bn.getResult() = x + " is NOT a valid hexadecimal number.";
        values.push_back(std::to_string(v));
    }
    std::string out;
    digits_to_decimal(bn, "16", values, out);
    return bn.getResult() = negative && out != "0" ? "-" + out : out;
}

std::string &octal_to_decimal(BigNumber &bn, const std::string &x) {
    bool negative = isNegative(x);
    std::string a = negative ? x.substr(1) : x;
    // Each digit after the required leading 0 must be 0 to 7: "017" is 15, "08" is rejected.
    if (a == "0" || a == "00") return bn.getResult() = "0";  // a lone 0 is zero too
    if (a.size() < 2) return bn.getResult() = x + " is NOT a valid octal number.";
    if (a[0] != '0') return bn.getResult() = "The first character of " + a + " should be `0`.";
    std::vector<std::string> values;
    for (size_t i = 1; i < a.size(); i++) {
        if (a[i] < '0' || a[i] > '7') return bn.getResult() = x + " is NOT a valid octal number.";
        values.push_back(std::string(1, a[i]));
    }
    std::string out;
    digits_to_decimal(bn, "8", values, out);
    return bn.getResult() = negative && out != "0" ? "-" + out : out;
}

std::string integer_to_binary(BigNumber &bn, const std::string &x) {
    if (x == "0") return bn.getResult() = "0";
    bool negative = isNegative(x);
    // One leading sign, '+' or '-', is stripped; only the minus is kept.
    std::string m = negative || startsWith(x, '+') ? x.substr(1) : x;
    if (m == "0") return bn.getResult() = "0";
    if (!isAllDigits(m) || m.empty()) return bn.getResult() = x + " is NOT a valid decimal integer.";
    std::string bits = nat::to_base(nat::from_decimal(m), 2);
    return bn.getResult() = (negative && bits != "0" ? "-" : "") + bits;
}

// The first `precision` binary digits of a fraction 0.ddd, cut (the greedy halving walk
// gives exactly these): floor(f * 2^p) written with p digits.
std::string fraction_to_binary(BigNumber &bn, const std::string &f) {
    if (f.empty()) return "";
    // Without a point, find gives npos and npos + 1 wraps to 0, so the whole text is read as
    // fraction digits.
    std::string digits = f.substr(f.find('.') + 1);
    size_t p;
    if (!precisionDecimals(bn.getPrecision(), p)) return precisionMessage("binary");
    // Fraction digits that are not all digits give p zeros.
    if (!isAllDigits(digits)) return "." + std::string(p, '0');
    // floor(digits * 2^p / 10^n): for ".5" and p = 4, 5 * 16 = 80, shifted down one decimal place
    // to 8, "1000"; for ".1", 16 becomes 1, "1".
    nat::Nat scaled = nat::mul(nat::from_decimal(digits), nat::pow(nat::Nat{2}, p));
    nat::Nat q = nat::shift_decimal_down(scaled, digits.size());
    std::string bits = nat::is_zero(q) ? "" : nat::to_base(q, 2);
    // Leading zeros bring the bits up to p places: ".1" with p = 4 is ".0001". q is below 2^p, so
    // bits never exceed p.
    return "." + std::string(p - std::min(p, bits.size()), '0') + bits;
}

std::string decimal_to_binary(BigNumber &bn, const std::string &x) {
    size_t point = x.find('.');
    if (point == std::string::npos) return integer_to_binary(bn, x);
    std::string integer = x.substr(0, point);
    if (integer.empty()) integer = "0";
    if (integer == "-" || integer == "+") integer += "0";  // -.5: no digit before the point
    // The fraction text keeps its point; "5." has none, so it gives "101" alone.
    std::string fraction = point + 1 < x.size() ? x.substr(point) : "";
    std::string whole = integer_to_binary(bn, integer);
    std::string fractionBits = fraction_to_binary(bn, fraction);
    if (isMessageText(fractionBits)) return fractionBits;
    std::string bits = whole + fractionBits;
    // "-0.5" has integer "-0", which gives "0" without a sign, so the minus is put back here.
    if (isNegative(x) && !isNegative(whole)) bits = "-" + bits;
    return bits;
}

std::string &binary_to_decimal(BigNumber &bn, const std::string &x) {
    bool negative = isNegative(x);
    std::string t = negative || startsWith(x, '+') ? x.substr(1) : x;
    size_t point = t.find('.');
    std::string ibits = t.substr(0, point);
    std::string fbits = point == std::string::npos || point + 1 >= t.size() ? "" : t.substr(point + 1);
    std::string integer = "0";
    if (!ibits.empty()) {
        std::string clean;
        for (char c : ibits) clean += c == '0' ? '0' : '1';  // any other character counts as a 1
        std::vector<std::string> values(clean.size());
        for (size_t i = 0; i < clean.size(); i++) values[i] = std::string(1, clean[i]);
        // The integer bits are summed by Horner's rule in base 2.
        digits_to_decimal(bn, "2", values, integer);
    }
    // Fraction: halvings to the precision, added where the bit is 1.
    size_t p;
    if (!fbits.empty() && !precisionDecimals(bn.getPrecision(), p)) return bn.getResult() = precisionMessage("binary");
    // w halves for each fraction bit (0.5, 0.25, 0.125) and is added to u where the bit is 1:
    // ".101" gives 0.625.
    std::string u = "0", w = "1";
    for (char c : fbits) {
        std::string half = real_division(bn, w, "2");
        w = half;
        if (c == '1') u = real_addition(bn, w, u);
    }
    std::string text = integer;
    // substr(1) drops the "0" before the point of u; an all-zero fraction leaves u "0", so nothing
    // is added.
    if (!fbits.empty()) text += u.substr(1);
    return bn.getResult() = negative ? "-" + text : text;
}

std::string &binary_xor(BigNumber &bn, const std::string &a0, const std::string &b0) {
    size_t n = std::max(a0.size(), b0.size());
    std::string a = std::string(n - a0.size(), '0') + a0, b = std::string(n - b0.size(), '0') + b0;
    std::string r(n, '0');
    // Where a has '1', b's bit is flipped, with any character but '0' becoming '0'; elsewhere b's
    // character is copied. "110" and "011" give "101".
    for (size_t i = 0; i < n; i++) r[i] = a[i] != '1' ? b[i] : (b[i] == '0' ? '1' : '0');
    return bn.getResult() = r;
}

std::string &binary_to_gray(BigNumber &bn, const std::string &b) {
    // Padding makes this "0"+b against b+"0", so bit i is b[i-1] xor b[i], the first bit against
    // 0: "110" gives "1010", cut to "101".
    std::string x = binary_xor(bn, b, b + "0");
    return bn.getResult() = x.substr(0, b.size());
}

std::string &gray_to_binary(BigNumber &bn, const std::string &g) {
    std::string r = g.substr(0, std::min<size_t>(1, g.size()));
    // Each binary bit is the previous binary bit xor the Gray bit, the first kept: "101" gives
    // "1", "11", "110". An empty text gives an empty result.
    for (size_t i = 1; i < g.size(); i++) r += r[i - 1] == '1' ? (g[i] == '1' ? '0' : '1') : g[i];
    return bn.getResult() = r;
}
