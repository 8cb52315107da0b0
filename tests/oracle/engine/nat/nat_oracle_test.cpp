// The limb arithmetic against GMP on random operands of every size class
// (schoolbook, Karatsuba, number-theoretic transform).
#include <gmpxx.h>
#include <algorithm>
#include <thread>
#include <gtest/gtest.h>

#include "kernels/kernels.h"
#include "nat/nat.h"
#include "nat/nat_int.h"
#include "nat/scaled_root.h"
#include "nat/tuning.h"
#include "oracle/oracle_support.h"

namespace {

std::string canon(const std::string &s) {
    size_t i = s.find_first_not_of('0');
    return i == std::string::npos ? "0" : s.substr(i);
}

std::string nat_text(const nat::Nat &a) { return a.empty() ? "0" : nat::to_decimal(a); }

// The limbs of 10^18 of a natural, with `zeros` zero limbs above, written back as text.
std::string wide_text(const nat::Nat &a, size_t zeros) {
    std::vector<uint64_t> wide((a.size() + 1) / 2 + zeros, 0);
    for (size_t k = 0; k < a.size(); k++) wide[k / 2] += k % 2 ? uint64_t(a[k]) * nat::BASE : a[k];
    std::string s = "=";
    nat::append_decimal_wide(wide.data(), wide.size(), s);
    return s;
}

// A text read into limbs of 10^15 (each checked against GMP's) and written back, with `zeros`
// zero limbs above.
std::string fifteen_text(const std::string &s, size_t zeros) {
    std::vector<uint64_t> limbs((s.size() + 14) / 15 + zeros, 0);
    const size_t n = nat::from_decimal_15(s, limbs.data());
    EXPECT_EQ(n, (s.size() + 14) / 15) << s;
    mpz_class rest(s.empty() ? std::string("0") : s, 10);
    const mpz_class base("1000000000000000", 10);
    for (size_t k = 0; k < n; k++, rest /= base) EXPECT_EQ(mpz_class(rest % base).get_ui(), limbs[k]) << s << " limb " << k;
    std::string out = "=";
    nat::append_decimal_15(limbs.data(), limbs.size(), out);
    return out;
}

const size_t kSizes[] = {0, 1, 5, 9, 10, 18, 19, 50, 200, 359, 360, 361, 1000, 5000, 14000, 30000};

}  // namespace

// Texts read and written at every size class, in limbs of 9, 18 and 15 digits; the digits of
// whole limbs written both on AVX2 vectors (where the processor has them) and on the 128-bit
// steps after the portable table's.
TEST(NatOracle, ConversionRoundTrip) {
    for (kernels::Setting setting : {kernels::widest(), kernels::Setting::Portable}) {
        SCOPED_TRACE(setting == kernels::Setting::Portable ? "portable digits" : "wide digits");
        const kernels::ScopedSetting loops(setting);
        oracle::Rng rng = oracle::rngFor(1);
        for (size_t n : kSizes) {
            std::string s = oracle::randomDigits(rng, n, true);
            EXPECT_EQ(nat_text(nat::from_decimal(s)), canon(s)) << n;
            EXPECT_EQ(nat::to_decimal(nat::from_decimal(s), n), n ? s : "") << n;
        }
        // whole limbs at the edges of each digit split (10^8, 10^4, 100, 10), counts of them
        // below the top that leave every remainder of the steps of four and of two
        const std::string limbs[] = {"999999999", "000000000", "100000000", "099999999", "000010000",
                                     "000009999", "000000100", "000000099", "000000010", "123456789"};
        for (size_t count : {1, 2, 3, 4, 5, 7, 10, 11})
            for (size_t first = 0; first < std::size(limbs); first++) {
                std::string s = "7";
                for (size_t k = 0; k < count; k++) s += limbs[(first + k) % std::size(limbs)];
                EXPECT_EQ(nat_text(nat::from_decimal(s)), s) << s;
                EXPECT_EQ(wide_text(nat::from_decimal(s), count % 2), "=" + s) << s;
            }
        // limbs of 18 digits: tops of every length, zero limbs above them, and zero
        for (size_t n : kSizes) {
            const std::string s = oracle::randomDigits(rng, n, true);
            const std::string shown = canon(s) == "0" ? "" : canon(s); // zero writes nothing
            for (size_t zeros : {size_t(0), size_t(2)})
                EXPECT_EQ(wide_text(nat::from_decimal(s), zeros), "=" + shown) << n;
        }
        // limbs of 15 digits: the same, and limbs at the edges of their splits (10^7, 10^8)
        for (size_t n : kSizes) {
            const std::string s = oracle::randomDigits(rng, std::min<size_t>(n, 1000), true);
            const std::string shown = canon(s) == "0" ? "" : canon(s);
            for (size_t zeros : {size_t(0), size_t(2)}) EXPECT_EQ(fifteen_text(s, zeros), "=" + shown) << n;
        }
        const std::string fifteens[] = {"999999999999999", "000000000000000", "100000000000000", "000000100000000",
                                        "000000099999999", "099999999999999", "000000010000000", "123456789012345"};
        for (size_t count : {1, 2, 3, 4, 5})
            for (size_t first = 0; first < std::size(fifteens); first++) {
                std::string s = "7";
                for (size_t k = 0; k < count; k++) s += fifteens[(first + k) % std::size(fifteens)];
                EXPECT_EQ(fifteen_text(s, 0), "=" + s) << s;
            }
        for (size_t top = 1; top <= 15; top++)
            for (const std::string &head : {std::string(top, '9'), "1" + std::string(top - 1, '0')}) {
                EXPECT_EQ(fifteen_text(head + "000000000000001", 0), "=" + head + "000000000000001") << top;
                EXPECT_EQ(fifteen_text(head, 1), "=" + head) << top;
            }
        for (size_t top = 1; top <= 18; top++)
            for (const std::string &head : {std::string(top, '9'), "1" + std::string(top - 1, '0')}) {
                const std::string s = head + "000000000000000001";
                EXPECT_EQ(wide_text(nat::from_decimal(s), 0), "=" + s) << top;
                EXPECT_EQ(wide_text(nat::from_decimal(head), 0), "=" + head) << top; // the top alone
            }
    }
}

TEST(NatOracle, AddSubCompare) {
    oracle::Rng rng = oracle::rngFor(2);
    for (size_t n : kSizes)
        for (size_t m : {size_t(0), size_t(1), n / 2, n, n + 3}) {
            std::string a = oracle::randomDigits(rng, n, false), b = oracle::randomDigits(rng, m, false);
            mpz_class A(canon(a)), B(canon(b));
            nat::Nat x = nat::from_decimal(a), y = nat::from_decimal(b);
            EXPECT_EQ(nat_text(nat::add(x, y)), mpz_class(A + B).get_str());
            int c = nat::compare(x, y);
            EXPECT_EQ(c, cmp(A, B) < 0 ? -1 : cmp(A, B) > 0 ? 1 : 0);
            if (c >= 0) EXPECT_EQ(nat_text(nat::sub(x, y)), mpz_class(A - B).get_str());
            else EXPECT_EQ(nat_text(nat::sub(y, x)), mpz_class(B - A).get_str());
        }
}

