// The settings, variables and listing commands: they act on the Calculator itself (settings,
// precision, the variable lock, the symbol table, the registry) rather than on a number.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"
#include "arith/arithmetic.h"
#include "expressions/matrix_expressions.h"
#include "arith/guard_digits.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "handlers/help.h"
#include "interpreter/texts.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"
#include "polynomial/infix_door.h"
#include "tools.h"
#include "variables/symbol_table.h"

namespace {

// What SET answers, by the result of setConfig.
constexpr const char *kSetMessages[] = {"由于锁定无法更新", "更新成功", "新建配置成功"};
// The precision a call with nothing or 0 between the brackets sets.
constexpr int64_t kDefaultPrecision = 8;

// setConfig's result picks the answer: 0 for a key the lock keeps, 1 for an update, 2 for a new
// key.
void cmd_SET(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string key, value;
    // A call without both arguments, or with an empty key, gets only the shape hint and nothing is
    // set.
    if (!twoArguments(calculator.commandText, key, value, Close::First) || key.empty()) return writeShapeHint(out);
    const int result = calculator.setConfig(key, value);
    // The bounds test keeps a result outside 0..2 from indexing past kSetMessages; such a result
    // answers an empty text.
    writeAnswer(out, result >= 0 && result < int(std::size(kSetMessages)) ? kSetMessages[result] : "");
}

void cmd_SELECT(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string key;
    if (!firstBracketArgument(calculator.commandText, key) || key.empty()) return writeShapeHint(out);
    // The key is echoed back with whatever getConfig returns for it.
    writeAnswer(out, "settings[" + key + "] = " + calculator.getConfig(key));
}

// Any digit other than 0 fixes the variables: the value itself is never needed.
void cmd_fix_variables(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    // The argument is taken as an expression or variable first, so it must come out as digits.
    if (!closedRest(calculator.commandText, n, Close::First) || n.empty()) return writeShapeHint(out);
    n = commandArgument(calculator, n);
    if (!isAllDigits(n)) return writeHint(out, n, Hint::NonDigit);
    // Only a digit other than 0 counts, so "000" unfixes and "010" fixes.
    const bool fixed = n.find_first_not_of('0') != std::string::npos;
    calculator.core.setFixVariables(fixed ? 1 : 0);
    out << "Now variables " << (fixed ? "are fixed" : "can be changed.");
    writeClosing(out);
}

void writePrecision(std::ostream &out, int32_t precision) {
    out << "Now the precision is: " << precision;
    writeClosing(out);
}

void cmd_setprecision(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    // getParenArgument writes its own reply when it fails, so the handler just returns.
    if (!getParenArgument(calculator, n, out)) return;
    if (!isAllDigits(n)) return writeHint(out, n, Hint::NonDigit);
    // Nothing, or 0, asks for the default; a count is from 1 on, and the hint says so.
    int64_t digits = kDefaultPrecision;
    // "0" or "00" skips the bounds check and keeps 8; "12" must lie in 1..precisionCap(), and
    // boundedInteger writes the hint when it does not.
    if (n.find_first_not_of('0') != std::string::npos && !boundedInteger(out, n, 1, precisionCap(), digits)) return;
    calculator.core.setPrecision(int32_t(digits));
    // The answer shows the precision the core reports after the set, not the typed digits.
    writePrecision(out, calculator.core.getPrecision());
}

void cmd_getprecision(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    if (!closedRest(calculator.commandText, n, Close::First)) return writeShapeHint(out);
    // The digits are only checked, never used: any count answers the current precision.
    if (!isAllDigits(n)) return writeHint(out, n, Hint::NonDigit);
    writePrecision(out, calculator.core.getPrecision());
}

// A number as it is, an expression's value, a variable's value text, or the text itself.
void cmd_disp(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string x;
    if (!closedRest(calculator.commandText, x, Close::Last) || x.empty()) return writeShapeHint(out);
    std::string value = x;
    KV_Matrix m;
    // an expression over matrices is its matrix, its cells as the line shows them (disp(A+A)
    // showed A+A back)
    std::string unblanked = x;
    deleteBlanks(unblanked);
    // A number, or a name already in the variable table, is never tried as a matrix expression, so
    // disp(A) of a plain variable reaches the later branches.
    const MatrixExpressionKind matrix = isRealArgument(x) || calculator.variables.count(x)
                                            ? MatrixExpressionKind::None
                                            : matrixExpressionValue(calculator, unblanked, m);
    // A refused matrix expression ends with the closing block alone, while a hinted one returns
    // with nothing more written.
    if (matrix == MatrixExpressionKind::Refused) return writeClosingBlock(out);
    if (matrix == MatrixExpressionKind::Hinted) return;
    if (matrix == MatrixExpressionKind::Computed) {
        // Each cell is rewritten as the line would show it before the matrix literal is built.
        for (std::string &cell : m.cells) cell = shownCell(cell);
        value = m.literal();
    } else if (isRealArgument(x)) value = x;
    else if (isInfixValid(x)) value = valueWithGuardDigits(calculator.core, [&] {
        std::string v;
        EvalInfixExprNoOutput(calculator.core, x, v, 0);
        return v;
    });
    else if (calculator.variables.count(x)) value = calculator.variables.at(x).valueText;
    writeAnswer(out, value);
}

// The value of the int, double or text variable whose object the variable listing shows at
// this address; the address is only compared as text, never followed.
std::string valueAt(const SymbolEntry &entry) {
    // Each case reads the slot only when slotAs gives it for that type code; a double is written
    // with "%f", so 2.5 comes out as "2.500000", and an absent slot or other type gives an empty
    // text.
    switch (entry.typeCode) {
    case kIntType:
        if (const auto *v = entry.slotAs<int>(kIntType)) return std::to_string(v->getValue());
        break;
    case kDoubleType:
        if (const auto *v = entry.slotAs<double>(kDoubleType)) {
            char text[64];
            std::snprintf(text, sizeof text, "%f", v->getValue());
            return text;
        }
        break;
    case kStringType:
        if (const auto *v = entry.slotAs<std::string>(kStringType)) return v->getValue();
        break;
    default:
        break;
    }
    return {};
}

bool hasShownValue(const SymbolEntry &entry) {
    return entry.typeCode == kIntType || entry.typeCode == kDoubleType || entry.typeCode == kStringType;
}

void cmd_getValueFromMemAddr(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string address;
    const std::string &line = calculator.inputLine;
    // The address lies between the first "(" and the first ")" of the raw input line, so a ")"
    // before any "(" is an error.
    const size_t open = line.find('('), close = line.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        out << "ERROR: the input is wrong. Please try again.\n";
        return;
    }
    address = line.substr(open + 1, close - open - 1);
    trim(address);
    // Only int, double and text entries are compared; the first whose streamed address text equals
    // the typed one answers.
    for (const auto &[name, entry] : calculator.variables) {
        if (!hasShownValue(entry)) continue;
        std::ostringstream shown;
        shown << valueAddress(entry);
        if (shown.str() != address) continue;
        out << valueAt(entry) << "\n" << "\n" << kPrompt;
        return;
    }
    // No entry matched: only an empty line and the prompt are written.
    out << "\n" << kPrompt;
}

