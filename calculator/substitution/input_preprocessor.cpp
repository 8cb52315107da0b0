// The interpreter's preprocessor for expression statements: names are cut out at the
// operator characters, claimed names are replaced by their claims (without brackets),
// variables by their value texts, and a matrix variable is singled out; the matrix methods
// M.sort(...), M.det() and M.rank() run when they stand alone on the line.
#include <optional>

#include "Calculator.h"
#include "claims/claims.h"
#include "handlers/matrix_command_shape.h"
#include "matrix_cells/cell_values.h"
#include "matrix/matrix.h"
#include "substitution/substitution.h"
#include "text/string_utils.h"
#include "text_helpers.h"
#include "variables/symbol_table.h"

namespace {

constexpr int kNoVariableCode = 0;
constexpr int kMethodAnsweredCode = 10; // det and rank wrote their value

constexpr char kDotMessage[] =
    "A \".\" stands between two digits or begins a method call variable.method(argument), such as M.det().";
constexpr char kMethodAloneMessage[] =
    "A matrix method such as M.det(), M.rank() or M.sort(DESC) stands alone on its line.";

using engine::isNameChar;

bool isDigitAt(const std::string &text, size_t at) {
    return at < text.size() && engine::isDigit(text[at]);
}

// Replaces each name of the text that is exactly `name`: a name starts at a letter or "_"
// (digits before it are a number, as in 2a) and runs over letters, digits and "_". A claim
// on a renames neither "tan" nor "a2".
void replaceName(std::string &text, const std::string &name, const std::string &replacement) {
    std::string result;
    for (size_t at = 0; at < text.size();) {
        const bool startsName = isNameChar(text[at]) && !isDigitAt(text, at);
        size_t end = at + 1;
        if (startsName)
            while (end < text.size() && isNameChar(text[end])) end++;
        else if (isDigitAt(text, at))
            while (isDigitAt(text, end)) end++;
        const std::string piece = text.substr(at, end - at);
        result += startsName && piece == name ? replacement : piece;
        at = end;
    }
    text = std::move(result);
}

class Preprocessor {
  public:
    Preprocessor(Calculator &calculator, const std::string &input, std::set<std::string> &used, KV_Matrix &matrix)
        : calculator(calculator), input(input), used(used), matrix(matrix) {}

    // The reason of a refusal: a "." that begins no well-formed method call on a variable,
    // or a matrix method beside anything else. Null when the text was substituted.
    const char *run() {
        for (size_t pos = 0; pos < input.size(); pos++) {
            const char c = input[pos];
            if (isSubstitutionOperator(calculator.operatorChars, c)) {
                resolve(nameBefore(pos));
                start = pos;
                out += c;
                // Brackets and a "+" leave a value as it is; any other operator computes:
                // -A is no longer the matrix A. A "+" that nothing follows is an unfinished
                // sum (A+), not a sign.
                const bool sign = c == '+' && input.find_first_not_of(" )", pos + 1) != std::string::npos;
                if (c != '(' && c != ')' && !sign) operators++;
            } else if (c == '.' && !(pos > 0 && isDigitAt(input, pos - 1) && isDigitAt(input, pos + 1))) {
                if (!methodCall(pos)) return kDotMessage;
                pos = start; // the ")" that closes the method's argument
            } else if (pos + 1 == input.size()) {
                resolve(nameBefore(input.size()));
            }
        }
        if (method) {
            // Its value could not take part in an expression: it is written, not substituted.
            if (matrices > 1 || others > 0 || operators > 0) return kMethodAloneMessage;
            matrix = *found;
            runMatrixMethod();
        }
        // Names the cut missed (method arguments, names inside claims and value texts).
        for (const auto &[key, claim] : calculator.claims.equality_claims) replaceName(out, key, claim_value(claim));
        return nullptr;
    }

    int result(std::string &text) {
        if (matrices > 1 || (matrices == 1 && (others > 0 || operators > 0))) {
            text = input;
            return kMatrixExpression;
        }
        if (found != nullptr && !method) matrix = *found; // the matrix alone, which the answer shows
        text = out;
        return code + 1;
    }

  private:
    // The name that ends at `pos`: after the last operator character, or from the start of
    // the line (without a leading operator character) while none has been met past it.
    std::string nameBefore(size_t pos) const {
        if (start == 0) {
            std::string name = input.substr(0, pos);
            if (!name.empty() && isSubstitutionOperator(calculator.operatorChars, name[0])) name.erase(0, 1);
            return name;
        }
        return start < pos ? input.substr(start + 1, pos - start - 1) : std::string();
    }

    std::string claimed(const std::string &name) const {
        const auto &claims = calculator.claims.equality_claims;
        auto it = claims.find(name);
        return it == claims.end() ? name : claim_value(it->second);
    }

