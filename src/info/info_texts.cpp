// The information texts of the colon commands: short and long help, thanks, logo, home
// banner, about, version and development history, in UTF-8. Each writes its text into the
// stream it is given; every text ends with the prompt.
#include <initializer_list>
#include <ostream>
#include <string>

#include "info_data.h"
#include "info/info_texts.h"

namespace {

// Written through double stream formatting with the default six significant digits.
constexpr double kVersion = 0.672;
// Every text ends with this prompt and no line feed, so the user's input follows it on the same
// line.
constexpr char kPrompt[] = ">> ";

// An example line of the long help: the input, then tabs up to the remark column.
struct Example {
    // Printed after a five-space indent.
    const char *input;
    const char *remark; // null: a line of its own
};

// Entries print in this order. An empty input prints the indent, tabs and remark alone, and the
// entry with a null remark prints with no tabs.
const Example kArithmeticExamples[] = {
    {"(5+2)*3/7", "the four arithmetic operations"},
    {"", "blank is allowed, try ( 5+ 2) *3 /7 "},
    {"2^1000", "powers of any size"},
    {"isprime(19)", "return true or false"},
    {"isprime(2^31-1)", "test whether it is a Mersenne Prime."},
    {"iscomposite(20)", "test whether it is a composite number"},
    {"ispseudoprime(341)", "test whether it is a pseudoprime to base 2"},
    {"listpseudoprimes(1000)", "list the pseudoprimes up to 1000"},
    {"nextprime(20)", "the least prime greater than 20"},
    {"prevprime(20)", "the greatest prime less than 20"},
    {"nextMRprime(n)", "the next probable prime by Miller-Rabin"},
    {"prevMRprime(n)", "the previous probable prime by Miller-Rabin"},
    {"firstfactor(332797)", "the least prime factor"},
    {"factorise(29399071280019123498)", "the prime factorisation"},
    {"factorial(9)", "means 9!, try input 9!+1"},
    {"9!6", "means 9*8*7*6"},
    {"!9", "means 1!+2!+3!+...+9!"},
    {"19 mod 7", "you can use @ instead of `mod`"},
    {"if you calculate 2^180000 mod 7, please use expmod(2,180000,7) instead.", nullptr},
    {"sqrt(2)", "square root, to the precision"},
    {"sqrtn(a,n)", "the n-th root of a"},
    {"binom(5,2)", "binomial coefficient"},
    {"gcd(15,12)", "greatest common divisor"},
    {"lcm(15,12)", "least common multiple"},
    {"xor(10110,1101)", "exclusive or of two binary numbers"},
    {"binary2graycode(10110)", "binary to Gray code"},
    {"graycode2binary(01001)", "Gray code to binary"},
    {"binary2decimal(10110)", "binary to decimal"},
    {"decimal2binary(10110)", "decimal to binary"},
    {"decimal2octal(10110)", "decimal to octal"},
    {"decimal2hex(10110)", "decimal to hexadecimal"},
    {"decimal2fraction(1.25)", "decimal to fraction"},
    {"exp(x)", "exponential function"},
};

// Remarks start at the third tab stop (column 24); a long input gets one tab.
std::string tabsAfter(const std::string &input) {
    constexpr size_t kIndent = 5, kTabWidth = 8, kRemarkColumn = 24;
    size_t column = kIndent + input.size();
    // Traced: "2^1000" ends at column 11, and (24 - 11 + 7) / 8 = 2 tabs reach 16, then 24.
    // "isprime(19)" ends at 16, a tab stop, and 1 tab reaches 24. An empty input at column 5 takes
    // 3.
    size_t tabs = column >= kRemarkColumn ? 1 : (kRemarkColumn - column + kTabWidth - 1) / kTabWidth;
    return std::string(tabs, '\t');
}

void writeExamples(std::ostream &out) {
    for (const Example &e : kArithmeticExamples) {
        if (e.remark == nullptr) {
            out << "     " << e.input << "\n";
            continue;
        }
        std::string input = e.input;
        // Remarks follow the tabs after " -- ", so all of them line up where tabs are 8 wide.
        out << "     " << input << tabsAfter(input) << " -- " << e.remark << "\n";
    }
    // The last line keeps its own spacing, and a blank after its line feed.
    out << "     log(x)\t -- logarithmic function             \n ";
}

// Shared by writeBox and printHelp, so every box rule is the same 50 characters.
const std::string kDoubleRule(50, '=');

void writeBox(std::ostream &out, const char *title) {
    // Each std::endl also flushes the stream.
    out << kDoubleRule << std::endl << title << std::endl << kDoubleRule << std::endl;
}

void writeLines(std::ostream &out, std::initializer_list<const char *> lines) {
    // Each line gets its own std::endl, so trailing spaces inside the strings are printed as they
    // stand.
    for (const char *line : lines) out << line << std::endl;
}

} // namespace

