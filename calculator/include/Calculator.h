// The command interpreter object. It owns the arithmetic engine, the stream into which every
// answer is written, the symbol table, the settings and the state of the line being
// interpreted. The application holds one for its whole life; every terminal line, every
// script run from the editor and every command handler works on it.
//
// The members are implemented by topic in calculator/ (one folder a topic); the file names
// follow the groups below. Command handlers are free functions on a Calculator and read and
// write its members directly, so the members are public.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "BigNumber.h"
#include "globals.h"
#include "interpreter/claim_tables.h"
#include "interpreter/interpreter_state.h"
#include "plugins/plugin_lists.h"
#include "registry/function_registry.h"
#include "variables/variable.h"

// Result codes of the line interpreter.
constexpr int kLineDone = 0;
constexpr int kLineUnbalanced = 1; // brackets, or the redefinition of a fixed variable
constexpr int kLineRejected = -1;  // the classifier could not sort the line
constexpr int kLineQuit = -1024;   // the user asked to quit

class Calculator {
  public:
    Calculator();
    ~Calculator();
    Calculator(const Calculator &) = delete;
    Calculator &operator=(const Calculator &) = delete;

    // How an answering road tells the batch loop to go on: end the batch with a code, go on
    // with the next line, or run the current line again after rewriting `inputLine`.
    struct LineOutcome {
        enum Kind { EndBatch, NextLine, Restart } kind;
        int code;
        static LineOutcome endBatch(int code) { return {EndBatch, code}; }
        static LineOutcome nextLine() { return {NextLine, kLineDone}; }
        static LineOutcome restart() { return {Restart, kLineDone}; }
    };

    // ---- start-up and shutdown (session/calculator.cpp) ----
    void initSession();
    // The constructor calls it; calling it again changes nothing.
    void setOperatorChars();
    void closeSessionFiles();
    void fillDerivativeRules();
    // Why the last script run failed, as the script machine reports it: its errors with their
    // lines, or, when it reported none, the error of what did not fit in its memory ("" when
    // neither).
    std::string scriptFailureReport() const;

    // ---- settings store (settings/settings.cpp) ----
    int setConfig(const std::string &key, const std::string &value);
    std::string getConfig(const std::string &key);

    // ---- matrix literal lines (matrix_lines/matrix_lines.cpp) ----
    int parseInputLine(const std::string &line, std::string &name, std::string &value, size_t &rowCount,
                       size_t &columnCount);

    // ---- matrix expressions (expressions/matrix_expressions.cpp) ----
    // Runs the postfix text of an expression over matrix variables, writing each step's
    // matrix into `out`: 1 when every operation succeeded or nothing was evaluated, else the
    // first failing code (0 or negative, see expressions/matrix_expressions.h).
    // `stepsEnd`, when given, receives the position in `out` where the results of the
    // operations that succeeded end: what follows is the reason of a failure.
    int EvalMatrixPostfixExpression(const std::string &postfix, std::stringstream &out, size_t *stepsEnd = nullptr);

    // ---- the batch of lines (entry/batch_loop.cpp) ----
    // What the caller knows of the brackets of the lines: line entry checks a typed line once
    // on its way in and says so; every other caller leaves the check to the interpreter.
    enum class Brackets { Unchecked, Balanced, Unbalanced };
    int dealWithInputCommand(const std::vector<std::string> &lines, Brackets brackets = Brackets::Unchecked);

    // ---- the answer streams: `output` and the engine's `core.outStream` (entry/line_entry.cpp) ----
    // Empties both.
    void clearAnswerStreams();
    // The stream that holds the answer of the line just run (UTF-8): `output`, or when that is
    // empty the lines the engine printed as it computed. Every copy of the answer reads it here.
    std::stringstream &answerStream();
    // The answer, taken once: both streams are emptied, the text moved out.
    std::string takeAnswer();

    // ---- the last answer "_" (entry/last_answer.cpp) ----
    // Notes the value the line being answered shows, which "_" recalls once the line is done;
    // a text that is no single value (a message, a list, a matrix) notes that it shows none.
    // A command whose answer ends with lines after its value notes the value itself.
    void showValue(std::string_view text);
    // The same, the text taken over (a value may be millions of characters).
    void showValue(std::string &&text);

    // ---- calls inside expressions (expressions/expression_statement.cpp) ----
    // The refusal of a call that no evaluator of the line's mode computes inside an expression,
    // written into `output` with the rule.
    void writeUncomputedCall(const std::string &call);
    // The text with "mod" as the operator "@" (7 mod 3, 7mod3, amodb) and no blank beside it,
    // on an expression line and in a call's argument alike; a name of a function (expmod) keeps
    // its letters.
    std::string withModOperator(const std::string &text) const;

