// What a line worked in goes back after it: at the end of the next line that does not ask for
// it, or, on a thread that defers its releases (the window's worker), when that thread calls
// for them once idle, never while a line's answer is on its way.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/line_memory.h"
#include "per_thread.h"

namespace {

struct Work {
    std::vector<char> room;
    size_t heldBytes() const { return room.capacity(); }
};

constexpr size_t kWorkBytes = kKeptLineWorkBytes + (size_t(1) << 20);

// A line that asks for the work arrays, or one that does not.
void line(bool asksForWork) {
    const LineMemoryScope scope;
    if (asksForWork) perThread<Work>().room.reserve(kWorkBytes);
}

TEST(LineMemory, TheNextLineThatAsksForNothingLetsGoOfTheWork) {
    std::thread([] {
        line(true);
        EXPECT_EQ(perThreadHeldBytes(), kWorkBytes) << "the same line may come again";
        line(false);
        EXPECT_EQ(perThreadHeldBytes(), 0u);
    }).join();
}

TEST(LineMemory, ADeferringThreadLetsGoOnlyWhenItCallsForTheRelease) {
    std::thread([] {
        deferLineMemoryRelease();
        line(true);
        releaseDeferredLineMemory();
        EXPECT_EQ(perThreadHeldBytes(), kWorkBytes) << "the last line asked for it";
        line(false);
        line(false);
        EXPECT_EQ(perThreadHeldBytes(), kWorkBytes) << "released at a line's end";
        releaseDeferredLineMemory();
        EXPECT_EQ(perThreadHeldBytes(), 0u) << "the lines after the one that asked for it did not";
        // lines run meanwhile count one by one: the one before the last asked for it
        line(true);
        line(false);
        releaseDeferredLineMemory();
        EXPECT_EQ(perThreadHeldBytes(), 0u);
    }).join();
}

} // namespace
