// The elliptic-curve method on Montgomery curves B y^2 = x^3 + A x^2 + x of Suyama's family,
// whose group orders modulo every prime are multiples of 12. A curve finds the prime p of n when
// its group modulo p has all prime factors up to B1 (to the powers below B1) but at most one,
// which lies below B2: stage one multiplies a point by the product k of the prime powers up to
// B1, stage two looks for the last prime q as a vanishing difference of x-coordinates
// x(m D Q) - x(j Q) for q = m D +- j (baby steps j, giant steps m D). Only x and z are kept
// (x = X / Z): stage one by Montgomery's ladder from a point with Z = 1, stage two on points
// brought to Z = 1 by one inverse for many (Montgomery's trick), so that each pair costs one
// product. Everything runs in the Montgomery arithmetic of the modulus's length in words.
#include "ecm.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "modular/montgomery.h"
#include "factoring/prime_sieve.h"
#include "engine/run_progress.h"
#include "stop_request.h"

namespace ntheory {
namespace {

// The schedule: the first bound and the number of curves of each row, so that a row of curves
// finds a factor of its size with good odds (the rows of 15 digits and up are the classic ones);
// stage two goes on to kStageTwoRatio times the first bound.
struct EcmRow {
    uint64_t b1;
    int curves;
};
constexpr EcmRow kEcmRows[kEcmLevels] = {{200, 10},     {600, 15},     {2000, 25},     {11000, 90},
                                         {50000, 300},  {250000, 700}, {1000000, 1800}};
constexpr uint64_t kStageTwoRatio = 100;
// Giant steps brought to Z = 1 together (one inverse for each batch).
constexpr size_t kGiantBatch = 128;

bool isOne(const nat::Nat &a) { return a.size() == 1 && a[0] == 1; }

// The product of the largest powers of the primes up to b1 that stay at most b1.
Words stageOneScalar(uint64_t b1) {
    std::vector<Words> parts;
    u64 word = 1;
    forEachPrime(2, b1, [&](uint64_t p) {
        u64 q = p;
        while (q <= b1 / p) q *= p;
        if (word > ~u64(0) / q) {
            parts.push_back(Words{word});
            word = 1;
        }
        word *= q;
    });
    parts.push_back(Words{word});
    while (parts.size() > 1) {  // a product tree: pairs of about equal length
        std::vector<Words> next;
        for (size_t i = 0; i + 1 < parts.size(); i += 2) next.push_back(nat::binary::mul(parts[i], parts[i + 1]));
        if (parts.size() % 2) next.push_back(std::move(parts.back()));
        parts.swap(next);
    }
    return parts[0];
}

// What stage two visits for bounds b1 < b2: the giant step D (a product of small primes, at
// most 2 b1 so that every prime above b1 has m >= 1), the baby steps j < D/2 prime to D, and the
// pairs (m, j) for which m D - j or m D + j is a prime of (b1, b2]: bit (m - firstGiant) * babies
// + index of j.
struct StageTwoPlan {
    uint64_t d = 0;
    std::vector<uint32_t> babies;
    uint64_t firstGiant = 0, giants = 0;
    size_t rowWords = 0;          // words of the bit row of one giant step
    std::vector<u64> wanted;      // giants rows of rowWords words
    uint64_t pairs = 0;           // bits set
};

StageTwoPlan planStageTwo(uint64_t b1, uint64_t b2) {
    StageTwoPlan plan;
    // The step with the least products: a differential addition (six) for every odd j below
    // D/2, three to bring each baby to Z = 1, nine for each giant step.
    constexpr uint64_t kSteps[] = {30, 60, 210, 420, 630, 1050, 2310, 4620, 6930, 11550, 30030, 60060};
    double best = 0;
    for (uint64_t d : kSteps) {
        if (d > 2 * b1) break;
        uint64_t phi = 0;
        for (uint64_t j = 1; j < d; j++) phi += std::gcd(j, d) == 1;
        const double cost = 6.0 * double(d) / 4 + 3.0 * double(phi) / 2 + 9.0 * double(b2) / double(d);
        if (plan.d == 0 || cost < best) plan.d = d, best = cost;
    }
    const uint64_t d = plan.d;
    std::vector<uint32_t> index(d / 2, 0);
    for (uint32_t j = 1; j < d / 2; j += 2)
        if (std::gcd(uint64_t(j), d) == 1) {
            index[j] = uint32_t(plan.babies.size());
            plan.babies.push_back(j);
        }
    plan.firstGiant = (b1 + 1 + d / 2) / d;
    plan.giants = (b2 + d / 2) / d + 1 - plan.firstGiant;
    plan.rowWords = (plan.babies.size() + 63) / 64;
    plan.wanted.assign(plan.giants * plan.rowWords, 0);
    forEachPrime(b1 + 1, b2, [&](uint64_t q) {
        const uint64_t m = (q + d / 2) / d, j = q > m * d ? q - m * d : m * d - q;  // 0 < j < D/2
        const size_t bit = index[j];
        u64 &w = plan.wanted[(m - plan.firstGiant) * plan.rowWords + bit / 64];
        if (!(w >> (bit % 64) & 1)) plan.pairs++;
        w |= u64(1) << (bit % 64);
    });
    return plan;
}

// The curve's arithmetic on x and z.
template <class M> struct Curve {
    using Res = typename M::Res;
    struct Point {
        Res x, z;
    };
    const M &m;
    Res a24;  // (A + 2) / 4

    Point dbl(const Point &p) const {
        const Res s = m.sqr(m.add(p.x, p.z)), d = m.sqr(m.sub(p.x, p.z)), t = m.sub(s, d);  // t = 4xz
        return {m.mul(s, d), m.mul(t, m.add(d, m.mul(a24, t)))};
    }
    // p + q from p, q and p - q
    Point add(const Point &p, const Point &q, const Point &diff) const {
        const Res u = m.mul(m.sub(p.x, p.z), m.add(q.x, q.z)), v = m.mul(m.add(p.x, p.z), m.sub(q.x, q.z));
        return {m.mul(diff.z, m.sqr(m.add(u, v))), m.mul(diff.x, m.sqr(m.sub(u, v)))};
    }
    // the same for a difference with z = 1
    Point addToOne(const Point &p, const Point &q, const Res &diffX) const {
        const Res u = m.mul(m.sub(p.x, p.z), m.add(q.x, q.z)), v = m.mul(m.add(p.x, p.z), m.sub(q.x, q.z));
        return {m.sqr(m.add(u, v)), m.mul(diffX, m.sqr(m.sub(u, v)))};
    }
    // k p and (k + 1) p for k >= 1 by Montgomery's ladder: the pair differs by p at every step.
    std::pair<Point, Point> ladder(const Point &p, uint64_t k) const {
        Point r0 = p, r1 = dbl(p);
        for (int i = 62 - __builtin_clzll(k); i >= 0; i--) {
            if (k >> i & 1) {
                r0 = add(r1, r0, p);
                r1 = dbl(r1);
            } else {
                r1 = add(r1, r0, p);
                r0 = dbl(r0);
            }
        }
        return {r0, r1};
    }
    // k p for k > 0 of many bits and p = (x, 1).
    Point times(const Res &x, const Words &k) const {
        Point r0{x, m.one()}, r1 = dbl(r0);
        for (size_t i = bitLength(k) - 1; i-- > 0;) {
            engineStopPoint(i);
            if (testBit(k, i)) {
                r0 = addToOne(r1, r0, x);
                r1 = dbl(r1);
            } else {
                r1 = addToOne(r1, r0, x);
                r0 = dbl(r0);
            }
        }
        return r0;
    }
};

// The search on one modulus: the arithmetic, n, and what a curve ends with.
template <class M> class CurveSearch {
public:
    using Res = typename M::Res;
    using Point = typename Curve<M>::Point;

    CurveSearch(const M &m, const nat::Nat &n) : m(m), n(n) {}

    // One curve of the family with the parameter sigma: a proper factor of n, or zero.
    nat::Nat run(uint64_t sigma, const Words &k, const StageTwoPlan &plan) {
        found.clear();
        Curve<M> curve{m, m.zero()};
        Res x;
        if (!start(sigma, curve, x)) return found;
        const Point q = curve.times(x, k);
        if (const nat::Nat g = gcdWith(m, q.z); !isOne(g)) {
            proper(g);  // g = n: q is zero modulo every prime of n, the curve gives nothing
            return found;
        }
        return stageTwo(curve, q, plan);
    }

private:
    // Whether g is a factor of n other than 1 and n; then it is the finding.
    bool proper(const nat::Nat &g) {
        if (isOne(g) || g == n) return false;
        found = g;
        return true;
    }

    // A residue that should have an inverse did not: its gcd g with n, proper or n itself.
    // Where the product of the z of `points` is 0 modulo n, a single z may still share a
    // proper factor.
    void failedInverse(const Words &g, const std::vector<Point> &points) {
        if (proper(fromWords(g))) return;
        for (const Point &p : points)
            if (proper(gcdWith(m, p.z))) return;
    }

    // x / z for every point into xs, by one inverse; false when some z shares a factor with
    // n (the factor in `found` when it is proper).
    bool normalise(const std::vector<Point> &points, std::vector<Res> &xs) {
        const size_t count = points.size();
        prefix.resize(count);
        xs.resize(count);
        Res run = m.one();
        for (size_t i = 0; i < count; i++) prefix[i] = run = m.mul(run, points[i].z);
        Res inverse;
        const Words g = m.inverse(run, inverse);
        if (!(g.size() == 1 && g[0] == 1)) {
            failedInverse(g, points);
            return false;
        }
        for (size_t i = count; i-- > 1;) {
            xs[i] = m.mul(points[i].x, m.mul(inverse, prefix[i - 1]));
            inverse = m.mul(inverse, points[i].z);
        }
        xs[0] = m.mul(points[0].x, inverse);
        return true;
    }

    // Suyama's curve and point for sigma: u = sigma^2 - 5, v = 4 sigma, the point (u^3 : v^3)
    // and (A + 2)/4 = (v - u)^3 (3u + v) / (16 u^3 v); the point's x and that quotient by one
    // inverse. False when the inverse fails (a factor found there is kept).
    bool start(uint64_t sigma, Curve<M> &curve, Res &x) {
        const Res s = m.from(sigma);
        const Res u = m.sub(m.sqr(s), m.from(5)), v = m.add(m.add(s, s), m.add(s, s));
        const Res u3 = m.mul(m.sqr(u), u), v3 = m.mul(m.sqr(v), v), vmu = m.sub(v, u);
        const Res num = m.mul(m.mul(m.sqr(vmu), vmu), m.add(m.add(u, m.add(u, u)), v));
        const Res den = m.mul(m.mul(u3, v), m.from(16));
        Res inverse;
        const Words g = m.inverse(m.mul(den, v3), inverse);
        if (!(g.size() == 1 && g[0] == 1)) {
            failedInverse(g, {});
            return false;
        }
        x = m.mul(u3, m.mul(inverse, den));
        curve.a24 = m.mul(num, m.mul(inverse, v3));
        return true;
    }

    // Stage two from q = k P: the product of x(m D q) - x(j q) over the wanted pairs.
    nat::Nat stageTwo(const Curve<M> &curve, const Point &q, const StageTwoPlan &plan) {
        // the odd multiples j q below D/2, those prime to D kept
        std::vector<Point> babies;
        const Point q2 = curve.dbl(q);
        Point before = q, at = curve.add(q2, q, q);  // q and 3q
        for (uint32_t j = 1, next = 0; next < plan.babies.size(); j += 2) {
            const Point &pj = j == 1 ? q : at;
            if (j == plan.babies[next]) {
                babies.push_back(pj);
                next++;
            }
            if (j >= 3) {
                const Point after = curve.add(at, q2, before);
                before = at;
                at = after;
            }
        }
        std::vector<Res> babyX, giantX;
        if (!normalise(babies, babyX)) return found;
        const Point giant = curve.ladder(q, plan.d).first;
        auto [at2, next2] = curve.ladder(giant, plan.firstGiant);
        Res acc = m.one();
        std::vector<Point> batch;
        for (uint64_t g = 0; g < plan.giants; g += kGiantBatch) {
            engineStopPoint();
            const size_t count = size_t(std::min<uint64_t>(kGiantBatch, plan.giants - g));
            batch.clear();
            for (size_t i = 0; i < count; i++) {
                batch.push_back(at2);
                const Point after = curve.add(next2, giant, at2);
                at2 = next2;
                next2 = after;
            }
            if (!normalise(batch, giantX)) return found;
            for (size_t i = 0; i < count; i++) {
                const u64 *row = plan.wanted.data() + (g + i) * plan.rowWords;
                for (size_t w = 0; w < plan.rowWords; w++)
                    for (u64 bits = row[w]; bits; bits &= bits - 1) {
                        const size_t b = 64 * w + size_t(__builtin_ctzll(bits));
                        acc = m.mul(acc, m.sub(giantX[i], babyX[b]));
                    }
            }
        }
        proper(gcdWith(m, acc));
        return found;
    }

    const M &m;
    const nat::Nat &n;
    nat::Nat found;
    std::vector<Res> prefix;
};

// The products of one curve of a row on a modulus of the given words, and what they cost in
// products of words: stage one's ladder (ten a bit), stage two's babies, giants and pairs.
double curveCost(const Words &k, const StageTwoPlan &plan, size_t words) {
    const double products = 10.0 * double(bitLength(k)) + 6.0 * double(plan.d) / 4 + 3.0 * double(plan.babies.size()) +
                            9.0 * double(plan.giants) + double(plan.pairs);
    return products * 2.0 * double(words) * double(words);
}

}  // namespace

nat::Nat ecmFactor(const nat::Nat &n, int first, int last, double budget, double &work, SmallRandom &rng) {
    const Words nw = toWords(n);
    // "elliptic curves on 90 digits: curve 3 of 25 with the bound 2000"
    const std::string head = "elliptic curves on " + std::to_string(nat::decimal_digits(n)) + " digits: curve ";
    RunProgressScope progress;
    return withMontgomery(nw, [&](const auto &m) -> nat::Nat {
        CurveSearch search(m, n);
        for (int level = std::max(first, 0); level < std::min(last, kEcmLevels); level++) {
            const EcmRow &row = kEcmRows[level];
            const Words k = stageOneScalar(row.b1);
            const StageTwoPlan plan = planStageTwo(row.b1, kStageTwoRatio * row.b1);
            const double cost = curveCost(k, plan, nw.size());
            for (int c = 0; c < row.curves; c++) {
                work += cost;
                if (work > budget) return {};
                setRunProgress(head + std::to_string(c + 1) + " of " + std::to_string(row.curves) + " with the bound " +
                               std::to_string(row.b1));
                const uint64_t sigma = 6 + rng.next() % (uint64_t(1) << 32);
                nat::Nat g = search.run(sigma, k, plan);
                if (!nat::is_zero(g)) return g;
            }
        }
        return {};
    });
}

nat::Nat ecmCurve(const nat::Nat &n, uint64_t sigma, uint64_t b1, uint64_t b2) {
    return withMontgomery(toWords(n), [&](const auto &m) {
        CurveSearch search(m, n);
        return search.run(sigma, stageOneScalar(b1), planStageTwo(b1, b2));
    });
}

}  // namespace ntheory
