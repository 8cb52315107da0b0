// Factorisation of integer texts and its printed forms. Every driver takes the complete
// factorisation from the factor search at once (rho and elliptic curves on machine words,
// see factor_search.cpp), so no loop runs up to a square root; the texts are the ones of
// a search for the smallest factor repeated from the previous factor on.
#include <algorithm>

#include "BigNumber.h"
#include "engine/engine.h"
#include "factoring/factor_search.h"
#include "number_theory/number_theory.h"
#include "number_theory_internal.h"
#include "factoring/prime_kernels.h"

using namespace engine;

namespace {

std::string join(const std::vector<std::string> &parts, const char *separator) {
    std::string out;
    size_t length = 0;
    for (const std::string &part : parts) length += part.size() + 1;
    out.reserve(length);
    for (size_t i = 0; i < parts.size(); i++) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// The prime factors of n as texts, ascending with repetition; n itself alone for 0, 1
// and a prime. False with the answer text in `error` for a bad argument or a composite
// that resisted the search.
bool factorTexts(const std::string &n, std::vector<std::string> &factors, std::string &error) {
    std::string digits;
    std::vector<ntheory::PrimePower> powers;
    if (!ntheory::naturalFactors(n, digits, powers, error)) return false;
    factors.clear();
    for (const auto &[p, e] : powers) factors.insert(factors.end(), e, nat::to_decimal(p));
    if (factors.empty()) factors.push_back(digits);
    return true;
}

// The factors joined by "*", or the answer text when there are none; echoed with a line end.
// Each prime is written once and repeated in place: a product of many small primes many times
// over (n!) is a long text of short factors.
std::string productText(const std::string &n, std::ostream &echoTo, bool echo) {
    std::string digits, text;
    std::vector<ntheory::PrimePower> powers;
    if (!ntheory::naturalFactors(n, digits, powers, text)) return text;
    if (powers.empty()) {
        text = digits;
    } else {
        std::vector<std::string> primes;
        size_t length = 0;
        for (const auto &[p, e] : powers) {
            primes.push_back(nat::to_decimal(p));
            length += (primes.back().size() + 1) * e;
        }
        text.reserve(length);
        for (size_t k = 0; k < powers.size(); k++)
            for (uint64_t i = 0; i < powers[k].exponent; i++) {
                if (!text.empty()) text += '*';
                text += primes[k];
            }
    }
    if (echo) echoTo << text << std::endl;
    return text;
}

// The smallest divisor d of n with c <= d < r (all of n's divisors are odd here); n when
// there is none. Mostly the smallest prime factor (`known` when the caller found it by
// trial division, else 0); only a start beyond it needs all the divisors.
std::string smallestDivisorBetween(const std::string &n, const nat::Nat &c, const nat::Nat &r,
                                   uint64_t known) {
    if (nat::compare(c, r) >= 0) return n;
    nat::Nat N = nat::from_decimal(n);
    nat::Nat best = known ? nat::from_u64(known) : ntheory::smallestPrimeFactor(N);
    if (nat::is_zero(best)) return ntheory::gaveUpText(N);
    if (nat::compare(best, c) < 0) {
        std::vector<std::string> factors;
        std::string error;
        if (!factorTexts(n, factors, error)) return error;
        std::vector<std::pair<nat::Nat, int32_t>> pe;
        for (auto &[p, e] : ntheory::runsOf(factors)) pe.emplace_back(nat::from_decimal(p), e);
        // depth first over the divisors; a branch ends as soon as its divisor reaches c
        best.clear();
        auto search = [&](auto &&self, size_t i, const nat::Nat &d) -> void {
            if (nat::compare(d, c) >= 0) {
                if (nat::is_zero(best) || nat::compare(d, best) < 0) best = d;
                return;
            }
            nat::Nat x = d;
            for (int32_t e = 0; i < pe.size() && e <= pe[i].second; e++) {
                if (!nat::is_zero(best) && nat::compare(x, best) >= 0) break;
                self(self, i + 1, x);
                x = nat::mul(x, pe[i].first);
            }
        };
        search(search, 0, nat::Nat{1});
    }
    return !nat::is_zero(best) && nat::compare(best, r) < 0 ? nat::to_decimal(best) : n;
}

// Steps 4 to 7 of the trial search: candidates from c = max(23, start) (odd) below the
// odd bound r just above the square root; with `fallBack`, c = 3 when r is below c.
std::string divisorSearch(const std::string &n, const std::string &start, bool fallBack, uint64_t known = 0) {
    nat::Nat N = nat::from_decimal(n);
    nat::Nat r = nat::root(N, 2);
    nat::add_small(r, 1);
    if (ntheory::modSmall(r, 2) == 0) nat::add_small(r, 1);
    std::string s;
    nat::Nat S = ntheory::naturalDigits(start, s) ? nat::from_decimal(s) : nat::Nat{2};
    nat::Nat c{23};
    if (nat::compare(c, S) < 0) {
        c = S;
        if (ntheory::modSmall(c, 2) == 0) nat::add_small(c, 1);
    }
    if (nat::compare(r, S) < 0) c = r;
    if (fallBack && nat::compare(r, nat::Nat{100}) < 0 && nat::compare(r, c) < 0) c = nat::Nat{3};
    return smallestDivisorBetween(n, c, r, known);
}

}  // namespace

std::string &firstFactor(BigNumber &bn, const std::string &n, const std::string &start, size_t threshold) {
    if (n.size() > threshold) return firstFactorMR(bn, n, "2", 14);
    std::string d;
    if (!ntheory::naturalDigits(n, d)) return bn.getResult() = ntheory::notNaturalText(n);
    if (d == "0" || d == "1" || d == "2" || d == "3" || d == "5" || d == "7") return bn.getResult() = d;
    int code = smallestSmallDivisor(bn, d);
    if (code >= 2) return bn.getResult() = std::to_string(code);
    if (code == 1) return bn.getResult() = d;
    return bn.getResult() = divisorSearch(d, start, true);
}

std::string &firstFactorMR(BigNumber &bn, const std::string &n, const std::string &start, size_t threshold) {
    if (n.size() <= threshold) return firstFactor(bn, n, start, threshold);
    std::string d;
    if (!ntheory::naturalDigits(n, d)) return bn.getResult() = ntheory::notNaturalText(n);
    int code = smallestSmallDivisor(bn, d);
    if (code >= 2) return bn.getResult() = std::to_string(code);
    // trial division first: a composite with a small factor needs no primality test
    uint64_t known = ntheory::trialFactor(nat::from_decimal(d));
    if (!known && isPrime(bn, d)) return bn.getResult() = d;
    return bn.getResult() = divisorSearch(d, start, false, known);
}

// Part of the engine's interface: no line of the calculator reaches it, its tests do.
std::string &factoriseToList(BigNumber &bn, const std::string &n, std::set<std::string> &primes, size_t) {
    primes.clear();
    std::vector<std::string> factors;
    std::string error;
    if (!factorTexts(n, factors, error)) return bn.getResult() = error;
    primes.insert(factors.begin(), factors.end());
    return bn.getResult() = join(factors, "*");
}

std::string &factorsToString(BigNumber &bn, const std::string &n, std::vector<std::string> &factors, size_t,
                                        bool echo) {
    factors.clear();
    std::string error;
    if (!factorTexts(n, factors, error)) return bn.getResult() = error;
    if (factors.size() == 1) {  // 0, 1 or a prime: echoed, and the text is empty
        if (echo) bn.outStream << factors[0] << std::endl;
        return bn.getResult() = "";
    }
    bn.getResult() = join(factors, "*");
    if (echo) bn.outStream << bn.getResult() << std::endl;
    return bn.getResult();
}

// One factor search serves every length, so the threshold that once chose between a full and a
// probabilistic search no longer changes the answer: the two names are one road.
std::string &factoriseText(BigNumber &bn, const std::string &n, size_t, bool echo) {
    return bn.getResult() = productText(n, bn.outStream, echo);
}

std::string &factorsToStringMR(BigNumber &bn, const std::string &n, size_t threshold, bool echo) {
    return factoriseText(bn, n, threshold, echo);
}

int factoriseToMap(BigNumber &bn, const std::string &n, std::map<std::string, int32_t> &table, size_t) {
    table.clear();
    std::vector<std::string> factors;
    std::string error;
    if (!factorTexts(n, factors, error)) {
        bn.getResult() = error;
        return -1;
    }
    for (auto &[p, e] : ntheory::runsOf(factors)) table[p] = e;
    bn.getResult() = factors.size() == 1 && factors[0] == "1" ? "1" : join(factors, "*");
    return int(table.size());
}

// Part of the engine's interface: no line of the calculator reaches it, its tests do.
std::string &factorisePowerText(BigNumber &bn, const std::string &n, std::map<std::string, int32_t> &table, int,
                                           bool print) {
    table.clear();
    std::vector<std::string> factors;
    if (!factorTexts(n, factors, bn.getResult())) return bn.getResult();
    std::vector<std::string> parts;
    for (auto &[p, e] : ntheory::runsOf(factors)) {
        table[p] = e;
        parts.push_back(p + "^" + std::to_string(e));
    }
    bn.getResult() = factors.size() == 1 && factors[0] == "1" ? "1" : join(parts, "*");
    if (print) bn.outStream << bn.getResult() << std::endl;
    return bn.getResult();
}

int stripPowersOfTwo(BigNumber &, const std::string &n, std::string &odd) {
    std::string digits;
    if (!ntheory::naturalDigits(n, digits) || digits == "0") {
        odd = n;
        return 0;
    }
    nat::Nat N = nat::from_decimal(digits), q;
    int count = 0;
    while (nat::divmod_small(N, 2, q) == 0) {
        N.swap(q);
        count++;
    }
    odd = nat::to_decimal(N);
    return count;
}

std::string &factorise_with_exponents(BigNumber &bn, const std::string &n) {
    std::vector<std::string> factors;
    std::string error;
    if (!factorTexts(n, factors, error)) return bn.getResult() = error;
    bn.outStream << n << " == " << join(factors, "*") << std::endl;
    auto runs = ntheory::runsOf(factors);
    std::string text = n + " == ";
    std::vector<std::string> all;
    for (size_t i = 0; i < runs.size(); i++) {
        auto &[p, e] = runs[i];
        all.push_back(p + "^" + std::to_string(e));
        text += e > 1 || runs.size() == 1 ? all.back() : p;
        if (i + 1 < runs.size()) text += "*";
    }
    // A single prime's powers are the answer itself, which is not written twice.
    if (runs.size() > 1) bn.outStream << join(all, "*") << std::endl;
    return bn.getResult() = text;
}

std::string &factorise_analysis(BigNumber &bn, const std::string &n) {
    std::vector<std::string> factors;
    std::string error;
    if (!factorTexts(n, factors, error)) return bn.getResult() = error;
    auto lines = [&](const std::string &delta, const std::string &epsilon, const std::string &xi) {
        return "\n\n\tdelta(" + n + ") = " + delta + "\n\tepsilon(" + n + ") = " + epsilon + "\n\txi(" + n + ") = " + xi;
    };
    // The answer's first line is the split itself: nothing is echoed.
    if (factors[0] == "1") return bn.getResult() = n + " == 1" + lines("1", "1", "-1");
    int32_t twos = 0;
    std::vector<std::pair<std::string, int32_t>> ones, threes;  // primes 4k+1 and 4k+3
    for (auto &[p, e] : ntheory::runsOf(factors)) {
        if (p == "2") twos = e;
        else if (ntheory::modSmall(nat::from_decimal(p), 4) == 1) ones.emplace_back(p, e);
        else if (ntheory::modSmall(nat::from_decimal(p), 4) == 3) threes.emplace_back(p, e);
    }
    auto part = [](const std::vector<std::pair<std::string, int32_t>> &primes) {
        std::vector<std::string> pieces;
        for (auto &[p, e] : primes) pieces.push_back(e == 1 ? p : p + "^" + std::to_string(e));
        return join(pieces, "*");
    };
    std::string text = n + " == ";
    if (twos > 0) text += twos == 1 ? "2" : "2^" + std::to_string(twos);
    for (auto *group : {&ones, &threes}) {
        if (group->empty()) continue;
        bool before = twos > 0 || (group == &threes && !ones.empty());
        text += (before ? " * " : "") + part(*group);
    }
    bool oddThree = false, oddBeyondTwo = false;  // some exponent of a 4k+3 prime, of any odd prime, is odd
    nat::Nat delta{1};
    for (auto &[p, e] : ones) {
        nat::mul_small(delta, nat::Limb(e + 1));
        oddBeyondTwo = oddBeyondTwo || e % 2 == 1;
    }
    for (auto &[p, e] : threes) {
        oddThree = oddThree || e % 2 == 1;
        oddBeyondTwo = oddBeyondTwo || e % 2 == 1;
    }
    std::string epsilon = !oddBeyondTwo && twos % 2 == 0 ? "1" : "0";  // n is a square
    std::string xi = oddBeyondTwo ? "0" : twos % 2 == 0 ? "-1" : "1";  // a square, or twice one
    return bn.getResult() = text + lines(oddThree ? "0" : nat::to_decimal(delta), epsilon, xi);
}
