// The real-function kernels on their own: the digits they give against values computed with
// PARI/GP at more digits, and the rounding decision of a value that carries its error.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>

#include "globals.h"
#include "nat/nat.h"
#include "realfn/real_elementary.h"
#include "realfn/real_functions.h"
#include "stop_request.h"

namespace {

TEST(RealKernels, PiIsCutAtTheScale) {
    nat::Nat pi;
    ASSERT_TRUE(realfn::piAt(60, pi));
    EXPECT_EQ(nat::to_decimal(pi), "3141592653589793238462643383279502884197169399375105820974944");
    EXPECT_EQ(nat::to_decimal(realfn::eAt(70)),
              "27182818284590452353602874713526624977572470936999595749669676277240766");
}

// The constants past their stored decimals are kept per thread and raised as more are asked
// for: a stop inside a series leaves the kept value as it was, and the next call computes it
// whole (a scale raised over no value once made pi 0, and an angle's reduction divided by it).
TEST(RealKernels, AConstantStoppedMidwayIsComputedWholeNextTime) {
    std::thread([] { // a thread of its own: its constants are kept for it alone, none yet
        constexpr size_t kScale = 30000;
        const std::string stored = "3" + __pi__.substr(2);
        nat::Nat pi;
        requestEngineStop();
        EXPECT_THROW(realfn::piAt(kScale, pi), EngineStopped);
        EXPECT_THROW(realfn::ln2At(kScale), EngineStopped);
        EXPECT_THROW(realfn::ln10At(kScale), EngineStopped);
        clearEngineStop();
        ASSERT_TRUE(realfn::piAt(kScale, pi));
        EXPECT_EQ(nat::to_decimal(pi).substr(0, stored.size()), stored);
        const std::string ln2 = nat::to_decimal(realfn::ln2At(kScale)), ln10 = nat::to_decimal(realfn::ln10At(kScale));
        EXPECT_EQ(ln2.size(), kScale);  // 0.693...: its decimals alone
        EXPECT_EQ(ln2.substr(0, 30), "693147180559945309417232121458");
        EXPECT_EQ(ln10.substr(0, 31), "2302585092994045684017991454684");
    }).join();
}

TEST(RealKernels, RationalPowersAreRoundedHalfUp) {
    struct Case {
        const char *x;
        uint64_t num, den;
        size_t decimals;
        bool inverse;
        const char *want;
    };
    const Case cases[] = {
        {"2", 1, 3, 50, false, "1.25992104989487316476721060727822835057025146470151"},
        {"10", 2, 7, 40, true, "0.5179474679231211134755174677960953365021"},
        {"7", 5, 2, 30, false, "129.641814242164938934579171928324"},
        {"4", 1, 2, 5, false, "2.00000"},
    };
    for (const Case &c : cases) {
        std::string out;
        ASSERT_TRUE(realfn::powRational(c.x, nat::from_u64(c.num), nat::from_u64(c.den), c.decimals, 1e6, out, c.inverse))
            << c.x;
        EXPECT_EQ(out, c.want) << c.x << "^(" << (c.inverse ? "-" : "") << c.num << "/" << c.den << ")";
    }
    std::string out;
    EXPECT_FALSE(realfn::powRational("10", nat::from_u64(1000), nat::from_u64(1), 5, 100, out)) << "past the digits allowed";
}

// A value is shown only when every value within its radius shows the same digits.
TEST(RealKernels, ADecisionNeedsTheWholeBallOnOneSide) {
    struct Case {
        uint64_t magnitude;
        size_t scale;
        uint64_t radius;
        bool decided;
        const char *shown;
    };
    const Case cases[] = {
        {125, 3, 0, true, "0.13"},    // exact, half up
        {125, 3, 1, false, ""},       // 0.124 and 0.126 round apart
        {1234, 4, 3, true, "0.12"},   // 0.1231 .. 0.1237
        {1249, 4, 2, false, ""},      // reaches 0.1251
    };
    for (const Case &c : cases) {
        value::Decimal x{nat::from_u64(c.magnitude), c.scale, false, c.radius ? nat::from_u64(c.radius) : nat::Nat{}};
        std::string out;
        EXPECT_EQ(realfn::decideText(x, 2, realfn::LastDigit::Rounded, out), c.decided) << c.magnitude;
        if (c.decided) {
            EXPECT_EQ(out, c.shown) << c.magnitude;
        }
    }
}

// Values of a word are decided in words: the same ball written with 30 more digits (which no word
// holds) is decided alike, on both sides of every edge of the words' road.
TEST(RealKernels, AWordValueIsDecidedAsTheSameValueWrittenLonger) {
    struct Case {
        uint64_t magnitude;
        size_t scale;
        uint64_t radius;
        size_t decimals;
        bool negative;
        realfn::LastDigit mode;
    };
    const auto R = realfn::LastDigit::Rounded, C = realfn::LastDigit::Cut;
    const Case cases[] = {
        {125, 3, 0, 2, false, R},                        // exact, half up
        {125, 3, 0, 2, true, R},                         // its negative
        {125, 3, 1, 2, false, R},                        // open
        {4, 3, 0, 2, true, R},                           // -0.004 shows 0.00 without a sign
        {5, 3, 5, 2, false, R},                          // reaches zero, shows 0.01 or 0.00
        {3, 3, 4, 2, true, R},                           // either side of zero, shows 0.00
        {0, 3, 0, 2, false, R},                          // zero
        {999, 3, 0, 0, false, R},                        // rounds up to a whole 1
        {999, 3, 0, 0, false, C},                        // cut to 0
        {166666666666666667ULL, 18, 12, 8, false, R},    // 1/6 with guard digits
        {500000000000000000ULL, 18, 30, 8, false, R},    // 1/3+1/6
        {UINT64_MAX, 19, 0, 0, false, R},                // the largest magnitude
        {UINT64_MAX, 19, UINT64_MAX, 19, false, R},      // the largest ball
        {UINT64_MAX - 5, 0, 5, 0, false, R},             // nothing dropped, past a word at its top
        {UINT64_MAX, 20, 0, 0, false, R},                // 20 digits dropped: the long road
        {123456789, 9, 0, 9, true, C},                   // all of it kept
    };
    const nat::Nat longer = nat::pow10(30);
    for (const Case &c : cases) {
        const nat::Nat m = nat::from_u64(c.magnitude), r = c.radius ? nat::from_u64(c.radius) : nat::Nat{};
        const value::Decimal x{m, c.scale, c.negative && !m.empty(), r};
        const value::Decimal wide{nat::mul(m, longer), c.scale + 30, c.negative && !m.empty(),
                                  r.empty() ? nat::Nat{} : nat::mul(r, longer)};
        std::string shown = "unset", wideShown = "unset";
        EXPECT_EQ(realfn::decideText(x, c.decimals, c.mode, shown), realfn::decideText(wide, c.decimals, c.mode, wideShown))
            << c.magnitude << " at " << c.scale;
        EXPECT_EQ(shown, wideShown) << c.magnitude << " at " << c.scale;
    }
}

// sin and cos of a / 10^d within the kernels' bound of the value at a scale far past it, for
// angles and scales on both sides of the short sums' bounds: scales up to 60 and past, angles of
// one limb over at most 10^9 and longer ones, the ends of the range (zero is its own case).
TEST(RealKernels, ShortSineAndCosineSumsStayWithinTheKernelBound) {
    struct Angle {
        const char *a;
        size_t d;
    };
    const Angle angles[] = {{"1", 0}, {"15", 1}, {"3", 1}, {"123456789", 9}, {"999999999", 9}, {"1000000001", 10},
                            {"1499999999", 9}, {"1", 9}, {"7", 3}, {"31415926535", 11}};
    constexpr size_t kReference = 120;
    for (const Angle &angle : angles) {
        const nat::Nat a = nat::from_decimal(angle.a);
        nat::Nat refSine, refCosine;
        realfn::sinCosOfRatio(a, angle.d, kReference, refSine, refCosine);
        for (size_t scale : {size_t(11), size_t(24), size_t(40), size_t(59), size_t(60), size_t(61), size_t(80)}) {
            nat::Nat sine, cosine;
            realfn::sinCosOfRatio(a, angle.d, scale, sine, cosine);
            for (const auto &[got, ref] : {std::pair{sine, refSine}, std::pair{cosine, refCosine}}) {
                const nat::Nat want = realfn::shiftDown(ref, kReference - scale);
                const nat::Nat gap = nat::compare(got, want) >= 0 ? nat::sub(got, want) : nat::sub(want, got);
                EXPECT_LE(nat::compare(gap, nat::from_u64(realfn::kKernelError)), 0)
                    << angle.a << "/10^" << angle.d << " at " << scale << ": " << nat::to_decimal(got);
            }
            nat::Nat sineAlone, unset{7};
            realfn::sinCosOfRatio(a, angle.d, scale, sineAlone, unset, false);
            EXPECT_EQ(sineAlone, sine);
            EXPECT_TRUE(unset.empty());
        }
    }
}

}  // namespace
