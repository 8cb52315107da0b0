// The polynomial commands: normal form, recognition, degree, integral, division, monic form,
// terms, greatest common divisors, the primitive and Eisenstein tests and Lagrange
// interpolation. Texts become term lists through the polynomial reader, or, when it refuses
// them as typed, through the polynomial mode's expansion; a text that names variables declared
// for several variables is read as a polynomial in all of them. A text that is no polynomial
// (the empty text too) is answered with a hint and nothing is computed.
// These commands read no blanks: each opens with startBlankFreeAnswer.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "BigNumber.h"
#include "expr/evaluation.h"
#include "number_theory/number_theory.h"
#include "polynomial/infix_door.h"
#include "working_engine.h"
#include "Calculator.h"
#include "globals.h"
#include "handlers/families.h"
#include "handlers/handler_frame.h"
#include "handlers/item_listing.h"
#include "handlers/several_variables.h"
#include "interpreter/texts.h"
#include "polynomial/multipolyn.h"
#include "polynomial/polynomial.h"
#include "polynomial/multipolyn_value.h"
#include "text/string_utils.h"
#include "tools.h"

namespace {

constexpr int32_t kFractionMode = 1;

// The polynomial of a text, normalised (descending, like terms merged, zero terms gone);
// null when it is none or empty. A text the reader refuses as typed is expanded first:
// (x+1)*(x-1)+1 and (x+1)^30 are polynomials. `message` tells why an expansion failed.
TermList readPolynomial(const std::string &text, std::string &message) {
    // 1e2x is no coefficient e2 of x: the notation is refused, as a line refuses it
    if (const ScientificNumber found = scientificNumberIn(text); !found.number.empty()) {
        message = "hint> " + scientificNotationAdvice(found);
        return nullptr;
    }
    poly *parsed = polyn_read_expanded(text, message);
    if (!parsed) return nullptr;
    return TermList(polyn_normalize_owned(parsed));
}

TermList readPolynomial(const std::string &text) {
    std::string message;
    return readPolynomial(text, message);
}

// A text that is no polynomial: the expansion's own message when it gave one (a power too
// big to expand is a polynomial all the same), else the hint.
void writeRefusal(std::ostream &out, const std::string &text, const std::string &message, Hint hint) {
    if (message.empty()) return writeHint(out, text, hint);
    out << message;
    writeClosing(out);
}

// "hint> " + text + why + the closing: an operand that is the zero polynomial.
void writeZeroPolynomialHint(std::ostream &out, const std::string &text, const char *why) {
    out << "hint> " << text << " is the zero polynomial, " << why;
    writeClosing(out);
}
const char *const kDividesNothing = "which divides nothing.";

// A text that names the variables declared for several variables is a polynomial in all of
// them: these commands compute on it as such (the one-variable reader would take the other
// names for coefficients, and refuse the very text the polynomial mode writes, 2xy).
bool namesSeveralVariables(const std::string &text) { return multipolyn_names_declared(text); }

// "hint> " + text + why + the closing, for a polynomial whose coefficients are not all numbers.
void writeNotNumbers(std::ostream &out, const std::string &text) {
    out << "hint> " << text << " has coefficients that are no numbers: this command computes on numbers.";
    writeClosing(out);
}

// The answer of a computation on several variables: the list, or false after its refusal (the
// message of one that would take too long; the hint when a coefficient is no number).
bool computedList(std::ostream &out, const std::string &text, const MultiPolyn &result) {
    if (!result) {
        writeNotNumbers(out, text);
        return false;
    }
    if (const std::string *m = multipolyn_message(result.get())) {
        out << *m;
        writeClosing(out);
        return false;
    }
    return true;
}

// The commands that compute in one variable only: what the several-variable text is told.
void writeOneVariableOnly(std::ostream &out, const std::string &text, const char *command, const char *instead) {
    out << "hint> " << command << " computes on polynomials in " << polyn_variable_text() << " alone: " << text
        << " names several variables" << instead << ".";
    writeClosing(out);
}

// A number or numerical expression by its value in fractions, any other text as itself.
std::string valueKey(Calculator &calculator, const std::string &text) {
    if (!isInfixValid(text)) return "text " + text;
    std::string value;
    EvalInfixExprNoOutput(calculator.core, text, value, kFractionMode);
    if (value.ends_with("|1")) value.resize(value.size() - 2);  // 2 is 2|1 there, and 4/2 is 2
    return value;
}

// Whether the name stands in the text as a whole name, not as a part of a longer one.
bool holdsName(const std::string &text, const std::string &name) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const size_t end = at + name.size();
        if ((at == 0 || !engine::isNameChar(text[at - 1])) && (end == text.size() || !engine::isNameChar(text[end])))
            return true;
    }
    return false;
}

