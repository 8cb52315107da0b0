// Conversion, comparison, addition and subtraction of limb naturals.
#include "nat/nat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>

#include "kernels/kernels.h"
#include "stop_request.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nat {

static constexpr uint32_t POW10[10] = {1,      10,      100,      1000,      10000,
                                   100000, 1000000, 10000000, 100000000, 1000000000};

void normalize(Nat &a) {
    while (!a.empty() && a.back() == 0) a.pop_back();
}

bool is_normal(const Nat &a) {
    return has_normal_top(a) && std::all_of(a.begin(), a.end(), [](Limb x) { return x < BASE; });
}

static inline Limb parse_chunk(const char *p, size_t n) {
    Limb v = 0;
    for (size_t i = 0; i < n; i++) v = v * 10 + Limb(p[i] - '0');
    return v;
}

static_assert(LIMB_DIGITS == 9, "parse_limb reads nine digits");

// The nine digits of a whole limb: the last eight read as one word, whose bytes (the first
// digit lowest) join by pairs, by fours and by eights in three products.
static inline Limb parse_limb(const char *p) {
    if constexpr (std::endian::native != std::endian::little) return parse_chunk(p, LIMB_DIGITS);
    uint64_t v;
    std::memcpy(&v, p + 1, 8);
    v -= 0x3030303030303030ull;
    v = v * 10 + (v >> 8);
    v = ((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32)) +
         ((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))) >> 32;
    return Limb(p[0] - '0') * 100000000 + Limb(uint32_t(v));
}

#if defined(__SSE2__)
// The two runs of eight digit values in the halves of `digits` (the first digit lowest) as the
// low two 32-bit lanes, joined by products that add neighbours, by pairs, fours and eights
// (10 a + b, 100 a + b, 10^4 a + b, each within 16-bit factors).
static inline __m128i eight_digit_values(__m128i digits) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i tens = _mm_set1_epi32(10 | 1 << 16);
    const __m128i twos = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), tens),
                                         _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), tens));
    const __m128i fours = _mm_madd_epi16(twos, _mm_set1_epi32(100 | 1 << 16));
    return _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(10000 | 1 << 16));
}

// Two whole limbs from 18 digits, hi's nine then lo's: the first digit of each alone, the eight
// after it of both in one register.
static inline void parse_limb_pair(const char *p, Limb &hi, Limb &lo) {
    const __m128i digits = _mm_sub_epi8(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + 1)),
                                                           _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + 10))),
                                        _mm_set1_epi8('0'));
    const __m128i eights = eight_digit_values(digits);
    hi = Limb(p[0] - '0') * 100000000 + Limb(_mm_cvtsi128_si32(eights));
    lo = Limb(p[LIMB_DIGITS] - '0') * 100000000 + Limb(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
}

// Fifteen digits: the first seven read as eight after a zero, the last eight, in the same steps.
static inline uint64_t parse_fifteen(const char *p) {
    const __m128i zeros = _mm_set1_epi8('0');
    const __m128i first = _mm_slli_epi64(_mm_sub_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), zeros), 8);
    const __m128i last = _mm_sub_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + 7)), zeros);
    const __m128i eights = eight_digit_values(_mm_unpacklo_epi64(first, last));
    return uint64_t(uint32_t(_mm_cvtsi128_si32(eights))) * 100000000 +
           uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
}
#else
static inline uint64_t parse_fifteen(const char *p) {
    return uint64_t(parse_chunk(p, 7)) * 100000000 + parse_chunk(p + 7, 8);
}
#endif

// The n digits at p into out[0..ceil(n / 9)), least significant limb first.
static inline void parse_digits(const char *p, size_t n, Limb *out) {
    size_t k = 0;
#if defined(__SSE2__)
    for (; n >= 2 * size_t(LIMB_DIGITS); n -= 2 * LIMB_DIGITS, k += 2)
        parse_limb_pair(p + n - 2 * LIMB_DIGITS, out[k + 1], out[k]);
#endif
    while (n >= size_t(LIMB_DIGITS)) {
        out[k++] = parse_limb(p + n - LIMB_DIGITS);
        n -= LIMB_DIGITS;
    }
    if (n) out[k] = parse_chunk(p, n);
}

// The digits after the leading zeros.
static inline std::string_view significant(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == '0') i++;
    return s.substr(i);
}

