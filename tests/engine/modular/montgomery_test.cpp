// Montgomery's arithmetic of every width against plain products and divisions of binary words:
// moduli whose top word is full (the products' last carry) or nearly empty, residues at 0, 1 and
// n - 1, on the products with the processor's extensions and on the portable ones.
#include <gtest/gtest.h>

#include <random>

#include "modular/montgomery.h"

namespace {

using modular::Words;
namespace binary = nat::binary;

Words randomBelow(std::mt19937_64 &rng, const Words &n) {
    Words x(n.size());
    for (auto &w : x) w = rng();
    Words q, r;
    binary::divmod(x, n, q, r);
    return r;
}

Words reduced(const Words &x, const Words &n) {
    Words q, r;
    binary::divmod(x, n, q, r);
    return r;
}

// An odd modulus of `words` words: its top word full (all ones but the lowest bits) or small.
Words modulusOf(std::mt19937_64 &rng, size_t words, bool fullTop) {
    Words n(words);
    for (auto &w : n) w = rng();
    n.back() = fullTop ? ~uint64_t(0) - (rng() & 0xff) : 1 + (rng() & 0xff);
    n[0] |= 1;
    return n;
}

// A small factor of the moduli with a nearly empty top word, so that some residues share it.
constexpr uint64_t kFactor = 1000003;

template <size_t K> void checkWidth(size_t words) {
    std::mt19937_64 rng(words * 7 + K);
    for (bool fullTop : {true, false}) {
        const Words n = fullTop ? modulusOf(rng, words, true) : binary::mul(modulusOf(rng, words, false), Words{kFactor});
        const modular::Montgomery<K> m(n);
        std::vector<Words> values = {Words{}, Words{1}, binary::sub(n, Words{1}), binary::sub(n, Words{2})};
        for (int i = 0; i < 12; i++) values.push_back(randomBelow(rng, n));
        if (!fullTop) values.push_back(reduced(binary::mul(values.back(), Words{kFactor}), n));
        for (const Words &x : values)
            for (const Words &y : {values[2], values[values.size() - 1], x}) {
                const auto a = m.from(x), b = m.from(y);
                ASSERT_EQ(m.value(m.mul(a, b)), reduced(binary::mul(x, y), n)) << words << " words";
                ASSERT_EQ(m.value(m.sqr(a)), reduced(binary::sqr(x), n)) << words << " words";
                ASSERT_EQ(m.value(m.add(a, b)), reduced(binary::add(x, y), n)) << words << " words";
                ASSERT_EQ(m.value(m.sub(a, b)),
                          binary::compare(x, y) >= 0 ? binary::sub(x, y) : binary::sub(binary::add(x, n), y));
                ASSERT_EQ(m.value(m.add(m.half(a), m.half(a))), x) << words << " words";
            }
        // inverses: a x = 1 for x prime to n; a common factor comes back as the gcd (n for 0)
        for (const Words &x : values) {
            typename modular::Montgomery<K>::Res inverse{};
            const Words g = m.inverse(m.from(x), inverse);
            EXPECT_EQ(g, x.empty() ? n : binary::gcd(x, n)) << words << " words";
            if (g == Words{1}) {
                EXPECT_EQ(m.value(m.mul(inverse, m.from(x))), Words{1}) << words << " words";
            }
        }
    }
}

}  // namespace

TEST(Montgomery, EveryWidthOnBothRoads) {
    for (kernels::Setting setting : {kernels::Setting::Portable, kernels::widest()}) {
        const kernels::ScopedSetting loops(setting);
        checkWidth<1>(1);
        checkWidth<2>(2);
        checkWidth<3>(3);
        checkWidth<4>(4);
        checkWidth<5>(5);
        checkWidth<6>(6);
        checkWidth<7>(7);
        checkWidth<8>(8);
        checkWidth<9>(9);
        checkWidth<10>(10);
        checkWidth<11>(11);
        checkWidth<12>(12);
        checkWidth<13>(13);
        checkWidth<14>(14);
        checkWidth<15>(15);
        checkWidth<16>(16);
        checkWidth<0>(17);
        checkWidth<0>(40);
    }
}

// A modulus of fewer words than the width: the residues keep zero words on top.
TEST(Montgomery, ModulusShorterThanTheWidth) {
    std::mt19937_64 rng(11);
    const Words n = modulusOf(rng, 3, true);
    const modular::Montgomery<5> m(n);
    const Words x = randomBelow(rng, n), y = randomBelow(rng, n);
    EXPECT_EQ(m.value(m.mul(m.from(x), m.from(y))), reduced(binary::mul(x, y), n));
}
