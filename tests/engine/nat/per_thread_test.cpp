// The scratch and caches the kernels keep per thread: one object a thread and a use, freed when
// the thread ends (the engine's work on threads that end is in
// tests/engine/polynomial/per_thread_work_test.cpp).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "per_thread.h"

namespace {

std::atomic<int> made{0}, freed{0};

struct Counted {
    Counted() { made++; }
    ~Counted() { freed++; }
    int uses = 0;
};
struct OtherUse {};

TEST(PerThread, OneObjectAThreadAndAUseFreedWhenTheThreadEnds) {
    made = 0;
    freed = 0;
    for (int round = 0; round < 3; round++) {
        std::thread([] {
            Counted &first = perThread<Counted>();
            first.uses++;
            EXPECT_EQ(&perThread<Counted>(), &first) << "the same object on every call";
            EXPECT_EQ(perThread<Counted>().uses, 1);
            Counted &other = perThread<Counted, OtherUse>();
            EXPECT_NE(&other, &first) << "another use keeps its own";
        }).join();
    }
    EXPECT_EQ(made, 6);
    EXPECT_EQ(freed, 6) << "each thread's objects go with it";
}

struct Held {
    std::vector<char> room;
    size_t heldBytes() const { return room.capacity(); }
};
struct FirstUse {};
struct SecondUse {};

// A release keeps what was asked for since the release before (the computation that just ended
// may come again) and lets go of the rest, the largest first, down to the bound.
TEST(PerThread, ReleaseKeepsWhatTheLastComputationAskedFor) {
    std::thread([] {
        perThread<Held, FirstUse>().room.reserve(1 << 20);
        perThread<Held, SecondUse>().room.reserve(2 << 20);
        perThreadRelease(0);
        EXPECT_EQ(perThreadHeldBytes(), size_t(3) << 20) << "both were asked for";
        perThread<Held, FirstUse>();
        perThreadRelease(0);
        EXPECT_EQ(perThreadHeldBytes(), size_t(1) << 20) << "the second was not";
        perThreadRelease(0);
        EXPECT_EQ(perThreadHeldBytes(), 0u) << "neither was";
    }).join();
}

} // namespace
