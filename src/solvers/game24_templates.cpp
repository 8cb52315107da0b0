// The expression templates of the 24 game. Each row gives a template over a, b, c and d and
// the letter words that rename it: the word w1 w2 w3 w4 stands for the template with a, b, c
// and d replaced at the same time by w1, w2, w3 and w4. A row whose words are "listed" gives
// its templates in full. Named word lists: "all" (the 24 orders, alphabetical) and the orders
// kept by a condition on letter places, "1<2" (first letter before second), "2<3", "3<4" and
// "1<2, 3<4". As functions of a, b, c and d the templates cover every expression that uses
// each letter once with + - * / and brackets; the order of the rows is the order of answers.
#include <algorithm>
#include <array>
#include <sstream>

#include "solvers/solvers.h"

namespace {

// Holds one row of the template table: `templates` is the template text, and `words` is either a
// named order list, an explicit list of four-letter words separated by blanks, or "listed".
struct TemplateRow {
    const char *templates; // one template, or several separated by blanks when listed
    // A named list ("all", "1<2", "2<3", "3<4", "1<2, 3<4") or explicit words such as "abcd bacd";
    // the text must match a name exactly to be taken as that name.
    const char *words;
};

// clang-format off
const TemplateRow kRows[] = {
    {"a+b+c+d", "abcd"},
    {"a-b+c+d", "abcd acbd adbc bacd"},
    {"a*b+c+d", "1<2, 3<4"},
    {"a/b+c+d", "abcd bacd acbd cabd adbc dabc bcad cbad bdac dbac cdab dcab"},
    {"a-b-c+d a-b+c-d a+b-c-d b-a-c+d b-a+c-d c-a-b+d", "listed"},
    {"a*b-c+d", "1<2"},
    {"a/b+c-d", "all"},
    {"a+b-c*d", "1<2, 3<4"},
    {"a*b*c+d", "bcda acdb abdc abcd"},
    {"a*b/c+d", "1<2"},
    {"a+b-c/d", "1<2"},
    {"a/(b*c)+d", "2<3"},
    {"a*(b+c)+d", "2<3"},
    {"a*(b-c)+d", "abcd acbd abdc adbc acdb adcb bacd bcad badc bdac bcda bdca cabd cbad cadb cdab cbda "
                  "cdba dabc dbac dacb dcab dbca dcba"},
    {"a/(b+c)+d", "2<3"},
    {"(a+b)/c+d", "1<2"},
    {"(a-b)/c+d", "abcd abdc bacd badc acbd acdb cabd cadb adbc adcb dabc dacb bcad bcda cbad cbda bdac "
                  "bdca dbac dbca cdab cdba dcab dcba"},
    {"a/(b-c)+d", "abcd acbd abdc adbc acdb adcb bacd bcad badc bdac bcda bdca cabd cbad cadb cdab cbda "
                  "cdba dabc dbac dacb dcab dbca dcba"},
    {"a*b+c*d", "abcd acbd adbc"},
    {"a/b+c*d", "3<4"},
    {"a/b+c/d", "abcd abdc acbd acdb adbc adcb bacd badc bcda bdca cadb cbda"},
    {"a*b-c*d", "1<2, 3<4"},
    {"a/b-c*d", "3<4"},
    {"a*b-c/d", "1<2"},
    {"a/b-c/d", "all"},
    {"(a+b)*(c+d)", "abcd acbd adbc"},
    {"(a+b)*(c-d)", "1<2"},
    {"a*b*(c+d)", "1<2, 3<4"},
    {"a*(b+c)/d", "acdb abdc abcd bcda badc bacd cbda cadb cabd dbca dacb dabc"},
    {"(a-b)*(c-d)", "abcd abdc acbd acdb adbc adcb bacd badc bcda bdca cadb cbda"},
    {"a*b*(c-d)", "1<2"},
    {"a*(b-c)/d", "acdb abdc abcd bcda badc bacd cbda cadb cabd dbca dacb dabc adcb adbc acbd bdca bdac "
                  "bcad cdba cdab cbad dcba dcab dbac"},
    {"a*b*c*d", "abcd"},
    {"a*b*c/d", "abcd abdc acdb bcda"},
    {"(a*b)/(c*d)", "1<2, 3<4"},
    {"(a+b)/(c+d)", "1<2, 3<4"},
    {"(a-b)/(c+d)", "3<4"},
    {"a*b/(c+d)", "1<2, 3<4"},
    {"a/(b*(c+d))", "3<4"},
    {"(a+b)/(c-d)", "1<2"},
    {"(a-b)/(c-d)", "abcd abdc acbd acdb adbc adcb bacd badc bcad bcda bdac bdca cabd cadb cbad cbda "
                    "cdab cdba"},
    {"a*b/(c-d)", "1<2"},
    {"a/(b*(c-d))", "abcd acbd adbc bacd bcad bdac cabd cbad cdab dabc dbac dcab abdc acdb adcb badc "
                    "bcda bdca cadb cbda cdba dacb dbca dcba"},
    {"(a+b)/(c*d)", "1<2, 3<4"},
    {"(a-b)/(c*d)", "abcd acbd adbc bcad bdac cdab bacd cabd dabc cbad dbac dcab"},
    {"a/(b*c*d)", "abcd bacd cabd dabc"},
    {"a*b+c-d", "1<2"},
    {"a-b-c-d", "abcd bacd cabd dabc"},
    {"a*b-c-d", "1<2, 3<4"},
    {"a/b-c-d", "3<4"},
    {"a-b*c-d", "abcd abdc acdb bacd badc bcda cbda cadb cabd dbca dacb dabc"},
    {"a*b*c-d", "abcd abdc acdb bcda"},
    {"a*b/c-d", "1<2"},
    {"a+b/c-d", "all"},
    {"a-b/c-d", "all"},
    {"a/(b*c)-d", "2<3"},
    {"(a+b)*c-d", "1<2"},
    {"(a-b)*c-d", "all"},
    {"a/(b+c)-d", "2<3"},
    {"(a+b)/c-d", "1<2"},
    {"(a-b)/c-d", "all"},
    {"a/(b-c)-d", "abcd abdc acdb acbd adbc adcb bacd badc bcda bcad bdac bdca cabd cadb cbda cbad cdab "
                  "cdba dabc dacb dbca dbac dcab dcba"},
    {"(a+b+c)*d", "abcd abdc acdb bcda"},
    {"(a-b+c)*d (a+b-c)*d (b+c-a)*d (a-b+d)*c (a+b-d)*c (b+d-a)*c "
     "(a-c+d)*b (a+c-d)*b (c+d-a)*b (b-c+d)*a (b+c-d)*a (c+d-b)*a",
     "listed"},
    {"(a*b+c)*d", "abcd acbd bcad abdc adbc bdac acdb adcb cdab bcda bdca cdba"},
    {"(a/b+c)*d", "abcd acbd bcad bacd cabd cbad abdc adbc bdac badc dabc dbac acdb adcb cdab cadb dacb "
                  "dcab bcda bdca cdba cbda dbca dcba"},
    {"(a-b-c)*d", "abcd bacd cabd abdc badc dabc acdb cadb dacb bcda cbda dbca"},
    {"(a*b-c)*d", "abcd acbd bcad abdc adbc bdac acdb adcb cdab bcda bdca cdba"},
    {"(a-b*c)*d", "2<3"},
    {"(a/b-c)*d", "abcd acbd bcad bacd cabd cbad abdc adbc bdac badc dabc dbac acdb adcb cdab cadb dacb "
                  "dcab bcda bdca cdba cbda dbca dcba"},
    {"(a-b/c)*d", "abcd acbd bacd bcad cabd cbad abdc adbc badc bdac dabc dbac acdb adcb cadb cdab dacb "
                  "dcab bcda bdca cbda cdba dbca dcba"},
    {"(a+b+c)/d", "abcd abdc acdb bcda"},
    {"(a-b+c)/d (a+b-c)/d (b+c-a)/d (a-b+d)/c (a+b-d)/c (b+d-a)/c "
     "(a-c+d)/b (a+c-d)/b (c+d-a)/b (b-c+d)/a (b+c-d)/a (c+d-b)/a",
     "listed"},
    {"(a*b+c)/d", "abcd acbd bcad abdc adbc bdac acdb adcb cdab bcda bdca cdba"},
    {"(a/b+c)/d", "abcd acbd bcad bacd cabd cbad abdc adbc bdac badc dabc dbac acdb adcb cdab cadb dacb "
                  "dcab bcda bdca cdba cbda dbca dcba"},
    {"(a-b-c)/d", "abcd bacd cabd abdc badc dabc acdb cadb dacb bcda cbda dbca"},
    {"(a*b-c)/d", "abcd acbd bcad abdc adbc bdac acdb adcb cdab bcda bdca cdba"},
    {"(a/b-c)/d", "abcd acbd bcad bacd cabd cbad abdc adbc bdac badc dabc dbac acdb adcb cdab cadb dacb "
                  "dcab bcda bdca cdba cbda dbca dcba"},
    {"(a-b*c)/d", "abcd bcad cabd abdc badc dabc acdb cadb dacb bcda cbda dbca"},
    {"(a-b/c)/d", "abcd acbd bacd bcad cabd cbad abdc adbc badc bdac dabc dbac acdb adcb cadb cdab dacb "
                  "dcab bcda bdca cbda cdba dbca dcba"},
    {"a/((b+c)*d)", "2<3"},
    {"a/((b-c)*d)", "abcd abdc acdb acbd adbc adcb bacd badc bcda bcad bdac bdca cabd cadb cbda cbad "
                    "cdab cdba dabc dacb dbca dbac dcab dcba"},
    {"a-b-c*d", "dabc dbac dcab cabd cbad cdab bacd bcad bdac abcd acbd adbc"},
    {"a-b*c*d", "abcd bacd cabd dabc"},
    {"a-b*c/d", "2<3"},
    {"a-b-c/d", "all"},
    {"a-b/(c*d)", "3<4"},
    {"a-b*(c+d)", "3<4"},
    {"a-b*(c-d)", "all"},
    {"a-b/(c+d)", "3<4"},
    {"a-(b+c)/d", "2<3"},
    {"a-(b-c)/d", "abcd abdc acbd acdb adbc adcb bacd badc bcda bcad bdac bdca cabd cadb cbda cbad cdab "
                  "cdba dabc dacb dbca dbac dcab dcba"},
    {"a-b/(c-d)", "all"},
    {"a/(b+c+d)", "abcd bacd cabd dabc"},
    {"a/(b-c+d) a/(b+c-d) a/(c-b+d) b/(a-c+d) b/(a+c-d) b/(c-a+d) "
     "c/(a-b+d) c/(a+b-d) c/(b-a+d) d/(a-b+c) d/(a+b-c) d/(b-a+c)",
     "listed"},
    {"a/(b*c+d)", "2<3"},
    {"a/(b/c+d)", "abcd abdc acdb acbd adbc adcb bacd badc bcda bcad bdac bdca cabd cadb cbda cbad cdab "
                  "cdba dabc dacb dbca dbac dcab dcba"},
    {"a/(b-c-d)", "3<4"},
    {"a/(b*c-d)", "2<3"},
    {"a/(b/c-d)", "abcd abdc acdb acbd adbc adcb bacd badc bcda bcad bdac bdca cabd cadb cbda cbad cdab "
                  "cdba dabc dacb dbca dbac dcab dcba"},
    {"a/(b-c*d)", "3<4"},
    {"a/(b+c/d)", "all"},
    {"a/(b-c/d)", "all"},
};
// clang-format on

// The 24 orders of a, b, c and d, alphabetical, kept when `keep` accepts the letter places.
template <typename Keep> std::vector<std::string> ordersWhere(Keep keep) {
    // Words are pushed in the order they are visited, which is alphabetical because the walk
    // starts from the sorted "abcd".
    std::vector<std::string> out;
    // Starting from the sorted arrangement is what makes next_permutation visit all 24 orders; it
    // returns false only after the last order "dcba", when the text has wrapped back to sorted.
    std::string w = "abcd";
    // A do-while tests "abcd" itself before the first permutation step; a plain while loop would
    // skip it.
    do
        if (keep(w)) out.push_back(w);
    while (std::next_permutation(w.begin(), w.end()));
    return out;
}

// Turns a row's word spec into the four-letter words that rename its template; buildTemplates
// checks for "listed" first, so only named lists and explicit word lists reach here.
std::vector<std::string> wordsOf(const std::string &spec) {
    if (spec == "all") return ordersWhere([](const std::string &) { return true; });
    // Comparing letters compares their alphabetical order, so "bacd" is dropped and "abdc" kept:
    // 12 of the 24 orders pass, one of each pair that differ by swapping the first two places.
    if (spec == "1<2") return ordersWhere([](const std::string &w) { return w[0] < w[1]; });
    // Keeps orders whose second letter sorts before the third, for example "abcd" and "cabd" but
    // not "acbd": again 12 orders.
    if (spec == "2<3") return ordersWhere([](const std::string &w) { return w[1] < w[2]; });
    if (spec == "3<4") return ordersWhere([](const std::string &w) { return w[2] < w[3]; });
    // Both pairs must be sorted, which leaves 6 orders: abcd, acbd, adbc, bcad, bdac, cdab.
    if (spec == "1<2, 3<4")
        return ordersWhere([](const std::string &w) { return w[0] < w[1] && w[2] < w[3]; });
    // Any other spec is read as an explicit word list; the stream splits it on blanks, and every
    // trailing blank in the table's split literals keeps adjacent words apart.
    std::vector<std::string> out;
    std::istringstream in(spec);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Builds the renamed template for a word w1 w2 w3 w4, for example "a-b+c+d" with "bacd" gives
// "b-a+c+d"; the word needs four letters, since a letter d reads word[3].
std::string renamed(const std::string &pattern, const std::string &word) {
    std::string t = pattern;
    // Each character is visited once, in place, so a letter written by an earlier replacement is
    // never replaced again; this makes the renaming simultaneous, as the word scheme requires.
    for (char &ch : t)
        if (ch >= 'a' && ch <= 'd') ch = word[size_t(ch - 'a')];
    return t;
}

// Expands the table into the flat template list: rows in table order, and within a row the words
// in the order wordsOf yields them, which fixes the order of answers.
std::vector<std::string> buildTemplates() {
    std::vector<std::string> out;
    for (const TemplateRow &row : kRows) {
        // The copy to std::string makes the comparison below compare text rather than pointers.
        std::string words = row.words;
        // A listed row's templates are already written in full, so they are only split on blanks
        // and never renamed.
        if (words == "listed") {
            std::istringstream in(row.templates);
            for (std::string t; in >> t;) out.push_back(t);
            continue;
        }
        // For a renamed row the whole `templates` text is one template, since it contains no
        // blank.
        for (const std::string &w : wordsOf(words)) out.push_back(renamed(row.templates, w));
    }
    return out;
}

} // namespace

// Returns the one shared list that solve24Templates walks; it is built on the first call and then
// reused.
const std::vector<std::string> &game24_templates() {
    // A function-local static is initialized once, on the first call, and the language makes that
    // initialization thread-safe; each later call returns a reference to the same vector.
    static const std::vector<std::string> templates = buildTemplates();
    return templates;
}
