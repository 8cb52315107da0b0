// The symbolic commands typed as lines and checked against PARI/GP on random arguments:
// limits of quotients of polynomials (at points, at the roots that make 0/0 and poles, and
// at both infinities), sums and printed series over ranges with negative indices, the
// roots that solve prints for cubics with fraction and decimal coefficients, substituted
// back into their equation at 80 digits, the polynomial commands on products and
// powers, constants of powers of fractions and decimals inside polynomials and limits,
// polynomials with complex coefficients, and powers of texts with letters in fraction mode.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "globals.h"
#include "oracle/command_lines.h"
#include "oracle/oracle_support.h"

namespace {

using oracle::CommandLines;

// gp's text of a value with the fraction bar the engine writes: 4/3 is 4|3.
const char *const kBarForm = "bar(s)=my(v=Vecsmall(Str(s)));for(k=1,#v,if(v[k]==47,v[k]=124));Strchr(v);\n";

struct Draw {
    oracle::Rng rng;
    explicit Draw(uint64_t salt) : rng(oracle::rngFor(salt)) {}
    int64_t below(int64_t n) { return int64_t(rng() % uint64_t(n)); }
    int64_t between(int64_t low, int64_t high) { return low + below(high - low + 1); }
    int64_t nonZero(int64_t bound) {
        int64_t v = between(1, bound);
        return below(2) ? -v : v;
    }
    template <typename T> const T &pick(const std::vector<T> &v) { return v[size_t(below(int64_t(v.size())))]; }
};

// ---- limits ----

// The points the limits are taken at besides the infinities: integers and fractions, each
// also a root of the factors below.
const std::vector<std::string> kRoots = {"0", "1", "-1", "2", "-3", "1/2", "-2/3"};

// (x-r) for a root r, x for 0.
std::string factor(const std::string &r) {
    if (r == "0") return "x";
    return r[0] == '-' ? "(x+" + r.substr(1) + ")" : "(x-" + r + ")";
}

// A product of a constant and powers of factors, the roots drawn from kRoots.
std::string product(Draw &d) {
    std::string text = std::to_string(d.nonZero(6));
    for (int64_t k = d.below(3); k > 0; k--) {
        text += "*" + factor(d.pick(kRoots));
        if (int64_t e = d.below(3); e > 1) text += "^" + std::to_string(e);
    }
    return text;
}

// A polynomial written out: a*x^k+...
std::string writtenOut(Draw &d) {
    std::string text;
    for (int64_t e = d.between(0, 4); e >= 0; e--) {
        if (d.below(3) == 0 && !text.empty()) continue;
        const int64_t c = d.nonZero(9);
        text += (c < 0 ? "-" : text.empty() ? "" : "+") + std::to_string(c < 0 ? -c : c);
        if (e > 0) text += "*x" + (e > 1 ? "^" + std::to_string(e) : std::string());
    }
    return text;
}

// The texts the forms of the command take: a constant over a bare power, quotients in
// brackets, bare quotients of products and sums of such, and polynomials.
std::string limitExpression(Draw &d) {
    switch (d.below(6)) {
    case 0: {
        const int64_t c = d.nonZero(9), k = d.between(1, 4);
        return std::to_string(c) + "/x" + (k > 1 ? "^" + std::to_string(k) : "");
    }
    case 1: return "(" + product(d) + ")/(" + product(d) + ")";
    case 2: return "(" + writtenOut(d) + ")/(" + writtenOut(d) + ")";
    case 3: return product(d) + "/(" + product(d) + ")";
    case 4: {
        const int64_t b = d.nonZero(5);
        return std::to_string(d.nonZero(5)) + "/" + factor(d.pick(kRoots)) + "^" + std::to_string(d.between(1, 3)) +
               (b < 0 ? "" : "+") + std::to_string(b) + "/" + factor(d.pick(kRoots));
    }
    default: return writtenOut(d);
    }
}

// gp's limit of a rational function f of x at p: the leading term of f(p+t), or of f(1/t)
// and f(-1/t) at the infinities, where t only tends to 0 from above.
const char *const kLimitFunction =
    "lm(f,p,side)={my(g=if(side,subst(f,'x,side/'t),subst(f,'x,p+'t)));if(g==0,return(\"0\"));"
    "my(n=numerator(g),e=denominator(g),vn=valuation(n,'t),ve=valuation(e,'t));"
    "my(v=vn-ve,c=polcoeff(n,vn,'t)/polcoeff(e,ve,'t));"
    "if(v>0,\"0\",if(v==0,Str(c),if(side||v%2==0,if(c>0,\"Inf\",\"-Inf\"),\"The limit does not exist.\")))};\n";

}  // namespace

TEST(SymbolicOracle, LimitsOfQuotientsAgreeWithGp) {
    Draw d(71);
    CommandLines lines;
    oracle::GpCases cases;
    cases.program = std::string(kBarForm) + kLimitFunction;
    for (int i = 0; i < 300; i++) {
        const std::string e = limitExpression(d);
        std::string point, gpCall;
        switch (d.below(5)) {
        case 0: point = "inf", gpCall = "lm(" + e + ",0,1)"; break;
        case 1: point = "-inf", gpCall = "lm(" + e + ",0,-1)"; break;
        default: {
            point = d.below(4) ? d.pick(kRoots) : std::to_string(d.between(-5, 5));
            gpCall = "lm(" + e + "," + point + ",0)";
        }
        }
        const std::string line = "lim(" + e + ",x," + point + ")";
        cases.add(line, lines.value(line, "result> "), "bar(" + gpCall + ")");
    }
    cases.check();
}

