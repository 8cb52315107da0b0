// A key typed into the console: never lost in the output, never acting on the output, and
// where it lands when the caret is in the output.
#include <gtest/gtest.h>

#include "console_keys.h"

TEST(ConsoleKeys, EveryKeyHasItsRoadWhereverTheCaretIs) {
    constexpr int64_t kInput = 100; // the input start
    using K = ConsoleKey;
    using R = ConsoleKeyRoad;
    const struct {
        const char *where;
        int64_t start, end;
        R character, paste, backspace, del;
    } cases[] = {
        {"caret in the input", 103, 103, R::Pass, R::Pass, R::Pass, R::Pass},
        {"caret at the input start", 100, 100, R::Pass, R::Pass, R::Drop, R::Pass},
        {"selection in the input", 100, 104, R::Pass, R::Pass, R::Pass, R::Pass},
        // clicked in the earlier output: the key goes to the input, a deletion only moves there
        {"caret in the output", 3, 3, R::ToInputEndAndPass, R::ToInputEndAndPass, R::ToInputEnd,
         R::ToInputEnd},
        {"caret just before the input", 99, 99, R::ToInputEndAndPass, R::ToInputEndAndPass, R::ToInputEnd,
         R::ToInputEnd},
        {"selection in the output", 3, 20, R::ToInputEndAndPass, R::ToInputEndAndPass, R::ToInputEnd,
         R::ToInputEnd},
        {"selection across the input start", 90, 104, R::ToInputEndAndPass, R::ToInputEndAndPass,
         R::ToInputEnd, R::ToInputEnd},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(consoleKeyRoad(K::Character, c.start, c.end, kInput), c.character) << c.where;
        EXPECT_EQ(consoleKeyRoad(K::Paste, c.start, c.end, kInput), c.paste) << c.where;
        EXPECT_EQ(consoleKeyRoad(K::Backspace, c.start, c.end, kInput), c.backspace) << c.where;
        EXPECT_EQ(consoleKeyRoad(K::Delete, c.start, c.end, kInput), c.del) << c.where;
    }
}
