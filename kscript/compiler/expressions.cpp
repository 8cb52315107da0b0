// The Pratt parser: one rule per token kind, every expression form and its bytecode.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "bridge/integer_road.h"
#include "compiler/compiler_internal.h"
#include "vm/vm.h"

namespace {

using ParseFn = void (*)(bool canAssign);

// prefix runs when the token starts an operand, infix when it follows one; parse_precedence keeps
// applying infixes while the next token's precedence is at least the level asked for.
struct ParseRule {
    ParseFn prefix;
    ParseFn infix;
    Precedence precedence;
};

const ParseRule &get_rule(int kind);

void parse_grouping(bool) {
    compile_expression();
    parser_consume(TOKEN_RIGHT_PAREN, "Expect ')' after expression.");
}

void parse_call(bool) {
    emit_bytes(OP_CALL, argument_list());
}

// A name followed at once by '(' becomes one OP_INVOKE with name and argument count instead of a
// get and a call. Without canAssign, as in x + a.b = c, the '=' is left for parse_precedence to
// report.
void parse_dot(bool canAssign) {
    parser_consume(TOKEN_IDENTIFIER, "Expect property name after '.'.");
    uint8_t name = identifier_constant(&compiler_parser.previous);
    if (canAssign && parser_match(TOKEN_EQUAL)) {
        compile_expression();
        emit_bytes(OP_SET_PROPERTY, name);
    } else if (parser_match(TOKEN_LEFT_PAREN)) {
        uint8_t argCount = argument_list();
        emit_bytes(OP_INVOKE, name);
        emit_byte(argCount);
    } else {
        emit_bytes(OP_GET_PROPERTY, name);
    }
}

// Items parse at PREC_OR, so none can be an assignment. [] emits OP_LIST_INIT 0; [1, 2,] breaks at
// the ']' after the comma with a count of 2.
void parse_list(bool) {
    int count = 0;
    if (!parser_check(TOKEN_RIGHT_BRACKET)) {
        do {
            if (parser_check(TOKEN_RIGHT_BRACKET)) break; // a trailing comma
            parse_precedence(PREC_OR);
            // The count stops at 255 so the one-byte operand never wraps; later items are still
            // compiled, so reading goes on, but they are not counted.
            if (count == COMPILER_LIST_ITEMS_MAX) {
                parser_error("Cannot have more than 255 items in a list literal.");
            } else {
                count++;
            }
        } while (parser_match(TOKEN_COMMA));
    }
    parser_consume(TOKEN_RIGHT_BRACKET, "Expect ']' after list literal.");
    emit_bytes(OP_LIST_INIT, static_cast<uint8_t>(count));
}

void parse_index(bool canAssign) {
    parse_precedence(PREC_OR);
    parser_consume(TOKEN_RIGHT_BRACKET, "Expect ']' after index.");
    if (canAssign && parser_match(TOKEN_EQUAL)) {
        compile_expression();
        emit_byte(OP_LIST_SETIDX);
    } else {
        emit_byte(OP_LIST_GETIDX);
    }
}

// In a script the operand stops before '^', so -2^2 negates 2 and then squares it: 4. The opcode
// follows its operand's code.
void parse_unary(bool) {
    int operatorKind = compiler_parser.previous.kind;
    // A typed line's minus takes a power whole: -2^2 is -(2^2), as the calculator reads it.
    const bool typedMinus = operatorKind == TOKEN_MINUS && compiler_grammar != Grammar::Script;
    parse_precedence(typedMinus ? PREC_POWER : PREC_UNARY);
    if (operatorKind == TOKEN_MINUS) emit_byte(OP_NEGATE);
    if (operatorKind == TOKEN_BANG) emit_byte(OP_NOT);
}

// negate turns >=, <= and != into the opposite test plus OP_NOT: a >= b becomes not (a < b).
struct BinaryOperator {
    int kind;
    uint8_t opcode;
    bool negate;     // followed by OP_NOT
    bool comparison; // answers a truth
};

constexpr BinaryOperator BINARY_OPERATORS[] = {
    {TOKEN_PLUS, OP_ADD, false, false},
    {TOKEN_MINUS, OP_SUBTRACT, false, false},
    {TOKEN_STAR, OP_MULTIPLY, false, false},
    {TOKEN_SLASH, OP_DIVIDE, false, false},
    {TOKEN_BAR, OP_DIVIDE_FR, false, false},
    {TOKEN_CIRCUMFLEX, OP_CIRCUMFLEX, false, false},
    {TOKEN_AT, OP_MOD, false, false},
    {TOKEN_PERCENT, OP_INTDIV, false, false},
    {TOKEN_BANG_INFIX, OP_FACTORIAL, false, false},
    {TOKEN_EQUAL_EQUAL, OP_EQUAL, false, true},
    {TOKEN_BANG_EQUAL, OP_EQUAL, true, true},
    {TOKEN_GREATER, OP_GREATER, false, true},
    {TOKEN_GREATER_EQUAL, OP_LESS, true, true},
    {TOKEN_LESS, OP_LESS, false, true},
    {TOKEN_LESS_EQUAL, OP_GREATER, true, true},
};

// A typed line's truth is the number the calculator's comparisons answer: 1 or 0, which computes
// on ((1<2)+1 is 2) and reads the same on every road.
void emit_truth_as_number() {
    // OP_JUMP_IF_FALSE leaves the truth on the stack, so each path pops it before pushing its
    // number; the true path jumps over the 0.
    const int falseJump = emit_jump(OP_JUMP_IF_FALSE);
    emit_byte(OP_POP);
    emit_constant(value_from_integer(1));
    const int endJump = emit_jump(OP_JUMP);
    patch_jump(falseJump);
    emit_byte(OP_POP);
    emit_constant(value_from_integer(0));
    patch_jump(endJump);
}

// A typed exponent (p/q) of two integer literals that is no whole number (1/3, -2/7, 2/5): one
// constant "p|q" that the power takes whole, rather than the quotient's decimal to the precision,
// which the power would read back as a fraction of a power of ten.
bool fold_quotient_exponent(int start) {
    // The exponent's bytes are read back from start on, where they were written; a failed compile
    // wrote none.
    if (compile_failed()) return false;
    Chunk *chunk = compiler_current_chunk();
    const uint8_t *code = chunk->code + start;
    const int length = chunk->count - start;
    // Five bytes are CONSTANT p, CONSTANT q, DIVIDE, from (1/3); six have OP_NEGATE after p, from
    // (-2/7), where the typed minus takes only the 2.
    const bool negated = length == 6 && code[2] == OP_NEGATE;
    if (length != 5 && !negated) return false;
    const int denominatorAt = negated ? 3 : 2;
    if (code[0] != OP_CONSTANT || code[denominatorAt] != OP_CONSTANT || code[length - 1] != OP_DIVIDE) return false;
    const ScriptValue p = chunk->constants.values[code[1]], q = chunk->constants.values[code[denominatorAt + 1]];
    if (!value_is_integer(p) || !value_is_integer(q)) return false;
    const int64_t num = value_as_integer(p), den = value_as_integer(q);
    if (num <= 0 || den < 2) return false;
    // std::exchange sets b to a % b and a to the old b, so a ends as the greatest common divisor:
    // 4/6 runs (6,4), (4,2), (2,0), leaving 2.
    int64_t a = num, b = den;
    while (b != 0) a = std::exchange(b, a % b);
    // The quotient is whole only when den divides num: 6/3 has divisor 3 and stays a division,
    // while 4/6 gives 6/2 = 3 and folds unreduced as "4|6".
    if (den / a == 1) return false;  // a whole number
    // Rewinding drops the exponent's bytes so the two instructions below replace them; the base
    // emitted before start stays.
    chunk->count = start;
    const std::string text = (negated ? "-" : "") + std::to_string(num) + "|" + std::to_string(den);
    emit_constant(value_from_object(string_copy(text.data(), static_cast<int>(text.size()))));
    emit_byte(OP_CIRCUMFLEX_QUOTIENT);
    return true;
}

// In a script every binary operator groups to the left, "^" included: 2^3^2 is (2^3)^2. A typed
// line groups "^" and the infix "!" from the right: 2^3^2 is 2^(3^2), and reads "|" and the
// comparisons as its grammar says.
void parse_binary(bool) {
    // The left operand is already emitted. One level higher, a script's 2^3^2 stops the right
    // operand at 3, since the second '^' is below PREC_FACTORIAL, and the outer loop then takes
    // ^2: (2^3)^2 = 64.
    int operatorKind = compiler_parser.previous.kind;
    const Precedence precedence = get_rule(operatorKind).precedence;
    const bool typed = compiler_grammar != Grammar::Script;
    const bool fromTheRight = typed && (operatorKind == TOKEN_CIRCUMFLEX || operatorKind == TOKEN_BANG_INFIX);
    const int operandStart = code_offset();
    parse_precedence(fromTheRight ? precedence : static_cast<Precedence>(precedence + 1));
    if (typed && operatorKind == TOKEN_CIRCUMFLEX && fold_quotient_exponent(operandStart)) return;
    for (const BinaryOperator &op : BINARY_OPERATORS) {
        if (op.kind != operatorKind) continue;
        // A typed line's '|' divides as '/', which also lets 2^(1|3) fold; a typed call keeps
        // OP_DIVIDE_FR.
        const bool barAsSlash = op.opcode == OP_DIVIDE_FR && compiler_grammar == Grammar::TypedLine;
        emit_byte(barAsSlash ? uint8_t(OP_DIVIDE) : op.opcode);
        if (op.negate) emit_byte(OP_NOT);
        // Both typed grammars turn the truth into 1 or 0; for != this follows OP_EQUAL and OP_NOT.
        if (typed && op.comparison) emit_truth_as_number();
        return;
    }
}

// The operand is the expression before the "!".
void parse_postfix_factorial(bool) {
    // At PREC_UNARY it binds above every binary operator: in 2+3! the factorial applies to 3
    // alone.
    emit_byte(OP_SINGLE_FACTORIAL);
}

// A failed compile counts the constant but makes no string for it.
void parse_string(bool) {
    if (compile_failed()) return emit_constant(VALUE_NIL);
    emit_constant(value_from_object(string_copy(compiler_parser.previous.start + 1, compiler_parser.previous.length - 2)));
}

// The lexeme without its suffix "d".
void parse_number_double(bool) {
    std::string digits(compiler_parser.previous.start, static_cast<size_t>(compiler_parser.previous.length - 1));
    emit_constant(value_from_number(std::strtod(digits.c_str(), nullptr)));
}

// A plain number literal stays its exact text; the engine computes with it later. A short
// integer written the engine's way is kept as the word of its value, which stands for that text.
void parse_number_text(bool) {
    const char *chars = compiler_parser.previous.start;
    int length = compiler_parser.previous.length;
    if (compile_failed()) return emit_constant(VALUE_NIL);
    int64_t value = 0;
    // Only a short form whose value also passes value_integer_fits becomes an integer constant;
    // any other literal keeps its lexeme as a string constant.
    if (integer_form(chars, length, &value) == INTEGER_FORM_SHORT && value_integer_fits(value)) {
        emit_constant(value_from_integer(value));
        return;
    }
    emit_constant(value_from_object(string_copy(chars, length)));
}

// A false left operand jumps over the right one and remains the result; otherwise it is popped and
// the right operand's value replaces it. The right side parses at PREC_AND, so a and b and c
// groups from the left.
void parse_and(bool) {
    int endJump = emit_jump(OP_JUMP_IF_FALSE);
    emit_byte(OP_POP);
    parse_precedence(PREC_AND);
    patch_jump(endJump);
}

// A false left operand jumps to the pop and the right operand; a true one jumps past both and
// remains the result.
void parse_or(bool) {
    int elseJump = emit_jump(OP_JUMP_IF_FALSE);
    int endJump = emit_jump(OP_JUMP);
    patch_jump(elseJump);
    emit_byte(OP_POP);
    parse_precedence(PREC_OR);
    patch_jump(endJump);
}

void parse_literal(bool) {
    switch (compiler_parser.previous.kind) {
    case TOKEN_FALSE:
        emit_byte(OP_FALSE);
        break;
    case TOKEN_NIL:
        emit_byte(OP_NIL);
        break;
    case TOKEN_TRUE:
        emit_byte(OP_TRUE);
        break;
    default:
        break;
    }
}

// Errors are reported without stopping, so the rest of the expression is still consumed. The
// receiver goes first, then any arguments, and the superclass last, just before the opcode.
void parse_super(bool) {
    if (compiler_current_class == nullptr) {
        parser_error("Can't use 'super' outside of a class.");
    } else if (!compiler_current_class->hasSuperclass) {
        parser_error("Can't use 'super' in a class with no superclass.");
    }
    parser_consume(TOKEN_DOT, "Expect '.' after 'super'.");
    parser_consume(TOKEN_IDENTIFIER, "Expect superclass method name.");
    uint8_t name = identifier_constant(&compiler_parser.previous);
    named_variable(synthetic_token("this"), false);
    if (parser_match(TOKEN_LEFT_PAREN)) {
        uint8_t argCount = argument_list();
        named_variable(synthetic_token("super"), false);
        emit_bytes(OP_SUPER_INVOKE, name);
        emit_byte(argCount);
    } else {
        named_variable(synthetic_token("super"), false);
        emit_bytes(OP_GET_SUPER, name);
    }
}

// compiler_begin names slot 0 "this" in methods and initializers. canAssign is false, so this = x
// is reported as an invalid target.
void parse_this(bool) {
    if (compiler_current_class == nullptr) {
        parser_error("Can't use 'this' outside of a class.");
        return;
    }
    parse_identifier(false);
}

void parse_end(bool) {
    emit_byte(OP_END);
}

bool lexeme_is(const Token &token, const char *text) {
    return static_cast<size_t>(token.length) == std::strlen(text) &&
           std::memcmp(token.start, text, static_cast<size_t>(token.length)) == 0;
}

struct ModeMessage {
    const char *word;
    const char *message;
};

// Printed while compiling, whether or not the code ever runs.
constexpr ModeMessage MODE_MESSAGES[] = {
    {":mode0", "switch into numerical mode.\n"},
    {":mode1", "switch into fraction mode.\n"},
};

constexpr ModeMessage SETPRECISION_MESSAGES[] = {
    {":setprecision", "setprecision.\n"},
};

// The word itself is the operand: the machine reads its last character.
template <size_t N> void emit_mode_word(const ModeMessage (&messages)[N], uint8_t opcode) {
    // Each listed word matching the whole lexeme prints its message at compile time; the constant
    // is the lexeme, such as ":mode1".
    for (const ModeMessage &mode : messages)
        if (lexeme_is(compiler_parser.previous, mode.word)) vm_write_output(mode.message);
    emit_constant(value_from_object(string_copy(compiler_parser.previous.start, compiler_parser.previous.length)));
    emit_byte(opcode);
}

void parse_mode(bool) {
    emit_mode_word(MODE_MESSAGES, OP_MODE);
}

void parse_setprecision(bool) {
    emit_mode_word(SETPRECISION_MESSAGES, OP_SETPRECISION);
}

// A kind not set below has no function and PREC_NONE: as the next token it ends the infix loop,
// '=' included, and at the start of an operand it is reported as "Expect expression.".
constexpr std::array<ParseRule, TOKEN_KIND_COUNT> make_rules() {
    std::array<ParseRule, TOKEN_KIND_COUNT> rules{};
    for (ParseRule &rule : rules) rule = {nullptr, nullptr, PREC_NONE};
    rules[TOKEN_LEFT_PAREN] = {parse_grouping, parse_call, PREC_CALL};
    rules[TOKEN_LEFT_BRACKET] = {parse_list, parse_index, PREC_SUBSCRIPT};
    rules[TOKEN_DOT] = {nullptr, parse_dot, PREC_CALL};
    rules[TOKEN_MINUS] = {parse_unary, parse_binary, PREC_TERM};
    rules[TOKEN_PLUS] = {nullptr, parse_binary, PREC_TERM};
    for (int kind : {TOKEN_AT, TOKEN_PERCENT, TOKEN_SLASH, TOKEN_STAR, TOKEN_BAR})
        rules[kind] = {nullptr, parse_binary, PREC_FACTOR};
    rules[TOKEN_CIRCUMFLEX] = {nullptr, parse_binary, PREC_POWER};
    rules[TOKEN_BANG_POSTFIX] = {nullptr, parse_postfix_factorial, PREC_UNARY};
    rules[TOKEN_BANG_EQUAL] = {nullptr, parse_binary, PREC_EQUALITY};
    rules[TOKEN_EQUAL_EQUAL] = {nullptr, parse_binary, PREC_EQUALITY};
    rules[TOKEN_BANG_INFIX] = {nullptr, parse_binary, PREC_FACTORIAL};
    for (int kind : {TOKEN_GREATER, TOKEN_GREATER_EQUAL, TOKEN_LESS, TOKEN_LESS_EQUAL})
        rules[kind] = {nullptr, parse_binary, PREC_COMPARISON};
    rules[TOKEN_IDENTIFIER] = {parse_identifier, nullptr, PREC_NONE};
    rules[TOKEN_STRING] = {parse_string, nullptr, PREC_NONE};
    rules[TOKEN_NUMBER_D] = {parse_number_double, nullptr, PREC_NONE};
    rules[TOKEN_NUMBER] = {parse_number_text, nullptr, PREC_NONE};
    rules[TOKEN_AND] = {nullptr, parse_and, PREC_AND};
    for (int kind : {TOKEN_FALSE, TOKEN_NIL, TOKEN_TRUE}) rules[kind] = {parse_literal, nullptr, PREC_NONE};
    rules[TOKEN_OR] = {nullptr, parse_or, PREC_OR};
    rules[TOKEN_SUPER] = {parse_super, nullptr, PREC_NONE};
    rules[TOKEN_THIS] = {parse_this, nullptr, PREC_NONE};
    rules[TOKEN_END] = {parse_end, nullptr, PREC_NONE};
    rules[TOKEN_MODE] = {parse_mode, nullptr, PREC_NONE};
    rules[TOKEN_SETPRECISION] = {parse_setprecision, nullptr, PREC_NONE};
    return rules;
}

constexpr std::array<ParseRule, TOKEN_KIND_COUNT> RULES = make_rules();

// A typed line's "@" (mod) binds as loosely as the comparisons, below "+" and "-".
constexpr std::array<ParseRule, TOKEN_KIND_COUNT> make_typed_line_rules() {
    std::array<ParseRule, TOKEN_KIND_COUNT> rules = make_rules();
    // With 7+1@3 the '+' operand stops before '@', so the sum 8 is taken mod 3; in a script '@' is
    // a factor and the same text reads 7+(1@3).
    rules[TOKEN_AT].precedence = PREC_COMPARISON;
    return rules;
}

constexpr std::array<ParseRule, TOKEN_KIND_COUNT> TYPED_LINE_RULES = make_typed_line_rules();

// Both typed grammars use the typed-line table. kind indexes the array unchecked, so it must be
// below TOKEN_KIND_COUNT.
const ParseRule &get_rule(int kind) {
    return (compiler_grammar != Grammar::Script ? TYPED_LINE_RULES : RULES)[static_cast<size_t>(kind)];
}

} // namespace