size_t from_decimal(std::string_view s, Limb *out) {
    s = significant(s);
    size_t k = (s.size() + LIMB_DIGITS - 1) / LIMB_DIGITS;
    parse_digits(s.data(), s.size(), out);
    while (k > 0 && out[k - 1] == 0) k--;
    return k;
}

Nat from_decimal(std::string_view s) {
    s = significant(s);
    Nat a((s.size() + LIMB_DIGITS - 1) / LIMB_DIGITS);
    parse_digits(s.data(), s.size(), a.data());
    normalize(a);
    assert(is_normal(a));
    return a;
}

size_t from_decimal_15(std::string_view s, uint64_t *out) {
    const char *p = s.data();
    size_t n = s.size(), k = 0;
    for (; n >= 15; n -= 15) out[k++] = parse_fifteen(p + n - 15);
    if (n) {
        uint64_t top = 0;
        for (size_t i = 0; i < n; i++) top = top * 10 + uint64_t(p[i] - '0');
        out[k++] = top;
    }
    return k;
}

static inline void write_chunk(char *p, Limb v, int n) {
    for (int i = n - 1; i >= 0; i--) {
        p[i] = char('0' + v % 10);
        v /= 10;
    }
}

// The nine digits of a whole limb: the first alone, the last eight split in one word, into
// two lanes of four digits, four of two and eight of one (products by 10486 / 2^20 and
// 103 / 2^10, exact quotients by 100 and 10 there), the earlier digits in the lower bytes.
static inline void write_limb(char *p, Limb v) {
    if constexpr (std::endian::native != std::endian::little) {
        write_chunk(p, v, LIMB_DIGITS);
        return;
    }
    const uint64_t low = v % 100000000;
    const uint64_t fours = low / 10000 | (low % 10000) << 32;
    const uint64_t hundreds = (fours * 10486) >> 20 & 0x0000007F0000007Full;
    const uint64_t twos = hundreds | (fours - hundreds * 100) << 16;
    const uint64_t tens = (twos * 103) >> 10 & 0x000F000F000F000Full;
    const uint64_t ones = (tens | (twos - tens * 10) << 8) | 0x3030303030303030ull;
    p[0] = char('0' + v / 100000000);
    std::memcpy(p + 1, &ones, 8);
}

static size_t decimal_digits(const Limb *a, size_t n) {
    if (n == 0) return 0;
    Limb top = a[n - 1];
    size_t d = 1;
    while (d < 10 && top >= POW10[d]) d++;
    return (n - 1) * LIMB_DIGITS + d;
}

size_t decimal_digits(const Nat &a) { return decimal_digits(a.data(), a.size()); }

#if defined(__SSE2__)
// The eight digits of a then those of b (both below 10^8) in one register: split at 10^4 in
// 32-bit lanes (the product by ceil(2^45 / 10^4), exact below 3 10^10), then in 16-bit lanes
// at 100 ((x 5243) >> 19, exact below 43699) and at 10 ((y 6554) >> 16, exact below 16384),
// each lane then holds two digits, the first in its lower byte.
static inline __m128i eight_digit_pair(uint32_t a, uint32_t b) {
    const __m128i r = _mm_set_epi64x(int64_t(b), int64_t(a));
    const __m128i q = _mm_srli_epi64(_mm_mul_epu32(r, _mm_set1_epi32(int32_t(0xd1b71759u))), 45);
    const __m128i rest = _mm_sub_epi32(r, _mm_mul_epu32(q, _mm_set1_epi32(10000)));
    // 16-bit lanes: a's four and four, then b's
    const __m128i fours = _mm_shuffle_epi32(_mm_or_si128(q, _mm_slli_epi64(rest, 16)), _MM_SHUFFLE(3, 1, 2, 0));
    // one product each, where the compiler would spell x 100 and x 10 in five and three steps
    __m128i hundred = _mm_set1_epi16(100), ten = _mm_set1_epi16(10);
    __asm__("" : "+x"(hundred), "+x"(ten));
    const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(fours, _mm_set1_epi16(5243)), 3);
    const __m128i twos = _mm_unpacklo_epi16(hundreds, _mm_sub_epi16(fours, _mm_mullo_epi16(hundreds, hundred)));
    const __m128i tens = _mm_mulhi_epu16(twos, _mm_set1_epi16(6554));
    const __m128i ones = _mm_sub_epi16(twos, _mm_mullo_epi16(tens, ten));
    return _mm_or_si128(_mm_or_si128(tens, _mm_slli_epi16(ones, 8)), _mm_set1_epi8('0'));
}