// Sums and differences carry within blocks of 64 limbs all at once and from block to block in
// turn: carries and borrows that run through whole blocks (nines plus one, a power of the base
// minus one), operands on both sides of a block's length, and random ones.
TEST(NatOracle, AddSubAcrossCarryBlocks) {
    oracle::Rng rng = oracle::rngFor(23);
    for (size_t limbs : {size_t(1), size_t(3), size_t(4), size_t(5), size_t(63), size_t(64), size_t(65), size_t(128), size_t(200)})
        for (size_t other : {size_t(1), limbs / 2 + 1, limbs}) {
            std::string nines(limbs * nat::LIMB_DIGITS, '9'), one = "1" + std::string(other * nat::LIMB_DIGITS - 1, '0');
            std::string random = oracle::randomDigits(rng, other * nat::LIMB_DIGITS, false);
            for (const std::string &b : {one, random, std::string("1")}) {
                mpz_class A(nines), B(b);
                nat::Nat x = nat::from_decimal(nines), y = nat::from_decimal(b);
                EXPECT_EQ(nat_text(nat::add(x, y)), mpz_class(A + B).get_str()) << limbs << " + " << b.size();
                EXPECT_EQ(nat_text(nat::sub(x, y)), mpz_class(A - B).get_str()) << limbs << " - " << b.size();
                mpz_class P = A + 1;  // the power of the base, minus a number with borrows to its top
                EXPECT_EQ(nat_text(nat::sub(nat::from_decimal(P.get_str()), y)), mpz_class(P - B).get_str()) << limbs;
            }
        }
}

TEST(NatOracle, Multiply) {
    oracle::Rng rng = oracle::rngFor(3);
    // digits around the roads' thresholds (80 and 180 limbs) as well as far from them
    const size_t sizes[] = {1, 9, 20, 300, 361, 400, 711, 720, 729, 800, 1611, 1620, 1629, 2000, 13600, 14000, 40000, 120000};
    for (size_t n : sizes)
        for (size_t m : {size_t(1), size_t(10), n / 3, n, n + 7}) {
            std::string a = oracle::randomDigits(rng, n, false), b = oracle::randomDigits(rng, m ? m : 1, false);
            mpz_class A(a), B(b);
            nat::Nat x = nat::from_decimal(a), y = nat::from_decimal(b);
            ASSERT_EQ(nat_text(nat::mul(x, y)), mpz_class(A * B).get_str()) << n << "x" << m;
        }
    // All-nines operands give the largest convolution terms.
    for (size_t n : {size_t(400), size_t(20000), size_t(60000)}) {
        std::string nines(n, '9');
        mpz_class A(nines);
        nat::Nat x = nat::from_decimal(nines);
        ASSERT_EQ(nat_text(nat::sqr(x)), mpz_class(A * A).get_str()) << n;
    }
}

// Digits whose balanced pieces of `piece` digits are all -10^piece/2: the largest
// coefficients the floating-point transform meets.
std::string extremePieces(size_t digits, int piece) {
    std::string unit = "4" + std::string(size_t(piece - 1), '9'), s;
    while (s.size() + size_t(piece) < digits) s += unit;
    s += "5" + std::string(size_t(piece - 1), '0');
    return s.substr(s.size() - digits);
}

void expectProduct(const nat::Nat &x, const nat::Nat &y, const nat::Nat &p, const std::string &what) {
    mpz_class X(nat_text(x)), Y(nat_text(y));
    nat::Nat q = p;
    nat::normalize(q);
    ASSERT_EQ(nat_text(q), mpz_class(X * Y).get_str()) << what;
}

// The schoolbook takes the rows of the shorter operand eight at a time (then four, two, one)
// and folds its column sums every sixteen rows; a square takes blocks of eight rows against the
// limbs after them. Every count of rows up to past three folds, squares of every length to the
// threshold (96 limbs) from which the roads are chosen by their estimated times, and both
// sides of it; all-nines operands give the largest column sums.
TEST(NatOracle, SchoolbookRowBlocks) {
    oracle::Rng rng = oracle::rngFor(18);
    auto limbs = [&](size_t n, bool nines) {
        return nines ? std::string(n * nat::LIMB_DIGITS, '9') : oracle::randomDigits(rng, n * nat::LIMB_DIGITS, false);
    };
    for (bool nines : {false, true}) {
        for (size_t nb = 1; nb <= 50; nb++)
            for (size_t na : {nb, nb + 1, nb + 9, size_t(95)}) {
                if (na < nb) continue;
                std::string a = limbs(na, nines), b = limbs(nb, nines);
                nat::Nat x = nat::from_decimal(a), y = nat::from_decimal(b), p(na + nb);
                nat::detail::mul_school(x.data(), na, y.data(), nb, p.data());
                expectProduct(x, y, p, "school " + std::to_string(na) + "x" + std::to_string(nb));
            }
        for (size_t n = 1; n <= 100; n++) {
            std::string a = limbs(n, nines);
            mpz_class A(a);
            ASSERT_EQ(nat_text(nat::sqr(nat::from_decimal(a))), mpz_class(A * A).get_str()) << "square " << n;
        }
        for (size_t n : {size_t(95), size_t(96), size_t(97), size_t(250), size_t(290)})
            for (size_t m : {n, n - 1, 3 * n + 1}) {
                std::string a = limbs(m, nines), b = limbs(n, nines);
                mpz_class A(a), B(b);
                ASSERT_EQ(nat_text(nat::mul(nat::from_decimal(a), nat::from_decimal(b))), mpz_class(A * B).get_str())
                    << m << "x" << n;
            }
    }
}

