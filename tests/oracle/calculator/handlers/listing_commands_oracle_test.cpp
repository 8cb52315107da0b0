// The commands whose answer is a listing, typed as lines with arguments across their domains:
// every listed item is checked against an independent search in Python (exact fractions,
// brute force over the stated ranges), and every stated total against the count of the items.
// The 24 game: each line reaches the target exactly with the four numbers, each once, and the
// game has lines exactly when a brute-force search over all expressions reaches the target.
// The searches (sums of squares and cubes, cube runs, sums of two cubes that are powers), the
// factor walks, the Collatz orbits, the prime-counting table, the pseudoprimes, the Goldbach
// sums, the Farey sequences and the recursive series: the listing equals the brute-force
// listing, in its order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "oracle/command_lines.h"
#include "oracle/oracle_support.h"

namespace {

using oracle::CommandLines;
using oracle::Rng;

// Each check answers None when the listing is right, else what is wrong.
const char *const kChecks = R"PY(
import math, re, sys, ast
from fractions import Fraction as Q

def lines_of(s):
    return [l for l in s.split('\n')]

def value_of(text, names):
    def ev(n):
        if isinstance(n, ast.Expression): return ev(n.body)
        if isinstance(n, ast.Constant): return Q(str(n.value))
        if isinstance(n, ast.Name): return names[n.id]
        if isinstance(n, ast.UnaryOp) and isinstance(n.op, ast.USub): return -ev(n.operand)
        if isinstance(n, ast.BinOp):
            a, b = ev(n.left), ev(n.right)
            if isinstance(n.op, ast.Add): return a + b
            if isinstance(n.op, ast.Sub): return a - b
            if isinstance(n.op, ast.Mult): return a * b
            if isinstance(n.op, ast.Div):
                if b == 0: raise ZeroDivisionError('divides by zero')
                return a / b
        raise ValueError('unexpected ' + ast.dump(n))
    return ev(ast.parse(text, mode='eval'))

def leaves(n, names, out):
    if isinstance(n, ast.Expression): return leaves(n.body, names, out)
    if isinstance(n, ast.Constant): out.append(Q(str(n.value))); return out
    if isinstance(n, ast.Name): out.append(names[n.id]); return out
    if isinstance(n, ast.BinOp): leaves(n.left, names, out); leaves(n.right, names, out); return out
    raise ValueError('unexpected leaf ' + ast.dump(n))

REACH = {}
def reach(vals):
    key = tuple(sorted(vals))
    if key in REACH: return REACH[key]
    if len(vals) == 1: return {vals[0]}
    out = set()
    for i in range(len(vals)):
        for j in range(i + 1, len(vals)):
            rest = [vals[k] for k in range(len(vals)) if k != i and k != j]
            a, b = vals[i], vals[j]
            cands = {a + b, a - b, b - a, a * b}
            if b != 0: cands.add(a / b)
            if a != 0: cands.add(b / a)
            for c in cands: out |= reach(rest + [c])
    REACH[key] = out
    return out

# the forms a typed argument takes in the answer's lines
def forms(t):
    if re.fullmatch(r'\d+', t): return []
    out = ['(' + t + ')']
    if t.startswith('-'): out.append('(0' + t + ')')
    return out

def game24(s, nums, target):
    values = [Q(t) for t in nums]
    names, repl = {}, []
    for t in nums + [target]:
        for f in forms(t):
            if f not in [r[0] for r in repl]:
                repl.append((f, 'v%d' % len(repl)))
                names['v%d' % (len(repl) - 1)] = Q(t)
    repl.sort(key=lambda r: -len(r[0]))
    goal = Q(target)
    found = [l for l in lines_of(s) if '==' in l]
    # (0-3) is -3 as the handler writes it, or 0 minus 3 where 0 and 3 are among the numbers
    plain = [r for r in repl if not r[0].startswith('(0-')]
    for l in found:
        lhs, _, rhs = l.rpartition('==')
        fours = []
        for rs in (repl, plain):
            expr, tgt = lhs, rhs
            for f, v in rs: expr = expr.replace(f, v); tgt = tgt.replace(f, v)
            try:
                if value_of(expr, names) != goal: return l + ': not ' + target
                if value_of(tgt, names) != goal: return l + ': wrong target'
            except Exception as e:
                return l + ': ' + str(e)
            fours.append(sorted(leaves(ast.parse(expr, mode='eval'), names, [])) == sorted(values))
        if not any(fours):
            return l + ': not the four numbers'
    m = re.search(r'Total: (\d+)', s)
    if found:
        if not m or int(m.group(1)) != len(found): return 'total is not %d' % len(found)
    elif 'No solution.' not in s: return 'neither lines nor No solution.'
    solvable = goal in reach(values)
    if solvable != bool(found): return 'solvable %s but %d lines' % (solvable, len(found))

def listing(s, pattern):
    return [l for l in lines_of(s) if re.fullmatch(pattern, l)]

def same(got, want):
    if got != want:
        extra = [g for g in got if g not in want][:3]; missing = [w for w in want if w not in got][:3]
        return 'listed %d, expected %d; extra %s missing %s' % (len(got), len(want), extra, missing)

def squaresum(s, N, n):
    want = ['%d^2+(%d)^2' % (x, y) for x in range(1, N) for y in range(-N, N) if x*x + y*y == n]
    return same(listing(s, r'\d+\^2\+\(-?\d+\)\^2'), want)

def cubicsum(s, N, n):
    want = ['%d^3+(%d)^3+(%d)^3' % (x, y, z) for x in range(1, N) for y in range(-N, N) for z in range(-N, N)
            if x**3 + y**3 + z**3 == n]
    return same(listing(s, r'\d+\^3\+\(-?\d+\)\^3\+\(-?\d+\)\^3'), want)

def icbrt(v):
    r = round(abs(v) ** (1 / 3)) if v else 0
    for c in (r - 1, r, r + 1):
        if c ** 3 == abs(v): return c if v >= 0 else -c
    return None

def cubicsum2(s, a, b, n, ntext):
    lo, hi = min(a, b), max(a, b)
    want = []
    for x in range(lo, hi):
        for y in range(-hi, hi):
            z = icbrt(n - x**3 - y**3)
            if z is not None: want.append('%d^3+(%d)^3+(%d)^3==%s' % (x, y, z, ntext))
    return same(listing(s, r'\d+\^3\+\(-?\d+\)\^3\+\(-?\d+\)\^3==.*'), want)

def total(s, want):
    m = re.search(r'Total: (-?\d+)', s)
    if not m or int(m.group(1)) != want: return 'total %s, expected %d' % (m.group(1) if m else None, want)

def iroot(v, k):
    r = round(v ** (1.0 / k))
    for c in (r - 1, r, r + 1):
        if c >= 0 and c ** k == v: return c
    return None

def two_cubes(s, a, b):
    lo, hi = min(a, b), max(a, b)
    want, count = [], 0
    for x in range(lo, hi + 1):
        for y in range(x, hi + 1):
            v = x**3 + y**3
            if v == 0: continue
            j = v.bit_length() - 1
            if v == 1 << j and j >= 2: want.append('%d^3 + %d^3 == 2^%d' % (x, y, j))
            for k in range(2, int(math.log(v)) + 2):
                z = iroot(v, k)
                if z is not None:
                    want.append('%d^3+%d^3 == %d^%d' % (x, y, z, k)); count += 1; break
    return same(listing(s, r'\d+\^3 ?\+ ?\d+\^3 == \d+\^\d+'), want) or total(s, count)

def cube_runs(s, a, b):
    if a == b:
        return same(listing(s, r'-?\d+\^3 = \d+\^3'), ['%d^3 = %d^3' % (a, b)]) or total(s, 1)
    lo, hi = min(a, b), max(a, b)
    want = []
    for n in range(lo, hi):
        for m in range(n + 1, hi):
            p = icbrt(sum(k**3 for k in range(n, m + 1)))
            if p is not None: want.append('%d^3 + ... + %d^3 = %d^3' % (n, m, p))
    return same(listing(s, r'\d+\^3 \+ \.\.\. \+ \d+\^3 = \d+\^3'), want) or total(s, len(want))

def collatz(n):
    out = [n]
    while n != 1: n = 3 * n + 1 if n % 2 else n // 2; out.append(n)
    return '-->'.join(map(str, out)), len(out) - 1

def maps(s, a, b):
    if a < 1: return None if 'should be a positive integer' in s else 'no refusal of 0'
    if b < a: return None if '%d is less than %d' % (b, a) in s else 'no refusal of the range'
    return same(listing(s, r'\d+(-->\d+)*'), [collatz(n)[0] for n in range(a, b + 1)])

def collatz_one(s, n):
    orbit, steps = collatz(n)
    got = listing(s, r'\d+(-->\d+)*')
    if orbit not in got: return 'orbit missing'
    m = re.search(r'count: (\d+)', s)
    if not m or int(m.group(1)) != steps: return 'count is not %d' % steps

def is_prime(n):
    if n < 2: return False
    for p in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41):
        if n % p == 0: return n == p
    d, r = n - 1, 0
    while d % 2 == 0: d //= 2; r += 1
    for a in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53):
        if a % n == 0: continue
        x = pow(a, d, n)
        if x in (1, n - 1): continue
        for _ in range(r - 1):
            x = x * x % n
            if x == n - 1: break
        else: return False
    return True

