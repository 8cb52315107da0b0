/*
 * Checks that texts are digit strings, reads them as naturals and builds the refusal texts. It
 * factors with ntheory::factorise and turns an incomplete factorisation into the gave-up text for
 * its first unsplit part. naturalFactors checks and trims the text before handing the digits to
 * primeFactors.
 */
#include "number_theory_internal.h"

#include "engine/engine.h"
#include "factoring/factor_search.h"

namespace ntheory {

// Leading zeros go, but zero keeps one digit: "007" gives "7" and "000" gives "0".
bool naturalDigits(const std::string &text, std::string &digits) {
    if (text.empty() || !isAllDigits(text)) return false;
    size_t first = text.find_first_not_of('0');
    digits = first == std::string::npos ? "0" : text.substr(first);
    return true;
}

bool toU64(const std::string &digits, uint64_t &value) {
    // 2^64 has 20 digits, so a longer text cannot fit; a 20-digit text is left to to_u64 to
    // decide.
    if (digits.size() > 20) return false;
    return nat::to_u64(nat::from_decimal(digits), value);
}

std::string gaveUpText(const nat::Nat &composite) {
    return "Error> no factor of " + nat::to_decimal(composite) + " was found within the search bound.";
}

std::string notNaturalText(const std::string &text) {
    return "Error> `" + text + "` is not a non-negative integer.";
}

std::string refusedBoundText(const std::string &bound) {
    return "hint> The bound " + bound + " is too large: primes are sieved below 4294967296.";
}

bool primeFactors(const std::string &digits, std::vector<PrimePower> &powers, std::string &message) {
    ntheory::Factorisation f = ntheory::factorise(nat::from_decimal(digits));
    // When the search leaves a part unsplit, the message names only the first one.
    if (!f.complete()) {
        message = gaveUpText(f.unsplit.front());
        return false;
    }
    powers = std::move(f.powers);
    return true;
}

bool naturalFactors(const std::string &text, std::string &digits, std::vector<PrimePower> &powers,
                    std::string &message) {
    if (!naturalDigits(text, digits)) {
        message = notNaturalText(text);
        return false;
    }
    return primeFactors(digits, powers, message);
}

}  // namespace ntheory
