// Term allocation, release and copying.
#include <new>
#include <string>

#include "polynomial/polyn_terms.h"

// Allocates poly terms and links them into lists that run through next or through prev;
// free_term_list and copy_term_list take that direction from is_forward_list.
poly *new_term(std::string coefficient, int64_t exponent) {
    return new poly(std::move(coefficient), exponent);
}

void free_term_list(poly *list) {
    const bool forward = is_forward_list(list);
    while (list) {
        poly *after = forward ? list->next : list->prev;
        delete list;
        list = after;
    }
}

void append_term(poly *&handle, poly *&last, poly *t, bool forward) {
    // A null term leaves both the list and its tail unchanged.
    if (!t) return;
    if (!handle) {
        handle = t;
    } else if (forward) {
        last->next = t;
        t->prev = last;
    } else {
        last->prev = t;
        t->next = last;
    }
    last = t;
}

poly *copy_term_list(const poly *list) {
    poly *handle = nullptr, *last = nullptr;
    // Each copy is linked in the source's direction, so the new list runs the same way.
    for (const poly *t = list; t; t = walk_next(list, t)) append_term(handle, last, new_term(t->coefficient, t->exponent), is_forward_list(list));
    return handle;
}