def walk(s, n, join):
    text = re.sub(r'\nIts length=\d+ > \d+\nWe use [^\n]*\n\n', '', s)
    steps = [l for l in lines_of(text) if re.fullmatch(r'[\d+]+==[\d*]+', l)]
    stop = [l for l in lines_of(text) if l.startswith('Stopped')]
    if not steps or steps[0].split('==')[0] != str(n): return 'no first line for %d' % n
    seen, cur = set(), n
    for i, l in enumerate(steps):
        left, F = l.split('==')
        if i and (join and left != nextText or not join and left != '+'.join(prevF)): return l + ': not the next number'
        value = int(left) if join else sum(int(t) for t in left.split('+'))
        if i and value != cur: return l + ': wrong value'
        fs = [int(f) for f in F.split('*')]
        if math.prod(fs) != value or any(not is_prime(f) for f in fs if value > 1) or fs != sorted(fs):
            return l + ': not the factorisation'
        seen.add(value)
        prevF = F.split('*'); nextText = ''.join(prevF)
        cur = int(nextText) if join else sum(fs)
    last = steps[-1].split('==')[1]
    if stop:
        if '*' not in last: return 'stopped at a prime'
        m = re.match(r'Stopped at (\d+), met before', stop[0])
        if m and int(m.group(1)) not in seen: return 'stopped at a number not met'
        m = re.search(r'the next number, ([\d+]+), has more than (\d+) digits', stop[0])
        if m and len(str(cur)) <= int(m.group(2)): return 'stopped too early'
    elif '*' in last and value > 1: return 'ends on a composite'
    m = re.search(r'out> (\d+)', s)
    if not m or int(m.group(1)) != len(steps): return 'count is not %d' % len(steps)

