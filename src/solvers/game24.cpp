// The 24 game: every template of four numbers whose exact value is the target.
#include "BigNumber.h"
#include "polynomial/infix_door.h"
#include "solvers/solvers.h"

namespace {

// The template with each letter a, b, c, d replaced by its number text; operators and
// brackets stay, nothing is added.
std::string substituted(const std::string &pattern, const std::array<std::string, 4> &numbers) {
    std::string out;
    for (char ch : pattern) {
        if (ch >= 'a' && ch <= 'd')
            out += numbers[size_t(ch - 'a')];
        else
            out += ch;
    }
    return out;
}

// A lone number keeps the denominator 1 in the exact evaluator ("24|1"), a computed integer
// has none ("24"): one form for both.
const std::string &wholeFraction(std::string &value) {
    if (value.ends_with("|1")) value.resize(value.size() - 2);
    return value;
}

// The operand after each "/" of a template: a letter, or a bracketed group whole.
std::vector<std::string> divisorsOf(const std::string &pattern) {
    std::vector<std::string> out;
    for (size_t at = pattern.find('/'); at != std::string::npos; at = pattern.find('/', at + 1)) {
        const size_t from = at + 1;
        if (from >= pattern.size()) break;
        if (pattern[from] != '(') {
            out.push_back(pattern.substr(from, 1));
            continue;
        }
        size_t end = from;
        for (int depth = 0; end < pattern.size(); end++) {
            depth += pattern[end] == '(' ? 1 : pattern[end] == ')' ? -1 : 0;
            if (depth == 0) break;
        }
        out.push_back(pattern.substr(from, end - from + 1));
    }
    return out;
}

// Whether the template, with the numbers in place, divides by zero anywhere: the exact
// evaluator carries x/0 on as an infinity (1/(2/0+3) comes out 0), which is no way of
// reaching a target.
bool dividesByZero(BigNumber &bn, const std::string &pattern, const std::array<std::string, 4> &numbers) {
    std::string value;
    for (const std::string &divisor : divisorsOf(pattern)) {
        EvalInfixExprNoOutput(bn, substituted(divisor, numbers), value, 1);
        wholeFraction(value);
        if (value == "0" || value == "-0" || value == "+0") return true;
    }
    return false;
}

} // namespace

// A hit is decided by the exact value: the target (an expression such as (0-1) or 1/2 too) is
// evaluated as the templates are, and the two value texts compared; a template that divides by
// zero on the way is no hit. Repeated lines are kept:
// two templates that take the same value print the same solution twice.
int solve24Templates(BigNumber &bn, const std::array<std::string, 4> &numbers, const std::string &target,
                                std::ostream &out) {
    int count = 0;
    std::string value, targetValue;
    EvalInfixExprNoOutput(bn, target, targetValue, 1);
    wholeFraction(targetValue);
    for (const std::string &pattern : game24_templates()) {
        std::string expression = substituted(pattern, numbers);
        EvalInfixExprNoOutput(bn, expression, value, 1);
        if (wholeFraction(value) != targetValue || dividesByZero(bn, pattern, numbers)) continue;
        count++;
        out << expression << "==" << target << "\n";
    }
    return count;
}