// The last carries of a schoolbook product and of a product by one limb pass through blocks of
// 64 limbs at once: products whose limbs before those carries are BASE - 1 over whole blocks (a
// third of a power of the base, plus one, times three), lengths on both sides of a block and of
// the one-limb product's change of method (16 limbs), and random and all-nines operands. The
// product by one limb on each width of vectors (factors below 2^20) and in words, in place and
// not: limbs whose products are whole multiples of the base test the vectors' quotients.
TEST(NatOracle, CarriesThroughBlocksOfProducts) {
    using kernels::Setting;
    oracle::Rng rng = oracle::rngFor(24);
    for (size_t n : {size_t(2), size_t(15), size_t(16), size_t(17), size_t(21), size_t(63), size_t(64), size_t(65), size_t(130)}) {
        mpz_class power;
        mpz_ui_pow_ui(power.get_mpz_t(), 10, n * nat::LIMB_DIGITS);
        mpz_class third = (power - 1) / 3 + 1;
        // limbs of half and a quarter of the base: products that are whole multiples of it
        std::string halfLimbs;
        for (size_t k = 0; k < n; k++) halfLimbs += "500000000";
        const mpz_class halves(halfLimbs), quarters = halves / 2;
        for (const mpz_class &A : {third, mpz_class(power - 1), halves, quarters,
                                   mpz_class(oracle::randomDigits(rng, n * nat::LIMB_DIGITS, false))}) {
            nat::Nat x = nat::from_decimal(A.get_str());
            // one limb times factors on both sides of the vectors' bound (2^20) and the largest
            for (nat::Limb m : {nat::Limb(3), nat::Limb(2), nat::Limb(4), nat::Limb(16000), nat::Limb(1048575),
                                nat::Limb(1048576), nat::BASE - 1})
                for (Setting setting : {Setting::Portable, Setting::Avx2, Setting::Avx512}) {
                    const kernels::ScopedSetting loops(setting);
                    nat::Nat y = x;
                    nat::mul_small(y, m);
                    ASSERT_EQ(nat_text(y), mpz_class(A * m).get_str())
                        << n << " limbs times " << m << ", loops " << int(loops.now());
                    // out of place, on limbs of the caller's own
                    nat::Nat r(x.size() + 1);
                    r[x.size()] = nat::mul_small(x.data(), x.size(), m, r.data());
                    nat::normalize(r);
                    ASSERT_EQ(nat_text(r), mpz_class(A * m).get_str()) << n << " limbs times " << m << " out of place";
                }
            for (const char *b : {"3000000003", "999999999999999999", "3000000000000000003"}) {
                mpz_class B(b);
                ASSERT_EQ(nat_text(nat::mul(x, nat::from_decimal(b))), mpz_class(A * B).get_str()) << n << " limbs times " << b;
            }
        }
    }
}

// Each road of the product on its own. The floating-point transform takes pieces of 5, 4 or 3
// digits, the largest that its error bound allows at the length: 2527 limbs are the longest
// balanced operands of 5-digit pieces and 140572 those of 4-digit ones; both limits are met
// with the pieces that make the largest coefficients, and just passed. The weights of lengths
// from 8192 on (2527 limbs) are made from runs of steps, those below (2200 limbs, length 4096)
// each by a rotation of its own.
TEST(NatOracle, ProductRoads) {
    oracle::Rng rng = oracle::rngFor(6);
    struct Case {
        size_t limbs;
        int piece;
    };
    const Case cases[] = {{180, 5}, {1136, 5}, {2200, 5}, {2527, 5}, {2528, 4}, {5000, 4}, {140572, 4}, {140573, 3}};
    for (const Case &c : cases) {
        std::string text = extremePieces(c.limbs * nat::LIMB_DIGITS, c.piece);
        nat::Nat x = nat::from_decimal(text), y = nat::from_decimal(oracle::randomDigits(rng, c.limbs * nat::LIMB_DIGITS, false));
        ASSERT_EQ(x.size(), c.limbs);
        nat::Nat p(2 * c.limbs);
        ASSERT_TRUE(nat::detail::mul_fft(x.data(), x.size(), x.data(), x.size(), p.data())) << c.limbs;
        expectProduct(x, x, p, "fft square " + std::to_string(c.limbs));
        ASSERT_TRUE(nat::detail::mul_fft(x.data(), x.size(), y.data(), y.size(), p.data())) << c.limbs;
        expectProduct(x, y, p, "fft " + std::to_string(c.limbs));
    }
    // Unbalanced lengths, and every road on the same operands.
    for (size_t na : {size_t(1), size_t(17), size_t(81), size_t(300), size_t(2500)})
        for (size_t nb : {size_t(1), size_t(40), size_t(179), size_t(1200)}) {
            nat::Nat x = nat::from_decimal(oracle::randomDigits(rng, na * nat::LIMB_DIGITS, false));
            nat::Nat y = nat::from_decimal(std::string(nb * nat::LIMB_DIGITS, '9'));
            nat::Nat p(na + nb);
            std::string what = std::to_string(na) + "x" + std::to_string(nb);
            nat::detail::mul_school(x.data(), na, y.data(), nb, p.data());
            expectProduct(x, y, p, "school " + what);
            nat::detail::mul_karatsuba(x.data(), na, y.data(), nb, p.data());
            expectProduct(x, y, p, "karatsuba " + what);
            ASSERT_TRUE(nat::detail::mul_fft(x.data(), na, y.data(), nb, p.data()));
            expectProduct(x, y, p, "fft " + what);
            nat::detail::mul_ntt(x.data(), na, y.data(), nb, p.data());
            expectProduct(x, y, p, "ntt " + what);
        }
}

// a d - b c: where both products are long, every factor transformed once and one inverse for
// the difference; below, two products. Every sign, the largest pieces the difference's plan
// takes (all of one sign in the sum), products that cancel to zero or to a short value, and
// factors of unequal lengths.
TEST(NatOracle, CrossDifference) {
    oracle::Rng rng = oracle::rngFor(23);
    const auto check = [](const nat::Int &a, const nat::Int &d, const nat::Int &b, const nat::Int &c,
                          const std::string &what) {
        const auto value = [](const nat::Int &x) { return mpz_class(nat::to_decimal(x)); };
        const mpz_class want = value(a) * value(d) - value(b) * value(c);
        ASSERT_EQ(nat::to_decimal(nat::cross_difference(a, d, b, c)), want.get_str()) << what;
    };
    const auto random = [&](size_t limbs) {
        return nat::from_decimal(oracle::randomDigits(rng, limbs * nat::LIMB_DIGITS, false));
    };
    for (size_t limbs : {size_t(60), size_t(400), size_t(2000), size_t(2528), size_t(11112)}) {
        const std::string n = std::to_string(limbs) + " limbs";
        const nat::Nat x = random(limbs), y = random(limbs), z = random(limbs), w = random(limbs);
        for (int signs = 0; signs < 16; signs++)
            check(nat::make_int(x, signs & 1), nat::make_int(y, signs & 2), nat::make_int(z, signs & 4),
                  nat::make_int(w, signs & 8), n + ", signs " + std::to_string(signs));
        nat::detail::DecimalSumPlan plan;
        ASSERT_TRUE(nat::detail::plan_decimal_sum(limbs, limbs, 2, plan)) << n;
        const nat::Int e = nat::make_int(nat::from_decimal(extremePieces(limbs * nat::LIMB_DIGITS, plan.digits)), false);
        check(e, e, e, nat::negated(e), n + ", extreme pieces");
        const nat::Int a = nat::make_int(x, false), d = nat::make_int(y, true);
        check(a, d, a, d, n + ", cancelled");
        check(a, d, a, nat::make_int(nat::add(y, nat::from_u64(1)), true), n + ", cancelled to a");
        check(a, nat::make_int(nat::from_u64(7), false), nat::make_int(z, true), d, n + ", one short factor");
        check(a, d, nat::Int{}, d, n + ", a zero factor");
    }
}

