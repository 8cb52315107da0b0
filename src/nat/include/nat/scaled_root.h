// Roots of a number times a power of ten: the radicands of a decimal root of a short argument
// and of a power by a short rational exponent, mostly the zeros brought down.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nat/nat.h"

namespace nat {

// floor((m 10^z)^(1/k)), or with `inverse` floor((10^z / m)^(1/k)), for k >= 1 (zero for a zero
// m). A root of modest length is found on binary words, the radicand built there from m and
// 5^z 2^z, and only the root converted back; a long one as the root of the decimal radicand.
Nat root_scaled(const Nat &m, size_t z, uint64_t k, bool inverse = false);

}  // namespace nat
