/*
 * Checks the engine object on its own: the values a new BigNumber starts with, that setters store
 * what they are given, that two engines share no settings, and that text getters return references
 * into the engine.
 */
#include <gtest/gtest.h>

#include "BigNumber.h"

TEST(EngineObject, NewEngineHasDefaults) {
    BigNumber bn;
    EXPECT_EQ(bn.getResult(), "0");
    EXPECT_EQ(bn.getPrecision(), 8);
    EXPECT_EQ(bn.getMode(), 0);
    EXPECT_EQ(bn.getExpand(), 0);
    EXPECT_EQ(bn.getFixVariables(), 0);
    EXPECT_EQ(bn.getExpression(), "");
    EXPECT_EQ(bn.getPostfix(), "");
    EXPECT_EQ(bn.getOriginalExpression(), "");
    EXPECT_EQ(bn.getErrorMessage(), "");
    EXPECT_TRUE(bn.primeTable.empty());
}

TEST(EngineObject, SettersStoreAsGiven) {
    BigNumber bn;
    // setFixVariables keeps only whether its argument is positive: 5 is stored as 1, and 0 and -3
    // as 0.
    struct { int in, stored; } fix[] = {{5, 1}, {1, 1}, {0, 0}, {-3, 0}};
    for (auto c : fix) {
        bn.setFixVariables(c.in);
        EXPECT_EQ(bn.getFixVariables(), c.stored) << c.in;
    }
    bn.setExpand(2);
    EXPECT_EQ(bn.getExpand(), 2);
    // Precision is stored with no range check, so 0, -4 and 100000 all come back unchanged.
    for (int p : {0, -4, 100000}) {
        bn.setPrecision(p);
        EXPECT_EQ(bn.getPrecision(), p);
    }
    bn.setMode(1 | 4);
    EXPECT_EQ(bn.getMode(), 5);
    bn.setExpression("1+2");
    bn.setErrorMessage("oops");
    bn.setResult("42");
    EXPECT_EQ(bn.getExpression(), "1+2");
    EXPECT_EQ(bn.getErrorMessage(), "oops");
    EXPECT_EQ(bn.getResult(), "42");
}

TEST(EngineObject, EnginesAreIndependent) {
    BigNumber a, b;
    a.setPrecision(30);
    a.setMode(1);
    EXPECT_EQ(b.getPrecision(), 8);
    EXPECT_EQ(b.getMode(), 0);
}

TEST(EngineObject, ReferencesAreLive) {
    BigNumber bn;
    // getResult returns a reference, so r follows a later setResult, and assigning through
    // getExpression changes the engine.
    std::string &r = bn.getResult();
    bn.setResult("7");
    EXPECT_EQ(r, "7");
    bn.getExpression() = "x+1";
    EXPECT_EQ(bn.getExpression(), "x+1");
}