// The closed rest whose last ")" ends it; false after the diagnostic lines and the shape
// hint.
bool closedLastRest(Calculator &calculator, std::string &text, std::ostream &out) {
    if (closedRest(calculator.commandText, text, Close::Last)) return true;
    writeShapeHint(out);
    return false;
}

// The text between the first "(" and the ")" that closes it, which ends the command text:
// the one argument of a call whose polynomial holds brackets of its own, (x+1)^2.
bool wholeArgument(const std::string &text, std::string &argument) {
    const size_t open = text.find('(');
    if (open == std::string::npos || text.back() != ')') return false;
    std::string inside = text.substr(open + 1, text.size() - open - 2);
    if (!isBracketBalanced(inside)) return false;
    argument = std::move(inside);
    return true;
}

// The first-bracket argument whose ")" must also end the command text, or the whole
// argument when brackets of its own stand before that ")".
bool strictFirstBracket(const std::string &text, std::string &argument) {
    const size_t close = text.find(')');
    if (close != std::string::npos && close + 1 == text.size() && firstBracketArgument(text, argument)) return true;
    return wholeArgument(text, argument);
}

// The closed rest ending at its first ")", or the whole argument (monic_polyn(2(x+1)^2)).
bool firstClosedRest(const std::string &text, std::string &argument) {
    return closedRest(text, argument, Close::First) || wholeArgument(text, argument);
}

// "(" first "," second ")": cut at the first "," and ")" unless brackets of the polynomials
// stand in the way (div((x+1)^3,x+1)); then at the "," outside brackets and the ")" that
// closes the call.
bool polynomialPair(const std::string &text, std::string &a, std::string &b) {
    if (twoArguments(text, a, b, Close::First) && isBracketBalanced(a) && isBracketBalanced(b))
        return true;
    const size_t open = text.find('(');
    if (open == std::string::npos) return false;
    int64_t depth = 0;
    size_t comma = std::string::npos;
    for (size_t k = open + 1; k < text.size(); k++) {
        const char c = text[k];
        if (c == '(') {
            depth++;
        } else if (c == ')' && depth > 0) {
            depth--;
        } else if (c == ')') {
            if (comma == std::string::npos) return false;
            a = text.substr(open + 1, comma - open - 1);
            b = text.substr(comma + 1, k - comma - 1);
            return true;
        } else if (c == ',' && depth == 0) {
            if (comma != std::string::npos) return false;
            comma = k;
        }
    }
    return false;
}

void cmd_simplify(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string text;
    if (!getParenArgument(calculator, text, out)) return;
    readBackMinus(text);
    std::string message;
    if (namesSeveralVariables(text)) {
        MultiPolyn p = readSeveralVariables(text, message);
        if (!p) return writeRefusal(out, text, message, Hint::NotPolynomial);
        // coefficients that are no numbers keep the order the evaluator gave
        MultiPolyn normal(multipolyn_normal_form(p.get()));
        return writeAnswer(out, multipolyn_to_string(normal ? normal.get() : p.get()));
    }
    TermList p = readPolynomial(text, message);
    if (!p) return writeRefusal(out, text, message, Hint::NotPolynomial);
    writeAnswer(out, polyn_to_string(p.get()));
}

