/*
 * Splits source text into tokens on demand, keeping all its state in one file-global Scanner.
 * scanner_init must therefore come before scanner_next_token, and only one source is scanned at a
 * time. Each call skips blanks and comments, marks the token start, and dispatches on the first
 * character: ':' to a mode word, letters to identifiers and keywords, digits to numbers, anything
 * else to the punctuation tables. Tokens point into the source by start and length, so the source
 * must outlive them, while error tokens point at fixed messages. Only the end pointer ends the
 * text.
 */
#include "scanner/scanner.h"

#include <cstring>
#include <string_view>

#include "text_helpers.h"

namespace {

struct Scanner {
    const char *source; // to tell whether a "!" has a character before it
    const char *end;    // the text is read whole, to here: a NUL byte in it is no end
    const char *start;
    const char *current;
    // Raised on newlines between tokens and inside string and char literals, starting from 1.
    int line;
};

Scanner scanner;

struct Keyword {
    std::string_view text;  // its length known: most identifiers are passed over by it alone
    int kind;
};

// Searched linearly with whole-word comparison, so "printer" matches no entry and stays an
// identifier, and "print" never matches "println".
constexpr Keyword KEYWORDS[] = {
    {"and", TOKEN_AND},         {"class", TOKEN_CLASS}, {"else", TOKEN_ELSE},     {"false", TOKEN_FALSE},
    {"for", TOKEN_FOR},         {"fun", TOKEN_FUN},     {"if", TOKEN_IF},         {"nil", TOKEN_NIL},
    {"or", TOKEN_OR},           {"print", TOKEN_PRINT}, {"return", TOKEN_RETURN}, {"super", TOKEN_SUPER},
    {"this", TOKEN_THIS},       {"true", TOKEN_TRUE},   {"var", TOKEN_VAR},       {"while", TOKEN_WHILE},
    {"println", TOKEN_PRINTLN}, {"scanf", TOKEN_SCANF}, {"end", TOKEN_END},
};

struct SingleCharToken {
    char c;
    int kind;
};

// '/' reaches this table only when it starts no comment, so here it is always division.
constexpr SingleCharToken SINGLE_CHAR_TOKENS[] = {
    {'(', TOKEN_LEFT_PAREN},  {')', TOKEN_RIGHT_PAREN},  {'{', TOKEN_LEFT_BRACE},
    {'}', TOKEN_RIGHT_BRACE}, {'[', TOKEN_LEFT_BRACKET}, {']', TOKEN_RIGHT_BRACKET},
    {',', TOKEN_COMMA},       {'.', TOKEN_DOT},          {'-', TOKEN_MINUS},
    {'+', TOKEN_PLUS},        {'/', TOKEN_SLASH},        {'*', TOKEN_STAR},
    {';', TOKEN_SEMICOLON},   {'@', TOKEN_AT},           {'%', TOKEN_PERCENT},
    {'^', TOKEN_CIRCUMFLEX},  {'|', TOKEN_BAR},
};

// "=", "<" and ">" with and without a following "=".
struct PairToken {
    char c;
    int single;
    int withEqual;
};

constexpr PairToken PAIR_TOKENS[] = {
    {'=', TOKEN_EQUAL, TOKEN_EQUAL_EQUAL},
    {'<', TOKEN_LESS, TOKEN_LESS_EQUAL},
    {'>', TOKEN_GREATER, TOKEN_GREATER_EQUAL},
};

// Bytes from 0x80 up are neither letters nor digits.
bool is_alpha(char c) {
    return engine::isLetter(c) || c == '_';
}
using engine::isDigit;

bool at_end() {
    return scanner.current >= scanner.end;
}
// Gives '\0' both at the end and on a real NUL byte, which is why string and character test the
// byte or at_end themselves to tell the two apart.
char peek() {
    return at_end() ? '\0' : *scanner.current;
}
char peek_next() {
    return scanner.end - scanner.current < 2 ? '\0' : scanner.current[1];
}
// It does not test the end, so it is called only after at_end, peek or peek_next has shown a byte
// there.
char advance() {
    return *scanner.current++;
}

bool match(char expected) {
    if (at_end() || *scanner.current != expected) return false;
    scanner.current++;
    return true;
}

// The line is the one current at the token's end, so a string spanning lines carries its closing
// line.
Token make_token(int kind) {
    return {kind, scanner.start, static_cast<int>(scanner.current - scanner.start), scanner.line};
}

Token error_token(const char *message) {
    return {TOKEN_ERROR, message, static_cast<int>(std::strlen(message)), scanner.line};
}

void skip_line_comment() {
    while (peek() != '\n' && !at_end()) advance();
}

// Line feeds inside a block comment are not counted: tokens after a multi-line block comment
// carry the line on which the comment opened.
void skip_block_comment() {
    advance();
    advance();
    while (!at_end() && !(peek() == '*' && peek_next() == '/')) advance();
    // An unclosed block comment silently runs to the end of the text and produces no error token.
    if (!at_end()) {
        advance();
        advance();
    }
}

void skip_blanks_and_comments() {
    for (;;) {
        switch (peek()) {
        case ' ':
        case '\r':
        case '\t':
            advance();
            break;
        case '\n':
            scanner.line++;
            advance();
            break;
        case '/':
            if (peek_next() == '/') {
                skip_line_comment();
            } else if (peek_next() == '*') {
                skip_block_comment();
            } else {
                // A lone '/' is left in place for punctuation to read as TOKEN_SLASH.
                return;
            }
            break;
        default:
            return;
        }
    }
}

int keyword_kind(const char *start, int length) {
    const std::string_view word(start, static_cast<size_t>(length));
    for (const Keyword &keyword : KEYWORDS)
        if (keyword.text == word) return keyword.kind;
    return TOKEN_IDENTIFIER;
}

Token identifier() {
    while (is_alpha(peek()) || isDigit(peek())) advance();
    return make_token(keyword_kind(scanner.start, static_cast<int>(scanner.current - scanner.start)));
}

Token number() {
    while (isDigit(peek())) advance();
    // A fraction needs a digit after the dot: "3.x" scans as NUMBER "3", DOT and an identifier.
    if (peek() == '.' && isDigit(peek_next())) {
        advance();
        while (isDigit(peek())) advance();
    }
    // The suffix is taken even when letters follow, so "2dx" gives NUMBER_D "2d" and then the
    // identifier "x".
    if (match('d')) return make_token(TOKEN_NUMBER_D);
    if (match('D')) return make_token(TOKEN_NUMBER_UPPER_D);
    return make_token(TOKEN_NUMBER);
}

// ":" then any one character, then letters, then an optional "0" or "1".
Token mode_word() {
    // The first character after ':' is taken whatever it is. For example, ":x12" gives the mode
    // ":x1", and "2" then scans as a number.
    if (!at_end()) advance();
    while (is_alpha(peek())) advance();
    if (peek() == '0' || peek() == '1') advance();
    return make_token(TOKEN_MODE);
}

// A NUL byte is no character of a text: the engine reads texts up to their first one.
Token string() {
    // The ':' and opening quote are already consumed; the lexeme runs from the opening quote
    // through the closing one.
    for (; scanner.current < scanner.end && *scanner.current != '"'; ++scanner.current) {
        if (*scanner.current == '\n') scanner.line++;
        else if (*scanner.current == '\0') return error_token("Unexpected character.");
    }
    if (at_end()) return error_token("Unterminated string.");
    advance();
    return make_token(TOKEN_STRING);
}

Token character() {
    if (!at_end() && peek() == '\0') return error_token("Unexpected character.");
    // Nothing is consumed when the closing quote comes at once, so '' yields a two-byte
    // TOKEN_CHAR.
    if (!at_end() && peek() != '\'') {
        if (peek() == '\n') scanner.line++;
        advance();
    }
    if (at_end()) return error_token("Unterminated char.");
    if (match('\'')) return make_token(TOKEN_CHAR);
    // For 'ab', only 'a' has been consumed, so scanning resumes at 'b' after this error.
    return error_token("The input is not a single char.");
}

// The "!" forms depend on the character before it: after a digit it is a factorial.
Token bang() {
    // The byte just before the '!' decides the token, and whitespace counts. "5!" is POSTFIX,
    // "5!3" is INFIX, and "5 !" is a plain BANG. "5!=3" gives POSTFIX and then TOKEN_EQUAL,
    // because the '=' test is skipped after a digit.
    char before = scanner.start > scanner.source ? scanner.start[-1] : '\0';
    if (isDigit(before)) return make_token(isDigit(peek()) ? TOKEN_BANG_INFIX : TOKEN_BANG_POSTFIX);
    return make_token(match('=') ? TOKEN_BANG_EQUAL : TOKEN_BANG);
}

Token punctuation(char c) {
    for (const SingleCharToken &token : SINGLE_CHAR_TOKENS)
        if (token.c == c) return make_token(token.kind);
    // Reached only for '=', '<' and '>'. One following '=' is consumed, so "<=" is one token and
    // "<==" is LESS_EQUAL followed by EQUAL.
    for (const PairToken &token : PAIR_TOKENS)
        if (token.c == c) return make_token(match('=') ? token.withEqual : token.single);
    switch (c) {
    case '!':
        return bang();
    case '"':
        return string();
    case '\'':
        return character();
    default:
        return error_token("Unexpected character.");
    }
}

} // namespace

void scanner_init(std::string_view source) {
    // Only the view is stored, so the text must stay alive and unchanged while tokens are taken.
    scanner.source = source.data();
    scanner.end = source.data() + source.size();
    scanner.start = scanner.source;
    scanner.current = scanner.source;
    scanner.line = 1;
}

Token scanner_next_token() {
    skip_blanks_and_comments();
    scanner.start = scanner.current;
    // Once at the end, every further call returns TOKEN_EOF again.
    if (at_end()) return make_token(TOKEN_EOF);
    char c = advance();
    // ':' is tested before letters because mode words start with it.
    if (c == ':') return mode_word();
    if (is_alpha(c)) return identifier();
    if (isDigit(c)) return number();
    return punctuation(c);
}