def primes_to(n):
    sieve = bytearray([1]) * (n + 1)
    sieve[0:2] = b'\0\0'[:min(2, n + 1)]
    for p in range(2, int(n ** 0.5) + 1):
        if sieve[p]: sieve[p*p::p] = bytearray(len(sieve[p*p::p]))
    return sieve

def pi_table(s, a, b):
    sieve = primes_to(max(a, b))
    pi, c = [], 0
    for x in range(max(a, b) + 1): c += sieve[x]; pi.append(c)
    xs = range(a, b + 1) if a <= b else range(a, b - 1, -1)
    return same(listing(s, r'\d+\t\d+'), ['%d\t%d' % (x, pi[x]) for x in xs])

def pseudoprimes(s, n):
    sieve = primes_to(max(n, 2))
    want = [str(c) for c in range(4, n + 1) if not sieve[c] and pow(2, c - 1, c) == 1]
    return same(listing(s, r'\d+'), want) or total(s, len(want))

def goldbach(s, n):
    if n < 4: return None if 'greater than 4' in s else 'no refusal'
    if n < 6: return same(listing(s, r'.* = .*'), ['%d = 2 + %d ' % (n, n - 2)]) or total(s, 1)
    sieve = primes_to(n)
    ps = [p for p in range(3, n + 1) if sieve[p]]
    if n % 2 == 0: want = ['%d == %d + %d' % (n, p, n - p) for p in ps if p <= n - p and sieve[n - p]]
    else: want = ['%d == %d + %d + %d' % (n, p, q, n - p - q) for p in ps for q in ps
                  if p <= q <= n - p - q and sieve[n - p - q]]
    return same(listing(s, r'\d+ == [\d +]+'), want) or total(s, len(want))