// ---- sums and series ----

namespace {

// A term in n typed as the user would (implicit products, brackets, a leading minus) and
// the same term in gp's syntax.
struct Term {
    std::string typed, gp;
};

Term integerTerm(Draw &d) {
    const int64_t a = d.nonZero(9), b = d.nonZero(9), c = d.between(-9, 9);
    const std::string A = std::to_string(a), B = std::to_string(b), C = std::to_string(c);
    switch (d.below(6)) {
    case 0: return {A + "*n^3" + (b < 0 ? "" : "+") + B + "*n+" + std::to_string(c * c), A + "*n^3+(" + B + ")*n+" +
                                                                                          std::to_string(c * c)};
    case 1: return {"2n^2-n", "2*n^2-n"};
    case 2: return {"(n" + (c < 0 ? "" : std::string("+")) + C + ")^2", "(n+(" + C + "))^2"};
    case 3: return {"n*(n+1)*(n" + (c < 0 ? "" : std::string("+")) + C + ")", "n*(n+1)*(n+(" + C + "))"};
    case 4: return {"1-n^2", "1-n^2"};
    default: return {"-n^3+" + std::to_string(a * a) + "n", "-n^3+" + std::to_string(a * a) + "*n"};
    }
}

Term fractionTerm(Draw &d) {
    const int64_t a = d.between(1, 9), b = d.between(1, 5);
    const std::string A = std::to_string(a), B = std::to_string(b);
    switch (d.below(5)) {
    case 0: return {"1/(n^2+" + A + ")", "1/(n^2+" + A + ")"};
    case 1: return {"(n+" + A + ")/(2n+1)", "(n+" + A + ")/(2*n+1)"};
    case 2: return {"n^3/" + A + "-n", "n^3/" + A + "-n"};
    case 3: return {"1/n^2", "1/n^2"};  // drawn with negative bounds only
    default: return {B + "/(n^2+n+1)", B + "/(n^2+n+1)"};
    }
}

}  // namespace

TEST(SymbolicOracle, SumsAndSeriesOverNegativeIndicesAgreeWithGp) {
    Draw d(72);
    CommandLines decimal, fraction;
    fraction.shown(":mode fraction");
    oracle::GpCases cases;
    cases.program = kBarForm;
    for (int i = 0; i < 150; i++) {
        const int64_t from = d.between(-25, 5), to = from + d.between(-1, 30);
        const std::string range = std::to_string(from) + "," + std::to_string(to);
        const Term t = integerTerm(d);
        const std::string line = "sum(" + t.typed + ",n," + range + ")";
        // the sum of an empty range (to below from) is 0 in both
        cases.add(line, decimal.value(line, ""),
                  "sum(n=" + std::to_string(from) + "," + std::to_string(to) + "," + t.gp + ")");

        const int64_t last = d.between(-12, -1), first = last - d.between(0, 12);
        Term f = fractionTerm(d);
        const std::string fline = "sum(" + f.typed + ",n," + std::to_string(first) + "," + std::to_string(last) + ")";
        cases.add(fline, fraction.value(fline, ""),
                  "bar(sum(n=" + std::to_string(first) + "," + std::to_string(last) + "," + f.gp + "))");
    }
    for (int i = 0; i < 100; i++) {
        const int64_t from = d.between(-8, 2), to = from + d.between(0, 8);
        const Term t = integerTerm(d);
        const std::string line = "printSeries(" + t.typed + ",n," + std::to_string(from) + "," + std::to_string(to) + ")";
        cases.add(line, decimal.value(line, ""),
                  "concat(vector(" + std::to_string(to - from + 1) + ",k,my(n=k-1+(" + std::to_string(from) + "));Str(" +
                      t.gp + ",\",\")))");
    }
    cases.check();
}

// ---- cubic equations ----