// The product modulo 10^W + 1 that Newton's steps use where the top of a product cancels: W
// from the transform's plan, operands shorter and longer than W (folded onto it, their pieces
// negated past it), all nines, and a product that is a multiple of the modulus.
TEST(NatOracle, ProductsModuloTenPowerPlusOne) {
    oracle::Rng rng = oracle::rngFor(19);
    struct Case {
        size_t na, nb, digits;
    };
    const Case cases[] = {{1, 1, 10},       {100, 100, 200},   {100, 100, 5000},  {1115, 560, 10046},
                          {1115, 1116, 10037}, {2230, 1115, 10037}, {5000, 3000, 9000}, {20000, 20000, 100000}};
    for (const Case &c : cases)
        for (bool nines : {false, true}) {
            auto digits = [&](size_t n) {
                return nines ? std::string(n * nat::LIMB_DIGITS, '9') : oracle::randomDigits(rng, n * nat::LIMB_DIGITS, false);
            };
            std::string a = digits(c.na), b = digits(c.nb);
            nat::Nat x = nat::from_decimal(a), y = nat::from_decimal(b), v;
            size_t W = 0;
            ASSERT_TRUE(nat::detail::mul_fft_wrapped(x.data(), x.size(), y.data(), y.size(), c.digits, v, W)) << c.na;
            ASSERT_GE(W, c.digits);
            mpz_class M, A(a), B(b);
            mpz_ui_pow_ui(M.get_mpz_t(), 10, (unsigned long)W);
            M += 1;
            mpz_class want = A * B % M;
            EXPECT_EQ(nat_text(v), want.get_str()) << c.na << "x" << c.nb << " mod 10^" << W << "+1";
        }
    // (10^W + 1) 10^W for the W of a first plan: the residue 0, unless the longer operands
    // change the plan, and the carries that wrap around
    nat::Nat v;
    size_t W = 0, W2 = 0;
    nat::Nat probe = nat::from_decimal("1");
    ASSERT_TRUE(nat::detail::mul_fft_wrapped(probe.data(), 1, probe.data(), 1, 3000, v, W));
    mpz_class X, Y, M;
    mpz_ui_pow_ui(Y.get_mpz_t(), 10, (unsigned long)W);
    X = Y + 1;
    nat::Nat x = nat::from_decimal(X.get_str()), y = nat::from_decimal(Y.get_str());
    ASSERT_TRUE(nat::detail::mul_fft_wrapped(x.data(), x.size(), y.data(), y.size(), 3000, v, W2));
    mpz_ui_pow_ui(M.get_mpz_t(), 10, (unsigned long)W2);
    M += 1;
    EXPECT_EQ(nat_text(v), mpz_class(X * Y % M).get_str());
    if (W2 == W) {
        EXPECT_EQ(nat_text(v), "0");
    }
}

// a b - c for a c known to lie near a b: through the product modulo 10^W + 1 where that is
// shorter than the whole product (long operands, a small difference), the whole product where
// not (short operands, or a difference as long as the product); both signs, a zero
// difference, and differences just inside the bound.
TEST(NatOracle, ProductMinusANearNumber) {
    oracle::Rng rng = oracle::rngFor(20);
    struct Case {
        size_t na, nb, diffLimbs;
    };
    const Case cases[] = {{10, 10, 5}, {150, 150, 100}, {300, 300, 300}, {1115, 560, 560},
                          {1115, 1115, 1115}, {2230, 2230, 1200}, {5000, 2500, 2600}};
    for (const Case &c : cases)
        for (int shape = 0; shape < 4; shape++) {
            std::string a = oracle::randomDigits(rng, c.na * nat::LIMB_DIGITS, false);
            std::string b = oracle::randomDigits(rng, c.nb * nat::LIMB_DIGITS, false);
            size_t digits = c.diffLimbs * nat::LIMB_DIGITS;
            mpz_class A(a), B(b), D, bound;
            mpz_ui_pow_ui(bound.get_mpz_t(), 10, (unsigned long)digits);
            bound /= 2;
            if (shape == 0) D = 0;
            if (shape == 1) D = bound - 1;
            if (shape == 2) D = -(bound - 1);
            if (shape == 3) D = mpz_class(oracle::randomDigits(rng, digits - 2, false)) * (rng() % 2 ? 1 : -1);
            mpz_class C = A * B - D;
            bool negative = false;
            nat::Nat x = nat::from_decimal(a), y = nat::from_decimal(b);
            nat::Nat got = nat::mul_sub_near(x, y, nat::from_decimal(C.get_str()), digits, negative);
            EXPECT_EQ(nat_text(got), mpz_class(abs(D)).get_str()) << c.na << "x" << c.nb << " shape " << shape;
            EXPECT_EQ(negative, D < 0) << c.na << "x" << c.nb << " shape " << shape;
            // the square road
            mpz_class S = A * A - D;
            got = nat::mul_sub_near(x, x, nat::from_decimal(S.get_str()), digits, negative);
            EXPECT_EQ(nat_text(got), mpz_class(abs(D)).get_str()) << "square " << c.na << " shape " << shape;
        }
}

// Division by one limb: the divisor's reciprocal replaces the hardware division; 1, 2, the
// largest limb and random ones, on long dividends of nines and of random digits.
TEST(NatOracle, DivideByOneLimb) {
    oracle::Rng rng = oracle::rngFor(21);
    const nat::Limb divisors[] = {1, 2, 3, 7, 10, 999999999, 999999937, 1u << 29};
    for (nat::Limb d : divisors)
        for (size_t n : {size_t(1), size_t(9), size_t(10), size_t(100), size_t(5000)}) {
            std::string a = rng() % 3 ? oracle::randomDigits(rng, n, false) : std::string(n, '9');
            mpz_class A(a);
            nat::Nat q;
            nat::Limb r = nat::divmod_small(nat::from_decimal(a), d, q);
            EXPECT_EQ(nat_text(q), mpz_class(A / d).get_str()) << a.size() << " / " << d;
            EXPECT_EQ(r, mpz_class(A % d).get_ui()) << a.size() << " / " << d;
        }
}

// The quotient within a few units that the series end with: from two estimates of half the
// quotient each, for divisors of at least 80 limbs and dividends from 80 limbs longer to three
// times as long, and the exact quotient on either side of that (shorter operands, a longer
// dividend); random digits, nines, and divisors just above a power of the base.
TEST(NatOracle, DivideNear) {
    oracle::Rng rng = oracle::rngFor(22);
    for (size_t n : {size_t(40), size_t(79), size_t(80), size_t(81), size_t(300), size_t(1115)})
        for (size_t extra : {size_t(1), size_t(79), size_t(80), size_t(81), n / 2, n - 1, n, 2 * n, 2 * n + 1})
            for (int shape = 0; shape < 3; shape++) {
                auto digits = [&](size_t limbs) {
                    if (shape == 1) return std::string(limbs * nat::LIMB_DIGITS, '9');
                    return oracle::randomDigits(rng, limbs * nat::LIMB_DIGITS, false);
                };
                std::string a = digits(n + extra), b = shape == 2 ? "1" + std::string(n * nat::LIMB_DIGITS - 2, '0') + "7" : digits(n);
                mpz_class A(a), B(b), Q = A / B;
                mpz_class got(nat_text(nat::divide_near(nat::from_decimal(a), nat::from_decimal(b))));
                mpz_class gap = abs(got - Q);
                EXPECT_LE(gap, 4) << n << "+" << extra << " shape " << shape;
            }
}

