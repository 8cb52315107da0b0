// Runtime errors: every message with its trace, the error-report switch, the stack and frame
// limits, natives that report errors, and the state the machine is left in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "script_test_support.h"
#include "memory.h"
#include "stop_request.h"

namespace {

const Transcript RUNTIME_ERRORS[] = {
    {"print x;", "Undefined variable 'x'."},
    {"x = 1;", "Undefined variable 'x'."},
    {"var a = 1; a.b;", "Only instances have properties."},
    {"var a = 1; a.b = 2;", "Only instances have fields."},
    {"class A {} A().m();", "Undefined property 'm'."},
    {"class A {} A().m;", "Undefined property 'm'."},
    {"var a = 1; a.m();", "Only instances have methods."},
    {"var NotClass = 1; class B < NotClass {}", "Superclass must be a class."},
    {"var a = 1; a();", "Can only call functions and classes."},
    {"nil();", "Can only call functions and classes."},
    {"fun f(a) {} f();", "Expected 1 arguments but got 0."},
    {"class A { init(a, b) {} } A(1);", "Expected 2 arguments but got 1."},
    {"class A {} A(1);", "Expected 0 arguments but got 1."},
};

class RuntimeErrorTest : public ScriptRunTest {};

TEST_F(RuntimeErrorTest, MessagesWithTheirTrace) {
    for (const Transcript &t : RUNTIME_ERRORS) {
        vm_init();
        EXPECT_EQ(run(t.source),
                  (ScriptOutcome{VM_RUNTIME_ERROR, "", std::string(t.printed) + "\n[line 1] in script\n"}))
            << t.source;
    }
}

// The trace names each frame from the innermost out, at the line of its current instruction.
TEST_F(RuntimeErrorTest, TheTraceWalksTheFrames) {
    const char *source = "fun inner() {\n"
                         "  return missing;\n"
                         "}\n"
                         "class K { m() { return inner(); } }\n"
                         "println \"before\";\n"
                         "K().m();\n"
                         "println \"after\";\n";
    EXPECT_EQ(run(source), (ScriptOutcome{VM_RUNTIME_ERROR, "before\n",
                                          "Undefined variable 'missing'.\n[line 2] in inner()\n"
                                          "[line 4] in m()\n[line 6] in script\n"}));
}

TEST_F(RuntimeErrorTest, AfterAnErrorTheNextRunStartsEmpty) {
    vm_set_error_report(0);
    EXPECT_EQ(run("fun f() { var a = 1; var b = [a]; fun g() { return a; } return nope; } f();"),
              (ScriptOutcome{VM_RUNTIME_ERROR, "", ""}));
    EXPECT_EQ(vm_machine.stackTop, vm_machine.stack);
    EXPECT_EQ(vm_machine.frameCount, 0);
    EXPECT_EQ(vm_machine.openUpvalues, nullptr);
    EXPECT_EQ(output("println 1 + 1;"), "2\n");
}

// With the reports off nothing is printed, the stack overflow included; the run's report
// keeps every error.
TEST_F(RuntimeErrorTest, ReportsOffSilenceEveryError) {
    vm_set_error_report(0);
    for (const Transcript &t : RUNTIME_ERRORS) {
        EXPECT_EQ(run(t.source), (ScriptOutcome{VM_RUNTIME_ERROR, "", ""})) << t.source;
        EXPECT_NE(std::string(vm_error_text()), "") << t.source;
    }
    EXPECT_EQ(run("fun f() { f(); } f();").err, "");
    EXPECT_EQ(std::string(vm_error_text()).substr(0, 16), "Stack overflow.\n");
}

// 2048 frames: the script's own and 2047 calls; the next call overflows. The trace shows the
// first lines of a run of repeated frames, or of a short cycle of them, and counts the rest.
TEST_F(RuntimeErrorTest, TheFrameLimit) {
    auto repeated = [](const std::string &line, int times) {
        std::string lines;
        for (int i = 0; i < times; ++i) lines += line;
        return lines;
    };
    const std::string eight = repeated("[line 1] in f()\n", 8);
    EXPECT_EQ(run("fun f() { f(); }\nf();"),
              (ScriptOutcome{VM_RUNTIME_ERROR, "",
                             "Stack overflow.\n" + eight + "… 2,039 more frames of f()\n[line 2] in script\n"}));
    EXPECT_EQ(run("fun f(n) { if (n > 0) return f(n - 1); return 0; } println f(100000);").err,
              "Stack overflow.\n" + eight + "… 2,039 more frames of f()\n[line 1] in script\n");
    // f calls g calls f: the cycle of two is folded; a run too short to fold is shown whole.
    EXPECT_EQ(run("fun f() { g(); }\nfun g() {\n f(); }\nf();").err,
              "Stack overflow.\n[line 1] in f()\n[line 3] in g()\n[line 1] in f()\n[line 3] in g()\n"
              "[line 1] in f()\n[line 3] in g()\n[line 1] in f()\n[line 3] in g()\n"
              "… 2,039 more frames of f(), g()\n[line 4] in script\n");
    EXPECT_EQ(run("fun h(n) { if (n > 0) return h(n - 1); return nothing; }\nh(8);").err,
              "Undefined variable 'nothing'.\n" + repeated("[line 1] in h()\n", 9) + "[line 2] in script\n");
}

// Frames full of locals and pending values fill the value stack long before the frame limit:
// the push past its end fails the run the same way instead of writing beyond the stack.
TEST_F(RuntimeErrorTest, TheValueStackLimit) {
    std::string locals;
    std::string items;
    for (int i = 0; i < 200; ++i) {
        locals += "var a" + std::to_string(i) + " = " + std::to_string(i) + "; ";
        items += "a" + std::to_string(i) + ", ";
    }
    std::string source = "fun f() { " + locals + "return [" + items + "f()]; }\nf();";
    vm_set_error_report(0);
    ScriptOutcome outcome = run(source);
    EXPECT_EQ(outcome.status, VM_RUNTIME_ERROR);
    const std::string report = vm_error_text();
    EXPECT_EQ(report.substr(0, 16), "Stack overflow.\n");
    // Fewer frames than the frame limit: it was the value stack that ran out. The trace counts
    // the frames it folds.
    const size_t fold = report.find("… ");
    ASSERT_NE(fold, std::string::npos) << report;
    std::string count = report.substr(fold + 4, report.find(' ', fold + 4) - fold - 4);
    std::erase(count, ',');
    EXPECT_LT(8 + std::stoi(count) + 1, VM_FRAMES_MAX);
    EXPECT_EQ(vm_machine.stackTop, vm_machine.stack);
    EXPECT_EQ(output("println 3;"), "3\n");
}

ScriptValue native_add(int argCount, ScriptValue *args) {
    double sum = 0;
    for (int i = 0; i < argCount; ++i) sum += value_as_number(args[i]);
    return value_from_number(sum);
}

// A native's failure ends the run: its message and trace are the run's report, printed while
// the reports are on, and nothing after the call runs.
ScriptValue native_size(int argCount, ScriptValue *args) {
    if (argCount != 1) {
        vm_runtime_error("insufficient arguments, need 1 got=%d", argCount);
        return VALUE_NIL;
    }
    if (!is_object_kind(args[0], OBJ_LIST)) {
        vm_runtime_error("cannot get length of a non-list variable.");
        return VALUE_NIL;
    }
    // Pushes its answer, as natives may; the call drops it.
    std::string count = std::to_string(value_as_list(args[0])->count);
    vm_push(value_from_object(string_copy(count.c_str(), static_cast<int>(count.size()))));
    return vm_peek(0);
}

TEST_F(RuntimeErrorTest, NativesAnswerOrEndTheRun) {
    vm_define_native("add", native_add);
    vm_define_native("size", native_size);
    EXPECT_EQ(output("println add(1d, 2d, 3d), add(), size([1, 2, 3]) + 1;"), "6\n0\n4\n");
    EXPECT_EQ(run("fun f() {\n  return size(1, 2);\n}\nf();\nprintln \"not reached\";"),
              (ScriptOutcome{VM_RUNTIME_ERROR, "",
                             "insufficient arguments, need 1 got=2\n[line 2] in f()\n[line 4] in script\n"}));
    vm_set_error_report(0);
    EXPECT_EQ(run("size(5d);"), (ScriptOutcome{VM_RUNTIME_ERROR, "", ""}));
    EXPECT_STREQ(vm_error_text(), "cannot get length of a non-list variable.\n[line 1] in script\n");
    EXPECT_EQ(vm_machine.stackTop, vm_machine.stack);
    EXPECT_EQ(output("println size([]);"), "0\n");
}

// The test hook bounds a run that would never end, or would build numbers without end.
TEST_F(RuntimeErrorTest, TheRunBudgetEndsEndlessRuns) {
    vm_set_run_budget(10000);
    for (const char *source :
         {"for (;;) {}", "fun f() { f(); f(); } f();", "var x = 2; while (true) x = x * x;",
          "class A { m() { return this.m(); } } A().m();"}) {
        vm_set_error_report(0);
        EXPECT_EQ(run(source).status, VM_RUNTIME_ERROR) << source;
    }
    EXPECT_EQ(output("var n = 0; while (n < 100) n = n + 1; println n;"), "100\n");
    vm_set_run_budget(0);
}

// A stop asked for from another thread ends a run that would never end, with or without a
// budget; once cleared, runs go on as before.
TEST_F(RuntimeErrorTest, AStopRequestEndsTheRun) {
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        requestEngineStop();
    });
    EXPECT_EQ(run("while (true) {}"), (ScriptOutcome{VM_RUNTIME_ERROR, "", "Stopped.\n[line 1] in script\n"}));
    stopper.join();
    EXPECT_TRUE(engineStopTaken()) << "the run notes that it ended by the stop";
    EXPECT_EQ(run("for (;;) {}").status, VM_RUNTIME_ERROR) << "the request holds until it is cleared";
    clearEngineStop();
    EXPECT_FALSE(engineStopTaken());
    EXPECT_EQ(output("var n = 0; while (n < 3) n = n + 1; println n;"), "3\n");
}

