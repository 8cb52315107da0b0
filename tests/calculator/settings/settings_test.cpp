// The settings store of a Calculator: named text values, frozen by "lock" set to exactly "1".
#include <gtest/gtest.h>

#include "calculator_test_support.h"

namespace {

TEST(Settings, LockRule) {
    Calculator calculator;
    struct Step {
        const char *key, *value;
        int result;
    };
    const Step steps[] = {
        {"deleteblank", "n", 1},                     // existing key replaced
        {"colour", "red", 2},                        // new key added
        {"colour", "blue", 1},   {"lock", "yes", 1}, // anything but "1" leaves the store open
        {"size", "9", 2},        {"lock", "1", 1},   // from here on nothing changes
        {"lock", "0", 0},        {"colour", "green", 0}, {"other", "x", 0},
    };
    for (const Step &s : steps)
        EXPECT_EQ(calculator.setConfig(s.key, s.value), s.result) << s.key << "=" << s.value;
    EXPECT_EQ(calculator.getConfig("lock"), "1");
    EXPECT_EQ(calculator.getConfig("colour"), "blue");
    EXPECT_EQ(calculator.getConfig("deleteblank"), "n");
    EXPECT_EQ(calculator.settings.count("other"), 0u);
}

TEST(Settings, ReadingAMissingKeyAddsIt) {
    Calculator calculator;
    EXPECT_EQ(calculator.getConfig("absent"), "");
    EXPECT_EQ(calculator.settings.count("absent"), 1u);
    EXPECT_EQ(calculator.setConfig("absent", "x"), 1); // replaced, not added
    calculator.settings.erase("lock");
    EXPECT_EQ(calculator.setConfig("k", "v"), 2); // a missing lock is an open store
    EXPECT_EQ(calculator.getConfig("lock"), "");
}

} // namespace