// Binary limbs (base 2^32) and an mpz.
std::vector<nat::Limb> binary_limbs(const mpz_class &v, size_t limbs) {
    std::vector<nat::Limb> out(limbs, 0);
    mpz_export(out.data(), nullptr, -1, sizeof(nat::Limb), 0, 0, v.get_mpz_t());
    return out;
}

mpz_class binary_value(const std::vector<nat::Limb> &limbs) {
    mpz_class v;
    mpz_import(v.get_mpz_t(), limbs.size(), -1, sizeof(nat::Limb), 0, 0, limbs.data());
    return v;
}

// The transform on binary limbs takes pieces of 16 bits down to fewer as the length grows:
// 4935 limbs are the longest balanced operands of 16-bit pieces and 16290 those of 15-bit ones.
// Both limits are met with the largest pieces (each -2^(bits-1) once balanced), and passed.
TEST(NatOracle, BinaryTransformProducts) {
    oracle::Rng rng = oracle::rngFor(12);
    struct Case {
        size_t limbs;
        int bits;
    };
    const Case cases[] = {{1, 16}, {48, 16}, {4935, 16}, {4936, 15}, {16290, 15}, {16291, 14}};
    for (const Case &c : cases) {
        mpz_class X = 0, top;
        mpz_ui_pow_ui(top.get_mpz_t(), 2, (unsigned long)(32 * c.limbs));
        for (size_t i = 0; i * size_t(c.bits) < 32 * c.limbs; i++) {
            mpz_class piece = mpz_class(1) << (c.bits - 1);
            if (i > 0) piece -= 1;
            X += piece << (unsigned long)(i * size_t(c.bits));
        }
        X %= top;
        mpz_class Y(oracle::randomDigits(rng, size_t(9.6 * double(c.limbs)) + 1, false));
        Y %= top;
        std::vector<nat::Limb> x = binary_limbs(X, c.limbs), y = binary_limbs(Y, c.limbs), p(2 * c.limbs);
        ASSERT_TRUE(nat::detail::mul_fft_binary(x.data(), c.limbs, x.data(), c.limbs, p.data())) << c.limbs;
        ASSERT_EQ(binary_value(p), X * X) << "square " << c.limbs;
        ASSERT_TRUE(nat::detail::mul_fft_binary(x.data(), c.limbs, y.data(), c.limbs, p.data())) << c.limbs;
        ASSERT_EQ(binary_value(p), X * Y) << c.limbs;
    }
}

// The transform's roots are kept for the largest length so far and its weights made for that
// length alone: on a thread of its own (tables from nothing), products at lengths falling from the
// largest (the weights of half the length copied from the largest's, those of shorter ones among
// the roots), rising past it and falling again (the half made anew for the new largest).
TEST(NatOracle, TransformLengthsAroundTheLargest) {
    std::thread([] {
        oracle::Rng rng = oracle::rngFor(31);
        for (size_t limbs : {size_t(20000), size_t(10000), size_t(5000), size_t(2500), size_t(1200), size_t(600),
                             size_t(20000), size_t(40000), size_t(20000), size_t(10000)}) {
            nat::Nat x = nat::from_decimal(extremePieces(limbs * nat::LIMB_DIGITS, 4));
            nat::Nat y = nat::from_decimal(oracle::randomDigits(rng, limbs * nat::LIMB_DIGITS, false));
            nat::Nat p(2 * limbs);
            ASSERT_TRUE(nat::detail::mul_fft(x.data(), limbs, y.data(), limbs, p.data())) << limbs;
            expectProduct(x, y, p, "fft " + std::to_string(limbs));
        }
    }).join();
}

TEST(NatOracle, Divide) {
    oracle::Rng rng = oracle::rngFor(4);
    const size_t sizes[] = {1, 9, 10, 30, 200, 1000, 1400, 5000, 20000, 60000};
    for (size_t n : sizes)
        for (size_t m : {size_t(1), size_t(9), size_t(10), size_t(1400), n / 2 + 1, n, 2 * n}) {
            std::string a = oracle::randomDigits(rng, n + m, false), b = oracle::randomDigits(rng, m, false);
            mpz_class A(a), B(b);
            nat::Nat q, r;
            nat::divmod(nat::from_decimal(a), nat::from_decimal(b), q, r);
            ASSERT_EQ(nat_text(q), mpz_class(A / B).get_str()) << n << "/" << m;
            ASSERT_EQ(nat_text(r), mpz_class(A % B).get_str()) << n << "/" << m;
        }
    // Quotients around the divisor's own length, where the long division leaves the cut
    // divisor for one reciprocal of the whole divisor, and far longer ones (in blocks); from
    // the reciprocal's threshold (40 limbs) on, and on both sides of its base case: divisors of
    // 53 and 57 limbs halve down to reciprocals of 16 and 17 limbs.
    for (size_t n : {size_t(39), size_t(40), size_t(53), size_t(57), size_t(61), size_t(150), size_t(700)})
        for (size_t m : {n - 3, n - 2, n - 1, n, n + 1, 3 * n + 5}) {
            std::string a = oracle::randomDigits(rng, (n + m) * nat::LIMB_DIGITS, false), b = oracle::randomDigits(rng, n * nat::LIMB_DIGITS, false);
            mpz_class A(a), B(b);
            nat::Nat q, r;
            nat::divmod(nat::from_decimal(a), nat::from_decimal(b), q, r);
            ASSERT_EQ(nat_text(q), mpz_class(A / B).get_str()) << n << "+" << m;
            ASSERT_EQ(nat_text(r), mpz_class(A % B).get_str()) << n << "+" << m;
        }
    // Division by a power of ten: whole limbs dropped, then the rest of the shift.
    for (size_t n : kSizes)
        for (size_t k : {size_t(0), size_t(1), size_t(8), size_t(9), size_t(10), n / 2, n, n + 3}) {
            std::string a = oracle::randomDigits(rng, n, false);
            mpz_class A(canon(a)), P;
            mpz_ui_pow_ui(P.get_mpz_t(), 10, k);
            ASSERT_EQ(nat_text(nat::shift_decimal_down(nat::from_decimal(a), k)), mpz_class(A / P).get_str()) << n << " " << k;
        }
    // Divisors just above a power of the base and quotients of all nines stress the
    // reciprocal's correction.
    for (size_t n : {size_t(2000), size_t(9000)}) {
        std::string b = "1" + std::string(n - 1, '0') + "1", a = std::string(2 * n + 5, '9');
        mpz_class A(a), B(b);
        nat::Nat q, r;
        nat::divmod(nat::from_decimal(a), nat::from_decimal(b), q, r);
        ASSERT_EQ(nat_text(q), mpz_class(A / B).get_str()) << n;
        ASSERT_EQ(nat_text(r), mpz_class(A % B).get_str()) << n;
    }
}

