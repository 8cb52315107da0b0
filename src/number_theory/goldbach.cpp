// Goldbach decompositions: an even number as a sum of two odd primes, an odd one as a sum
// of three. Below 2^32 the primes come from the engine's prime table; longer numbers are
// tested one candidate at a time on texts. Both searches stop after a fixed number of
// candidates and say so: the work grows with the number itself (beyond any wait on twenty
// digits) and the three-prime search with its square.
#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "engine/number_text.h"
#include "number_theory/number_theory.h"
#include "number_theory_internal.h"
#include "stop_request.h"

namespace {

constexpr const char *kTooSmall = "The input number should be greater than 4.";
// Each value of p in the even search, and each pair (p, q) in the odd one, counts as one
// candidate; the search stops at the first candidate past this count.
constexpr int64_t kMaxTableCandidates = 5000000;
// Each d or q that is tried counts as one candidate, and the nested calls of one search share a
// single count.
constexpr int64_t kMaxTextCandidates = 200000;

std::string stoppedText(int64_t candidates) {
    return "Stopped after " + std::to_string(candidates) + " candidates: the list is not complete.";
}

// The answers below 6: the message below 4, the one decomposition of 4 and of 5. False for
// larger numbers.
bool smallCase(int64_t n, std::ostream &out, const char *ending, int64_t &count) {
    if (n >= 6) return false;
    if (n < 4) out << kTooSmall << "\n";
    else out << n << (n == 4 ? " = 2 + 2" : " = 2 + 3") << ending;
    // n = 4 and n = 5 each have a single decomposition; below 4 nothing is counted.
    count = n < 4 ? 0 : 1;
    return true;
}

}  // namespace

std::string goldbachStoppedText(bool textSearch) {
    return stoppedText(textSearch ? kMaxTextCandidates : kMaxTableCandidates);
}

int64_t goldbach_decompose(BigNumber &bn, int64_t n, std::ostream &out, bool *stopped) {
    int64_t count = 0, candidates = 0;
    if (stopped) *stopped = false;
    auto stop = [&] {
        out << stoppedText(kMaxTableCandidates) << std::endl;
        if (stopped) *stopped = true;
        return count;
    };
    if (smallCase(n, out, " \n", count)) return count;
    // The table is sieved up to n itself, so the bound of the sieve limits n.
    if (uint64_t(n) >= ntheory::kSieveLimit) {
        out << ntheory::refusedBoundText(std::to_string(n)) << std::endl;
        return BigNumber::kRefusedBound;
    }
    bn.setAsidePrimeTable();
    // The table must reach n, because the last prime n - p or r is looked up in it by binary
    // search.
    Primes(bn, n);
    const std::vector<uint64_t> &table = bn.primeTable;
    auto isTablePrime = [&](int64_t v) { return binarySearchPrime(table, v) > 0; };
    // i starts at 1, so table[0] is never taken as p.
    for (size_t i = 1; i < table.size(); i++) {
        engineStopPoint(i);
        int64_t p = int64_t(table[i]);
        if (n % 2 == 0) {
            // Keeping p <= n/2 lists each pair once, as p <= n - p. For n = 10: 3 + 7, then 5 + 5,
            // and p = 7 stops the loop.
            if (p > n / 2) break;
            if (++candidates > kMaxTableCandidates) return stop();
            if (!isTablePrime(n - p)) continue;
            out << n << " == " << p << " + " << n - p << "\n";
            count++;
            continue;
        }
        if (p > n / 3) break;
        // Starting j at i keeps q >= p, and the break at r < q keeps r >= q, so each triple is
        // written once in nondecreasing order. For n = 9 the only triple is 3 + 3 + 3.
        for (size_t j = i; j < table.size(); j++) {
            int64_t q = int64_t(table[j]), r = n - p - q;
            if (r < q) break;
            if (++candidates > kMaxTableCandidates) return stop();
            if (!isTablePrime(r)) continue;
            out << n << " == " << p << " + " << q << " + " << r << "\n";
            count++;
        }
    }
    return count;
}

namespace {

struct TextSearch {
    BigNumber &bn;
    std::ostream &out;
    int64_t candidates = 0;
    bool exhausted = false;

    // After the limit is passed, the stop line is written once; every later call answers false at
    // once.
    bool spend() {
        if (exhausted) return false;
        if (++candidates <= kMaxTextCandidates) return true;
        exhausted = true;
        out << stoppedText(kMaxTextCandidates) << std::endl;
        return false;
    }

    int64_t decompose(const std::string &n, bool prefix, const std::string &start) {
        int64_t count = 0;
        if (n.size() == 1 && smallCase(n[0] - '0', out, "\n", count)) return count;
        if (isEven(n)) {
            std::string h = int_division(bn, n, "2");
            // Rounding h up to an even number lets odd d reach n/2 itself. For n = 14, h = 8, so d
            // = 3, 5, 7 and both 3 + 11 and 7 + 7 are found.
            if (!isEven(h)) h = addition(bn, h, "1");
            for (std::string d = start; isLessThan(bn, d, h) && spend(); d = addition(bn, d, "2")) {
                engineStopPoint();
                if (!isPrime(bn, d)) continue;
                std::string b = int_subtraction(bn, n, d);
                if (!isPrime(bn, b)) continue;
                // In a call from the odd search, start is the first prime q, and it heads the
                // line.
                if (prefix) out << start << " + ";
                out << d << " + " << b << std::endl;
                count++;
            }
            return count;
        }
        std::string t = int_quotient(bn, n, "3");
        // For n = 15, t = 6. q = 3 calls decompose(12) from 3 and finds 5 + 7; q = 5 calls
        // decompose(10) from 5 and finds 5 + 5. Because each inner call starts at q, the triples
        // come out nondecreasing.
        if (!isEven(t)) t = addition(bn, t, "1");
        std::string q = start;
        do {
            if (!spend()) break;
            if (isPrime(bn, q)) {
                std::string rest = int_subtraction(bn, n, q);
                count += decompose(rest, true, q);
            }
            q = addition(bn, q, "2");
            out << std::endl;
        } while (isLessThan(bn, q, t) && !exhausted);
        return count;
    }
};

}  // namespace

int64_t goldbach_decompose_big(BigNumber &bn, const std::string &n, bool prefix, const std::string &start,
                                          std::ostream &out, bool *stopped) {
    if (stopped) *stopped = false;
    std::string digits, first;
    if (!ntheory::naturalDigits(n, digits) || !ntheory::naturalDigits(start, first)) {
        // The message names n when n has no natural digits, and start otherwise.
        out << ntheory::notNaturalText(ntheory::naturalDigits(n, digits) ? start : n) << std::endl;
        return 0;
    }
    TextSearch search{bn, out};
    const int64_t count = search.decompose(digits, prefix, first);
    if (stopped) *stopped = search.exhausted;
    return count;
}
