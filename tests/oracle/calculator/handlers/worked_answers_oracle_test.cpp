// The commands whose answer is worked out on the screen, typed across their domains: every
// value the answer prints is checked in Python (exact fractions, sympy), not only the result.
// IndefiniteEquation: the equation as printed, each step of Euclid's algorithm, the quotient
// list, the last-digit test, the check line, and a general solution that gives solutions only
// and all of them (the steps of the two-variable form are |b|/g and |a|/g; the parameters of
// the general form span the whole lattice of solutions: their maximal minors have gcd 1).
// LagrangePolyn: each basis as product, as fraction and as polynomial, the sum and its value.
// EulerBrackets: the continuant. Factorise_analysis: the split and its delta, epsilon and xi.
// sort: the order and the values. continued_fraction: the quotients, the expression, the
// steps and the TeX code, and the value of a typed list. solve of degree 2: the equation it
// reads and both roots. fibonacci and Fibonacci: the value at the index, and the listed terms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oracle/command_lines.h"
#include "oracle/oracle_support.h"

namespace {

using oracle::CommandLines;
using oracle::Rng;

// Each check answers None when the answer is right, else what is wrong.
const char *const kChecks = R"PY(
import math, re, sys
from fractions import Fraction as Q
from functools import reduce

def body(s):
    return [l for l in s.split('\n') if l and not re.fullmatch(r'-{24}|>> ', l)]

def ints_of(expr):
    # an integer expression of the answer: digits, signs, * and brackets only
    if not re.fullmatch(r'[-+*()0-9 ]+', expr): raise ValueError('not an integer expression: ' + expr)
    return eval(expr, {'__builtins__': {}})

def continuant(items):
    p0, p1 = Q(1), None
    for i, a in enumerate(items):
        p0, p1 = (a, p0) if i == 0 else (p0 * a + p1, p0)
    return p0

def affine(text, name):
    # "v0+st" or "v0" (s signed): the value at t = 0 and the step
    m = re.fullmatch(r'(-?\d+)(?:([+-]\d+)t)?', text)
    if not m: raise ValueError('unreadable %s line: %s' % (name, text))
    return int(m.group(1)), int(m.group(2) or 0)

# a x + b y = c with the right side typed (typedC) or not (c = 1, answer with out> and the result)
def diophantine2(s, a, b, c, typedC):
    g = math.gcd(a, b)
    solvable = c == 0 if g == 0 else c % g == 0
    L = body(s)
    if not typedC:
        if not L[0].startswith('out> '): return 'no out>'
        L[0] = L[0][5:]
        want = '1' if solvable else '0'
        if L[-1] != want: return 'result %s, expected %s' % (L[-1], want)
        L = L[:-1]
    m = re.fullmatch(r'Solve the equation: ([-+]?\d+)\*x([-+]\d+)\*y = (\d+)', L[0])
    if not m: return 'header: ' + L[0]
    sa, sb, sc = int(m.group(1)), int(m.group(2)), int(m.group(3))
    k = -1 if c < 0 else 1
    if (sa, sb, sc) != (k * a, k * b, k * c): return 'header equation %r' % ((sa, sb, sc),)
    rest = L[1:]
    if not solvable:
        return None if rest == ['No solution.'] else 'not refused: %r' % rest
    if g == 0:
        return None if rest == ['Every pair of integers x, y is a solution.'] else 'zero equation: %r' % rest
    ra, rb, rc = sa // g, sb // g, sc // g
    A, B = abs(ra), abs(rb)
    if len(rest) == 1:  # y = +-x + k
        m = re.fullmatch(r'y=(-?)x([+-])(\d+)', rest[0])
        if not m or A != 1 or B != 1: return 'unit line %r' % rest
        sy = -1 if m.group(1) else 1
        ky = int(m.group(3)) * (1 if m.group(2) == '+' else -1)
        # every x: a x + b (sy x + ky) = c
        if ra + rb * sy != 0 or rb * ky != rc: return 'y=%sx%+d does not solve it' % (m.group(1), ky)
        return None
    if rest[-1] != '-----------end---------': return 'no end line'
    rest = rest[:-1]
    if A > 1 and B > 1:
        U, V = max(A, B), min(A, B)
        qs, u, v, n = [], U, V, 0
        while True:
            m = re.fullmatch(r'(\d+)==(\d+)\*(\d+)\+(\d+)', rest[n])
            if not m: return 'Euclid line %r' % rest[n]
            if (int(m.group(1)), int(m.group(3))) != (u, v): return 'Euclid on %r, expected %d, %d' % (rest[n], u, v)
            q, r = int(m.group(2)), int(m.group(4))
            if (q, r) != divmod(u, v): return 'Euclid step wrong: ' + rest[n]
            qs.append(q); n += 1
            if r == 1: break
            u, v = v, r
        if rest[n] != ''.join('%d ' % q for q in qs): return 'quotient list %r, expected %r' % (rest[n], qs)
        n += 1
        J, I = continuant(qs), continuant(qs[1:])
        m = re.fullmatch(r'test: (-?\d+)==(\d)\*(\d)-(\d)\*(\d)', rest[n])
        if not m: return 'test line %r' % rest[n]
        T, d1, d2, d3, d4 = map(int, m.groups())
        da, db = abs(ra) % 10, abs(rb) % 10
        want = (db, J % 10, da, I % 10) if A > B else (db, I % 10, da, J % 10)
        if (d1, d2, d3, d4) != want: return 'test digits %r, expected %r' % ((d1, d2, d3, d4), want)
        if T != (d1 * d2) % 10 - (d3 * d4) % 10: return 'test value %d' % T
        n += 1
        rest = rest[n:]
    if len(rest) != 3: return 'solution lines %r' % rest
    m = re.fullmatch(r'(.*) == (\d+)', rest[0])
    if not m or int(m.group(2)) != rc: return 'check line %r' % rest[0]
    if ints_of(m.group(1)) != rc: return 'check line %r is %d' % (rest[0], ints_of(m.group(1)))
    if not rest[1].startswith('x = ') or not rest[2].startswith('y = '): return 'x, y lines %r' % rest[1:3]
    x0, xs = affine(rest[1][4:], 'x'); y0, ys = affine(rest[2][4:], 'y')
    if a * x0 + b * y0 != c: return 'x=%d, y=%d does not solve it' % (x0, y0)
    if a * xs + b * ys != 0: return 'the steps %d, %d leave the solutions' % (xs, ys)
    # the steps must reach every solution: (b/g, -a/g) up to sign
    if (abs(xs), abs(ys)) != (abs(b) // g, abs(a) // g): return 'steps %d, %d miss solutions' % (xs, ys)

import sympy

def sym_of(text):
    t = re.sub(r'(\d)\s*([A-Za-z(])', r'\1*\2', text.replace('^', '**').replace('|', '/'))
    return sympy.sympify(t, rational=True)

# a1 X1 + ... + aK XK = b: the lines must give every integer solution from free integer
# parameters (the names no line defines), and only solutions
def diophantine(s, coefficients, b):
    K = len(coefficients)
    g = reduce(math.gcd, coefficients, 0)
    solvable = b == 0 if g == 0 else b % g == 0
    L = body(s)
    if not solvable: return None if 'No solution.' in L else 'not refused: %r' % L
    nonzero = [i for i, a in enumerate(coefficients) if a]
    if len(nonzero) == 1:
        i = nonzero[0]
        want = 'X%d = %d' % (i + 1, b // coefficients[i])
        return None if L == [want, '---------------'] else 'one coefficient: %r, expected %r' % (L, want)
    head = 'Solve the indefinite equation :'
    if L[0] != head: return 'header %r' % L[0]
    eq = ''.join(('%d' % a if i == 0 else '%+d' % a) + '*X%d' % (i + 1) for i, a in enumerate(coefficients)) + ' = %d' % b
    if L[1] != eq: return 'equation %r, expected %r' % (L[1], eq)
    try: sep = L.index('---------------')
    except ValueError: return 'no dash line'
    defs = {}
    for line in L[2:sep] + L[sep + 1:]:
        m = re.fullmatch(r'(\w+) ?= ?(.+)', line)
        if not m: return 'unreadable line %r' % line
        name, value = sympy.Symbol(m.group(1)), sym_of(m.group(2))
        if value != name: defs[name] = value
    if g and not L[2:sep]: return 'no final line'
    X = [sympy.Symbol('X%d' % (i + 1)) for i in range(K)]
    values = []
    for x in X:
        v = x
        for _ in range(4 * K + 8):
            w = v.subs(defs)
            if w == v: break
            v = sympy.expand(w)
        values.append(v)
    params = sorted(set().union(*[v.free_symbols for v in values]), key=str)
    if any(p in defs for p in params): return 'circular definitions'
    total = sympy.expand(sum(a * v for a, v in zip(coefficients, values)))
    if total != b: return 'the lines give %s, not %d' % (total, b)
    if len(params) != (K - 1 if g else K): return '%d free parameters %s for %d unknowns' % (len(params), params, K)
    M = sympy.Matrix([[sympy.diff(v, p) for p in params] for v in values])
    offsets = [v.subs({p: 0 for p in params}) for v in values]
    if any(not e.is_integer for e in list(M) + offsets): return 'a solution that is no integer: %s' % values
    if not g: return None
    minors = [M.extract([r for r in range(K) if r != k], list(range(K - 1))).det() for k in range(K)]
    if reduce(math.gcd, [int(d) for d in minors], 0) != 1: return 'the parameters miss solutions: %s' % values

X = sympy.Symbol('x')

def lagrange(s, points):
    L = body(s)
    xs = [Q(p[0]) for p in points]
    if len(set(xs)) < len(xs): return None if any('the points need distinct x' in l for l in L) else 'repeated x not refused'
    pts = [(sympy.Rational(str(p[0])), sympy.Rational(str(p[1]))) for p in points]
    try: at = L.index('The points are:')
    except ValueError: return 'no points line'
    n = len(pts)
    ells = [l for l in L if l.startswith('ell_')]
    if len(ells) != n: return '%d bases for %d points' % (len(ells), n)
    for j in range(n):
        k = L.index(ells[j])
        want = sympy.Integer(1)
        for i in range(n):
            if i != j: want *= (X - pts[i][0]) / (pts[j][0] - pts[i][0])
        want = sympy.expand(want)
        product = ells[j].split(' = ', 1)[1]
        texts = ([product] if product else []) + [L[k + 1], L[k + 2]]
        for t in texts:
            t = t.strip()
            if t.startswith('= '): t = t[2:]
            if sympy.expand(sym_of(t) - want) != 0: return 'ell_%d: %s is not %s' % (j, t, want)
    want = sympy.expand(sympy.interpolate(pts, X)) if n > 1 else pts[0][1]
    final = L[-1].strip()
    if not final.startswith('= '): return 'no value line'
    if sympy.expand(sym_of(final[2:]) - want) != 0: return 'polynomial %s, expected %s' % (final[2:], want)
    sumline = L[L.index('Lagrange polyn is: ') + 1].strip()
    if sympy.expand(sym_of(sumline) - want) != 0: return 'sum %s is not %s' % (sumline, want)

def value_text(t):
    t = t.strip()
    if '|' in t: n, d = t.split('|'); return Q(int(n), int(d))
    return Q(t)

def euler(s, items, precise=True):
    L = body(s)
    want = continuant([Q(i) for i in items]) if items else Q(1)
    got = value_text(L[0])
    if len(L) != 1: return 'lines %r' % L
    if got != want: return 'value %s, expected %s' % (L[0], want)

def factorint(n):
    return {int(p): e for p, e in sympy.factorint(n).items()}

def analysis(s, n):
    L = body(s)
    f = factorint(n)
    if n == 1:
        parts, delta, eps, xi = ['1'], 1, 1, -1
    else:
        a = f.get(2, 0)
        e = [(p, f[p]) for p in sorted(f) if p % 4 == 1]
        h = [(p, f[p]) for p in sorted(f) if p % 4 == 3]
        pw = lambda g: '*'.join(str(p) if k == 1 else '%d^%d' % (p, k) for p, k in g)
        parts = ([('2' if a == 1 else '2^%d' % a)] if a else []) + ([pw(e)] if e else []) + ([pw(h)] if h else [])
        delta = 0 if any(k % 2 for p, k in h) else math.prod(k + 1 for p, k in e)
        square = all(k % 2 == 0 for p, k in e + h)
        eps = 1 if square and a % 2 == 0 else 0
        xi = -1 if square and a % 2 == 0 else 1 if square else 0
    want = ['out> %d == %s' % (n, ' * '.join(parts)), '\tdelta(%d) = %d' % (n, delta), '\tepsilon(%d) = %d' % (n, eps), '\txi(%d) = %d' % (n, xi)]
    got = [l for l in L if not l.startswith('in> ') and not re.fullmatch(r'out> \d+', l) and not l.startswith('expr> ') and not l.endswith('!=')]
    if got != want: return 'lines %r, expected %r' % (got, want)

def exact(t):
    t = t.strip()
    if '|' in t or '/' in t:
        n, d = re.split(r'[|/]', t); return Q(int(n), int(d))
    return Q(t)

# the items' values, each the typed item's value to the precision's last digit
def sorted_items(s, values, desc, digits):
    L = body(s)
    if len(L) != 1: return 'lines %r' % L
    got = [exact(t) for t in L[0].split(',')]
    if len(got) != len(values): return '%d items for %d' % (len(got), len(values))
    order = sorted(got, reverse=desc)
    if got != order: return 'not in order: %s' % L[0]
    left = sorted(values, reverse=desc)
    for g, v in zip(got, left):
        if abs(g - v) > Q(1, 10 ** digits): return 'item %s for %s' % (g, v)

def cf_list(v):
    out = []
    while True:
        q = v.numerator // v.denominator
        out.append(q)
        if v == q: return out
        v = 1 / (v - q)

def nested(qs, plus, close):
    return ''.join('%d%s' % (q, plus) for q in qs[:-1]) + str(qs[-1]) + close * (len(qs) - 1)

def expansion(s, v, opts, typed=None):
    L = body(s)
    qs = cf_list(v)
    want = ['out> (' + ','.join(map(str, qs)) + ')']
    if 'e' in opts: want += ['Expression:', nested(qs, '+1/(', ')')]
    if 'd' in opts:
        want += ['Detail:']
        n, d = (v.numerator, v.denominator) if typed is None else typed
        if n < 0: n = (-n) % d and d - (-n) % d or None  # a negative integer has no steps
        while n is not None:
            want.append('q=%d; r2=%d' % (n // d, n % d))
            n, d = (d, n % d) if n % d else (None, 0)
    if 't' in opts: want += ['TeX Code:', nested(qs, '+\\frac{1}{', '}')]
    if L != want: return 'lines %r, expected %r' % (L, want)

def cf_value(s, qs):
    L = body(s)
    v = Q(qs[-1])
    for q in reversed(qs[:-1]): v = Q(q) + 1 / v
    want = ['out> ' + (str(v.numerator) if v.denominator == 1 else '%d|%d' % (v.numerator, v.denominator)),
            'Expression:', nested(qs, '+1/(', ')'), 'TeX Code:', nested(qs, '+\\frac{1}{', '}')]
    if L != want: return 'lines %r, expected %r' % (L, want)

I = sympy.I
def root_of(t):
    t = t.strip()
    imag = t.endswith('i')
    if imag: t = t[:-1]
    t = re.sub(r'(\d)(sqrt)', r'\1*\2', t)
    # a trailing i multiplies the radical part, the term after the rational part
    if imag:
        m = re.fullmatch(r'(-?[0-9.|]+)?([+-]?.+)', t)
        head, tail = (m.group(1) or '0'), m.group(2)
        if head != '0' and not tail[0] in '+-': head, tail = '0', t
        return sym_of(head) + sym_of(tail) * I
    return sym_of(t)

def quadratic(s, a, b, c):
    L = body(s)
    a, b, c = (sympy.Rational(str(k)) for k in (a, b, c))
    eq = [l for l in L if l.endswith(' == 0')]
    if len(eq) != 1: return 'equation line %r' % L
    if sympy.expand(sym_of(eq[0][:-5].strip()) - (a * X**2 + b * X + c)) != 0: return 'equation %s' % eq[0]
    rs = [l.split(' = ', 1)[1] for l in L if re.match(r'\tx[12] = ', l)]
    if len(rs) != 2: return 'roots %r' % L
    want = [sympy.N(r, 60) for r in sympy.Poly(a * X**2 + b * X + c, X).all_roots()]
    got = [sympy.N(root_of(r), 60) for r in rs]
    for g in got:
        if min(abs(g - w) for w in want) > sympy.Float('1e-40'): return 'root %s is not one of %s' % (g, want)
    if abs(sum(got) - sum(want)) > sympy.Float('1e-40'): return 'roots %s are not both roots' % rs

def fib(n):
    a, b = 0, 1
    for _ in range(abs(n)): a, b = b, a + b
    return -a if n < 0 and n % 2 == 0 else a

def fibonacci(s, n, recursive):
    L = body(s)
    want = ('F(%d)=%d' if recursive else 'F(%d) = %d') % (n, fib(n))
    if L[-1] != want: return 'line %r, expected %r' % (L[-1][:80], want[:80])

# a fraction's steps run on its numerator and denominator as typed; a negative one reaches the
# command as 0-n/d, an expression, whose value is reduced
def typed_pair(t):
    if '/' not in t or t.startswith('-'): return None
    n, d = t.split('/')
    return int(n), int(d)

def fib_list(s, n):
    L = body(s)
    want = ','.join(str(fib(k)) for k in (range(0, n + 1) if n >= 0 else range(n, 1))) + ','
    if want not in L: return 'no list %r' % want[:60]
    return fibonacci(s, n, False)

sys.set_int_max_str_digits(0)

def run(hexs, check):
    s = bytes.fromhex(hexs).decode('utf-8', 'replace')
    try:
        r = check(s)
    except Exception as e:
        r = 'exception %r' % e
    print('ok' if r is None else r.replace('\n', ' ')[:400])
)PY";

// Typed lines, their answers, and the Python checks of each, run in one Python program.
struct WorkedCases {
    // Gives, through shown(line), the answer text of a typed line, which the matching Python check
    // receives as s.
    CommandLines lines;
    // Holds one typed line per add call, in the same order as the run calls appended to program,
    // so that Python's i-th printed line belongs to labels[i].
    std::vector<std::string> labels;
    // Starts with the shared Python definitions; each add appends one run call after them, and the
    // whole text runs as a single program.
    std::string program = kChecks;

    // `check` is a Python call of the answer s
    void add(const std::string &line, const std::string &check) {
        // Pushed together with its run call, so the label count always equals the number of run
        // calls in program.
        labels.push_back(line);
        // check is a Python expression in s, and the lambda delays it until run has decoded the
        // answer. For example, add("EulerBrackets(7)", "euler(s, ['7'])") appends run('<hex of the
        // answer>', lambda s: euler(s, ['7'])). run reads its first argument with bytes.fromhex,
        // so no quote or backslash in the answer can break the Python literal.
        program += "run('" + oracle::hexOf(lines.shown(line)) + "', lambda s: " + check + ")\n";
    }
    // Runs every added case in one Python process. Each run prints exactly one line: 'ok', or at
    // most 400 characters of what is wrong with newlines turned into spaces. So there is one
    // output line per case unless Python stops before the end.
    void check() const {
        // Debian's python, beside which the setup installs sympy
        const std::vector<std::string> out = oracle::runProgramLines("/usr/bin/python3", program);
        // A different count means the pairing of lines and labels is off, so the test stops here
        // and shows the last line Python printed.
        ASSERT_EQ(out.size(), labels.size()) << (out.empty() ? "python gave no answer" : out.back());
        // EXPECT rather than ASSERT, so every failing case is reported under its own typed line,
        // not only the first one.
        for (size_t i = 0; i < out.size(); i++) EXPECT_EQ(out[i], "ok") << labels[i];
    }
};

std::string num(int64_t v) { return std::to_string(v); }
// Wraps the text in single quotes with no escaping; the texts passed here are digits, signs, dots
// and slashes, so they never contain a quote.
std::string pyText(const std::string &t) { return "'" + t + "'"; }

// Puts the separator only between items, never at the ends: {"7", "3"} with "," gives "7,3", and
// an empty vector gives "".
std::string joined(const std::vector<std::string> &items, const char *separator) {
    std::string out;
    for (size_t k = 0; k < items.size(); k++) out += (k ? separator : "") + items[k];
    return out;
}

// Builds a Python list of string literals: {"1/2", "3"} becomes "['1/2', '3']", which the checks
// then turn into exact values.
std::string pyList(const std::vector<std::string> &items) {
    std::vector<std::string> q;
    for (const std::string &t : items) q.push_back(pyText(t));
    return "[" + joined(q, ", ") + "]";
}

// A coefficient: mostly small, now and then 0, a unit, or a long one.
std::string coefficient(Rng &rng) {
    // Draws 0 one time in ten, ±1 one time in ten, and a long integer one time in ten. The other
    // seven in ten fall in -60..60 (rng() % 121 gives 0..120, minus 60), so small draws can also
    // be 0 or ±1.
    switch (rng() % 10) {
    case 0: return "0";
    case 1: return rng() % 2 ? "1" : "-1";
    case 2: return oracle::randomInteger(rng, 22, true);
    default: return num(int64_t(rng() % 121) - 60);
    }
}

// A value for points and lists: an integer, a decimal or a fraction, of either sign.
std::string exactValue(Rng &rng) {
    // The minus sign comes one time in three and is put in front of any form, so "-0" and "-0.0"
    // can also be typed.
    const std::string sign = rng() % 3 == 0 ? "-" : "";
    switch (rng() % 5) {
    // The fraction part is num of 0..99, so it has one or two digits as typed: 5 gives "x.5", not
    // "x.05".
    case 0: return sign + num(int64_t(rng() % 20)) + "." + num(int64_t(rng() % 100));
    // Numerator 1..30 and denominator 1..12; the denominator starts at 1, so it is never zero.
    case 1: return sign + num(1 + int64_t(rng() % 30)) + "/" + num(1 + int64_t(rng() % 12));
    case 2: return sign + oracle::randomInteger(rng, 15, false);
    default: return sign + num(int64_t(rng() % 25));
    }
}

}  // namespace

TEST(WorkedAnswersOracle, IndefiniteEquationSolvesAndReachesEverySolution) {
    // Each test below seeds its generator with its own number (91 to 96).
    Rng rng = oracle::rngFor(91);
    WorkedCases cases;
    // One equation: its coefficients as typed, and its right side, which the line leaves out when
    // b is null.
    struct Typed {
        std::vector<std::string> coefficients;
        const char *b;  // nullptr: not typed (1)
    };
    // Fixed cases cover zero coefficients, all-zero equations with zero and nonzero sides, unit
    // coefficients (the one-line y=±x+k answer), negative sides, a leading '+', large coprime
    // pairs, and three to five unknowns.
    const std::vector<Typed> fixed = {
        {{"7", "3"}, nullptr}, {{"5", "3"}, nullptr}, {{"3", "5"}, "-2"}, {{"6", "10"}, "4"}, {{"4", "6"}, nullptr},
        {{"4", "6"}, "3"}, {{"6", "6"}, "12"}, {{"5", "1"}, nullptr}, {{"1", "5"}, "-3"}, {{"0", "5"}, "10"},
        {{"0", "0"}, "0"}, {{"0", "0"}, "3"}, {{"0", "-1"}, nullptr}, {{"1", "-1"}, "0"}, {{"7", "3"}, "0"},
        {{"-7", "-3"}, "5"}, {{"-2", "-2"}, "-6"}, {{"+3", "5"}, nullptr}, {{"2", "4"}, "-6"},
        {{"12345678901234567", "98765432109876543"}, "5"}, {{"1000000007", "-998244353"}, "-12"},
        {{"6", "10", "15"}, "1"}, {{"6", "10", "15"}, nullptr}, {{"3", "5", "7"}, "1"}, {{"0", "0", "5"}, "10"},
        {{"0", "0", "4"}, "10"}, {{"1", "1", "0"}, "5"}, {{"2", "3", "3"}, "1"}, {{"4", "6", "8"}, "3"},
        {{"2", "4", "6"}, "8"}, {{"0", "0", "0"}, "0"}, {{"0", "0", "0"}, "5"}, {{"-1", "-1", "-1"}, "3"},
        {{"5", "-7", "-11"}, "3"}, {{"-6", "-10", "-15"}, "-1"}, {{"4", "6", "9", "10"}, "7"},
        {{"100", "7", "-3", "25"}, "1000"}, {{"1", "3", "5", "7", "9"}, "2"},
    };
    // The fixed equations come first, so an index below fixed.size() marks a fixed case and any
    // later index is offset into sides.
    std::vector<Typed> typed = fixed;
    // random coefficients are mostly coprime, so most right sides have solutions
    std::vector<std::string> sides;
    // 160 random equations: one in three (by rng() % 3 == 0) gets 2..5 unknowns, the rest get 2.
    for (int i = 0; i < 160; i++) {
        std::vector<std::string> co(rng() % 3 == 0 ? 2 + rng() % 4 : 2);
        for (std::string &c : co) c = coefficient(rng);
        typed.push_back({co, nullptr});
        // One side per random equation, kept in the same order. Four times in five it is a random
        // integer; otherwise it is empty and the line has no right side.
        sides.push_back(rng() % 5 ? oracle::randomInteger(rng, 3, true) : "");
    }
    for (size_t i = 0; i < typed.size(); i++) {
        const Typed &t = typed[i];
        // The side is the typed b, or "" for a fixed case with a null b, or the matching sides
        // entry for a random case, which may itself be "".
        const std::string b = t.b ? t.b : i < fixed.size() ? "" : sides[i - fixed.size()];
        std::vector<std::string> plain;
        // The typed line keeps a leading '+', as in "+3"; the Python call receives the bare
        // number.
        for (const std::string &c : t.coefficients) plain.push_back(c[0] == '+' ? c.substr(1) : c);
        // For example IndefiniteEquation(6,10;4), or IndefiniteEquation(7,3) when no side is
        // typed.
        const std::string line = "IndefiniteEquation(" + joined(t.coefficients, ",") + (b.empty() ? "" : ";" + b) + ")";
        // An untyped side is checked as c = 1, the value the checks assume for that form.
        const std::string c = b.empty() ? "1" : b;
        // Two unknowns go to diophantine2, which also checks the Euclid lines, the quotient list
        // and the digit test; its last argument says whether the side was typed. For example
        // {"6","10"} with "4" gives diophantine2(s, 6, 10, 4, True). Three or more unknowns go to
        // diophantine, which gets only c.
        cases.add(line, plain.size() == 2 ? "diophantine2(s, " + plain[0] + ", " + plain[1] + ", " + c + ", " +
                                                (b.empty() ? "False" : "True") + ")"
                                          : "diophantine(s, [" + joined(plain, ", ") + "], " + c + ")");
    }
    cases.check();
}

TEST(WorkedAnswersOracle, LagrangeBasesAndPolynomial) {
    Rng rng = oracle::rngFor(92);
    WorkedCases cases;
    // Fixed sets cover a single point (a constant polynomial), equal y values, large x values, and
    // repeated x. For a repeated x the check expects the refusal line, because it compares x
    // values as exact fractions, so "1/2" and "0.5" count as the same.
    std::vector<std::vector<std::pair<std::string, std::string>>> sets = {
        {{"1", "2"}, {"3", "4"}, {"5", "7"}},
        {{"1/2", "3"}, {"0.5", "4"}},  // one x twice
        {{"0.5", "1"}, {"1.5", "-2"}, {"-2", "1/3"}},
        {{"2", "5"}},
        {{"-1", "1"}, {"0", "0"}, {"1", "1"}, {"2", "8"}},
        {{"1", "5"}, {"2", "5"}, {"3", "5"}},
        {{"12345678901", "1"}, {"98765432109", "-1"}, {"5", "0"}},
        {{"1", "1"}, {"2", "2"}, {"1", "3"}},  // repeated x, not adjacent
    };
    // 25 random sets of 1..6 points. A random set can repeat an x by chance, and the check then
    // expects the refusal instead of bases.
    for (int i = 0; i < 25; i++) {
        std::vector<std::pair<std::string, std::string>> points(1 + rng() % 6);
        // The comma operator assigns both coordinates from separate draws.
        for (auto &[x, y] : points) x = exactValue(rng), y = exactValue(rng);
        sets.push_back(points);
    }
    for (const auto &points : sets) {
        std::vector<std::string> typed, py;
        for (const auto &[x, y] : points) {
            // Each point is typed "x,y" and the points are joined by ';', as in
            // LagrangePolyn(1,2;3,4;5,7). Python gets the same texts as strings, to read exactly.
            typed.push_back(x + "," + y);
            py.push_back("(" + pyText(x) + ", " + pyText(y) + ")");
        }
        cases.add("LagrangePolyn(" + joined(typed, ";") + ")", "lagrange(s, [" + joined(py, ", ") + "])");
    }
    cases.check();
}

TEST(WorkedAnswersOracle, ContinuantsAnalysesAndSorts) {
    Rng rng = oracle::rngFor(93);
    WorkedCases cases;
    // Fixed lists cover the empty list (whose continuant the check takes as 1), single items with
    // signs or a leading '+', zeros, fractions with decimals, and twenty-digit integers.
    const std::vector<std::vector<std::string>> lists = {
        {}, {"7"}, {"1", "2", "3", "4"}, {"1/2", "3", "-4", "0.5"}, {"-1", "-2", "-3", "-4", "-5"}, {"0", "0", "0"},
        {"1/4", "1/5", "-3/8", "2", "7"}, {"12345678901234567890", "98765432109876543210", "5"},
        {"-5"}, {"-1/4"}, {"+7"}, {"-0.5"}, {"-4000000000"},
    };
    std::vector<std::vector<std::string>> all = lists;
    // 30 random lists of 1..12 items.
    for (int i = 0; i < 30; i++) {
        std::vector<std::string> items(1 + rng() % 12);
        // fifths, quarters and halves keep the decimal answers exact
        for (std::string &t : items) {
            // Two items in three are random integers of a random size; the rest are ±k/d with k in
            // 0..49 and d drawn from the characters "1245". std::string + char appends that one
            // digit.
            t = rng() % 3 ? oracle::randomInteger(rng, 1 + rng() % 25, true)
                          : (rng() % 2 ? "-" : "") + num(int64_t(rng() % 50)) + "/" + "1245"[rng() % 4];
        }
        all.push_back(items);
    }
    for (const auto &items : all) cases.add("EulerBrackets(" + joined(items, ",") + ")", "euler(s, " + pyList(items) + ")");
    // The range form 2,4,...,10 must give the same continuant as the listed items 2,4,6,8,10.
    cases.add("EulerBrackets(2,4,...,10)", "euler(s, ['2', '4', '6', '8', '10'])");

    // Each pair is the typed number and a Python expression for the same value; the typed form
    // uses ^ and !, Python uses ** and math.factorial. Worked case 45 = 3^2*5: there is no 2, e =
    // [(5,1)], h = [(3,2)]. h has only even exponents, so delta = 1+1 = 2. The exponent of 5 is
    // odd, so the number is no square and epsilon = xi = 0. The expected line is "out> 45 == 5 *
    // 3^2".
    static const std::pair<const char *, const char *> kAnalysed[] = {
        {"1", "1"}, {"2", "2"}, {"50", "50"}, {"12", "12"}, {"45", "45"}, {"360", "360"}, {"1105", "1105"},
        {"4225", "4225"}, {"18", "18"}, {"1000000007", "1000000007"}, {"2^3*5^2*13*7^2", "2**3*5**2*13*7**2"},
        {"10!", "math.factorial(10)"}, {"3^40*5^3", "3**40*5**3"}, {"2^61-1", "2**61-1"}, {"2^64+1", "2**64+1"},
        {"2^20*17^4*19^2", "2**20*17**4*19**2"}};
    for (const auto &[typed, value] : kAnalysed) cases.add("Factorise_analysis(" + std::string(typed) + ")", "analysis(s, " + std::string(value) + ")");
    // 25 random n in 1..2000000, typed and given to Python as the same decimal text.
    for (int i = 0; i < 25; i++) {
        const std::string n = num(1 + int64_t(rng() % 2000000));
        cases.add("Factorise_analysis(" + n + ")", "analysis(s, " + n + ")");
    }

    // Fixed lists cover duplicates, every number form together, small negatives close to each
    // other, and twenty-digit values that differ by a half.
    std::vector<std::vector<std::string>> sorts = {
        {"3", "1", "2"}, {"5", "-1", "2.5", "1/3", "2.5", "-7/2", "0"}, {"-0.001", "-0.01", "-0.0001", "0.00011", "1/8", "-1/8", "3/7"},
        {"99999999999999999999", "100000000000000000000", "-99999999999999999999.5", "7", "7", "7"}};
    for (int i = 0; i < 25; i++) {
        // 2..16 items; one list in three gets its first item again at the end.
        std::vector<std::string> items(2 + rng() % 15);
        for (std::string &t : items) t = exactValue(rng);
        if (rng() % 3 == 0) items.push_back(items[0]);  // a duplicate
        sorts.push_back(items);
    }
    for (size_t i = 0; i < sorts.size(); i++) {
        // Every third list, starting with the second (indices 1, 4, 7, ...), is sorted descending.
        const bool desc = i % 3 == 1;
        // The 1000 lets each printed item differ from the exact typed value by at most 10^-1000. A
        // decimal answer for 1/3 would need about a thousand digits to pass, while items printed
        // with | or / compare exactly.
        cases.add("sort(" + joined(sorts[i], ",") + (desc ? ";desc" : "") + ")",
                  "sorted_items(s, [exact(t) for t in " + pyList(sorts[i]) + "], " + (desc ? "True" : "False") + ", 1000)");
    }
    cases.check();
}

TEST(WorkedAnswersOracle, ContinuedFractionsAndTheirValues) {
    Rng rng = oracle::rngFor(94);
    WorkedCases cases;
    // Fixed numbers cover negative fractions, a negative integer, zero, decimals of both signs,
    // and very large numerators and denominators.
    std::vector<std::string> numbers = {"677/263", "-43/19", "-2", "0", "5", "3/7", "0.5", "-0.5", "3.14159265358979",
                                        "12345678901234567890123/98765", "-1000000000000000000001/1000000000000000000000",
                                        "1/1000000000000000000000000000000"};
    for (int i = 0; i < 25; i++) {
        // Three in four are n/d with n signed and d unsigned; the rest are random decimals with
        // random part sizes.
        std::string n = oracle::randomInteger(rng, 40, true), d = oracle::randomInteger(rng, 30, false);
        numbers.push_back(rng() % 4 ? n + "/" + d : oracle::randomDecimal(rng, 1 + rng() % 10, 1 + rng() % 20));
    }
    for (size_t i = 0; i < numbers.size(); i++) {
        // Even indices type ",t,t,t" and expect the Expression, Detail and TeX blocks ('edt'); odd
        // indices expect only the out> line.
        const bool all = i % 2 == 0;
        // typed_pair gives the unreduced numerator and denominator of a positive typed fraction,
        // so the Detail lines are checked on the numbers as typed. For 677/263 they begin q=2;
        // r2=151, then q=1; r2=112, and the quotients are (2,1,1,2,1,6,1,4). For a negative number
        // or a non-fraction it gives None, and the reduced value is used.
        cases.add("continued_fraction(" + numbers[i] + (all ? ",t,t,t)" : ")"),
                  "expansion(s, exact(" + pyText(numbers[i]) + "), " + (all ? "'edt'" : "''") + ", typed_pair(" +
                      pyText(numbers[i]) + "))");
    }
    // Typed quotient lists, including a negative middle quotient and thirteen- to twenty-two-digit
    // ones.
    std::vector<std::vector<std::string>> lists = {{"2", "1", "1", "2"}, {"1", "-2", "3"}, {"1000000000000", "2", "3000000000000000000000"}};
    // 15 random lists of 2..11 quotients, each from randomInteger with false.
    for (int i = 0; i < 15; i++) {
        std::vector<std::string> q(2 + rng() % 10);
        for (std::string &t : q) t = oracle::randomInteger(rng, 1 + rng() % 30, false);
        lists.push_back(q);
    }
    // cf_value folds the list from its end: {2,1,1,2} gives 2, then 1+1/2 = 3/2, then 1+2/3 = 5/3,
    // then 2+3/5 = 13/5, so it expects "out> 13|5".
    for (const auto &q : lists) cases.add("continued_fraction(" + joined(q, ",") + ")", "cf_value(s, [int(t) for t in " + pyList(q) + "])");
    cases.check();
}

TEST(WorkedAnswersOracle, QuadraticEquationsReadAndBothRoots) {
    Rng rng = oracle::rngFor(95);
    WorkedCases cases;
    // The typed text and the exact a, b, c it stands for; the text need not be in standard form,
    // as "x^2==2*x+1" has a=1, b=-2, c=-1.
    struct Quadratic {
        std::string typed, a, b, c;
    };
    // Fixed equations cover distinct rational roots, a double root, complex roots (x^2+x+1,
    // x^2+8), irrational roots, zero b or c, and fractional or decimal coefficients.
    std::vector<Quadratic> equations = {
        {"x^2-5*x+6==0", "1", "-5", "6"},   {"2*x^2+3*x-7==0", "2", "3", "-7"},  {"x^2+x+1==0", "1", "1", "1"},
        {"4*x^2+4*x+1==0", "4", "4", "1"},  {"x^2/2-x/3-1/5==0", "1/2", "-1/3", "-1/5"},
        {"0.5*x^2-1.25*x+0.125==0", "1/2", "-5/4", "1/8"}, {"x^2-8==0", "1", "0", "-8"}, {"x^2+8==0", "1", "0", "8"},
        {"3*x^2-12*x==0", "3", "-12", "0"}, {"-x^2+2*x+5==0", "-1", "2", "5"}, {"6*x^2-x-35==0", "6", "-1", "-35"},
        {"x^2==2*x+1", "1", "-2", "-1"},    {"x^2==0", "1", "0", "0"},
    };
    for (int i = 0; i < 40; i++) {
        Quadratic q;
        // a in -9..9, with 0 turned into 3 so the equation keeps degree 2.
        q.a = num(int64_t(rng() % 19) - 9);
        if (q.a == "0") q.a = "3";
        // Three times in four b is in -20..20; otherwise it is a long random integer.
        q.b = rng() % 4 ? num(int64_t(rng() % 41) - 20) : oracle::randomInteger(rng, 12, true);
        // Three times in four c is in -20..20; otherwise it is k/d with k in 1..9 and d in 2..8.
        q.c = rng() % 4 ? num(int64_t(rng() % 41) - 20) : num(int64_t(rng() % 9) + 1) + "/" + num(int64_t(rng() % 7) + 2);
        // Brackets let negative and fractional values stand as typed, as in
        // (-3)*x^2+(5)*x+(1/4)==0.
        q.typed = "(" + q.a + ")*x^2+(" + q.b + ")*x+(" + q.c + ")==0";
        equations.push_back(q);
    }
    // quadratic compares the roots at 60 digits within 1e-40 and also compares their sum. That
    // way, printing one root of a distinct pair twice fails.
    for (const Quadratic &q : equations)
        cases.add("solve(" + q.typed + ")", "quadratic(s, " + pyText(q.a) + ", " + pyText(q.b) + ", " + pyText(q.c) + ")");
    cases.check();
}

TEST(WorkedAnswersOracle, FibonacciNumbersAtAnyIndex) {
    Rng rng = oracle::rngFor(96);
    WorkedCases cases;
    std::vector<int64_t> indices;
    // Every index from -40 to 40. For a negative index the check expects F(-n) = (-1)^(n+1) F(n),
    // so F(-2) = -1 and F(-3) = 2.
    for (int64_t n = -40; n <= 40; n++) indices.push_back(n);
    // the doubling walks the index's bits: the lengths and the patterns of bits around powers of 2
    for (int bit = 6; bit <= 17; bit++)
        for (int64_t d : {-1, 0, 1}) indices.push_back((int64_t(1) << bit) + d), indices.push_back(-((int64_t(1) << bit) + d));
    // 20 random indices in -20000..19999.
    for (int i = 0; i < 20; i++) indices.push_back(int64_t(rng() % 40000) - 20000);
    // Indices alternate between the two commands: even positions use fibonacci, answered as "F(n)
    // = v"; odd positions use Fibonacci, answered as "F(n)=v".
    for (size_t i = 0; i < indices.size(); i++) {
        const std::string n = num(indices[i]);
        cases.add(std::string(i % 2 ? "Fibonacci(" : "fibonacci(") + n + ")", "fibonacci(s, " + n + ", " + (i % 2 ? "True" : "False") + ")");
    }
    // ",yes" asks for the terms too: the check looks for F(0)..F(n) for n >= 0, or F(n)..F(0) for
    // n < 0, each followed by a comma (n = -3 gives "2,-1,1,0,"). It then checks the last line.
    for (int64_t n : {0, 1, 2, 10, -1, -2, -3, -6, 57, -58, 300}) cases.add("fibonacci(" + num(n) + ",yes)", "fib_list(s, " + num(n) + ")");
    // A decimal index is expected to give the value at the nearest integer, with 12.5 going to 13
    // and -7.2 to -7.
    static const std::pair<const char *, int> kRounded[] = {{"2.6", 3}, {"2.4999", 2}, {"-7.2", -7}, {"12.5", 13}};
    for (const auto &[typed, n] : kRounded) cases.add("fibonacci(" + std::string(typed) + ")", "fibonacci(s, " + num(n) + ", False)");
    cases.check();
}