// A stop that comes while a native computes (the engine's sieve) ends the run the same way:
// the engine's loop looks at the request, and the machine is ready for the next run.
TEST_F(RuntimeErrorTest, AStopEndsAComputationOfTheEngine) {
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        requestEngineStop();
    });
    EXPECT_EQ(run("var n = Primes(2000000000, false); println n;"),
              (ScriptOutcome{VM_RUNTIME_ERROR, "", "Stopped.\n[line 1] in script\n"}));
    stopper.join();
    clearEngineStop();
    EXPECT_EQ(output("var n = Primes(100, false); println n;"), "25\n");
}

// A stop that comes while the engine multiplies long numbers for the script ends the product
// and the run alike; the machine is ready for the next run.
TEST_F(RuntimeErrorTest, AStopEndsALongProduct) {
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        requestEngineStop();
    });
    const ScriptOutcome outcome = run("var x = 7 ^ 1500000; var y = x * x; var z = y * y; println length(z);");
    stopper.join();
    clearEngineStop();
    EXPECT_EQ(outcome, (ScriptOutcome{VM_RUNTIME_ERROR, "", "Stopped.\n[line 1] in script\n"}));
    EXPECT_EQ(output("println 6 * 7;"), "42\n");
}

// A script that grows a list or a number text past the memory the machine may hold ends with
// an error; the process and the machine go on, and what the script had defined before stays.
TEST_F(RuntimeErrorTest, MemoryThatRunsOutEndsTheRun) {
    const char *growers[] = {
        "var l = []; while (true) append(l, 1);",
        "var x = 2; while (true) x = x * x;",
        "var l = []; while (true) { var m = []; append(m, l); l = m; append(l, \"1234567890\"); }",
        "var s = \"a\"; while (true) s = s + s;",
    };
    for (const char *source : growers) {
        vm_init();
        EXPECT_EQ(output("var kept = 7;"), "");
        mem_set_limit(vm_machine.bytesAllocated + (size_t(1) << 20));
        const ScriptOutcome outcome = run(source);
        mem_set_limit(0);
        EXPECT_EQ(outcome.status, VM_RUNTIME_ERROR) << source;
        EXPECT_EQ(outcome.err.substr(0, 15), "Out of memory.\n") << source;
        EXPECT_EQ(vm_machine.stackTop, vm_machine.stack) << source;
        EXPECT_EQ(output("println kept; var l = [1, 2]; append(l, 3); println l;"), "7\n[1, 2, 3]\n") << source;
    }
}

