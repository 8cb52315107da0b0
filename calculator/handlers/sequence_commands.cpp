// The sequence commands: Farey and farey, continued_fraction, fibonacci, Fibonacci, Collatz,
// print3x1Maps.
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"
#include "arith/arithmetic.h"
#include "engine/number_text.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/number_arguments.h"
#include "number_theory/number_routines.h"
#include "number_theory/number_theory.h"
#include "tools.h"

namespace {

// Farey and farey share this path: the argument ends at the first ')' and must be a positive
// integer, and the fractions are printed in brackets with their total.
void answerFarey(Calculator &calculator, bool withContinuedFractions) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    if (!closedRest(calculator.commandText, n, Close::First)) {
        writeShapeHint(out);
        return;
    }
    n = commandArgument(calculator, n);
    // isPositiveInteger works on the copy order, while the hint quotes the resolved n.
    std::string order = n;
    if (!isPositiveInteger(order)) {
        writeHint(out, n, Hint::NotPositiveInteger);
        return;
    }
    std::vector<std::string> fractions;
    // fareySequence fills fractions and returns the count as text, or a message when it refuses;
    // farey asks for each fraction's continued fraction as well.
    const std::string count = fareySequence(calculator.core, order, fractions, withContinuedFractions);
    if (isMessageText(count)) {
        // The order is beyond the engine's bound; its message says which.
        out << "hint> " << (count.starts_with("Error> ") ? count.substr(7) : count);
        writeClosing(out);
        return;
    }
    out << "out> (";
    // The fractions are joined by commas, with none before the first.
    for (size_t i = 0; i < fractions.size(); i++) out << (i ? "," : "") << fractions[i];
    out << ")\n\nTotal = " << count << "\n";
    writeClosingBlock(out);
}

void cmd_Farey(Calculator &calculator) { answerFarey(calculator, false); }
void cmd_farey(Calculator &calculator) { answerFarey(calculator, true); }

// An option slot is on when it holds its own word, true or t: the detail slot accepts detail, true
// or t, and nothing else.
bool isOption(const std::string &value, const char *word) {
    return value == word || value == "true" || value == "t";
}

void cmd_continued_fraction(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string argument;
    if (!lastCloseRest(calculator, argument, out)) return;
    std::vector<std::string> items;
    std::string expression, tex;
    // A comma list that itemList accepts is taken as the terms of a continued fraction and
    // evaluated. Other text with a comma, such as 677/263,expression, falls through to the
    // bound-argument path.
    if (argument.find(',') != std::string::npos && itemList(calculator, argument, items)) {
        const std::string value = continuedFractionValue(calculator.core, items, expression, tex);
        if (isRefusalText(value)) return writeAnswer(out, value);
        out << "out> " << value << "\n\nExpression:\n" << expression << "\n\nTeX Code:\n" << tex << "\n";
        writeClosingBlock(out);
        return;
    }
    std::vector<std::string> values;
    // A failed binding leaves no values. Resizing to four then gives every missing slot an empty
    // string, so values[0] to values[3] always exist.
    if (!calculator.functions.bindArguments("continued_fraction", argument, values)) values.clear();
    values.resize(4);
    std::string detail = values[2];
    expression = values[1];
    tex = values[3];
    // The option words are judged before continuedFraction runs. The strings it is handed start as
    // those same words, and the printed sections are whatever it leaves in them.
    const bool showExpression = isOption(values[1], "expression"), showDetail = isOption(values[2], "detail"),
               showTex = isOption(values[3], "tex");
    const std::string expansion = continuedFraction(calculator.core, values[0], expression, detail, tex);
    if (isRefusalText(expansion)) return writeAnswer(out, expansion);
    out << "\nout> " << expansion << "\n";
    if (showExpression) out << "\nExpression:\n" << expression;
    if (showDetail) out << "\n\nDetail:\n" << detail;
    if (showTex) out << "\n\nTeX Code:\n" << tex;
    writeClosingBlock(out);
}

// The index of a Fibonacci number: a real number rounded to an integer, checked before it
// is narrowed to the engine's 32-bit index.
bool fibonacciIndex(Calculator &calculator, std::string text, int32_t &index, std::ostream &out) {
    text = commandArgument(calculator, text);
    readBackMinus(text, 2);
    if (!isRealArgument(text)) {
        writeHint(out, text, Hint::Negative);
        return false;
    }
    int64_t value = 0;
    // The bounds leave out INT32_MIN, the only 32-bit value whose negation does not fit in 32
    // bits.
    if (!boundedInteger(out, round_real(calculator.core, text), INT32_MIN + 1, INT32_MAX, value)) return false;
    index = int32_t(value);
    return true;
}

