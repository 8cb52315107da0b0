// The input-line classifier, the call parser and the small text tests.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <sstream>

#include "calculator_test_support.h"
#include "classifier/classifier.h"
#include "interpreter/interpreter_state.h"
#include "variables/symbol_table.h"

namespace {

// One row of the statement table: the typed line, the kind code the classifier should give it and
// the four text fields it should fill. As the rows use the codes, 0 is a colon command, 1 an
// assignment, 2 a call, 3 any other expression, and 7 and 8 a max and a min program.
struct Classified {
    const char *line;
    int kind;
    const char *name, *op, *arg, *value;
};

// The statement, and what the classifier wrote.
InputStatement classifyOne(const std::string &line, const VariableTable &variables, bool &ok, std::string &written) {
    // The classifier appends to this vector, so a fresh one shows how many statements this one
    // line made: exactly one when it is accepted and none when it is refused.
    std::vector<InputStatement> statements;
    std::set<std::string> used;
    std::ostringstream out;
    ok = classify_input_line(line, statements, variables, used, {}, out);
    written = out.str();
    EXPECT_EQ(statements.size(), ok ? 1u : 0u) << line;
    // A refused line gives a default statement, so callers can still read its fields after
    // checking `ok`.
    return ok ? statements.back() : InputStatement{};
}

// Adds the check that the classifier wrote nothing. Lines that make the classifier write, such as
// function definitions, must use the four-argument form.
InputStatement classifyOne(const std::string &line, const VariableTable &variables, bool &ok) {
    std::string written;
    InputStatement st = classifyOne(line, variables, ok, written);
    EXPECT_EQ(written, "") << line;
    return st;
}

// The table shows some fine distinctions. "Max x" is a max program with the name lowered, but "MAX
// x" stays an expression. "max" alone is an expression, while "max =" is a program. A call is
// recognised only when its bracket closes at the very end of the line.
TEST(Classifier, StatementKinds) {
    const Classified rows[] = {
        // colon commands
        {":clear", 0, "clear", "", "", ""},
        {":expand=on", 0, "expand", ":", "on", "on"},
        {":claim x<=3", 0, "claim", "<=", "x", "3"},
        {":claim x<3", 0, "claim", "<", "x", "3"},
        {":claim x>=0", 0, "claim", ">=", "x", "0"},
        {":claim x>0", 0, "claim", ">", "x", "0"},
        {":claim a==b", 0, "claim", "==", "a", "b"},
        {":claim a=b", 0, "claim", "=", "a", "b"},
        {":change x->t", 0, "change", "->", "x", "t"},
        {":change ->t", 0, "change", "->", "", "t"},
        {":mode fraction", 0, "mode", "", "fraction", "on"},
        {":mode  polyn = on", 0, "mode", "=", "polyn", "on"},
        {":show claim=", 0, "show", "=", "claim", ""},
        {":help gcd", 0, "help", "", "gcd", "on"},
        {":claim x<", 0, "claim", "<", "x", ""},
        {":_x", 0, "_x", "", "", ""},
        // linear programs
        {"max 3x+2y=z", 7, "max", "=", "3x+2y", "z"},
        {"Max x", 7, "max", "", "", ""},
        {"min 2a+b=w", 8, "min", "=", "2a+b", "w"},
        {"max =", 7, "max", "=", "", ""},
        {"max", 3, "max", "", "", ""},
        {"MAX x", 3, "MAX x", "", "", ""},
        // calls and expressions without "="
        {"isPrime(17)", 2, "isPrime", "()", "", ""},
        {"1+2", 3, "1+2", "", "", ""},
        {"2x(1)", 3, "2x(1)", "", "", ""},
        {"(a)(b)", 3, "(a)(b)", "", "", ""},
        // a literal after "="
        {"A=[1 2;3 4]", 1, "A", "=", "A=[1 2;3 4]", ""},
        {" B =[1]", 1, "B", "=", "B =[1]", ""},
        {"[1]=A", 3, "[1]=A", "", "", ""},
        // the whole-line patterns
        {"x=3.5", 1, "x", "=", "3.5", ""},
        {"x=-1.25", 1, "x", "=", "-1.25", ""},
        {"s=\"hello\"", 1, "s", "=", "\"hello\"", ""},
        {"a=", 1, "a", "=", "", ""},
        {"a==b", 3, "a==b", "", "", ""},
        {"a==", 3, "a==", "", "", ""},
        {"x=2*3", 3, "x=2*3", "", "", ""},
        {"a = 5", 3, "a = 5", "", "", ""},
        {"a=b=c", 3, "a=b=c", "", "", ""},
        {"solve(x^2-1=0)", 2, "solve", "", "x^2-1=0", ""},
        {"solve(x^2 - 1 = 0)", 2, "solve", "", "x^2 - 1 = 0", ""},
        {"printRecursiveSeries(a{n}=a{n-1}+1)", 2, "printRecursiveSeries", "", "a{n}=a{n-1}+1", ""},
        {"solve(x=1)+1", 3, "solve(x=1)+1", "", "", ""},
        // a call is a name and the bracket that closes at the end of the line
        {"sqrt(2)+log(3)", 3, "sqrt(2)+log(3)", "", "", ""},
        {"tan(1)-log(2)", 3, "tan(1)-log(2)", "", "", ""},
        {"sqrt((2)+(3))", 2, "sqrt", "()", "", ""},
    };
    for (const Classified &row : rows) {
        bool ok = false;
        InputStatement st = classifyOne(row.line, {}, ok);
        // Once a line is refused, its fields mean nothing, so an assertion stops the loop instead
        // of filling the log with field mismatches.
        ASSERT_TRUE(ok) << row.line;
        EXPECT_EQ(st.kind, row.kind) << row.line;
        EXPECT_EQ(st.name, row.name) << row.line;
        EXPECT_EQ(st.op, row.op) << row.line;
        EXPECT_EQ(st.arg, row.arg) << row.line;
        EXPECT_EQ(st.value, row.value) << row.line;
    }
}

TEST(Classifier, RejectedLines) {
    // A colon command needs an identifier for a name; marks in an odd order only make a
    // name that is none.
    for (const char *line : {":", ":2a", ": mode", ":a<b c", ":x>y z", ":=5", ":->", ":é"}) {
        // `ok` starts true, so a pass proves that the call itself set it false.
        bool ok = true;
        classifyOne(line, {}, ok);
        EXPECT_FALSE(ok) << line;
    }
}

TEST(Classifier, FunctionDefinitionIsRefusedWithItsParts) {
    bool ok = true;
    std::string out;
    // The definition's parts go only to the classifier's own stream: the captured standard output
    // is empty while `out` holds them.
    EXPECT_EQ(captureStdout([&] { classifyOne("f(x)=x^2+1", {}, ok, out); }), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "function name>f\npara list>x\nfunction body>x^2+1\n");
    classifyOne("g(a,b)=\"a+b\"", {}, ok, out);
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "function name>g\npara list>a,b\nfunction body>\"a+b\"\n");
}