// A run that ran out of memory lets go of what it built, the globals it defined or set
// included: the machine and the system get the memory back, and what earlier runs defined
// stays. When an old global holds what the run grew in place, the machine starts anew. Either
// way the next run works.
TEST_F(RuntimeErrorTest, WhatARunBuiltIsLetGoWhenMemoryRunsOut) {
    EXPECT_EQ(output("var kept = 7; var old = [];"), "");
    gc_collect();
    const size_t before = vm_machine.bytesAllocated;
    const size_t held = mem_system_bytes();
    constexpr size_t room = size_t(32) << 20;
    mem_set_limit(before + room);
    ScriptOutcome outcome = run("var l = []; while (true) { var x = 1; fun f() { return x; } append(l, f); }");
    EXPECT_EQ(outcome.status, VM_RUNTIME_ERROR);
    EXPECT_EQ(outcome.err.substr(0, 15), "Out of memory.\n");
    EXPECT_LT(vm_machine.bytesAllocated, before + room / 8);
    EXPECT_LT(mem_system_bytes(), held + room / 8);
    EXPECT_EQ(run("println l;").err, "Undefined variable 'l'.\n[line 1] in script\n");
    EXPECT_EQ(output("println kept; var s = 1; for (var i = 0; i < 10; i = i + 1) s = s + s; println s;"),
              "7\n1024\n");

    outcome = run("while (true) append(old, \"a\");");
    EXPECT_EQ(outcome.err.substr(0, 15), "Out of memory.\n");
    EXPECT_LT(vm_machine.bytesAllocated, before + room / 8);
    EXPECT_LT(mem_system_bytes(), held + room / 8);
    EXPECT_EQ(run("println old;").status, VM_RUNTIME_ERROR); // the machine started anew
    EXPECT_EQ(output("println 1 + 2, size([1, 2]);"), "3\n2\n");
    mem_set_limit(0);
}

