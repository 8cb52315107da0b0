// The command solve. The path is chosen from the equation's form: A*x==b over matrix
// variables, a polynomial equation in the main variable of degree 1 to 3, else a search.
#include "handlers/solve_commands.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>

#include "Calculator.h"
#include "arith/arithmetic.h"
#include "dispatch/command_lookup.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "globals.h"
#include "handlers/bound_usage.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "matrix/matrix.h"
#include "matrix_cells/cell_values.h"
#include "polynomial/polynomial.h"
#include "polynomial/infix_door.h"
#include "session/script_machine.h"
#include "solvers/solvers.h"
#include "text/string_utils.h"
#include "text_helpers.h"
#include "stop_request.h"
#include "tools.h"
#include "value/integer.h"
#include "value/text.h"
#include "variables/matrix_variables.h"

namespace {

constexpr char kEquationMark = '~';
// The search tries at most this many values through the evaluator (tens of microseconds each),
// and on the integer road (below) at most the second bound (tens of nanoseconds each): a range
// typed by mistake ends in time.
constexpr uint64_t kMaxSearchValues = 10000;
constexpr uint64_t kMaxIntegerSearchValues = 10000000;

// ---- the matrix path ----

// A run of letters and '_' from `at`; empty when there is none.
std::string readLetters(const std::string &text, size_t &at) {
    size_t start = at;
    while (at < text.size() && (engine::isLetter(text[at]) || text[at] == '_')) at++;
    return text.substr(start, at - start);
}

// The whole text is A*x==b (or A*x~b) with three names of letters and '_'. Matched by hand:
// a backtracking pattern recurses once a character and a long typed line would exhaust the
// stack.
bool matchMatrixEquation(const std::string &text, std::string &a, std::string &x, std::string &b) {
    size_t at = 0;
    a = readLetters(text, at);
    if (a.empty() || at >= text.size() || text[at++] != '*') return false;
    x = readLetters(text, at);
    if (x.empty()) return false;
    if (text.compare(at, 2, "==") == 0)
        at += 2;
    else if (at < text.size() && text[at] == kEquationMark)
        at++;
    else
        return false;
    b = readLetters(text, at);
    return !b.empty() && at == text.size();
}

// The elimination mode chosen by the two option words.
int32_t eliminationMode(const std::string &second, const std::string &third) {
    bool normal = second == "normal", hint = third == "hint";
    return normal ? (hint ? 1 : 2) : (hint ? 3 : 0);
}

// A x = b whose cells are expressions of numbers (matrix_cells), on their values: the ranks at
// the precision in force decide whether there is a solution, and a unique one is computed on
// the values until two runs agree. The steps and a basis of the solutions are written for cells
// that are numbers.
void solveOnValues(Calculator &calculator, const KV_Matrix &a, const KV_Matrix &ab, const std::string &nameA,
                   const std::string &nameX, const std::string &nameB, std::ostream &out) {
    uint64_t rankA = 0, rankAb = 0;
    std::string why;
    if (!matrix_cells::rankOnValues(a, rankA, why) || !matrix_cells::rankOnValues(ab, rankAb, why)) {
        out << why;
        return;
    }
    if (rankA != rankAb) {
        out << "rank(" << nameA << ") < rank([" << nameA << "|" << nameB << "])\nwhere[" << nameA << " | " << nameB
            << "] is the augmentation matrix.\nTherefore the linear equations have NO solution.\n";
        return;
    }
    if (rankA < a.cols) {
        out << "The equations leave " << a.cols - rankA << " of the " << a.cols
            << " unknowns free: such solutions are written for cells that are numbers.\n";
        return;
    }
    KV_Matrix x;
    const bool solved = matrix_cells::onCellValues(
        {&ab},
        [&](const std::vector<const KV_Matrix *> &v, KV_Matrix &solution, std::string &) {
            KV_Matrix reduced = *v[0];
            uint64_t ra = 0, rab = 0;
            std::vector<std::string> cells;
            std::ostringstream steps; // none are written in mode 0
            gauss_eliminate_steps(reduced, nameA, nameX, nameB, ra, rab, cells, steps, 0);
            solution = KV_Matrix(cells, a.cols, 1);
            return true;
        },
        x, why);
    if (!solved) {
        out << why;
        return;
    }
    out << "\nThe solution is:\n" << nameX << "= E_0 + \nwhere E_0 is the special solution and the others form the "
        << "base of the solution:\n---------------\nE_0\t\n------------------------\n";
    x.printTo(out);
    storeMatrixVariable(calculator, nameX + "_solution", x);
}

void solveMatrixEquation(Calculator &calculator, const std::string &nameA, const std::string &nameX,
                         const std::string &nameB, const std::string &second, const std::string &third,
                         std::ostream &out) {
    const KV_Matrix *a = matrixValueOf(calculator, nameA), *b = matrixValueOf(calculator, nameB);
    for (const auto &[m, name] : {std::pair{a, &nameA}, std::pair{b, &nameB}}) {
        if (m) continue;
        out << "hint> " << *name << " is no matrix variable.\n";
        return;
    }
    if (a->rows != b->rows || b->cols != 1) {
        out << "hint> " << nameB << " is no column of " << a->rows << " rows, as " << nameA << "*" << nameX
            << "==" << nameB << " needs: it has " << b->rows << " rows and " << b->cols << " columns.\n";
        return;
    }
    KV_Matrix ab(a->rows, a->cols + 1, "0");
    for (uint64_t i = 0; i < a->rows; i++) {
        for (uint64_t j = 0; j < a->cols; j++) ab.set(i, j, a->get(i, j));
        ab.set(i, a->cols, b->get(i, 0));
    }
    const uint64_t unknowns = a->cols;
    if (storeMatrixVariable(calculator, nameA + "b", ab)) {
        out << "The augmented matrix is:\n";
        writeMatrixCells(out, ab);
        out << "\n-----------------------\n";
    } else {
        ab.printTo(out);
    }
    if (matrix_cells::hasExpressionCells(ab)) return solveOnValues(calculator, *a, ab, nameA, nameX, nameB, out);
    if (matrixFractionMode()) entriesToFractions(ab.cells);
    uint64_t rankA = 0, rankAb = 0;
    std::vector<std::string> solution;
    uint64_t pivots = gauss_eliminate_steps(ab, nameA, nameX, nameB, rankA, rankAb, solution, out,
                                            eliminationMode(second, third));
    if (pivots == kNoRank || rankA != rankAb || rankA > unknowns) return;
    storeMatrixVariable(calculator, nameX + "_solution", KV_Matrix(solution, unknowns, 1 + unknowns - rankA));
}

// ---- the polynomial path ----

bool hasTextCoefficient(const poly *list);

// The side as a polynomial list (descending), evaluating it first when it is no polynomial
// text; false when even its value is none. The value is taken exactly where it can be: a
// quotient such as 1/7 cut to the precision's decimals would be read as 7142857|50000000.
bool readSide(Calculator &calculator, std::string &side, TermList &list) {
    bool ok = false;
    TermList parsed(polyn_parse(side, ok));
    if (!ok) {
        const int32_t mode = calculator.core.getMode();
        // The polynomial road first: the fraction evaluator writes x^2+(5/7) as (7*x^2+5)|7,
        // which reads as no polynomial, and the decimals after it read 5/7 as 71428571|100000000.
        struct Attempt {
            int32_t flags;
            bool polynomial;
        };
        const Attempt attempts[] = {{kFractionBit | kPolynBit, true}, {mode | kFractionBit, false}, {mode, false}};
        for (const Attempt &attempt : attempts) {
            std::string value;
            if (attempt.polynomial)
                EvalInfixExprNoOutput(calculator.core, side, value, attempt.flags, PolynRoad::MainVariable);
            else
                EvalInfixExprNoOutput(calculator.core, side, value, attempt.flags);
            parsed.reset(polyn_parse(value, ok));
            if (ok && parsed && !hasTextCoefficient(parsed.get())) {
                side = value;
                break;
            }
            // a side the evaluators give no value for (sqrt(x): they read sqrt as a name) stays as
            // typed: the search put the evaluator's message in its place, which no value satisfied
            if (&attempt == &attempts[2] && !isMessageText(value)) side = value;
        }
    }
    if (!ok || !parsed) return false;
    list.reset(polyn_sort_desc(parsed.get()));
    return list != nullptr;
}

// Coefficients by power 0..degree; powers without a term keep "0".
std::vector<std::string> coefficientList(const poly *d, int64_t degree) {
    std::vector<std::string> c(size_t(degree) + 1, "0");
    for (const poly *t = d; t; t = walk_next(d, t))
        if (t->exponent >= 0 && t->exponent <= degree) c[size_t(t->exponent)] = t->coefficient;
    return c;
}

void answerLinear(Calculator &calculator, const std::vector<std::string> &c, std::ostream &out) {
    std::string root;
    solve_linear_equation(calculator.core, {c[0], c[1]}, root, out);
    out << "\nsolution>\n\tx = " << root << "\n\t"
        << "\n";
}

void answerQuadratic(Calculator &calculator, const std::vector<std::string> &c, std::ostream &out) {
    std::vector<std::string> roots;
    solve_eqn_of_deg2(calculator.core, c, roots, out);
    roots.resize(2);
    out << "\nsolution>\n\t" << session().main_var << "1 = " << roots[0] << "\n\t" << session().main_var << "2 = " << roots[1]
        << "\n";
}

void answerCubic(Calculator &calculator, std::vector<std::string> c, std::ostream &out) {
    BigNumber &core = calculator.core;
    if (c[3] != "1") {
        // The reader writes 6.5 as 13|2: a fraction among the coefficients is divided
        // exactly, as the decimal division takes no fraction (7|2 over 2 came out 7|4 wrong).
        bool exact = (core.getMode() & kFractionBit) != 0 ||
                     std::any_of(c.begin(), c.end(), [](const std::string &k) { return isFraction(k); });
        const std::string lead = c[3];
        for (std::string &k : c) k = exact ? fr_division(core, k, lead) : real_division(core, k, lead);
    }
    std::vector<std::string> roots;
    solve_cubic_equation(core, c, roots, out);
    roots.resize(std::max<size_t>(roots.size(), 4));
    out << "\nsolution>\n\tx1 = " << roots[0] << "\n\tx2 = " << roots[1] << "\n\tx3 = " << roots[2] << "\n\n";
    if (!roots[3].empty()) out << "Where w is\n\t" << roots[3] << "\n\n";
}

// A term whose coefficient is no number (a name): the equation is left to the quotient road
// and then to the search.
bool hasTextCoefficient(const poly *list) {
    for (const poly *t = list; t; t = walk_next(list, t))
        if (!isRealOrFractionLoose(t->coefficient) || t->coefficient.find_last_of("|/") + 1 == t->coefficient.size())
            return true;
    return false;
}

// "(N)/(D)" as the polynomial mode writes a quotient: N and D; any other text is N over 1.
void splitQuotient(const std::string &text, std::string &n, std::string &d) {
    if (polyn_split_quotient(text, n, d)) return;
    n = text;
    d = "1";
}

bool solvePolynomialEquation(Calculator &calculator, std::string &left, std::string &right, std::ostream &out);

// A side that is a quotient of polynomials in the main variable: N_L D_R == N_R D_L on the
// reduced quotients the polynomial mode writes. With one side a polynomial no root of that is a pole; a constant
// other than 0 there has no root at all (1/x == 0). Quotients on both sides are left to the
// search.
bool solveQuotientEquation(Calculator &calculator, const std::string &left, const std::string &right,
                           std::ostream &out) {
    // In fractions whatever the mode: a quotient such as 1/7 cut to the precision's decimals
    // would be read back as 7142857|50000000; the solvers write the roots in the mode.
    const int32_t flags = kFractionBit | kPolynBit;
    std::string l, r, nl, dl, nr, dr, cross;
    const PolynRoad mainVariable = PolynRoad::MainVariable;
    EvalInfixExprNoOutput(calculator.core, left, l, flags, mainVariable);
    EvalInfixExprNoOutput(calculator.core, right, r, flags, mainVariable);
    for (std::string *side : {&l, &r})
        if (isFraction(*side)) *side = reduce_fraction(*side); // 0|1 is written 0
    splitQuotient(l, nl, dl);
    splitQuotient(r, nr, dr);
    if (dl != "1" && dr != "1") return false;
    EvalInfixExprNoOutput(calculator.core, "(" + nl + ")*(" + dr + ")-(" + nr + ")*(" + dl + ")", cross,
                          flags, mainVariable);
    bool ok = false;
    TermList parsed(polyn_parse(cross, ok));
    if (!ok || !parsed || hasTextCoefficient(parsed.get())) return false;
    TermList sorted(polyn_sort_desc(parsed.get()));
    TermList d(polyn_drop_zero_terms(sorted.release()));
    if (!d || d->exponent != 0) {
        std::string zero = "0";
        return solvePolynomialEquation(calculator, cross, zero, out);
    }
    if (isZeroNumber(d->coefficient)) return false;
    out << "\n" << l << " == " << r << "\n\nsolution>\n\tx = NO solution.\n\t\n";
    return true;
}

// True when it answered; false leaves the equation to the search.
bool solvePolynomialEquation(Calculator &calculator, std::string &left, std::string &right,
                             std::ostream &out) {
    TermList l, r;
    const std::string typedLeft = left, typedRight = right;
    bool leftOk = readSide(calculator, left, l);
    bool rightOk = readSide(calculator, right, r);
    // A side such as 1/x is no polynomial but may be a quotient of two.
    if (!leftOk || !rightOk || hasTextCoefficient(l.get()) || hasTextCoefficient(r.get()))
        return solveQuotientEquation(calculator, typedLeft, typedRight, out);
    TermList d(polyn_drop_zero_terms(poly_subtraction_DES(l.get(), r.get())));
    if (!d) return false;
    int64_t degree = d->exponent;
    if (degree < 1 || degree > 3) return false;
    std::vector<std::string> c = coefficientList(d.get(), degree);
    // Every term cancelled and a cube kept: the cubic formula would divide by 0, while the
    // equation is 0 == 0 (the quadratic solver answers a zero square term itself).
    if (degree == 3 && isZeroNumber(c[3])) degree = 1, c.resize(2);
    const std::string normalForm = polyn_to_string(d.get()) + " == 0";
    static const char *const kHeadings[] = {"", "\n这是一个一元一次方程.\n\n  ",
                                            "\n这是一个一元二次方程.\n\n  ",
                                            "\nIt is a univariate cubic equation.\n\n  "};
    out << kHeadings[degree] << normalForm << "\n\n";
    if (degree == 1)
        answerLinear(calculator, c, out);
    else if (degree == 2)
        answerQuadratic(calculator, c, out);
    else
        answerCubic(calculator, c, out);
    return true;
}

// ---- the search path ----

// What the trials of a search met: the first reason a trial had no value, and whether any had
// one. A search whose every trial had none (a call nothing knows, abs(x)) says why, not that no
// value satisfies the equation.
struct TrialRecord {
    std::string firstFailure;
    bool valued = false;
    const std::string &note(const std::string &value) {
        if (!isMessageText(value)) valued = true;
        else if (firstFailure.empty()) firstFailure = value;
        return value;
    }
};

void writeNothingFound(std::ostream &out, const std::string &from, const std::string &to,
                       const TrialRecord &record) {
    if (!record.valued && !record.firstFailure.empty()) {
        out << record.firstFailure << (record.firstFailure.back() == '\n' ? "" : "\n");
        return;
    }
    // an answer of nothing would read as no answer at all
    out << "hint> No value tried satisfies the equation: the search tries " << from << ", " << from
        << "+1, ... below " << to << ".\n";
}

// Runs `trial` for the values from minValue on while they stay below maxValue (maxValue
// itself is not tried), writing each value that satisfies it. A range that is no pair of
// numbers, or an empty name, gets a hint instead.
template <typename Trial>
void searchRange(Calculator &calculator, const std::string &name, const std::string &minValue,
                 const std::string &maxValue, std::ostream &out, const TrialRecord &record, Trial trial) {
    BigNumber &core = calculator.core;
    if (name.empty() || !isRealNumber(minValue) || !isRealNumber(maxValue)) {
        out << "hint> The search needs a variable name and two numbers: "
               "solve(equation,x,minValue,maxValue).\n";
        return;
    }
    if (!isLessThan(core, minValue, maxValue)) {
        out << "hint> The range from " << minValue << " to " << maxValue
            << " is empty: minValue must be less than maxValue.\n";
        return;
    }
    uint64_t tried = 0;
    bool found = false;
    for (std::string value = minValue; isLessThan(core, value, maxValue);
         value = std::string(addition(core, value, "1"))) {
        if (tried++ == kMaxSearchValues) {
            out << "hint> The search stops after " << kMaxSearchValues << " values.\n";
            return;
        }
        if (!trial(value)) continue;
        out << "ans>> " << name << "=" << value << "\n";
        found = true;
    }
    if (!found) writeNothingFound(out, minValue, maxValue, record);
}

// The search's integer road: a working text of integers, the name, "+", "-", "*", "^", "@" and
// brackets, in numerical mode, where the evaluator's value at an integer is the exact integer
// (its text "0" exactly when it is 0). The tree groups as the evaluator does: "^" strongest and
// from the right, then "*", then "+" and "-", then "@" (the remainder by the divisor's magnitude,
// not negative), each from the left. A step the evaluator answers otherwise (a negative
// exponent, a power past the bound below, a zero divisor) leaves that value to the evaluator.
class IntegerTrial {
  public:
    // The tree of the text; none when it has anything else (a name other than `name`, a
    // function, a point, a sign where an operand stands, a product without its "*").
    static std::optional<IntegerTrial> of(const std::string &text, const std::string &name) {
        IntegerTrial t;
        t.text_ = text;
        t.name_ = name;
        if (!isValidIdentifier(name)) return std::nullopt;
        const int root = t.parseRemainder();
        if (root < 0 || t.at_ != text.size()) return std::nullopt;
        t.root_ = root;
        return t;
    }

