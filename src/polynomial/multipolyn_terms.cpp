// Factors and terms of polynomials in several variables: allocation, release, walking,
// copying, splitting, and the message lists.
#include <new>

#include "polynomial/multipolyn.h"
#include "multipolyn_internal.h"
#include "tools.h"

poly_pt *new_term_pt(std::string coefficient, std::string exponent, int32_t index, int32_t) {
    poly_pt *f = new poly_pt;
    f->index = index;
    f->coefficient = std::move(coefficient);
    f->exponent = std::move(exponent);
    return f;
}

// Follows next within a term and, at a term's last factor, next_term to the following term, so
// everything from the given factor to the end of the list is freed; earlier factors stay.
void multipolyn_free(poly_pt *list) {
    while (list) {
        poly_pt *after = list->next ? list->next : list->next_term;
        delete list;
        list = after;
    }
}

poly_pt *multipolyn_term_first(const poly_pt *factor) {
    while (factor && factor->prev) factor = factor->prev;
    return const_cast<poly_pt *>(factor);
}

poly_pt *multipolyn_term_last(const poly_pt *factor) {
    while (factor && factor->next) factor = factor->next;
    return const_cast<poly_pt *>(factor);
}

// A term's link to the next term sits on its last factor, so the walk goes there first; null after
// the last term.
poly_pt *multipolyn_next_term(const poly_pt *factor) {
    poly_pt *last = multipolyn_term_last(factor);
    return last ? last->next_term : nullptr;
}

// The link back sits on a term's first factor and points at the previous term's last factor.
poly_pt *multipolyn_prev_term_last(const poly_pt *factor) {
    poly_pt *first = multipolyn_term_first(factor);
    return first ? first->prev_term : nullptr;
}

poly_pt *multipolyn_prev_term_first(const poly_pt *factor) {
    return multipolyn_term_first(multipolyn_prev_term_last(factor));
}

// Copies the given factor and those after it in its term, with index, flags and spare; the handle
// owns the chain from its first factor on.
poly_pt *multipolyn_copy_term(const poly_pt *factor) {
    MultiPolyn copy;
    poly_pt *first = nullptr, *last = nullptr;
    for (const poly_pt *f = factor; f; f = f->next) {
        poly_pt *c = new_term_pt(f->coefficient, f->exponent, 0);
        if (!c) return nullptr;
        c->index = f->index;
        c->fraction_flag = f->fraction_flag;
        c->starts_term = f->starts_term;
        c->spare = f->spare;
        multipolyn::appendFactor(first, last, c);
        if (!copy) copy.reset(first);
    }
    return copy.release();
}

// Unlinks the whole term that holds the factor and frees it. Returns the next term's first factor,
// else the previous term's last factor, else null.
poly_pt *multipolyn_free_term(poly_pt *factor) {
    if (!factor) return nullptr;
    poly_pt *first = multipolyn_term_first(factor), *last = multipolyn_term_last(factor);
    poly_pt *before = first->prev_term, *after = last->next_term;
    if (before) before->next_term = after;
    if (after) after->prev_term = before;
    // Cut so that the free stops at this term's end.
    last->next_term = nullptr;
    multipolyn_free(first);
    return after ? after : before;
}

size_t multipolyn_split_items(poly_pt *list, std::vector<poly_pt *> &items) {
    size_t count = 0;
    // Appends each term to items as a list of its own, with its term links cut; items already
    // there stay.
    for (poly_pt *first = list; first; count++) {
        poly_pt *last = multipolyn_term_last(first);
        poly_pt *after = last->next_term;
        first->prev_term = nullptr;
        last->next_term = nullptr;
        items.push_back(first);
        first = after;
    }
    return count;
}

poly_pt *multipolyn_message_list(const std::string &text) { return new_term_pt(text, "0", int32_t(kConstantIndex)); }

const std::string *multipolyn_message(const poly_pt *list) {
    // Only a single constant factor with no links, whose text is a message, counts.
    if (!list || list->next || list->next_term || list->index != kConstantIndex) return nullptr;
    return isMessageText(list->coefficient) ? &list->coefficient : nullptr;
}