namespace {

// A rational number as typed: an integer, n/d, or a decimal when d divides a power of 10
// and the draw asks for one.
std::string typedNumber(const mpq_class &q, bool decimal) {
    if (q.get_den() == 1) return q.get_num().get_str();
    mpz_class scale = 1;
    int digits = 0;
    for (; digits < 6 && mpz_class(scale % q.get_den()) != 0; digits++) scale *= 10;
    if (!decimal || mpz_class(scale % q.get_den()) != 0) return q.get_num().get_str() + "/" + q.get_den().get_str();
    mpz_class n = abs(q.get_num()) * (scale / q.get_den());
    std::string t = n.get_str();
    if (t.size() <= size_t(digits)) t = std::string(size_t(digits) - t.size() + 1, '0') + t;
    t.insert(t.size() - size_t(digits), ".");
    return (q < 0 ? "-" : "") + t;
}

mpq_class drawRational(Draw &d, int64_t bound, bool zero) {
    static const int64_t denominators[] = {1, 1, 2, 3, 4, 5, 8};
    mpq_class q(zero ? d.between(-bound, bound) : d.nonZero(bound), denominators[d.below(7)]);
    q.canonicalize();
    return q;
}

// Coefficients c3..c0 of a cubic: drawn at random, or built from roots so that every road
// of the formula is taken (three rational roots, a root at the shift with q = 0, a cube
// (x-r)^3+c with one cube root 0).
std::vector<mpq_class> drawCubic(Draw &d) {
    const mpq_class k = drawRational(d, 6, false);
    const mpq_class r = drawRational(d, 4, true), m = drawRational(d, 9, true);
    std::vector<mpq_class> c;
    switch (d.below(4)) {
    case 0: {  // k(x-r)(x-s)(x-t)
        const mpq_class s2 = drawRational(d, 4, true), t = drawRational(d, 4, true);
        c = {k, -k * (r + s2 + t), k * (r * s2 + r * t + s2 * t), -k * r * s2 * t};
        break;
    }
    case 1:  // k(x-r)((x-r)^2+m)
        c = {k, -3 * k * r, k * (3 * r * r + m), -k * (r * r * r + m * r)};
        break;
    case 2:  // k((x-r)^3+m)
        c = {k, -3 * k * r, 3 * k * r * r, k * (m - r * r * r)};
        break;
    default: c = {k, drawRational(d, 20, true), drawRational(d, 20, true), drawRational(d, 20, true)};
    }
    return c;
}

// The texts after "\tx1 = ", "\tx2 = " and "\tx3 = ", each cut at " = " into its forms.
std::vector<std::vector<std::string>> shownRoots(const std::string &shown) {
    std::vector<std::vector<std::string>> roots;
    for (const char *name : {"\tx1 = ", "\tx2 = ", "\tx3 = "}) {
        size_t at = shown.find(name);
        if (at == std::string::npos) return {};
        at += std::char_traits<char>::length(name);
        std::string text = shown.substr(at, shown.find('\n', at) - at);
        std::vector<std::string> forms;
        for (size_t cut; (cut = text.find(" = ")) != std::string::npos; text.erase(0, cut + 3))
            forms.push_back(text.substr(0, cut));
        forms.push_back(text);
        roots.push_back(forms);
    }
    return roots;
}

// A root text in gp's syntax: | is /, i and w are I and W, sqrtn is the real cube root of a
// real number (the principal one otherwise), and a product written without "*" gets one.
std::string gpRoot(const std::string &text) {
    std::string t;
    for (size_t k = 0; k < text.size(); k++) {
        if (text.compare(k, 6, "sqrtn(") == 0) {
            t += "cr(";
            k += 5;
            continue;
        }
        char c = text[k] == '|' ? '/' : text[k] == 'i' ? 'I' : text[k] == 'w' ? 'W' : text[k];
        if (!t.empty()) {
            const char p = t.back();
            const bool ends = std::isdigit((unsigned char)p) || p == ')' || p == 'I' || p == 'W';
            const bool starts = c == '(' || std::isalpha((unsigned char)c) ||
                                (std::isdigit((unsigned char)c) && !std::isdigit((unsigned char)p));
            if (ends && starts && !(p == ')' && c == ')')) t += '*';
        }
        t += c;
    }
    return t;
}

// "ok" when every form of every root is a root of the cubic and the first forms are its
// three roots (their monic product is the cubic over its leading coefficient).
const char *const kCubicCheck =
    "default(realprecision,80);W=-1/2+I*sqrt(3)/2;\n"
    "cr(a,n)=if(imag(a)==0&&real(a)<0,-(-real(a))^(1/n),a^(1/n));\n"
    "ck(c,R)={my(f=Pol(c),m=1+vecmax(apply(abs,c)),bad=0);"
    "for(k=1,3,for(j=1,#R[k],if(abs(subst(f,'x,R[k][j]))>10^-40*m*(1+abs(R[k][j]))^3,bad=1)));"
    "my(p=prod(k=1,3,'x-R[k][1])-f/c[1]);for(k=0,2,if(abs(polcoeff(p,k))>10^-40*m,bad=1));"
    "if(bad,Str(\"bad \",R),\"ok\")};\n";

}  // namespace

TEST(SymbolicOracle, CubicRootsWithFractionCoefficientsSatisfyTheirEquation) {
    Draw d(73);
    CommandLines decimal, fraction;
    fraction.shown(":mode fraction");
    oracle::GpCases cases;
    cases.program = kCubicCheck;
    for (int i = 0; i < 250; i++) {
        std::vector<mpq_class> c;
        bool integers = true;
        do {
            c = drawCubic(d);
            integers = true;
            for (const mpq_class &q : c) integers = integers && q.get_den() == 1;
        } while (abs(c[0]) == 1 && integers);
        const char *const powers[] = {"x^3", "x^2", "x", ""};
        std::string typed, gpVector = "[";
        for (size_t k = 0; k < 4; k++) {
            gpVector += (k ? "," : "") + c[k].get_str();
            if (c[k] == 0) continue;
            const std::string t = typedNumber(c[k], d.below(2));
            typed += (t[0] == '-' || typed.empty() ? "" : "+") + (t == "1" && k < 3 ? "" : t == "-1" && k < 3 ? "-" : t) +
                     powers[k];
        }
        gpVector += "]";
        // integer coefficients over a leading one other than 1 are divided in decimals in the
        // numerical mode: only the fraction mode is exact for them
        CommandLines &lines = integers || i % 3 == 0 ? fraction : decimal;
        const std::string line = "solve(" + typed + "==0)";
        const std::string shown = lines.shown(line);
        const std::vector<std::vector<std::string>> roots = shownRoots(shown);
        if (roots.size() != 3) {
            cases.add(line, shown, "\"three roots\"");
            continue;
        }
        std::string gpRoots = "[";
        for (size_t k = 0; k < 3; k++) {
            gpRoots += k ? ",[" : "[";
            for (size_t j = 0; j < roots[k].size(); j++) gpRoots += (j ? "," : "") + gpRoot(roots[k][j]);
            gpRoots += "]";
        }
        gpRoots += "]";
        cases.add(line + "\n" + shown, "ok", "ck(" + gpVector + "," + gpRoots + ")");
    }
    cases.check();
}

