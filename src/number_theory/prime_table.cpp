// The engine's prime table, prime counting, the list of numbers that are not prime, the
// index of a prime and the table of pi(x). One segmented sieve serves them all; bounds of
// 2^32 or more are refused (the sieve's indices are 32-bit).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <new>
#include <ostream>

#include "BigNumber.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "number_theory/number_theory.h"
#include "number_theory_internal.h"
#include "factoring/prime_sieve.h"
#include "tools.h"

using namespace engine;

namespace {

constexpr const char *kNoMemory = "Not enough memory.";
// list_pi_x writes at most this many lines: a longer table is no use in a terminal and
// would fill the memory.
constexpr uint64_t kMaxPiLines = 1000000;

// An upper bound of the number of primes up to n (Rosser and Schoenfeld).
size_t primeCountBound(uint64_t n) { return size_t(1.25506 * double(n) / std::log(double(n))) + 16; }

// A refusal is answered by the callers from the error message.
bool refused(BigNumber &bn, uint64_t n) {
    if (n < ntheory::kSieveLimit) return false;
    bn.setErrorMessage(ntheory::refusedBoundText(ull2string(n)));
    return true;
}

// "%7.3lu": at least three digits, right-aligned in seven places.
std::string timeField(unsigned long seconds) {
    std::string t = std::to_string(seconds);
    if (t.size() < 3) t.insert(0, 3 - t.size(), '0');
    if (t.size() < 7) t.insert(0, 7 - t.size(), ' ');
    return t;
}

// Each prime and a comma, as far as `shownBytes` reach; past them the primes are only counted,
// and the cut note says how long the whole list is: the list up to 4 * 10^8 is 230 MB of text,
// of which an answer shows the start.
void printPrimes(std::ostream &out, const std::vector<uint64_t> &primes, std::clock_t start, size_t shownBytes) {
    std::string buffer;
    uint64_t step = 0, whole = 0, shown = 0;
    for (uint64_t p : primes) {
        engineStopPoint(++step);  // millions of primes take seconds to write
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, p).ptr;
        const size_t length = size_t(end - digits) + 1;
        whole += length;
        if (shown + length > shownBytes) continue;
        shown += length;
        buffer.append(digits, end);
        buffer += ',';
        if (buffer.size() > (1 << 16)) {
            out << buffer;
            buffer.clear();
        }
    }
    out << buffer;
    if (whole > shown) out << cutNote(shown, whole);
    unsigned long seconds = (unsigned long)((std::clock() - start) / CLOCKS_PER_SEC);
    out << "\n\nTime used: " << timeField(seconds) << "\n" << std::flush;
}

}  // namespace

int64_t Primes(BigNumber &bn, int64_t n, std::ostream &listing, size_t shownBytes) {
    std::clock_t start = std::clock();
    int64_t count = Primes(bn, n);
    if (count > 0) printPrimes(listing, bn.primeTable, start, shownBytes);
    return count;
}

int64_t Primes(BigNumber &bn, int64_t n) {
    if (n <= 1) return 0;
    if (refused(bn, uint64_t(n))) return BigNumber::kRefusedBound;
    std::vector<uint64_t> table;
    try {
        table.reserve(primeCountBound(uint64_t(n)));
        ntheory::forEachPrime(2, uint64_t(n), [&](uint64_t p) { table.push_back(p); });
    } catch (const std::bad_alloc &) {
        bn.setErrorMessage(kNoMemory);
        return -1;
    }
    bn.setAsidePrimeTable();
    bn.primeTable.swap(table);
    return int64_t(bn.primeTable.size());
}

int64_t primeCount(BigNumber &bn, const std::string &n) {
    std::string digits;
    uint64_t v;
    if (!ntheory::naturalDigits(n, digits)) return BigNumber::kRefusedBound;
    if (!ntheory::toU64(digits, v)) v = ntheory::kSieveLimit;
    if (v <= 1) return 0;
    if (refused(bn, v)) return BigNumber::kRefusedBound;
    return int64_t(ntheory::countPrimes(v));
}