    // ---- members, in construction order ----
    FILE *outputFile = nullptr; // when set, the line entry copies answers into it
    BigNumber core;
    std::stringstream output; // every answer; the terminal reads it after each line
    VariableTable variables;
    std::string inputLine;   // the current line, trimmed
    std::string commandText; // the current built-in call after the interpreter's rewrites
    std::map<std::string, std::string> settings;
    std::vector<char> operatorChars; // characters that end a name (setOperatorChars)
    FunctionRegistry functions;
    std::vector<std::string> functionNames;
    std::vector<std::string> functionSignatures;
    std::string modeName;
    std::vector<std::string> pendingLines;            // the batch the line entry runs
    std::vector<std::vector<std::string>> matrixRows; // cells of the last matrix literal line
    // The matrix commands' counters, the session's own: the number in the names of the
    // temporaries of matrix expressions, raised only when a generated name is taken
    // (expressions/matrix_expressions.cpp); the kind of the last transform operation, which keeps
    // the symbolic kinds in force after a factor in x until an exchange
    // (handlers/transform_commands.cpp); the number in the names of the elementary scaling and
    // addition matrices (handlers/elementary_matrix_commands.cpp).
    int32_t tmpMatrixCounter = 0;
    int32_t transformKind = 0;
    int32_t elementary_matrix_counter = 0;
    // The interpreter's tables, the session's own: the statement of the line at hand (only the
    // latest is kept), the names its variables took, those found undefined, and its claims.
    std::vector<InputStatement> input_statements;
    std::set<std::string> used_variable_names;
    std::set<std::string> undefined_names;
    ClaimTables claims;
    // What the engine keeps for this session (polynomial variables, main variable, derivative
    // rules, matrix settings, the reader of `claims`): in force while a line of it runs.
    SessionState engineSession;
    PluginLists plugins; // loaded at start-up and by load_plugin; released when the Calculator goes

  private:
    // ---- the road of each statement kind (entry/batch_loop.cpp) ----
    LineOutcome answerStatement(const InputStatement &statement);
    // ---- the last answer (entry/last_answer.cpp) ----
    // The value noted for the line being answered: none yet, "" when it shows none.
    std::optional<std::string> shownValue;
    // One line of the batch loop: the last answer as the line found it, taken over from the
    // engine's result text (not copied: it may be a text of millions of characters), which the
    // line's steps write meanwhile. Once the line is done the result text, which "_" reads,
    // becomes the value the line showed, or the one found again when it showed none or its
    // computation was stopped (a stop a step acted on too, whose value may be cut short) or
    // failed.
    class LineOfLastAnswer {
      public:
        explicit LineOfLastAnswer(Calculator &calculator);
        ~LineOfLastAnswer();
        LineOfLastAnswer(const LineOfLastAnswer &) = delete;
        LineOfLastAnswer &operator=(const LineOfLastAnswer &) = delete;
        const std::string &value() const { return found; } // what "_" reads in the line

      private:
        Calculator &calculator;
        std::string found;
        int exceptions;
        bool stopTakenBefore;
    };

    // ---- colon commands (colon/colon_commands.cpp) ----
    LineOutcome answerColonCommand(const InputStatement &statement);

    // ---- the registry at start-up (registry/session_functions.cpp) ----
    void registerSessionFunctions();

    // ---- calls of registered functions (dispatch/call_dispatch.cpp) ----
    LineOutcome answerCall(const InputStatement &statement);
    // The text with each call of a number command that the script does not compute replaced by
    // the value its own line would show (the call kept where it shows none); calls inside its
    // arguments first, so many deep.
    std::string withCommandValues(const std::string &text);
    // The value a call's line shows, "" when it shows no number; the line at hand is kept.
    std::string valueOfCall(const std::string &call, const std::string &name);
    // A number command's arguments, before its handler cuts them: the blanks of the command text
    // go (factorise(2 * 6)), and each argument that calls a function (2*sqrt(16)) is computed as
    // a line computes it; an argument that gives no number stays as typed, for the handler's hint.
    void computeCallArguments();
    int nestedCalls = 0; // how deep withCommandValues is

    // ---- expressions (expressions/expression_statement.cpp) ----
    // Answers the expression in `inputLine`.
    LineOutcome answerExpression(const InputStatement &statement);
    // A line of matrix literals joined by operators, answered as if each literal were a variable.
    LineOutcome answerLiteralExpression(const InputStatement &statement, const std::string &statementText);
    // Each answers its kind of expression into `output`; true when the script attempt
    // answered, which ends the batch.
    bool answerNumerical(int32_t mode);
    bool answerSymbolic(int32_t mode, bool matrixExpression, const std::string &statementText);
    bool answeredByScript(const std::string &text, bool clearStreams);
    void writeMatrixExpression(const std::string &postfix);
    std::string expandedFraction(const std::string &value);
    void answerPluginCall();
    static bool isPluginCall(const std::string &line);
    static bool hasArgumentList(const std::string &line);
    bool refusedByNormalisation(const std::string &normalised);
    // The first call name(...) of a registered function in the text, as typed, preferring one
    // the script does not know; "" when there is none.
    std::string uncomputedCall(const std::string &text) const;
    // A line of complex numbers whose calls the script computes on real arguments (2i*sqrt(9),
    // sqrt(-4)*3i): each call is its value, and the line is computed on complex numbers, rounded
    // once; true when that answered it.
    bool answeredComplexWithCalls(const std::string &line);

    // ---- linear programs (expressions/linear_program_lines.cpp) ----
    LineOutcome answerProgram(const InputStatement &statement);
    void writeProgramEcho(const std::string &line);

    // ---- plugin names as functions, at start-up (plugins/plugin_functions.cpp) ----
    void registerPluginFunctions();

    // ---- assignments (assignments/assignment.cpp) ----
    LineOutcome answerAssignment(const std::string &statementText);
};