// ---- the polynomial commands on products and powers ----

namespace {

// A factor in x: a x + b or a x^2 + b x + c with small integer or fraction coefficients,
// typed and in gp's syntax.
Term linearOrQuadratic(Draw &d) {
    const mpq_class a = drawRational(d, 4, false), b = drawRational(d, 5, true), c = drawRational(d, 5, true);
    const auto signed_ = [](const mpq_class &q) { return (q < 0 ? "" : "+") + typedNumber(q, false); };
    if (d.below(2)) return {typedNumber(a, false) + "x" + signed_(b), "(" + a.get_str() + ")*x+(" + b.get_str() + ")"};
    return {typedNumber(a, false) + "x^2" + signed_(b) + "x" + signed_(c),
            "(" + a.get_str() + ")*x^2+(" + b.get_str() + ")*x+(" + c.get_str() + ")"};
}

// A product of powers of such factors, now and then plus another one.
Term productOfPowers(Draw &d, const Term &shared) {
    Term t{"(" + shared.typed + ")^" + std::to_string(d.between(1, 4)), "(" + shared.gp + ")^0"};
    t.gp = "(" + shared.gp + ")^" + t.typed.substr(t.typed.rfind('^') + 1);
    for (int64_t k = d.below(3); k > 0; k--) {
        const Term f = linearOrQuadratic(d);
        const std::string e = std::to_string(d.between(1, 3));
        t.typed += "*(" + f.typed + ")^" + e;
        t.gp += "*(" + f.gp + ")^" + e;
    }
    return t;
}

// gp's polynomial in the engine's two notations: the normal form (x^2-1x^1+1|2) and the
// display form (x^2-x+1|2).
const char *const kPolynomialForms =
    "ef(p)={if(p==0,return(\"0\"));my(s=\"\");forstep(e=poldegree(p),0,-1,my(c=polcoeff(p,e));if(c==0,next);"
    "if(s!=\"\"&&c>0,s=concat(s,\"+\"));s=concat(s,if(e==0,bar(c),if(c==1,Str(\"x^\",e),Str(bar(c),\"x^\",e)))));s};\n"
    "df(p)={if(p==0,return(\"0\"));my(s=\"\");forstep(e=poldegree(p),0,-1,my(c=polcoeff(p,e));if(c==0,next);"
    "if(s!=\"\"&&c>0,s=concat(s,\"+\"));my(v=if(e==1,\"x\",Str(\"x^\",e)));"
    "s=concat(s,if(e==0,bar(c),if(c==1,v,if(c==-1,concat(\"-\",v),concat(bar(c),v))))));s};\n";

}  // namespace

TEST(SymbolicOracle, PolynomialCommandsReadProductsAndPowers) {
    Draw d(74);
    CommandLines lines;
    oracle::GpCases cases;
    cases.program = std::string(kBarForm) + kPolynomialForms;
    for (int i = 0; i < 150; i++) {
        const Term shared = linearOrQuadratic(d);
        const Term a = productOfPowers(d, shared), b = productOfPowers(d, shared);
        const Term sum{a.typed + "+" + b.typed, a.gp + "+" + b.gp};
        cases.add("simplify " + sum.typed, lines.value("simplify(" + sum.typed + ")", "out> "), "ef(" + sum.gp + ")");
        cases.add("deg " + sum.typed, lines.value("deg(" + sum.typed + ")", "out> "), "poldegree(" + sum.gp + ")");
        const std::string line = "Gcd(" + a.typed + "," + b.typed + ")";
        cases.add(line, lines.value(line, ""), "df(gcd(" + a.gp + "," + b.gp + "))");
    }
    cases.check();
}

namespace {

// The registry of polynomial variables as a test found it, back when the test ends.
struct SavedRegistry {
    decltype(session().poly_vars) vars = session().poly_vars;
    decltype(session().poly_varnames) names = session().poly_varnames;
    decltype(session().poly_internal_names) internal = session().poly_internal_names;
    ~SavedRegistry() {
        session().poly_vars = vars;
        session().poly_varnames = names;
        session().poly_internal_names = internal;
    }
};

}  // namespace