    enum class Answer { Zero, NotZero, Evaluator };
    Answer at(int64_t x) const {
        int64_t word = 0;
        if (valueOf(root_, x, word)) return word == 0 ? Answer::Zero : Answer::NotZero;
        value::Integer big;
        if (!valueOf(root_, value::integerOf(x), big)) return Answer::Evaluator;
        return value::isZero(big) ? Answer::Zero : Answer::NotZero;
    }

  private:
    // A power's digits the road computes itself; longer ones are the evaluator's.
    static constexpr double kMaxPowerDigits = 20000;

    struct Node {
        char op; // 'n' a number, 'x' the name, else the operator
        int left = -1, right = -1;
        value::Integer number{};
    };

    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    int add(Node n) {
        nodes_.push_back(std::move(n));
        return int(nodes_.size()) - 1;
    }
    template <typename Next> int leftChain(const char *ops, Next next) {
        int left = next();
        while (left >= 0 && peek() != '\0' && std::strchr(ops, peek()) != nullptr) {
            const char op = text_[at_++];
            const int right = next();
            left = right < 0 ? -1 : add({op, left, right, {}});
        }
        return left;
    }
    int parseRemainder() { return leftChain("@", [this] { return parseSum(); }); }
    int parseSum() { return leftChain("+-", [this] { return parseProduct(); }); }
    int parseProduct() { return leftChain("*", [this] { return parsePower(); }); }
    int parsePower() {
        const int base = parseOperand();
        if (base < 0 || peek() != '^') return base;
        at_++;
        const int exponent = parsePower();
        return exponent < 0 ? -1 : add({'^', base, exponent, {}});
    }
    int parseOperand() {
        const size_t start = at_;
        if (peek() == '(') {
            at_++;
            const int inner = parseRemainder();
            if (inner < 0 || peek() != ')') return -1;
            at_++;
            return inner;
        }
        while (engine::isDigit(peek())) at_++;
        if (at_ > start) {
            Node n{'n', -1, -1, {}};
            if (engine::isLetter(peek()) || peek() == '_' || peek() == '.' ||
                !value::readInteger(std::string_view(text_).substr(start, at_ - start), n.number))
                return -1;
            return add(std::move(n));
        }
        while (engine::isLetter(peek()) || engine::isDigit(peek()) || peek() == '_') at_++;
        if (text_.compare(start, at_ - start, name_) != 0 || at_ - start != name_.size()) return -1;
        return add({'x', -1, -1, {}});
    }

