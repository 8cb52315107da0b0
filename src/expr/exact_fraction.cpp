// The exact value of an infix text, for the guard digits to decide a rounding boundary with: the
// evaluator's fraction road computes it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "expr/infix_evaluation.h"
#include "arith/guard_digits.h"
#include "mode_word.h"
#include "text_helpers.h"

bool exactFraction(BigNumber &engine, const std::string &text, std::string &value) {
    if (isExactValueText(text)) {  // a number or n|d is its own value
        value = text;
        return true;
    }
    // The fraction road, as a step of nothing: its answer is exact only when none of its steps rounded.
    const uint64_t roundings = engine.guardLedger().allRoundings;  // a run within sets `roundings` back
    expr::evaluateInfix(engine, text, value, kFractionBit);
    return engine.guardLedger().allRoundings == roundings && isExactValueText(value);
}

bool ExactOfInfixText::fraction(BigNumber &engine, std::string &value) const {
    return exactFraction(engine, text, value);
}

namespace {

using engine::isLetter;
using engine::isNameChar;

// A step that floors or rounds (a remainder, an integer quotient, a floor, a ceiling, a
// rounding, a comparison), or a function that answers at a point otherwise than beside it (e
// cut at 1, ln 2 cut at 2), may stand in the text: "@" is the remainder as a call's argument
// writes it.
bool holdsFloor(std::string_view text) {
    static constexpr std::string_view kFloors[] = {"mod", "@", "%", "floor", "ceil", "round", "<", ">", "==",
                                                   "exp", "ln", "log"};
    for (std::string_view floor : kFloors)
        if (text.find(floor) != std::string_view::npos) return true;
    return false;
}

// The bracket that closes the one at `open`; npos when none does.
size_t closingBracket(std::string_view text, size_t open) {
    size_t depth = 0;
    for (size_t i = open; i < text.size(); i++) {
        if (text[i] == '(') depth++;
        else if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// Brackets this deep and deeper are left as they stand.
constexpr int kMaxDepth = 64;

class FloorDecider {
  public:
    explicit FloorDecider(BigNumber &engine) : engine(engine) {}
    int replaced = 0;

    // Appends the text to `out`, each bracket or call in it that holds a floor decided.
    void units(std::string_view text, std::string &out, int depth) {
        for (size_t i = 0; i < text.size();) {
            size_t open = i;
            if (isLetter(text[i]) && (i == 0 || !isNameChar(text[i - 1])))
                while (open < text.size() && isNameChar(text[open])) open++;
            const size_t close = open < text.size() && text[open] == '(' ? closingBracket(text, open)
                                                                         : std::string_view::npos;
            if (close == std::string_view::npos) {
                out.append(text.substr(i, std::max(open, i + 1) - i));
                i = std::max(open, i + 1);
                continue;
            }
            unit(text.substr(i, close + 1 - i), open - i, out, depth);
            i = close + 1;
        }
    }

  private:
    BigNumber &engine;

    // Appends "(value)" when the text has an exact value it does not already spell.
    bool exact(std::string_view text, std::string &out) {
        std::string unit, value;
        // the evaluator reads no blanks, and "==" as its '~'
        for (size_t i = 0; i < text.size(); i++) {
            if (text[i] == '=' && i + 1 < text.size() && text[i + 1] == '=') {
                unit += '~';
                i++;
            } else if (!engine::isSpace(text[i])) {
                unit += text[i];
            }
        }
        if (isExactValueText(unit) || !exactFraction(engine, unit, value)) return false;
        if (value.ends_with("|1")) value.resize(value.size() - 2);
        for (char &c : value)
            if (c == '|') c = '/';
        out += '(' + value + ')';
        replaced++;
        return true;
    }

    // A call or a bracket `text` whose bracket opens at `open`: decided whole where it has an
    // exact value, else argument by argument (floor((1/3)*3) floors its argument's exact value).
    void unit(std::string_view text, size_t open, std::string &out, int depth) {
        if (!holdsFloor(text) || depth >= kMaxDepth) {
            out.append(text);
            return;
        }
        if (exact(text, out)) return;
        out.append(text.substr(0, open + 1));
        const std::string_view inside = text.substr(open + 1, text.size() - open - 2);
        const bool bracket = open == 0 && inside.find(',') == std::string_view::npos;
        size_t start = 0, nesting = 0;
        for (size_t i = 0; i <= inside.size(); i++) {
            if (i < inside.size() && inside[i] == '(') nesting++;
            if (i < inside.size() && inside[i] == ')') nesting--;
            if (i < inside.size() && (inside[i] != ',' || nesting > 0)) continue;
            const std::string_view argument = inside.substr(start, i - start);
            if (bracket || !exact(argument, out)) units(argument, out, depth + 1);
            if (i < inside.size()) out += ',';
            start = i + 1;
        }
        out += ')';
    }
};

}  // namespace

bool withExactFloors(BigNumber &engine, const std::string &text, std::string &decided) {
    if (!holdsFloor(text)) return false;
    FloorDecider decider(engine);
    std::string out;
    decider.units(text, out, 0);
    if (decider.replaced == 0 || out == text) return false;
    decided = std::move(out);
    return true;
}