// Shown in its normal form: the reader's own list keeps products such as 2*1x as typed.
void cmd_ispolyn(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string text;
    if (!getParenArgument(calculator, text, out)) return;
    if (namesSeveralVariables(text)) {
        std::string message;
        MultiPolyn p = readSeveralVariables(text, message);
        MultiPolyn normal(p ? multipolyn_normal_form(p.get()) : nullptr);
        if (p) out << multipolyn_to_string(normal ? normal.get() : p.get());
        out << (p ? "\nYes\n" : "\nNo\n") << kPrompt;
        return;
    }
    TermList p = readPolynomial(text);
    if (!p) {
        out << "\nNo\n" << kPrompt;
        return;
    }
    polyn_print_backward(p.get(), out);
    out << "\nYes\n" << kPrompt;
}

void cmd_integrate(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string text;
    if (!wholeBracketArgument(calculator.commandText, text, false)) return writeShapeHint(out);
    std::string message;
    if (namesSeveralVariables(text)) {
        MultiPolyn p = readSeveralVariables(text, message);
        if (!p) return writeRefusal(out, text, message, Hint::NotPolynomial);
        MultiPolyn integral(multipolyn_integrate(p.get()));
        if (computedList(out, text, integral)) writeAnswer(out, multipolyn_to_string(integral.get()));
        return;
    }
    TermList p = readPolynomial(text, message);
    if (!p) return writeRefusal(out, text, message, Hint::NotPolynomial);
    // The power rule divides by the exponent plus one: x^-1 would be divided by 0.
    for (const poly *t = p.get(); t; t = walk_next(p.get(), t)) {
        if (t->exponent == -1) {
            const std::string x = polyn_variable_text();
            out << "hint> " << text << " has a term in " << x << "^-1, whose integral ln(" << x
                << ") is no polynomial.";
            return writeClosing(out);
        }
    }
    TermList integral(polyn_integrate(p.get()));
    writeAnswer(out, polyn_to_string(integral.get()));
}

// The degree in the names declared for several variables, the sum of the exponents of a
// term's variables (after symbol(y), y^3+x is of degree 3): false, with the message or an
// empty one for a text that is no polynomial in them.
bool totalDegree(const std::string &text, int64_t &degree, bool &zero, std::string &message) {
    MultiPolyn value = readSeveralVariables(text, message);
    if (!value) return false;
    zero = !multipolyn_next_term(value.get()) && value->coefficient == "0";
    degree = 0;
    for (const poly_pt *term = value.get(); term; term = multipolyn_next_term(term)) {
        int64_t sum = 0;
        for (const poly_pt *f = term; f; f = f->next) {
            if (f->index < 0) continue;
            int64_t e = 0;
            // an exponent that is no integer of a machine word is no polynomial's
            if (!checkedInt64(f->exponent, INT64_MIN, INT64_MAX, e) || __builtin_add_overflow(sum, e, &sum))
                return false;
        }
        degree = term == value.get() ? sum : std::max(degree, sum);
    }
    return true;
}

void cmd_deg(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string text;
    if (!wholeBracketArgument(calculator.commandText, text, false)) return writeShapeHint(out);
    if (text.empty()) {
        out << "hint> the input " << text << " is empty.";
        return writeClosing(out);
    }
    std::string message;
    int64_t degree = 0;
    bool zero = false;
    if (multipolyn_names_declared(text)) {
        if (!totalDegree(text, degree, zero, message)) return writeRefusal(out, text, message, Hint::NotPolynomial);
    } else {
        // a refusal is a hint, never shown as the degree's answer
        TermList p = readPolynomial(text, message);
        if (!p) return writeRefusal(out, text, message, Hint::NotPolynomial);
        zero = polyn_is_zero(p.get());
        degree = p->exponent;
    }
    if (zero) return writeZeroPolynomialHint(out, text, "which has no degree.");
    writeAnswer(out, std::to_string(degree));
}