def contfrac(q):
    out, a, b = [], q.numerator, q.denominator
    while b: out.append(a // b); a, b = b, a % b
    return '(' + ','.join(map(str, out)) + ')'

def farey(s, n, quotients):
    fs = sorted({Q(p, q) for q in range(1, n + 1) for p in range(0, q + 1)})
    text = lambda f: '%d/%d' % (f.numerator, f.denominator)
    want = 'out> (' + ','.join(text(f) for f in fs) + ')'
    if want not in lines_of(s): return 'sequence is not ' + want
    m = re.search(r'Total = (\d+)', s)
    if not m or int(m.group(1)) != len(fs): return 'total is not %d' % len(fs)
    got = listing(s, r'\d+/\d+ = \(.*\)')
    members = fs[1:-1] if n > 1 else fs[1:]
    return same(got, ['%s = %s' % (text(f), contfrac(f)) for f in members] if quotients else [])

# terms of a(k+1) = f(a(k), k): exact, or within the shown precision's last places
def series(s, f, first, count, start):
    body = [l for l in lines_of(s) if l and not l.startswith('initialValue') and l.endswith(',')]
    if len(body) != 1: return 'no line of terms'
    terms = body[0][:-1].split(',')
    want, a = [], Q(first)
    for k in range(count):
        want.append(a)
        a = f(a, start + k)
    if len(terms) != len(want): return 'listed %d terms, expected %d' % (len(terms), len(want))
    for t, w in zip(terms, want):
        if abs(Q(t) - w) > Q(1, 10**900) * max(1, abs(w)): return 'term %s is not %s' % (t, w)

def run(hexs, check):
    s = bytes.fromhex(hexs).decode('utf-8', 'replace')
    try:
        r = check(s)
    except Exception as e:
        r = 'exception %r' % e
    print('ok' if r is None else r.replace('\n', ' '))
)PY";

using oracle::hexOf;

// Typed lines, their answers, and the Python checks of each, run in one Python program.
struct ListingCases {
    // The session every case line is typed into; its shown(line) returns the answer text that the
    // Python check receives as s.
    CommandLines lines;
    // One label per added case, in the same order as the run calls appended to program, so output
    // line i of the Python run belongs to labels[i].
    std::vector<std::string> labels;
    // Starts as the Python definitions alone; each add appends one run call after them, so all
    // checks share one interpreter and one REACH cache.
    std::string program = kChecks;

    // `check` is a Python call of the answer s
    void add(const std::string &line, const std::string &check) {
        // Pushed in step with the run call below; a label without its run call would shift every
        // later pairing of output and label.
        labels.push_back(line);
        // The answer goes in as hex so quotes, backslashes, newlines and non-ASCII text cannot
        // break the Python string literal; run decodes it as UTF-8 with replacement. An answer
        // "ok\n" travels as 6f6b0a, and check is a Python expression over s, for example
        // "pi_table(s, 7, 7)".
        program += "run('" + hexOf(lines.shown(line)) + "', lambda s: " + check + ")\n";
    }
    // Runs the whole program once. Each run prints exactly one line, "ok" or the fault with
    // newlines turned into spaces, so the output has one line per case when Python reaches the
    // end.
    void check() const {
        const std::vector<std::string> out = oracle::runProgramLines("python3", program);
        // Fewer lines mean Python stopped early, for example on an error in a check expression;
        // the last line it printed is shown. ASSERT stops here so the loop below never pairs lines
        // with the wrong labels.
        ASSERT_EQ(out.size(), labels.size()) << (out.empty() ? "python gave no answer" : out.back());
        for (size_t i = 0; i < out.size(); i++) EXPECT_EQ(out[i], "ok") << labels[i];
    }
};