void cmd_listfunctions(Calculator &calculator) {
    calculator.core.outStream.str("");
    std::ostream &out = startAnswer(calculator);
    std::string argument;
    if (!closedRest(calculator.commandText, argument, Close::First)) return writeShapeHint(out);
    // Only the argument "1" lists the signatures and their count; any other, empty included, lists
    // the names alone.
    if (argument == "1") {
        print_name_list(calculator.functionSignatures, calculator.output);
        out << "\nTotal: " << calculator.functionSignatures.size() << "\n";
    } else {
        print_name_list(calculator.functionNames, calculator.output);
    }
    writeClosingBlock(out);
}

// The bytes between the first "(" and the last ")" of the typed line.
void cmd_len(Calculator &calculator) {
    calculator.core.outStream.str("");
    std::ostream &out = startAnswer(calculator);
    std::string text;
    // The size is in bytes, so a character of several bytes counts more than once; len(abc)
    // answers 3.
    if (!wholeBracketArgument(calculator.inputLine, text, true)) return writeShapeHint(out);
    writeAnswer(out, std::to_string(text.size())); // the line keeps "mod" as typed here
}

bool hasOption(const std::vector<std::string> &options, const std::string &option) {
    for (const std::string &o : options)
        if (o == option) return true;
    return false;
}

