// Modular powers and the multiplicative order.
#include <algorithm>
#include <vector>

#include "BigNumber.h"
#include "engine/engine_internal.h"
#include "modular/word_mod.h"
#include "nat/nat.h"
#include "number_theory/long_modulus.h"
#include "number_theory/number_theory_internal.h"
#include "number_theory/prime_kernels.h"
#include "number_theory/routines_internal.h"
#include "number_theory/word_factor.h"

using namespace engine;
using routines::integerText;
using routines::readInteger;

namespace {

nat::Nat remainderOf(const nat::Nat &a, const nat::Nat &m) {
    nat::Nat q, r;
    nat::divmod(a, m, q, r);
    return r;
}

using ntheory::Words;

// Words modulo 2^bits: the words below it, the top one cut.
void truncate(Words &w, size_t bits) {
    w.resize(std::min(w.size(), (bits + 63) / 64), 0);
    if (bits % 64 && w.size() == (bits + 63) / 64) w.back() &= (uint64_t(1) << (bits % 64)) - 1;
    while (!w.empty() && w.back() == 0) w.pop_back();
}

// a b modulo 2^bits: only the products that reach the words below it.
Words lowProduct(const Words &a, const Words &b, size_t bits) {
    using u128 = unsigned __int128;
    const size_t words = (bits + 63) / 64;
    Words r(std::min(words, a.size() + b.size()), 0);
    for (size_t i = 0; i < a.size() && i < r.size(); i++) {
        uint64_t carry = 0;
        for (size_t j = 0; j < b.size() && i + j < r.size(); j++) {
            u128 t = u128(a[i]) * b[j] + r[i + j] + carry;
            r[i + j] = uint64_t(t);
            carry = uint64_t(t >> 64);
        }
        if (i + b.size() < r.size()) r[i + b.size()] = carry;
    }
    truncate(r, bits);
    return r;
}

// a - b modulo 2^bits (both below it)
Words lowDifference(const Words &a, const Words &b, size_t bits) {
    Words r((bits + 63) / 64, 0);
    uint64_t borrow = 0;
    for (size_t i = 0; i < r.size(); i++) {
        uint64_t x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        r[i] = x - y - borrow;
        borrow = (x < y) || (x - y < borrow);
    }
    truncate(r, bits);
    return r;
}

// b^e modulo 2^bits from the low bits of e up.
Words powerModuloTwoPower(Words b, const Words &e, size_t bits) {
    truncate(b, bits);
    Words r{1};
    truncate(r, bits);
    const size_t n = ntheory::bitLength(e);
    for (size_t i = 0; i < n; i++) {
        if (ntheory::testBit(e, i)) r = lowProduct(r, b, bits);
        if (i + 1 < n) b = lowProduct(b, b, bits);
    }
    return r;
}

// o^-1 modulo 2^bits for an odd o, by Newton's iteration x <- x (2 - o x) from the word's
// inverse: each step doubles the correct low bits.
Words inverseModuloTwoPower(const Words &o, size_t bits) {
    Words x{wordmod::inverseTwoPower<uint64_t>(o[0])};
    for (size_t good = 64; good < bits; good *= 2) {
        const size_t next = std::min(2 * good, bits);
        Words ox = lowProduct(o, x, next);
        x = lowProduct(x, lowDifference(Words{2}, ox, next), next);
    }
    truncate(x, bits);
    return x;
}

// Moduli with a factor 2^bits longer than this take the decimal road as a whole: the binary
// products of the part modulo 2^bits go by rows.
constexpr size_t kTwoPowerBits = 64 * 64;

// b^e mod m for m > 1 by decimal products and divisions, right to left over the bits of e.
nat::Nat powerByDivisions(nat::Nat b, nat::Nat e, const nat::Nat &m) {
    nat::Nat r{1};
    b = remainderOf(b, m);
    while (!nat::is_zero(e)) {
        nat::Nat half;
        if (nat::divmod_small(e, 2, half)) r = remainderOf(nat::mul(r, b), m);
        e.swap(half);
        if (!nat::is_zero(e)) b = remainderOf(nat::sqr(b), m);
    }
    return r;
}

// b^e mod m for m > 0; on machine words when m and e fit. Otherwise m = 2^s o with o odd: the
// power modulo o by Montgomery's or the long arithmetic (a sliding window, no division), the
// power modulo 2^s on binary words, joined by the Chinese remainder theorem.
nat::Nat powerModulo(const nat::Nat &b, const nat::Nat &e, const nat::Nat &m) {
    uint64_t m64, e64, b64;
    if (nat::to_u64(m, m64) && nat::to_u64(e, e64) && nat::to_u64(remainderOf(b, m), b64)) {
        return nat::from_u64(wordmod::powmod(b64, e64, m64));
    }
    if (m == nat::Nat{1}) return {};
    const Words mw = ntheory::toWords(m), ew = ntheory::toWords(e);
    size_t twos = 0;
    while (!ntheory::testBit(mw, twos)) twos++;
    if (twos > kTwoPowerBits) return powerByDivisions(b, e, m);
    const Words ow = ntheory::shiftRight(mw, twos);
    const nat::Nat o = twos ? ntheory::fromWords(ow) : m;
    nat::Nat ro;  // b^e mod o
    if (!(o == nat::Nat{1}))
        ro = ntheory::withResidues(o, ow, [&](const auto &arith) {
            return arith.valueNat(arith.pow(arith.fromNat(remainderOf(b, o)), ew));
        });
    if (twos == 0) return ro;
    // r = ro + o t with t = (r2 - ro) o^-1 mod 2^s, so that r = r2 modulo 2^s and r < m
    const Words r2 = powerModuloTwoPower(ntheory::toWords(remainderOf(b, m)), ew, twos);
    Words t = lowDifference(r2, ntheory::toWords(ro), twos);
    t = lowProduct(t, inverseModuloTwoPower(ow, twos), twos);
    return nat::add(ro, nat::mul(o, ntheory::fromWords(t)));
}

}  // namespace