std::string num(int64_t v) { return std::to_string(v); }
// Wraps text in single quotes without escaping; it is only given numbers and targets, which hold
// no quote.
std::string quoted(const std::string &t) { return "'" + t + "'"; }

// A number of the 24 game: mostly small integers, now and then a zero, a negative, a decimal
// or a fraction (never a negative with its own magnitude or 0 beside it: (0-3) would read as
// a template's subtraction).
std::string gameNumber(Rng &rng, bool &negative) {
    // One draw in 12 each gives a zero, a negative, a half (x.5 with x from 1 to 9) or a unit
    // fraction 1/2 to 1/6; the rest fall through to an integer from 1 to 13.
    switch (rng() % 12) {
    case 0: return "0";
    case 1:
        // At most one negative per list: once the flag is set, a later draw of this case breaks
        // out and yields an integer instead.
        if (negative) break;
        negative = true;
        return "-" + num(1 + int64_t(rng() % 9));
    case 2: return num(1 + int64_t(rng() % 9)) + ".5";
    case 3: return "1/" + num(2 + int64_t(rng() % 5));
    default: break;
    }
    return num(1 + int64_t(rng() % 13));
}

}  // namespace

TEST(ListingCommandsOracle, TwentyFourGameLinesAndSolvability) {
    // A fixed seed, so the same random games are typed on every run and a failing label can be
    // typed again by hand.
    Rng rng = oracle::rngFor(71);
    ListingCases cases;
    // zeros divide: no line may divide by zero
    const std::vector<std::pair<std::string, std::string>> fixed = {
        {"4,6,1,1", "24"}, {"1,1,1,1", "24"}, {"3,3,8,8", "24"}, {"1,5,5,5", "24"}, {"0,1,2,3", "0"},
        {"0,0,0,0", "0"},  {"24,0,1,2", "24"}, {"0,24,1,1", "24"}, {"2,0,3,4", "2"}, {"0,0,1,24", "24"},
        {"2,2,2,2", "1/2"}, {"5,5,5,1", "-24"}, {"-1,2,3,4", "24"}, {"1.5,2,3,4", "24"}, {"1/2,2,3,4", "24"},
        {"3,8,3,8", "24"}, {"1,2,3,4", "10"},
    };
    // The fixed games first, then 70 drawn ones; the fixed ones cover zeros that would divide,
    // unsolvable lists and targets other than 24.
    std::vector<std::pair<std::string, std::string>> games = fixed;
    // 24 is listed three times, so it is the target of about a third of the drawn games.
    static const char *const kTargets[] = {"24", "24", "24", "0", "10", "1", "-24", "1/2", "7"};
    for (int i = 0; i < 70; i++) {
        // Reset for each list, so every list may hold one negative.
        bool negative = false;
        std::string list;
        // Four numbers joined by commas with no blanks, for example "1/3,0,7.5,12".
        for (int k = 0; k < 4; k++) list += (k ? "," : "") + gameNumber(rng, negative);
        games.push_back({list, kTargets[rng() % std::size(kTargets)]});
    }
    for (const auto &[list, target] : games) {
        std::string numbers = "[";
        size_t from = 0;
        // Splits the list back into its four numbers for Python: "1.5,2,3,4" becomes
        // ['1.5','2','3','4']. The fourth find finds no comma, so substr takes the rest of the
        // text.
        for (int k = 0; k < 4; k++) {
            const size_t comma = list.find(',', from);
            numbers += (k ? "," : "") + quoted(list.substr(from, comma - from));
            from = comma + 1;
        }
        numbers += "]";
        const std::string check = "game24(s, " + numbers + ", " + quoted(target) + ")";
        static const char *const kNames[] = {"eq24", "suo", "suo24"};
        // The three command names are checked by the same game24, so each must list lines for the
        // same game.
        const std::string name = kNames[rng() % 3];
        // The target is left out only when it is 24, and then only half the time, e.g.
        // eq24(4,6,1,1) beside suo(4,6,1,1;24); any other target is always typed after the
        // semicolon.
        cases.add(name + "(" + list + (target == "24" && rng() % 2 ? "" : ";" + target) + ")", check);
    }
    cases.check();
}