    // Whether a power of a base of this many digits is the road's (a longer one the evaluator
    // refuses or computes itself).
    static bool powerFits(size_t baseDigits, bool unit, int64_t e) {
        return unit || double(baseDigits) * double(e) <= kMaxPowerDigits;
    }

    // A power's remainder, a^e @ m, by squarings modulo m: the power itself is never written.
    bool powerRemainder(const Node &power, int64_t x, int64_t m, int64_t &out) const {
        int64_t a = 0, e = 0;
        if (!valueOf(power.left, x, a) || !valueOf(power.right, x, e) || e < 0 || (a == 0 && e == 0)) return false;
        if (!powerFits(std::to_string(a).size(), a >= -1 && a <= 1, e)) return false;
        const unsigned __int128 modulus = m < 0 ? -(unsigned __int128)m : (unsigned __int128)m;
        unsigned __int128 base = (unsigned __int128)(a % int64_t(modulus) + int64_t(modulus)) % modulus, r = 1 % modulus;
        for (uint64_t k = uint64_t(e); k > 0; k >>= 1) {
            if (k & 1) r = r * base % modulus;
            base = base * base % modulus;
        }
        return out = int64_t(r), true;
    }

    // The value in machine words; false when a step leaves them or is the evaluator's.
    bool valueOf(int i, int64_t x, int64_t &out) const {
        const Node &n = nodes_[size_t(i)];
        if (n.op == 'x') return out = x, true;
        if (n.op == 'n') return value::toInt64(n.number, out);
        if (n.op == '@' && nodes_[size_t(n.left)].op == '^') {
            int64_t m = 0;
            if (!valueOf(n.right, x, m) || m == 0 || m == INT64_MIN) return false;
            return powerRemainder(nodes_[size_t(n.left)], x, m, out);
        }
        int64_t a = 0, b = 0;
        if (!valueOf(n.left, x, a) || !valueOf(n.right, x, b)) return false;
        switch (n.op) {
        case '+': return !__builtin_add_overflow(a, b, &out);
        case '-': return !__builtin_sub_overflow(a, b, &out);
        case '*': return !__builtin_mul_overflow(a, b, &out);
        case '@': {
            if (b == 0 || b == INT64_MIN) return false;
            const int64_t m = b < 0 ? -b : b, r = a % m;
            return out = r < 0 ? r + m : r, true;
        }
        case '^': {
            if (b < 0 || (a == 0 && b == 0)) return false; // 0^0 is the evaluator's word
            int64_t p = 1;
            for (int64_t k = 0; k < b; k++) {
                if (__builtin_mul_overflow(p, a, &p)) return false;
                if (p == 0 || p == 1) break; // (b's steps are few whenever |a| > 1)
            }
            if (p == 1 && a == -1) p = b % 2 ? -1 : 1;
            return out = p, true;
        }
        default: return false;
        }
    }