void cmd_monic_polyn(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string text;
    if (!firstClosedRest(calculator.commandText, text)) return writeShapeHint(out);
    std::string message;
    if (namesSeveralVariables(text)) {
        MultiPolyn p = readSeveralVariables(text, message);
        if (!p) return writeRefusal(out, text, message, Hint::NotPolynomial);
        if (!multipolyn_next_term(p.get()) && p->coefficient == "0")
            return writeZeroPolynomialHint(out, text, "which has no leading coefficient.");
        MultiPolyn monic(multipolyn_monic(p.get()));
        if (!computedList(out, text, monic)) return;
        out << "out> " << multipolyn_to_string(monic.get());
        return writeClosingBlock(out);
    }
    TermList p = readPolynomial(text, message);
    if (!p) return writeRefusal(out, text, message, Hint::NotPolynomial);
    if (polyn_is_zero(p.get())) return writeZeroPolynomialHint(out, text, "which has no leading coefficient.");
    TermList monic(polyn_make_monic(p.get()));
    out << "out> ";
    polyn_print_backward(monic.get(), out);
    writeClosingBlock(out);
}

void cmd_polyn_items(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    const std::string text = uncheckedWholeBracket(calculator.commandText);
    if (namesSeveralVariables(text)) {
        std::string message;
        MultiPolyn p = readSeveralVariables(text, message);
        if (!p) {
            out << "The input is NOT a polynomial.\n";
            return writeClosingBlock(out);
        }
        if (MultiPolyn normal(multipolyn_normal_form(p.get())); normal) p = std::move(normal);
        return writeItemListing(out, std::move(p), multipolyn_split_items, multipolyn_to_string);
    }
    TermList p = readPolynomial(text);
    if (!p) {
        out << "The input is NOT a polynomial.\n";
        return writeClosingBlock(out);
    }
    writeItemListing(out, std::move(p), polyn_split_items, polyn_to_string);
}

// (q)+(r)/(b), without a quotient 0.
std::string divisionSummary(const std::string &q, const std::string &r, const std::string &divisor) {
    return (q == "0" || q.empty() ? std::string() : "(" + q + ")+") + "(" + r + ")/(" + divisor + ")";
}

void writeDivisionSummary(Calculator &calculator, const std::string &summary) {
    // a quotient of megabytes goes into the answer at once, not through the stream's doublings
    reserveLongTextRoom(calculator.output, summary.size());
    calculator.output << "\n" << summary;
    writeClosingBlock(calculator.output);
}

// div in several variables: the quotient and remainder of the division by leading terms.
void divideSeveralVariables(Calculator &calculator, const std::string &a, const std::string &b) {
    std::ostream &out = calculator.output;
    std::string m1, m2;
    MultiPolyn dividend = readSeveralVariables(a, m1), divisor = readSeveralVariables(b, m2);
    if (!dividend || !divisor) {
        for (const auto &[text, list, message] : {std::tie(a, dividend, m1), std::tie(b, divisor, m2)})
            if (!list) out << (message.empty() ? text + hintMessage(Hint::NotPolynomialOfX).data() : message) << "\n";
        return writeClosingBlock(out);
    }
    if (!multipolyn_next_term(divisor.get()) && divisor->coefficient == "0")
        return writeZeroPolynomialHint(out, b, kDividesNothing);
    MultiPolynDivision d = multipolyn_divide(dividend.get(), divisor.get());
    if (!computedList(out, a + "," + b, d.quotient)) return;
    const std::string q = multipolyn_to_string(d.quotient.get()), r = multipolyn_to_string(d.remainder.get());
    if (r == "0") return writeDivisionSummary(calculator, q);
    out << "\n quotient> q(x) = " << q << "\nremainder> r(x) = " << r << "\n";
    MultiPolyn normal(multipolyn_normal_form(divisor.get()));
    writeDivisionSummary(calculator, divisionSummary(q, r, multipolyn_to_string(normal.get())));
}

