// Big-number work on threads that end, over and over, as the window's runs do: the scratch and
// caches the kernels keep per thread go with each thread. Under the mingw runtime a cache held as
// a thread_local object with a destructor freed garbage when its thread ended; under the
// sanitizers a cache freed early or twice shows here. The typed lines go through the
// evaluator's door, so the test lies with it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "number_theory/number_theory.h"
#include "polynomial/infix_door.h"

namespace {

// What a session's lines compute: a power converted to decimal and back (the radix caches),
// a primality test (the reduction's buffers), a long product (the transform's tables and work
// arrays) and a square root at a high precision.
std::vector<std::string> bigNumberWork() {
    BigNumber engine;
    std::vector<std::string> answers;
    std::string value;
    EvalInfixExprNoOutput(engine, "3^4000+2", value, 0);
    answers.push_back(value);
    answers.push_back(isPrime(engine, value) ? "prime" : "composite");
    answers.push_back(isPrime(engine, addition(engine, power(engine, "2", "2203"), "-1")) ? "prime" : "composite");
    const std::string sevens(30000, '7'), nines(25000, '9');
    answers.push_back(multiplication(engine, sevens, nines));
    engine.setPrecision(1500);
    EvalInfixExprNoOutput(engine, "sqrt(2)", value, 0);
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