    bool valueOf(int i, const value::Integer &x, value::Integer &out) const {
        const Node &n = nodes_[size_t(i)];
        if (n.op == 'x') return out = x, true;
        if (n.op == 'n') return out = n.number, true;
        value::Integer a, b;
        if (!valueOf(n.left, x, a) || !valueOf(n.right, x, b)) return false;
        switch (n.op) {
        case '+': return out = nat::add(a, b), true;
        case '-': return out = value::sub(a, b), true;
        case '*': return out = nat::mul(a, b), true;
        case '@': {
            if (value::isZero(b)) return false;
            value::Integer q, r;
            value::divmod(a, b, q, r); // r takes a's sign
            if (r.negative) r = nat::add(r, value::integerOf(b.magnitude));
            return out = r, true;
        }
        case '^': {
            int64_t e = 0;
            if (b.negative || !value::toInt64(b, e) || (e == 0 && value::isZero(a))) return false;
            if (!powerFits(nat::decimal_digits(a.magnitude), value::isZero(a) || nat::is_one(a.magnitude), e)) return false;
            out = value::integerOf(nat::pow(a.magnitude, uint64_t(e)), a.negative && e % 2 == 1);
            return true;
        }
        default: return false;
        }
    }

    std::string text_, name_;
    size_t at_ = 0;
    std::vector<Node> nodes_;
    int root_ = -1;
};

// The integer of a text written as the arithmetic writes one ("-3", not "+3" nor "003"), when a
// word holds it.
bool canonicalWord(const std::string &text, int64_t &v) {
    value::Integer x;
    return value::readInteger(text, x) && value::toInt64(x, v) && std::to_string(v) == text;
}

// The search on the integer road from low up to high (not included), the values the evaluator
// alone answers given to `evaluated`; its answers as searchRange writes them.
template <typename Evaluated>
void searchIntegers(const std::string &name, int64_t low, int64_t high, std::ostream &out, const IntegerTrial &trial,
                    const TrialRecord &record, Evaluated evaluated) {
    if (low >= high) {
        out << "hint> The range from " << low << " to " << high << " is empty: minValue must be less than maxValue.\n";
        return;
    }
    uint64_t tried = 0, byEvaluator = 0;
    bool found = false;
    for (int64_t x = low; x < high; x++) {
        if (tried++ == kMaxIntegerSearchValues || byEvaluator == kMaxSearchValues) {
            out << "hint> The search stops after " << (byEvaluator == kMaxSearchValues ? byEvaluator : tried - 1)
                << " values.\n";
            return;
        }
        engineStopPoint(tried);
        IntegerTrial::Answer answer = trial.at(x);
        if (answer == IntegerTrial::Answer::Evaluator) {
            byEvaluator++;
            answer = evaluated(std::to_string(x)) ? IntegerTrial::Answer::Zero : IntegerTrial::Answer::NotZero;
        }
        if (answer != IntegerTrial::Answer::Zero) continue;
        out << "ans>> " << name << "=" << x << "\n";
        found = true;
    }
    // the tree valued the values it answered itself
    const TrialRecord valued{"", true};
    if (!found)
        writeNothingFound(out, std::to_string(low), std::to_string(high), byEvaluator < tried ? valued : record);
}

// Whether a trial's value is the one sought: the same text, or the same number written with
// other digits (the script writes sqrt(4) 2.00000000).
bool isValueSought(BigNumber &core, const std::string &value, const std::string &sought) {
    return value == sought || (isRealNumber(value) && isRealNumber(sought) && isEqualTo(core, value, sought));
}

// A trial's value. The engine's evaluators read sqrt, ln, exp and the other calls the script
// knows as names (sqrt(4) left two values on their stack, and the search said no value
// satisfied sqrt(x)==2): a trial they give no value for that holds a call is valued by the script.
std::string trialValue(BigNumber &core, const std::string &trial, int32_t mode) {
    std::string v;
    EvalInfixExprNoOutput(core, trial, v, mode);
    if (isMessageText(v) && holdsCall(trial)) v = scriptValue(core, trial);
    return v;
}

void searchEquation(Calculator &calculator, const std::string &left, std::string right,
                    const std::string &name, const std::string &minValue, const std::string &maxValue,
                    std::ostream &out) {
    BigNumber &core = calculator.core;
    const int32_t mode = core.getMode();
    std::string callName;
    TrialRecord record;
    if (!function_call_name(left, callName)) {
        const std::string work = "(" + left + ")-(" + right + ")";
        const auto evaluated = [&](const std::string &value) {
            const std::string trial = substituteName(work, name, "(" + value + ")");
            return isValueSought(core, record.note(trialValue(core, trial, mode)), "0");
        };
        int64_t low = 0, high = 0;
        std::optional<IntegerTrial> integers;
        if ((mode & kFractionBit) == 0 && canonicalWord(minValue, low) && canonicalWord(maxValue, high) &&
            (integers = IntegerTrial::of(work, name))) {
            searchIntegers(name, low, high, out, *integers, record, evaluated);
            return;
        }
        searchRange(calculator, name, minValue, maxValue, out, record, evaluated);
    } else if (has_only_expr_chars(right)) {
        searchRange(calculator, name, minValue, maxValue, out, record, [&](const std::string &value) {
            const std::string trial = substituteName(left, name, value);
            return isValueSought(core, record.note(trialValue(core, trial, mode)), right);
        });
    } else {
        out << "The value is invalid." << std::endl;
    }
}

void solveUsage(std::ostream &out) {
    writeUsageLine(out, "solve(equation,x,minValue,maxValue)");
    writeClosingBlock(out);
}

} // namespace