// Two whole limbs, hi's nine digits then lo's: the first digit of each alone.
static inline void write_limb_pair(char *p, Limb hi, Limb lo) {
    p[0] = char('0' + hi / 100000000);
    p[LIMB_DIGITS] = char('0' + lo / 100000000);
    const __m128i digits = eight_digit_pair(hi % 100000000, lo % 100000000);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p + 1), digits);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p + LIMB_DIGITS + 1), _mm_srli_si128(digits, 8));
}

// The eighteen digits of v < 10^18: the first two alone, the other sixteen in one store.
static inline void write_wide_limb(char *p, uint64_t v) {
    constexpr uint64_t kSixteen = 10000000000000000ull;
    const uint32_t top = uint32_t(v / kSixteen);
    const uint64_t rest = v % kSixteen;
    p[0] = char('0' + top / 10);
    p[1] = char('0' + top % 10);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p + 2),
                     eight_digit_pair(uint32_t(rest / 100000000), uint32_t(rest % 100000000)));
}
#endif

void append_decimal(const Limb *a, size_t n, std::string &out, size_t width) {
    assert(n == 0 || a[n - 1] != 0);
    size_t digits = decimal_digits(a, n);
    size_t total = std::max(digits, width);
    size_t start = out.size();
    out.resize(start + total, '0');
    if (n == 0) return;
    char *p = out.data() + start + (total - digits);
    size_t topDigits = digits - (n - 1) * LIMB_DIGITS;
    write_chunk(p, a[n - 1], int(topDigits));
    p += topDigits;
    size_t k = n - 1;
    if (k >= 4) k = kernels::active().write_limbs(p, a, k);
#if defined(__SSE2__)
    for (; k >= 2; k -= 2, p += 2 * LIMB_DIGITS) write_limb_pair(p, a[k - 1], a[k - 2]);
#endif
    for (; k-- > 0; p += LIMB_DIGITS) write_limb(p, a[k]);
}

// The digits of v > 0, 1 to 20.
static inline size_t word_digits(uint64_t v) {
    static constexpr auto kTens = [] {
        std::array<uint64_t, 20> t{1};
        for (size_t k = 1; k < t.size(); k++) t[k] = t[k - 1] * 10;
        return t;
    }();
    // bits 1233 / 2^12 is below the digits, at most one below
    const size_t below = (size_t(std::bit_width(v)) * 1233) >> 12;
    return below + (v >= kTens[below]);
}

#if defined(__SSE2__)
// The fifteen digits of v < 10^15 and a sixteenth byte after them (a zero, which the next
// limb's digits overwrite): eight digits of its first seven after a zero and of its last
// eight, moved down a byte.
static inline void write_fifteen(char *p, uint64_t v) {
    const __m128i digits = eight_digit_pair(uint32_t(v / 100000000), uint32_t(v % 100000000));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_srli_si128(digits, 1));
}
#else
template <size_t D>
static inline void write_digits(char *p, uint64_t v) {
    for (size_t i = D; i-- > 0; v /= 10) p[i] = char('0' + v % 10);
}
static inline void write_wide_limb(char *p, uint64_t v) { write_digits<2 * LIMB_DIGITS>(p, v); }
static inline void write_fifteen(char *p, uint64_t v) { write_digits<15>(p, v); }
#endif

// Limbs of 10^D (least significant first, zero limbs at the top allowed) as digits: the top
// limb's D digits whole into a buffer and its significant ones copied (its digits one by one
// would be a chain of divisions for each cell of a product), then D digits a limb with no
// store between. `One` writes a limb's D digits and at most `Spill` bytes after them; `Many`
// (the table's) writes limbs from a[k - 1] down and returns the count left.
template <size_t D, size_t Spill, void (*One)(char *, uint64_t)>
static void append_whole_limbs(const uint64_t *a, size_t n, std::string &out,
                               size_t (*Many)(char *&, const uint64_t *, size_t)) {
    while (n > 0 && a[n - 1] == 0) n--;
    if (n == 0) return;
    const size_t start = out.size(), topDigits = word_digits(a[n - 1]);
    out.resize(start + topDigits + (n - 1) * D + Spill);
    char *p = out.data() + start;
    char head[D + Spill];
    One(head, a[n - 1]);
    std::memcpy(p, head + D - topDigits, topDigits);
    p += topDigits;
    size_t k = n - 1;
    if (k >= 2) k = Many(p, a, k);
    for (; k-- > 0; p += D) One(p, a[k]);
    out.resize(out.size() - Spill);
}

