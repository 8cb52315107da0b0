// Engines made for a step compute at the precision of the computation running on their thread.
#include <gtest/gtest.h>

#include <thread>

#include "BigNumber.h"
#include "arith/arithmetic.h"
#include "polynomial/polynomial.h"
#include "working_engine.h"

namespace {

TEST(WorkingEngine, TakesTheRunningPrecision) {
    EXPECT_EQ(WorkingEngine().getPrecision(), 8);  // no computation runs
    BigNumber line;
    line.setPrecision(30);
    {
        const RunningEngineScope running(line);
        EXPECT_EQ(WorkingEngine().getPrecision(), 30);
        {
            WorkingEngine made;
            EXPECT_EQ(int_division(made, "1", "3"), "0.333333333333333333333333333333");
        }
        line.setPrecision(40);  // read as it stands, not as the scope began
        EXPECT_EQ(running_precision(), 40);
        BigNumber step;
        step.setPrecision(12);
        {
            const RunningEngineScope inner(step);
            EXPECT_EQ(WorkingEngine().getPrecision(), 12);
            EXPECT_EQ(polyn_engine().getPrecision(), 12);
        }
        EXPECT_EQ(polyn_engine().getPrecision(), 40);
        // another thread runs no computation of this one
        std::thread([] {
            EXPECT_EQ(running_precision(), 8);
            EXPECT_EQ(polyn_engine().getPrecision(), 8);
        }).join();
    }
    EXPECT_EQ(running_precision(), 8);
    const WorkingEngine given(20, 1);
    EXPECT_EQ(given.getPrecision(), 20);
    EXPECT_EQ(given.getMode(), 1);
}

TEST(WorkingEngine, PolynomialEngineIsTheThreadsOwn) {
    BigNumber *mine = &polyn_engine();
    BigNumber *theirs = nullptr;
    std::thread([&] { theirs = &polyn_engine(); }).join();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine, &polyn_engine());
}

}  // namespace