void printHelp(std::ostream &out) {
    // The title box is written inline here and has the same shape as the one writeBox makes.
    out << kDoubleRule << std::endl
        << "                  Kavlo (数学)             " << std::endl
        << kDoubleRule << std::endl;
    out << "\n    This calculator supports the following operations:\n"
        << "\n    +, -, *, /, %, ^, mod, !\n"
        << std::endl;
    // Each string is one output line in the "try:" list.
    writeLines(out, {"try:                                        ", "      (5 + 2) * 3 / 7                       ",
                     "      a=123                                 ", "      b=456                                 ",
                     "      a+b                                   ", "      len(2305843009213693951)              ",
                     "      help(len)", "      listfunctions()", "      listfunctions(1)"});
    // These are the colon commands, each with the action it triggers.
    out << "type `:more` (without '`') to show the examples.\n"
        << "     `:h` or `:help` to display this hint.\n"
        << "     `:thanks` to show the thanks.\n"
        << "     `:about` to show the information of this program.\n"
        << "     `:version` to print the version of this program.\n"
        << "     `:q` or `:quit` or `:exit` to quit this program.\n"
        << std::endl;
    // The help closes with a rule and leaves the prompt waiting on its own line.
    out << kDoubleRule << std::endl << kPrompt;
}

void printMoreHelp(std::ostream &out) {
    // Four boxed sections follow, each opened by writeBox, and a final rule-framed title closes
    // the text.
    writeBox(out, "        MATHEMATICAL OPERATIONS                   ");
    out << "\nCalculator\t\t\n"
        << "\n  More Functions\n\n"
        << "     setprecision(12)\t -- 8 is default precision for division.\n"
        << "\n  Examples:\n";
    // writeExamples ends with a line feed and a space, so the std::endl below leaves a line
    // holding one blank.
    writeExamples(out);
    out << std::endl << "\n  Compare two numbers:" << std::endl
        << "     use <, > or == to compare two numbers.       " << std::endl;

    writeBox(out, "        DEFINE VARIABLES DYNAMICALLY              ");
    // The lines describe assignments and the variable commands; they are written verbatim.
    writeLines(out, {"Choose which type of variable to define:    ",
                     "type:                                       ",
                     "      a=123                                 ",
                     "      % this will define a variable named a ",
                     "      % try define std::string or double ...     ",
                     "      b=\"hello world\"                     ",
                     "      pi=3.1415926                          ",
                     "      symbol(x,5)  -- set variable x = 5   ",
                     "     -------------------------------------  ",
                     "type `:h` `:help` to display help           ",
                     "     `:more` to display hint                ",
                     "     `:list` to list all variables defined. ",
                     "     `:clear` to clear all variables.       ",
                     "     `:mode=fraction` to switch in the fraction calculating mode.",
                     "     `:q` or `:quit` or `:exit` to quit.    "});
    out << "      getValueFromMemAddr(...)            \n" << std::endl;

    writeBox(out, "        APPLICATIONS                              ");
    // Lines containing tabs rely on the terminal's tab stops to align their explanations.
    writeLines(out, {"solve(equation,x,minValue,maxValue), for example: ", "  solve(x^(341-1)mod341==1,x,1,340)",
                     "eq24(2,6,12,12)\tA game to compute 24 by given numbers",
                     "Collatz(9)\t will print the route of 9 to 1 ",
                     "\tin Collatz conjecture or 3x + 1 conjecture.", "print3x1Maps(from,to) ",
                     "\tprint results by using Collatz(from) to Collatz(to-1)", "q_duanwu(20190622)",
                     "q_DuanwuPlus(20190622)", "sum(general_term,n,minValue,maxValue), for example: ",
                     "  sum(n^2,n,1,10)"});

    writeBox(out, "        OTHER FUNCTIONS                 ");
    // Lists the history command and the variable-locking settings.
    writeLines(out, {"type `:dev_history` to show the history of  ", "     development.",
                     "     `fix_variables(1)` make variables unchangeable.",
                     "     `fix_variables(0)` is default setting.", "     `trimzeros(000.0900)` -- return 0.09"});

    // The last section has no closing title box of its own.
    out << kDoubleRule << std::endl
        << "        MATRIX OPERATIONS                 " << std::endl
        << "type `A=[1,2,3;4,5,6;7,8,9]` to define a matrix.  " << std::endl
        << kDoubleRule << std::endl
        << kPrompt;
}

