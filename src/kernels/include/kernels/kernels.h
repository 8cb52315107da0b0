// The loops that run on the processor's wider instructions (AVX2, AVX-512, BMI2 with ADX), and
// beside each the portable loop with the same answers: one table of loops per instruction set,
// the portable one the reference. The table in force takes each loop from the widest set that the
// setting allows and the processor has; a caller reads its loop once per operation.
//
// The setting is the widest the processor has, or the narrower one the environment variable
// KAVLO_KERNELS names ("portable", "avx2", "avx512"; any other value is ignored), read once at
// start-up; the tests change it with use().
#pragma once

#include <cstddef>
#include <cstdint>

namespace kernels {

// The settings, narrowest first: AVX2 brings BMI2 and ADX's word rows where the processor has
// them, AVX-512 its 52-bit products where it has them.
enum class Setting { Portable, Avx2, Avx512 };

// The instruction sets with a table of their own, each in force from the setting named.
enum class Set { Portable, Avx2, Adx, Avx512, Avx512Ifma };
inline constexpr size_t kSets = 5;

// A transform longer than this takes its top two levels by a pass of their own (forward_pair_rows).
inline constexpr size_t kTransformBlock = size_t(1) << 11;

// The roots the transforms read from w (wr, wi): the first half of level len at w + len / 2, for
// the powers of two len from 2 on; the second half is the first turned a quarter, which the loops
// take as such. The levels up to kWholeLevels are also whole at w - 2 len, below the table's start
// (kWholeFront numbers): a loop over a few rows split in two halves no longer fills a vector.
inline constexpr size_t kWholeLevels = 32, kWholeFront = 2 * kWholeLevels;

struct Table {
    // The complex transforms of the floating-point products: both ways, the weights, the
    // pointwise products, the top two levels of a long transform by spans of rows. Every table
    // rounds as the portable one does.
    void (*forward)(double *re, double *im, size_t n, const double *wr, const double *wi) = nullptr;
    void (*inverse)(double *re, double *im, size_t n, const double *wr, const double *wi) = nullptr;
    // weigh reads x[0..count) of the 2n values, unweigh takes out the factor n too.
    void (*weigh)(double *x, size_t n, size_t count, const double *cr, const double *ci) = nullptr;
    void (*unweigh)(double *x, size_t n, const double *cr, const double *ci) = nullptr;
    // z = a b; z = a b + sign c d; a 2 x 2 block of sums of products, points [from, to) of n.
    void (*pointwise)(double *z, const double *a, const double *b, size_t n) = nullptr;
    void (*pointwise_sum)(double *z, const double *a, const double *b, const double *c, const double *d, double sign,
                          size_t n) = nullptr;
    void (*pointwise_block)(double *const *z, const double *const *a0, const double *const *a1,
                            const double *const *b0, const double *const *b1, size_t terms, size_t n, size_t from,
                            size_t to) = nullptr;
    void (*forward_pair_rows)(double *re, double *im, size_t L, size_t from, size_t to, const double *wr,
                              const double *wi) = nullptr;
    void (*inverse_pair_rows)(double *re, double *im, size_t L, size_t from, size_t to, const double *wr,
                              const double *wi) = nullptr;

    // Rows of binary words: r[0..n) += a m, -= a m, = a m, returning the word carried (or
    // borrowed) out of r[n - 1]; n may be 0 and r may be a.
    uint64_t (*addmul_1)(uint64_t *r, const uint64_t *a, size_t n, uint64_t m) = nullptr;
    uint64_t (*submul_1)(uint64_t *r, const uint64_t *a, size_t n, uint64_t m) = nullptr;
    uint64_t (*mul_1)(uint64_t *r, const uint64_t *a, size_t n, uint64_t m) = nullptr;

    // Limbs of 10^9 times m < 2^20, each limb on its own: r[k] = (a[k] m mod 10^9) + the high
    // part of a[k - 1] m, `below` that of a[-1]; returns the high part of a[n - 1] m, and sets
    // `over` when an r[k] reaches 10^9 (a carry for the caller to pass on). r may be a.
    uint64_t (*limbs_times_small)(const uint32_t *a, size_t n, uint32_t m, uint32_t *r, uint64_t below, bool &over) = nullptr;