TEST(ListingCommandsOracle, SearchesListEverySolutionOfTheirRanges) {
    Rng rng = oracle::rngFor(72);
    ListingCases cases;
    for (int i = 0; i < 40; i++) {
        // N from 0 to 12 and n below 2N²+2; with N = 0, squaresum's x range is empty, so no line
        // may be listed.
        const int64_t N = int64_t(rng() % 13);
        int64_t n = int64_t(rng() % (2 * N * N + 2));
        // Half the time, when N > 1, n is made a sum of two squares inside the searched ranges (x
        // from 1 to N-1, y from 0 to N-1), so listings with solutions are drawn often; the modulus
        // N-1 is never zero under this guard.
        if (rng() % 2 && N > 1) {  // a sum of two squares of the range
            const int64_t x = 1 + int64_t(rng() % uint64_t(N - 1)), y = int64_t(rng() % uint64_t(N));
            n = x * x + y * y;
        }
        cases.add("squaresum(" + num(N) + "," + num(n) + ")", "squaresum(s, " + num(N) + ", " + num(n) + ")");
    }
    for (int i = 0; i < 25; i++) {
        const int64_t N = int64_t(rng() % 7);
        // N from 0 to 6 and n from 0 to 39 keep the check's triple loop small.
        int64_t n = int64_t(rng() % 40);
        if (rng() % 2 && N > 1) {
            // x from 1 to N-1 and y, z from -N to N-1, the ranges cubicsum searches, so a known
            // solution exists before the sign of n is turned.
            const int64_t x = 1 + int64_t(rng() % uint64_t(N - 1)), y = int64_t(rng() % uint64_t(2 * N)) - N,
                          z = int64_t(rng() % uint64_t(2 * N)) - N;
            n = x * x * x + y * y * y + z * z * z;
            // Only n's sign is turned; the check searches again from n itself, so a listing for
            // the negated value is found by brute force, not assumed.
            if (n < 0) n = -n;
        }
        cases.add("cubicsum(" + num(N) + "," + num(n) + ")", "cubicsum(s, " + num(N) + ", " + num(n) + ")");
    }
    for (int i = 0; i < 20; i++) {
        const int64_t a = int64_t(rng() % 5), b = int64_t(rng() % 5), n = int64_t(rng() % 40);
        // A quarter of the time n is typed with a leading zero, e.g. "07"; the check takes that
        // text as ntext because each listed line repeats n as typed after ==, while the search
        // uses the integer value.
        const std::string nt = rng() % 4 == 0 ? "0" + num(n) : num(n);
        cases.add("cubicsum2(" + num(a) + "," + num(b) + "," + nt + ")",
                  "cubicsum2(s, " + num(a) + ", " + num(b) + ", " + num(n) + ", " + quoted(nt) + ")");
    }
    for (int i = 0; i < 20; i++) {
        // b runs from a-8 to a+16 and is clamped at 0, e.g. a = 3 with a draw of 2 gives b = -3
        // and a typed 0; two_cubes takes the minimum and maximum, so reversed ranges are checked
        // as well.
        const int64_t a = int64_t(rng() % 30), b = a + int64_t(rng() % 25) - 8;
        const int64_t lo = b < 0 ? 0 : b;
        cases.add("solve_x3plusy3_zn(" + num(a) + "," + num(lo) + ")", "two_cubes(s, " + num(a) + ", " + num(lo) + ")");
    }
    // Ranges of one value, including 0, where the pair 0,0 sums to zero and two_cubes skips it.
    for (int64_t a : {0, 1, 2, 5}) cases.add("solve_x3plusy3_zn(" + num(a) + "," + num(a) + ")", "two_cubes(s, " + num(a) + ", " + num(a) + ")");
    for (int i = 0; i < 20; i++) {
        // The two ends are drawn independently, so either order occurs; cube_runs handles a == b
        // on its own branch.
        const int64_t a = int64_t(rng() % 40), b = int64_t(rng() % 60);
        cases.add("solve_n3plus_until_m3_eq_p3(" + num(a) + "," + num(b) + ")",
                  "cube_runs(s, " + num(a) + ", " + num(b) + ")");
    }
    // Fixed pairs: equal ends, ends at zero, the same range in both orders, and one wide range.
    for (const char *pair : {"5,5", "0,0", "1,15", "15,1", "0,3", "20,200"}) {
        const std::string p = pair;
        cases.add("solve_n3plus_until_m3_eq_p3(" + p + ")", "cube_runs(s, " + p + ")");
    }
    cases.check();
}

