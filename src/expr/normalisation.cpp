// Normalisation of an expression text before it is checked and tokenised: a minus that opens
// the text, a bracket or the right side of "~" is written as a subtraction from zero, bare
// decimal points get their missing zero, and a prefix "!n" becomes the factorial sum
// 1!+2!+...+n!. A malformed point or exclamation mark turns the text into a message.
#include <string>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "expression_chars.h"
#include "nat/nat.h"
#include "stop_request.h"
#include "tools.h"

using expr::isDigit;

namespace {

// Largest n accepted in "!n": the sum needs n products of ever longer integers.
constexpr int32_t kMaxFactorialSumOperand = 5000;

std::string position(size_t i) { return std::to_string(i); }

// A minus at the start, after "(" or after "~" becomes "0-".
std::string zeroBeforeUnaryMinus(const std::string &e) {
    std::string out;
    out.reserve(e.size() + 8);
    if (e[0] == '-') out += '0';
    // the text between two zeros written in one piece
    size_t copied = 0;
    for (size_t i = 0; i + 1 < e.size(); i++) {
        engineStopPoint(i);
        if ((e[i] == '(' || e[i] == '~') && e[i + 1] == '-') {
            out.append(e, copied, i + 1 - copied);
            out += '0';
            copied = i + 1;
        }
    }
    out.append(e, copied, std::string::npos);
    return out;
}

// Value of a digit run for "!n", or -1 when it exceeds the accepted operand.
int32_t factorialSumOperand(const std::string &run) {
    int64_t n;
    return checkedInt64(run, 0, kMaxFactorialSumOperand, n) ? int32_t(n) : -1;
}

}  // namespace

std::string &prepareExpression(BigNumber &bn) {
    bn.getOriginalExpression() = bn.getExpression();
    if (bn.getExpression().empty()) {
        bn.getExpression() = "`` is empty";
        return bn.getExpression();
    }
    if (bn.getExpression().size() == 1) return bn.getExpression();
    std::string rewritten = fixedPointsAndSums(bn, zeroBeforeUnaryMinus(bn.getExpression()));
    // A malformed point or "!" is reported in the text as it came: the zeros written before
    // its minus signs are the engine's own, and they change no verdict.
    if (isMessageText(rewritten)) {
        std::string asTyped = fixedPointsAndSums(bn, bn.getExpression());
        if (isMessageText(asTyped)) rewritten = std::move(asTyped);
    }
    bn.getExpression() = std::move(rewritten);
    return bn.getExpression();
}

std::string &preparePolynExpression(BigNumber &bn) {
    bn.getOriginalExpression() = bn.getExpression();
    if (bn.getExpression().size() > 1) bn.getExpression() = fixedPointsAndSums(bn, bn.getExpression());
    return bn.getExpression();
}

// The two rewrites, the second only on a text the first did not turn into its message.
std::string fixedPointsAndSums(BigNumber &bn, const std::string &text) {
    std::string points = fixDecimalPoints(bn, text);
    return isMessageText(points) ? points : expandFactorialSums(bn, points);
}

std::string fixDecimalPoints(BigNumber &, const std::string &text) {
    const size_t n = text.size();
    std::string out;
    // the text between two points it fixes is copied in one piece; a text whose points all
    // stand as they are is given back whole
    size_t copied = 0;
    uint64_t steps = 0;
    // (the points by a loop of compares: a search a point costs more than the few characters
    // between the points of a literal's decimal cells)
    for (size_t i = 0; i < n; i++) {
        if (text[i] != '.') continue;
        engineStopPoint(steps++);
        bool nextDigit = i + 1 < n && isDigit(text[i + 1]);
        const char *fixed = nullptr;
        if (i == 0) {
            if (!nextDigit) return "[error 5776] `" + text + "` is wrong at position : 1";
            fixed = "0.";
        } else if (i + 1 == n) {
            if (!isDigit(text[i - 1]))
                return "[error 5822: last charactor is not a digit]\n`" + text + "` is wrong at position : " +
                       position(i);
            fixed = ".0";
        } else if (text[i - 1] == '.' || text[i + 1] == '.') {
            continue;  // two points in a row are the syntax check's to report
        } else if (nextDigit && !isDigit(text[i - 1])) {
            fixed = "0.";
        } else if (isDigit(text[i - 1]) && !nextDigit) {
            fixed = ".0";
        } else {
            continue;
        }
        if (copied == 0) out.reserve(n + 8);
        out.append(text, copied, i - copied);
        out += fixed;
        copied = i + 1;
    }
    if (copied == 0) return text;  // no point to fix
    out.append(text, copied, std::string::npos);
    return out;
}

std::string expandFactorialSums(BigNumber &bn, const std::string &text) {
    if (text.find('!') == std::string::npos) return text;  // no sum and no misplaced "!"
    const size_t n = text.size();
    std::string out;
    out.reserve(n + 16);
    for (size_t i = 0; i < n; i++) {
        engineStopPoint(i);
        char c = text[i];
        bool nextDigit = i + 1 < n && isDigit(text[i + 1]);
        bool isPrefix = c == '!' && nextDigit && (i == 0 || !isDigit(text[i - 1]));
        if (isPrefix) {
            size_t end = i + 1;
            while (end < n && isDigit(text[end])) end++;
            std::string run = text.substr(i + 1, end - i - 1);
            int32_t count = factorialSumOperand(run);
            if (count < 0)
                return "[error 5875] `" + text + "`: the factorial sum !" + run + " is too big (at most " +
                       std::to_string(kMaxFactorialSumOperand) + ")";
            out += factorialSum(bn, count);
            i = end - 1;
            continue;
        }
        if (c == '!' && i == 0) return "[error 5874] `" + text + "` is wrong at position : 1";
        if (c == '!' && i + 1 == n && text[i - 1] != ')' && !isDigit(text[i - 1]))
            return "[error 5917]`" + text + "` is wrong at position : " + position(i - 1);
        out += c;
    }
    return out;
}

std::string factorialSum(BigNumber &, int32_t n) {
    if (n < 0) return "";
    if (n == 0) return "1";
    // On machine words: the exact integer, the same text as digit-text products and sums.
    nat::Nat term = nat::from_u64(1), sum;
    for (int32_t k = 1; k <= n; k++) {
        nat::mul_small(term, nat::Limb(k));
        sum = nat::add(sum, term);
    }
    return nat::to_decimal(sum);
}
