// What a run prints is bounded as the calculator's answers are: a run with a stream writes the
// start of its output, up to the bound and never half a character, and counts the rest; the
// value of a typed line keeps its start and counts the rest. The count of a list whose items
// share sub-lists is found without walking all it prints to.
#include <gtest/gtest.h>

#include <string>

#include "script_test_support.h"

namespace {

class OutputBoundsTest : public ScriptRunTest {
  protected:
    void TearDown() override {
        vm_set_output_limit(0);
        ScriptRunTest::TearDown();
    }

    // What a run printed with the given bound: the bytes written, and the length of it all.
    struct Bounded {
        std::string written;
        uint64_t printed;
    };
    Bounded bounded(size_t bound, const std::string &source) {
        vm_set_output_limit(bound);
        const ScriptOutcome outcome = run(source);
        EXPECT_EQ(outcome.status, VM_OK) << source << "\n" << outcome.err;
        EXPECT_EQ(vm_stream_printed().written, outcome.out.size()) << source;
        return {outcome.out, vm_stream_printed().printed};
    }
};

// The lists of the rows: shared sub-lists, cycles through them, a list inside itself, nesting
// past the depth that prints "[...]", and strings whose escapes print as one character each.
constexpr const char *SHARED = "var l = [1, 2]; for (var i = 0; i < 30; i = i + 1) l = [l, l];";

TEST_F(OutputBoundsTest, TheOutputIsCutAtTheBoundAndCountedWhole) {
    const struct {
        size_t bound;
        const char *source;
        const char *written;
        uint64_t printed;
    } rows[] = {
        {10, "print \"0123456789abc\";", "0123456789", 13},
        {10, "println \"01234\"; println \"56789\"; print 1d;", "01234\n5678", 13},
        {12, "print \"0123456789\"; print \"中文\";", "0123456789", 16}, // not half of 中
        {13, "print \"0123456789\"; print \"中文\";", "0123456789中", 16},
        {4, "print \"a\\nb\\tcdef\";", "a\nb\t", 8},                    // escapes print as one character
        {7, "var l = []; append(l, l); append(l, l); print l;", "[[...],", 14},
        {12, "var l = [1, 2]; print l; println nil; print true;", "[1, 2]nil\ntr", 14},
    };
    for (const auto &row : rows) {
        const Bounded out = bounded(row.bound, row.source);
        EXPECT_EQ(out.written, row.written) << row.source;
        EXPECT_EQ(out.printed, row.printed) << row.source;
    }
}

// A list whose items share sub-lists thirty levels deep prints to ten gigabytes: the start is
// written, the length counted at once. The run goes on after it.
TEST_F(OutputBoundsTest, SharedSubListsAreCountedWithoutWalkingThem) {
    const Bounded out = bounded(64, std::string(SHARED) + " print l; print \"!\";");
    EXPECT_EQ(out.written, "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1, 2], [1, 2]], [[1, 2], [1, 2]]]");
    EXPECT_EQ(out.printed, 10737418236u + 1u);
}

// The count of a cut output is the length of the whole: for each list, with the bound at every
// place of its text, the same as the text printed whole.
TEST_F(OutputBoundsTest, ACutOutputCountsWhatTheWholeWouldPrint) {
    const char *lists[] = {
        "var l = [1, 2]; for (var i = 0; i < 6; i = i + 1) l = [l, \"a\\nb\", l];",
        "var a = [1]; var b = [a, 2]; append(a, b); var l = [a, b]; for (var i = 0; i < 5; i = i + 1) l = [l, l, a];",
        "var l = [1]; append(l, l); var m = [l, l, [l]]; append(l, m); l = [m, m];",
        "var l = [0]; for (var i = 0; i < 120; i = i + 1) l = [l, i]; l = [l, l];",
        "var l = [\"中\"]; for (var i = 0; i < 98; i = i + 1) l = [l]; l = [l, l, [l, l]];",
    };
    for (const char *list : lists) {
        const std::string source = std::string(list) + " print l;";
        const std::string whole = bounded(size_t(1) << 30, source).written;
        ASSERT_FALSE(whole.empty()) << list;
        for (size_t bound = 1; bound < whole.size(); bound += 1 + bound / 3) {
            const Bounded out = bounded(bound, source);
            EXPECT_EQ(out.printed, whole.size()) << list << " cut at " << bound;
            EXPECT_EQ(whole.compare(0, out.written.size(), out.written), 0) << list << " cut at " << bound;
            EXPECT_GE(out.written.size() + 2, bound) << "at most a character's bytes short";
        }
    }
}

// The kept start of a value ends with a whole character, and nothing is kept after the cut.
TEST_F(OutputBoundsTest, TheKeptStartEndsWithAWholeCharacter) {
    const std::string chinese = "ab中cd";
    ScriptValue text = value_from_object(string_copy(chinese.c_str(), static_cast<int>(chinese.size())));
    vm_push(text);
    ListObject *list = new_list();
    vm_push(value_from_object(list));
    list_append(list, text);
    list_append(list, value_from_object(string_copy("x", 1)));
    const struct {
        ScriptValue value;
        size_t keep;
        const char *kept;
        size_t whole;
    } rows[] = {
        {text, 4, "ab", 7}, {text, 5, "ab中", 7}, {value_from_object(list), 4, "[ab", 12},
        {value_from_object(list), 12, "[ab中cd, x]", 12},
    };
    for (const auto &row : rows) {
        std::string kept;
        EXPECT_EQ(value_text(kept, row.keep, row.value), row.whole) << row.kept;
        EXPECT_EQ(kept, row.kept);
    }
    vm_pop();
    vm_pop();
}

// Without a stream, a printed value keeps its start and counts the rest the same way: here
// two texts of eight megabytes, shared thirty levels deep.
TEST_F(OutputBoundsTest, APrintedValueWithoutAStreamIsCountedAlike) {
    const char *source = "var s = \"a\"; for (var k = 0; k < 22; k = k + 1) s = s + s;"
                         "var l = [s, s]; for (var i = 0; i < 30; i = i + 1) l = [l, l]; print l;";
    ASSERT_EQ(vm_interpret(&engine, source), VM_OK);
    const uint64_t text = (uint64_t(1) << 23) - 1; // "a+a+...+a"
    uint64_t whole = 2 * text + 4;
    for (int i = 0; i < 30; ++i) whole = 2 * whole + 4;
    EXPECT_EQ(vm_printed_length(), whole);
    EXPECT_EQ(vm_printed_text().size(), VM_PRINT_WHOLE_MAX);
    EXPECT_EQ(vm_printed_text().substr(0, 36), std::string(31, '[') + "a+a+a");
}

} // namespace
