// Construction, start-up and shutdown of the interpreter object.
#include <algorithm>
#include <iostream>
#include <iterator>

#include "Calculator.h"
#include "claims/claims.h"
#include "plugins/plugin_loader.h"
#include "session/script_machine.h"

namespace {

// The characters that end a name when a line is scanned for variables.
constexpr char kOperatorChars[] = "+-*/%^@!()<>[]~";

const char kMainVariable[] = "x";

// d/dx f(u) = sign * g(u)^power * u'
const DerivativeRule kDerivativeRules[] = {
    {"sin", "cos", 1, 1},
    {"cos", "sin", -1, 1},
    {"tan", "sec", 1, 2},
    {"exp", "exp", 1, 1},
};

// The polynomial registry starts with its main variable.
void resetPolynomialVariables() {
    SessionState &s = session();
    s.poly_vars.clear();
    s.poly_internal_names.assign(1, kMainVariable);
    s.poly_varnames.assign(1, {0, kMainVariable, kMainVariable});
}

} // namespace

Calculator::Calculator() {
    engineSession.engine = &core; // the matrix operations compute in its mode, at its precision
    const SessionScope own(engineSession); // start-up fills this session's tables
    read_claims_of(claims);
    initSession();
    setOperatorChars();
    fillDerivativeRules();
}

Calculator::~Calculator() = default;

void Calculator::initSession() {
    const SessionScope own(engineSession);
    outputFile = nullptr;
    restartScriptMachine();
    settings.emplace("lock", "0");
    settings.emplace("deleteblank", "y");
    // Start-up answers no line: what the loader says, its failures too, goes to the
    // process's log stream, and start-up goes on.
    loadPlugins(plugins, std::clog);
    registerSessionFunctions();
    resetPolynomialVariables();
}

void Calculator::setOperatorChars() {
    operatorChars.assign(std::begin(kOperatorChars), std::end(kOperatorChars) - 1);
}

std::string Calculator::scriptFailureReport() const {
    std::string report = scriptErrorReport();
    return report.empty() ? scriptMemoryError() : report;
}

void Calculator::closeSessionFiles() {
    // Cleared after closing, so a second quit cannot close the handle twice.
    if (outputFile != nullptr) std::fclose(outputFile);
    outputFile = nullptr;
}

void Calculator::fillDerivativeRules() {
    const SessionScope own(engineSession);
    // A rule already there is kept once: the constructor fills the table, and so may a caller.
    for (const DerivativeRule &rule : kDerivativeRules) {
        bool present = std::any_of(session().derivative_rules.begin(), session().derivative_rules.end(),
                                   [&](const DerivativeRule &r) { return r.function == rule.function; });
        if (!present) session().derivative_rules.push_back(rule);
    }
}
