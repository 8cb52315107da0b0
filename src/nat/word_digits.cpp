#include "nat/word_digits.h"

#include <bit>
#include <cstring>

namespace nat {
namespace {

using Unsigned = unsigned __int128;

// The pairs of digits 00..99, two characters each: a word is written two digits a division.
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// The eight digits of v below 10^8 at out: the two halves of four digits, their hundreds and
// then their tens taken in lanes of one word (a multiplication by a fixed-point reciprocal
// each), in place of eight dependent divisions.
void eightDigitsAt(uint32_t v, char *out) {
    if constexpr (std::endian::native != std::endian::little) {
        for (size_t k = 8; k-- > 0; v /= 10) out[k] = char('0' + v % 10);
        return;
    }
    // lanes of 32 bits: the first four digits in the low one, written first
    uint64_t x = uint64_t(v / 10000) | (uint64_t(v % 10000) << 32);
    // each lane below 10^4: x 10486 / 2^20 is its hundreds
    const uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007Fu;
    x = hundreds | ((x - hundreds * 100) << 16);
    // lanes of 16 bits below 100: x 103 / 2^10 is their tens
    const uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Fu;
    x = tens | ((x - tens * 10) << 8);
    x += 0x3030303030303030u;
    std::memcpy(out, &x, 8);
}

}  // namespace

uint64_t divideWide(uint64_t high, uint64_t low, uint64_t d, uint64_t &rest) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    uint64_t q;
    __asm__("divq %[d]" : "=a"(q), "=d"(rest) : "d"(high), "a"(low), [d] "rm"(d));
    return q;
#else
    const unsigned __int128 n = (static_cast<unsigned __int128>(high) << 64) | low;
    const uint64_t q = uint64_t(n / d);
    rest = uint64_t(n - static_cast<unsigned __int128>(q) * d);
    return q;
#endif
}

uint64_t reciprocalOf(uint64_t d) {
    // (2^128 - 1) - 2^64 d = (2^64 - 1 - d) 2^64 + 2^64 - 1, whose high word is below d
    uint64_t rest;
    return divideWide(~d, ~uint64_t(0), d, rest);
}

uint64_t divideByReciprocal(uint64_t high, uint64_t low, uint64_t d, uint64_t reciprocal, uint64_t &rest) {
    const Unsigned estimate = Unsigned(reciprocal) * high + ((Unsigned(high + 1) << 64) | low);
    uint64_t q = uint64_t(estimate >> 64), r = low - q * d;
    if (r > uint64_t(estimate)) {
        q--;
        r += d;
    }
    if (r >= d) {
        q++;
        r -= d;
    }
    rest = r;
    return q;
}

uint64_t remainderByReciprocal(unsigned __int128 x, uint64_t m, int shift, uint64_t reciprocal) {
    // x 2^shift in three words, the top one below 2^shift and so below m 2^shift
    const uint64_t high = uint64_t(x >> 64), low = uint64_t(x), d = m << shift;
    const uint64_t top = shift == 0 ? 0 : high >> (64 - shift);
    const uint64_t middle = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
    uint64_t r = 0;
    divideByReciprocal(top, middle, d, reciprocal, r);
    divideByReciprocal(r, low << shift, d, reciprocal, r);
    return r >> shift;
}

size_t digitCount(uint64_t v) {
    // log10(2) is near 1233 / 4096: the count of the bits gives the digits or one less
    if (v < 10) return 1;
    const size_t guess = size_t(64 - std::countl_zero(v)) * 1233 >> 12;
    return guess + (guess < 20 && v >= kPowersOfTen[guess] ? 1 : 0);
}

void writeDigits(uint64_t v, size_t count, char *out) {
    size_t k = count;
    if (k == 20) {
        // 2^64 is below 2 10^19
        const bool top = v >= kPowersOfTen[19];
        out[0] = top ? '1' : '0';
        if (top) v -= kPowersOfTen[19];
        out++;
        k--;
    }
    for (; k >= 8; k -= 8, v /= 100000000u) eightDigitsAt(uint32_t(v % 100000000u), out + k - 8);
    for (; k >= 2; k -= 2, v /= 100) std::memcpy(out + k - 2, kDigitPairs + (v % 100) * 2, 2);
    if (k == 1) out[0] = char('0' + v);
}

size_t wideDigits(unsigned __int128 m, char *out) {
    // 10^19 has its top bit set: floor((2^128 - 1) / 10^19) - 2^64 is its reciprocal
    constexpr uint64_t kChunk = kPowersOfTen[19], kChunkReciprocal = 15581492618384294730u;
    // nineteen digits a remainder, from the last (at most two: 2^128 is below 10^39)
    uint64_t chunks[2], high = uint64_t(m >> 64), low = uint64_t(m);
    size_t count = 0;
    while (high != 0 && count < 2) {
        uint64_t rest;
        const uint64_t upper = high / kChunk;
        low = divideByReciprocal(high % kChunk, low, kChunk, kChunkReciprocal, rest);
        high = upper;
        chunks[count++] = rest;
    }
    const size_t first = digitCount(low);
    writeDigits(low, first, out);
    size_t at = first;
    while (count > 0) {
        writeDigits(chunks[--count], 19, out + at);
        at += 19;
    }
    return at;
}

}  // namespace nat
