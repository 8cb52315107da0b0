// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp move round the tabs; nothing else does.
#include <gtest/gtest.h>

#include "tab_keys.h"

// Checks both halves of tab stepping: which key chords give a step, and where a step from a given
// tab lands.
TEST(TabKeys, TheFourKeysStepRoundTheTabs) {
    using S = TabStep;
    const struct {
        unsigned key;
        bool ctrl, shift, alt;
        // A nullopt step means the chord must not switch tabs at all.
        std::optional<TabStep> step;
    } keys[] = {
        {kKeyTab, true, false, false, S::Next},       {kKeyTab, true, true, false, S::Previous},
        {kKeyPageDown, true, false, false, S::Next},  {kKeyPageUp, true, false, false, S::Previous},
        {kKeyTab, false, false, false, std::nullopt}, // Tab alone completes a path in the console
        {kKeyTab, false, true, false, std::nullopt},  {kKeyPageDown, false, false, false, std::nullopt},
        {kKeyTab, true, false, true, std::nullopt},   {kKeyPageUp, true, true, false, std::nullopt},
        {'W', true, false, false, std::nullopt},
    };
    for (const auto &k : keys) EXPECT_EQ(tabStepOfKey(k.key, k.ctrl, k.shift, k.alt), k.step) << k.key;

    const struct {
        int current, count;
        TabStep step;
        int next;
    } steps[] = {
        {0, 8, S::Next, 1}, {7, 8, S::Next, 0}, {0, 8, S::Previous, 7}, {3, 8, S::Previous, 2},
        {0, 1, S::Next, 0}, {0, 0, S::Next, -1}, {-1, 3, S::Next, 0},   {-1, 3, S::Previous, 2},
        {5, 3, S::Next, 0},
    };
    // Wrapping is traced in the rows: Next from 7 of 8 gives 0 and Previous from 0 of 8 gives 7. A
    // current tab out of range, -1 or 5 of 3, still lands inside, and a count of 0 gives -1.
    for (const auto &s : steps) EXPECT_EQ(steppedTab(s.current, s.count, s.step), s.next) << s.current << "/" << s.count;
}
