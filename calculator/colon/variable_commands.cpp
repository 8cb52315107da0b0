// ":clear" (polynomial variables, claims, or all variables) and ":list" (the variables).
#include "claims/claims.h"
#include "colon/colon_commands.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/texts.h"
#include "variables/symbol_table.h"

namespace {

constexpr char kLongRule[] = "--------------------------------"; // 32 dashes

// Lists each variable's type, name, value text and the address valueAddress gives before emptying
// the table, since clearing deletes the values the listing reads; an empty table prints only the
// info line and the rule.
void clearVariables(Calculator &calculator) {
    std::ostream &out = calculator.output;
    for (const auto &[name, entry] : calculator.variables)
        out << entry.typeName << " : " << name << " = " << entry.valueText << "  \t"
            << "Deleting variable at mem addr: " << valueAddress(entry) << "\n";
    // The entries own their value objects: emptying the table deletes them.
    calculator.variables.clear();
    out << "info> All variables have been cleared.\n" << kLongRule << "\n";
}

} // namespace

// Any argument other than "poly_vars" or "claims", the empty one included, clears every variable;
// every branch ends the batch with kLineDone after the prompt.
ColonOutcome clearCommand(Calculator &calculator, const InputStatement &statement) {
    if (statement.arg == "poly_vars") {
        session().poly_vars.clear();
        session().poly_varnames.clear();
    } else if (statement.arg == "claims") {
        calculator.claims.equality_claims.clear(); // the inequality claims stay
    } else {
        clearVariables(calculator);
    }
    calculator.output << kPrompt;
    return ColonOutcome::endBatch(kLineDone);
}

ColonOutcome listCommand(Calculator &calculator, const InputStatement &) {
    std::ostream &out = calculator.output;
    out << "info> All variables are listed below.\n";
    // This listing only reads the table; nothing is deleted.
    for (const auto &[name, entry] : calculator.variables)
        out << entry.typeName << " : " << name << "=" << entry.valueText << "  \t"
            << "mem addr: " << valueAddress(entry) << "\n";
    out << "---*---*---*---\n\n" << kPrompt;
    return ColonOutcome::endBatch(kLineDone);
}
