// Writing a natural in a base 2^k: its binary words first (words_radix.cpp), then k bits a digit.
// Division by the powers of the base, as for the other bases, costs two products a level and a
// reciprocal.
#include "nat/words.h"

namespace nat {

std::string to_power_of_two_base(const Nat &n, int bits) {
    if (is_zero(n)) return "0";
    const Words words = to_words(n);
    // the 32-bit halves of the words, low half first
    std::vector<Limb> value(2 * words.size());
    for (size_t i = 0; i < words.size(); i++) {
        value[2 * i] = Limb(words[i]);
        value[2 * i + 1] = Limb(words[i] >> 32);
    }
    while (value.back() == 0) value.pop_back();
    size_t bitLength = 32 * value.size() - size_t(__builtin_clz(value.back()));
    size_t digits = (bitLength + size_t(bits) - 1) / size_t(bits);
    std::string text(digits, '0');
    if (bits == 4) {  // hexadecimal: eight digits a limb, from the low end
        size_t at = digits;
        for (Limb limb : value)
            for (int d = 0; d < 8 && at > 0; d++, limb >>= 4) text[--at] = "0123456789abcdef"[limb & 15];
        return text;
    }
    for (size_t i = 0; i < digits; i++) {  // digit i from the least significant end
        size_t pos = i * size_t(bits), limb = pos / 32, shift = pos % 32;
        uint64_t window = value[limb];
        if (limb + 1 < value.size()) window |= uint64_t(value[limb + 1]) << 32;
        text[digits - 1 - i] = "0123456789abcdefghijklmnopqrstuv"[(window >> shift) & ((1u << bits) - 1)];
    }
    return text;
}

}  // namespace nat