// With y declared, deg is the degree in x and y together.
TEST(SymbolicOracle, DegreeInDeclaredNamesAgreesWithGp) {
    const SavedRegistry saved;
    {
        Draw d(75);
        CommandLines lines;
        lines.shown("symbol(y)");
        oracle::GpCases cases;
        for (int i = 0; i < 100; i++) {
            std::string typed, gp;
            for (int64_t k = d.between(1, 3); k > 0; k--) {
                const std::string c = std::to_string(d.nonZero(7)), ex = std::to_string(d.between(0, 4)),
                                  ey = std::to_string(d.between(0, 4)), e = std::to_string(d.between(1, 3));
                typed += (typed.empty() ? "" : "+") + ("(" + c + "*x^" + ex + "*y^" + ey + "+x-y)^" + e);
                gp += "+(" + c + "*x^" + ex + "*y^" + ey + "+x-y)^" + e;
            }
            cases.add("deg " + typed, lines.value("deg(" + typed + ")", "out> "),
                      "poldegree(subst(subst(" + gp + ",x,'t*x),y,'t*y),'t)");
        }
        cases.check();
    }
}

// ---- polynomials in several variables ----

namespace {

// A polynomial in x and y (and z) with small integer coefficients, typed with "*" and read
// the same by gp; its terms of distinct powers, so that it is never zero.
std::string polynomialInXY(Draw &d, int64_t terms, int64_t degree, bool withZ = false) {
    std::string text;
    std::vector<std::array<int64_t, 3>> used;
    for (int64_t k = 0; k < terms; k++) {
        const int64_t c = d.nonZero(5), ex = d.between(0, degree), ey = d.between(0, degree),
                      ez = withZ ? d.between(0, degree) : 0;
        if (std::find(used.begin(), used.end(), std::array{ex, ey, ez}) != used.end()) continue;
        used.push_back({ex, ey, ez});
        text += (c < 0 ? "-" : text.empty() ? "" : "+") + std::to_string(c < 0 ? -c : c);
        if (ex > 0) text += "*x^" + std::to_string(ex);
        if (ey > 0) text += "*y^" + std::to_string(ey);
        if (ez > 0) text += "*z^" + std::to_string(ez);
    }
    return text;
}

// An answer in the engine's text (6x^3y^2-1|3y, or a quotient (p)/(q) of the one-variable
// road) as gp reads it: a "*" before each variable that follows a number, a variable or a
// bracket, and "/" for the bar; an answer that is no such text (a refusal) is a string gp
// prints back.
std::string gpPolynomial(const std::string &answer) {
    if (answer.find_first_not_of("0123456789xyz^|+-()/") != std::string::npos || answer.empty())
        return "\"" + answer + "\"";
    std::string text;
    for (char c : answer) {
        if ((c == 'x' || c == 'y' || c == 'z') && !text.empty() && (std::isalnum(uint8_t(text.back())) || text.back() == ')'))
            text += '*';
        text += c == '|' ? '/' : c;
    }
    return text;
}

// gp's gcd with the sign this system gives it: the leading coefficient, x's powers weighing
// most and then y's, positive; and whether a quotient is a polynomial (gp keeps x/y^2 as a
// polynomial in x whose coefficient is a quotient in y).
const char *const kSignedGcd = "lc(p)=while(type(p)==\"t_POL\",p=pollead(p));p;\n"
                               "sg(p)=if(lc(p)<0,-p,p);\n"
                               "same(a,b)=if(type(a)==\"t_STR\",a,a==b);\n"
                               "isp(q)={if(type(q)==\"t_RFRAC\",0,type(q)==\"t_POL\","
                               "prod(i=0,poldegree(q),isp(polcoeff(q,i))),1)};\n";

}  // namespace

// After symbol(y,z): powers typed in every mode (the numerical mode's once had a coefficient
// that was a product of two sums), the gcd of products sharing a factor (it divided by a
// leading term that did not cancel), and quotients exact or refused, against gp.
TEST(SymbolicOracle, SeveralVariablesAgreeWithGp) {
    const SavedRegistry saved;
    {
        Draw d(76);
        CommandLines lines;
        lines.shown("symbol(y,z)");
        oracle::GpCases cases;
        cases.program = kSignedGcd;
        const char *const modes[] = {":mode numerical", ":mode fraction", ":mode polyn"};
        for (int i = 0; i < 90; i++) {
            lines.shown(modes[i % 3]);
            // (a y^3 the terms cannot cancel: a power of a number is the script's to answer)
            const std::string rest = polynomialInXY(d, d.between(1, 3), 2), n = std::to_string(d.between(2, 6));
            const std::string base = "y^3" + std::string(rest[0] == '-' ? "" : "+") + rest;
            const std::string power = "(" + base + ")^" + n;
            cases.add(modes[i % 3] + std::string(" ") + power, "1",
                      "same(" + gpPolynomial(lines.value(power, "out> ")) + "," + power + ")");
        }
        lines.shown(":mode polyn");
        for (int i = 0; i < 80; i++) {
            // in x, y and z now and then, powers of the shared factor among them: dense gcds
            const bool z = i % 4 == 3;
            const std::string e = std::to_string(d.between(1, z ? 3 : 2));
            const std::string g = "(" + polynomialInXY(d, d.between(1, 4), 2, z) + ")^" + e,
                              p = polynomialInXY(d, d.between(1, 3), 2, z), q = polynomialInXY(d, d.between(1, 3), 2, z);
            const std::string a = "(" + g + ")*(" + p + ")", b = "(" + g + ")*(" + q + ")";
            const std::string gcd = "Gcd(" + a + "," + b + ")";
            cases.add(gcd, "1", "same(" + gpPolynomial(lines.value(gcd, "")) + ",sg(gcd(" + a + "," + b + ")))");
            // a quotient by a factor is the other factor; by a polynomial that does not divide it,
            // refused where gp's quotient is no polynomial
            const std::string exact = a + "/(" + g + ")";
            cases.add(exact, "1", "same(" + gpPolynomial(lines.value(exact, "out> ")) + "," + exact + ")");
            const std::string other = "(" + p + ")/(" + q + ")";
            const std::string shown = lines.value(other, "out> ");
            if (shown.find("does not divide") != std::string::npos)
                cases.add(other + " " + shown, "0", "isp(" + other + ")");
            else
                cases.add(other, "1", "same(" + gpPolynomial(shown) + "," + other + ")");
        }
        // operands of high degree, coprime in the variable the gcd is taken in but for a common
        // factor in the others
        const std::vector<std::pair<std::string, std::string>> high = {
            {"(y^2+1)*(x^300+y+1)", "(y^2+1)*(x^299*y+2)"},
            {"(z-y)*(x^200*z+y^150-1)", "(y-z)*(x^199*y+z^120+3)"},
        };
        for (const auto &[a, b] : high) {
            const std::string gcd = "Gcd(" + a + "," + b + ")";
            cases.add(gcd, "1", "same(" + gpPolynomial(lines.value(gcd, "")) + ",sg(gcd(" + a + "," + b + ")))");
        }
        cases.check();
    }
}

