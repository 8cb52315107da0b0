// The transforms' loops on AVX2 and AVX-512 vectors against the portable ones: every road through
// the floating-point transform (decimal pieces, binary pieces, products modulo 10^W + 1, sums of
// products over shared operands, decimal ones summed in blocks) gives the same products on
// each, and the right ones.
#include <gtest/gtest.h>

#include <random>

#include "kernels/kernels.h"
#include "nat/words.h"

namespace {

using nat::Limb;
using nat::Nat;

Nat randomLimbs(std::mt19937_64 &rng, size_t n, nat::Limb base) {
    Nat a(n);
    for (auto &x : a) x = Limb(rng() % base);
    if (n && a.back() == 0) a.back() = 1;
    return a;
}

using kernels::Setting;

// Every product each road gives, in order, with the loops of the setting given.
std::vector<Nat> transformProducts(Setting setting, const Nat &a, const Nat &b, const nat::Words &x, const nat::Words &y) {
    const kernels::ScopedSetting loops(setting);
    EXPECT_EQ(loops.now(), setting);
    std::vector<Nat> out;
    Nat p(a.size() + b.size());
    EXPECT_TRUE(nat::detail::mul_fft(a.data(), a.size(), b.data(), b.size(), p.data()));
    nat::normalize(p);
    out.push_back(p);
    p.assign(a.size() + b.size(), 0);
    EXPECT_TRUE(nat::detail::mul_fft_binary(a.data(), a.size(), b.data(), b.size(), p.data()));
    out.push_back(p);
    size_t W = 0;
    Nat wrapped;
    EXPECT_TRUE(nat::detail::mul_fft_wrapped(a.data(), a.size(), b.data(), b.size(), 9 * a.size(), wrapped, W));
    out.push_back(wrapped);
    nat::binary::ProductSum sums[] = {{&x, &y, &y, &x, true}, {&x, &x, &y, &y}};
    nat::binary::product_sums(sums, 2);
    for (const auto &s : sums) out.push_back(nat::from_words(s.value));
    out.push_back(Nat{Limb(sums[0].negative)});
    // the entries of (a, b; b, -a) (a; b) summed in frequency: a^2 + b^2 and 0
    nat::detail::DecimalSumPlan plan;
    EXPECT_TRUE(nat::detail::plan_decimal_sum(a.size(), a.size(), 2, plan));
    nat::detail::Spectrum sa, sb, minusA;
    nat::detail::transform_decimal(plan, a.data(), a.size(), false, sa);
    nat::detail::transform_decimal(plan, b.data(), b.size(), false, sb);
    nat::detail::transform_decimal(plan, a.data(), a.size(), true, minusA);
    const nat::detail::Spectrum *rows[] = {&sa, &sb, &sb, &minusA}, *column[] = {&sa, &sb};
    Nat entries[2];
    bool negative[2];
    EXPECT_TRUE(nat::detail::inverse_decimal_sums(plan, rows, 2, column, 1, 2, entries, negative));
    out.insert(out.end(), {entries[0], entries[1], Nat{Limb(negative[0]), Limb(negative[1])}});
    return out;
}

TEST(TransformKernels, WideLoopsGiveThePortableProducts) {
    const Setting widest = kernels::widest();
    if (widest == Setting::Portable) GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937_64 rng(7);
    for (size_t n : {200, 1500, 6000}) {
        const Nat a = randomLimbs(rng, n, nat::BASE), b = randomLimbs(rng, n - n / 3, nat::BASE);
        nat::Words x(n / 2), y(n / 2 - 3);
        for (auto &w : x) w = rng();
        for (auto &w : y) w = rng();
        const std::vector<Nat> portable = transformProducts(Setting::Portable, a, b, x, y);
        EXPECT_EQ(portable, transformProducts(Setting::Avx2, a, b, x, y)) << n;
        if (widest == Setting::Avx512) {
            EXPECT_EQ(portable, transformProducts(Setting::Avx512, a, b, x, y)) << n << " on AVX-512";
        }
        Nat school(a.size() + b.size());
        nat::detail::mul_karatsuba(a.data(), a.size(), b.data(), b.size(), school.data());
        nat::normalize(school);
        EXPECT_EQ(portable[0], school) << n;
        EXPECT_EQ(portable[3], Nat{}) << n;  // x y - y x
        EXPECT_EQ(nat::to_words(portable[4]), nat::binary::add(nat::binary::sqr(x), nat::binary::sqr(y))) << n;
        EXPECT_EQ(portable[6], nat::add(nat::sqr(a), nat::sqr(b))) << n;
        EXPECT_EQ(portable[7], Nat{}) << n;  // b a - a b
    }
}

}  // namespace
