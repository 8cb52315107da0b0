// The keys that move between tabs, as in every tabbed editor: Ctrl+Tab and Ctrl+PgDn to the
// next tab, Ctrl+Shift+Tab and Ctrl+PgUp to the one before, round from the last to the first.
#pragma once

#include <optional>

enum class TabStep { Next, Previous };

// The window system's codes of the keys.
inline constexpr unsigned kKeyTab = 0x09, kKeyPageUp = 0x21, kKeyPageDown = 0x22;

// The step a key pressed with these modifiers makes; none for any other key.
std::optional<TabStep> tabStepOfKey(unsigned key, bool ctrl, bool shift, bool alt);
// The tab a step leads to from `current` among `count` tabs; -1 when there is none.
int steppedTab(int current, int count, TabStep step);