// The introduction gives the definition with F(0)=0 and F(1)=1, the rule for negative indices, the
// first terms and the closed form in TeX.
const char *const kFibonacciIntroduction =
    "\n斐波那契数列 Fibonacci(n), 或简记为 F(n), 定义为 F(n)=F(n-1)+F(n-2). F(0)=0, F(1)=1. 这里 n 为非负整数.\n"
    "定义 F(-n)=(-1)^{n-1}F(n).\n"
    "Fibonacci 数列的前几个值为:\n 0,1,1,2,3,5,8,13,21,34,55,...\n可以使用下面的函数生成\n Fibonacci(10,yes)\n\n"
    "通项 F_n=F(n) 的公式为:\nF_n = \\frac{1}{\\sqrt{5}}(\\frac{1+\\sqrt{5}}{2})^n-\\frac{1}{\\sqrt{5}}"
    "(\\frac{1-\\sqrt{5}}{2})^n\n"
    "\n由此可以推出\nF_n = \\frac{1}{2^{n-1}}\\cdot(C_n^1+C_n^3\\cdot 5+C_n^5\\cdot 5^2+\\cdots+C_n^m\\cdot "
    "5^{\\frac{m-1}{2}})";

// Only these exact spellings ask for the listing; TRUE or YES do not.
bool isListOption(const std::string &option) {
    for (const char *word : {"True", "true", "T", "t", "Yes", "yes", "Y", "y"})
        if (option == word) return true;
    return false;
}

// Without a comma only F(n) is answered. With one, the text after the comma picks a listing of the
// terms, the introduction, or a usage line, and F(n) follows each.
void cmd_fibonacci(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string text;
    if (!closedRest(calculator.commandText, text, Close::First)) {
        writeShapeHint(out);
        return;
    }
    int32_t index = 0;
    std::vector<std::string> terms;
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        if (!fibonacciIndex(calculator, text, index, out)) return;
        const std::string value = fibonacci_iterative(index, calculator.core, terms, false);
        if (isRefusalText(value)) return writeAnswer(out, value); // an index past the limit
        out << "\nF(" << index << ") = " << value << "\n";
        writeClosingBlock(out);
        return;
    }
    if (!fibonacciIndex(calculator, text.substr(0, comma), index, out)) return;
    const std::string option = text.substr(comma + 1);
    std::string value;
    if (isListOption(option)) {
        // Passing true asks for the terms, and each is printed followed by a comma.
        value = fibonacci_iterative(index, calculator.core, terms, true);
        if (isRefusalText(value)) return writeAnswer(out, value);
        out << "\n";
        for (const std::string &term : terms) out << term << ",";
        out << "\n";
    } else if (option == "formula" || option == "intro" || option == "introduction") {
        out << kFibonacciIntroduction << "\n";
        // The value is still computed after the introduction, so a refused index is answered at
        // the common check below.
        value = fibonacci_iterative(index, calculator.core, terms, false);
    } else {
        value = fibonacci_iterative(index, calculator.core, terms, false);
        // An unknown option prints the usage line but still answers F(n).
        out << "Usage:\nFibonacci(n) or Fibonacci(n,true) or Fibonacci(n,formula) \n";
    }
    if (isRefusalText(value)) return writeAnswer(out, value);
    out << "\n------------------------\n\nF(" << index << ") = " << value << "\n";
    writeClosingBlock(out);
}

void cmd_Fibonacci(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string text;
    if (!closedRest(calculator.commandText, text, Close::First)) {
        writeShapeHint(out);
        return;
    }
    int32_t index = 0;
    if (!fibonacciIndex(calculator, text, index, out)) return;
    // Fibonacci reads the whole bracket as the index, under the same rules as fibonacci, but
    // computes it with fibonacci_recursive.
    const std::string value = fibonacci_recursive(index, calculator.core);
    if (isRefusalText(value)) return writeAnswer(out, value);
    out << "\nF(" << index << ")=" << value << "\n";
    writeClosingBlock(out);
}

