// Signed integers over the limb naturals: a magnitude and a sign, zero never negative. The
// one signed form of the exact kernels (polynomial products and gcds, matrix determinants by
// residues, series by binary splitting).
#pragma once

#include <string>

#include "nat/nat.h"

namespace nat {

struct Int {
    Nat magnitude;
    bool negative = false;  // never set for zero
};

// The integer of that magnitude and sign; zero comes out positive.
Int make_int(Nat magnitude, bool negative);
Int negated(Int x);
Int mul(const Int &a, const Int &b);
Int mul(const Int &a, const Nat &b);
Int add(const Int &a, const Int &b);
// a d - b c: a 2 x 2 determinant, the step of fraction-free elimination.
Int cross_difference(const Int &a, const Int &d, const Int &b, const Int &c);
// The same on a magnitude and sign held apart (a fixed-point value's): the magnitude of the
// sum, its sign in `negative`.
Nat add_signed(const Nat &a, bool aNegative, const Nat &b, bool bNegative, bool &negative);
// "0", or the digits with '-' in front of a negative value.
std::string to_decimal(const Int &x);

}  // namespace nat