TEST(Classifier, CallArguments) {
    VariableTable variables;
    std::set<std::string> used;
    std::ostringstream sink;
    // The variable `a` is defined as 5, so an argument spelled "a" is paired with its value "5".
    // The undefined `b` is paired with an empty text.
    ASSERT_TRUE(define_variable("a", "5", used, variables, sink, 0));
    struct CallRow {
        const char *text;
        bool accepted;
        const char *name;
        CallArguments args;
    };
    // Arguments are split at every comma, with no regard for bracket nesting: "f(g(1,2),3)" gives
    // "g(1", "2)" and "3". A refused text such as "2f(a)" still fills the arguments it read.
    const CallRow rows[] = {
        {"isPrime(17)", true, "isPrime", {{"17", ""}}},
        {"f(a,3)", true, "f", {{"a", "5"}, {"3", ""}}},
        {"f(g(1,2),3)", true, "f", {{"g(1", ""}, {"2)", ""}, {"3", ""}}},
        {"f()", true, "f", {{"", ""}}},
        {"f(1,)", true, "f", {{"1", ""}, {"", ""}}},
        {"f( a)", true, "f", {{" a", ""}}},
        {"f(b)", true, "f", {{"b", ""}}},
        {"2f(a)", false, "", {{"a", "5"}}},
        {"f(1", false, "", {}},
        {"(1)", false, "", {}},
        {"f", false, "", {}},
        {"", false, "", {}},
        // the bracket after the name closes before the end: an expression of calls, no call
        {"sqrt(2)+log(3)", false, "", {{"2)+log(3", ""}}},
        {"f(1)*(2)", false, "", {{"1)*(2", ""}}},
    };
    for (const CallRow &row : rows) {
        // Starting from "stale" shows that the parser clears the name when it refuses a text.
        std::string name = "stale";
        CallArguments args;
        EXPECT_EQ(parse_function_call(row.text, variables, name, args), row.accepted) << row.text;
        // The name is compared only for texts of two or more characters. For "" and "f", whatever
        // `parse_function_call` leaves in `name` is not checked.
        if (std::string(row.text).size() >= 2) {
            EXPECT_EQ(name, row.name) << row.text;
        }
        EXPECT_EQ(args, row.args) << row.text;

        // `function_call_name` must agree with `parse_function_call` on acceptance and on the
        // name, for every row including the short ones.
        std::string callName = "stale";
        EXPECT_EQ(function_call_name(row.text, callName), row.accepted) << row.text;
        EXPECT_EQ(callName, row.name) << row.text;
    }
}

