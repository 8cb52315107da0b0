// Exact arithmetic on one-variable polynomials whose coefficients are all plain numbers
// (integers, and fractions in lowest terms): the fast road of products, powers, division
// and the gcd. Its answers are the texts that the term-by-term text arithmetic gives for
// the same lists; it only avoids the text: coefficients are read once into limb naturals,
// products are one long multiplication (Kronecker substitution), and the gcd follows the
// Euclidean remainders up to scalars: the subresultant remainders with their scalars kept,
// found from their images modulo word-sized primes (modular_remainders.h) where those cost
// little, and otherwise the primitive remainders over the integers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nat/nat.h"
#include "nat/nat_int.h"
#include "polynomial/polyn_terms.h"

namespace polyn::exact {

using Int = nat::Int;

struct Term {
    int64_t exponent = 0;
    Int value;
};

// Numerators over one common positive denominator, terms in descending exponent order,
// no zero term; no terms at all is the zero polynomial.
struct QPoly {
    std::vector<Term> terms;
    nat::Nat denominator;
};

enum class Status { ok, tooBig, exponentRange };

// Reads a backward list in strictly descending exponent order whose coefficients are all
// non-zero plain numbers; false for any other list (the text road takes those).
bool fromList(const poly *list, QPoly &out);
// Reads a text of plain integer terms in `variable` (3x^2-x+7, signs between the terms, no
// blanks, no brackets, no leading zeros) into the polynomial that the reader of typed text and
// normalisation make of it; false for any other text and for a sum that cancels to zero, which
// those take.
bool readPlain(std::string_view text, char variable, QPoly &out);
// The normalised backward list; the zero polynomial is the term "0" at exponent 0.
poly *toList(const QPoly &p);
// The engine text of that list (what polyn_to_string writes for it), without the list; or,
// with `forward`, what polyn_forward_to_string writes for the same terms (x, not x^1).
std::string text(const QPoly &p, const std::string &variable, bool forward = false);

// Whether a + b (a - b with `subtract`) is zero: the numbers are held in lowest terms, so
// equal polynomials are equal term by term.
bool cancels(const QPoly &a, const QPoly &b, bool subtract);
// a + b, or a - b with `subtract`; exact, terms that cancel gone. a is taken by value: one
// that is moved in lends its coefficients to the sum.
void add(QPoly a, const QPoly &b, bool subtract, QPoly &sum);
Status multiply(const QPoly &a, const QPoly &b, QPoly &product);
// a = a * b, in a's own storage where b is a short factor; a is unchanged unless ok.
Status multiplyInto(QPoly &a, const QPoly &b);
// A product of many factors taken one at a time, as a chain of steps would take them, and
// formed at the end as a balanced tree of long products: each step of the chain would write
// the whole running product anew. A factor is vouched for when the checks of that step hold
// for bounds of the running product's coefficients, so that the step could not have failed
// where the tree stands in for it. Past the vouched factors, a chain of integer factors with
// positive coefficients and no gap between their exponents (x+1, x^2+2x+3) goes on taking them
// unvouched: its product has no cancellation, so the size of the last product is known from
// below (its value at 1, spread over its terms), and a chain whose last product is too big for
// the last step is refused from those sizes, before any product is formed (a step of the chain
// would have been refused there or before). Otherwise the caller forms the product so far and
// goes on step by step, as the chain does past the vouched factors.
class ProductChain {
  public:
    explicit ProductChain(QPoly first);  // first non-zero
    // Takes the factor (moved from); false leaves it where it is.
    bool take(QPoly &factor);
    // The product of the factors in `out`, or the status of the step that refused it; the
    // chain is empty afterwards. A product with one factor is that factor, untouched.
    Status product(QPoly &out);

  private:
    Status inOrder(QPoly &out, size_t from);
    bool refusedBySize() const;

    std::vector<QPoly> factors_;
    size_t vouched_ = 1;        // the first factors, whose steps hold for the bounds
    int64_t high_, low_;        // exponents of the product's first and last terms
    double terms_;              // at least its number of terms
    double digits_;             // at least the log10 of its largest numerator
    double denominatorDigits_;  // at least the log10 of its denominator
    bool positive_;             // every factor of integers above 0 at every exponent of its span
    double log10AtOne_ = 0;     // of the product's value at 1, while positive_
};

// A sum of many polynomials taken one at a time, as a chain of steps would add them, where
// each lies wholly past the sum so far: all its exponents below the lowest one of the sum, or
// all above the highest, the same way at every step. No two terms then meet and nothing
// cancels, so the terms are only appended, and the sum is formed once at the end: a typed
// polynomial is such a sum of its terms, and a step that merged each term into the sum so far
// would copy the whole sum again.
class SumRun {
  public:
    explicit SumRun(QPoly first);  // first non-zero
    // Takes b (-b with `subtract`) when it lies past the sum; false leaves the run as it was.
    bool take(const QPoly &b, bool subtract);
    // The sum in `out` (what the steps one by one would give); the run is empty afterwards.
    void sum(QPoly &out);

  private:
    // Terms of one common denominator, from `start` on in terms_.
    struct Piece {
        size_t start;
        nat::Nat denominator;
    };
    enum class Way { open, down, up };
    std::vector<Term> terms_;  // descending going down; ascending going up
    std::vector<Piece> pieces_;
    int64_t high_, low_;
    Way way_ = Way::open;
};

// n of at least 2, by the squarings and products of the binary digits of n.
Status power(const QPoly &a, int32_t n, QPoly &result);
// a and b non-zero. Both answers are normalised lists.
Status divide(const QPoly &a, const QPoly &b, poly *&quotient, poly *&remainder);
// The last non-zero Euclidean remainder of a and b (non-zero), or 1 when a remainder is 1.
Status gcd(const QPoly &a, const QPoly &b, poly *&result);
// n / g and d / g for g what gcd(n, d) gives, each exact: g is found as a number times the
// primitive gcd G of n and d, the number being the last remainder of the cofactors n / G and
// d / G, whose remainders are gcd's divided by G (G's images cost little where gcd's
// remainders fill in). Both answers are normalised lists. No answer where G is not found from
// its images: gcd's road is then the only one.
std::optional<Status> reduceByGcd(const QPoly &n, const QPoly &d, poly *&n1, poly *&d1);

}  // namespace polyn::exact
