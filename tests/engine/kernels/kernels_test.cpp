// Every loop of every table the processor has against the portable table's, on random cells and
// on the edges of each loop: lengths 0, 1, odd, past and short of a vector, starts off the
// vectors' alignment, carries through every word, all-ones words, moduli at the bound. And the
// switch: the setting names, the narrowing to what the processor has, the sets in force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kernels/kernels.h"

namespace {

using kernels::Set;
using kernels::Setting;
using kernels::Table;

const Table &portable() { return kernels::table(Set::Portable); }

// The sets beyond the portable one that the processor has.
std::vector<Set> widerSets() {
    std::vector<Set> sets;
    for (Set s : {Set::Avx2, Set::Adx, Set::Avx512, Set::Avx512Ifma})
        if (kernels::processorHas(s)) sets.push_back(s);
    return sets;
}

const char *nameOf(Set s) {
    static const char *const names[] = {"portable", "avx2", "adx", "avx512", "avx512 ifma"};
    return names[size_t(s)];
}

// Lengths around every step a loop takes (4, 8, 16 and 64 cells) and a long one.
const size_t kLengths[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 63, 64, 65, 100, 257};

template <typename T> std::vector<T> randomCells(std::mt19937_64 &rng, size_t n, T below) {
    std::vector<T> v(n);
    for (T &x : v) x = T(rng() % below);
    return v;
}

TEST(Kernels, SettingsByName) {
    const struct {
        const char *name;
        bool known;
        Setting setting;
    } cases[] = {{"portable", true, Setting::Portable}, {"avx2", true, Setting::Avx2},
                 {"avx512", true, Setting::Avx512},     {"", false, Setting::Portable},
                 {"AVX2", false, Setting::Portable},    {"avx1024", false, Setting::Portable},
                 {"avx2 ", false, Setting::Portable},   {"adx", false, Setting::Portable}};
    for (const auto &c : cases) {
        Setting s = Setting::Portable;
        EXPECT_EQ(kernels::settingNamed(c.name, s), c.known) << '"' << c.name << '"';
        EXPECT_EQ(s, c.setting) << '"' << c.name << '"';
    }
}

// The setting at start-up is the environment's, narrowed to the processor, or the widest where
// the environment names none (ctest runs this under every setting and under an unknown name).
TEST(Kernels, StartsAtTheEnvironmentsSetting) {
    Setting expected = kernels::widest();
    if (const char *name = std::getenv("KAVLO_KERNELS")) {
        if (kernels::settingNamed(name, expected)) expected = std::min(expected, kernels::widest());
    }
    EXPECT_EQ(kernels::setting(), expected);
}

// A setting above the processor's narrows to what it has; each set is in force exactly where
// the setting reaches it and the processor has it, and the table in force takes its loops.
TEST(Kernels, SettingNarrowsToTheProcessor) {
    EXPECT_TRUE(kernels::processorHas(Set::Portable));
    const Setting before = kernels::setting();
    for (Setting wanted : {Setting::Portable, Setting::Avx2, Setting::Avx512}) {
        const kernels::ScopedSetting loops(wanted);
        const Setting now = std::min(wanted, kernels::widest());
        EXPECT_EQ(loops.now(), now);
        EXPECT_EQ(kernels::setting(), now);
        // the transforms of the widest set in force that has its own
        const Table *transforms = nullptr;
        for (Set s : {Set::Portable, Set::Avx2, Set::Adx, Set::Avx512, Set::Avx512Ifma}) {
            const bool expected = kernels::settingOf(s) <= now && kernels::processorHas(s);
            EXPECT_EQ(kernels::inForce(s), expected) << nameOf(s) << " at setting " << int(now);
            if (expected && kernels::table(s).forward != nullptr) transforms = &kernels::table(s);
        }
        ASSERT_NE(transforms, nullptr);
        EXPECT_EQ(kernels::active().forward, transforms->forward);
        EXPECT_EQ(kernels::active().settle_lanes != nullptr, kernels::inForce(Set::Avx512Ifma));
        EXPECT_NE(kernels::active().add_multiple_row, nullptr);
    }
    EXPECT_EQ(kernels::setting(), before);
}

// Every entry of the portable table but the lanes' is set: the other tables fall back on it.
TEST(Kernels, PortableTableIsWhole) {
    const Table &t = portable();
    for (const void *entry :
         {(const void *)t.forward, (const void *)t.inverse, (const void *)t.weigh, (const void *)t.unweigh,
          (const void *)t.pointwise, (const void *)t.pointwise_sum, (const void *)t.pointwise_block,
          (const void *)t.forward_pair_rows, (const void *)t.inverse_pair_rows, (const void *)t.addmul_1,
          (const void *)t.submul_1, (const void *)t.mul_1, (const void *)t.limbs_times_small,
          (const void *)t.write_limbs, (const void *)t.write_wide_limbs, (const void *)t.write_fifteens,
          (const void *)t.add_rows[0], (const void *)t.add_rows[1], (const void *)t.add_rows[2],
          (const void *)t.add_rows[3], (const void *)t.add_multiple_row, (const void *)t.add_multiple_row_64,
          (const void *)t.scale_row, (const void *)t.all_digits, (const void *)t.has_fraction_bar})
        EXPECT_NE(entry, nullptr);
}

// The transforms: the same operations in the same order on every table, so the same doubles to
// the last bit, for every length from 2 to past two blocks (the recursion's top pair), with
// roots and points at random.
TEST(Kernels, TransformsRoundAsThePortableOnes) {
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    const auto randomDoubles = [&](size_t n) {
        std::vector<double> v(n);
        for (double &x : v) x = any(rng);
        return v;
    };
    const Table &p = portable();
    for (Set s : widerSets()) {
        const Table &t = kernels::table(s);
        if (t.forward == nullptr) continue;
        SCOPED_TRACE(nameOf(s));
        for (size_t n = 2; n <= 4 * kernels::kTransformBlock; n *= 2) {
            // the roots' table, with the short levels' whole copies below its start
            const std::vector<double> wr = randomDoubles(kernels::kWholeFront + 2 * n),
                                      wi = randomDoubles(kernels::kWholeFront + 2 * n);
            const double *rr = wr.data() + kernels::kWholeFront, *ri = wi.data() + kernels::kWholeFront;
            const std::vector<double> re = randomDoubles(n), im = randomDoubles(n);
            for (auto transform : {&Table::forward, &Table::inverse}) {
                std::vector<double> r0 = re, i0 = im, r1 = re, i1 = im;
                (p.*transform)(r0.data(), i0.data(), n, rr, ri);
                (t.*transform)(r1.data(), i1.data(), n, rr, ri);
                ASSERT_EQ(r0, r1) << n;
                ASSERT_EQ(i0, i1) << n;
            }
            if (n >= 4) {  // the top pair of levels by spans of rows
                const size_t L = n / 4;
                for (auto rows : {&Table::forward_pair_rows, &Table::inverse_pair_rows}) {
                    std::vector<double> r0 = re, i0 = im, r1 = re, i1 = im;
                    (p.*rows)(r0.data(), i0.data(), L, 0, L, rr, ri);
                    (t.*rows)(r1.data(), i1.data(), L, 0, L / 2, rr, ri);
                    (t.*rows)(r1.data(), i1.data(), L, L / 2, L, rr, ri);
                    ASSERT_EQ(r0, r1) << n;
                    ASSERT_EQ(i0, i1) << n;
                }
            }
            const std::vector<double> x = randomDoubles(2 * n), y = randomDoubles(2 * n), z = randomDoubles(2 * n);
            for (size_t count : {size_t(0), size_t(1), n - 1, n, n + 1, 2 * n}) {
                std::vector<double> a = x, b = x;
                p.weigh(a.data(), n, count, wr.data(), wi.data());
                t.weigh(b.data(), n, count, wr.data(), wi.data());
                ASSERT_EQ(a, b) << n << " weighed, " << count << " read";
            }
            std::vector<double> a = x, b = x;
            p.unweigh(a.data(), n, wr.data(), wi.data());
            t.unweigh(b.data(), n, wr.data(), wi.data());
            ASSERT_EQ(a, b) << n;
            a = x, b = x;
            p.pointwise(a.data(), a.data(), y.data(), n);
            t.pointwise(b.data(), b.data(), y.data(), n);
            ASSERT_EQ(a, b) << n;
            for (double sign : {1.0, -1.0}) {
                std::vector<double> u(2 * n), v(2 * n);
                p.pointwise_sum(u.data(), x.data(), y.data(), z.data(), wr.data(), sign, n);
                t.pointwise_sum(v.data(), x.data(), y.data(), z.data(), wr.data(), sign, n);
                ASSERT_EQ(u, v) << n;
            }
            if (n % 4 == 0) {  // two terms of a 2 x 2 block
                const std::vector<double> w = randomDoubles(2 * n);
                const double *a0[] = {x.data(), y.data()}, *a1[] = {z.data(), w.data()};
                const double *b0[] = {w.data(), x.data()}, *b1[] = {y.data(), z.data()};
                std::vector<std::vector<double>> outP(4, std::vector<double>(2 * n)), outT = outP;
                double *zp[] = {outP[0].data(), outP[1].data(), outP[2].data(), outP[3].data()};
                double *zt[] = {outT[0].data(), outT[1].data(), outT[2].data(), outT[3].data()};
                p.pointwise_block(zp, a0, a1, b0, b1, 2, n, 0, n);
                t.pointwise_block(zt, a0, a1, b0, b1, 2, n, 0, n);
                ASSERT_EQ(outP, outT) << n;
            }
        }
    }
}

// The rows of binary words: random words, all-ones words and factors (a carry through every
// word), in place, from every length a block of eight or four and the words after it take.
TEST(Kernels, WordRowsAgreeWithThePortableOnes) {
    std::mt19937_64 rng(2);
    const Table &p = portable();
    for (Set s : widerSets()) {
        const Table &t = kernels::table(s);
        if (t.addmul_1 == nullptr) continue;
        SCOPED_TRACE(nameOf(s));
        for (size_t n = 0; n < 40; n++)
            for (int shape = 0; shape < 4; shape++) {
                std::vector<uint64_t> a(n), r(n);
                for (uint64_t &w : a) w = shape == 1 ? ~uint64_t(0) : rng();
                for (uint64_t &w : r) w = shape == 2 ? ~uint64_t(0) : shape == 3 ? 0 : rng();
                const uint64_t m = shape == 1 || shape == 3 ? ~uint64_t(0) : rng();
                for (auto row : {&Table::addmul_1, &Table::submul_1, &Table::mul_1}) {
                    std::vector<uint64_t> x = r, y = r;
                    ASSERT_EQ((p.*row)(x.data(), a.data(), n, m), (t.*row)(y.data(), a.data(), n, m)) << n;
                    ASSERT_EQ(x, y) << n;
                    // in place: r is a
                    x = a, y = a;
                    ASSERT_EQ((p.*row)(x.data(), x.data(), n, m), (t.*row)(y.data(), y.data(), n, m)) << n;
                    ASSERT_EQ(x, y) << n;
                }
            }
    }
}

// Limbs times a factor below 2^20: limbs of 10^9 - 1, of half and a quarter of the base (products
// that are whole multiples of it), random ones; factors at the bound; a start off the vectors'.
TEST(Kernels, LimbsTimesSmallAgreeWithThePortableOnes) {
    constexpr uint32_t kBase = 1000000000;
    std::mt19937_64 rng(3);
    const Table &p = portable();
    for (Set s : widerSets()) {
        const Table &t = kernels::table(s);
        if (t.limbs_times_small == nullptr) continue;
        SCOPED_TRACE(nameOf(s));
        for (size_t n : kLengths)
            for (int shape = 0; shape < 4; shape++)
                for (uint32_t m : {0u, 1u, 2u, 3u, 16000u, (1u << 20) - 1}) {
                    std::vector<uint32_t> a = randomCells<uint32_t>(rng, n + 1, kBase);
                    for (uint32_t &x : a)
                        if (shape > 0) x = shape == 1 ? kBase - 1 : shape == 2 ? kBase / 2 : kBase / 4;
                    const uint64_t below = m == 0 ? 0 : rng() % m;
                    for (size_t offset : {0, 1}) {
                        std::vector<uint32_t> rp(n + 1, 7), rt(n + 1, 7);
                        bool overP = false, overT = false;
                        const uint64_t outP = p.limbs_times_small(a.data() + offset, n, m, rp.data() + offset, below, overP);
                        const uint64_t outT = t.limbs_times_small(a.data() + offset, n, m, rt.data() + offset, below, overT);
                        ASSERT_EQ(outP, outT) << n << " limbs times " << m;
                        ASSERT_EQ(rp, rt) << n << " limbs times " << m;
                        ASSERT_EQ(overP, overT) << n << " limbs times " << m;
                    }
                }
    }
}

// The digits of limbs: each table's writer, the limbs it leaves written by the portable one,
// give the portable text; nothing is written before the start.
TEST(Kernels, DigitsAgreeWithThePortableOnes) {
    std::mt19937_64 rng(4);
    const Table &p = portable();
    const auto text = [](auto writer, auto finish, const auto &limbs, size_t digits) {
        std::string out(limbs.size() * digits + 40, '#');
        char *at = out.data() + 8;
        const size_t left = writer(at, limbs.data(), limbs.size());
        EXPECT_LE(left, limbs.size());
        EXPECT_EQ(finish(at, limbs.data(), left), 0u);
        EXPECT_EQ(size_t(at - out.data()), 8 + limbs.size() * digits);
        EXPECT_EQ(out.substr(0, 8), "########");
        return out.substr(0, 8 + limbs.size() * digits);
    };
    for (Set s : widerSets()) {
        const Table &t = kernels::table(s);
        if (t.write_limbs == nullptr) continue;
        SCOPED_TRACE(nameOf(s));
        for (size_t n : kLengths) {
            std::vector<uint32_t> nines = randomCells<uint32_t>(rng, n, 1000000000);
            const uint32_t edges9[] = {999999999, 0, 100000000, 99999999, 10000, 9999, 100, 99, 10, 123456789};
            for (size_t k = 0; k < n; k += 3) nines[k] = edges9[(k / 3) % std::size(edges9)];
            ASSERT_EQ(text(t.write_limbs, p.write_limbs, nines, 9), text(p.write_limbs, p.write_limbs, nines, 9)) << n;
            std::vector<uint64_t> wide = randomCells<uint64_t>(rng, n, 1000000000000000000ull);
            const uint64_t edges18[] = {999999999999999999ull, 0, 10000000000000000ull, 9999999999999999ull, 100000000};
            for (size_t k = 0; k < n; k += 3) wide[k] = edges18[(k / 3) % std::size(edges18)];
            ASSERT_EQ(text(t.write_wide_limbs, p.write_wide_limbs, wide, 18),
                      text(p.write_wide_limbs, p.write_wide_limbs, wide, 18))
                << n;
            std::vector<uint64_t> fifteens = randomCells<uint64_t>(rng, n, 1000000000000000ull);
            const uint64_t edges15[] = {999999999999999ull, 0, 100000000000000ull, 100000000, 99999999, 10000000};
            for (size_t k = 0; k < n; k += 3) fifteens[k] = edges15[(k / 3) % std::size(edges15)];
            ASSERT_EQ(text(t.write_fifteens, p.write_fifteens, fifteens, 15),
                      text(p.write_fifteens, p.write_fifteens, fifteens, 15))
                << n;
        }
    }
}

// The sums of a prime basis: one to four rows at once, from a start inside the row, with
// all-ones rows and factors (products near 2^64 that wrap alike).
TEST(Kernels, RowSumsAgreeWithThePortableOnes) {
    std::mt19937_64 rng(5);
    const Table &p = portable();
    for (Set s : widerSets()) {
        const Table &t = kernels::table(s);
        if (t.add_rows[0] == nullptr) continue;
        SCOPED_TRACE(nameOf(s));
        for (size_t n : kLengths)
            for (size_t from : {size_t(0), size_t(1), size_t(3)})
                for (bool ones : {false, true})
                    for (size_t terms = 1; terms <= 4; terms++) {
                        if (from > n) continue;
                        std::vector<std::vector<uint32_t>> rows(terms);
                        const uint32_t *at[4];
                        for (size_t k = 0; k < terms; k++) {
                            rows[k] = randomCells<uint32_t>(rng, n, ones ? 1 : UINT32_MAX);
                            if (ones) rows[k].assign(n, UINT32_MAX);
                            at[k] = rows[k].data();
                        }
                        uint32_t v[4];
                        for (uint32_t &x : v) x = ones ? UINT32_MAX : uint32_t(rng());
                        std::vector<uint64_t> sp(n), st;
                        for (uint64_t &x : sp) x = rng();
                        st = sp;
                        p.add_rows[terms - 1](sp.data(), at, v, from, n);
                        t.add_rows[terms - 1](st.data(), at, v, from, n);
                        ASSERT_EQ(sp, st) << n << " from " << from << ", " << terms << " rows";
                    }
    }
}

// Shoup's rows modulo primes from 3 to the bound 2^31, factors 0, 1, p - 1 and random ones, on
// 32-bit and 64-bit cells, off the vectors' alignment; and the portable rows against the
// plain remainders.
TEST(Kernels, ShoupRowsAgreeWithThePortableOnes) {
    std::mt19937_64 rng(6);
    const uint32_t primes[] = {3, 65521, 999999937, 1000000007, 2147483629, 2147483647};
    std::vector<Set> sets = widerSets();
    sets.insert(sets.begin(), Set::Portable);
    for (Set s : sets) {
        const Table &t = kernels::table(s);
        if (t.add_multiple_row == nullptr) continue;
        SCOPED_TRACE(nameOf(s));
        for (uint32_t prime : primes)
            for (size_t n : kLengths)
                for (uint32_t g : {0u, 1u, prime - 1, uint32_t(rng() % prime)}) {
                    const uint32_t gs = kernels::shoupFactor(g, prime);
                    std::vector<uint32_t> x = randomCells<uint32_t>(rng, n + 1, prime), y = randomCells<uint32_t>(rng, n + 1, prime);
                    if (n % 3 == 0) x.assign(n + 1, prime - 1), y.assign(n + 1, prime - 1);
                    for (size_t offset : {0, 1}) {
                        if (offset > n) continue;
                        const size_t m = n - offset;
                        std::vector<uint32_t> sum = x, scaled = x;
                        std::vector<uint64_t> x64(x.begin(), x.end()), y64(y.begin(), y.end());
                        t.add_multiple_row(sum.data() + offset, y.data() + offset, m, g, gs, prime);
                        t.add_multiple_row_64(x64.data() + offset, y64.data() + offset, m, g, gs, prime);
                        t.scale_row(scaled.data() + offset, m, g, gs, prime);
                        for (size_t j = 0; j < n + 1; j++) {
                            const bool in = j >= offset && j < offset + m;
                            const uint64_t expectSum = in ? (x[j] + uint64_t(g) * y[j]) % prime : x[j];
                            const uint64_t expectScaled = in ? uint64_t(g) * x[j] % prime : x[j];
                            ASSERT_EQ(sum[j], expectSum) << prime << ", " << n << " cells, cell " << j << ", g " << g;
                            ASSERT_EQ(x64[j], expectSum) << prime << ", " << n << " cells of 64 bits, cell " << j;
                            ASSERT_EQ(scaled[j], expectScaled) << prime << ", " << n << " cells scaled, cell " << j;
                        }
                    }
                }
    }
}

// The scans of texts: every length from 16 to past four blocks of sixteen, the sought byte (or
// the one byte that is no digit: the neighbours of '0' and '9', a byte above 127) at every place.
TEST(Kernels, TextScansAgreeWithThePortableOnes) {
    const Table &p = portable();
    for (Set s : widerSets()) {
        const Table &t = kernels::table(s);
        if (t.all_digits == nullptr) continue;
        SCOPED_TRACE(nameOf(s));
        for (size_t n = 16; n <= 140; n++) {
            std::string digits(n, '0');
            for (size_t i = 0; i < n; i++) digits[i] = char('0' + (i * 7) % 10);
            ASSERT_TRUE(t.all_digits(digits.data(), n)) << n;
            ASSERT_FALSE(t.has_fraction_bar(digits.data(), n)) << n;
            for (size_t at = 0; at < n; at++)
                for (char c : {'/', ':', '|', ' ', char(0xB0), '\0'}) {
                    std::string u = digits;
                    u[at] = c;
                    ASSERT_EQ(t.all_digits(u.data(), n), p.all_digits(u.data(), n)) << n << " at " << at;
                    ASSERT_FALSE(t.all_digits(u.data(), n)) << n << " at " << at;
                    ASSERT_EQ(t.has_fraction_bar(u.data(), n), p.has_fraction_bar(u.data(), n)) << n << " at " << at;
                    ASSERT_EQ(t.has_fraction_bar(u.data(), n), c == '/' || c == '|') << n << " at " << at;
                }
        }
    }
}

// The lanes' column sums against the sums of the 52-bit halves taken one product at a time (the
// lanes have no portable loop; their settling is the matrix products' tests').
TEST(Kernels, LaneColumnsSumTheHalvesOfTheProducts) {
    if (!kernels::processorHas(Set::Avx512Ifma)) GTEST_SKIP() << "no 52-bit vector products here";
    const Table &t = kernels::table(Set::Avx512Ifma);
    constexpr uint64_t kLow = (uint64_t(1) << 52) - 1;
    std::mt19937_64 rng(7);
    for (size_t L = 1; L <= 7; L++)
        for (size_t count : {size_t(0), size_t(1), size_t(2), size_t(5), size_t(128)}) {
            std::vector<uint64_t> x(count * L), y(count * L * 4);
            for (uint64_t &w : x) w = rng() & (kLow >> 1);
            for (uint64_t &w : y) w = count == 5 ? kLow >> 1 : rng() & (kLow >> 1);
            const size_t C = 2 * L - 1;
            std::vector<uint64_t> lo(C * 4, 99), hi(C * 4, 99), loRef(C * 4, 0), hiRef(C * 4, 0);
            t.lane_columns[L - 1](x.data(), y.data(), count, lo.data(), hi.data());
            for (size_t k = 0; k < count; k++)
                for (size_t a = 0; a < L; a++)
                    for (size_t b = 0; b < L; b++)
                        for (size_t c = 0; c < 4; c++) {
                            const unsigned __int128 product = (unsigned __int128)x[k * L + a] * y[(k * L + b) * 4 + c];
                            loRef[(a + b) * 4 + c] += uint64_t(product) & kLow;
                            hiRef[(a + b) * 4 + c] += uint64_t(product >> 52);
                        }
            ASSERT_EQ(lo, loRef) << L << " limbs, " << count << " cells";
            ASSERT_EQ(hi, hiRef) << L << " limbs, " << count << " cells";
        }
}

}  // namespace
