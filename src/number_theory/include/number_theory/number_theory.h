// The number-theory operations on integer texts, run on the engine: primality, the prime
// table, prime stepping, factorisation, arithmetic functions, series, lists and sequences.
// The free routines of the folder that build an engine of their own are in number_routines.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "number_theory/number_routines.h"

class BigNumber;
struct SeriesSettings;

// A listing of terms (printSeriesTerms, print_recursive_series, the expansion of sumSeries)
// writes at most this many bytes, as much as a typed line's print shows, unless told fewer: the
// terms past them are neither computed nor written, and a line says where it stopped (n^n for
// n up to 100000 would be 24 GB of text).
constexpr size_t kMaxListingBytes = size_t(16) << 20;

// ---- number theory (number_theory/: floor_log euclid_steps.cpp, piFunction pi.cpp,
//      sumSeries series.cpp, factorisePowerText factor.cpp) ----
int64_t floor_log(BigNumber &bn, const std::string &n, int64_t a);
std::string &piFunction(BigNumber &bn, const std::string &x);
std::string sumSeries(BigNumber &bn, const std::string &term, const std::string &variable,
                      const std::string &from, const std::string &to, bool constantTerm, bool expand,
                      std::ostream &out, size_t shownBytes = kMaxListingBytes);
std::string &factorisePowerText(BigNumber &bn, const std::string &n, std::map<std::string, int32_t> &table,
                                int threshold, bool print);

// ---- primality, the prime table, prime stepping and factorisation (number_theory/) ----
// Tests on integer texts (number_theory/primality.cpp). Above 2^64 the verdicts come
// from strong tests (proven below 3.3e24, Baillie-PSW above); the random bases of the
// probabilistic members come from the engine's own generator, from 2 to n - 2.
bool isPrime(BigNumber &bn, const std::string &n);
bool is_prime_64(uint64_t v);
bool isProbablePrime(BigNumber &bn, const std::string &n);
bool isComposite(BigNumber &bn, const std::string &n);
bool isCompositeByLittleFermat(BigNumber &bn, const std::string &n);
bool millerRabinTest(BigNumber &bn, const std::string &n, int k);
std::string &mr_powmod(BigNumber &bn, const std::string &a, const std::string &e, const std::string &n);
uint64_t powmod_u64(uint64_t a, uint64_t e, uint64_t m);
bool isPseudoprime(BigNumber &bn, const std::string &n);
int smallestSmallDivisor(BigNumber &bn, const std::string &n);
bool divisibleBySmallPrimeRule(const std::string &n, int p);
bool isDivisibleBy3(const std::string &n);
bool isDivisibleBy5(const std::string &n);
bool isMersenneForm(BigNumber &bn, const std::string &s, std::string &p);
bool lucasLehmerTest(BigNumber &bn, const std::string &s, std::string &m);
std::string randomBase(BigNumber &bn, const std::string &n); // a base from 2 to n - 2 (n >= 4)
// The prime table and prime counting (number_theory/prime_table.cpp, pi.cpp). Bounds of
// 2^32 or more are refused: the counts answer BigNumber::kRefusedBound and the error message
// says why; memory that runs out answers -1 with "Not enough memory." as the error message.
// Primes with a stream also lists the primes there, the first `shownBytes` of the list and a
// line that says how long it is when it is longer, and the time the sieve took.
int64_t Primes(BigNumber &bn, int64_t n);
int64_t Primes(BigNumber &bn, int64_t n, std::ostream &listing, size_t shownBytes);
int64_t primeCount(BigNumber &bn, const std::string &n);
int64_t sieveNonPrimes(BigNumber &bn, int64_t n, std::vector<int64_t> &out);
int64_t binarySearchPrime(const std::vector<uint64_t> &v, int64_t x);
// The 1-based index of x in the prime table, 0 when x is not in it; -2 for an empty
// table and -3 for one that does not reach x.
int64_t indexOfPrime(BigNumber &bn, uint32_t x);
void listPiX(BigNumber &bn, const std::string &a, const std::string &b);

// Prime stepping (number_theory/prime_stepping.cpp): n becomes the prime found.
std::string &nextPrime(BigNumber &bn, std::string &n);
std::string &prevPrime(BigNumber &bn, std::string &n);
std::string &nextMRprime(BigNumber &bn, std::string &n);
std::string &prevMRprime(BigNumber &bn, std::string &n);