void append_decimal_15(const uint64_t *a, size_t n, std::string &out) {
    append_whole_limbs<15, 1, write_fifteen>(a, n, out, kernels::active().write_fifteens);
}

void append_decimal_wide(const uint64_t *a, size_t n, std::string &out) {
    append_whole_limbs<2 * LIMB_DIGITS, 0, write_wide_limb>(a, n, out, kernels::active().write_wide_limbs);
}

void append_decimal(const Nat &a, std::string &out, size_t width) {
    assert(is_normal(a));
    append_decimal(a.data(), a.size(), out, width);
}

std::string to_decimal(const Nat &a, size_t width) {
    std::string s;
    append_decimal(a, s, width);
    return s;
}

// The limbs on the stack first: one allocation of the right size, where limb by limb the vector
// would grow several times (the terms of a series are made here, thousands of them).
Nat from_u64(uint64_t v) {
    Limb d[3];
    size_t n = 0;
    for (; v != 0; v /= BASE) d[n++] = Limb(v % BASE);
    return Nat(d, d + n);
}

namespace {

// The limbs of v into d[0..8), their count returned: 18 digits a division of 128 bits, the last
// word's by words.
size_t limbsOfWide(unsigned __int128 v, Limb *d) {
    constexpr uint64_t kTwoLimbs = uint64_t(BASE) * BASE;
    size_t n = 0;
    for (; v >> 64 != 0; v /= kTwoLimbs) {
        const uint64_t r = uint64_t(v % kTwoLimbs);
        d[n++] = Limb(r % BASE);
        d[n++] = Limb(r / BASE);
    }
    for (uint64_t w = uint64_t(v); w != 0; w /= BASE) d[n++] = Limb(w % BASE);
    return n;
}

}  // namespace

Nat from_u128(unsigned __int128 v) {
    if (v >> 64 == 0) return from_u64(uint64_t(v));
    Limb d[8];
    return Nat(d, d + limbsOfWide(v, d));
}

void append_decimal_u128(unsigned __int128 v, std::string &out, size_t width) {
    Limb d[8];
    append_decimal(d, limbsOfWide(v, d), out, width);
}

bool to_u64(const Nat &a, uint64_t &v) {
    if (a.size() > 3) return false;
    unsigned __int128 x = 0;
    for (size_t k = a.size(); k-- > 0;) x = x * BASE + a[k];
    if (x > UINT64_MAX) return false;
    v = uint64_t(x);
    return true;
}

int compare(const Limb *a, size_t na, const Limb *b, size_t nb) {
    if (na != nb) return na < nb ? -1 : 1;
    for (size_t k = na; k-- > 0;)
        if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
    return 0;
}

int compare(const Nat &a, const Nat &b) {
    assert(has_normal_top(a) && has_normal_top(b)); // the lengths decide first
    return compare(a.data(), a.size(), b.data(), b.size());
}

