// A typed call has two roads: while the precision allows, the script's function of its name
// answers it; past that, or when the script cannot answer, the command of the name. Every
// name that has both is typed here with hostile and edge arguments on both roads, and the
// answers must agree: a refusal byte for byte, a value apart from the frame each road gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calculator_test_support.h"
#include "registry/builtin_commands.h"
#include "kscript.h"
#include "session/script_machine.h"

namespace {

const std::string kClosing = "\n\n" + texts::rule + "\n\n" + texts::prompt;

// The names of the commands that the script machine also binds as functions.
std::vector<std::string> namesOnBothRoads(Calculator &calculator) {
    std::vector<std::string> names;
    for (const BuiltinCommand &c : builtin_commands()) {
        const std::string source = std::string("print ") + c.name + ";";
        if (runScriptSource(&calculator.core, source.c_str()) == VM_OK &&
            std::string(vm_print_result_text()) == "<native fn>")
            names.push_back(c.name);
    }
    return names;
}

std::string typed(Calculator &calculator, const std::string &line) {
    calculator.core.setPrecision(8);
    captureStdout([&] { processInputLine(line, calculator); });
    return shownText(calculator);
}

// The command's road at the same precision: the line as the interpreter meets it when the
// script cannot answer, the script's function of the name being nil for this one line.
std::string typedOnCommandRoad(Calculator &calculator, const std::string &name, const std::string &line) {
    const std::string unbind = "var " + name + " = nil;";
    EXPECT_EQ(runScriptSource(&calculator.core, unbind.c_str()), VM_OK) << name;
    const std::string shown = typed(calculator, line);
    restartScriptMachine();
    return shown;
}

// A refusal anywhere in an answer makes the whole answer a refusal.
bool isRefusal(const std::string &shown) {
    for (const char *start : {"hint>", "syntax>", "usage>", "Error", "Warning>"})
        if (shown.starts_with(start) || shown.find(std::string("\n") + start) != std::string::npos)
            return true;
    return false;
}

bool endsWith(const std::string &text, const std::string &end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The list of the primes that the command wrote before its count, as the script prints a list.
std::string listedPrimes(const std::string &shown) {
    const size_t end = shown.find("\n\nTime used:");
    std::string listing = end == std::string::npos ? "" : shown.substr(0, end);
    if (endsWith(listing, ",")) listing.pop_back();
    replace_all(listing, ",", ", ");
    return "[" + listing + "]";
}

// The value a command's answer gives, without the frame its command writes around it.
std::string commandValue(const std::string &name, const std::string &line, std::string shown) {
    if (endsWith(shown, kClosing)) shown.resize(shown.size() - kClosing.size());
    if (name == "isprime") { // the command says why, the script says true or false
        for (const char *prime : {" is a prime number.", " is a PRIME number."})
            if (shown.find(prime) != std::string::npos) return "true";
        for (const char *notPrime :
             {" is a composite number.", " is neither prime nor composite.", " is NOT a prime number."})
            if (shown.find(notPrime) != std::string::npos) return "false";
    }
    // The command lists the primes and counts them; the script's list is its value.
    const bool listed = shown.find("\n\nTime used:") != std::string::npos;
    if (name == "Primes" && (listed || line.find(',') == std::string::npos)) return listedPrimes(shown);
    if (name == "setprecision") {
        const std::string said = "Now the precision is: ";
        if (shown.starts_with(said)) return shown.substr(said.size());
    }
    const size_t out = shown.rfind("out> ");
    return out == std::string::npos ? shown : shown.substr(out + 5);
}

// Arguments as a user types them; the script reads them as numbers and texts of its own, the
// command cuts them from the line. Forms that only the script reads (its expressions such as
// 2^10, quoted texts, numbers written 12d) are the script's alone and stay out of the table.
const std::vector<std::string> kArguments = {
    "",          "0",           "1",
    "7",         "12",          "97",
    "-12",       "1.5",         "-1.5",
    "2.0",       "00",          "+5",
    "1|2",       "1|4",         "-1|4",
    "4369",      "10000000000", "100000000000000000000",
    "x",         "1,2",         "-4,2",
    "12,18",     "-12,18",      "12,-18",
    "1.5,2",     "2,1|2",       "12,0",
    "0,0",       "5,7",         "27,3",
    "-8,3",      "10,2.5",      "100000000000000000000,2",
    "3,x",       "12,18,5",     "1,2,3",
    "100,false", "100,true",    "100,yes",
};

TEST(TypedCallRoads, EveryNameOnBothRoadsAnswersAlike) {
    Calculator calculator;
    calculator.setOperatorChars();
    const std::vector<std::string> names = namesOnBothRoads(calculator);
    for (const char *expected : {"gcd", "sqrtn", "Primes", "setprecision", "sin"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const std::string &name : names) {
        for (const std::string &arguments : kArguments) {
            const std::string line = name + "(" + arguments + ")";
            const std::string script = typed(calculator, line);
            const std::string command = typedOnCommandRoad(calculator, name, line);
            if (script == command) continue; // the script handed the call to the command
            if (isRefusal(command) || isRefusal(script)) {
                EXPECT_EQ(script, command) << "typed: " << line;
                continue;
            }
            EXPECT_EQ(script, commandValue(name, line, command))
                << "typed: " << line << "\nscript road:  " << script << "\ncommand road: " << command;
        }
    }
}

std::string closed(const std::string &text) {
    return text + kClosing;
}

std::string framed(const std::string &value) {
    return "out> " + value + kClosing;
}

std::string nameOf(const std::string &line) {
    return line.substr(0, line.find('('));
}

// The exact text of each road. A refusal, a count of arguments the command does not take, and
// an argument or answer the command writes otherwise are the command's text on both roads; a
// value is bare on the script's road and in the command's frame on the command's.
TEST(TypedCallRoads, ExactTextsOnBothRoads) {
    struct Alike {
        const char *typed;
        std::string shown;
    };
    const Alike alike[] = {
        {"gcd(1.5,2)", closed("hint> 1.5 is not a decimal integer.")},
        {"gcd(12)", closed("syntax> gcd(num1,num2,num3,...,numK)")},
        {"gcd2(-12,18)", closed("hint> -12 or 18 contains non digit char.")},
        {"gcd2(1,2,3)", closed("hint> 1 or 2,3 contains non digit char.")},
        {"binom(-12,18)", framed("34597290")},
        {"binom(5)", closed("hint> the input is wrong.")},
        {"binom(12,18,5)", closed("hint> the input is wrong.")},
        {"isprime(-12)",
         closed("in> 0-12\n\nout> -12\nhint> -12 is not a positive integer.")},
        {"isprime(5,7)", closed("hint> 5,7 contains non digit char.")},
        {"isprime()", closed("hint>  contains non digit char.")},
        {"ispseudoprime(2.5)", closed("hint> 2.5 contains non digit char.")},
        {"ispseudoprime()", closed("hint>  contains non digit char.")},
        {"ln(-1)", closed("Error: -1 is less than zero.")},  // the argument's value is read
        {"ln()", closed("hint> the input is wrong.")},
        {"ln(1,2)", closed("hint> 1,2 contains non digit char.")},
        {"pi(-1)", closed("hint> -1 is NOT a positive number.")},
        {"pi(10^10)", closed("hint> The bound 10000000000 is too large: primes are sieved below 4294967296.")},
        {"pi(10000000000)",
         closed("hint> The bound 10000000000 is too large: primes are sieved below 4294967296.")},
        {"pi(1,2)", closed("hint> 1,2 contains non digit char.")},
        {"exp()", framed("1")},
        {"exp(1,2)", closed("hint> 1,2 contains non digit char.")},
        {"exp(x)", closed("hint> x contains non digit char.")},
        {"tau(0)", closed("hint> 0 is not a positive integer.")},
        {"tau(1|2)", closed("in> 1|2\n\nout> 0.5\nhint> 0.5 is not a positive integer.")},
        {"tau(12,18)", closed("hint> 12,18 contains non digit char, it is regarded as a string.")},
        {"tau()", closed("hint>  contains non digit char, it is regarded as a string.")},
        {"biggest_factor(0)", closed("hint> 0 is not a positive integer.")},
        {"biggest_factor(1,2)",
         closed("hint> 1,2 contains non digit char, it is regarded as a string.")},
        {"EulerVarphi(0)", closed("hint> 0 is not a positive integer.")},
        {"EulerVarphi(-12)", closed("hint> -12 contains non digit char, it is regarded as a string.")},
        {"EulerVarphi()", closed("hint>  contains non digit char, it is regarded as a string.")},
        {"multiplicativeOrder(2)", closed("hint> the input is wrong.")},
        {"multiplicativeOrder(12,18)", closed("hint> The number 12 and 18 should be coprime.")},
        {"multiplicativeOrder(2,-7)", closed("hint> 2 or -7 contains non digit char.")},
        {"sqrt()", closed("hint> the input is wrong.")},
        {"sqrt(12,18)", closed("hint> 12,18 is not a valid infix expression.")},
        {"sqrt(x)", closed("hint> x is not a valid infix expression.")},
        {"sqrtn(12)", closed("hint> the input is wrong.")},
        {"sqrtn(8,0)", closed("hint> 0 is out of range: an integer from "
                              "1 to 9223372036854775807 is needed here.")},
        {"sqrtn(8,1.5)",
         closed("hint> 8 or 1.5 contains non digit char.")},
        {"floor(1|2)", framed("0")}, // a fraction is a number in every mode
        {"floor()", closed("hint>  contains non digit char, it is regarded as a string.")},
        {"floor(1,2)", closed("hint> 1,2 contains non digit char, it is regarded as a string.")},
        {"ceil(x)", closed("hint> x contains non digit char, it is regarded as a string.")},
        {"ceil(1,2)", closed("hint> 1,2 contains non digit char, it is regarded as a string.")},
        {"round()", closed("hint>  contains non digit char, it is regarded as a string.")},
        {"round(1,2)", closed("hint> 1,2 contains non digit char, it is regarded as a string.")},
        {"factorial(5,2)", closed("hint> 5,2 contains non digit char.")},
        {"factorial(2.0)", closed("hint> 2.0 contains non digit char.")},
        {"factorial(-3)", closed("hint> -3 must be a nonnegative integer.")},
        {"factorial()", closed("hint>  contains non digit char.")},
        {"sin()", closed("hint> the input is wrong.")},
        {"sin(1,2)", closed("hint> the input is wrong.")}, // a list is no angle
        {"cos(x)", framed("cos(x)")},
        {"cos(1,2)", closed("hint> the input is wrong.")},
        {"tan()", closed("hint> the input is wrong.")},
        {"cot(1,2)", closed("hint> the input is wrong.")},
        {"Primes(-12)", closed("hint> `0-12` may contain non digit char, it is regarded as a "
                               "string.\nusage> Primes(num) or Primes(num,true) or Primes(num,false).")},
        {"Primes(12,0)",
         closed("hint> `12` may contain non digit char, it is regarded as a string.\nusage> Primes(num) "
                "or Primes(num,true) or Primes(num,false).")},
        {"Primes()", closed("hint> `` may contain non digit char, it is regarded as a string.\nusage> "
                            "Primes(num) or Primes(num,true) or Primes(num,false).")},
        {"Primes(1,2,3)", framed("0")},
        {"Primes(2147483648)", closed("hint> The list of the primes up to 2147483648 is too long to show: "
                                      "Primes(2147483648,false) counts them.")},
        {"Primes(10000000000,false)",
         closed("hint> The bound 10000000000 is too large: primes are sieved below 4294967296.")},
        {"setprecision(0)", closed("Now the precision is: 8")},
        {"setprecision(1.5)", closed("hint> 1.5 contains non digit char.")},
        {"setprecision(1,2)", closed("hint> 1,2 contains non digit char.")},
        {"sqrtn(1,2)", closed("out> 1")},
        {"sqrtn(-4,2)", closed("it is equal to Sqrtn(4, 2)*(cos(pi/2)+i*sin(pi/2))\n\nout> 2i")},
    };
    struct Answered {
        const char *typed;
        std::string script;
        std::string command;
    };
    const Answered answered[] = {
        {"gcd(12,18)", "6", closed("6")},
        {"gcd2(12,18)", "6", closed("12==0*18+12\n18==1*12+6\n12==2*6+0\n(12,18,12,6,0)\ngcd = 6\n\nout> 6")},
        {"binom(27,3)", "2925", framed("2925")},
        {"isprime(7)", "true", closed("7 = 7 is a prime number.")},
        {"ispseudoprime(4369)", "true", closed("true")},
        {"ln(12)", "2.48490665", framed("2.48490665")},
        {"pi()", "3.14159265", framed("3.14159265")},
        {"pi(10)", "4", framed("4")},
        {"pi(1.5)", "0", framed("0")},
        {"exp(-1)", "0.36787944", framed("0.36787944")},
        {"exp(1.5)", "4.48168907", framed("4.48168907")},
        {"exp(7)", "1096.63315843", framed("1096.63315843")},
        {"tau(12)", "6", framed("6")},
        {"biggest_factor(12)", "3", framed("3")},
        {"EulerVarphi(12)", "4", framed("4")},
        {"multiplicativeOrder(2,7)", "3", framed("3")},
        {"sqrt(12)", "3.46410162", framed("3.46410162")},
        {"sqrt(1|4)", "1|2", framed("1|2")},
        {"sqrt(-4)", "2.00000000*i", framed("2.00000000*i")},
        {"sqrtn(27,3)", "3", closed("out> 3")},
        {"floor(-1.5)", "-2", framed("-2")},
        {"ceil(1.5)", "2", framed("2")},
        {"round(2.5)", "3", framed("3")},
        {"round(-1.5)", "-2", framed("-2")},
        {"factorial(5)", "120", framed("120")},
        {"sin(30)", "-0.98803162", framed("-0.98803162")},
        {"cos(0)", "1", framed("1")},
        {"tan(45)", "1.61977519", framed("1.61977519")},
        {"tan(1|4)", "0.25534192", framed("0.25534192")},  // a fraction is a number of radians
        {"cot(0)", "+Inf", framed("+Inf")},
        {"Primes(10,false)", "4", framed("4")},
        {"setprecision()", "8", closed("Now the precision is: 8")},
        {"setprecision(12)", "12", closed("Now the precision is: 12")},
    };
    Calculator calculator;
    calculator.setOperatorChars();
    for (const Alike &row : alike) {
        EXPECT_EQ(typed(calculator, row.typed), row.shown) << "script road: " << row.typed;
        EXPECT_EQ(typedOnCommandRoad(calculator, nameOf(row.typed), row.typed), row.shown)
            << "command road: " << row.typed;
    }
    for (const Answered &row : answered) {
        EXPECT_EQ(typed(calculator, row.typed), row.script) << "script road: " << row.typed;
        EXPECT_EQ(typedOnCommandRoad(calculator, nameOf(row.typed), row.typed), row.command)
            << "command road: " << row.typed;
    }
}

} // namespace