TEST(Classifier, CallsCarryTheirArguments) {
    bool ok = false;
    InputStatement st = classifyOne("gcd(12,18)", {}, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(st.args, (CallArguments{{"12", ""}, {"18", ""}}));
    // "2x(1)" is an expression (kind 3), so its statement carries no arguments.
    st = classifyOne("2x(1)", {}, ok);
    EXPECT_TRUE(st.args.empty());
}

TEST(Classifier, TextTests) {
    struct ExprRow {
        const char *in;
        const char *out;
        bool only;
    };
    // `has_only_expr_chars` removes spaces in place ("a b" becomes "ab", " 7 " becomes "7"). It
    // reports false when letters or a comma remain, as in "2x" and "1,2".
    const ExprRow rows[] = {
        {"1 + 2", "1+2", true}, {"2x", "2x", false},
        {"", "", true},         {"(1|2)%^@!.<>~=", "(1|2)%^@!.<>~=", true},
        {" 7 ", "7", true},     {"1,2", "1,2", false},
        {"a b", "ab", false},
    };
    for (const ExprRow &row : rows) {
        std::string text = row.in;
        EXPECT_EQ(has_only_expr_chars(text), row.only) << row.in;
        EXPECT_EQ(text, row.out) << row.in;
    }
    EXPECT_EQ(digits_to_int("123"), 123);
    // An empty digit text counts as 0.
    EXPECT_EQ(digits_to_int(""), 0);
    // The largest signed 64-bit value is read back exactly.
    EXPECT_EQ(digits_to_int("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(digits_to_int("18446744073709551621"), 5); // 2^64 + 5 wraps, without overflow
}

// The hand-written matchers against the regular expressions they stand for, on random short
// lines over the characters that matter to them.
TEST(Classifier, PatternsAgreeWithTheRegularExpressions) {
    // Each hand-written matcher fills `groups` the way `std::regex_match` fills its match results,
    // with the whole line at index 0.
    struct Pattern {
        const char *regex;
        bool (*match)(const std::string &, std::vector<std::string> &);
        std::vector<std::string> heads; // starts that make whole matches likely
    };
    const Pattern patterns[] = {
        {R"(([a-zA-Z0-9_]+)(=|==)("?[a-zA-Z0-9_.-]*"?))",
         match_assignment_pattern,
         {"", "a=", "Z9==", "x_=\""}},
        {R"(([a-zA-Z0-9_]+)(\()([a-zA-Z0-9_,]*)(\))(=)("?[a-zA-Z0-9_\+\*-/\^\(\)]*"?))",
         match_definition_pattern,
         {"", "f(", "f(x)=", "a_1(x,y)=\""}},
        {R"((solve)(\()([a-zA-Z0-9_\+\*-/\^\(\)@=~\ ]*)(\)))", match_solve_pattern, {"", "solve("}},
        {R"((printRecursiveSeries)(\()([a-zA-Z0-9_\+\*-/{,}\^\(\)\\@=~]*)(\)))",
         match_series_pattern,
         {"", "printRecursiveSeries("}},
    };
    // The fragments include characters from every class the patterns use, plus some they reject:
    // "&", a backslash, and a lone byte above 127.
    const std::vector<std::string> fragments = {"a", "Z9", "_", "=", "==", "\"", "(", ")",
                                                ".", ",",  "-", "+", "*",  "/",  "^", "@",
                                                "~", "{",  "}", " ", "\\", "&",  "x", "\xc3"};
    // The fixed seed makes every run draw the same lines, so a failure can be repeated.
    std::mt19937 random(2024);
    for (const Pattern &p : patterns) {
        const std::regex re(p.regex, std::regex::ECMAScript);
        int matches = 0;
        // Each pattern gets 20000 lines. Each line is one of the pattern's heads followed by
        // between 0 and 6 fragments.
        for (int i = 0; i < 20000; i++) {
            std::string line = p.heads[random() % p.heads.size()];
            for (size_t n = random() % 7; n > 0; n--) line += fragments[random() % fragments.size()];
            std::smatch m;
            std::vector<std::string> groups;
            bool expected = std::regex_match(line, m, re);
            // Acceptance must agree on every line. The groups are compared only when the regular
            // expression matches.
            ASSERT_EQ(p.match(line, groups), expected) << p.regex << " on [" << line << "]";
            if (!expected) continue;
            matches++;
            // The group counts must agree before each group text is compared, with the whole match
            // as group 0.
            ASSERT_EQ(groups.size(), m.size()) << line;
            for (size_t g = 0; g < m.size(); g++) ASSERT_EQ(groups[g], m[g].str()) << line << " group " << g;
        }
        EXPECT_GT(matches, 100) << p.regex; // the lines reached the matching cases
    }
}

// No time is measured: the test passes by finishing. The trailing "+" stops the first line from
// being a solve call, so it is an expression (kind 3). "a=" followed by digits is an assignment
// (kind 1).
TEST(Classifier, LongLinesAreCheap) {
    // A line of a hundred thousand characters goes through every pattern.
    std::string line = "solve(" + std::string(100000, 'x') + "=1)+";
    bool ok = false;
    InputStatement st = classifyOne(line, {}, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(st.kind, 3);
    st = classifyOne("a=" + std::string(100000, '1'), {}, ok);
    EXPECT_EQ(st.kind, 1);
}

} // namespace