// Additions and subtractions carry from limb to limb, and a chain of carries waits on each
// comparison. Within a block of 64 limbs the carries come at once instead, as those of a
// binary addition: a limb generates a carry (its sum is at least BASE, its difference below 0)
// or passes one on (BASE - 1, or 0), and with X = generate | pass and Y = generate, the carry
// into limb k is bit k of (X + Y + carry in) ^ X ^ Y. The sums and the masks are one pass the
// vector unit takes four limbs at a time; the carries go in by a second.
namespace {

constexpr size_t kBlock = 64;
// The linear loops on limbs kept by the script look at a stop request this often: a number may
// be as long as the script's memory.
constexpr size_t kStopStride = size_t(1) << 22;
static_assert(kStopStride % kBlock == 0);

#if defined(__SSE2__)
// Four carry bits as four lanes of 0 or 1 (a constant table: no initialisation at start-up).
alignas(16) constexpr int32_t kBitLanes[16][4] = {
    {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0}, {0, 1, 1, 0}, {1, 1, 1, 0},
    {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}};
inline __m128i bit_lanes(uint64_t bits) { return _mm_load_si128(reinterpret_cast<const __m128i *>(kBitLanes[bits & 15])); }
#endif

// The carries into r[0..n) (n <= kBlock, each r[k] below 2 BASE - 1) from the masks of the limbs
// that generate one (r[k] >= BASE) and pass one on (r[k] == BASE - 1); the carry out.
inline Limb carry_block(Limb *r, size_t n, uint64_t gen, uint64_t pass, Limb carry) {
    uint64_t X = gen | pass, sum = X + gen, carries = (sum + carry) ^ X ^ gen;
    Limb out = Limb((sum < X) | (sum + carry < sum));  // the carry out of bit 63
    if (n < kBlock) out = Limb((carries >> n) & 1);
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i base = _mm_set1_epi32(int32_t(BASE));
    for (; k + 4 <= n; k += 4) {
        __m128i v = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(r + k)), bit_lanes(carries >> k));
        v = _mm_sub_epi32(v, _mm_andnot_si128(_mm_cmpgt_epi32(base, v), base));  // v >= BASE: v - BASE
        _mm_storeu_si128(reinterpret_cast<__m128i *>(r + k), v);
    }
#endif
    for (; k < n; k++) {
        Limb v = r[k] + Limb((carries >> k) & 1);
        r[k] = v - (v >= BASE ? BASE : 0);
    }
    return out;
}

// r[0..n) = x + y + carry (n <= kBlock, x and y limbs below BASE); the carry out.
inline Limb add_block(const Limb *x, const Limb *y, Limb *r, size_t n, Limb carry) {
    uint64_t gen = 0, pass = 0;
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i top = _mm_set1_epi32(int32_t(BASE - 1));
    for (; k + 4 <= n; k += 4) {
        __m128i s = _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(x + k)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i *>(y + k)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(r + k), s);
        gen |= uint64_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(s, top)))) << k;
        pass |= uint64_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(s, top)))) << k;
    }
#endif
    for (; k < n; k++) {
        Limb s = x[k] + y[k];
        r[k] = s;
        gen |= uint64_t(s >= BASE) << k;
        pass |= uint64_t(s == BASE - 1) << k;
    }
    return carry_block(r, n, gen, pass, carry);
}

// r[0..n) = x - y - borrow (n <= kBlock); the borrow out.
inline Limb sub_block(const Limb *x, const Limb *y, Limb *r, size_t n, Limb borrow) {
    uint64_t gen = 0, pass = 0;
    size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; k + 4 <= n; k += 4) {
        __m128i d = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(x + k)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i *>(y + k)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(r + k), d);
        gen |= uint64_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(d, zero)))) << k;
        pass |= uint64_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(d, zero)))) << k;
    }
#endif
    for (; k < n; k++) {
        int32_t d = int32_t(x[k]) - int32_t(y[k]);
        r[k] = Limb(d);
        gen |= uint64_t(d < 0) << k;
        pass |= uint64_t(d == 0) << k;
    }
    uint64_t X = gen | pass, sum = X + gen, borrows = (sum + borrow) ^ X ^ gen;
    Limb out = Limb((sum < X) | (sum + borrow < sum));
    if (n < kBlock) out = Limb((borrows >> n) & 1);
    k = 0;
#if defined(__SSE2__)
    const __m128i base = _mm_set1_epi32(int32_t(BASE));
    for (; k + 4 <= n; k += 4) {
        __m128i v = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(r + k)), bit_lanes(borrows >> k));
        v = _mm_add_epi32(v, _mm_and_si128(_mm_cmplt_epi32(v, zero), base));  // v < 0: v + BASE
        _mm_storeu_si128(reinterpret_cast<__m128i *>(r + k), v);
    }
#endif
    for (; k < n; k++) {
        int32_t v = int32_t(r[k]) - int32_t((borrows >> k) & 1);
        r[k] = Limb(v + (v < 0 ? int32_t(BASE) : 0));
    }
    return out;
}

}  // namespace