void parse_identifier(bool canAssign) {
    named_variable(compiler_parser.previous, canAssign);
}

// Each argument is a full expression. Past 255 an error is reported and the count stays 255, so
// the operand never wraps; the ')' is consumed here.
uint8_t argument_list() {
    int argCount = 0;
    if (!parser_check(TOKEN_RIGHT_PAREN)) {
        do {
            compile_expression();
            if (argCount == COMPILER_ARGUMENTS_MAX) {
                parser_error("Can't have more than 255 arguments.");
            } else {
                argCount++;
            }
        } while (parser_match(TOKEN_COMMA));
    }
    parser_consume(TOKEN_RIGHT_PAREN, "Expect ')' after arguments.");
    return static_cast<uint8_t>(argCount);
}

// Each call is one nesting level. At COMPILER_NESTING_MAX the rest of the source is skipped and
// nothing was counted, so that return has nothing to leave.
void parse_precedence(Precedence level) {
    if (!parser_enter_nesting()) return;
    parser_advance();
    ParseFn prefix = get_rule(compiler_parser.previous.kind).prefix;
    if (prefix == nullptr) {
        parser_error("Expect expression.");
        parser_leave_nesting();
        return;
    }
    // Only the lowest level may assign, so the target is the whole left side: in a + b = c the '='
    // reaches the check below.
    bool canAssign = level <= PREC_ASSIGNMENT;
    prefix(canAssign);
    // For 1+2*3, after 1 the '+' (PREC_TERM) is taken; its right side parses at PREC_FACTOR and
    // takes 2*3, so OP_MULTIPLY comes before OP_ADD.
    while (level <= get_rule(compiler_parser.current.kind).precedence) {
        parser_advance();
        get_rule(compiler_parser.previous.kind).infix(canAssign);
    }
    if (canAssign && parser_match(TOKEN_EQUAL)) parser_error("Invalid assignment target.");
    parser_leave_nesting();
}

void compile_expression() {
    parse_precedence(PREC_ASSIGNMENT);
}