void cmd_div(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string a, b;
    if (!polynomialPair(calculator.commandText, a, b)) return writeShapeHint(out);
    if (namesSeveralVariables(a) || namesSeveralVariables(b)) return divideSeveralVariables(calculator, a, b);
    TermList dividend = readPolynomial(a), divisor = readPolynomial(b);
    if (!dividend || !divisor) {
        if (!dividend) out << a << hintMessage(Hint::NotPolynomialOfX) << "\n";
        if (!divisor) out << b << hintMessage(Hint::NotPolynomialOfX) << "\n";
        return writeClosingBlock(out);
    }
    if (polyn_is_zero(divisor.get())) return writeZeroPolynomialHint(out, b, kDividesNothing);
    const PolynDivision division = polyn_divide(dividend.get(), divisor.get());
    // a long dividend's terms go before the answer's texts are written, which reuse its memory
    dividend.reset();
    TermList quotient(division.quotient), remainder(division.remainder);
    if (!division.normalised) {
        quotient.reset(polyn_drop_zero_terms(quotient.release()));
        remainder.reset(polyn_drop_zero_terms(remainder.release()));
    }
    if (const std::string *message = polyn_message(quotient.get())) {
        out << *message << "\n";
        return writeClosingBlock(out);
    }
    std::string summary = polyn_to_string(quotient.get());
    if (!remainder || polyn_is_zero(remainder.get())) {
        quotient.reset();  // its text is all that is left to write
    } else {
        out << "\n quotient> q(x) = ";
        polyn_print_backward(quotient.get(), out);
        out << "\nremainder> r(x) = ";
        polyn_print_backward(remainder.get(), out);
        out << "\n";
        summary = divisionSummary(summary, polyn_to_string(remainder.get()), polyn_to_string(divisor.get()));
    }
    writeDivisionSummary(calculator, summary);
}

void cmd_Gcd2(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string a, b;
    if (!polynomialPair(calculator.commandText, a, b)) return writeShapeHint(out);
    if (namesSeveralVariables(a) || namesSeveralVariables(b))
        return writeOneVariableOnly(out, a + " or " + b, "Gcd2", ("; Gcd(" + a + "," + b + ") gives their gcd").c_str());
    TermList f = readPolynomial(a), g = readPolynomial(b);
    if (!f || !g) return writeHint(out, a, b, Hint::NotPolynomialShort);
    // Euclid's steps divide by each operand in turn.
    if (polyn_is_zero(f.get())) return writeZeroPolynomialHint(out, a, kDividesNothing);
    if (polyn_is_zero(g.get())) return writeZeroPolynomialHint(out, b, kDividesNothing);
    out << "out> \n";
    TermList gcd(polyn_gcd_steps(f.get(), g.get(), out));
    out << "The greatest common divisor is:\n";
    polyn_print_backward(gcd.get(), out);
    writeClosingBlock(out);
}

// Gcd in several variables, each polynomial read as such.
void gcdSeveralVariables(std::ostream &out, const std::vector<std::string> &items) {
    std::vector<MultiPolyn> lists;
    std::vector<const poly_pt *> operands;
    for (const std::string &item : items) {
        std::string message;
        MultiPolyn p = readSeveralVariables(item, message);
        if (!p) return writeRefusal(out, item, message, Hint::NotPolynomial);
        if (!computedList(out, item, MultiPolyn(multipolyn_normal_form(p.get())))) return;
        operands.push_back(p.get());
        lists.push_back(std::move(p));
    }
    MultiPolyn gcd(multipolyn_gcd(operands));
    if (!computedList(out, "", gcd)) return;  // (every operand's numbers were read)
    out << multipolyn_to_string(gcd.get());
    writeClosingBlock(out);
}