void cmd_Collatz(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string n;
    if (!wholeBracketArgument(calculator.commandText, n, false)) {
        writeShapeHint(out);
        return;
    }
    if (!isInfixValid(n)) {
        writeHint(out, n, Hint::NotInfix);
        return;
    }
    // The orbit of a value that is no positive integer would never reach 1.
    std::string start;
    // positiveIntegerValue evaluates n into start and writes its own hint when the value is not a
    // positive integer.
    if (!positiveIntegerValue(calculator, n, start, out)) return;
    std::stringstream orbit;
    // collatz_map writes the orbit into its own stream and returns the step count, which is
    // written right after the orbit; a negative count means the stream holds a refusal.
    const int count = collatz_map(start, orbit);
    if (count < 0) { // the refusal is the whole answer: no count follows it
        std::string refusal = orbit.str();
        while (!refusal.empty() && refusal.back() == '\n') refusal.pop_back();
        // Trailing line ends of the refusal are dropped before it becomes the answer.
        writeAnswer(out, refusal);
        return;
    }
    out << "out> " << orbit.str() << count << "\n";
    writeClosingBlock(out);
}

void cmd_print3x1Maps(Calculator &calculator) {
    std::ostream &out = startAnswer(calculator);
    std::string from, to;
    // print3x1Maps has the shape of list_pi_x: a ')' must exist, both arguments are resolved and
    // must be digits, and a failure writes only the error rule.
    if (calculator.commandText.find(')') == std::string::npos ||
        !twoArguments(calculator.commandText, from, to, Close::First)) {
        writeShapeHint(out);
        return;
    }
    from = commandArgument(calculator, from);
    to = commandArgument(calculator, to);
    if (!isDigitsArgument(from) || !isDigitsArgument(to)) {
        out << "\n----------error--------------\n\n>> ";
        return;
    }
    // The orbits are also appended to the file; the window has no console for them.
    print_3x1_maps(from, to, out);
    // The prompt follows the orbits directly, without the separator rule the other answers use.
    out << "\n>> ";
}

// One help text serves both fibonacci and Fibonacci.
constexpr const char kFibonacciHelp[] =
    "Return the nth item of Fibonacci series.\nType Fibonacci(n,true) or Fibonacci(n,yes) will print the Fibonacci "
    "series.\nThe second parameter also can be written `True`,`t`,`Yes` or `y`.\n";

// The four parameter names of continued_fraction match the four slots read from values.
constexpr BuiltinCommand kCommands[] = {
    {"Farey", cmd_Farey, {"positiveinteger"}, "List the Farey sequence of order n.\nFarey(5)"},
    {"farey", cmd_farey, {"positiveinteger"},
     "List the Farey sequence of order n, each fraction with its continued fraction.\nfarey(5)"},
    {"continued_fraction", cmd_continued_fraction, {"num", "expression", "detail", "tex"},
     "将小数或分数转换为连分数\n也可以计算连分数\n例如: 将 677/263 写为连分数\n则可以输入:\nin> "
     "continued_fraction(677/263)\n\n这将输出:\n(2,1,1,2,1,6,1,4)\n\n还可以输出连分数表达式,或输出详细计算步骤,"
     "或输出 tex 代码.\n\n语法: continued_fraction(num,expression,detail,tex)\n\n计算连分数(3,5,1,1,2)\n"
     "则可以输入:\nin> continued_fraction(3,5,1,1,2)\n\n更多用法请尝试:\n\ncontinued_fraction(2,4,...,11)\n"
     "continued_fraction(1,2,4,...,10)\n"},
    {"fibonacci", cmd_fibonacci, {"positiveinteger"}, kFibonacciHelp},
    {"Fibonacci", cmd_Fibonacci, {"positiveinteger"}, kFibonacciHelp},
    {"Collatz", cmd_Collatz, {"num"}, "角谷猜想(3x+1 猜想): 打印 n 变到 1 的路径\n\nExample: Collatz(9)"},
    {"print3x1Maps", cmd_print3x1Maps, {"from", "to"},
     "打印 Collatz(from) 到 Collatz(to-1) 的路径\n\nExample: print3x1Maps(1,10)"},
};

} // namespace

// The span views a namespace-scope array, which lives for the whole program.
std::span<const BuiltinCommand> sequence_command_table() { return kCommands; }
