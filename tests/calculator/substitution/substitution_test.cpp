// Substitution of variables into expression texts.
#include <gtest/gtest.h>

#include "calculator_test_support.h"
#include "matrix_test_support.h"
#include "substitution/substitution.h"

namespace {

// Two ints, a double and two matrices are defined. Each row is then checked for the return code of
// substitute_variables, its output text, and the names it found defined and left undefined.
TEST(Substitution, Table) {
    Calculator calculator;
    calculator.setOperatorChars();
    auto define = [&](const char *name, const char *value, int code) { defineEntry(calculator, name, value, code); };
    define("a", "2", kIntType);
    define("b", "3", kIntType);
    define("d", "0.5", kDoubleType);
    defineMatrix(calculator, "M", {"1", "2", "3", "4"}, 2, 2);
    defineMatrix(calculator, "N", {"1"}, 1, 1);
    struct Row {
        const char *in;
        int code;
        const char *out;
        std::set<std::string> used, undefined;
    };
    // As the rows show, the code is 0 whenever a name stays undefined: "sin" is one such name, and
    // so is "1,2;3,4", taken whole as a single name. Ints alone or no names give 1, and a
    // substituted double gives 3. A matrix alone comes back as its literal, while matrices inside
    // an expression stay as names.
    const Row rows[] = {
        {"(a+b)*c", 0, "(2+3)*c", {"a", "b"}, {"c"}},
        {"2.5*a", 1, "2.5*2", {"a"}, {}},
        {"a*d", 3, "2*0.5", {"a", "d"}, {}},
        {"sin(a)", 0, "sin(2)", {"a"}, {"sin"}},
        {"M", 6, "M=[1,2;3,4]", {"M"}, {}},
        {"M+N", kMatrixExpression, "M+N", {"M", "N"}, {}},
        {"2*M", kMatrixExpression, "2*M", {"M"}, {}},
        {"a!", 1, "2!", {"a"}, {}},
        {"-a", 1, "-2", {"a"}, {}},
        {"1,2;3,4", 0, "1,2;3,4", {}, {"1,2;3,4"}},
        {"", 1, "", {}, {}},
    };
    for (const Row &row : rows) {
        // Both sets start out holding "stale", so the expected sets show that substitute_variables
        // replaces their contents rather than adding to them.
        std::set<std::string> used = {"stale"}, undefined = {"stale"};
        std::string out;
        EXPECT_EQ(substitute_variables(row.in, calculator.operatorChars, used, undefined, calculator.variables, out),
                  row.code)
            << row.in;
        EXPECT_EQ(out, row.out) << row.in;
        EXPECT_EQ(used, row.used) << row.in;
        EXPECT_EQ(undefined, row.undefined) << row.in;
    }
}

} // namespace