// The gcd of two or more polynomials; a zero polynomial divides nothing and changes no gcd,
// so it is passed over.
void cmd_Gcd(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string text;
    if (!closedLastRest(calculator, text, out)) return;
    if (text.find(',') == std::string::npos) {
        writeUsageLine(out, "Gcd(poly1,poly2,poly3,...,polyK)");
        return writeClosingBlock(out);
    }
    std::vector<std::string> items;
    splitAtChar(calculator.core, text, items, ',');
    if (std::any_of(items.begin(), items.end(), namesSeveralVariables)) return gcdSeveralVariables(out, items);
    // Plain integer polynomials, the usual operands, need no term lists on the way.
    if (TermList gcd(polyn_gcd_of_plain_texts(items)); gcd) {
        polyn_print_backward(gcd.get(), out);
        return writeClosingBlock(out);
    }
    std::vector<TermList> lists;
    for (const std::string &item : items) {
        std::string message;
        TermList p = readPolynomial(item, message);
        if (!p) return writeRefusal(out, item, message, Hint::NotPolynomial);
        if (!polyn_is_zero(p.get())) lists.push_back(std::move(p));
    }
    std::vector<const poly *> operands;
    for (const TermList &l : lists) operands.push_back(l.get());
    // Lists of plain numbers: the gcd from its images, as the road below would write it.
    TermList gcd(lists.empty() ? nullptr : polyn_gcd_by_images(operands));
    if (!gcd) {
        gcd.reset(lists.empty() ? polyn_parse_internal("0") : copy_term_list(lists.front().get()));
        for (size_t k = 1; k < lists.size() && !polyn_is_one(gcd.get()); k++)
            gcd.reset(polyn_gcd_list(gcd.get(), lists[k].get()));
        // Euclid's last remainder is the gcd times some number (1024(x+1)^20 for the gcd of
        // (x+1)^30 and (x+1)^20(x-1)), which hung on the order of the operands
        gcd.reset(polyn_gcd_normalised(gcd.get(), operands));
    }
    polyn_print_backward(gcd.get(), out);
    writeClosingBlock(out);
}

void cmd_PrimitivePolyn(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string text;
    if (!strictFirstBracket(calculator.commandText, text)) return writeShapeHint(out);
    std::string message;
    bool primitive = false;
    if (namesSeveralVariables(text)) {
        MultiPolyn p = readSeveralVariables(text, message);
        if (!p) return writeRefusal(out, text, message, Hint::NonDigit);
        primitive = multipolyn_is_primitive(p.get()) == 1;
    } else {
        TermList p = readPolynomial(text, message);
        if (!p) return writeRefusal(out, text, message, Hint::NonDigit);
        primitive = isPrimitivePolyn(p.get());
    }
    out << "out> " << (primitive ? "true" : "false");
    writeClosing(out);
}

void cmd_Eisenstein(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string text;
    if (!strictFirstBracket(calculator.commandText, text)) return writeShapeHint(out);
    if (namesSeveralVariables(text)) return writeOneVariableOnly(out, text, "Eisenstein", "");
    std::string message;
    TermList p = readPolynomial(text, message);
    if (!p) return writeRefusal(out, text, message, Hint::NonDigit);
    std::string prime;
    if (eisenstein_criterion(p.get(), prime, out))
        out << "out> True, it is an irreducible polynomial on Q.\n"
               "(The prime number that satisfies the Eisenstein conditions is "
            << prime << ".)\n";
    else
        out << "out> False, it doesn't satisfy the conditions of Eisenstein's discriminant rule.\n";
    writeClosingBlock(out);
}