// Division by one limb, which takes each limb's quotient from a reciprocal of the divisor:
// divisors at both ends of the range and around powers of two, the quotient written into
// another number and into the dividend itself.
TEST(NatOracle, DivideBySmall) {
    oracle::Rng rng = oracle::rngFor(21);
    const nat::Limb divisors[] = {1, 2, 3, 7, 10, 65535, 65537, (1u << 29) + 1, (1u << 29) - 1,
                                  999999937, nat::BASE - 2, nat::BASE - 1};
    nat::Nat reused;  // a quotient written over the longer or shorter one before it
    for (size_t n : kSizes)
        for (int pick = 0; pick < int(std::size(divisors)) + 4; pick++) {
            const nat::Limb d = pick < int(std::size(divisors)) ? divisors[pick] : nat::Limb(1 + rng() % (nat::BASE - 1));
            std::string a = oracle::randomDigits(rng, n, false);
            const mpz_class A(canon(a));
            nat::Nat q, inPlace = nat::from_decimal(a);
            const nat::Limb r = nat::divmod_small(inPlace, d, q);
            ASSERT_EQ(nat_text(q), mpz_class(A / d).get_str()) << a << " / " << d;
            ASSERT_EQ(r, mpz_class(A % d).get_ui()) << a << " / " << d;
            ASSERT_EQ(nat::divmod_small(inPlace, d, inPlace), r) << a << " / " << d;
            ASSERT_EQ(inPlace, q) << a << " / " << d;
            nat::divmod_small(nat::from_decimal(a), d, reused);
            ASSERT_EQ(reused, q) << a << " / " << d;
        }
}

// Square roots of every length from below the inverse square root's threshold (16 limbs) to
// long ones; exact squares and their neighbours test the final correction.
TEST(NatOracle, SquareRoots) {
    oracle::Rng rng = oracle::rngFor(7);
    for (size_t limbs : {size_t(1), size_t(15), size_t(16), size_t(17), size_t(30), size_t(131), size_t(1000),
                         size_t(4321), size_t(20000)})
        for (int shape = 0; shape < 8; shape++) {
            std::string digits = oracle::randomDigits(rng, limbs * nat::LIMB_DIGITS - rng() % 9, false);
            mpz_class N(digits), R;
            if (shape == 1) N = mpz_class(std::string(digits.size(), '9'));
            if (shape >= 2 && shape < 6) {  // a square, its neighbours, the last number below the next one
                mpz_class r(digits.substr(0, digits.size() / 2 + 1));
                const mpz_class near[] = {r * r, r * r - 1, r * r + 1, r * r + 2 * r};
                N = near[shape - 2];
            }
            mpz_sqrt(R.get_mpz_t(), N.get_mpz_t());
            ASSERT_EQ(nat_text(nat::root(nat::from_decimal(N.get_str()), 2)), R.get_str()) << limbs << " " << shape;
        }
}

// Square roots of numbers of two words and just past them (the words' road ends at 2^128): every
// length, squares and their neighbours, and the edges of the words.
TEST(NatOracle, SquareRootsInWords) {
    oracle::Rng rng = oracle::rngFor(9);
    const mpz_class word = mpz_class(1) << 64, top = word * word;
    std::vector<mpz_class> cases = {0, 1, 2, 3, 4, 8, 9, top - 1, top, top + 1, (word - 1) * (word - 1),
                                    (word - 1) * (word - 1) - 1, (word - 1) * (word - 1) + 1, word * (word - 2),
                                    mpz_class("200000000000000000000000000000000000000")};
    for (size_t length = 1; length <= 40; length++)
        for (int shape = 0; shape < 4; shape++) {
            mpz_class n(oracle::randomDigits(rng, length, false)), r;
            mpz_sqrt(r.get_mpz_t(), n.get_mpz_t());
            const mpz_class near[] = {n, r * r, r * r - 1, r * r + 2 * r};
            cases.push_back(near[shape]);
        }
    for (const mpz_class &n : cases) {
        if (n < 0) continue;
        mpz_class r;
        mpz_sqrt(r.get_mpz_t(), n.get_mpz_t());
        ASSERT_EQ(nat_text(nat::root(nat::from_decimal(n.get_str()), 2)), r.get_str()) << n.get_str();
    }
}

// Roots of degree 3 and more: root lengths on both sides of the step to the Newton road from the
// top digits (LIMB_ROOT_NEWTON_THRESHOLD limbs) and far past it; exact powers and their neighbours
// test the floor's last check, and the near root stays within a few units of the floor.
TEST(NatOracle, HigherRoots) {
    oracle::Rng rng = oracle::rngFor(8);
    const size_t threshold = nat::tuning::LIMB_ROOT_NEWTON_THRESHOLD * nat::LIMB_DIGITS;
    for (unsigned long k : {3ul, 4ul, 5ul, 7ul, 32ul})
        for (size_t rootDigits : {threshold - 1, threshold, threshold + 1, threshold + 2, size_t(60), size_t(400),
                                  size_t(3001)})
            for (int shape = 0; shape < 6; shape++) {
                std::string digits = oracle::randomDigits(rng, rootDigits, false);
                mpz_class r(digits), N, R;
                mpz_pow_ui(N.get_mpz_t(), r.get_mpz_t(), k);
                if (shape == 0) N = mpz_class(oracle::randomDigits(rng, N.get_str().size(), false));
                if (shape == 1) N = mpz_class(std::string(N.get_str().size(), '9'));
                if (shape == 3) N -= 1;  // the last number below an exact power
                if (shape == 4) N += 1;
                if (shape == 5) {  // the last number below the next power
                    mpz_class next = r + 1;
                    mpz_pow_ui(N.get_mpz_t(), next.get_mpz_t(), k);
                    N -= 1;
                }
                mpz_root(R.get_mpz_t(), N.get_mpz_t(), k);
                const nat::Nat n = nat::from_decimal(N.get_str());
                ASSERT_EQ(nat_text(nat::root(n, k)), R.get_str()) << "degree " << k << ", " << rootDigits << " " << shape;
                mpz_class gap = abs(mpz_class(nat_text(nat::root_near(n, k))) - R);
                ASSERT_LE(gap, 16) << "degree " << k << ", " << rootDigits << " " << shape;
            }
}

// Roots of m 10^z and of 10^z / m: short and long m, degrees 1 to 32, the zeros z on both sides of
// a multiple of the degree; m an exact power (with z a multiple of the degree the root is exact),
// its neighbours, and roots from a few bits to thousands of digits.
TEST(NatOracle, ScaledRoots) {
    oracle::Rng rng = oracle::rngFor(9);
    for (unsigned long k : {1ul, 2ul, 3ul, 5ul, 7ul, 32ul})
        for (size_t zeros : {size_t(0), size_t(1), size_t(k * 7), size_t(k * 40 + 1), size_t(k * 1000),
                             size_t(k * 3000 - 1)})
            for (int shape = 0; shape < 6; shape++) {
                mpz_class m;
                if (shape == 0) m = 2;
                if (shape == 1) m = mpz_class(oracle::randomDigits(rng, 1 + rng() % 40, false));
                if (shape == 2) m = mpz_class(oracle::randomDigits(rng, 400, false));
                if (shape >= 3) {  // an exact power and its neighbours
                    mpz_class r(oracle::randomDigits(rng, 1 + rng() % 12, false));
                    mpz_pow_ui(m.get_mpz_t(), r.get_mpz_t(), k);
                    m += shape - 4;
                }
                if (m == 0) m = 1;
                mpz_class ten, N, R;
                mpz_ui_pow_ui(ten.get_mpz_t(), 10, zeros);
                for (bool inverse : {false, true}) {
                    N = inverse ? mpz_class(ten / m) : mpz_class(ten * m);
                    mpz_root(R.get_mpz_t(), N.get_mpz_t(), k);
                    ASSERT_EQ(nat_text(nat::root_scaled(nat::from_decimal(m.get_str()), zeros, k, inverse)), R.get_str())
                        << "degree " << k << ", " << m.get_str().substr(0, 40) << " 10^" << (inverse ? "-" : "") << zeros;
                }
            }
}

