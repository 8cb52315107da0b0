// sum, printSeries and printRecursiveSeries: a general term summed or listed over a range
// of its index, and the first terms of a sequence given by a recurrence. The arguments are
// bound to the registered parameters; a call of the wrong shape is answered by the hint and
// then the command's usage, too many arguments by the usage alone.
// These commands read no blanks: each opens with startBlankFreeAnswer.
#include <array>
#include <climits>
#include <vector>

#include "Calculator.h"
#include "dispatch/command_lookup.h"
#include "engine/engine.h"
#include "engine/number_text.h"
#include "handlers/bound_usage.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "interpreter/texts.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"
#include "session/script_machine.h"
#include "substitution/substitution.h"
#include "text_helpers.h"
#include "tools.h"

namespace {

void sumUsage(std::ostream &out) {
    writeUsageLine(out, "sum(general_term,n,minValue,maxValue)");
    writeClosingBlock(out);
}

void printSeriesUsage(std::ostream &out) {
    writeUsageLine(out, "printSeries(general_term,n,minValue,maxValue,delimiter)");
    writeClosingBlock(out);
}

void recursiveSeriesUsage(std::ostream &out) {
    writeUsageLine(out, "printRecursiveSeries(Iteration_expression, general_item, initialValue, numberOfItems, "
                        "delimiter)");
    out << "example: \n"
        << "        printRecursiveSeries((a_n+n+1)/(1+a_n*(n+1)),a_n,2,100)\n"
        << "     or: \n"
        << "        printRecursiveSeries(a_{n+d}=(a_n+n+1)/(1+a_n*(n+1)),a_3=2,100,\\n,lineno)\n";
    writeClosingBlock(out);
}

// The term and the index name must be there: an empty one is the shape hint and the usage.
bool haveTermAndIndex(const std::string &term, const std::string &index, UsageWriter usage, std::ostream &out) {
    if (!term.empty() && !index.empty()) return true;
    writeShapeHintAndUsage(out, usage);
    return false;
}

// A term (or an iteration) the line would refuse for two operators side by side (n^-1) is
// refused as the line refuses it: its values would not be numbers, and their sum was a text of
// pieces (1^+2^+3^-3).
bool termIsRead(const std::string &term, std::ostream &out) {
    // 1e2 is refused as the line refuses it: the walk read it as the name e2 (n*1e2 summed e2+2*e2)
    if (writtenScientificHint(out, term)) return false;
    const std::string fault = consecutiveOperatorsFault(term);
    if (fault.empty()) return true;
    out << syntaxReportText(fault) << "\n" << kPrompt;
    return false;
}

// The index steps by one from the lower bound, so both bounds are integers (an expression
// stands for its value); the engine caps the number of terms.
bool integerBounds(Calculator &calculator, std::string &lower, std::string &upper, std::ostream &out) {
    for (std::string *bound : {&lower, &upper}) {
        *bound = commandArgument(calculator, *bound);
        if (!hasDigit(*bound) || !isSignedInteger(*bound)) {
            writeHint(out, *bound, Hint::NotDecimalInteger);
            return false;
        }
    }
    return true;
}

// The terms of a sum valued by the script. A sum of real numbers has no term that is none
// (sqrt(-2)); in fraction mode a term no fraction holds (sqrt(2)) is reported through `inexact`
// and ends the walk, for the sum to be computed in decimals as a line's would be.
TermValue sumTermValue(Calculator &calculator, bool &inexact) {
    return [&calculator, &inexact](const std::string &term) -> std::string {
        const std::string value = scriptValue(calculator.core, term);
        if (isMessageText(value)) return value;
        if (calculator.core.getMode() & kFractionBit) {
            if (engine::isIntegerText(value) || isFraction(value)) return value;
            inexact = true;
            return "Error: " + term + " has no exact value.";
        }
        if (!isRealNumber(value)) return "Error: " + term + " has no real value.";
        return value;
    };
}

void cmd_sum(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::vector<std::string> a;
    if (!bindWithUsage(calculator, "sum", sumUsage, out, a)) return;
    if (!haveTermAndIndex(a[0], a[1], sumUsage, out) || !termIsRead(a[0], out) ||
        !integerBounds(calculator, a[2], a[3], out))
        return;
    const bool expand = a[4] == "expand";
    if (!holdsCall(a[0])) {
        out << sum_general_term(calculator.core, a[0], a[1], a[2], a[3], out, expand);
        return writeClosingBlock(out);
    }
    bool inexact = false;
    const TermValue termValue = sumTermValue(calculator, inexact);
    std::string sum;
    if (calculator.core.getMode() & kFractionBit) {
        std::ostringstream unused;
        sum = sum_general_term(calculator.core, a[0], a[1], a[2], a[3], unused, false, termValue);
    }
    if (inexact) {
        NumericalMode numerical(calculator.core);
        sum = sum_general_term(calculator.core, a[0], a[1], a[2], a[3], out, expand, termValue);
    } else if (sum.empty() || expand) {
        sum = sum_general_term(calculator.core, a[0], a[1], a[2], a[3], out, expand, termValue);
    }
    out << sum;
    writeClosingBlock(out);
}

void cmd_printSeries(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::vector<std::string> a;
    if (!bindWithUsage(calculator, "printSeries", printSeriesUsage, out, a)) return;
    if (!haveTermAndIndex(a[0], a[1], printSeriesUsage, out) || !termIsRead(a[0], out) ||
        !integerBounds(calculator, a[2], a[3], out))
        return;
    std::string delimiter = a[4].empty() ? "," : a[4] == "\\b" ? " " : a[4] == "\\null" ? "" : a[4];
    std::string term = a[0];
    const bool constant = has_only_expr_chars(term);
    const TermValue termValue = [&calculator](const std::string &t) { return scriptValue(calculator.core, t); };
    printSeriesTerms(calculator.core, term, a[1], a[2], a[3], delimiter, constant, out,
                     holdsCall(term) ? termValue : nullptr);
    writeClosingBlock(out);
}

bool isLineNumberWord(const std::string &word) {
    return word == "linenumber" || word == "lineNumber" || word == "line_number";
}

// The text between the first "{" and the last "}" when both are there in that order; else,
// when there is no brace at all, the text after the first "_" (all of it without one).
// `found` is false in the remaining cases.
std::string subscriptOf(const std::string &text, bool &found) {
    const size_t open = text.find('{'), close = text.rfind('}');
    found = true;
    if (open != std::string::npos && close != std::string::npos && open < close)
        return text.substr(open + 1, close - open - 1);
    if (open == std::string::npos && close == std::string::npos) {
        const size_t bar = text.find('_');
        return bar == std::string::npos ? text : text.substr(bar + 1);
    }
    found = false;
    return "";
}

// The recurrence form: the left side a_{n+1} before "~" (the interpreter's "=="), then the
// initial condition such as a_3=2.
void readRecurrence(const std::vector<std::string> &a, size_t mark, SeriesSettings &s, std::ostream &out) {
    const std::string left = a[0].substr(0, mark);
    bool found = false;
    s.indexStep = subscriptOf(left, found);
    size_t letter = 0;
    while (letter < s.indexStep.size() && !engine::isLetter(s.indexStep[letter])) letter++;
    if (letter < s.indexStep.size())
        s.indexLetter = s.indexStep[letter];
    else if (s.indexStep.size() == 1)
        s.indexLetter = s.indexStep[0];
    const size_t bar = left.find('_');
    s.generalItem = (bar == std::string::npos ? std::string() : left.substr(0, bar + 1)) + s.indexLetter;
    s.iterationExpression = a[0].substr(mark + 1);
    s.initialSpec = a[1];
    const size_t equals = a[1].find('=');
    if (equals == std::string::npos) {
        s.initialValue = "1";
        return;
    }
    s.initialName = a[1].substr(0, equals);
    const std::string start = subscriptOf(s.initialName, found);
    if (found && !start.empty()) s.startIndex = start;
    const std::string value = a[1].substr(equals + 1);
    s.initialValue = value.empty() ? "1" : "(" + value + ")";
    out << "initialValue=" << s.initialValue << "\n";
}

void cmd_printRecursiveSeries(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::vector<std::string> a;
    if (!bindWithUsage(calculator, "printRecursiveSeries", recursiveSeriesUsage, out, a)) return;
    const size_t mark = a[0].find('~');
    const bool recurrence = mark != std::string::npos;
    // The plain form's arguments sit one place further right than the recurrence form's.
    const size_t shift = recurrence ? 0 : 1;
    if (a[0].empty() || (!recurrence && (a[1].empty() || a[2].empty()))) {
        return writeShapeHintAndUsage(out, recursiveSeriesUsage);
    }
    // the terms of a plain series are texts, not computed
    const bool plain = a[4 + shift] == "plain" || a[5 + shift] == "plain";
    if (!plain && !termIsRead(recurrence ? a[0].substr(mark + 1) : a[0], out)) return;
    int64_t count = 0;
    if (!boundedInteger(out, a[2 + shift], 1, INT32_MAX, count)) return;
    SeriesSettings s;
    s.numberOfItems = int32_t(count);
    if (recurrence) {
        readRecurrence(a, mark, s, out);
    } else {
        s.iterationExpression = a[0];
        s.generalItem = a[1];
        s.initialValue = "(" + a[2] + ")";
    }
    s.delimiter = a[3 + shift];
    s.lineNumber = isLineNumberWord(a[4 + shift]);
    s.plain = plain;
    if (s.delimiter.empty()) s.delimiter = ",";
    if (s.delimiter == "\\b") s.delimiter = " ";
    const bool constant = has_only_expr_chars(s.iterationExpression);
    const TermValue termValue = [&calculator](const std::string &t) { return scriptValue(calculator.core, t); };
    print_recursive_series(calculator.core, out, s, constant, plain,
                           holdsCall(s.iterationExpression) ? termValue : nullptr);
    writeClosingBlock(out);
}

constexpr BuiltinCommand kCommands[] = {
    {"sum", cmd_sum, {"general_term", "x", "minValue", "maxValue", "expand"},
     "计算级数的前N项和\n例如:\\sum_{i=1}^{100}n^2\n则可以输入:\nin> sum(n^2,n,1,100)"},
    {"printSeries", cmd_printSeries, {"general_term", "x", "minValue", "maxValue", "delimiter"},
     "打印数列的前N项\n例如: 打印 n^2, n=1..10\n则可以输入:\nin> printSeries(n^2,n,1,10,;)\n最后一个参数是分隔符, "
     "默认是逗号; 若为\\b, 则分隔符为空格; 若为\\null, 则没有分隔符, 或分隔符为空字符串."},
    {"printRecursiveSeries", cmd_printRecursiveSeries,
     {"Iteration_expression", "general_item", "initialValue", "total_items", "delimiter", "line_number",
      "do_not_calc"},
     "打印由递推公式所定义的数列的前N项\n例如: 打印 n^2, n 初值为 1.\n则可以输入:\nin> "
     "printRecursiveSeries(n^2,n,1,10,;)\n最后一个参数是分隔符, 默认是逗号, 也可以使用`\\n`,`\\t`,`\\n\\n`."},
};

}  // namespace

std::span<const BuiltinCommand> series_command_table() { return kCommands; }
