// Arithmetic modulo a long number on the engine's decimal limbs: residues are plain naturals
// below n, and a product is reduced by n's reciprocal, made once with its transform (Barrett's
// method: the quotient from the product's upper limbs times the reciprocal, corrected by a
// product of n's length modulo 10^W + 1). Above a few hundred words the limb products through the
// transforms cost less than the columns of word products under Montgomery's reduction, so
// the powers of the primality tests on numbers of thousands of digits run here. The
// interface is Montgomery's, so that the same tests and powers run on either; any modulus
// above 1 is taken, even ones too (only `half` needs an odd one).
#pragma once

#include "nat/nat.h"
#include "modular/montgomery.h"

namespace modular {

class LongModulus {
public:
    using Res = nat::Nat;

    // n > 1
    explicit LongModulus(const nat::Nat &n) : d(nat::make_divisor(n)) {}

    size_t size() const { return d.value.size(); }
    const Res &modulus() const { return d.value; }
    Res one() const { return nat::Nat{1}; }
    Res zero() const { return {}; }

    Res mul(const Res &a, const Res &b) const { return reduce(nat::mul(a, b)); }
    Res sqr(const Res &a) const { return reduce(nat::sqr(a)); }
    Res mulSmall(const Res &a, u64 v) const {
        if (v < nat::BASE) {
            Res r = a;
            nat::mul_small(r, nat::Limb(v));
            return reduce(r);
        }
        return mul(a, nat::from_u64(v));
    }

    Res add(const Res &a, const Res &b) const {
        Res s = nat::add(a, b);
        return nat::compare(s, d.value) >= 0 ? nat::sub(s, d.value) : s;
    }
    Res sub(const Res &a, const Res &b) const {
        return nat::compare(a, b) >= 0 ? nat::sub(a, b) : nat::sub(nat::add(a, d.value), b);
    }
    // a / 2 modulo the odd n
    Res half(const Res &a) const {
        Res q;
        if (!a.empty() && (a[0] & 1)) nat::divmod_small(nat::add(a, d.value), 2, q);
        else nat::divmod_small(a, 2, q);
        return q;
    }

    Res from(u64 v) const { return reduce(nat::from_u64(v)); }
    Res from(const Words &w) const { return reduce(fromWords(w)); }
    Res fromNat(const nat::Nat &x) const { return reduce(x); }
    Words value(const Res &a) const { return toWords(a); }
    nat::Nat valueNat(const Res &a) const { return a; }

    static bool equal(const Res &a, const Res &b) { return a == b; }
    bool isZero(const Res &a) const { return a.empty(); }

    Res pow(const Res &base, const Words &e) const { return windowPower(*this, base, e); }

private:
    Res reduce(const nat::Nat &x) const { return nat::reduce_product(x, d, kept); }

    nat::Divisor d;
    mutable nat::detail::Spectrum kept;  // the transform of d's reciprocal
};

// Moduli of at least this many words take the long arithmetic (tuned by the primality
// benchmark over the modulus's length).
constexpr size_t kLongModulusWords = 256;

// Calls f(M&) with the arithmetic of residues that suits the odd modulus n > 1: Montgomery's
// on words, or the long one above kLongModulusWords.
template <class F> decltype(auto) withResidues(const nat::Nat &n, const Words &w, F &&f) {
    if (w.size() >= kLongModulusWords) {
        LongModulus m(n);
        return f(m);
    }
    return withMontgomery(w, std::forward<F>(f));
}

}  // namespace modular
