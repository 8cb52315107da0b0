// Resolution of names to locals, upvalues and globals, and block scopes.
#include <cstring>

#include "compiler/compiler_internal.h"

namespace {

// Scans from the newest local back, so a local of an inner scope shadows an outer one of the same
// name; returns the slot index, or -1 when no local matches. Depth -1 marks a local that is
// declared but not yet initialized, so a read of it inside its own initializer is reported, though
// the slot is still returned.
int resolve_local(Compiler *compiler, const Token *name) {
    for (int i = compiler->localCount - 1; i >= 0; --i) {
        Local *local = &compiler->locals[i];
        if (!identifiers_equal(name, &local->name)) continue;
        if (local->depth == -1) parser_error("Can't read local variable in its own initializer.");
        return i;
    }
    return -1;
}

// An entry with the same index and isLocal is reused, so a closure that names one variable twice
// gets one slot. At the cap it reports an error and returns 0 so parsing can go on.
int add_upvalue(Compiler *compiler, uint8_t index, bool isLocal) {
    int upvalueCount = compiler->function->upvalueCount;
    for (int i = 0; i < upvalueCount; ++i) {
        Upvalue *upvalue = &compiler->upvalues[i];
        if (upvalue->index == index && upvalue->isLocal == isLocal) return i;
    }
    if (upvalueCount == COMPILER_UPVALUES_MAX) {
        parser_error("Too many closure variables in function.");
        return 0;
    }
    compiler->upvalues[upvalueCount] = {index, isLocal};
    return compiler->function->upvalueCount++;
}

// Walks outward one compiler at a time. A local of the directly enclosing function is flagged
// captured, which makes end_scope emit OP_CLOSE_UPVALUE for it, and is added with isLocal true. A
// name found further out is chained through the enclosing function's own upvalue index, with
// isLocal false. The outermost compiler has no enclosing one and answers -1.
int resolve_upvalue(Compiler *compiler, const Token *name) {
    if (compiler->enclosing == nullptr) return -1;
    int local = resolve_local(compiler->enclosing, name);
    if (local != -1) {
        compiler->enclosing->locals[local].isCaptured = true;
        return add_upvalue(compiler, static_cast<uint8_t>(local), true);
    }
    int upvalue = resolve_upvalue(compiler->enclosing, name);
    if (upvalue != -1) return add_upvalue(compiler, static_cast<uint8_t>(upvalue), false);
    return -1;
}

} // namespace

Token synthetic_token(const char *text) {
    // The token borrows the previous token's line, so errors about it point near where parsing
    // stands.
    return {TOKEN_IDENTIFIER, text, static_cast<int>(std::strlen(text)), compiler_parser.previous.line};
}

bool identifiers_equal(const Token *a, const Token *b) {
    return a->length == b->length && std::memcmp(a->start, b->start, static_cast<size_t>(a->length)) == 0;
}

uint8_t identifier_constant(const Token *name) {
    if (compile_failed()) return make_constant(VALUE_NIL); // counted, no name made
    return make_constant(value_from_object(string_copy(name->start, name->length)));
}

// A new local starts at depth -1 and stays unreadable until mark_initialized. At the cap an error
// is reported and nothing is added.
void add_local(Token name) {
    if (compiler_current->localCount == COMPILER_LOCALS_MAX) {
        parser_error("Too many local variables in function.");
        return;
    }
    compiler_current->locals[compiler_current->localCount++] = {name, -1, false};
}

// Globals are late-bound; only locals are declared.
void declare_variable() {
    // At depth 0 the name becomes a global, so no local slot is made.
    if (compiler_current->scopeDepth == 0) return;
    Token *name = &compiler_parser.previous;
    for (int i = compiler_current->localCount - 1; i >= 0; --i) {
        Local *local = &compiler_current->locals[i];
        // Only the current scope is checked for duplicates: the scan stops at the first
        // initialized local of a shallower scope.
        if (local->depth != -1 && local->depth < compiler_current->scopeDepth) break;
        if (identifiers_equal(name, &local->name))
            parser_error("Already a variable with this name in this scope.");
    }
    add_local(*name);
}

uint8_t parse_variable(const char *message) {
    parser_consume(TOKEN_IDENTIFIER, message);
    declare_variable();
    // A local needs no name constant, so 0 is returned and compiler_define_variable ignores it.
    if (compiler_current->scopeDepth > 0) return 0;
    return identifier_constant(&compiler_parser.previous);
}

void mark_initialized() {
    if (compiler_current->scopeDepth == 0) return;
    // Marks only the newest local, so it must follow that local's declaration directly, after its
    // initializer is compiled.
    compiler_current->locals[compiler_current->localCount - 1].depth = compiler_current->scopeDepth;
}

void compiler_define_variable(uint8_t global) {
    if (compiler_current->scopeDepth > 0) {
        mark_initialized();
        return;
    }
    emit_bytes(OP_DEFINE_GLOBAL, global);
}

// Resolution order is local slot, then upvalue, then a global looked up by its name constant.
void named_variable(Token name, bool canAssign) {
    uint8_t getOp;
    uint8_t setOp;
    int arg = resolve_local(compiler_current, &name);
    if (arg != -1) {
        getOp = OP_GET_LOCAL;
        setOp = OP_SET_LOCAL;
    } else if ((arg = resolve_upvalue(compiler_current, &name)) != -1) {
        getOp = OP_GET_UPVALUE;
        setOp = OP_SET_UPVALUE;
    } else {
        arg = identifier_constant(&name);
        getOp = OP_GET_GLOBAL;
        setOp = OP_SET_GLOBAL;
    }
    // Assignment is compiled only when the caller allows it and '=' follows. The right-hand value
    // is compiled first, then the set instruction.
    if (canAssign && parser_match(TOKEN_EQUAL)) {
        compile_expression();
        emit_bytes(setOp, static_cast<uint8_t>(arg));
    } else {
        emit_bytes(getOp, static_cast<uint8_t>(arg));
    }
}

void begin_scope() {
    compiler_current->scopeDepth++;
}

void end_scope() {
    compiler_current->scopeDepth--;
    // Each local deeper than the new depth is removed from the top down. For example, leaving
    // depth 2 with locals at depths 1, 2, 2 emits two instructions and keeps one local. A captured
    // local gets OP_CLOSE_UPVALUE in place of OP_POP.
    while (compiler_current->localCount > 0 && compiler_current->locals[compiler_current->localCount - 1].depth > compiler_current->scopeDepth) {
        emit_byte(compiler_current->locals[compiler_current->localCount - 1].isCaptured ? OP_CLOSE_UPVALUE : OP_POP);
        compiler_current->localCount--;
    }
}