// Operands of high degree and few terms: Gcd and div typed, and quotients reduced in polynomial
// mode, whose Euclidean remainders fill in where the operands' gcd and cofactors stay short.
// A reduced quotient is checked for its value: its numerator and denominator carry the number
// of the last Euclidean remainder, which gp's lowest terms do not.
namespace {

// A Gaussian rational as typed, (3-2i), 2i, (1/2)*i, 5, and as gp writes it.
Term gaussian(Draw &d) {
    const int64_t re = d.between(-4, 4), im = d.nonZero(4), den = d.between(1, 3);
    switch (d.below(4)) {
    case 0:
        return {std::to_string(d.nonZero(9)), "0"};  // gp text set below
    case 1:
        return {std::to_string(im) + "i", std::to_string(im) + "*I"};
    case 2:
        return {"(" + std::to_string(im) + "/" + std::to_string(den) + ")*i",
                "(" + std::to_string(im) + "/" + std::to_string(den) + ")*I"};
    default:
        return {"(" + std::to_string(re) + (im < 0 ? "" : "+") + std::to_string(im) + "i)",
                "(" + std::to_string(re) + (im < 0 ? "" : "+") + std::to_string(im) + "*I)"};
    }
}

// A polynomial factor of up to three terms with such coefficients.
Term gaussianFactor(Draw &d) {
    Term f{"", ""};
    for (int64_t k = d.between(1, 3); k > 0; k--) {
        Term c = gaussian(d);
        if (c.gp == "0") c.gp = c.typed;
        const int64_t e = d.below(4);
        const std::string power = e == 0 ? "" : e == 1 ? "*x" : "*x^" + std::to_string(e);
        // a term that opens with its sign follows without "+" (a line refuses "+-")
        const std::string join = f.typed.empty() || c.typed[0] == '-' ? "" : "+";
        f.typed += join + c.typed + power;
        f.gp += join + c.gp + power;
    }
    return {"(" + f.typed + ")", "(" + f.gp + ")"};
}

// The engine's polynomial text in gp's syntax: 1|2 is 1/2, i is I, and products are written
// ((1+i)x^1 is (1+I)*x^1, 3|2ix is 3/2*I*x).
std::string gpSyntax(const std::string &text) {
    std::string out;
    for (char c : text) {
        const char before = out.empty() ? '\0' : out.back();
        const bool factorBefore = std::isdigit(static_cast<unsigned char>(before)) || before == ')' || before == 'I';
        if (c == '|') out += '/';
        else if (c == 'i') out += factorBefore ? "*I" : "I";
        else if ((c == 'x' || c == 'y' || c == '(') && (factorBefore || before == 'x' || before == 'y'))
            out += std::string("*") + c;
        else out += c;
    }
    return out;
}

}  // namespace