// Part of the engine's interface: no line of the calculator reaches it, its tests do.
int64_t sieveNonPrimes(BigNumber &bn, int64_t n, std::vector<int64_t> &out) {
    out.clear();
    if (n <= 1) return 0;
    if (refused(bn, uint64_t(n))) return BigNumber::kRefusedBound;
    // The bit array of 32-bit words covers the numbers up to 32W - 1; those above n are
    // cleared in it and so listed too.
    uint64_t top = (uint64_t(n) + 1 + 31) / 32 * 32 - 1;
    uint64_t count = ntheory::countPrimes(uint64_t(n));
    try {
        out.reserve(size_t(top + 1 - count));
        uint64_t next = 0;
        ntheory::forEachPrime(2, uint64_t(n), [&](uint64_t p) {
            for (; next < p; next++) out.push_back(int64_t(next));
            next = p + 1;
        });
        for (; next <= top; next++) out.push_back(int64_t(next));
    } catch (const std::bad_alloc &) {
        out.clear();
        bn.setErrorMessage(kNoMemory);
        return -1;
    }
    return int64_t(count);
}

int64_t binarySearchPrime(const std::vector<uint64_t> &v, int64_t x) {
    if (v.empty()) return -2;
    if (x < 0) return -1;
    auto it = std::lower_bound(v.begin(), v.end(), uint64_t(x));
    return it != v.end() && *it == uint64_t(x) ? int64_t(it - v.begin()) : -1;
}

int64_t indexOfPrime(BigNumber &bn, uint32_t x) {
    if (bn.primeTable.empty() || bn.primeTable.back() < x) return bn.primeTable.empty() ? -2 : -3;
    return binarySearchPrime(bn.primeTable, int64_t(x)) + 1;
}

void listPiX(BigNumber &bn, const std::string &a, const std::string &b) {
    bn.outStream.str("");
    bn.outStream.clear();
    std::string A, B;
    uint64_t x, y;
    if (!ntheory::naturalDigits(a, A) || !ntheory::naturalDigits(b, B)) {
        bn.outStream << ntheory::notNaturalText(ntheory::naturalDigits(a, A) ? b : a) << std::endl;
        return;
    }
    if (!ntheory::toU64(A, x)) x = ntheory::kSieveLimit;
    if (!ntheory::toU64(B, y)) y = ntheory::kSieveLimit;
    uint64_t lo = std::min(x, y), hi = std::max(x, y);
    if (hi >= ntheory::kSieveLimit) {
        bn.outStream << ntheory::refusedBoundText(hi == x ? A : B) << std::endl;
        return;
    }
    if (hi - lo >= kMaxPiLines) {
        bn.outStream << "hint> The range from " << A << " to " << B << " is too long: at most " << kMaxPiLines
                  << " numbers are listed." << std::endl;
        return;
    }
    std::vector<uint8_t> prime(size_t(hi - lo + 1), 0);
    uint64_t inRange = 0;
    ntheory::forEachPrime(lo, hi, [&](uint64_t p) {
        prime[size_t(p - lo)] = 1;
        inRange++;
    });
    uint64_t below = lo >= 2 ? ntheory::countPrimes(lo - 1) : 0;
    bn.outStream << "x\tpi(x)\n----------------" << std::endl;
    if (x <= y) {
        uint64_t pi = below;
        for (uint64_t v = lo; v <= hi; v++) {
            pi += prime[size_t(v - lo)];
            bn.outStream << v << "\t" << pi << std::endl;
        }
    } else {
        uint64_t pi = below + inRange;
        for (uint64_t v = hi + 1; v-- > lo;) {
            bn.outStream << v << "\t" << pi << std::endl;
            pi -= prime[size_t(v - lo)];
        }
    }
    bn.outStream << "----------------\n" << std::endl;
}
