/*
 * Builds the table of callable functions from the built-in command rows and from plugin names, and
 * answers lookups, argument binding and help from it. The constructor fills the entries first,
 * then makes signatures from them, then builds the sorted lists from those signatures. An entry
 * added later shows in the lists only after refreshFunctionLists runs again. bindArguments writes
 * the bound pieces into the entry itself.
 */
#include "registry/function_registry.h"

#include <algorithm>

#include "registry/builtin_commands.h"
#include "text/string_utils.h"

namespace {

constexpr char kPluginParameter[] = "parameter";

// Each parameter pairs its display name with an empty bound value; parameterCount is the number of
// pairs, so a no-argument row with one empty-named parameter counts 1.
FunctionEntry makeEntry(const std::string &name, const std::vector<std::string> &parameterNames,
                        const std::string &help) {
    FunctionEntry entry;
    entry.name = name;
    for (const std::string &p : parameterNames) entry.parameters.emplace_back(p, "");
    entry.parameterCount = entry.parameters.size();
    entry.help = help;
    return entry;
}

// Parameter names are joined by commas inside the brackets: "a" and "b" give "f(a,b)", and a
// single empty name gives "pi()".
std::string signatureOf(const FunctionEntry &entry) {
    std::string signature = entry.name + "(";
    for (size_t k = 0; k < entry.parameters.size(); k++) {
        if (k > 0) signature += ",";
        signature += entry.parameters[k].first;
    }
    return signature + ")";
}

// The query enters the message with exactly its own bytes, whatever their encoding.
std::string notFoundHeader(const std::string &name) {
    return "hint> Function '" + name + "' not found.\n\n以下是包含 '" + name +
           "' 的函数名列表:\n------------------------\n";
}

} // namespace

FunctionRegistry::FunctionRegistry() {
    buildFunctionTable();
    buildSignatures();
    refreshFunctionLists();
}

void FunctionRegistry::buildFunctionTable() {
    for (const BuiltinCommand &f : builtin_commands())
        entries[f.name] = makeEntry(f.name, std::vector<std::string>(f.parameters.begin(), f.parameters.end()), f.help);
}

void FunctionRegistry::buildSignatures() {
    for (auto &[name, entry] : entries) entry.signature = signatureOf(entry);
}

void FunctionRegistry::refreshFunctionLists() {
    sortedNames.clear();
    sortedSignatures.clear();
    collectFunctionNames(sortedNames, false);
    collectFunctionNames(sortedSignatures, true);
}

void FunctionRegistry::collectFunctionNames(std::vector<std::string> &list, bool signatures) const {
    for (const auto &[name, entry] : entries) list.push_back(signatures ? entry.signature : name);
    // The list is sorted by bytes, whatever order the entries container keeps.
    std::sort(list.begin(), list.end());
}

void FunctionRegistry::copyFunctionList(std::vector<std::string> &out, bool signatures) const {
    out = signatures ? sortedSignatures : sortedNames;
}

FunctionRegistry::Entries::const_iterator FunctionRegistry::findFunction(const std::string &name) const {
    return entries.find(name);
}

bool FunctionRegistry::functionExists(const std::string &name) const {
    return entries.count(name) != 0;
}

void FunctionRegistry::registerPluginFunction(const std::string &moduleName) {
    // A plugin name takes one parameter and no help text, and it replaces a built-in of the same
    // name.
    entries[moduleName] = makeEntry(moduleName, {kPluginParameter}, "");
}

bool FunctionRegistry::bindArguments(const std::string &name, const std::string &arguments,
                                     std::vector<std::string> &values) {
    values.clear();
    auto it = entries.find(name);
    if (it == entries.end()) return false;
    FunctionEntry &entry = it->second;
    const size_t n = entry.parameters.size(); // equal to parameterCount for every registered entry
    if (n == 0) return false;
    // The trailing comma puts a comma after every piece: with two parameters, "2,3" becomes "2,3,"
    // and binds "2" then "3", and ok is set because that comma is the last character; "2,3,4"
    // leaves "3,4," at the last step, so it fails.
    std::string rest = arguments + ",";
    bool ok = false;
    for (size_t i = 0; i < n; i++) {
        const size_t comma = rest.find(',');
        std::string piece = rest.substr(0, comma);
        entry.parameters[i].second = piece;
        values.push_back(piece);
        if (i + 1 < n) {
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        } else {
            // The last parameter takes the last piece: the comma after it must end the text.
            ok = rest.empty() || comma + 1 == rest.size();
        }
    }
    return ok;
}

void FunctionRegistry::printFunctionHelp(const std::string &name, std::string &out) const {
    auto it = entries.find(name);
    if (it != entries.end()) {
        out = it->second.help + "\n\nUsage:\n" + it->second.signature + "\n";
        return;
    }
    out = notFoundHeader(name);
    // When the name is not found, every sorted name that contains the query as a substring follows
    // the header, one per line, in byte order.
    for (const std::string &candidate : sortedNames)
        if (kmp_find(candidate, name) >= 0) out += candidate + "\n";
}