TEST(NatOracle, Gcd) {
    oracle::Rng rng = oracle::rngFor(5);
    for (size_t n : {size_t(1), size_t(10), size_t(19), size_t(40), size_t(300), size_t(3000)})
        for (int rep = 0; rep < 20; rep++) {
            std::string g = oracle::randomDigits(rng, 1 + rng() % (n / 2 + 1), false);
            std::string a = oracle::randomDigits(rng, n, false), b = oracle::randomDigits(rng, 1 + rng() % n, false);
            mpz_class G(g), A = mpz_class(a) * G, B = mpz_class(b) * G, R;
            mpz_gcd(R.get_mpz_t(), A.get_mpz_t(), B.get_mpz_t());
            nat::Nat x = nat::from_decimal(A.get_str()), y = nat::from_decimal(B.get_str());
            ASSERT_EQ(nat_text(nat::gcd(x, y)), R.get_str()) << n;
        }
}

// The gcd goes to binary words: a pair that fits one word by Stein's method (up to 2 limbs, and
// 3 limbs below 2^64), two words by Euclid's quotients collected on the whole pair (3 and 4
// limbs), longer pairs by Lehmer's steps, the half gcd from 600 words (about 1280 limbs) with its
// own base below 100 words (about 213 limbs): pairs on both sides of each bound and far above
// them, of equal and of nearly equal length, with a long common factor, consecutive Fibonacci
// numbers (every quotient 1), a pair with one huge quotient, a multiple, and powers sharing only
// small primes.
TEST(NatOracle, GcdRoads) {
    oracle::Rng rng = oracle::rngFor(19);
    auto check = [](const mpz_class &A, const mpz_class &B, const std::string &what) {
        mpz_class R;
        mpz_gcd(R.get_mpz_t(), A.get_mpz_t(), B.get_mpz_t());
        ASSERT_EQ(nat_text(nat::gcd(nat::from_decimal(A.get_str()), nat::from_decimal(B.get_str()))), R.get_str())
            << what;
    };
    for (size_t limbs : {2, 3, 4, 5, 212, 213, 214, 215, 1279, 1280, 1281, 5000}) {
        const size_t n = limbs * 9;
        for (int rep = 0; rep < 4; rep++) {
            const std::string what = std::to_string(limbs) + " limbs, case " + std::to_string(rep);
            mpz_class A(oracle::randomDigits(rng, n, false)), B(oracle::randomDigits(rng, n - rng() % 12, false));
            check(A, B, what + " random");
            mpz_class G(oracle::randomDigits(rng, n / 3, false));
            check(A * G, B * G, what + " common factor");
            check(A * B, B, what + " multiple");
        }
        mpz_class F0, F1;
        mpz_fib2_ui(F1.get_mpz_t(), F0.get_mpz_t(), (unsigned long)(double(n) * 4.785));
        check(F1, F0, std::to_string(limbs) + " limbs, Fibonacci");
        mpz_class big(oracle::randomDigits(rng, n, false)), small(oracle::randomDigits(rng, n / 2, false));
        check(big * small + 1, small, std::to_string(limbs) + " limbs, one huge quotient");
        mpz_class P, Q;
        mpz_ui_pow_ui(P.get_mpz_t(), 6, (unsigned long)(double(n) * 1.28));
        mpz_ui_pow_ui(Q.get_mpz_t(), 10, n);
        check(Q, P, std::to_string(limbs) + " limbs, 10^n and 6^k");
    }
}

// A valuation climbs by squares of p and comes down by the same powers: valuations on
// both sides of each power of two, with and without a cap, against GMP's removal.
TEST(NatOracle, RemoveFactor) {
    oracle::Rng rng = oracle::rngFor(17);
    for (unsigned long p : {2ul, 5ul, 10ul, 999999937ul, 1000000007ul})
        for (uint64_t v : {0ull, 1ull, 2ull, 3ull, 7ull, 8ull, 9ull, 63ull, 64ull, 65ull, 1000ull})
            for (uint64_t cap : {uint64_t(UINT64_MAX), v / 2, v, v + 1}) {
                mpz_class c(oracle::randomDigits(rng, 1 + rng() % 60, false)), P(p), M, Q;
                mpz_pow_ui(M.get_mpz_t(), P.get_mpz_t(), v);
                M *= c;
                uint64_t want = mpz_remove(Q.get_mpz_t(), M.get_mpz_t(), P.get_mpz_t());
                want = std::min(want, cap);
                mpz_class rest = M;
                for (uint64_t k = 0; k < want; k++) rest /= P;
                nat::Nat m = nat::from_decimal(M.get_str());
                ASSERT_EQ(nat::remove_factor(m, nat::from_u64(p), cap), want) << p << "^" << v << " cap " << cap;
                ASSERT_EQ(nat_text(m), rest.get_str()) << p << "^" << v << " cap " << cap;
            }
}

TEST(NatOracle, Factorials) {
    // both sides of the step from the product tree to the prime exponents, then random n
    oracle::Rng rng = oracle::rngFor(13);
    std::vector<uint64_t> ns = {0, 1, 2, 3, 4, 297, 298, 299, 300, 301, 302, 512, 1024, 1025};
    for (int i = 0; i < 12; i++) ns.push_back(rng() % 25000);
    // the primes kept from a longer sieve serve shorter ones: n a prime, either side of one, and
    // past the kept bound again
    for (uint64_t n : {30000, 10007, 10006, 10008, 7919, 7918, 30011, 30013}) ns.push_back(n);
    for (uint64_t n : ns) {
        mpz_class f;
        mpz_fac_ui(f.get_mpz_t(), n);
        EXPECT_EQ(nat_text(nat::factorial(n)), f.get_str()) << n;
    }
}

