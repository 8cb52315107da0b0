// fuzz-links: kavlo_engine
// Number bases both ways. The first byte picks the base (2 to 36) and the sign; the digits
// of the rest make a decimal integer, which must come back from every base it is written
// in, from binary, and through Gray code. The raw rest also goes through the readers of
// based texts, which must answer without a crash whatever it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size > 1024) return 0;
    std::string raw(reinterpret_cast<const char *>(data + 1), size - 1);
    BigNumber bn;
    std::string base = std::to_string(2 + data[0] % 35);
    bool negative = data[0] & 0x80;
    // readers of based texts, on anything
    base_to_decimal(bn, raw, base);
    hex_to_decimal(bn, raw);
    octal_to_decimal(bn, raw);
    binary_to_decimal(bn, raw);
    gray_to_binary(bn, raw);
    // round trips of a decimal integer
    std::string digits;
    for (char c : raw)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) return 0;
    std::string x = (negative ? "-" : "") + digits;
    std::string value = fuzz::canonical(digits);
    std::string want = negative && value != "0" ? "-" + value : value;
    std::string written = decimal_to_base(bn, x, base);
    std::string back = base_to_decimal(bn, written, base);
    fuzz::require(back == want, x + " in base " + base + " is " + written + ", read back " + back);
    std::string bits = decimal_to_binary(bn, x);
    back = binary_to_decimal(bn, bits);
    fuzz::require(back == want, x + " in binary is " + bits + ", read back " + back);
    std::string magnitude = negative && bits[0] == '-' ? bits.substr(1) : bits;
    std::string gray = binary_to_gray(bn, magnitude);
    std::string plain = gray_to_binary(bn, gray);
    fuzz::require(plain == magnitude, magnitude + " in Gray code is " + gray + ", read back " + plain);
    return 0;
}
