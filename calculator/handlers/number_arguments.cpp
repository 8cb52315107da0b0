#include "handlers/number_arguments.h"

#include <optional>

#include "Calculator.h"
#include "engine/number_text.h"
#include "expr/evaluation.h"
#include "arith/guard_digits.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "kscript.h"
#include "polynomial/infix_door.h"
#include "session/script_machine.h"
#include "tools.h"

namespace {

constexpr CommandFamily kNumberFamilies[] = {
    conversion_command_table,  divisibility_command_table,   primality_command_table,
    prime_table_command_table, factorisation_command_table,  symbol_command_table,
    factorial_command_table,   sequence_command_table,       integer_search_command_table,
    diophantine_command_table, game24_command_table,
};

// Commands of those families that read their argument as text: reverse reads it as typed,
// continued_fraction refuses a value it could only take rounded (sqrt(2)).
constexpr std::string_view kTextArguments[] = {"reverse", "continued_fraction"};

}  // namespace

bool takesNumberArguments(const BuiltinCommand &command) {
    for (std::string_view name : kTextArguments)
        if (name == command.name) return false;
    for (CommandFamily family : kNumberFamilies)
        for (const BuiltinCommand &row : family())
            if (row.handler == command.handler) return true;
    return false;
}

void wholeWhereExact(BigNumber &core, const std::string &argument, std::string &value) {
    std::string exact;
    if (value.find('.') != std::string::npos && isRealNumber(value) && exactFraction(core, argument, exact) &&
        isRealNumber(exact) && exact.find('.') == std::string::npos)
        value = std::move(exact);
}

std::string argumentValue(Calculator &calculator, const std::string &argument) {
    if (argument.empty() || isRealArgument(argument) || !isInfixValid(argument)) return argument;
    std::string value;
    EvalInfixExprNoOutput(calculator.core, argument, value, 0);
    wholeWhereExact(calculator.core, argument, value);
    return value;
}

std::string commandArgument(Calculator &calculator, const std::string &argument) {
    if (argument.starts_with("0-") && isRealArgument(argument.substr(2))) return argument;
    return argumentValue(calculator, argument);
}

bool exactArgumentValue(Calculator &calculator, const std::string &argument, std::string &exact) {
    if (argument.empty() || !isInfixValid(argument)) return false;
    EvalInfixExprNoOutput(calculator.core, argument, exact, kFractionBit);
    if (exact.ends_with("|1")) exact.resize(exact.size() - 2);
    return !exact.empty() && (isRealArgument(exact) || isFraction(exact));
}

bool digitRest(Calculator &calculator, std::string &n, std::ostream &out) {
    if (!closedRest(calculator.commandText, n, Close::First)) {
        writeShapeHint(out);
        return false;
    }
    const std::string typed = n;
    n = argumentValue(calculator, typed);
    std::string digits;
    bool negative = false;
    if (!isDigitsArgument(n) || !integerParts(n, digits, negative)) {
        // A value is named with what it is not: a whole number, or one from 0 on.
        const Hint hint = n == typed ? Hint::NonDigit
                          : integerParts(n, digits, negative) ? Hint::Negative
                          : isRealArgument(n)                   ? Hint::NotDecimalInteger
                                                                : Hint::NonDigit;
        writeHint(out, n, hint);
        return false;
    }
    n = digits;
    return true;
}

bool lastCloseRest(Calculator &calculator, std::string &argument, std::ostream &out) {
    if (closedRest(calculator.commandText, argument, Close::Last)) return true;
    writeShapeHint(out);
    return false;
}

bool positiveIntegerValue(Calculator &calculator, const std::string &argument, std::string &value,
                          std::ostream &out) {
    value = argument;
    if (!isAllDigits(argument)) {
        EvalInfixExpression(calculator.core, argument, value);
        wholeWhereExact(calculator.core, argument, value);
    }
    std::string digits;
    if (positiveIntegerDigits(value, digits)) {  // the check the script's functions make too
        value = digits;
        return true;
    }
    writeHint(out, value, Hint::NotPositiveInteger);
    return false;
}

bool functionOfExpression(Calculator &calculator, const std::string &argument,
                          const std::function<std::string(const std::string &)> &function, std::string &answer,
                          bool valueIsNoFraction) {
    BigNumber &core = calculator.core;
    if (argument.empty() || isRealNumber(argument)) return false;
    // Calls among the argument are the script's, at any precision, as on an expression line; a
    // list or a bare name is no argument the script reads as the command would; the commas of
    // an inner call (gcd(8,12)) make no list.
    const bool engineRoad = isInfixValid(argument);
    if (!engineRoad && (argument.find('(') == std::string::npos || isArgumentList(argument))) return false;
    // A fraction text n|d, and in fraction mode an expression of numbers, is a number of the
    // engine's own, which its functions answer themselves, exactly where they can.
    const bool fractionText = argument.find('|') != std::string::npos && isFraction(argument);
    const bool fractionMode = core.getMode() & kFractionBit;
    if ((fractionText || (fractionMode && engineRoad)) && !valueIsNoFraction) return false;
    std::optional<NumericalMode> numerical;
    if (fractionMode) numerical.emplace(core);
    bool valued = false;
    answer = valueWithGuardDigits(core, [&]() -> std::string {
        std::string value;
        if (engineRoad) {
            EvalInfixExprNoOutput(core, argument, value, 0);
            // A floor the run's rounding may have moved (sin(128 mod (32/9))) is off by a whole
            // step whatever the guard digits: the argument's exact value, where it has one, decides.
            BigNumber::GuardLedger &ledger = core.guardLedger();
            std::string exact;
            if (ledger.floorOpen && (exactFraction(core, argument, exact) || withExactFloors(core, argument, exact))) {
                EvalInfixExprNoOutput(core, exact, value, 0);
                ledger.floorOpen = false;
            }
        } else if (runTypedPrint(core, argument).status == 0) {  // a step of this evaluation
            value = vm_printed_text();
        }
        // the engine reads "" as 0; an argument of no finite value (1/0) has the function's limit
        valued = !value.empty() && (isRealNumber(value) || isNonFiniteText(value));
        if (!valued) return value;
        std::string answer = function(value);
        // A function that answers at a point otherwise than beside it (e cut at 1) was handed a
        // value within its error of that point: the argument's exact value, where it has one,
        // decides (exp((1/3)*3) is exp(1)).
        BigNumber::GuardLedger &ledger = core.guardLedger();
        if (std::string exact; engineRoad && ledger.floorOpen && exactFraction(core, argument, exact)) {
            EvalInfixExprNoOutput(core, exact, value, 0);
            answer = function(value);
            ledger.floorOpen = false;
        }
        return answer;
    });
    return valued;
}

int LineCappedBuffer::overflow(int c) {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (lines_ >= maxLines_) {
        dropped_ = true;
        return c;
    }
    target_.put(static_cast<char>(c));
    if (c == '\n') lines_++;
    return c;
}

void writeCappedNote(std::ostream &out, size_t maxLines) {
    out << "... only the first " << maxLines << " lines are shown.\n";
}
