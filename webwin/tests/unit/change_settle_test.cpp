// When a folder's changes reload the pages: once a burst of changes has settled.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "portable/change_settle.h"

using namespace webwin;

namespace {

// Plays changes at the given times through the rule the way the monitor does: it waits for
// the next change at most as long as the rule says, and reloads when the rule says so.
std::vector<uint64_t> reloadTimes(const std::vector<uint64_t> &changes) {
    ChangeSettle settle;
    std::vector<uint64_t> reloads;
    uint64_t now = 0;
    size_t next = 0;
    while (true) {
        const auto wait = settle.waitMs(now);
        if (next < changes.size() && (!wait || changes[next] <= now + *wait)) {
            now = changes[next++];
            settle.changed(now);
        } else if (wait) {
            now += *wait;
        } else {
            return reloads;
        }
        if (settle.due(now)) reloads.push_back(now);
    }
}

std::vector<uint64_t> every(uint64_t step, uint64_t from, uint64_t to) {
    std::vector<uint64_t> times;
    for (uint64_t t = from; t <= to; t += step) times.push_back(t);
    return times;
}

}  // namespace

TEST(ChangeSettle, BurstsReloadOnceAfterTheyAreQuiet) {
    const struct {
        const char *what;
        std::vector<uint64_t> changes;
        std::vector<uint64_t> reloads;
    } cases[] = {
        {"nothing changed", {}, {}},
        {"one write", {1000}, {1300}},
        {"an editor's save: several writes close together", {0, 5, 12, 40, 41}, {341}},
        {"two saves a second apart", {0, 10, 1000, 1020}, {310, 1320}},
        {"a write just inside the quiet time extends the burst", {0, 299, 598}, {898}},
        {"a write at the very end of the quiet time extends it too", {0, 300}, {600}},
        {"a write just after the reload begins a new burst", {0, 301}, {300, 601}},
        {"a folder written all the time still reloads", every(100, 0, 5000), {3000, 5300}},
        {"writes every 250 ms never go quiet", every(250, 0, 9000), {3000, 6250, 9300}},
    };
    for (const auto &c : cases) EXPECT_EQ(reloadTimes(c.changes), c.reloads) << c.what;
}

TEST(ChangeSettle, NothingPendingMeansNoTimeLimitAndNoReload) {
    ChangeSettle settle;
    EXPECT_FALSE(settle.waitMs(0).has_value());
    EXPECT_FALSE(settle.due(std::numeric_limits<uint64_t>::max()));
    settle.changed(50);
    EXPECT_EQ(settle.waitMs(50), kSettleQuietMs);
    EXPECT_EQ(settle.waitMs(10'000), 0u);  // asked late: due at once
    EXPECT_TRUE(settle.due(10'000));
    EXPECT_FALSE(settle.due(10'001));  // the burst reloaded once
    EXPECT_FALSE(settle.waitMs(10'001).has_value());
}

TEST(ChangeSettle, ALaggingClockReadNeitherShortensNorWraps) {
    ChangeSettle settle;
    settle.changed(1000);
    settle.changed(900);  // read before the previous one, reported after it
    EXPECT_EQ(settle.waitMs(1000), kSettleQuietMs);
    EXPECT_FALSE(settle.due(1299));
    EXPECT_TRUE(settle.due(1300));

    // near the end of the clock's range the deadline saturates instead of wrapping to 0
    const uint64_t end = std::numeric_limits<uint64_t>::max();
    settle.changed(end - 10);
    EXPECT_EQ(settle.waitMs(end - 10), 10u);
    EXPECT_FALSE(settle.due(end - 1));
    EXPECT_TRUE(settle.due(end));
}
