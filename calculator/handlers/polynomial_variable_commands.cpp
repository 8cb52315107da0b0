// symbol: declares polynomial variables beside the main one, or defines int variables with
// their values; multipolyn_items: splits a polynomial in several variables into its terms.
#include <climits>
#include <vector>

#include "Calculator.h"
#include "globals.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/item_listing.h"
#include "handlers/several_variables.h"
#include "polynomial/multipolyn.h"
#include "text/string_utils.h"
#include "tools.h"
#include "variables/symbol_table.h"

namespace {

// "hint> " + name + " is NOT a regular variable name." and a line end; false for such a name.
bool checkName(std::ostream &out, const std::string &name) {
    if (isValidIdentifier(name)) return true;
    out << "hint> " << name << " is NOT a regular variable name.\n";
    return false;
}

void declarePolynomialVariable(std::ostream &out, const std::string &name) {
    if (!checkName(out, name)) return;
    if (declare_poly_variable(name, out))
        out << "out> " << name << " is a variable for polynomial.\n";
    else
        out << "Error> Failed to define polynomial variable " << name << " with symbol() function.\n";
}

// name:value. The value is an int variable's: a signed integer of 32 bits, kept as its
// plain digits so that the text and the variable's value agree. A name already in the
// table is refused: the table would keep its old entry while the answer said "defined".
void defineIntVariable(Calculator &calculator, std::ostream &out, const std::string &item) {
    const size_t colon = item.find(':');
    const std::string name = item.substr(0, colon);
    if (!checkName(out, name)) return;
    int64_t value = 0;
    const bool isInt = colon != std::string::npos && checkedInt64(item.substr(colon + 1), INT32_MIN, INT32_MAX, value);
    if (isInt && !variable_exists(name, calculator.variables) &&
        define_variable(name, int64ToString(value), calculator.used_variable_names, calculator.variables, out, 0))
        out << "out> " << name << " has been defined.\n";
    else
        out << "Error> Failed to define variable " << name << " with symbol() function.\n";
}

// Read from the typed line, where blanks between names survive unless the setting
// "deleteblank" removed them.
void cmd_symbol(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    const std::string &line = calculator.inputLine;
    const size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || open > close || close + 1 != line.size())
        return writeShapeHint(out);
    const std::string body = line.substr(open + 1, close - open - 1);
    if (body.find(':') != std::string::npos) {
        for (const std::string &item : split_by_char(body + ",", ','))
            defineIntVariable(calculator, out, item);
    } else {
        const char separator = body.find(',') != std::string::npos ? ',' : ' ';
        for (const std::string &name : split_by_char(body + separator, separator))
            declarePolynomialVariable(out, name);
    }
    writeClosingBlock(out);
}

// The text is read as the polynomial mode reads a line: a typed x_k is a name of the user's
// first, and brackets, products and powers are expanded (the reader of plain sums took each
// bracket into a coefficient: (x+y)^2 was the two items "(x" and ")^2x_1", and sin(x) an item).
// Terms that cancel go.
void cmd_multipolyn_items(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    const std::string typed = uncheckedWholeBracket(calculator.commandText);
    if (!session().poly_vars.empty()) multipolyn_add_var(typed, out);
    std::string message;
    MultiPolyn p = readSeveralVariables(typed, message);
    if (!p) {
        // the reason of one that is too big or divides by zero, else that it is none
        out << (message.empty() ? "The input is NOT a polynomial." : message) << "\n";
        return writeClosingBlock(out);
    }
    writeItemListing(out, std::move(p), multipolyn_split_items, multipolyn_to_internal_string);
}

constexpr BuiltinCommand kCommands[] = {
    {"symbol", cmd_symbol, {"x:val", "[y:val2,...,z:valn]"}, "Set a variable named x with value val."},
    {"multipolyn_items", cmd_multipolyn_items, {""},
     "Split a polynomial in several variables into its terms.\nmultipolyn_items(x^2*y+2*x*y^2+1)"},
};

}  // namespace

std::span<const BuiltinCommand> polynomial_variable_command_table() { return kCommands; }
