// The callers waiting for script answers: ids are never shared with a caller still waiting, and
// only the page a script went to can answer it, once.
#include <gtest/gtest.h>

#include <string>

#include "portable/script_waits.h"

using namespace webwin;

TEST(ScriptWaits, IdsStillAwaitedAreSkippedGoingRound) {
    char buffer[8];
    const ScriptTarget page{1, 0, 1};
    ScriptWaits waits(4, 2);
    EXPECT_EQ(waits.wait(page, buffer, sizeof buffer), 2);
    EXPECT_EQ(waits.wait(page, buffer, sizeof buffer), 3);
    EXPECT_EQ(waits.wait(page, buffer, sizeof buffer), 0);
    waits.release(3);
    EXPECT_EQ(waits.wait(page, buffer, sizeof buffer), 1);
    // going round: 2 is still awaited, 3 was given back
    EXPECT_EQ(waits.wait(page, buffer, sizeof buffer), 3);
    EXPECT_EQ(waits.wait(page, buffer, sizeof buffer), std::nullopt);
    waits.release(0);
    EXPECT_EQ(waits.wait(page, buffer, sizeof buffer), 0);

    // the library's table goes round after its last id
    ScriptWaits library(65535, 65534);
    EXPECT_EQ(library.wait(page, buffer, sizeof buffer), 65534);
    EXPECT_EQ(library.wait(page, buffer, sizeof buffer), 0);
}

TEST(ScriptWaits, OnlyTheAskedPageAnswersAndOnlyOnce) {
    const ScriptTarget asked{3, 5, 40};
    const ScriptTarget others[] = {
        {3, 6, 41},  // another page of the window
        {3, 5, 39},  // an earlier connection at the same index
        {4, 5, 40},  // a page of another window
    };
    char buffer[6] = "";
    ScriptWaits waits(8);
    const auto id = waits.wait(asked, buffer, sizeof buffer);
    ASSERT_TRUE(id.has_value());
    for (const ScriptTarget &other : others) {
        EXPECT_FALSE(waits.answer(*id, other, false, "forged"));
        EXPECT_FALSE(waits.outcome(*id).done);
        EXPECT_STREQ(buffer, "");
    }
    EXPECT_FALSE(waits.answer(*id + 1, asked, false, "stray"));
    EXPECT_TRUE(waits.answer(*id, asked, true, "boom!!!"));
    EXPECT_STREQ(buffer, "boom!");  // cut to the buffer and terminated
    EXPECT_TRUE(waits.outcome(*id).done);
    EXPECT_TRUE(waits.outcome(*id).error);
    EXPECT_FALSE(waits.answer(*id, asked, false, "again"));
    EXPECT_STREQ(buffer, "boom!");
    // a caller that stopped waiting gets nothing more
    waits.release(*id);
    EXPECT_FALSE(waits.answer(*id, asked, false, "late"));
    EXPECT_FALSE(waits.outcome(*id).done);
    EXPECT_STREQ(buffer, "boom!");
}