// The engine computes outside the machine's memory but for the script: what its work on the
// digits takes, and what it keeps for the script, count against the limit, and a call that does
// not fit is refused before the engine starts. A number squared again and again ends there,
// however fast its squares grow.
TEST_F(RuntimeErrorTest, TheEnginesWorkOnTheDigitsCountsAgainstTheLimit) {
    // About 40000 digits: held easily within a megabyte and a half more, while a product, a
    // root or a gcd of them takes more than that as the engine works.
    EXPECT_EQ(output("var x = 7 ^ 47300; var kept = length(x);"), "");
    const struct {
        const char *source;
        bool refused;
    } rows[] = {
        {"var y = x * x;", true},
        {"var y = sqrt(x);", true},
        {"var y = gcd(x, x);", true},
        {"var y = x + x;", false},     // the machine's own sum, counted as it is made
        {"var y = x + 1 / 2;", false}, // a sum of decimals: little more than copies
        {"setmode(1); var f = 7 | 3; for (var i = 0; i < 30; i = i + 1) f = f * f;", true},
        {"setmode(0); var x = 7; for (var i = 0; i < 30; i = i + 1) x = x * x;", true},
        // Euclid's steps stay in the engine's message stream for the calculator to show.
        {"for (var i = 0; i < 100000; i = i + 1) gcd2(1234567891011, 9876543210987);", true},
    };
    for (const auto &row : rows) {
        gc_collect();
        mem_set_limit(vm_machine.bytesAllocated + (size_t(3) << 19));
        const ScriptOutcome outcome = run(row.source);
        mem_set_limit(0);
        EXPECT_EQ(outcome.status, row.refused ? VM_RUNTIME_ERROR : VM_OK) << row.source << "\n" << outcome.err;
        EXPECT_EQ(outcome.err.substr(0, 15), row.refused ? "Out of memory.\n" : "") << row.source;
        EXPECT_EQ(output("println kept;"), "39974\n") << row.source;
    }
    EXPECT_EQ(engine.getMode(), 0);
}

// The caller of a run reads its errors as the machine reports them, lines and trace included,
// whether or not they were printed: with reports on, exactly what the standard error stream got.
TEST_F(RuntimeErrorTest, TheErrorReportIsKeptForTheCaller) {
    const Transcript rows[] = {
        {"print 1;\nprint (;", "[line 2] Error at ';': Expect expression.\n"},
        {"print 1 +", "[line 1] Error at end: Expect expression.\n"},
        {"var a = \"x;", "[line 1] Error: Unterminated string.\n"},
        {"print 1;\nprint nothing;", "Undefined variable 'nothing'.\n[line 2] in script\n"},
        {"fun f() {\n  return g;\n}\nf();", "Undefined variable 'g'.\n[line 2] in f()\n[line 4] in script\n"},
        {"print size(5d);", "cannot get length of a non-list variable.\n[line 1] in script\n"},
        {"print 1 + 2;", ""},
    };
    for (const Transcript &row : rows) {
        vm_set_error_report(1);
        const ScriptOutcome printed = run(row.source);
        EXPECT_EQ(printed.err, row.printed) << row.source;
        EXPECT_EQ(vm_error_text(), printed.err) << row.source;
        vm_set_error_report(0);
        const ScriptOutcome quiet = run(row.source);
        EXPECT_EQ(vm_error_text(), std::string(row.printed)) << "reports off: " << row.source;
        EXPECT_EQ(quiet.status, printed.status) << row.source;
    }
}

