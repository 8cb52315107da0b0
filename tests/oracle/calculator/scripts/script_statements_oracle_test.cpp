// Numbers flowing through the script language's statements rather than single operators: loop
// counters that pass 2^31, the machine words' edges (2^48) and 2^63 in for and while loops of
// functions, blocks and globals; comparisons in if conditions between every pair of the domain
// as literals, locals, computed words and decimal texts; zeros written with a sign; truncated
// quotients and non-negative remainders of signs; recursion and closures carrying long values;
// lists holding them; and the natives without a typed twin (length, ith_char, Shorten, truncate,
// avg, Primes, size, append, delete). Each script's printed lines are held against PARI/GP's,
// with the machine's quick forms on and off.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Calculator.h"
#include "oracle/oracle_support.h"
#include "oracle/script_runs.h"
#include "vm/vm.h"

namespace {

using oracle::runScript;
using oracle::ScriptRun;

// Zero, signs, the int range's edges, the short words' (49 bits), 2^63 and 2^64, 40 digits.
const std::vector<std::string> kValues = {
    "0",
    "1",
    "-1",
    "2147483647",
    "2147483648",
    "-2147483649",
    "140737488355327",
    "140737488355328",
    "281474976710655",
    "281474976710656",
    "-281474976710656",
    "-281474976710657",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775809",
    "18446744073709551616",
    "1234567890123456789012345678901234567890",
    "-9999999999999999999999999999999999999999",
};

// A value as a script writes it: a negative one is the negation in brackets.
std::string lit(const std::string &v) {
    return v[0] == '-' ? "(-" + v.substr(1) + ")" : v;
}

// A script and the gp statements that print the lines it must print.
struct Row {
    std::string script;
    std::string truth;
};

// gp: a truth as the script prints it, the truncated quotient, the non-negative remainder, the
// average of two integers as the engine writes it (a half is exact), the first k characters,
// and v*1000 + 1/8 cut after two decimals.
const char *kGpPrelude =
    "B(x)=if(x,\"true\",\"false\");\n"
    "TQ(a,b)=truncate(a/b);\n"
    "NM(a,b)=a-abs(b)*floor(a/abs(b));\n"
    "AV(a,b)=my(s=a+b);if(s%2==0,s/2,Str(if(s<0,\"-\",\"\"),abs(s)\\2,\".5\"));\n"
    "SH(t,k)=if(k<#t,concat(Vec(t)[1..k]),t);\n"
    "TR(v)=my(y=v*1000+1/8);Str(if(y<0,\"-\",\"\"),abs(y)\\1,\".\",if(frac(abs(y))==1/8,\"12\",\"87\"));\n";

std::vector<Row> loopRows() {
    std::vector<Row> rows;
    for (const std::string &v : kValues) {
        const std::string x = lit(v);
        // a function's for loop upwards (the quick forms), its sum and a doubling sum
        rows.push_back(
            {"fun f() { var s = 0; var t = 1; for (var i = " + x + " - 3; i < " + x +
                 " + 3; i = i + 1) { s = s + i; t = t * 2 - i; println i; } println s; println t; } f();",
             "my(s=0,t=1);for(i=" + v + "-3," + v + "+2,s+=i;t=2*t-i;print(i));print(s);print(t);"});
        // downwards by 3 with >=, a block's locals
        rows.push_back({"{ var n = 0; for (var i = " + x + " + 6; i >= " + x +
                            " - 6; i = i - 3) { n = n + 1; println i; } println n; }",
                        "my(n=0);forstep(i=" + v + "+6," + v + "-6,-3,n++;print(i));print(n);"});
        // a global while with != and a counter multiplied past the words
        rows.push_back({"var i = " + x + "; var k = 0; while (i != " + x +
                            " + 4) { i = i + 1; k = k + 1; } println i; "
                            "println k; var p = " +
                            x + "; for (var j = 0; j < 3; j = j + 1) p = p * 65536; println p;",
                        "print(" + v + "+4);print(4);print(" + v + "*65536^3);"});
        // a closure's counter, stepped and compared past the value
        rows.push_back({"fun mk() { var c = " + x +
                            "; fun inc() { c = c + 1; return c; } return inc; } var g = mk(); "
                            "g(); println g(); if (g() > " +
                            x + " + 2) println \"past\"; else println \"not past\";",
                        "print(" + v + "+2);print(\"past\");"});
    }
    return rows;
}

std::vector<Row> comparisonRows() {
    std::vector<Row> rows;
    for (const std::string &v : kValues) {
        for (const std::string &w : kValues) {
            const std::string a = lit(v), b = lit(w);
            // a function's locals computed as words (or long values) in if and while conditions,
            // literals in conditions, and the second value as a decimal text
            std::string script = "fun f(x, y) { var p = x + 0; var q = y * 1; "
                                 "if (p < q) println \"lt\"; else println \"ge\"; "
                                 "if (p <= q) println \"le\"; else println \"gt\"; "
                                 "if (p == q) println \"eq\"; else println \"ne\"; "
                                 "while (p != q) { println \"differ\"; p = q; } println p == q; } f(" +
                                 a + ", " + b + "); ";
            script += "if (" + a + " > " + b + ") println \"gt\"; else println \"le\"; ";
            script += "if (" + a + " >= " + b + ") println \"ge\"; else println \"lt\"; ";
            script += "var d = \"" + w + ".0\"; println " + a + " == d; println " + a + " < d;";
            std::string truth = "print(if(" + v + "<" + w + ",\"lt\",\"ge\"));print(if(" + v + "<=" + w +
                                ",\"le\",\"gt\"));print(if(" + v + "==" + w + ",\"eq\",\"ne\"));if(" + v +
                                "!=" + w + ",print(\"differ\"));print(\"true\");";
            truth +=
                "print(if(" + v + ">" + w + ",\"gt\",\"le\"));print(if(" + v + ">=" + w + ",\"ge\",\"lt\"));";
            truth += "print(B(" + v + "==" + w + "));print(B(" + v + "<" + w + "));";
            rows.push_back({script, truth});
        }
    }
    return rows;
}

// Zeros written every way (a minus, leading and trailing zeros) beside small values, as texts
// and as the products and quotients that come out signed (-0.0): a zero is neither below nor
// above 0 for its minus.
std::vector<Row> zeroRows() {
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"0", "0"},        {"-0", "0"},       {"0.0", "0"},   {"-0.0", "0"},        {"-0.000", "0"},
        {"-00.0", "0"},    {"0.5", "1/2"},    {"-0.5", "-1/2"}, {"-0.0001", "-1/10000"}, {"1", "1"}, {"-1", "-1"}};
    std::vector<Row> rows;
    for (const auto &[a, va] : texts) {
        std::string script = "var a = \"" + a + "\"; ", truth;
        for (const auto &[b, vb] : texts) {
            script += "println a < \"" + b + "\"; println a == \"" + b + "\"; println a > \"" + b + "\"; ";
            truth += "print(B(" + va + "<" + vb + "));print(B(" + va + "==" + vb + "));print(B(" + va + ">" + vb + "));";
        }
        rows.push_back({script, truth});
    }
    for (const char *zero : {"(0 - 1) * 0.0", "0.0 / (0 - 3)", "(0 - 0.5) * 0", "(0 - 1) * 0.000", "0 - 0.000"}) {
        rows.push_back({"fun f() { var z = " + std::string(zero) +
                            "; if (z < 0) println \"lt\"; else println \"ge\"; println z == 0; println z > 0; "
                            "println 0 < z; println z <= 0; println z >= 0; } f();",
                        "print(\"ge\");print(\"true\");print(\"false\");print(\"false\");print(\"true\");"
                        "print(\"true\");"});
    }
    return rows;
}