// Polynomials with complex coefficients, typed in polynomial mode and to the commands: each
// answer, read as gp reads it, is the polynomial gp computes (their texts had been read back
// as other polynomials: (1+i)*x+1 was ix+2).
TEST(SymbolicOracle, ComplexCoefficientsAgreeWithGp) {
    Draw d(91);
    CommandLines lines;
    oracle::GpCases cases;
    struct Line {
        std::string typed, gp, head = "out> ";
    };
    std::vector<Line> polynLines, commandLines;
    for (int i = 0; i < 40; i++) {
        const Term a = gaussianFactor(d), b = gaussianFactor(d), c = gaussianFactor(d);
        const char *const ops[] = {"*", "+", "-"};
        const std::string op = ops[d.below(3)];
        const std::string typed = a.typed + "*" + b.typed + op + c.typed, gp = a.gp + "*" + b.gp + op + c.gp;
        polynLines.push_back({typed, gp});
        switch (d.below(4)) {
        case 0:
            commandLines.push_back({"simplify(" + typed + ")", gp});
            break;
        case 1:
            commandLines.push_back({"integrate(" + typed + ")", "intformal(" + gp + ")"});
            break;
        case 2: {
            // a divisor that is never the zero polynomial; the exact quotient follows a line end
            Term r = gaussian(d);
            if (r.gp == "0") r.gp = r.typed;
            const std::string divisor = "(x" + std::string(r.typed[0] == '-' ? "" : "+") + r.typed + ")";
            commandLines.push_back({"div(" + a.typed + "*" + divisor + "," + divisor + ")", a.gp, "\n"});
            break;
        }
        default:
            commandLines.push_back({"monic_polyn(" + typed + ")", "(" + gp + ")/pollead(" + gp + ")"});
            break;
        }
    }
    auto check = [&](const Line &l, const std::string &shown) {
        cases.add(l.typed + " -> " + shown, "1", "(" + gpSyntax(shown) + ")-(" + l.gp + ")==0");
    };
    for (const Line &l : commandLines) check(l, lines.value(l.typed, l.head));
    lines.shown(":mode polyn");
    for (const Line &l : polynLines) check(l, lines.value(l.typed, l.head));
    // the same coefficients in two declared names
    const SavedRegistry saved;
    lines.shown("symbol(y)");
    for (int i = 0; i < 20; i++) {
        const Term a = gaussianFactor(d), b = gaussianFactor(d), c = gaussian(d);
        const std::string cGp = c.gp == "0" ? c.typed : c.gp;
        const std::string join = c.typed[0] == '-' ? "" : "+";
        const Line l{a.typed + "*" + b.typed + join + c.typed + "*y*x", a.gp + "*" + b.gp + join + cGp + "*y*x"};
        check(l, lines.value(l.typed, l.head));
    }
    cases.check();
}

TEST(SymbolicOracle, SparseOperandsOfHighDegreeAgreeWithGp) {
    CommandLines lines;
    oracle::GpCases cases;
    cases.program = std::string(kBarForm) + kPolynomialForms + kSignedGcd;
    const std::vector<std::vector<std::string>> gcds = {
        {"x^3000-1", "x^2000-1"},
        {"(x^6000+3)*(x^4500-x+1)", "(x^6000+3)*(x^2999+2)"},
        {"(x^3000+3*x^7-2)*(x^4500-x+1)", "(x^3000+3*x^7-2)*(x^2999+2*x^4+3)"},
        {"(-4*x^3000+6)*(x^2000-x+1)", "(2*x^3000-3)*(x^1999+5)"},
        {"(x^4000+1)*(x^3+2)", "(x^4000+1)*(x^2-5)", "(x^4000+1)*(x^7-x+1)"},
        {"0", "(x^3000-1)*(x+2)"},
        {"6", "(x^3000-1)*(x+2)"},
        {"6", "4*x^3000-2"},
        {"x^12000-1", "x^8000-1"},
    };
    for (const std::vector<std::string> &operands : gcds) {
        std::string typed, gp;
        for (const std::string &o : operands) {
            typed += (typed.empty() ? "" : ",") + o;
            gp = gp.empty() ? o : "gcd(" + gp + "," + o + ")";
        }
        const std::string line = "Gcd(" + typed + ")";
        cases.add(line, lines.value(line, ""), "df(sg(" + gp + "))");
    }
    const std::vector<std::pair<std::string, std::string>> divisions = {
        {"x^16000-1", "x^8000+x+1"},
        {"x^16000-1", "3*x^8000+x+1"},
        {"-5*x^12000+x^7-2", "x^6000-2*x^3+1"},
        {"x^4000-1", "x^3+x+1"},
        // divisors of few terms whose leading coefficient is not 1: quotients of fractions
        {"x^4000-1", "2*x^3+x+1"},
        {"-18*x^2500-15*x^1465+7", "-2*x^7-9*x^5+1"},
        {"3*x^3000+x-7", "6*x^5-x^2+1"},
        {"x^2000/3-5/7", "2*x^3+x/5+1"},
        {"x^1500-x^700+2", "2018*x^15+26*x^12-5*x-24"},
    };
    for (const auto &[a, b] : divisions) {
        const std::string line = "div(" + a + "," + b + ")";
        cases.add(line + " quotient", lines.value(line, "q(x) = "), "df(divrem(" + a + "," + b + ")[1])");
        cases.add(line + " remainder", lines.value(line, "r(x) = "), "df(divrem(" + a + "," + b + ")[2])");
    }
    lines.shown(":mode polyn");
    const std::vector<std::string> quotients = {
        "((x^2000+3)*(x^1500-x+1))/((x^2000+3)*(x^999+2))",
        "(x^3000-1)/(x^2000-1)",
        "((x^400+3*x^7-2)*(x^600-x+1))/((x^400+3*x^7-2)*(x^399+2*x^4+3))",
        "((x^1000+3*x^7-2)*(x^1500-x+1))/((x^1000+3*x^7-2)*(x^999+2*x^4+3))",
        "(x^1500-x+1)/(x^999+2*x^4+3)",
        "(x^1800-x+1)/(x^1199+2*x^4+3)",
        "(x^3000-x+1)/(x^1999+2*x^4+3)",
        "((x^3000+3*x^7-2)*(x^4500-x+1))/((x^3000+3*x^7-2)*(x^2999+2*x^4+3))",
        "(x^1800-x+1)*(1/(x^1199+2*x^4+3))",
        "(x^60+2*x^41-3*x^17+5)/(2*x^50-x^33+7*x^2-1)",
        "((x^40-1/3)*(x^3+2))/((x^40-1/3)*(5*x^2-1/7))",
        "((-3*x^3000+1)*(x^20+2))/((6*x^3000-2)*(x^15-7))",
        "((x^3000-1)/3)/((x^2000-1)/5)",
        "((x^2500+1)*(x^3+2))/(x^2500+1)",
        "(x^2500+1)/((x^2500+1)*(x^3+2))",
        "(x^3000-1)/5",
        "6/(2*x^2000+4)",
        "((x+1)*(x^2+2))/((x+1)*(x^2-3))",
    };
    for (const std::string &q : quotients)
        cases.add(q, "1", "same(" + gpPolynomial(lines.value(q, "out> ")) + "," + q + ")");
    cases.check();
}