TEST(ListingCommandsOracle, WalksOrbitsAndNumberListings) {
    oracle::ScratchFolder scratch;
    Rng rng = oracle::rngFor(73);
    ListingCases cases;
    // Each start is walked both ways: with True the next number is the factors written side by
    // side (12 = 2*2*3 leads to 223), with False it is their sum (2+2+3 = 7).
    for (int64_t n : {1, 2, 4, 8, 12, 49, 97, 360}) {
        cases.add("q_duanwu(" + num(n) + ")", "walk(s, " + num(n) + ", True)");
        cases.add("q_DuanwuPlus(" + num(n) + ")", "walk(s, " + num(n) + ", False)");
    }
    for (int i = 0; i < 30; i++) {
        const std::string n = num(2 + int64_t(rng() % 300));
        // Half the time the argument is typed with a leading plus sign; the check still expects
        // the walk of n.
        cases.add((rng() % 2 ? "q_duanwu(" : "q_duanwu(+") + n + ")", "walk(s, " + n + ", True)");
        cases.add("q_DuanwuPlus(" + n + ")", "walk(s, " + n + ", False)");
    }
    for (int i = 0; i < 15; i++) {
        // b runs from a-2 to a+5, clamped at 0, so ranges that end below their start and a start
        // of 0 come up; maps then expects the refusal text rather than orbits.
        const int64_t a = int64_t(rng() % 30), b = a + int64_t(rng() % 8) - 2;
        cases.add("print3x1Maps(" + num(a) + "," + num(b < 0 ? 0 : b) + ")", "maps(s, " + num(a) + ", " + num(b < 0 ? 0 : b) + ")");
    }
    // Each start as typed and as the same value in Python (^ typed, ** in Python); "3*9" checks
    // that an expression argument is evaluated to 27 before the orbit starts.
    static const std::pair<const char *, const char *> kStarts[] = {
        {"1", "1"}, {"2", "2"}, {"6", "6"}, {"27", "27"}, {"97", "97"}, {"2^64+1", "2**64+1"}, {"10^30+7", "10**30+7"},
        {"2^200-1", "2**200-1"}, {"3^300+1", "3**300+1"}, {"10^100+1", "10**100+1"}, {"2^500", "2**500"},
        {"3*9", "27"}};
    for (const auto &[typed, value] : kStarts)
        cases.add("Collatz(" + std::string(typed) + ")", "collatz_one(s, " + std::string(value) + ")");
    for (int i = 0; i < 20; i++) {
        // Both ends below 120 in either order; pi_table expects the rows in descending order when
        // a > b.
        const int64_t a = int64_t(rng() % 120), b = int64_t(rng() % 120);
        cases.add("list_pi_x(" + num(a) + "," + num(b) + ")", "pi_table(s, " + num(a) + ", " + num(b) + ")");
    }
    // A range across one million checks the counts far from the small table; 7,7 gives a single
    // row.
    cases.add("list_pi_x(999990,1000010)", "pi_table(s, 999990, 1000010)");
    cases.add("list_pi_x(7,7)", "pi_table(s, 7, 7)");
    // Around 341 and 2047, base-2 pseudoprimes, and at 0, 1 and 2, where none lies in range and
    // the total must be 0.
    for (int64_t n : {0, 1, 2, 340, 341, 1000, 2047, 100000}) cases.add("listpseudoprimes(" + num(n) + ")", "pseudoprimes(s, " + num(n) + ")");
    for (int i = 0; i < 10; i++) {
        const std::string n = num(int64_t(rng() % 20000));
        cases.add("listpseudoprimes(" + n + ")", "pseudoprimes(s, " + n + ")");
    }
    // Below 4 a refusal, 4 and 5 a single line of their own, even n pairs of primes, odd n
    // triples, as goldbach in the checks expects.
    for (int64_t n : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100, 101, 1000, 999}) cases.add("goldbach(" + num(n) + ")", "goldbach(s, " + num(n) + ")");
    for (int i = 0; i < 20; i++) {
        const std::string n = num(int64_t(rng() % 400));
        cases.add("goldbach(" + n + ")", "goldbach(s, " + n + ")");
    }
    // Farey must list no continued fractions, farey one per member strictly between 0 and 1, or
    // for n = 1 only for 1/1.
    for (int64_t n : {1, 2, 3, 4, 5, 7, 12, 30}) {
        cases.add("Farey(" + num(n) + ")", "farey(s, " + num(n) + ", False)");
        cases.add("farey(" + num(n) + ")", "farey(s, " + num(n) + ", True)");
    }
    cases.check();
}

