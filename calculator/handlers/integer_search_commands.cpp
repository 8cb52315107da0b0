// The integer searches: squaresum, cubicsum, cubicsum2, solve_x3plusy3_zn,
// solve_n3plus_until_m3_eq_p3, subset.
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"
#include "arith/arithmetic.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "number_theory/number_routines.h"
#include "tools.h"

namespace {

// The arguments between "(", the first "," (and the next), and the first ")": false when
// the positions are out of order; a missing ")" lets the last run to the end.
bool searchArguments(const std::string &text, size_t count, std::vector<std::string> &arguments) {
    // Each mark is a position whose following text starts an argument: the "(" first, then each
    // "," found after the previous mark. For "squaresum(10,25)" with count 2, the marks are 9 and
    // 12, the close is 15, and the arguments are "10" and "25".
    const size_t open = text.find('(');
    if (open == std::string::npos) return false;
    std::vector<size_t> marks = {open};
    // Only count-1 commas are looked for, so further commas stay inside the last argument:
    // "(1,2,3)" with count 2 gives "1" and "2,3".
    for (size_t i = 1; i < count; i++) {
        const size_t comma = text.find(',', marks.back() + 1);
        if (comma == std::string::npos) return false;
        marks.push_back(comma);
    }
    // The first ")" of the whole text, not the one matching "(": in "(f(1),2)" it stands before
    // the comma, and the cut is refused.
    size_t close = text.find(')');
    if (close == std::string::npos) close = text.size();
    if (close < marks.back()) return false;
    marks.push_back(close);
    // Cleared only once every position has passed, so a refused cut leaves the caller's vector
    // untouched.
    arguments.clear();
    for (size_t i = 0; i < count; i++) arguments.push_back(text.substr(marks[i] + 1, marks[i + 1] - marks[i] - 1));
    return true;
}

// The arguments of a search: digits, not empty, an expression standing for its value. The
// hint names the first two.
bool searchDigits(Calculator &calculator, size_t count, std::vector<std::string> &arguments, Hint hint,
                  std::ostream &out, const char *head = "") {
    if (!searchArguments(calculator.commandText, count, arguments)) {
        writeShapeHint(out);
        return false;
    }
    // Every argument is replaced by its value before any is checked, so the hint shows the values
    // rather than the typed text.
    for (std::string &argument : arguments) argument = commandArgument(calculator, argument);
    for (const std::string &argument : arguments)
        if (!isDigitsArgument(argument)) {
            // Only the digit failure writes the head (cubicsum2 passes "error:\n"); a shape
            // failure returns before it.
            out << head;
            writeHint(out, arguments[0], arguments[1], hint);
            return false;
        }
    return true;
}

using PowerSearch = void (*)(const std::string &, const std::string &, std::ostream &);

// squaresum and cubicsum: the expressions found, one a line, after "out> ".
void answerPowerSearch(Calculator &calculator, PowerSearch search) {
    std::ostream &out = startAnswer(calculator);
    std::vector<std::string> arguments;
    if (!searchDigits(calculator, 2, arguments, Hint::NotDecimalNumber, out)) return;
    // The search writes its expressions after this line end, and writeClosingBlock follows text
    // that already ends with one.
    out << "out> \n";
    search(arguments[0], arguments[1], out);
    writeClosingBlock(out);
}

void squareSearch(const std::string &max, const std::string &n, std::ostream &out) { squaresum_search(max, n, out); }
void cubeSearch(const std::string &max, const std::string &n, std::ostream &out) { cubicsum_search(max, n, out); }

void cmd_squaresum(Calculator &calculator) { answerPowerSearch(calculator, squareSearch); }
void cmd_cubicsum(Calculator &calculator) { answerPowerSearch(calculator, cubeSearch); }

void cmd_cubicsum2(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::vector<std::string> arguments;
    if (!searchDigits(calculator, 3, arguments, Hint::NotDecimalNumber, out, "error:\n")) return;
    out << "out> \n";
    cubicsum2_search(arguments[0], arguments[1], arguments[2], out);
    writeClosingBlock(out);
}

using CubeSearch = int64_t (*)(BigNumber &, const std::string &, const std::string &, std::ostream &);

void answerCubeSearch(Calculator &calculator, CubeSearch search, bool ordered) {
    std::ostream &out = startAnswer(calculator);
    std::vector<std::string> arguments;
    if (!searchDigits(calculator, 2, arguments, Hint::NonDigit, out)) return;
    // Only solve_x3plusy3_zn orders its bounds: (10,3) is searched as (3,10).
    if (ordered && isGreaterThan(calculator.core, arguments[0], arguments[1])) std::swap(arguments[0], arguments[1]);
    // The search writes into its own buffer, so a refused range can print its message without
    // "out> " in front of it.
    std::ostringstream found;
    const int64_t count = search(calculator.core, arguments[0], arguments[1], found);
    if (count < 0) { // a refused range: its message alone, without a count
        out << found.str();
        return writeClosingBlock(out);
    }
    out << "out> " << found.str();
    out << "\n---------\nTotal: " << count << " solutions.\n\n";
    writeClosingBlock(out);
}

void cmd_solve_x3plusy3_zn(Calculator &calculator) { answerCubeSearch(calculator, solve_x3plusy3_zn_search, true); }

void cmd_solve_n3plus_until_m3_eq_p3(Calculator &calculator) {
    answerCubeSearch(calculator, consecutive_cube_sum_search, false);
}

void cmd_subset(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::vector<std::string> arguments;
    if (!searchDigits(calculator, 2, arguments, Hint::NonDigit, out)) return;
    // subset needs N to be at least m: subset(2,5) answers "Error: 2 is less than 5." with the
    // bare prompt and no rule.
    if (isLessThan(calculator.core, arguments[0], arguments[1])) {
        out << "Error: " << arguments[0] << " is less than " << arguments[1] << ".\n>> ";
        return;
    }
    int64_t n = 0, m = 0;
    // Both numbers lie in [0, INT32_MAX], so the int casts below keep their values. The second
    // number is checked only when the first passed, so at most one range hint is written.
    if (!boundedInteger(out, arguments[0], 0, INT32_MAX, n) || !boundedInteger(out, arguments[1], 0, INT32_MAX, m))
        return;
    std::ostringstream vectors;
    // The subsets' text is printed before the "out> " block, which holds only the returned count.
    const int answer = list_subsets(int(n), int(m), vectors);
    out << vectors.str();
    writeAnswer(out, std::to_string(answer));
}

// Each entry holds the command name, its handler, its parameter names and its help text;
// integer_search_command_table exposes them.
constexpr BuiltinCommand kCommands[] = {
    {"squaresum", cmd_squaresum, {"max", "n"},
     "Find the integers x, y below max with x^2+y^2=n.\nsquaresum(max,n)"},
    {"cubicsum", cmd_cubicsum, {"max", "n"},
     "Find the integers x, y, z below max with x^3+y^3+z^3=n.\ncubicsum(max,n)"},
    {"cubicsum2", cmd_cubicsum2, {"min", "max", "n"},
     "Find the integers x, y, z from min to max with x^3+y^3+z^3=n.\ncubicsum2(min,max,n)"},
    {"solve_x3plusy3_zn", cmd_solve_x3plusy3_zn, {"num1", "num2"},
     "Find the integers x, y from num1 to num2 for which x^3+y^3 is a perfect power z^n.\n"
     "solve_x3plusy3_zn(num1,num2)"},
    {"solve_n3plus_until_m3_eq_p3", cmd_solve_n3plus_until_m3_eq_p3, {"min", "max"},
     "Solve the equation n^3+(n+1)^3...+m^3=p^3, where n,m\\in[min, max]."},
    {"subset", cmd_subset, {"N", "m"}, "列出集合 {0,1,...,N-1} 的全部 m 元子集\n\nExample: subset(5,2)"},
};

} // namespace

// The span refers to the static table, so it stays valid for the whole program.
std::span<const BuiltinCommand> integer_search_command_table() { return kCommands; }
