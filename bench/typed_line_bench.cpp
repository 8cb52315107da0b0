// Lines typed at the terminal, through the whole interpreter in this process as the window
// hands them over: the line entry, classification, the answer and its hand-back.
// bench/compare-gp times gp reading the short lines beside them, and the linear program beside
// the time it should stay under.
#include <benchmark/benchmark.h>

#include <string>

#include "Calculator.h"
#include "entry/line_entry.h"
#include "operands.h"
#include "polynomial/polynomial.h"
#include "realfn/real_elementary.h"
#include "short_lines.h"

namespace {

// The line typed again and again into one calculator; its last answer.
std::string typedAnswer(benchmark::State &state, const std::string &line) {
    Calculator calculator;
    calculator.setOperatorChars();
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    return answer;
}

void typeLines(benchmark::State &state, const std::string &line, const std::string &expected) {
    const std::string answer = typedAnswer(state, line);
    if (answer != expected) state.SkipWithError(("wrong answer: " + answer).c_str());
}

// An expression the script attempt answers.
void BM_TypedLineProduct(benchmark::State &state) {
    typeLines(state, "12345*6789", "83810205\n>> ");
}
BENCHMARK(BM_TypedLineProduct);

// The short lines of every kind (short_lines.h) typed one after another into one calculator, as
// a session types them: one iteration types the list once (bench/compare-gp times gp's eval and
// Str of the same values beside it).
void BM_TypedShortLines(benchmark::State &state) {
    Calculator calculator;
    calculator.setOperatorChars();
    bool right = true;
    for (auto _ : state)
        for (const ShortLine &line : kShortLines) {
            const std::string answer = answerInputLine(std::string(line.line), calculator);
            right = right && answer == line.answer;
        }
    if (!right) state.SkipWithError("a line was not answered as listed");
    state.counters["lines"] = benchmark::Counter(double(state.iterations() * kShortLines.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TypedShortLines)->Unit(benchmark::kMicrosecond);

// A call that no script knows, answered by its command handler.
void BM_TypedLineHandlerCall(benchmark::State &state) {
    typeLines(state, "lcm(12,18)", "36\n\n------------------------\n\n>> ");
}
BENCHMARK(BM_TypedLineHandlerCall);

// A sum of calls of a function the calculator does not know: each step writes the sum so far
// as a text, whose length grows with the terms; the whole line takes time linear in them.
void BM_TypedLineUncomputedCalls(benchmark::State &state) {
    const auto terms = size_t(state.range(0));
    std::string line = "abs(-1)";
    for (size_t k = 1; k < terms; k++) line += "+abs(-1)";
    const std::string answer = typedAnswer(state, line);
    if (answer.rfind("\nout> " + std::string(terms - 1, '('), 0) != 0) state.SkipWithError("not the written sum");
}
BENCHMARK(BM_TypedLineUncomputedCalls)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// The linear program of operands.h typed in fraction mode: the simplex with every tableau
// printed, 1.2 MB of answer handed back.
void BM_TypedLineProgram(benchmark::State &state) {
    Calculator calculator;
    calculator.setOperatorChars();
    answerInputLine(":mode fraction", calculator);
    const std::string line = "max z=" + BenchProgram().engineText();
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.find("====== END ======") == std::string::npos) state.SkipWithError("no solution in the answer");
}
BENCHMARK(BM_TypedLineProgram)->Unit(benchmark::kMillisecond);

// A sum of m fractions typed in fraction mode, 1/2+2/3+...+m/(m+1): at m = 125 the line's own
// steps weigh as much as the arithmetic on the growing sum.
void BM_TypedLineFractionSum(benchmark::State &state) {
    Calculator calculator;
    calculator.setOperatorChars();
    answerInputLine(":mode fraction", calculator);
    std::string line;
    for (int64_t k = 1; k <= state.range(0); k++)
        line += (k > 1 ? "+" : "") + std::to_string(k) + "/" + std::to_string(k + 1);
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.find('|') == std::string::npos) state.SkipWithError(("no fraction: " + answer).c_str());
}
BENCHMARK(BM_TypedLineFractionSum)->Arg(125)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// solve's search over n values of x, -n/2 to n/2 - 1: x^4-5*x^2+4 is 0 at -2, -1, 1 and 2
// (bench/compare-gp times gp's select over the same values).
void BM_TypedLineSolveSearch(benchmark::State &state) {
    const int64_t half = state.range(0) / 2;
    const std::string answer = typedAnswer(
        state, "solve(x^4-5*x^2+4==0,x," + std::to_string(-half) + "," + std::to_string(half) + ")");
    if (answer.find("ans>> x=-2\nans>> x=-1\nans>> x=1\nans>> x=2\n") == std::string::npos)
        state.SkipWithError(("not the four roots: " + answer.substr(0, 200)).c_str());
}
BENCHMARK(BM_TypedLineSolveSearch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The search of the help text: x^340 mod 341 is 1 for the x below 341 coprime to it.
void BM_TypedLineSolveModularSearch(benchmark::State &state) {
    const std::string answer = typedAnswer(state, "solve(x^(341-1)mod341==1,x,1,340)");
    if (answer.find("ans>> x=1\nans>> x=2\n") == std::string::npos) state.SkipWithError(answer.substr(0, 200).c_str());
}
BENCHMARK(BM_TypedLineSolveModularSearch)->Unit(benchmark::kMicrosecond);

// A chain of products typed in polynomial mode: (x+1)*(x+1)*... with n factors. The answer is
// the expanded (x+1)^n, checked by its first terms.
void BM_TypedLinePolynChain(benchmark::State &state) {
    const int64_t n = state.range(0);
    Calculator calculator;
    calculator.setOperatorChars();
    answerInputLine(":mode polyn", calculator);
    const std::string line = BenchPolynomials::chain(int(n));
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    const std::string start =
        "\nout> x^" + std::to_string(n) + "+" + std::to_string(n) + "x^" + std::to_string(n - 1);
    if (answer.compare(0, start.size(), start) != 0)
        state.SkipWithError(("wrong answer: " + answer.substr(0, 80)).c_str());
}
BENCHMARK(BM_TypedLinePolynChain)->Arg(100)->Arg(200)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

// Lines typed in polynomial mode whose answers are checked by their first characters.
void typePolynomialLines(benchmark::State &state, const std::string &line, const std::string &start) {
    Calculator calculator;
    calculator.setOperatorChars();
    answerInputLine(":mode polyn", calculator);
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.compare(0, start.size(), start) != 0)
        state.SkipWithError(("wrong answer: " + answer.substr(0, 80)).c_str());
}

// Two dense polynomials of degree n typed whole and added (range 1 = 0) or multiplied (1), as
// text that gp reads too: the line's terms are read as a chain of sums.
void BM_TypedLinePolynSumProduct(benchmark::State &state) {
    const int n = int(state.range(0));
    const std::string op = state.range(1) ? "*" : "+";
    const std::string line = "(" + BenchPolynomials::patterned(n, 3, 1, "*") + ")" + op + "(" +
                             BenchPolynomials::patterned(n, 5, 2, "*") + ")";
    typePolynomialLines(state, line, "\nout> ");
}
BENCHMARK(BM_TypedLinePolynSumProduct)
    ->ArgsProduct({{1000, 2000, 4000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// One dense polynomial of degree n typed alone.
void BM_TypedLinePolynText(benchmark::State &state) {
    typePolynomialLines(state, BenchPolynomials::patterned(int(state.range(0)), 3, 1, "*"), "\nout> ");
}
BENCHMARK(BM_TypedLinePolynText)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The same in x_1 once names are registered (a linear program registers its own), where the
// lines go to polynomials in several variables.
void BM_TypedLineMultiPolynText(benchmark::State &state) {
    Calculator calculator;
    calculator.setOperatorChars();
    answerInputLine("max z=x_1,x_1<=1;", calculator);
    answerInputLine(":mode polyn", calculator);
    std::string line = BenchPolynomials::patterned(int(state.range(0)), 3, 1, "*");
    for (size_t at = 0; (at = line.find('x', at)) != std::string::npos; at += 3) line.replace(at, 1, "x_1");
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.find("\nout> ") == std::string::npos) state.SkipWithError(("wrong answer: " + answer.substr(0, 80)).c_str());
}
BENCHMARK(BM_TypedLineMultiPolynText)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// div(a, b) typed: a of degree 2n and b of degree n, small coefficients (b's leading one is
// not 1, so the quotient's denominators grow); or with range 1 = 1, (x+1)^(2n) by (x+1)^n,
// and with n = 0, (x+1)^8000 by x+1: long coefficients. The line is typed once before the
// timing: the first long product of a process builds the tables of its transform (0.4 s for
// the longest here), which a line of one iteration would count whole, as gp's loop does not.
void BM_TypedLineDiv(benchmark::State &state) {
    const int n = int(state.range(0));
    const std::string line = state.range(1) == 0 ? "div(" + BenchPolynomials::patterned(2 * n, 3, 1) + "," +
                                                       BenchPolynomials::patterned(n, 5, 2) + ")"
                             : n == 0 ? "div((x+1)^8000,x+1)"
                                      : "div((x+1)^" + std::to_string(2 * n) + ",(x+1)^" + std::to_string(n) + ")";
    {
        Calculator warm;
        warm.setOperatorChars();
        answerInputLine(line, warm);
    }
    const std::string answer = typedAnswer(state, line);
    if (answer.find(state.range(1) == 0 ? "remainder> r(x) = " : "\nx^") == std::string::npos)
        state.SkipWithError(("wrong answer: " + answer.substr(0, 80)).c_str());
}
BENCHMARK(BM_TypedLineDiv)
    ->ArgsProduct({{125, 250, 500, 1000, 2000}, {0}})
    ->Args({1000, 1})
    ->Args({2000, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

// Gcd of two coprime polynomials of degree n typed as one line: the answer is 1.
void BM_TypedLineGcdCoprime(benchmark::State &state) {
    const int n = int(state.range(0));
    const std::string a = BenchPolynomials::patterned(n, 3, 1), b = BenchPolynomials::patterned(n, 5, 2);
    typeLines(state, "Gcd(" + a + "," + b + ")", "1\n------------------------\n\n>> ");
}
BENCHMARK(BM_TypedLineGcdCoprime)->Arg(100)->Arg(150)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// Gcd of two polynomials of degree n with a common factor of degree 50 (f g and f h of
// BenchPolynomials): the answer is f made primitive with a positive leading coefficient.
void BM_TypedLineGcdCommon(benchmark::State &state) {
    const int n = int(state.range(0));
    auto product = [](const std::string &a, const std::string &b) {
        bool ok = false;
        TermList x(polyn_parse(a, ok)), y(polyn_parse(b, ok));
        TermList nx(polyn_normalize(x.get())), ny(polyn_normalize(y.get()));
        TermList p(polyn_multiply_normalized(nx.get(), ny.get()));
        return polyn_to_string(p.get());
    };
    const std::string f = BenchPolynomials::patterned(50, 3, 1);
    const std::string line = "Gcd(" + product(f, BenchPolynomials::patterned(n - 50, 5, 2)) + "," +
                             product(f, BenchPolynomials::patterned(n - 50, 1, 4)) + ")";
    Calculator calculator;
    calculator.setOperatorChars();
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.find("x^50") == std::string::npos)
        state.SkipWithError(("wrong answer: " + answer.substr(0, 80)).c_str());
}
BENCHMARK(BM_TypedLineGcdCommon)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// The normalised product of two typed polynomials, as text.
std::string productText(const std::string &a, const std::string &b) {
    bool ok = false;
    TermList x(polyn_parse(a, ok)), y(polyn_parse(b, ok));
    TermList nx(polyn_normalize(x.get())), ny(polyn_normalize(y.get()));
    TermList p(polyn_multiply_normalized(nx.get(), ny.get()));
    return polyn_to_string(p.get());
}

// Gcd of f g and f h typed, f, g and h of degree n/2 with three-digit coefficients
// (BenchPolynomials::wide): the answer is f made primitive, of degree n/2.
void BM_TypedLineGcdWide(benchmark::State &state) {
    const int n = int(state.range(0));
    const std::string f = BenchPolynomials::wide(n / 2, 3, 1);
    const std::string line = "Gcd(" + productText(f, BenchPolynomials::wide(n / 2, 5, 2)) + "," +
                             productText(f, BenchPolynomials::wide(n / 2, 1, 4)) + ")";
    const std::string answer = typedAnswer(state, line);
    if (answer.find("x^" + std::to_string(n / 2)) == std::string::npos)
        state.SkipWithError(("wrong answer: " + answer.substr(0, 80)).c_str());
}
BENCHMARK(BM_TypedLineGcdWide)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// div(b q + r, b) typed, b and q of degree n, r of degree n - 1, three-digit coefficients
// (b's leading one -913 at n = 8000, or with range 1 = 1, 1): the answer is q and r.
void BM_TypedLineDivWide(benchmark::State &state) {
    const int n = int(state.range(0));
    const std::string low = BenchPolynomials::wide(n - 1, 5, 2);
    const std::string b = state.range(1) == 0 ? BenchPolynomials::wide(n, 5, 2)
                                              : "x^" + std::to_string(n) + (low[0] == '-' ? "" : "+") + low;
    std::string r = BenchPolynomials::wide(n - 1, 1, 4);
    bool ok = false;
    TermList sum(polyn_parse(productText(b, BenchPolynomials::wide(n, 3, 1)) + (r[0] == '-' ? "" : "+") + r, ok));
    TermList a(polyn_normalize(sum.get()));
    const std::string line = "div(" + polyn_to_string(a.get()) + "," + b + ")";
    {
        Calculator warm;
        warm.setOperatorChars();
        answerInputLine(line, warm);
    }
    const std::string answer = typedAnswer(state, line);
    if (answer.find("remainder> r(x) = ") == std::string::npos)
        state.SkipWithError(("wrong answer: " + answer.substr(0, 80)).c_str());
}
BENCHMARK(BM_TypedLineDivWide)->ArgsProduct({{2000, 8000}, {0, 1}})->Unit(benchmark::kMillisecond);

// Operands of high degree and few terms, typed: Gcd((x^n+3)(x^(3n/4)-x+1),(x^n+3)(x^(n/2-1)+2)),
// and in polynomial mode the quotient of the same products at n = 2000 reduced (range 1),
// whose numerator and denominator carry the number of the last Euclidean remainder.
void BM_TypedLineSparseGcd(benchmark::State &state) {
    const std::string n = std::to_string(state.range(0)), high = std::to_string(3 * state.range(0) / 4),
                      low = std::to_string(state.range(0) / 2 - 1);
    const std::string a = "(x^" + n + "+3)*(x^" + high + "-x+1)", b = "(x^" + n + "+3)*(x^" + low + "+2)";
    const bool quotient = state.range(1) == 1;
    Calculator calculator;
    calculator.setOperatorChars();
    if (quotient) answerInputLine(":mode polyn", calculator);
    const std::string line = quotient ? "(" + a + ")/(" + b + ")" : "Gcd(" + a + "," + b + ")";
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    const std::string expected = quotient ? "x^" + high : "x^" + n + "+3";
    if (answer.find(expected) == std::string::npos || answer.find("Error") != std::string::npos)
        state.SkipWithError(("wrong answer: " + answer.substr(0, 80)).c_str());
}
BENCHMARK(BM_TypedLineSparseGcd)->Args({6000, 0})->Args({12000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

// The quotient of two dense coprime polynomials of degree n typed in polynomial mode (the
// patterned ones of the Gcd rows): reduced by the number its Euclidean remainders end in, of
// thousands of digits at degree 100; from degree 250 on the answer would pass the bounds of
// one result and is refused.
void BM_TypedLineCoprimeQuotient(benchmark::State &state) {
    const int n = int(state.range(0));
    const std::string line = "(" + BenchPolynomials::patterned(n, 3, 1) + ")/(" + BenchPolynomials::patterned(n, 5, 2) + ")";
    typePolynomialLines(state, line, n < 250 ? "\nout> (" : "\nout> Error> The polynomial is too big.");
}
BENCHMARK(BM_TypedLineCoprimeQuotient)->Arg(100)->Arg(250)->Arg(400)->Unit(benchmark::kMillisecond);

// Numbers typed as lines, answered as the terminal shows them: the integer quotient a%b of a
// 2d-digit a by a d-digit b; 2^n; pi() at 16,000 decimals (past the stored ones), again and
// again (its value kept) and as the first call of a process.
void BM_TypedLineQuotient(benchmark::State &state) {
    const size_t d = size_t(state.range(0));
    const std::string answer = typedAnswer(state, randomDigits(2 * d, 11) + "%" + randomDigits(d, 12));
    if (answer.size() < d) state.SkipWithError(("no quotient: " + answer.substr(0, 80)).c_str());
}
BENCHMARK(BM_TypedLineQuotient)->Arg(16000)->Arg(64000)->Arg(256000)->Unit(benchmark::kMillisecond);

void BM_TypedLinePowerOfTwo(benchmark::State &state) {
    const std::string answer = typedAnswer(state, "2^" + std::to_string(state.range(0)));
    if (answer.size() < size_t(state.range(0) / 4)) state.SkipWithError(("no power: " + answer.substr(0, 80)).c_str());
}
BENCHMARK(BM_TypedLinePowerOfTwo)->Arg(100000)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);

void typePi(benchmark::State &state, bool first) {
    Calculator calculator;
    calculator.setOperatorChars();
    answerInputLine("setprecision(" + std::to_string(state.range(0)) + ")", calculator);
    std::string answer;
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            realfn::forgetKeptConstants();
            state.ResumeTiming();
        }
        answer = answerInputLine("pi()", calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.find("3.14159") == std::string::npos) state.SkipWithError(("no pi: " + answer.substr(0, 80)).c_str());
}
void BM_TypedLinePi(benchmark::State &state) { typePi(state, false); }
void BM_TypedLinePiFirstCall(benchmark::State &state) { typePi(state, true); }
BENCHMARK(BM_TypedLinePi)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedLinePiFirstCall)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

// exp(1/3) and 2^(1/3) at 1,000, 10,000 and 100,000 decimals: 1/3 reaches them as the decimal
// 0.333...3 of the line's working digits.
void BM_TypedLineRealFunction(benchmark::State &state) {
    static const char *const lines[][2] = {{"exp(1/3)", "1.395612425086089528628125319602586"},
                                           {"2^(1/3)", "1.259921049894873164767210607278228"},
                                           {"exp(2/7)", "1.330712197447349977303185336578298"},
                                           {"exp(-1/3)", "0.716531310573789250425604096925379"},
                                           {"exp(0.1)", "1.105170918075647624811707826490246"},
                                           {"3^(2/5)", "1.551845573915359674273345135516699"},
                                           {"2^(-1/3)", "0.793700525984099737375852819636154"},
                                           {"sqrtn(5,5)", "1.379729661461214832390063464216017"}};
    const auto &[line, start] = lines[state.range(0)];
    Calculator calculator;
    calculator.setOperatorChars();
    answerInputLine("setprecision(" + std::to_string(state.range(1)) + ")", calculator);
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.rfind(start, 0) != 0 || answer.size() < size_t(state.range(1)))
        state.SkipWithError(("wrong answer: " + answer.substr(0, 80)).c_str());
}
BENCHMARK(BM_TypedLineRealFunction)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {1000, 10000, 100000}})->Unit(benchmark::kMillisecond);

