// The registry of polynomial variables: user names entered with the next index, the names
// of an index, the registration of the names x_k of a text, and the rewriting of user names
// into internal names.
#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>

#include "text_helpers.h"
#include "globals.h"
#include "polynomial/multipolyn.h"
#include "polynomial/polynomial.h"
#include "multipolyn_internal.h"

namespace {

constexpr char kMainRecordName[] = "x";

using engine::isDigit;
bool endsWithDigit(const std::string &t) { return !t.empty() && isDigit(t.back()); }

// The user name at position `at` of the text, not ending inside a longer number: x_1 is no
// part of x_12.
bool nameAt(const std::string &text, size_t at, const std::string &name) {
    if (text.compare(at, name.size(), name) != 0) return false;
    const size_t end = at + name.size();
    return !(endsWithDigit(name) && end < text.size() && isDigit(text[end]));
}

}  // namespace

int64_t poly_registry_add(const std::string &name) {
    if (session().poly_varnames.empty()) session().poly_varnames.push_back({0, kMainRecordName, kMainRecordName});
    // The one-variable writers name the main variable by the first internal name.
    if (session().poly_internal_names.empty()) session().poly_internal_names.emplace_back(1, session().main_var);
    // The record at position k carries index k: names are looked up by position.
    const int64_t index = int64_t(session().poly_varnames.size());
    if (index > INT32_MAX || session().poly_vars.count(name) != 0) return -1;
    // The three records take the name together: the room of each is made before any is written,
    // so that memory which runs out leaves the registry as it was.
    std::string internal = "x_" + std::to_string(index);
    auto roomForOne = [](auto &records) {
        if (records.size() == records.capacity()) records.reserve(2 * records.size() + 1);
    };
    roomForOne(session().poly_varnames);
    roomForOne(session().poly_internal_names);
    PolyVarName record{index, name, internal};
    session().poly_vars.emplace(name, int(index));
    session().poly_varnames.push_back(std::move(record));
    session().poly_internal_names.push_back(std::move(internal));
    return index;
}

void multipolyn::appendVariableName(std::string &out, int64_t index, bool internal) {
    if (index == 0) {
        if (internal) out += session().main_var;
        else out += polyn_variable_text();
        return;
    }
    // An internal name is made from its index, so that it reads back as the same variable.
    if (internal || index < 0 || uint64_t(index) >= session().poly_varnames.size()) {
        char digits[24];
        out += "x_";
        out.append(digits, std::to_chars(digits, digits + sizeof digits, index).ptr);
        return;
    }
    out += session().poly_varnames[size_t(index)].name;
}

std::string poly_variable_name(int64_t index, bool internal) {
    std::string name;
    multipolyn::appendVariableName(name, index, internal);
    return name;
}

int multipolyn_add_var(const std::string &text, std::ostream &out) {
    int added = 0;
    for (const char *p = text.c_str(); *p != '\0';) {
        if (p[0] == 'x' && p[1] == '_') {
            p += 2;
            int64_t value = 0;
            std::string_view used;
            // An index past 64 bits is no name: the reader refuses it.
            const bool fits = multipolyn::readVariableIndex(p, value, used);
            const std::string name = "x_" + std::string(used);
            if (fits && value > 0 && !session().poly_vars.count(name)) {
                out << "Add var " << name << " to poly_vars.\n";
                if (poly_registry_add(name) >= 0) added++;
            }
            continue;
        }
        // The scan goes on past the main variable: x+x_1 names x_1 as well.
        p++;
    }
    return added;
}

bool multipolyn_names_declared(const std::string &text) {
    for (size_t at = text.find("x_"); at != std::string::npos; at = text.find("x_", at + 2)) {
        size_t digit = at + 2;
        while (digit < text.size() && text[digit] == '0') digit++;
        if (digit < text.size() && isDigit(text[digit])) return true;  // an index above 0
    }
    return multipolyn_user_names_named(text);
}

bool multipolyn_user_names_named(const std::string &text) {
    if (session().poly_vars.empty()) return false;
    std::string substituted;
    multipolyn_substitute(text, substituted);
    return substituted != text;
}

int multipolyn_substitute(const std::string &text, std::string &out) {
    if (text.empty()) return 0;
    // One pass, the longest user name at each place, a later record before an earlier one of
    // the same name: what is put in is never read again, so a user name that equals another
    // variable's internal name cannot turn into that variable.
    struct Name {
        const std::string *user, *internal;
    };
    std::array<std::vector<Name>, 256> byFirstChar;
    for (size_t k = session().poly_varnames.size(); k-- > 1;) {
        const PolyVarName &r = session().poly_varnames[k];
        if (!r.name.empty()) byFirstChar[uint8_t(r.name[0])].push_back({&r.name, &r.internalName});
    }
    for (auto &names : byFirstChar)
        std::stable_sort(names.begin(), names.end(), [](const Name &a, const Name &b) { return a.user->size() > b.user->size(); });
    std::string result;
    result.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size();) {
        const Name *hit = nullptr;
        for (const Name &n : byFirstChar[uint8_t(text[i])])
            if (nameAt(text, i, *n.user)) {
                hit = &n;
                break;
            }
        if (!hit) {
            result += text[i++];
            continue;
        }
        result += *hit->internal;
        i += hit->user->size();
        // A digit after the name is a factor of its own, not more digits of the index.
        if (i < text.size() && isDigit(text[i]) && endsWithDigit(*hit->internal)) result += '*';
    }
    out = std::move(result);
    return int(session().poly_vars.size());
}