// Factorisation and its printed forms (number_theory/factor.cpp). Factors of up to
// about 25 digits are found; a composite beyond the search answers an "Error> " text.
std::string &firstFactor(BigNumber &bn, const std::string &n, const std::string &start, size_t threshold);
std::string &firstFactorMR(BigNumber &bn, const std::string &n, const std::string &start, size_t threshold);
std::string &factoriseToList(BigNumber &bn, const std::string &n, std::set<std::string> &primes,
                             size_t threshold);
std::string &factorsToString(BigNumber &bn, const std::string &n, std::vector<std::string> &factors,
                             size_t threshold, bool echo);
std::string &factoriseText(BigNumber &bn, const std::string &n, size_t threshold, bool echo);
std::string &factorsToStringMR(BigNumber &bn, const std::string &n, size_t threshold, bool echo);
int factoriseToMap(BigNumber &bn, const std::string &n, std::map<std::string, int32_t> &table,
                   size_t threshold);
int stripPowersOfTwo(BigNumber &bn, const std::string &n, std::string &odd);
std::string &factorise_with_exponents(BigNumber &bn, const std::string &n);
std::string &factorise_analysis(BigNumber &bn, const std::string &n);

// The long primality report of the isprime command (number_theory/primality_report.cpp):
// 1 prime, 0 not prime, -1 empty input.
int isprimeVerbose(BigNumber &bn, const std::string &n, std::ostream &os);

// ---- arithmetic functions, series, lists, symbols and sequences (number_theory/) ----
// The free routines of this group are in number_routines.h.
// euclid_steps.cpp (with floor_log above)
std::string &gcd_with_steps(BigNumber &bn, const std::string &a, const std::string &b);
std::string &lcm(BigNumber &bn, const std::string &a, const std::string &b);
// arithmetic_functions.cpp
std::string &euler_phi(BigNumber &bn, const std::string &n);
std::string &mobius_value(BigNumber &bn, const std::string &n);
std::string &biggest_prime_factor(BigNumber &bn, const std::string &n);
std::string &divisor_count(BigNumber &bn, const std::string &n, std::string &largest);
std::string &factorial_factorization(BigNumber &bn, const std::string &n);
std::string &factorial_decomposition(BigNumber &bn, const std::string &n);
int count_exact_divisions(BigNumber &bn, const std::string &n, int64_t p);
// modular_powers.cpp
std::string &int_expmod(BigNumber &bn, const std::string &base, const std::string &power,
                        const std::string &N);
// The multiplicative order of a modulo m; "" for a modulus of 0 or numbers that are not
// coprime, with the reason as the error message.
std::string &orderModulo(BigNumber &bn, const std::string &a, const std::string &m);
// series.cpp (with sumSeries above), recursive_series.cpp
void printSeriesTerms(BigNumber &bn, const std::string &term, const std::string &variable,
                      const std::string &minValue, const std::string &maxValue, const std::string &delimiter,
                      bool constantTerm, std::ostream &out, const TermValue &termValue = nullptr,
                      size_t shownBytes = kMaxListingBytes);
void print_recursive_series(BigNumber &bn, std::ostream &out, SeriesSettings &settings,
                            bool constantExpression, bool plain, const TermValue &termValue = nullptr,
                            size_t shownBytes = kMaxListingBytes);
// number_lists.cpp
bool splitAtChar(BigNumber &bn, const std::string &text, std::vector<std::string> &list, char separator);
bool expandItemList(BigNumber &bn, const std::string &text, std::vector<std::string> &list, char separator);
// continued_fractions.cpp
std::string continuedFraction(BigNumber &bn, const std::string &x, std::string &expression,
                              std::string &detail, std::string &tex);
std::string continuedFractionValue(BigNumber &bn, const std::vector<std::string> &list,
                                   std::string &expression, std::string &tex);
std::string fareySequence(BigNumber &bn, const std::string &n, std::vector<std::string> &list,
                          bool withContinuedFractions);
// goldbach.cpp. Each search stops after a fixed number of candidates and writes so after its
// lines; `stopped`, where given, tells the caller too (whose listing may cut that line off).
int64_t goldbach_decompose(BigNumber &bn, int64_t n, std::ostream &out, bool *stopped = nullptr);
int64_t goldbach_decompose_big(BigNumber &bn, const std::string &n, bool prefix, const std::string &start,
                               std::ostream &out, bool *stopped = nullptr);
// The line that says a search stopped: "Stopped after 5000000 candidates: the list is not complete."
std::string goldbachStoppedText(bool textSearch);