namespace detail {

Limb settle_carries(Limb *r, size_t n) {
    Limb carry = 0;
    for (size_t k = 0; k < n; k += kBlock) {
        size_t m = std::min(kBlock, n - k);
        uint64_t gen = 0, pass = 0;
        size_t j = 0;
#if defined(__SSE2__)
        const __m128i top = _mm_set1_epi32(int32_t(BASE - 1));
        for (; j + 4 <= m; j += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(r + k + j));
            gen |= uint64_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(v, top)))) << j;
            pass |= uint64_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, top)))) << j;
        }
#endif
        for (; j < m; j++) {
            gen |= uint64_t(r[k + j] >= BASE) << j;
            pass |= uint64_t(r[k + j] == BASE - 1) << j;
        }
        carry = carry_block(r + k, m, gen, pass, carry);
    }
    return carry;
}

}  // namespace detail

void add(const Limb *x, size_t nx, const Limb *y, size_t ny, Limb *r) {
    assert(nx >= ny);
    Limb carry = 0;
    size_t k = 0;
    for (; k < ny; k += kBlock) {
        size_t n = std::min(kBlock, ny - k);
        carry = add_block(x + k, y + k, r + k, n, carry);
        if (k % kStopStride == 0) engineStopPoint();
    }
    k = ny;
    for (; carry && k < nx; k++) {
        Limb s = x[k] + 1;
        carry = s >= BASE;
        r[k] = carry ? 0 : s;
    }
    if (k < nx) std::memmove(r + k, x + k, (nx - k) * sizeof(Limb));
    r[nx] = carry;
}

void sub(const Limb *x, size_t nx, const Limb *y, size_t ny, Limb *r) {
    assert(nx >= ny);
    Limb borrow = 0;
    size_t k = 0;
    for (; k < ny; k += kBlock) {
        size_t n = std::min(kBlock, ny - k);
        borrow = sub_block(x + k, y + k, r + k, n, borrow);
        if (k % kStopStride == 0) engineStopPoint();
    }
    k = ny;
    for (; borrow && k < nx; k++) {
        borrow = x[k] == 0;
        r[k] = borrow ? BASE - 1 : x[k] - 1;
    }
    if (k < nx) std::memmove(r + k, x + k, (nx - k) * sizeof(Limb));
    assert(borrow == 0);
}

Nat add(const Nat &a, const Nat &b) {
    assert(is_normal(a) && is_normal(b));
    const Nat &x = a.size() >= b.size() ? a : b;
    const Nat &y = a.size() >= b.size() ? b : a;
    Nat r(x.size() + 1);
    add(x.data(), x.size(), y.data(), y.size(), r.data());
    normalize(r);
    assert(is_normal(r));
    return r;
}

Nat sub(const Nat &a, const Nat &b) {
    assert(is_normal(a) && is_normal(b) && compare(a, b) >= 0);
    Nat r(a.size());
    sub(a.data(), a.size(), b.data(), b.size(), r.data());
    normalize(r);
    assert(is_normal(r));
    return r;
}

void add_small(Nat &a, Limb v) {
    assert(v < BASE && has_normal_top(a));
    for (size_t k = 0; v; k++) {
        if (k == a.size()) a.push_back(0);
        Limb s = a[k] + v;
        v = s >= BASE;
        a[k] = v ? s - BASE : s;
    }
}

void sub_small(Nat &a, Limb v) {
    assert(v < BASE && has_normal_top(a) && (a.size() > 1 || (a.empty() ? 0 : a[0]) >= v));
    for (size_t k = 0; v && k < a.size(); k++) {
        if (a[k] >= v) {
            a[k] -= v;
            v = 0;
        } else {
            a[k] = a[k] + BASE - v;
            v = 1;
        }
    }
    normalize(a);
}