std::vector<Row> divisionRows() {
    const std::vector<std::string> divisors = {"1",
                                               "-1",
                                               "2",
                                               "-2",
                                               "3",
                                               "-7",
                                               "2147483648",
                                               "-281474976710656",
                                               "18446744073709551616",
                                               "-18446744073709551617"};
    std::vector<Row> rows;
    for (const std::string &v : kValues) {
        std::string script = "fun f(a) { var x = a + 0; ", truth;
        for (const std::string &d : divisors) {
            script += "println x % " + lit(d) + "; println x @ " + lit(d) + "; println " + lit(v) + " @ " +
                      lit(d) + "; ";
            truth += "print(TQ(" + v + "," + d + "));print(NM(" + v + "," + d + "));print(NM(" + v + "," + d +
                     "));";
        }
        rows.push_back({script + "} f(" + lit(v) + ");", truth});
    }
    return rows;
}

std::vector<Row> recursionRows() {
    std::vector<Row> rows;
    rows.push_back({"fun fact(n) { if (n < 1) return 1; return n * fact(n - 1); } "
                    "for (var k = 18; k < 24; k = k + 1) println fact(k); println fact(40);",
                    "for(k=18,23,print(k!));print(40!);"});
    rows.push_back(
        {"fun fib(n) { var a = 0; var b = 1; while (n > 0) { var t = a + b; a = b; b = t; n = n - 1; } "
         "return a; } println fib(70); println fib(71); println fib(92); println fib(93); println fib(200);",
         "print(fibonacci(70));print(fibonacci(71));print(fibonacci(92));print(fibonacci(93));"
         "print(fibonacci(200));"});
    // an accumulator passed down and returned through 60 frames, its sign turning at each
    rows.push_back({"fun pw(n, acc) { if (n == 0) return acc; return pw(n - 1, acc * (-3)); } "
                    "println pw(30, 1); println pw(31, 1); println pw(41, 1); println pw(60, -1);",
                    "print((-3)^30);print((-3)^31);print((-3)^41);print(-(-3)^60);"});
    // a global changed beside a function's local of the same name
    rows.push_back({"var g = 281474976710650; fun bump(n) { var g = n; while (g > 0) g = g - 1; return g; } "
                    "for (var i = 0; i < 10; i = i + 1) { g = g + bump(i) + 1; } println g; println bump(3);",
                    "print(281474976710660);print(0);"});
    return rows;
}

