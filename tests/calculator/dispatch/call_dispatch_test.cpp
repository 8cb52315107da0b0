// Calls of registered functions: the script attempt, the text the handlers are given, and
// the dispatch by the signed-byte FNV-1a key of the name and then the name itself.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "calculator_test_support.h"
#include "handler_test_support.h"
#include "dispatch/command_lookup.h"
#include "dispatch/dispatch_key.h"
#include "kscript.h"
#include "registry/builtin_commands.h"
#include "session/script_machine.h"

namespace {

// FNV-1a as published (offset basis 14695981039346656037, prime 1099511628211), written
// apart from the code under test: a byte from 0x80 up is combined as a negative 8-bit value
// widened to 64 bits, i.e. with the 56 upper bits set.
uint64_t referenceKey(const std::string &name) {
    uint64_t hash = 14695981039346656037ULL;
    for (unsigned char byte : name) {
        uint64_t widened = byte;
        if (byte >= 0x80) widened |= 0xFFFFFFFFFFFFFF00ULL;
        hash = (hash ^ widened) * 1099511628211ULL;
    }
    return hash;
}

// The usual FNV-1a, bytes taken unsigned.
uint64_t unsignedFnv1a(const std::string &name) {
    uint64_t hash = 14695981039346656037ULL;
    for (unsigned char byte : name) hash = (hash ^ byte) * 1099511628211ULL;
    return hash;
}

TEST(DispatchKey, EveryNameAgainstTheReference) {
    std::set<uint64_t> keys;
    for (const BuiltinCommand &f : builtin_commands()) {
        EXPECT_EQ(fnv1a_hash64(f.name), referenceKey(f.name)) << f.name;
        keys.insert(fnv1a_hash64(f.name));
    }
    EXPECT_EQ(keys.size(), 128u);
}

TEST(DispatchKey, PublishedValuesAndHighBytes) {
    // Published FNV-1a 64 test values: ASCII names get the usual key.
    EXPECT_EQ(fnv1a_hash64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a_hash64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(fnv1a_hash64("foobar"), 0x85944171f73967e8ULL);
    EXPECT_NE(fnv1a_hash64("gcd"), fnv1a_hash64("Gcd"));
    // A byte above 0x7F enters sign-extended, so the key differs from the usual value.
    const std::string high = "f\xc3\xa9";
    EXPECT_EQ(fnv1a_hash64(high), referenceKey(high));
    EXPECT_NE(fnv1a_hash64(high), unsignedFnv1a(high));
    // The key ends where a zero-terminated name would end.
    EXPECT_EQ(fnv1a_hash64(std::string("gcd\0xyz", 7)), fnv1a_hash64("gcd"));
}

TEST(DispatchKey, EveryCommandIsFoundByItsName) {
    for (const BuiltinCommand &c : builtin_commands()) {
        const BuiltinCommand *found = find_builtin_command(c.name);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_STREQ(found->name, c.name);
    }
    for (const char *name : {"GCD", "avg", "", "myplug", "gcd3"}) EXPECT_EQ(find_builtin_command(name), nullptr) << name;
}

void answerOne(Calculator &calculator) { calculator.output << "1"; }
void answerTwo(Calculator &calculator) { calculator.output << "2"; }

// Texts that share a key are told apart by their bytes: a name cut at a NUL byte has the key
// of its start, and a table whose rows share one key (in either order, among rows of other
// keys) answers only the row of exactly the name, or nothing.
TEST(DispatchKey, ASharedKeyNeverCallsAnotherCommand) {
    const std::string cut("gcd\0xyz", 7);
    ASSERT_EQ(fnv1a_hash64(cut), fnv1a_hash64("gcd"));
    EXPECT_EQ(find_builtin_command(cut), nullptr);
    EXPECT_EQ(find_builtin_command(std::string("gcd\0", 4)), nullptr);
    ASSERT_NE(find_builtin_command("gcd"), nullptr);
    EXPECT_STREQ(find_builtin_command("gcd")->name, "gcd");

    const BuiltinCommand one{"one", answerOne, {""}, ""}, two{"two", answerTwo, {""}, ""};
    const BuiltinCommand three{"three", answerOne, {""}, ""};
    const uint64_t key = fnv1a_hash64("one");
    const KeyedCommand shared[] = {{key - 1, &three}, {key, &two}, {key, &one}, {key + 1, &three}};
    const KeyedCommand reversed[] = {{key - 1, &three}, {key, &one}, {key, &two}, {key + 1, &three}};
    const KeyedCommand otherOnly[] = {{key - 1, &three}, {key, &two}, {key + 1, &three}};
    EXPECT_EQ(find_keyed_command(shared, "one"), &one);
    EXPECT_EQ(find_keyed_command(reversed, "one"), &one);
    EXPECT_EQ(find_keyed_command(otherOnly, "one"), nullptr);
    EXPECT_EQ(find_keyed_command(shared, std::string("one\0two", 7)), nullptr);
}

// A row says that the script answers its command first exactly when the script machine binds a
// native of the command's name: the script's table and the command rows are kept in step.
TEST(DispatchKey, ARowNamesItsScriptTwinExactlyWhenTheScriptBindsOne) {
    restartScriptMachine();
    size_t twins = 0;
    for (const BuiltinCommand &c : builtin_commands()) {
        const bool native = vm_global_kind(c.name) == VM_GLOBAL_NATIVE;
        EXPECT_EQ(native, c.twin == ScriptTwin::Native) << c.name;
        twins += native;
    }
    EXPECT_GT(twins, 0u);
}

// With the script's functions of the names unbound, each call goes straight to its case.
TEST(CallDispatch, EveryNameReachesItsCase) {
    Calculator calculator;
    calculator.setOperatorChars();
    const HandlerRoad road(calculator);
    calculator.core.setPrecision(2000);
    const std::map<std::string, std::string> withoutPrompt = {{"sort", "\n"}};
    for (const BuiltinCommand &c : builtin_commands()) {
        calculator.core.setPrecision(2000); // setprecision() sets the default
        calculator.dealWithInputCommand({std::string(c.name) + "()"});
        const std::string shown = shownText(calculator);
        if (withoutPrompt.count(c.name)) EXPECT_EQ(shown, withoutPrompt.at(c.name));
        else EXPECT_NE(shown.find(texts::prompt), std::string::npos) << c.name << ": " << shown;
    }
}

TEST(CallDispatch, CommandTextAndTypedLine) {
    struct Row {
        const char *typed;
        const char *commandText;
        const char *inputLine;
    };
    const Row rows[] = {
        // The command text keeps the blanks of the line, but for a command of numbers; the typed
        // line loses them. "mod" is the operator "@" in both, a function's name keeps its letters.
        {"det([1 2;3 4])", "det([1 2;3 4])", "det([12;34])"},
        {"expmod(2, 10, 7)", "expmod(2,10,7)", "expmod(2,10,7)"},
        {"lcm(19 mod 7,3)", "lcm(19@7,3)", "lcm(19@7,3)"},
        {"help(expmod)", "help(expmod)", "help(expmod)"},
        {"solve((1)(2),a==b)", "solve((1)*(2),a~b)", "solve((1)(2),a==b)"},
        // (gcd(-2,4) itself is answered by the script's native.)
        {"lcm(-2,4)", "lcm(0-2,4)", "lcm(-2,4)"},
    };
    for (const Row &row : rows) {
        Calculator calculator;
        calculator.setOperatorChars();
        calculator.dealWithInputCommand({row.typed});
        EXPECT_EQ(calculator.commandText, row.commandText) << row.typed;
        EXPECT_EQ(calculator.inputLine, row.inputLine) << row.typed;
    }
    // With the setting "deleteblank" other than "y" the typed line keeps its blanks.
    Calculator calculator;
    calculator.setConfig("deleteblank", "n");
    calculator.dealWithInputCommand({"gcd(4, 6)"});
    EXPECT_EQ(calculator.inputLine, "gcd(4, 6)");
}

TEST(CallDispatch, ScriptAnswersFirst) {
    Calculator calculator;
    calculator.setOperatorChars();
    ASSERT_EQ(runScriptSource(&calculator.core, "fun twice(x) { return x * 2; }"), 0);
    // The printed value alone, with no prompt; the name need not be registered.
    calculator.dealWithInputCommand({"twice(21)"});
    EXPECT_EQ(shownText(calculator), "42");
    // A registered name answered by the script never reaches its handler.
    ASSERT_EQ(runScriptSource(&calculator.core, "fun sqrt(x) { return 7; }"), 0);
    calculator.dealWithInputCommand({"sqrt(2)"});
    EXPECT_EQ(shownText(calculator), "7");
    // At every precision the engine takes the script is asked first; a wrapped precision is none.
    for (const int32_t precision : {1000, 1001, 100000}) {
        calculator.core.setPrecision(precision);
        calculator.dealWithInputCommand({"twice(21)"});
        EXPECT_EQ(shownText(calculator), "42") << precision;
    }
    calculator.core.setPrecision(-1);
    calculator.dealWithInputCommand({"twice(21)"});
    EXPECT_EQ(shownText(calculator), texts::notDefined("twice"));
}

// A built-in that the script machine does not know is answered by its handler, whether its
// script attempt is made or not: after an attempt that ran out of the machine's memory, the
// next call shows its own answer, never that refusal again; once a script defines the name,
// the script answers.
TEST(CallDispatch, ACallNoScriptKnowsIsAnsweredByItsHandler) {
    Calculator calculator;
    calculator.setOperatorChars();
    const std::string handlerAnswer = "36\n\n" + texts::rule + "\n\n" + texts::prompt;
    calculator.dealWithInputCommand({"lcm(12,18)"});
    EXPECT_EQ(shownText(calculator), handlerAnswer);
    calculator.dealWithInputCommand({"size(Primes(1000000000))"});
    EXPECT_NE(shownText(calculator).find("does not fit in the script's memory"), std::string::npos);
    calculator.dealWithInputCommand({"lcm(12,18)"});
    EXPECT_EQ(shownText(calculator), handlerAnswer);
    ASSERT_EQ(runScriptSource(&calculator.core, "fun lcm(a, b) { return 7; }"), 0);
    calculator.dealWithInputCommand({"lcm(12,18)"});
    EXPECT_EQ(shownText(calculator), "7");
}

TEST(CallDispatch, PluginNameCallsNothing) {
    Calculator calculator;
    calculator.functions.registerPluginFunction("myplug");
    std::string out = captureStdout([&] { calculator.dealWithInputCommand({"myplug(1)"}); });
    EXPECT_EQ(calculator.output.str(), "input...> myplug(1)\nDefault...\n");
    EXPECT_EQ(out, "");
}

} // namespace