// ---- constants of polynomials, and powers of letters in fraction mode ----

namespace {

// A rational number typed as an integer, n/d or a decimal, in brackets, and in gp's syntax.
Term bracketedNumber(Draw &d, int64_t bound) {
    const mpq_class q = drawRational(d, bound, false);
    return {"(" + typedNumber(q, d.below(2)) + ")", "(" + q.get_str() + ")"};
}

// A constant of powers and products of such numbers: (2/3)^2*(0.5), 2^70/(3).
Term constantTerm(Draw &d) {
    Term t = bracketedNumber(d, 9);
    const std::string e = std::to_string(d.between(0, 4));
    t = {t.typed + "^" + e, t.gp + "^" + e};
    const Term f = bracketedNumber(d, 9);
    const char op = d.below(2) ? '*' : '/';
    if (d.below(5) == 0) t = {"2^" + std::to_string(d.between(60, 90)), "2^0"}, t.gp = t.typed;
    return {t.typed + op + f.typed, t.gp + op + f.gp};
}

// An engine text of fraction mode as gp reads it: the bar is gp's "/" (a sum beside a bar comes
// in brackets, so the bar's own binding needs none).
std::string gpFractionText(const std::string &answer) {
    std::string text = answer;
    std::replace(text.begin(), text.end(), '|', '/');
    return text;
}

// A base with letters: a monomial, a product with a second name, a sum, a quotient of a sum, or
// a negated sum; the coefficients integers, fractions or decimals.
Term letterBase(Draw &d) {
    const Term a = bracketedNumber(d, 9), b = bracketedNumber(d, 9), c = bracketedNumber(d, 5);
    const std::string k = std::to_string(d.between(1, 3));
    switch (d.below(5)) {
    case 0: return {a.typed + "*x^" + k, a.gp + "*x^" + k};
    case 1: return {a.typed + "*x*y^" + k, a.gp + "*x*y^" + k};
    case 2: return {a.typed + "*x^" + k + "+" + b.typed, a.gp + "*x^" + k + "+" + b.gp};
    case 3:
        return {"(" + a.typed + "*x+" + b.typed + ")/" + c.typed, "(" + a.gp + "*x+" + b.gp + ")/" + c.gp};
    default: return {"-(x+" + b.typed + ")", "-(x+" + b.gp + ")"};
    }
}

}  // namespace

// A constant inside a polynomial's text is exact as its coefficients are: simplify((1/3)^2) was
// the decimal 0.11111111 made the fraction 11111111|100000000, and so were the constant sides of
// a limit. In fraction mode a power of a text with letters takes its base whole ((3*x^2)^3 was
// 3*x^8, (a*b)^c a*b^c), a coefficient of several digits is one factor (10x^2 is 10 times x^2),
// and an expanded sum beside a bar or a sign is bracketed. Each answer is checked by its value.
TEST(SymbolicOracle, ConstantsAndPowersOfLettersAreExact) {
    Draw d(77);
    CommandLines lines, fraction;
    fraction.shown(":mode fraction");
    oracle::GpCases cases;
    cases.program = std::string(kBarForm) + kPolynomialForms;
    for (int i = 0; i < 120; i++) {
        const Term c = constantTerm(d), k = constantTerm(d);
        const std::string e = std::to_string(d.between(1, 4));
        const std::string p = c.typed + "*x^" + e + "+" + k.typed, gp = c.gp + "*x^" + e + "+" + k.gp;
        cases.add("simplify " + p, lines.value("simplify(" + p + ")", "out> "), "ef(" + gp + ")");
        cases.add("simplify " + c.typed, lines.value("simplify(" + c.typed + ")", "out> "),
                  "bar(" + c.gp + ")");
        cases.add("integrate " + k.typed, lines.value("integrate(" + k.typed + ")", "out> "),
                  "ef(" + k.gp + "*x)");
        const std::string point = std::to_string(d.between(-3, 3));
        const std::string limit = "lim((x-1)/(" + c.typed + "),x," + point + ")";
        cases.add(limit, lines.value(limit, "result> "), "bar((" + point + "-1)/(" + c.gp + "))");
    }
    for (int i = 0; i < 150; i++) {
        const Term base = letterBase(d);
        const std::string e = std::to_string(d.between(1, 4));
        const std::string line = "(" + base.typed + ")^" + e;
        const std::string shown = fraction.value(line, "out> ");
        cases.add(":mode fraction " + line + " -> " + shown, "1",
                  "iferr((" + gpFractionText(shown) + ")==(" + base.gp + ")^" + e + ",E,0)");
    }
    cases.check();
}
