// Quotients in binary words written as decimals: the digits of num / den come from the long
// division of num 10^k by den a word at a time (Knuth's steps on a normalized divisor), each
// step nineteen decimals.
#include "word_decimals.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "arith/guard_digits.h"
#include "engine/engine.h"
#include "exact.h"
#include "exact_words.h"
#include "matrix_engine.h"
#include "nat/word_digits.h"
#include "nat/words.h"
#include "per_thread.h"
#include "value/integer.h"

namespace matrix_exact {

namespace {

using Unsigned = unsigned __int128;

// a[0..n) << s into out[0..n], for s below 64.
void shiftedLeft(const uint64_t *a, size_t n, int s, uint64_t *out) {
    uint64_t carry = 0;
    for (size_t k = 0; k < n; k++) {
        out[k] = s == 0 ? a[k] : (a[k] << s) | carry;
        carry = s == 0 ? 0 : a[k] >> (64 - s);
    }
    out[n] = carry;
}

bool lessThan(const uint64_t *a, const uint64_t *b, size_t n) {
    for (size_t k = n; k-- > 0;)
        if (a[k] != b[k]) return a[k] < b[k];
    return false;
}

// q = floor(u / v) for u of n + 1 words below v 2^64 and v of n words with its top bit set; u
// keeps the remainder in its n low words. The estimate from the top words passes q by at most
// two (v normalized), each excess added back.
uint64_t divideStep(uint64_t *u, const uint64_t *v, size_t n) {
    // u[n] <= v[n - 1]: at equality the estimate is 2^64 or more, taken as 2^64 - 1
    uint64_t rest = 0;
    uint64_t q = u[n] >= v[n - 1] ? ~uint64_t(0) : nat::divideWide(u[n], u[n - 1], v[n - 1], rest);
    uint64_t carry = 0, borrow = 0;
    for (size_t k = 0; k < n; k++) {
        const Unsigned product = Unsigned(q) * v[k] + carry;
        carry = uint64_t(product >> 64);
        const uint64_t low = uint64_t(product), before = u[k];
        u[k] = before - low - borrow;
        borrow = (before < low || before - low < borrow) ? 1 : 0;
    }
    const uint64_t before = u[n];
    u[n] = before - carry - borrow;
    bool below = before < carry || before - carry < borrow;
    for (int added = 0; below && added < 2; added++) {
        q--;
        uint64_t c = 0;
        for (size_t k = 0; k < n; k++) {
            const Unsigned s = Unsigned(u[k]) + v[k] + c;
            u[k] = uint64_t(s);
            c = uint64_t(s >> 64);
        }
        // a carry out of the top word: back at or above zero
        const uint64_t sum = u[n] + c;
        below = !(sum < u[n]);
        u[n] = sum;
    }
    return q;
}

// Eight characters that are all digits, as their value (read as one little-endian word, the
// pairs, quads and the eight combined by three multiplications); false for another character.
bool eightDigits(const char *text, uint64_t &value) {
    uint64_t x;
    std::memcpy(&x, text, 8);
    // each byte 0x30..0x39: its high half 3, and still 3 with 6 added
    constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u, kThrees = 0x3030303030303030u;
    if ((x & kHigh) != kThrees || ((x + 0x0606060606060606u) & kHigh) != kThrees) return false;
    if constexpr (std::endian::native != std::endian::little) {
        value = 0;
        for (size_t k = 0; k < 8; k++) value = value * 10 + uint64_t(text[k] - '0');
        return true;
    }
    x -= kThrees;
    x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FFu;
    x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFFu;
    value = (x * 10000 + (x >> 32)) & 0xFFFFFFFFu;
    return true;
}

// out = out * m + add on `size` words, growing by a word as the product carries; false past
// kDecimalWords words.
bool multiplyAddWords(uint64_t *out, size_t &size, uint64_t m, uint64_t add) {
    uint64_t carry = add;
    for (size_t k = 0; k < size; k++) {
        const Unsigned t = Unsigned(out[k]) * m + carry;
        out[k] = uint64_t(t);
        carry = uint64_t(t >> 64);
    }
    if (carry == 0) return true;
    if (size == kDecimalWords) return false;
    out[size++] = carry;
    return true;
}

// Digits (a run of decimal digits, leading zeros allowed) into words; false for another
// character or past kDecimalWords words.
bool digitsToWords(std::string_view digits, uint64_t *out, size_t &size) {
    size = 0;
    if (digits.empty() || digits.size() > 19 * kDecimalWords) return false;
    size_t first = digits.size() % 19;
    if (first == 0) first = 19;
    for (size_t at = 0; at < digits.size();) {
        const size_t length = at == 0 ? first : 19;
        uint64_t chunk = 0;
        size_t k = at;
        for (; k + 8 <= at + length; k += 8) {
            uint64_t eight;
            if (!eightDigits(digits.data() + k, eight)) return false;
            chunk = chunk * 100000000u + eight;
        }
        for (; k < at + length; k++) {
            const char c = digits[k];
            if (c < '0' || c > '9') return false;
            chunk = chunk * 10 + uint64_t(c - '0');
        }
        at += length;
        if (!multiplyAddWords(out, size, nat::kPowersOfTen[length], chunk)) return false;
    }
    return true;
}

// a 128-bit magnitude as words; the size without zero words at the top.
size_t wideWords(Unsigned a, uint64_t *out) {
    out[0] = uint64_t(a);
    out[1] = uint64_t(a >> 64);
    return out[1] != 0 ? 2 : out[0] != 0 ? 1 : 0;
}

Unsigned magnitudeOf(__int128 v) { return v < 0 ? Unsigned(0) - Unsigned(v) : Unsigned(v); }

}  // namespace

bool decimalTextOnWords(bool negative, const uint64_t *num, size_t numWords, const uint64_t *den, size_t denWords,
                        std::string &out) {
    size_t p = 0;
    if (numWords == 0 || denWords == 0 || numWords > kDecimalWords || denWords > kDecimalWords ||
        (denWords == 1 && den[0] == 1) || num[numWords - 1] == 0 || den[denWords - 1] == 0 ||
        !engine::precisionDecimals(getMatrixPrecision(), p))
        return false;
    const size_t n = denWords;
    // a numerator of more words than n + 1 has an integer part past a word
    if (numWords > n + 1) return false;
    const int s = std::countl_zero(den[n - 1]);
    uint64_t v[kDecimalWords + 1], u[kDecimalWords + 2] = {};
    shiftedLeft(den, n, s, v);
    shiftedLeft(num, numWords, s, u);
    // the integer part is a word when u < v 2^64
    if (u[n + 1] != 0 || !lessThan(u + 1, v, n)) return false;
    const uint64_t whole = divideStep(u, v, n);
    // p + 1 decimals of the rest, nineteen a step (on the stack up to a precision of 200)
    char local[224];
    std::string longer;
    if (p + 20 > sizeof local) longer.resize(p + 20);
    char *const digits = p + 20 > sizeof local ? longer.data() : local;
    size_t written = 0;
    for (size_t remaining = p + 1; remaining > 0;) {
        const size_t c = std::min<size_t>(19, remaining);
        uint64_t carry = 0;
        for (size_t k = 0; k < n; k++) {
            const Unsigned t = Unsigned(u[k]) * nat::kPowersOfTen[c] + carry;
            u[k] = uint64_t(t);
            carry = uint64_t(t >> 64);
        }
        u[n] = carry;
        nat::writeDigits(divideStep(u, v, n), c, digits + written);
        written += c;
        remaining -= c;
    }
    const bool restZero = std::all_of(u, u + n, [](uint64_t w) { return w == 0; });
    // half up on the last decimal; a quotient that ends within the precision loses its zeros
    const char last = digits[p];
    const bool exact = restZero && last == '0';
    Unsigned integer = whole;
    if (!exact && last >= '5') {
        size_t k = p;
        while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
        if (k > 0) digits[k - 1]++;
        else integer++;
    }
    size_t decimals = p;
    if (exact)
        while (decimals > 0 && digits[decimals - 1] == '0') decimals--;
    out.clear();
    // a negative value shown as zero has no sign
    const bool zero = integer == 0 && std::all_of(digits, digits + decimals, [](char c) { return c == '0'; });
    out.reserve(decimals + 24);
    if (negative && !zero) out += '-';
    matrix_words::appendMagnitude(integer, out);
    if (decimals > 0) {
        out += '.';
        out.append(digits, decimals);
    }
    return true;
}

bool readWordQuotient(std::string_view cell, bool &negative, uint64_t *num, size_t &numWords, uint64_t *den,
                      size_t &denWords) {
    negative = !cell.empty() && cell[0] == '-';
    if (negative) cell.remove_prefix(1);
    const size_t bar = cell.find('|');
    if (bar == std::string_view::npos || !digitsToWords(cell.substr(0, bar), num, numWords) ||
        !digitsToWords(cell.substr(bar + 1), den, denWords))
        return false;
    return numWords > 0 && denWords > 0 && !(denWords == 1 && den[0] == 1);
}

bool limbsToWords(const std::vector<uint32_t> &limbs, uint64_t *out, size_t &size) {
    size = 0;
    // 17 limbs pass 2^512 at the most
    if (limbs.size() > 18) return false;
    for (size_t i = limbs.size(); i-- > 0;)
        if (!multiplyAddWords(out, size, 1000000000u, limbs[i])) return false;
    return true;
}

std::string numericalQuotient(__int128 x, __int128 d, unsigned __int128 g, std::string_view bDigits) {
    if (x == 0) return "0";
    const bool negative = (x < 0) != (d < 0);
    Unsigned a = magnitudeOf(x), b = magnitudeOf(d);
    if (g != 1) {
        a /= g;
        b /= g;
    }
    std::string text;
    text.reserve(2 + 2 * 39);  // (two parts of 128 bits at the most: one allocation)
    if (negative) text += '-';
    if (b == 1) {
        matrix_words::appendMagnitude(a, text);
        return text;
    }
    // b ends within the precision when it is 2^i 5^j with i and j at most the precision
    const int32_t precision = getMatrixPrecision();
    bool ends = false;
    if (precision >= 0 && (uint64_t(b) % 2 == 0 || uint64_t(b) % 5 == 0)) {
        Unsigned rest = b;
        const int twos = uint64_t(rest) != 0 ? std::countr_zero(uint64_t(rest)) : 64 + std::countr_zero(uint64_t(rest >> 64));
        rest >>= twos;
        int fives = 0;
        while (rest % 5 == 0) {
            rest /= 5;
            fives++;
        }
        ends = rest == 1 && twos <= precision && fives <= precision;
    }
    if (ends) {
        uint64_t nw[2], dw[2];
        const size_t nn = wideWords(a, nw), dn = wideWords(b, dw);
        if (decimalTextOnWords(negative, nw, nn, dw, dn, text)) return text;
        return decimalText(value::integerOfWide(negative ? -__int128(a) : __int128(a)),
                           value::integerOfWide(__int128(b)).magnitude);
    }
    matrix_words::appendMagnitude(a, text);
    text += '|';
    if (!bDigits.empty()) text += bDigits;
    else matrix_words::appendMagnitude(b, text);
    return text;
}

ShownQuotients &ShownQuotients::last() {
    // not a thread_local object: under mingw-w64 its destructor may run after its storage went
    return perThread<ShownQuotients>();
}

size_t ShownQuotients::heldBytes() const {
    size_t bytes = (cells_.capacity() + shown_.capacity()) * sizeof(std::string) + kept_.capacity();
    for (const std::vector<std::string> *texts : {&cells_, &shown_})
        for (const std::string &text : *texts) bytes += text.capacity();
    return bytes;
}

void ShownQuotients::start(size_t cells) {
    precision_ = getMatrixPrecision();
    if (cells_.size() < cells) {
        cells_.resize(cells);
        shown_.resize(cells);
    }
    kept_.assign(cells, 0);
}

void ShownQuotients::keep(size_t k, const std::string &cell, const std::string &shown) {
    if (k >= kept_.size()) return;
    cells_[k] = cell;
    shown_[k] = shown;
    kept_[k] = 1;
}

const std::string *ShownQuotients::shownFor(size_t k, const std::string &cell) const {
    if (k >= kept_.size() || kept_[k] == 0 || precision_ != getMatrixPrecision() || cells_[k] != cell) return nullptr;
    return &shown_[k];
}

namespace {

// endsWithinPrecision of d in binary words (trimmed, not zero).
bool endsWithinPrecision(const uint64_t *d, size_t size) {
    return matrix_exact::endsWithinPrecision(nat::from_words(nat::Words(d, d + size)));
}

}  // namespace

std::string numericalQuotient(bool negative, const uint64_t *x, size_t xWords, const uint64_t *d, size_t dWords) {
    std::string text;
    text.reserve(2 + 20 * (xWords + dWords));
    if (negative) text += '-';
    if (dWords == 1 && d[0] == 1) {
        matrix_words::appendMagnitude(x, xWords, text);
        return text;
    }
    if (endsWithinPrecision(d, dWords)) {
        if (decimalTextOnWords(negative, x, xWords, d, dWords, text)) return text;
        nat::Words num(x, x + xWords), den(d, d + dWords);
        return decimalText(nat::make_int(nat::from_words(num), negative), nat::from_words(den));
    }
    matrix_words::appendMagnitude(x, xWords, text);
    text += '|';
    matrix_words::appendMagnitude(d, dWords, text);
    return text;
}

namespace {

// x / g in place for a word g that divides x, the size left without zero words at the top.
void divideExactly(uint64_t *x, size_t &size, uint64_t g) {
    uint64_t r = 0;
    for (size_t k = size; k-- > 0;) {
        const Unsigned v = (Unsigned(r) << 64) | x[k];
        x[k] = uint64_t(v / g);
        r = uint64_t(v % g);
    }
    while (size > 0 && x[size - 1] == 0) size--;
}

}  // namespace

WordQuotients::WordQuotients(const uint64_t *d, size_t dWords) : d_(d, d + dWords) {
    while (!d_.empty() && d_.back() == 0) d_.pop_back();
    plain_ = !d_.empty() && !(d_.size() == 1 && d_[0] == 1) && !endsWithinPrecision(d_.data(), d_.size());
    if (plain_) matrix_words::appendMagnitude(d_.data(), d_.size(), digits_);
}

std::string WordQuotients::text(bool negative, uint64_t *x, size_t xWords, uint64_t g) const {
    if (g == 1 && plain_) {
        // mostly: x / d does not reduce, and d's digits are those written once
        std::string text;
        text.reserve(2 + 20 * xWords + digits_.size());
        if (negative) text += '-';
        matrix_words::appendMagnitude(x, xWords, text);
        text += '|';
        text += digits_;
        return text;
    }
    std::vector<uint64_t> d = d_;
    size_t dWords = d.size();
    if (g != 1) {
        divideExactly(x, xWords, g);
        divideExactly(d.data(), dWords, g);
    }
    return numericalQuotient(negative, x, xWords, d.data(), dWords);
}

}  // namespace matrix_exact
