// A typed call has two roads: while the precision allows, the script's function of its name
// answers it; past that, or when the script cannot answer, the command of the name. Every
// name that has both is typed here with hostile and edge arguments on both roads, and the
// answers must agree: a refusal byte for byte, a value apart from the frame each road gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "calculator_test_support.h"
#include "dispatch/builtin_handlers.h"
#include "kscript.h"
#include "session/script_machine.h"

namespace {

const std::string kClosing = "\n\n" + texts::rule + "\n\n" + texts::prompt;

// The names of the commands that the script machine also binds as functions.
std::vector<std::string> namesOnBothRoads(Calculator &calculator) {
    std::vector<std::string> names;
    for (const HandlerCase &c : builtin_handler_cases()) {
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
        if (shown.starts_with(start) || shown.find(std::string("\n") + start) != std::string::npos) return true;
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
        for (const char *notPrime : {" is a composite number.", " is neither prime nor composite.",
                                     " is NOT a prime number."})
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

// The script's exp cuts one digit more than the command's (an integer argument gives one
// decimal fewer): the same value to the digits both show.
bool sameValue(const std::string &name, const std::string &script, const std::string &command) {
    if (script == command) return true;
    if (name != "exp") return false;
    char *scriptEnd = nullptr;
    char *commandEnd = nullptr;
    const long double a = std::strtold(script.c_str(), &scriptEnd);
    const long double b = std::strtold(command.c_str(), &commandEnd);
    if (*scriptEnd != '\0' || *commandEnd != '\0') return false;
    const long double scale = a < 0 ? -a : a;
    const long double difference = a > b ? a - b : b - a;
    return difference <= 1e-6L * (scale > 1 ? scale : 1);
}

// Arguments as a user types them; the script reads them as numbers and texts of its own, the
// command cuts them from the line. Forms that only the script reads (its expressions such as
// 2^10, quoted texts, numbers written 12d) are the script's alone and stay out of the table.
const std::vector<std::string> kArguments = {
    "", "0", "1", "7", "12", "97", "-12", "1.5", "-1.5", "2.0", "00", "+5", "1|2", "1|4", "-1|4",
    "4369", "10000000000", "100000000000000000000", "x",
    "12,18", "-12,18", "12,-18", "1.5,2", "2,1|2", "12,0", "0,0", "5,7", "27,3", "-8,3", "10,2.5",
    "100000000000000000000,2", "3,x", "12,18,5", "1,2,3", "100,false", "100,true", "100,yes",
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
            EXPECT_TRUE(sameValue(name, script, commandValue(name, line, command)))
                << "typed: " << line << "\nscript road:  " << script << "\ncommand road: " << command;
        }
    }
}

} // namespace