void cmd_sort(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string rest;
    if (!closedRest(calculator.inputLine, rest, Close::Last)) {
        out << "hint> the input is wrong.\n";
        writeUsageLine(out, "sort(num1,num2,num3,...,numK)");
        return writeClosingBlock(out);
    }
    // The options follow the first ";" and are split at "|": in sort(3,1,2;desc|string) the list
    // is "3,1,2" and the options "desc" and "string".
    const size_t semicolon = rest.find(';');
    const std::string list = rest.substr(0, semicolon);
    std::vector<std::string> options;
    if (semicolon != std::string::npos) splitAtChar(calculator.core, rest.substr(semicolon + 1), options, '|');
    std::vector<std::string> items;
    // A list with no comma, or one itemList rejects, is written back unchanged with no closing
    // block.
    if (list.find(',') == std::string::npos || !itemList(calculator, list, items)) {
        out << list << "\n";
        return;
    }
    // "string" as the usage line writes it; "std::string" as the option was first spelled
    if (hasOption(options, "string") || hasOption(options, "std::string")) quickSort(items);
    else sort_numbers_asc(calculator.core, items);
    if (hasOption(options, "desc")) std::reverse(items.begin(), items.end());
    // The items are joined by commas with no blanks.
    for (size_t k = 0; k < items.size(); k++) out << (k ? "," : "") << items[k];
    writeClosingBlock(out);
}

// Each entry gives the command name, its handler, its parameter names and its help text;
// setprecision alone also carries ScriptTwin::Native.
constexpr BuiltinCommand kCommands[] = {
    {"disp", cmd_disp, {"var"}, "Display the value of a number, an expression or a variable.\ndisp(a)"},
    {"fix_variables", cmd_fix_variables, {"bool"},
     "是否锁定已经定义的变量\n参数为: 1 或 0, 分别代表锁定和解锁\n\nExample: fix_variables(1)"},
    {"getprecision", cmd_getprecision, {"positiveinteger"}, "get precision."},
    {"getValueFromMemAddr", cmd_getValueFromMemAddr, {"memoryAddress"},
     "根据变量地址返回变量的值\n使用 :list 列出所有变量, 会看到有变量地址\nExample: getValueFromMemAddr(00B6B9E0)"},
    {"help", cmd_help, {"funcName"}, "Display the introduction of the function."},
    {"len", cmd_len, {"string"},
     "Return the length of the string, counted in bytes.\nlen(2305843009213693951)"},
    {"listfunctions", cmd_listfunctions, {"bool"},
     "List all functions which have been registered in system.\nIf the bool==1, then display the prototype of the "
     "function."},
    {"SELECT", cmd_SELECT, {"key"}, "查询配置\n\n例如对于输入的字符串, 其中空格是否默认被删除: SELECT(deleteblank)"},
    {"SET", cmd_SET, {"key", "val"}, "设置 key=val"},
    {"setprecision", cmd_setprecision, {"positiveinteger"},
     "Set precision, default is 8.", ScriptTwin::Native},
    {"sort", cmd_sort, {"numbers", "options"},
     "sort(n1,n2,n3,...,nK;desc|string) or just sort(n1,n2,...,nk)"},
};

} // namespace

// The table is handed out as a span over the static array, so it stays valid for the whole run.
std::span<const BuiltinCommand> settings_command_table() { return kCommands; }