// Commands of long arguments typed: the gcd of two 250,000-digit numbers, a 10^6-digit number in
// hexadecimal, and sqrt(2) at 64,000 decimals (gp reads the same texts and writes its answers).
void BM_TypedLineLongCommand(benchmark::State &state) {
    Calculator calculator;
    calculator.setOperatorChars();
    std::string line;
    switch (state.range(0)) {
    case 0: line = "gcd(" + randomDigits(250000, 21) + "," + randomDigits(250000, 22) + ")"; break;
    case 1: line = "decimal2hex(" + randomDigits(1000000, 23) + ")"; break;
    default:
        answerInputLine("setprecision(64000)", calculator);
        line = "sqrt(2)";
    }
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.empty()) state.SkipWithError("no answer");
}
BENCHMARK(BM_TypedLineLongCommand)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// binom(n, n/2) typed.
void BM_TypedLineBinomial(benchmark::State &state) {
    const int64_t n = state.range(0);
    const std::string answer = typedAnswer(state, "binom(" + std::to_string(n) + "," + std::to_string(n / 2) + ")");
    if (answer.size() < size_t(n) * 3 / 10) state.SkipWithError(("no binomial: " + answer.substr(0, 80)).c_str());
}
BENCHMARK(BM_TypedLineBinomial)->Arg(20000)->Arg(80000)->Arg(320000)->Unit(benchmark::kMillisecond);

// Long lines typed into a fresh calculator, the first of their size in the process (longTypedLine),
// and the same line typed again. bench/compare-gp runs the first in a fresh process each time;
// bench_first_line counts the fresh pages of each.
void typeLongLine(benchmark::State &state, bool again) {
    const std::string line = longTypedLine(state.range(0));
    Calculator calculator;
    calculator.setOperatorChars();
    if (again) answerInputLine(line, calculator);
    std::string answer;
    for (auto _ : state) {
        answer = answerInputLine(line, calculator);
        benchmark::DoNotOptimize(answer.data());
    }
    if (answer.empty()) state.SkipWithError("no answer");
}
void BM_TypedLongLineFirst(benchmark::State &state) { typeLongLine(state, false); }
void BM_TypedLongLineAgain(benchmark::State &state) { typeLongLine(state, true); }
BENCHMARK(BM_TypedLongLineFirst)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedLongLineAgain)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
