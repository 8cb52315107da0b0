// The scratch and caches the kernels keep per thread: one object a thread and a use, freed when
// the thread ends; and big-number work on threads that end, over and over, as the window's runs
// do. Under the mingw runtime a cache held as a thread_local object with a destructor freed
// garbage when its thread ended; under the sanitizers a cache freed early or twice shows here.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "BigNumber.h"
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

// What a session's lines compute: a power converted to decimal and back (the radix caches),
// a primality test (the reduction's buffers), a long product (the transform's tables and work
// arrays) and a square root at a high precision.
std::vector<std::string> bigNumberWork() {
    BigNumber engine;
    std::vector<std::string> answers;
    std::string value;
    engine.EvalInfixExprNoOutput("3^4000+2", value, 0);
    answers.push_back(value);
    answers.push_back(engine.isPrime(value) ? "prime" : "composite");
    answers.push_back(engine.isPrime(engine.addition(engine.power("2", "2203"), "-1")) ? "prime" : "composite");
    const std::string sevens(30000, '7'), nines(25000, '9');
    answers.push_back(engine.multiplication(sevens, nines));
    engine.setPrecision(1500);
    engine.EvalInfixExprNoOutput("sqrt(2)", value, 0);
    answers.push_back(value);
    return answers;
}

TEST(PerThread, BigNumberWorkOnThreadsThatEnd) {
    const std::vector<std::string> expected = bigNumberWork();
    ASSERT_EQ(expected[1], "composite");
    ASSERT_EQ(expected[2], "prime");
    // one thread after another, as a window's runs came before they shared one worker
    for (int round = 0; round < 6; round++) {
        std::vector<std::string> got;
        std::thread([&got] { got = bigNumberWork(); }).join();
        EXPECT_EQ(got, expected) << "round " << round;
    }
}

} // namespace
