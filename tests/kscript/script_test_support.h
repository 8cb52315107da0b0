// Shared helpers of the script-language tests: a fresh machine per test and captured output.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "BigNumber.h"
#include "bridge/integer_road.h"
#include "compiler/compiler.h"
#include "disassembler.h"
#include "memory.h"
#include "nat/nat.h"
#include "object.h"
#include "vm/vm.h"

class ScriptVmTest : public ::testing::Test {
  protected:
    void SetUp() override { vm_init(); }
    void TearDown() override {
        gc_set_stress(false);
        vm_free();
    }
};

inline std::string capture_stdout(const std::function<void()> &body) {
    ::testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// What the process's standard output and error streams receive while body runs, one after the
// other: the machine writes to neither.
inline std::string capture_process_streams(const std::function<void()> &body) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    body();
    std::fflush(stdout);
    std::fflush(stderr);
    std::string text = ::testing::internal::GetCapturedStdout();
    return text + ::testing::internal::GetCapturedStderr();
}


// What a FILE stream receives, read back from a scratch file.
inline std::string capture_stream(const std::function<void(FILE *)> &body) {
    static int opened = 0; // one capture may hold another
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_'); // a parameterised test's name holds one
    auto path = std::filesystem::temp_directory_path() /
                ("kscript_stream_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + name +
                 "_" + std::to_string(++opened) + ".txt");
    FILE *file = std::fopen(path.string().c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    body(file);
    std::fclose(file);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::filesystem::remove(path);
    return text.str();
}

// What the machine reports on its error stream while body runs: the test gives it the stream.
inline std::string capture_errors(const std::function<void()> &body) {
    return capture_stream([&](FILE *stream) {
        vm_set_error_stream(stream);
        body();
        vm_set_error_stream(nullptr);
    });
}

// The listing of a compiled script: its own chunk, then every function it defines, depth first.
inline void disassemble_function_tree(FILE *out, FunctionObject *function) {
    disassemble_chunk(out, &function->chunk, function->name == nullptr ? "<script>" : function->name->chars);
    for (int i = 0; i < function->chunk.constants.count; ++i) {
        ScriptValue constant = function->chunk.constants.values[i];
        if (is_object_kind(constant, OBJ_FUNCTION)) disassemble_function_tree(out, value_as_function(constant));
    }
}

inline std::string compile_listing(const char *source) {
    return capture_stream([&](FILE *out) {
        FunctionObject *function = compiler_compile(source);
        if (function == nullptr) {
            std::fprintf(out, "compile failed\n");
            return;
        }
        disassemble_function_tree(out, function);
    });
}

// The compile errors written with reporting on ("" when the script compiles).
inline std::string compile_errors(const char *source) {
    vm_set_error_report(1);
    FunctionObject *function = nullptr;
    std::string errors = capture_errors([&] { function = compiler_compile(source); });
    EXPECT_EQ(function == nullptr, !errors.empty()) << source;
    return errors;
}

// What a run with an output stream left: its status, what it printed, its error reports.
struct ScriptOutcome {
    int status;
    std::string out;
    std::string err;
};

inline bool operator==(const ScriptOutcome &a, const ScriptOutcome &b) {
    return a.status == b.status && a.out == b.out && a.err == b.err;
}

inline std::ostream &operator<<(std::ostream &os, const ScriptOutcome &o) {
    return os << "{status " << o.status << ", out \"" << o.out << "\", err \"" << o.err << "\"}";
}

// A fresh machine and engine per test; scripts run with a stream, error reports on.
class ScriptRunTest : public ScriptVmTest {
  protected:
    ScriptOutcome run(const std::string &source) {
        ScriptOutcome outcome{-1, {}, {}};
        outcome.err = capture_errors([&] {
            outcome.out = capture_stream(
                [&](FILE *stream) { outcome.status = vm_interpret_stream(&engine, source.c_str(), stream); });
        });
        return outcome;
    }
    // The printed text of a run that must succeed.
    std::string output(const std::string &source) {
        ScriptOutcome outcome = run(source);
        EXPECT_EQ(outcome.status, VM_OK) << source << "\n" << outcome.err;
        return outcome.out;
    }

    BigNumber engine;
};

// A typed script and exactly what the run prints.
struct Transcript {
    const char *source;
    const char *printed;
};

// An operand of the integer road read from its text; with `asLimbs` a long one is given by its
// limbs, as the machine keeps its long answers, rather than by its text.
struct RoadOperand {
    std::string text;
    nat::Nat limbs;
    IntegerText operand{};

    explicit RoadOperand(std::string t, bool asLimbs = false) : text(std::move(t)) {
        int64_t value = 0;
        const IntegerForm form = integer_form(text.c_str(), static_cast<int>(text.size()), &value);
        operand = {text.c_str(), static_cast<int>(text.size()), form, value};
        if (!asLimbs || form != INTEGER_FORM_LONG) return;
        const bool negative = text[0] == '-';
        limbs = nat::from_decimal(std::string_view(text).substr(negative ? 1 : 0));
        operand.chars = nullptr;
        operand.limbs = limbs.data();
        operand.limbCount = limbs.size();
        operand.negative = negative;
    }
    RoadOperand(const RoadOperand &) = delete;
    RoadOperand &operator=(const RoadOperand &) = delete;
};

// The integer road's answer as its text (and as the road gives it); false when the engine has to
// answer.
inline bool road_answer_text(IntegerOp op, const RoadOperand &a, const RoadOperand &b, std::string &out,
                             IntegerAnswer *given = nullptr) {
    class VectorRoom final : public LimbRoom {
      public:
        uint32_t *room(size_t count) override {
            EXPECT_FALSE(asked) << "the room is asked for once";
            asked = true;
            limbs.assign(count, 0);
            return limbs.data();
        }
        std::vector<uint32_t> limbs;
        bool asked = false;
    } room;
    IntegerAnswer answer{};
    if (!integer_answer(op, a.operand, b.operand, room, answer)) return false;
    out.clear();
    if (answer.form == INTEGER_FORM_SHORT) {
        out = std::to_string(answer.value);
    } else {
        integer_append_text(room.limbs.data(), answer.count, answer.negative, out);
        EXPECT_EQ(out.size(), answer.length) << out;
    }
    if (given != nullptr) *given = answer;
    return true;
}