// base^power mod N with the remainder of the engine (non-negative, the sign of N not
// looked at). The power 0 answers 1 whatever N is; N zero has no remainder ("Inf"). A
// negative power is refused: stepping its digits would silently take its absolute value.
std::string &BigNumber::int_expmod(const std::string &base, const std::string &power, const std::string &N) {
    nat::Nat b, e, m;
    bool bNegative, eNegative, mNegative;
    if (!readInteger(base, b, bNegative) || !readInteger(power, e, eNegative) || !readInteger(N, m, mNegative))
        return result = "NaN";
    if (eNegative) return result = "Error: the exponent of a modular power should not be negative.";
    if (nat::is_zero(e)) return result = "1";
    if (nat::is_zero(m)) return result = "Inf";
    nat::Nat r = powerModulo(b, e, m);
    // (-b)^e is -(b^e) for odd e; the remainder of a negative value is taken from above
    if (bNegative && (e[0] & 1) && !nat::is_zero(r)) r = nat::sub(m, r);
    return result = integerText(r, false);
}

namespace {

// The distinct primes of m (m > 1), or false with the search's answer in `message`.
bool distinctPrimes(const nat::Nat &m, std::vector<nat::Nat> &primes, std::string &message) {
    std::vector<nat::Nat> all;
    if (!ntheory::primeFactors(nat::to_decimal(m), all, message)) return false;
    primes.clear();
    for (auto &[p, e] : ntheory::runsOf(all)) primes.push_back(p);
    return true;
}

}  // namespace

// The smallest k >= 1 with a^k = 1 (mod m). It divides phi(m): starting from phi(m), every
// prime factor is taken out while the power stays 1, which finds the same k as trying
// k = 1, 2, ... without a walk that grows with m. The order modulo 1 is 1.
std::string &BigNumber::orderModulo(const std::string &a, const std::string &m) {
    nat::Nat A, M;
    bool aNegative, mNegative;
    if (!readInteger(a, A, aNegative) || !readInteger(m, M, mNegative)) return result = "NaN";
    if (nat::is_zero(M)) {
        setErrorMessage("The modulus should not be 0.");
        return result = "";
    }
    if (!(nat::gcd(A, M) == nat::Nat{1})) {
        setErrorMessage("The number " + a + " and " + m + " should be coprime.");
        return result = "";
    }
    if (M == nat::Nat{1}) return result = "1";
    if (aNegative) A = nat::sub(M, remainderOf(A, M));  // a residue that is not 0 (coprime)
    if (uint64_t m64, a64; nat::to_u64(M, m64) && nat::to_u64(remainderOf(A, M), a64))
        return result = std::to_string(ntheory::wordOrder(a64, m64));
    std::vector<nat::Nat> primes;
    std::string message;
    if (!distinctPrimes(M, primes, message)) return result = message;
    nat::Nat phi = M;
    for (auto &p : primes) {
        nat::Nat q, r;
        nat::divmod(phi, p, q, r);
        phi = nat::sub(phi, q);
    }
    if (!distinctPrimes(phi, primes, message)) return result = message;
    nat::Nat order = phi;
    for (auto &p : primes) {
        for (nat::Nat q, r;;) {
            nat::divmod(order, p, q, r);
            if (!nat::is_zero(r) || !(powerModulo(A, q, M) == nat::Nat{1})) break;
            order.swap(q);
        }
    }
    return result = integerText(order, false);
}