std::vector<Row> listRows() {
    std::vector<Row> rows;
    for (const std::string &v : kValues) {
        const std::string x = lit(v);
        rows.push_back({"fun f() { var l = []; for (var i = 0; i < 4; i = i + 1) append(l, " + x +
                            " + i); var s = 0; for (var i = 0; i < 4; i = i + 1) s = s + l[i]; println s; "
                            "println size(l); println l; delete(l, 1d); println l; var m = [" +
                            x + ", " + x + " * 2]; println m[1] - m[0]; } f();",
                        "print(4*" + v + "+6);print(4);print(Str(\"[\"," + v + ",\", \"," + v + "+1,\", \"," +
                            v + "+2,\", \"," + v + "+3,\"]\"));print(Str(\"[\"," + v + ",\", \"," + v +
                            "+2,\", \"," + v + "+3,\"]\"));print(" + v + ");"});
    }
    return rows;
}

std::vector<Row> textNativeRows() {
    std::vector<Row> rows;
    for (const std::string &v : kValues) {
        const std::string x = lit(v);
        // the text of a literal and of a computed word (or a long value held as limbs) alike
        rows.push_back(
            {"var w = (" + x + " + 1) - 1; println length(" + x +
                 "); println length(w); "
                 "println ith_char(w, 0d); println ith_char(w, length(w) - 1); println Shorten(w, 3d); "
                 "println truncate(w, 1d); println truncate(w * 1000 + 0.125, 2d); println Shorten(w, -1d);",
             "my(t=Str(" + v +
                 "),n=#t);print(n);print(n);print(Vec(t)[1]);print(Vec(t)[n]);print(SH(t,3));"
                 "print(SH(t,2));print(TR(" +
                 v + "));print(t);"});
    }
    return rows;
}