void solveEquation(Calculator &calculator, const std::string &equation, const std::string &second,
                   const std::string &third, const std::string &fourth, std::ostream &out) {
    const size_t mark = equation.find(kEquationMark);
    std::string left = equation.substr(0, mark);
    std::string right = mark == std::string::npos ? equation : equation.substr(mark + 1);
    deleteBlanks(left);
    deleteBlanks(right);
    std::string nameA, nameX, nameB;
    if (matchMatrixEquation(equation, nameA, nameX, nameB)) {
        solveMatrixEquation(calculator, nameA, nameX, nameB, second, third, out);
        return;
    }
    bool modulo = left.find('@') != std::string::npos || right.find('@') != std::string::npos;
    if (!modulo && solvePolynomialEquation(calculator, left, right, out)) return;
    searchEquation(calculator, left, right, second, third, fourth, out);
}

void cmd_solve(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string rest;
    if (!closedRest(calculator.commandText, rest, Close::Last)) return writeShapeHintAndUsage(out, solveUsage);
    // Cut at the first three commas; a missing comma hands the text that remains on to
    // every later argument.
    std::string args[4];
    for (int k = 0; k < 4; k++) {
        const size_t comma = k < 3 ? rest.find(',') : std::string::npos;
        args[k] = rest.substr(0, comma);
        if (comma != std::string::npos) rest.erase(0, comma + 1);
    }
    // 1e2 in the equation read as the name e2: no value tried satisfied x-1e2==0
    for (const int k : {0, 2, 3})
        if (writtenScientificHint(out, args[k])) return;
    solveEquation(calculator, args[0], args[1], args[2], args[3], out);
    writeClosingBlock(out);
}

namespace {

constexpr BuiltinCommand kCommands[] = {
    {"solve", cmd_solve, {"equation", "x", "minValue", "maxValue"}, "solve(equation, x, minValue, maxValue)"},
};

} // namespace

std::span<const BuiltinCommand> solve_command_table() { return kCommands; }