TEST(NatOracle, Binomials) {
    // both sides of each step between the falling product over k! and the prime exponents (k
    // from BINOMIAL_PRIMES_FROM, n up to BINOMIAL_SIEVE_RATIO times k), the symmetric k, the
    // edges, then random pairs in the middle
    const uint64_t from = nat::tuning::BINOMIAL_PRIMES_FROM, ratio = nat::tuning::BINOMIAL_SIEVE_RATIO;
    std::vector<std::pair<uint64_t, uint64_t>> cases = {
        {0, 0}, {1, 0}, {1, 1}, {5, 2}, {5, 3}, {7, 8}, {300, 150}, {1, 2},
        {4 * from, from - 1}, {4 * from, from}, {4 * from, 3 * from}, {4 * from, 3 * from + 1},
        {ratio * 40, 40}, {ratio * 40 + 39, 40}, {ratio * 40 + 40, 40}, {ratio * 1000, 1000}, {ratio * 1000 + 1000, 1000},
        {20000, 10000}, {20001, 10000}, {65536, 32768}, {99991, 49995}};
    oracle::Rng rng = oracle::rngFor(14);
    for (int i = 0; i < 8; i++) {
        uint64_t n = 1 + rng() % 40000;
        cases.push_back({n, rng() % (n + 1)});
    }
    for (const auto &[n, k] : cases) {
        mpz_class c;
        mpz_bin_uiui(c.get_mpz_t(), n, k);
        EXPECT_EQ(nat_text(nat::binomial(n, k)), c.get_str()) << "C(" << n << ", " << k << ")";
    }
}

TEST(NatOracle, ProductsByAKeptTransform) {
    // one b, its transform kept across products whose lengths keep the plan, change it (the
    // transform is made again) or fall below the transforms
    oracle::Rng rng = oracle::rngFor(14);
    for (size_t nb : {size_t(180), size_t(700), size_t(5000)}) {
        std::string bd = oracle::randomDigits(rng, nb * nat::LIMB_DIGITS, false);
        mpz_class B(bd);
        nat::Nat b = nat::from_decimal(bd);
        nat::detail::Spectrum kept;
        for (size_t na : {nb, nb, nb - 7, 3 * nb, nb, size_t(179), size_t(40), nb / 2 + 180, nb}) {
            std::string ad = oracle::randomDigits(rng, na * nat::LIMB_DIGITS - rng() % 9, false);
            EXPECT_EQ(nat_text(nat::mul(nat::from_decimal(ad), b, kept)), mpz_class(mpz_class(ad) * B).get_str())
                << na << " x " << nb;
        }
    }
}

namespace {

// x[0] y[0] + ... through the transforms at one plan for sums of `terms` products (operands of
// at most na and nb limbs), with its sign.
std::string transformedSum(const std::vector<mpz_class> &x, const std::vector<mpz_class> &y, size_t na, size_t nb,
                           size_t terms, int *digits = nullptr) {
    nat::detail::DecimalSumPlan plan;
    EXPECT_TRUE(nat::detail::plan_decimal_sum(na, nb, terms, plan));
    if (digits) *digits = plan.digits;
    std::vector<nat::detail::Spectrum> sx(x.size()), sy(y.size());
    std::vector<const nat::detail::Spectrum *> px, py;
    for (size_t k = 0; k < x.size(); k++) {
        const nat::Nat a = nat::from_decimal(mpz_class(abs(x[k])).get_str()), b = nat::from_decimal(mpz_class(abs(y[k])).get_str());
        nat::detail::transform_decimal(plan, a.data(), a.size(), x[k] < 0, sx[k]);
        nat::detail::transform_decimal(plan, b.data(), b.size(), y[k] < 0, sy[k]);
        px.push_back(&sx[k]);
        py.push_back(&sy[k]);
    }
    nat::Nat sum;
    bool negative = true;
    EXPECT_TRUE(nat::detail::inverse_decimal_sums(plan, px.data(), 1, py.data(), 1, x.size(), &sum, &negative));
    EXPECT_TRUE(!negative || !sum.empty()) << "a negative zero";
    return (negative ? "-" : "") + nat_text(sum);
}

mpz_class sumOfProducts(const std::vector<mpz_class> &x, const std::vector<mpz_class> &y) {
    mpz_class s = 0;
    for (size_t k = 0; k < x.size(); k++) s += x[k] * y[k];
    return s;
}

}  // namespace

// Sums of signed products added up in frequency and inverted once (the long cells of a matrix
// product): operands of unequal lengths up to the plan's, zero ones, both signs, sums that
// cancel to zero or to a short value, a negative sum whose magnitude is a power of ten; and the
// bound's edge: the most products of the most extreme pieces that 5-digit pieces take at 112
// limbs a side, and one more, which takes 4-digit pieces.
TEST(NatOracle, SumsOfProductsInFrequency) {
    oracle::Rng rng = oracle::rngFor(80);
    struct Case {
        size_t na, nb, terms;
    };
    const Case cases[] = {{1, 1, 1}, {12, 12, 10}, {112, 112, 10}, {112, 3, 7}, {5, 300, 40}, {112, 112, 80}};
    for (const Case &c : cases) {
        std::vector<mpz_class> x(c.terms), y(c.terms);
        for (size_t k = 0; k < c.terms; k++) {
            const size_t kind = rng() % 6;
            x[k] = kind == 0 ? mpz_class(0) : mpz_class(oracle::randomInteger(rng, c.na * nat::LIMB_DIGITS, true));
            y[k] = kind == 1 ? mpz_class(0) : mpz_class(oracle::randomInteger(rng, c.nb * nat::LIMB_DIGITS, true));
        }
        EXPECT_EQ(transformedSum(x, y, c.na, c.nb, c.terms), sumOfProducts(x, y).get_str()) << c.na << "x" << c.nb;
        // products that cancel (and products by zero), and a sum of -1
        std::vector<mpz_class> xs = {x[0], -x[0], mpz_class(0), mpz_class(-3)}, ys = {y[0], y[0], y[0], mpz_class(0)};
        EXPECT_EQ(transformedSum(xs, ys, c.na, c.nb, xs.size()), "0") << c.na << "x" << c.nb;
        xs = {x[0], mpz_class(-1)};
        ys = {y[0], y[0] * x[0] + 1};
        EXPECT_EQ(transformedSum(xs, ys, c.na, c.na + c.nb, 2), "-1") << c.na << "x" << c.nb;
    }
    // -10^k: the magnitude's limbs all zeros under the top one
    mpz_class ten9 = 1000000000, p = 1;
    for (int k = 0; k < 20; k++) p *= ten9;
    EXPECT_EQ(transformedSum({p, p}, {mpz_class(-3), mpz_class(2)}, 21, 1, 2), mpz_class(-p).get_str());

    size_t most = 0;
    for (size_t t = 1; t < 1000; t++) {
        nat::detail::DecimalSumPlan plan;
        ASSERT_TRUE(nat::detail::plan_decimal_sum(112, 112, t, plan));
        if (plan.digits == 5) most = t;
    }
    ASSERT_GT(most, 1u);
    for (int piece : {5, 4}) {
        const size_t terms = piece == 5 ? most : most + 1;
        const mpz_class e(extremePieces(112 * nat::LIMB_DIGITS, piece));
        const std::vector<mpz_class> x(terms, e), minus(terms, mpz_class(-e));
        int digits = 0;
        EXPECT_EQ(transformedSum(x, x, 112, 112, terms, &digits), sumOfProducts(x, x).get_str()) << terms;
        EXPECT_EQ(digits, piece) << terms;
        EXPECT_EQ(transformedSum(x, minus, 112, 112, terms), sumOfProducts(x, minus).get_str()) << terms;
    }
}