std::vector<Row> averageRows() {
    std::vector<Row> rows;
    for (const std::string &v : kValues) {
        std::string script, truth;
        for (const std::string &w : kValues) {
            script += "println avg(" + lit(v) + ", " + lit(w) + "); ";
            truth += "print(AV(" + v + "," + w + "));";
        }
        rows.push_back({script, truth});
    }
    return rows;
}

std::vector<Row> primeRows() {
    std::vector<Row> rows;
    for (const char *n : {"2", "3", "10", "100", "7919", "7920", "65536", "100000"}) {
        const std::string t = n;
        rows.push_back(
            {"var l = Primes(" + t +
                 "); var k = size(l); println k; println l[k - 1]; println l[0]; "
                 "var c = 0; for (var i = 0; i < k; i = i + 1) if (l[i] @ 4 == 1) c = c + 1; println c;",
             "print(primepi(" + t + "));print(precprime(" + t +
                 "));print(2);"
                 "print(sum(i=1,primepi(" +
                 t + "),prime(i)%4==1));"});
    }
    return rows;
}

std::vector<std::vector<std::string>> gpAnswers(const std::vector<Row> &rows) {
    std::string program = kGpPrelude;
    for (const Row &row : rows) program += row.truth + "print(\"@@\");\n";
    std::vector<std::vector<std::string>> answers(1);
    for (const std::string &line : oracle::runGp(program)) {
        if (line == "@@")
            answers.emplace_back();
        else
            answers.back().push_back(line);
    }
    answers.pop_back();
    return answers;
}

void checkRows(const std::vector<Row> &rows) {
    const std::vector<std::vector<std::string>> answers = gpAnswers(rows);
    ASSERT_EQ(answers.size(), rows.size()) << "gp answered " << answers.size() << " rows";
    Calculator calculator;
    calculator.setOperatorChars();
    for (const bool quick : {true, false}) {
        vm_set_quick_forms(quick);
        for (size_t i = 0; i < rows.size(); i++) {
            std::string want;
            for (const std::string &line : answers[i]) want += line + "\n";
            const ScriptRun run = runScript(calculator, rows[i].script);
            EXPECT_EQ(run.status, 0) << rows[i].script << "\n" << run.err;
            EXPECT_EQ(run.out, want) << rows[i].script << (quick ? "" : "\n(quick forms off)");
        }
    }
    vm_set_quick_forms(true);
}

TEST(ScriptStatementsOracle, LoopCountersPastEveryEdge) {
    checkRows(loopRows());
}

TEST(ScriptStatementsOracle, ConditionsCompareEveryPairAsTheirValues) {
    checkRows(comparisonRows());
}

TEST(ScriptStatementsOracle, ZerosCompareAsZeroWhateverTheirSign) {
    checkRows(zeroRows());
}

TEST(ScriptStatementsOracle, QuotientsTruncateAndRemaindersAreNonNegative) {
    checkRows(divisionRows());
}

TEST(ScriptStatementsOracle, RecursionAndGlobalsCarryLongValues) {
    checkRows(recursionRows());
}

TEST(ScriptStatementsOracle, ListsHoldLongValues) {
    checkRows(listRows());
}

TEST(ScriptStatementsOracle, TextNativesReadANumbersText) {
    checkRows(textNativeRows());
}

TEST(ScriptStatementsOracle, AveragesOfEveryPair) {
    checkRows(averageRows());
}

TEST(ScriptStatementsOracle, PrimesListsAreThePrimes) {
    checkRows(primeRows());
}

} // namespace
