// Command lines of started programs: runtime arguments through the quoting, the refusal of
// texts that could leave their argument, the runtimes' commands, and the hidden process runner.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include "portable/browser_command.h"
#include "portable/command_line.h"
#include "process/hidden_process.h"
#include "webwin.h"

using namespace webwin;

#ifdef _WIN32
namespace {

// What a started program sees of its line, read by the system's own splitting.
std::vector<std::string> splitBySystem(const std::string &line) {
    std::vector<std::string> arguments;
    const std::wstring wide(line.begin(), line.end());  // the probes are ASCII
    int count = 0;
    wchar_t **parts = CommandLineToArgvW(wide.c_str(), &count);
    for (int i = 1; parts != nullptr && i < count; ++i) arguments.emplace_back(parts[i], parts[i] + wcslen(parts[i]));
    LocalFree(parts);
    return arguments;
}

}  // namespace
#endif

// A runtime's arguments (a script path and what a request may hand over) come back whole from
// the line the runtime is started with, whatever the shell characters in them.
TEST(CommandLine, RuntimeArgumentsComeBackWhole) {
    const std::vector<std::string> all = {
        "x=1", "", "a b", "C:\\dir\\app.js", "trail\\", "\\\\server\\share\\\\", "%PATH%&calc|x>y^z", "a'b`c$(d)",
    };
    const auto line = commandLine("C:\\Program Files\\node\\node.exe", all);
    ASSERT_TRUE(line.has_value());
#ifdef _WIN32
    EXPECT_EQ(splitBySystem(*line), all);
#endif
    const std::string program = "\"C:\\Program Files\\node\\node.exe\" ";
    ASSERT_EQ(line->substr(0, program.size()), program);
    EXPECT_EQ(splitArguments(line->substr(program.size())), all);
}

TEST(CommandLine, RequestTextsThatCouldLeaveTheirArgumentAreRefused) {
    const struct {
        std::string text;
        bool plain;
    } cases[] = {
        {"x=1&y=%22", true}, {"a&calc", true}, {"%PATH%", true}, {"a'b`c$(d)", true}, {"\xC3\xA9", true},
        {"x\"&calc&\"", false}, {"\"", false}, {std::string("a\0b", 3), false}, {"a\nb", false},
        {"a\rb", false}, {"a\tb", false}, {"a\x7f", false}, {"\x1b[31m", false},
    };
    for (const auto &c : cases) EXPECT_EQ(plainArgument(c.text), c.plain) << c.text;
}

TEST(CommandLine, RuntimeCommands) {
    const auto deno = runtimeScriptCommand(RUNTIME_DENO, "C:\\root\\app.ts", "x=1");
    ASSERT_TRUE(deno);
    EXPECT_EQ(deno->program, "deno");
    EXPECT_EQ(deno->arguments, (std::vector<std::string>{"run", "--quiet", "--allow-read", "--allow-write",
                                                         "--allow-net", "--allow-env", "--allow-ffi",
                                                         "C:\\root\\app.ts", "x=1"}));
    EXPECT_EQ(deno->variables.size(), 2u);
    for (const size_t runtime : {size_t{RUNTIME_NODE}, size_t{RUNTIME_BUN}}) {
        const auto command = runtimeScriptCommand(runtime, "/root/app.js", "");
        ASSERT_TRUE(command);
        EXPECT_EQ(command->program, runtime == RUNTIME_NODE ? "node" : "bun");
        EXPECT_EQ(command->arguments, (std::vector<std::string>{"/root/app.js", ""}));
        EXPECT_TRUE(command->variables.empty());
        EXPECT_EQ(runtimePresenceCommand(runtime)->arguments, std::vector<std::string>{"-v"});
    }
    EXPECT_EQ(runtimePresenceCommand(RUNTIME_DENO)->arguments, std::vector<std::string>{"--version"});
    for (const size_t none : {size_t{RUNTIME_NONE}, size_t{4}}) {
        EXPECT_FALSE(runtimePresenceCommand(none));
        EXPECT_FALSE(runtimeScriptCommand(none, "/root/app.js", ""));
    }
    EXPECT_FALSE(runtimeScriptCommand(RUNTIME_NODE, "/root/app.js", "x\"&calc"));
    EXPECT_FALSE(runtimeScriptCommand(RUNTIME_NODE, "/root/a\"b.js", ""));
    EXPECT_FALSE(runtimeScriptCommand(RUNTIME_NODE, "", "x"));
}

TEST(CommandLine, VariablesReplaceTheirNamesakes) {
    const std::vector<std::string> environment = {"PATH=/bin", "no_color=0", "=C:=C:\\x", "HOME=/root"};
    EXPECT_EQ(withVariables(environment, {{"NO_COLOR", "1"}, {"DENO_NO_UPDATE_CHECK", "1"}}),
              (std::vector<std::string>{"PATH=/bin", "=C:=C:\\x", "HOME=/root", "NO_COLOR=1",
                                        "DENO_NO_UPDATE_CHECK=1"}));
    EXPECT_EQ(withVariables(environment, {}), environment);
}

#ifndef _WIN32
// Under wine the runner is exercised by the served-script tests with a program of the tests.
TEST(HiddenProcess, OutputExitCodeAndTimeLimit) {
    ProcessRun run = runProgram("sh", {"-c", "echo out; echo err >&2; printf '%s' \"$X\"; exit 3"}, {{"X", "set"}},
                                true, 10000);
    EXPECT_TRUE(run.started && run.finished);
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.output, "out\nerr\nset");
    // an argument is never read by a shell on the way
    run = runProgram("printf", {"%s|", "$(echo no);`echo no`", "a b"}, {}, true, 10000);
    EXPECT_EQ(run.output, "$(echo no);`echo no`|a b|");
    EXPECT_TRUE(runProgram("true", {}, {}, false, 10000).succeeded());
    EXPECT_FALSE(runProgram("false", {}, {}, false, 10000).succeeded());
    EXPECT_FALSE(runProgram("kavlo-no-such-program", {}, {}, true, 10000).started);
    // a program that does not end is ended at the limit, with what it wrote so far
    const auto begin = std::chrono::steady_clock::now();
    // (the limit leaves a loaded machine time to start the shell and see its first line)
    run = runProgram("sh", {"-c", "echo early; exec sleep 30"}, {}, true, 2000);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.output, "early\n");
}
#endif
