// The interpreter's records: one classified input line, and the names of the variable types.
// The tables of classified statements and of names are each Calculator's own (Calculator.h).
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

// Names of the interpreter's variable types, indexed by type code 0..5.
extern const std::vector<std::string> type_names;

// One classified input line of the command interpreter.
struct InputStatement {
    std::string name;
    int kind = 0;  // 0 colon command, 1 assignment, 2 call, 3 expression, 7 max, 8 min
    std::string op;
    std::string arg;
    std::string value;
    std::vector<std::pair<std::string, std::string>> args;
};

