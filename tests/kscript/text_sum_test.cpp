// "+" on texts that are not numbers: the engine's sum of terms, made by extending the first text
// (in place in its buffer where it can), must give exactly the engine's text (but for the empty
// text, which joined to a text leaves it as it is), leave every text made before as it was, and
// look at the stop request inside a long copy.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "script_test_support.h"
#include "arith/arithmetic.h"
#include "stop_request.h"
#include "text_buffer.h"
#include "tools.h"

namespace {

// Texts of pieces the engine's cut tells apart: letters, numbers, points, signs, brackets.
std::string random_text(std::mt19937_64 &random, int pieces) {
    static const char *const PIECES[] = {"a", "bc", "x1", "1", "25", "0", ".", "3.5", "+", "-", "(", ")", "+a", "-2"};
    std::string text;
    std::uniform_int_distribution<size_t> pick(0, std::size(PIECES) - 1);
    for (int i = 0; i < pieces; ++i) text += PIECES[pick(random)];
    return text;
}

class TextSumTest : public ScriptRunTest {
  protected:
    // The engine's own sum, on a machine of its own with the same settings; a text joined to the
    // empty text is that text.
    std::string engine_sum(const std::string &a, const std::string &b) {
        if (a.empty() || b.empty()) return a + b;
        return addition(reference, a, b);
    }

    BigNumber reference;
};

// Seeded random pairs of short texts, one by one, and chains of a hundred and fifty steps whose
// texts grow past the length where they get buffers of their own: every answer is the engine's.
TEST_F(TextSumTest, SumsAreTheEnginesOnRandomTexts) {
    std::mt19937_64 random(71);
    std::uniform_int_distribution<int> length(0, 5);
    for (int i = 0; i < 300; ++i) {
        const std::string a = random_text(random, length(random));
        const std::string b = random_text(random, length(random));
        const std::string script = "var a = \"" + a + "\"; var b = \"" + b + "\"; println a + b;";
        const std::string sum = engine_sum(a, b);
        // a sum the engine refuses ("[error 5822] ...") ends the run with that message
        if (isRefusalText(sum))
            ASSERT_EQ(run(script), (ScriptOutcome{VM_RUNTIME_ERROR, "", sum + "\n[line 1] in script\n"})) << script;
        else
            ASSERT_EQ(output(script), sum + "\n") << script;
    }
    for (int chain = 0; chain < 12; ++chain) {
        std::string expected = random_text(random, 2);
        std::string steps = "var s = \"" + expected + "\";";
        output(steps);
        // Mostly texts without numbers, so that the chain stays on the extending road; one run
        // a step, the text kept in a global.
        for (int step = 0; step < 150; ++step) {
            const std::string t = random() % 4 == 0 ? random_text(random, length(random)) : "ab";
            const std::string script = "s = s + \"" + t + "\";";
            output(script);
            steps += " " + script;
            expected = engine_sum(expected, t);
        }
        ASSERT_EQ(output("println s;"), expected + "\n") << steps;
    }
}

// A text joined to the empty text is that text, in either order and in both modes: a text built
// step by step from "" starts with its first piece. Other sums of texts stay the engine's.
TEST_F(TextSumTest, TheEmptyTextJoinsToNothing) {
    const Transcript rows[] = {
        {"print \"\" + \"a\";", "a"},
        {"var r = \"\"; r = r + \"o\"; r = r + \"l\"; print r;", "o+l"},
        {"println \"\" + \"\", \"x\" + \"\", \"\" + 5, 5 + \"\", \"\" + \"-\";", "\nx\n5\n5\n-\n"},
        {"setmode(1); println \"\" + \"1|2\", \"1|3\" + \"\"; setmode(0);", "1|2\n1|3\n"},
    };
    for (const Transcript &row : rows) EXPECT_EQ(output(row.source), row.printed) << row.source;
}

// A text that a longer one was made from, in the same buffer, keeps its own text: printed, in
// natives, in the engine's operations and comparisons, and as the start of a sum of its own.
TEST_F(TextSumTest, ATextKeepsItsTextAfterALongerOneIsMadeFromIt) {
    std::string t = "ab";
    for (int i = 0; i < 200; ++i) t = engine_sum(t, "cd");
    const std::string s = engine_sum(t, "ef");
    const std::string tNumber = engine_sum(t, "1");
    const std::string both = engine_sum(s, t);
    const std::string difference = real_subtraction(reference, t, "x");
    const std::string build = "var t = \"ab\"; for (var i = 0; i < 200; i = i + 1) t = t + \"cd\"; var s = t + \"ef\";";
    const char *const uses[] = {"println t;", "println length(t), length(s);", "println Shorten(t, 100000d);",
                                "println ith_char(t, 601d), ith_char(s, 601d);", "println t + 1;", "println s + t;",
                                "println t - \"x\";"};
    const std::string expected[] = {t + "\n",
                                    std::to_string(t.size()) + "\n" + std::to_string(s.size()) + "\n",
                                    t + "\n",
                                    std::string(1, t[601]) + "\n" + std::string(1, s[601]) + "\n",
                                    tNumber + "\n",
                                    both + "\n",
                                    difference + "\n"};
    for (size_t i = 0; i < std::size(uses); ++i) {
        EXPECT_EQ(output(build + uses[i]), expected[i]) << uses[i];
        // The same with a collection at every allocation: every text stays reachable while made.
        gc_set_stress(true);
        EXPECT_EQ(output(build + uses[i]), expected[i]) << "stressed: " << uses[i];
        gc_set_stress(false);
    }
    // The engine's last answer is the last sum, though the engine did not make it.
    engine.setResult("0");
    output(build);
    EXPECT_EQ(engine.getResult(), s);
}

// A stop asked for while a long text is copied ends the copy, and the buffer is as it was:
// the text being extended keeps its end, and nothing made halfway stays allocated.
TEST_F(TextSumTest, AStopEndsALongCopyAndLeavesTheBufferAsItWas) {
    const std::string chunk(5 << 20, 'a');
    StringObject *base = string_copy(chunk.data(), static_cast<int>(chunk.size()));
    vm_push(value_from_object(base));
    const std::string_view plus[] = {"+b"};
    StringObject *grown = string_extend(base, 0, base->length, plus); // a buffer with room
    vm_push(value_from_object(grown));
    ASSERT_NE(grown->buffer, nullptr);
    const size_t before = vm_machine.bytesAllocated;
    const std::string_view again[] = {std::string_view(grown->chars, size_t(grown->length))};
    requestEngineStop();
    EXPECT_THROW(string_extend(grown, 0, grown->length, again), EngineStopped) << "in place";
    EXPECT_THROW(string_extend(base, 0, base->length, again), EngineStopped) << "in a new buffer";
    clearEngineStop();
    EXPECT_EQ(vm_machine.bytesAllocated, before);
    EXPECT_TRUE(string_is_terminated(grown));
    EXPECT_EQ(std::string_view(grown->chars), chunk + "+b");
    StringObject *twice = string_extend(grown, 0, grown->length, again);
    EXPECT_EQ(twice->buffer, grown->buffer) << "extended in place after all";
    EXPECT_EQ(std::string_view(twice->chars, size_t(twice->length)), chunk + "+b" + chunk + "+b");
}

} // namespace
