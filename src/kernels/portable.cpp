// The portable table: the reference every other table answers as, and the loops of any x86-64
// (and of any other processor).
#include <cstring>

#include "sets.h"

namespace kernels {
namespace {

namespace transforms {
#include "transform_loops.h"
}  // namespace transforms

using u128 = unsigned __int128;

uint64_t addmul1(uint64_t *r, const uint64_t *a, size_t n, uint64_t m) {
    uint64_t carry = 0;
    for (size_t i = 0; i < n; i++) {
        const u128 t = u128(a[i]) * m + r[i] + carry;  // below 2^128
        r[i] = uint64_t(t);
        carry = uint64_t(t >> 64);
    }
    return carry;
}

uint64_t submul1(uint64_t *r, const uint64_t *a, size_t n, uint64_t m) {
    uint64_t borrow = 0;
    for (size_t i = 0; i < n; i++) {
        const u128 t = u128(a[i]) * m + borrow;
        const uint64_t lo = uint64_t(t), x = r[i];
        r[i] = x - lo;
        borrow = uint64_t(t >> 64) + (x < lo);
    }
    return borrow;
}

uint64_t mul1(uint64_t *r, const uint64_t *a, size_t n, uint64_t m) {
    uint64_t carry = 0;
    for (size_t i = 0; i < n; i++) {
        const u128 t = u128(a[i]) * m + carry;
        r[i] = uint64_t(t);
        carry = uint64_t(t >> 64);
    }
    return carry;
}

// Every limb, one at a time.
template <size_t D, typename Limb> size_t writeAll(char *&p, const Limb *a, size_t k) {
    for (; k > 0; k--, p += D) scalar::writeDigits<D>(p, a[k - 1]);
    return 0;
}

bool allDigits(const char *text, size_t n) {
    size_t i = 0;
    // eight bytes a step: each has 3 in its high half and stays below 0x40 with 6 added (a
    // byte that carries into the next fails the first test itself)
    for (; i + 8 <= n; i += 8) {
        uint64_t x;
        std::memcpy(&x, text + i, 8);
        constexpr uint64_t high = 0xF0F0F0F0F0F0F0F0ull, three = 0x3030303030303030ull;
        if ((x & high) != three || ((x + 0x0606060606060606ull) & high) != three) return false;
    }
    for (; i < n; i++)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

bool hasFractionBar(const char *text, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (text[i] == '|' || text[i] == '/') return true;
    return false;
}

}  // namespace

constexpr Table kPortable = {
    .forward = transforms::forward,
    .inverse = transforms::inverse,
    .weigh = transforms::weigh,
    .unweigh = transforms::unweigh,
    .pointwise = transforms::pointwise,
    .pointwise_sum = transforms::pointwise_sum,
    .pointwise_block = transforms::pointwise_block,
    .forward_pair_rows = transforms::forward_pair_rows,
    .inverse_pair_rows = transforms::inverse_pair_rows,
    .addmul_1 = addmul1,
    .submul_1 = submul1,
    .mul_1 = mul1,
    .limbs_times_small = scalar::limbsTimesSmall,
    .write_limbs = writeAll<9, uint32_t>,
    .write_wide_limbs = writeAll<18, uint64_t>,
    .write_fifteens = writeAll<15, uint64_t>,
    .add_rows = {scalar::addRows<1>, scalar::addRows<2>, scalar::addRows<3>, scalar::addRows<4>},
    .add_multiple_row = scalar::addMultipleRow<uint32_t>,
    .add_multiple_row_64 = scalar::addMultipleRow<uint64_t>,
    .scale_row = scalar::scaleRow,
    .lane_columns = {},
    .settle_lanes = nullptr,
    .all_digits = allDigits,
    .has_fraction_bar = hasFractionBar,
};

namespace detail {
// The portable loops until start-up puts the setting in force, before any thread but the first
// runs: a product computed by another static initializer takes them.
constinit Table inForce = kPortable;
constinit unsigned setsInForce = 1u << unsigned(Set::Portable);
}  // namespace detail

namespace {
// Every program that reads the table in force links the switch too, whose start-up puts the
// setting in force: a static library gives only the objects something refers to.
[[gnu::used]] Setting (*const kSwitch)() = setting;
}  // namespace

}  // namespace kernels