    // Digits of limbs from a[k - 1] down, written from p on and p moved past them; the limbs left
    // (the last few, for the caller's own steps) returned. Nine digits a limb of 10^9; eighteen a
    // limb of 10^18; fifteen a limb of 10^15, which may write one byte past the last.
    size_t (*write_limbs)(char *&p, const uint32_t *a, size_t k) = nullptr;
    size_t (*write_wide_limbs)(char *&p, const uint64_t *a, size_t k) = nullptr;
    size_t (*write_fifteens)(char *&p, const uint64_t *a, size_t k) = nullptr;

    // sums[j] += v[0] rows[0][j] + ... + v[T-1] rows[T-1][j] for from <= j < n, T = 1 + the index.
    void (*add_rows[4])(uint64_t *sums, const uint32_t *const *rows, const uint32_t *v, size_t from, size_t n) = {};

    // Rows modulo a prime p < 2^31 by Shoup's products, gs = shoupFactor(g, p): x[j] = (x[j] + g
    // y[j]) mod p, on 32-bit and on 64-bit cells, and x[j] = g x[j] mod p; x, y and g below p.
    void (*add_multiple_row)(uint32_t *x, const uint32_t *y, size_t n, uint32_t g, uint32_t gs, uint32_t p) = nullptr;
    void (*add_multiple_row_64)(uint64_t *x, const uint64_t *y, size_t n, uint32_t g, uint32_t gs, uint32_t p) = nullptr;
    void (*scale_row)(uint32_t *x, size_t n, uint32_t g, uint32_t gs, uint32_t p) = nullptr;

    // The products of short cells on four lanes of 52-bit products (the matrix's lane road):
    // null in every table but the one of AVX-512's IFMA, where the road has no portable loop.
    // lane_columns[L - 1] sums the halves of a row's L-limb cells times four columns' cells;
    // settle_lanes makes limbs of 10^15 of them (matrix/lane_cell_products.cpp).
    void (*lane_columns[7])(const uint64_t *x, const uint64_t *y, size_t count, uint64_t *lo, uint64_t *hi) = {};
    void (*settle_lanes)(const uint64_t *lo, const uint64_t *hi, const int64_t *r, const int64_t *c, size_t columns,
                         size_t width, bool fresh, uint64_t *limbs, int64_t *high) = nullptr;

    // Whether a text of n >= 16 bytes holds only digits; whether it holds '|' or '/'.
    bool (*all_digits)(const char *text, size_t n) = nullptr;
    bool (*has_fraction_bar)(const char *text, size_t n) = nullptr;
};

// Shoup's factor of g < p: floor(g 2^32 / p).
inline uint32_t shoupFactor(uint32_t g, uint32_t p) { return uint32_t((uint64_t(g) << 32) / p); }

// The loops of one set, each entry null where the set has no loop of its own (all entries of the
// portable table are set but the lanes').
const Table &table(Set set);
// Whether the processor (and the system, for the vector registers) has the set.
bool processorHas(Set set);
// The setting a set is in force from.
Setting settingOf(Set set);

namespace detail {
extern Table inForce;
extern unsigned setsInForce;
}  // namespace detail

// The table in force.
inline const Table &active() { return detail::inForce; }
// Whether the loops of a set are in force.
inline bool inForce(Set set) { return (detail::setsInForce >> unsigned(set)) & 1u; }

// The setting in force, and the widest the processor has.
Setting setting();
Setting widest();
// Puts the setting in force, narrowed to what the processor has, and returns it: for the tests,
// before any other thread computes.
Setting use(Setting wanted);
// A setting put in force for the life of the object, the one before back after it (the tests').
class ScopedSetting {
public:
    explicit ScopedSetting(Setting wanted) : was_(setting()), now_(use(wanted)) {}
    ~ScopedSetting() { use(was_); }
    ScopedSetting(const ScopedSetting &) = delete;
    ScopedSetting &operator=(const ScopedSetting &) = delete;
    // The setting in force, as narrowed.
    Setting now() const { return now_; }

private:
    Setting was_, now_;
};
// The setting named by a text ("portable", "avx2", "avx512"), or none (false).
bool settingNamed(const char *name, Setting &out);

}  // namespace kernels
