// What the two commands that split a polynomial into its terms share: their argument and
// their listing.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// The text between the first "(" and the last ")", taken without a check: a ")" missing (or
// standing before the "(") leaves everything after the "(".
std::string uncheckedWholeBracket(const std::string &text);

// The rule, "Total: " + count + " items." and the prompt that end the listing of terms.
void writeItemTotal(std::ostream &out, size_t count);

// The listing of a polynomial's terms: "split> " and the whole, "into items> " and each term
// on a line, then the total. `split` cuts the list (taken over) into one-term lists, `text`
// writes a list; List is the owning handle of either kind of polynomial.
template <typename List, typename Split, typename Text>
void writeItemListing(std::ostream &out, List whole, Split split, Text text) {
    out << "split> " << text(whole.get()) << "\n";
    std::vector<typename List::pointer> items;
    split(whole.release(), items);
    std::vector<List> owned;
    for (typename List::pointer item : items) owned.emplace_back(item);
    out << "into items> \n\n";
    for (const List &item : owned) out << text(item.get()) << "\n";
    writeItemTotal(out, owned.size());
}