// Points x,y separated by ";". Each needs its own x and y, and no x may repeat: the basis
// polynomials divide by the differences of the x.
void cmd_LagrangePolyn(Calculator &calculator) {
    std::ostream &out = startBlankFreeAnswer(calculator);
    std::string text;
    if (!closedLastRest(calculator, text, out)) return;
    std::vector<std::pair<std::string, std::string>> points;
    std::set<std::string> seen;  // the x by value, so that 1/2 and 0.5 meet
    for (const std::string &point : split_by_char(text, ';')) {
        if (point.empty()) continue;  // a ";" at the end, or two in a row
        const size_t comma = point.find(',');
        if (comma == std::string::npos || comma == 0 || comma + 1 == point.size() ||
            point.find(',', comma + 1) != std::string::npos) {
            out << "hint> " << point << " is not a point x,y.";
            return writeClosing(out);
        }
        if (const ScientificNumber found = scientificNumberIn(point); !found.number.empty()) {
            out << "hint> " << scientificNotationAdvice(found);
            return writeClosing(out);
        }
        std::string x = point.substr(0, comma);
        // the x of a point in the variable itself made every basis polynomial 1 or 0
        if (holdsName(x, std::string(1, session().main_var))) {
            out << "hint> " << x << " holds the variable " << session().main_var << ": the x of a point is a value.";
            return writeClosing(out);
        }
        if (!seen.insert(valueKey(calculator, x)).second) {
            out << "hint> " << x << " is the x of two points: the points need distinct x.";
            return writeClosing(out);
        }
        points.emplace_back(std::move(x), point.substr(comma + 1));
    }
    if (points.empty()) {
        writeUsageLine(out, "Lagrange_Polyn(x1,y1;x2,y2;...;xn,yn)");
        return writeClosingBlock(out);
    }
    lagrange_interpolate(points, out);
    writeClosingBlock(out);
}

constexpr BuiltinCommand kCommands[] = {
    {"simplify", cmd_simplify, {"polynomial"},
     "Simplify the polynomial in x and return its normal form.\nsimplify((x+1)*(x-1)+1)"},
    {"ispolyn", cmd_ispolyn, {"polynomial"},
     "Determine whether the input is a polynomial in x. A polynomial is printed and followed by Yes, anything else "
     "gives No."},
    {"integrate", cmd_integrate, {"polyn"},
     "Return an antiderivative of the polynomial in x.\nintegrate(3x^2+2x+1)"},
    {"deg", cmd_deg, {"polynomial"}, "Return the degree of the polynomial in x.\ndeg(x^3+2x+1)"},
    {"monic_polyn", cmd_monic_polyn, {"polyn"},
     "Return the monic polynomial of the polynomial in x.\nmonic_polyn(2x^2+4x+2)"},
    {"polyn_items", cmd_polyn_items, {""}, "Split a polynomial in x into its terms.\npolyn_items(x^3-2x+1)"},
    {"div", cmd_div, {"polyn1", "polyn2"},
     "Divide the polynomial polyn1 by polyn2 and return the quotient and the remainder.\ndiv(x^3-1,x-1)"},
    {"Gcd2", cmd_Gcd2, {"poly1", "poly2"},
     "Compute the greatest common divisor of two polynomials and show the steps of Euclid's algorithm.\n"
     "Gcd2(poly1,poly2)"},
    {"Gcd", cmd_Gcd, {"poly1", "poly2"},
     "Compute the greatest common divisor of k polynomials, where k>=2.\nGcd(poly1,poly2,...,polyK)"},
    {"PrimitivePolyn", cmd_PrimitivePolyn, {"polynomial"},
     "Determine whether the polynomial with integer coefficients is primitive, i.e., the gcd of its coefficients is "
     "1."},
    {"Eisenstein", cmd_Eisenstein, {"polynomial"},
     "Test the polynomial with integer coefficients by Eisenstein's criterion and name the prime when it applies.\n"
     "Eisenstein(x^3+2x+2)"},
    {"LagrangePolyn", cmd_LagrangePolyn, {"x1", "y1"},
     "Given n+1 points, we get a Lagrange Polynomial.\nLagrangePolyn(x0,y0;x1,y1;...,xn,yn)"},
};

}  // namespace

std::span<const BuiltinCommand> polynomial_command_table() { return kCommands; }