// The refusal of a list of primes the machine cannot hold comes before the sieve, and says so
// to the caller of the run as its memory error; an error of another kind leaves that text empty.
TEST_F(RuntimeErrorTest, APrimesListPastTheLimitIsRefusedBeforeTheSieve) {
    mem_set_limit(vm_machine.bytesAllocated + (size_t(1) << 20));
    const ScriptOutcome refused = run("var p = Primes(1000000);");
    const std::string refusedText = vm_memory_error_text();
    const ScriptOutcome fits = run("var p = Primes(10000); println size(p);");
    mem_set_limit(0);
    EXPECT_EQ(refused, (ScriptOutcome{VM_RUNTIME_ERROR, "",
                                      "Primes: the list of the primes up to 1000000 does not fit in the script's memory "
                                      "(1 MB); Primes(n, false) counts them.\n[line 1] in script\n"}));
    EXPECT_EQ(refusedText, "Primes: the list of the primes up to 1000000 does not fit in the script's memory (1 MB); "
                           "Primes(n, false) counts them.");
    EXPECT_EQ(fits, (ScriptOutcome{VM_OK, "1229\n", ""}));
    EXPECT_EQ(output("println Primes(1000000, false);"), "78498\n") << "counting needs no list";
    // The engine's table of the primes counts too, whether they are listed or only counted.
    mem_set_limit(vm_machine.bytesAllocated + (size_t(1) << 20));
    const ScriptOutcome counted = run("var p = Primes(10000000, false);");
    mem_set_limit(0);
    EXPECT_EQ(counted, (ScriptOutcome{VM_RUNTIME_ERROR, "",
                                      "Primes: the primes up to 10000000 do not fit in the script's memory (1 MB); "
                                      "pi(n) counts them.\n[line 1] in script\n"}));
    EXPECT_EQ(run("print nothing;").status, VM_RUNTIME_ERROR);
    EXPECT_STREQ(vm_memory_error_text(), "");
}

// Garbage does not count against the limit: with the collector's next turn past the limit, a
// run that holds little at once but makes more garbage than the room left ends well.
TEST_F(RuntimeErrorTest, GarbageIsCollectedBeforeTheLimitRefusesMemory) {
    EXPECT_EQ(output("var keep = \"0123456789abcdef\"; for (var k = 0; k < 18; k = k + 1) keep = keep + keep;"), "");
    gc_collect();
    const size_t live = vm_machine.bytesAllocated;
    ASSERT_GT(vm_machine.nextGC, live + (size_t(2) << 20));
    mem_set_limit(live + (vm_machine.nextGC - live) / 2);
    // Each round's strings differ from the last round's, so none is found interned.
    const ScriptOutcome outcome = run("var seed = \"0123456789abcdef\"; for (var i = 0; i < 16; i = i + 1) {"
                                      "  seed = seed + \"x\"; var s = seed; for (var k = 0; k < 14; k = k + 1) s = s + s;"
                                      "} println \"done\";");
    mem_set_limit(0);
    EXPECT_EQ(outcome, (ScriptOutcome{VM_OK, "done\n", ""}));
}

// A run that holds nearly the limit and makes a little garbage at every step is not collected
// at every step (each collection walks all it holds): it ends with "Out of memory." after a
// few collections, and the machine goes on.
TEST_F(RuntimeErrorTest, NearTheLimitCollectionsAreSpaced) {
    EXPECT_EQ(output("var keep = \"0123456789abcdef\"; for (var k = 0; k < 18; k = k + 1) keep = keep + keep;"), "");
    gc_collect();
    mem_set_limit(vm_machine.bytesAllocated + (size_t(64) << 10));
    const size_t before = gc_collections();
    const ScriptOutcome outcome = run("var seed = \"x\"; for (var i = 0; i < 4000; i = i + 1) {"
                                      "  seed = seed + \"y\"; if (i % 100 == 0) seed = \"x\"; }");
    const size_t collections = gc_collections() - before;
    mem_set_limit(0);
    EXPECT_EQ(outcome.status, VM_RUNTIME_ERROR);
    EXPECT_EQ(outcome.err.substr(0, 15), "Out of memory.\n");
    EXPECT_LE(collections, 3u);
    EXPECT_EQ(output("println 1 + 2;"), "3\n");
}

} // namespace