    const SymbolEntry *variable(const std::string &name) const {
        auto it = calculator.variables.find(name);
        return it == calculator.variables.end() ? nullptr : &it->second;
    }

    static const KV_Matrix *matrixOf(const SymbolEntry &entry) {
        auto *m = entry.slotAs<KV_Matrix>(kMatrixType);
        return entry.typeCode == kMatrixType && m != nullptr ? &m->getValue() : nullptr;
    }

    void resolve(const std::string &cut) {
        if (cut.empty()) return;
        const std::string name = claimed(cut);
        const SymbolEntry *entry = variable(name);
        if (entry == nullptr) {
            out += name;
            others++;
            return;
        }
        used.insert(name);
        code = entry->typeCode;
        if (const KV_Matrix *m = matrixOf(*entry)) {
            found = m;
            matrices++;
            // The echo of a matrix alone names it, also between brackets: (A).
            out += name;
            return;
        }
        out += entry->valueText;
        others++;
    }

    // variable.method(argument) from the "." at `dot`; reading goes on after the ")" that
    // closes the argument, so the rest of the line is still read (M.det()+N.det() names two
    // matrices). A method of a matrix variable is kept to run once the whole line is read.
    bool methodCall(size_t dot) {
        const std::string name = claimed(nameBefore(dot));
        const size_t open = input.find('(', dot);
        if (open == std::string::npos) return false;
        const size_t close = matching_close_paren(input, open);
        if (close == std::string::npos) return false;
        const std::string methodName = input.substr(dot + 1, open - dot - 1);
        const SymbolEntry *entry = variable(name);
        if (entry == nullptr || !is_identifier(methodName)) return false;
        const std::string argument = input.substr(open + 1, close - open - 1);
        used.insert(name);
        code = entry->typeCode;
        out += name + "." + methodName + "(" + argument + ")";
        if (const KV_Matrix *m = matrixOf(*entry)) {
            found = m;
            matrices++;
            method = MethodCall{name, methodName, argument};
        }
        start = close;
        return true;
    }

    void runMatrixMethod() {
        const auto &[name, methodName, argument] = *method;
        std::ostream &answer = calculator.output;
        const int32_t mode = calculator.core.getMode();
        if (methodName == "sort") {
            bool ascending = argument.empty() || argument == "ASC" || argument == "asc";
            if (!ascending && argument != "DESC" && argument != "desc") return;
            std::string why;
            if (!matrix_cells::hasExpressionCells(matrix)) {
                sortMatrixEntries(matrix, ascending, mode);
            } else if (!matrix_cells::sortOnValues(matrix, ascending, mode, why)) {
                answer << why;
                return;
            }
            printShownTo(answer, matrix);
            Variable<KV_Matrix> *stored = nullptr;
            if (update_matrix_variable(name, calculator.variables, literalOf(matrix), stored) && stored != nullptr)
                stored->setValue(matrix);
        } else if (methodName == "det") {
            std::string determinant, why;
            if (matrix_commands::determinantOf(matrix, determinant, why)) answer << determinant;
            else answer << why.substr(0, why.size() - 1); // the echo closes the line
            code = kMethodAnsweredCode;
        } else if (methodName == "rank") {
            const uint64_t rank = matrix_commands::rankOf(matrix, answer);
            if (rank != kNoRank) answer << rank; // a refusal has written its reason
            code = kMethodAnsweredCode;
        }
    }

    static std::string literalOf(const KV_Matrix &m) { return m.literal(); }

    Calculator &calculator;
    const std::string &input;
    std::set<std::string> &used;
    KV_Matrix &matrix;
    // The last matrix variable named, copied into `matrix` only where it is shown alone or its
    // method runs: an expression of long-cell matrices reads their cells where they are.
    const KV_Matrix *found = nullptr;
    std::string out;
    size_t start = 0;
    int code = kNoVariableCode;
    int matrices = 0;
    int others = 0;    // names and numbers that are no matrix variable
    int operators = 0; // operators that change a value (a sign "-", "!", ...)
    struct MethodCall {
        std::string name, method, argument;
    };
    std::optional<MethodCall> method; // of a matrix variable, run once the line is read
};

} // namespace

int inputcmd2expr(Calculator &calculator, const std::string &input, std::set<std::string> &used,
                  std::set<std::string> &undefined, std::string &out, KV_Matrix &matrix) {
    used.clear();
    undefined.clear();
    Preprocessor preprocessor(calculator, input, used, matrix);
    if (const char *refusal = preprocessor.run()) {
        calculator.core.setErrorMessage(refusal);
        out = input;
        return kSubstitutionSyntaxError;
    }
    return preprocessor.result(out);
}
