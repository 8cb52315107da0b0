// Powers modulo any number. An odd modulus takes Montgomery's arithmetic (the long one from
// a few hundred words); an even one 2^s o the power modulo o, the power modulo 2^s on binary
// words cut to s bits, and the Chinese remainder theorem to join them.
#include "modular/power.h"

#include <algorithm>

#include "modular/long_modulus.h"
#include "modular/montgomery.h"
#include "nat/word_mod.h"
#include "nat/wrapped_products.h"

namespace modular {
namespace {

nat::Nat remainderOf(const nat::Nat &a, const nat::Nat &m) {
    if (nat::compare(a, m) < 0) return a;
    nat::Nat q, r;
    nat::divmod(a, m, q, r);
    return r;
}

// Residues modulo 2^bits (bits > 0): the words below it, the top one cut, as whole vectors of
// `size()` words; products by their low halves. The interface of the powers.
class TwoPowerModulus {
public:
    using Res = Words;

    explicit TwoPowerModulus(size_t bits) : bits(bits), words((bits + 63) / 64) {}

    size_t size() const { return words; }
    Res one() const { return from(Words{1}); }
    Res from(const Words &w) const {
        Res r(words, 0);
        std::copy_n(w.begin(), std::min(w.size(), words), r.begin());
        cut(r);
        return r;
    }
    Res mul(const Res &a, const Res &b) const {
        Res r(words);
        nat::binary::mullo(a.data(), b.data(), words, r.data());
        cut(r);
        return r;
    }
    Res sqr(const Res &a) const { return mul(a, a); }
    Res sub(const Res &a, const Res &b) const {
        Res r(words);
        nat::binary::sub_n(r.data(), a.data(), b.data(), words);
        cut(r);
        return r;
    }
    // o^-1 for an odd o, by Newton's iteration x <- x (2 - o x) from the word's inverse: each
    // step doubles the correct low bits (the steps all go modulo 2^bits; the lower bits of each
    // are those of the shorter iteration).
    Res inverse(const Res &o) const {
        Res x = from(Words{wordmod::inverseTwoPower<u64>(o[0])});
        const Res two = from(Words{2});
        for (size_t good = 64; good < bits; good *= 2) x = mul(x, sub(two, mul(o, x)));
        return x;
    }

private:
    void cut(Res &r) const {
        if (bits % 64) r.back() &= (u64(1) << (bits % 64)) - 1;
    }

    size_t bits, words;
};

// a^e by the square-and-multiply from the low bits of e, in any arithmetic M: false (and c
// unfinished) once a square of 1 turns up from a value neither 1 nor -1.
template <class M> bool witnessedPower(const M &m, typename M::Res x, const Words &e, typename M::Res &c) {
    const size_t bits = bitLength(e);
    const auto one = m.one(), minusOne = m.sub(m.zero(), m.one());
    c = one;
    for (size_t i = 0; i < bits; i++) {
        if (m.size() >= kStopCheckedWords) engineStopPoint();
        if (testBit(e, i)) c = m.mul(c, x);
        const auto y = x;
        x = m.sqr(y);
        if (M::equal(x, one) && !M::equal(y, one) && !M::equal(y, minusOne)) return false;
    }
    return true;
}

Words trimmed(Words w) {
    nat::binary::trim(w);
    return w;
}

}  // namespace

nat::Nat power(const nat::Nat &a, const nat::Nat &e, const nat::Nat &m) {
    uint64_t m64, e64, a64;
    if (nat::to_u64(m, m64) && nat::to_u64(e, e64) && nat::to_u64(remainderOf(a, m), a64))
        return nat::from_u64(wordmod::powmod(a64, e64, m64));
    if (m == nat::Nat{1}) return {};
    const Words mw = toWords(m), ew = toWords(e);
    size_t twos = 0;
    while (!testBit(mw, twos)) twos++;
    const Words ow = shiftRight(mw, twos);
    const nat::Nat o = twos ? fromWords(ow) : m;
    nat::Nat ro;  // a^e mod o
    if (!(o == nat::Nat{1}))
        ro = withResidues(o, ow, [&](const auto &arith) {
            return arith.valueNat(arith.pow(arith.fromNat(remainderOf(a, o)), ew));
        });
    if (twos == 0) return ro;
    // r = ro + o t with t = (r2 - ro) o^-1 mod 2^s, so that r = r2 modulo 2^s and r < m
    const TwoPowerModulus low(twos);
    const Words r2 = windowPower(low, low.from(toWords(a)), ew);
    const Words t = low.mul(low.sub(r2, low.from(toWords(ro))), low.inverse(low.from(ow)));
    return nat::add(ro, nat::mul(o, fromWords(trimmed(t))));
}

nat::Nat powerWithWitness(const nat::Nat &a, const nat::Nat &e, const nat::Nat &n) {
    if (nat::is_zero(e)) return nat::Nat{1};
    if (n == nat::Nat{1}) return {};
    auto run = [&](const auto &m) {
        auto c = m.one();
        if (!witnessedPower(m, m.fromNat(remainderOf(a, n)), toWords(e), c)) return n;
        return m.valueNat(c);
    };
    if (n[0] & 1) return withResidues(n, toWords(n), run);
    return run(LongModulus(n));
}

}  // namespace modular