void printThanks(std::ostream &out) {
    // The rule is a fixed 38 dashes, while the three lines below include non-ASCII UTF-8 text.
    const std::string rule(38, '-');
    out << rule << std::endl
               << " 感谢您使用 Kavlo!\n"
               << " Merci d'utiliser Kavlo!\n"
               << " Thank you for using Kavlo!\n"
               << rule << std::endl
               << kPrompt;
}

void printLogo(std::ostream &out) {
    // 116 matches the width of every kLogoArt row, so the side bars line up; wider art needs this
    // count changed too.
    const std::string border = "+" + std::string(116, '=') + "+";
    out << "\n" << border << "\n";
    for (const char *row : kLogoArt) out << "|" << row << "|\n";
    out << border << "\n" << kPrompt;
}

void printHomeBanner(std::ostream &out) {
    // 39 matches the kBannerArt rows; the corners are slashes and backslashes, and "\\\n" writes a
    // backslash and then a line feed.
    const std::string rule(39, '=');
    out << "\n\n" << "/" << rule << "\\\n";
    for (const char *row : kBannerArt) out << "|" << row << "|\n";
    out << "\\" << rule << "/\n" << ":h for help, :v for version, :q for quit.\n" << kPrompt;
}

void printAbout(std::ostream &out) {
    // The dash rule at the top is built at runtime, and the one at the bottom is spelled out; both
    // are 50 characters.
    out << std::string(50, '-') << std::endl
               << "\nName: Kavlo\n"
               << "\nFunction: \n"
               << "\t 1. support doing arithmetic for big numbers\n"
               << "\t 2. other functions, such as n! sqrt(n) etc.\n"
               << "\t 3. check whether a number is a prime number.\n"
               << "\nThis project starts on: November 24th, 2018\n"
               << "type :dev_history to show the history of this project.\n"
               << "--------------------------------------------------\n"
               << kPrompt;
}

void printVersion(std::ostream &out) {
    // A blank line separates the version from the prompt.
    out << "Version: " << kVersion << "\n" << std::endl << kPrompt;
}

void printDevHistory(std::ostream &out) {
    // Entries are written with nothing between them, so each entry carries its own line feeds.
    for (size_t i = 0; i < kDevHistory.size(); i++) {
        out << kDevHistory[i];
        // The prompt follows the entry numbered kHistoryFirstPart (index kHistoryFirstPart - 1),
        // and the remaining entries are written straight after it in the same call.
        if (i + 1 == kHistoryFirstPart) out << "\n===================\n\n" << kPrompt;
    }
    // A dash rule and a second prompt end the history.
    out << "\n-------------------\n\n" << kPrompt;
}