Limb mul_small(const Limb *a, size_t n, Limb m, Limb *r) {
    assert(m < BASE);
    if (n >= 16) {
        // Each limb's product splits on its own, its high part (below m) going to the limb
        // above; the sums stay below 2 BASE - 1, and settle_carries passes on what is left. The
        // vector loops take factors below 2^20, whose products are exact in doubles.
        constexpr Limb kExactFactor = Limb(1) << 20;
        const auto times = (m < kExactFactor ? kernels::active() : kernels::table(kernels::Set::Portable)).limbs_times_small;
        uint64_t below = 0;
        bool over = false;
        for (size_t start = 0; start < n; start += kStopStride) {
            const size_t end = std::min(n, start + kStopStride);
            below = times(a + start, end - start, m, r + start, below, over);
            if (end < n) engineStopPoint();
        }
        return Limb(below + (over ? detail::settle_carries(r, n) : 0));
    }
    uint64_t carry = 0;
    for (size_t k = 0; k < n; k++) {
        uint64_t t = uint64_t(a[k]) * m + carry;
        r[k] = Limb(t % BASE);
        carry = t / BASE;
    }
    return Limb(carry);
}

void mul_small(Nat &a, Limb m) {
    assert(m < BASE && is_normal(a));
    // The carry out of a product by m < BASE is below m: one limb at most.
    Limb top = mul_small(a.data(), a.size(), m, a.data());
    if (top) a.push_back(top);
    normalize(a);
}

Nat drop_limbs(const Nat &a, size_t k) {
    if (k >= a.size()) return Nat{};
    return Nat(a.begin() + std::ptrdiff_t(k), a.end());
}

Nat shift_limbs(const Nat &a, size_t k) {
    if (a.empty()) return a;
    Nat r(k, 0);
    r.insert(r.end(), a.begin(), a.end());
    return r;
}

Nat power_of_base(size_t k) {
    Nat r(k, 0);
    r.push_back(1);
    return r;
}

Nat shift_decimal(const Nat &a, size_t k) {
    Nat r = shift_limbs(a, k / LIMB_DIGITS);
    if (!r.empty() && k % LIMB_DIGITS) mul_small(r, POW10[k % LIMB_DIGITS]);
    return r;
}

// floor(a / 10^S) in place for S from 1 to 8: each limb takes its upper digits and the lower
// ones of the limb above, by divisions by a constant.
template <int S> static void shift_digits_down(Nat &a) {
    constexpr Limb unit = Limb(POW10[S]), up = Limb(POW10[LIMB_DIGITS - S]);
    for (size_t k = 0; k + 1 < a.size(); k++) a[k] = a[k] / unit + a[k + 1] % unit * up;
    a.back() /= unit;
    normalize(a);
}

Nat shift_decimal_down(const Nat &a, size_t k) {
    Nat r = drop_limbs(a, k / LIMB_DIGITS);
    if (r.empty()) return r;
    using Shift = void (*)(Nat &);
    static constexpr Shift kBy[] = {nullptr, shift_digits_down<1>, shift_digits_down<2>, shift_digits_down<3>,
                                    shift_digits_down<4>, shift_digits_down<5>, shift_digits_down<6>,
                                    shift_digits_down<7>, shift_digits_down<8>};
    if (k % LIMB_DIGITS) kBy[k % LIMB_DIGITS](r);
    return r;
}

Nat pow10(size_t k) {
    Nat r(k / LIMB_DIGITS, 0);
    r.push_back(POW10[k % LIMB_DIGITS]);
    return r;
}

// Each limb's quotient comes from the reciprocal floor((2^64 - 1) / d): the product's high
// word is the true quotient or one less (the dividend is below 2^64), and one comparison
// tells which, so no limb needs a division instruction.
Limb divmod_small(const Nat &a, Limb d, Nat &q) {
    assert(d > 0 && is_normal(a));
    const uint64_t inverse = UINT64_MAX / d;
    if (&q != &a) q.resize(a.size());  // q may be a itself: limb k is read before it is written
    uint64_t rem = 0;
    for (size_t k = a.size(); k-- > 0;) {
        uint64_t cur = rem * BASE + a[k];
        uint64_t quotient = uint64_t((unsigned __int128)cur * inverse >> 64);
        rem = cur - quotient * d;
        if (rem >= d) {
            quotient++;
            rem -= d;
        }
        q[k] = Limb(quotient);
    }
    normalize(q);
    return Limb(rem);
}

Nat pow(const Nat &base, uint64_t e) {
    Nat r{1};
    if (e == 0) return r;
    int top = 63;
    while (!((e >> top) & 1)) top--;
    r = base;
    for (int bit = top - 1; bit >= 0; bit--) {
        r = sqr(r);
        if ((e >> bit) & 1) r = mul(r, base);
    }
    return r;
}

}  // namespace nat