TEST(ListingCommandsOracle, RecursiveSeriesTerms) {
    ListingCases cases;
    // line is typed as it stands; f is a Python lambda as text, giving the next term from a term
    // and its index; first is the first term; count the number of terms; start the index of the
    // first term.
    struct Series {
        const char *line, *f, *first;
        int count, start;
    };
    // f(a, k): the next term from the term a computed for the index k
    static const Series kSeries[] = {
        {"printRecursiveSeries(x/2,x,2,5)", "lambda a, k: a / 2", "2", 5, 1},
        {"printRecursiveSeries(x/2,x,2,1)", "lambda a, k: a / 2", "2", 1, 1},
        {"printRecursiveSeries(2*x+1,x,0,8)", "lambda a, k: 2 * a + 1", "0", 8, 1},
        {"printRecursiveSeries(x^2-1,x,-2,5)", "lambda a, k: a * a - 1", "-2", 5, 1},
        {"printRecursiveSeries(1/x,x,3,4)", "lambda a, k: 1 / a", "3", 4, 1},
        {"printRecursiveSeries((x+1)/(x+2),x,1/2,6)", "lambda a, k: (a + 1) / (a + 2)", "1/2", 6, 1},
        {"printRecursiveSeries(x-0.25,x,1.5,7)", "lambda a, k: a - Q(1, 4)", "1.5", 7, 1},
        {"printRecursiveSeries(a_{n+1}==a_n+n,a_1=1,6)", "lambda a, k: a + k", "1", 6, 1},
        {"printRecursiveSeries(a_{n+1}==n*a_n,a_3=2,5)", "lambda a, k: k * a", "2", 5, 3},
        {"printRecursiveSeries(a_{n+1}==(a_n+n+1)/(1+a_n*(n+1)),a_3=2,5)",
         "lambda a, k: (a + k + 1) / (1 + a * (k + 1))", "2", 5, 3},
        {"printRecursiveSeries(a_{n+1}==a_n/2,a_1=-1/2,4)", "lambda a, k: a / 2", "-1/2", 4, 1},
        {"printRecursiveSeries(a_{k+1}==a_k-k,a_0=0,6)", "lambda a, k: a - k", "0", 6, 0},
        {"printRecursiveSeries(a_{n+1}==a_n*a_n-n,a_2=-3,5)", "lambda a, k: a * a - k", "-3", 5, 2},
    };
    // Python rebuilds the terms exactly and compares each within a relative 10^-900: for x/2 from
    // 2 with 5 terms it expects 2, 1, 1/2, 1/4, 1/8, and for n*a_n from a_3=2 with start 3 it
    // expects 2, 6, 24, 120, 720.
    for (const Series &s : kSeries)
        cases.add(s.line, std::string("series(s, ") + s.f + ", '" + s.first + "', " + num(s.count) + ", " + num(s.start) + ")");
    cases.check();
}
