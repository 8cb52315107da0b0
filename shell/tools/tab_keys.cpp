/*
 * Maps a key and its modifiers to a tab step through a small table, and turns a step into the
 * index it leads to, wrapping round at both ends.
 */
#include "tab_keys.h"

namespace {

struct TabKey {
    unsigned key;
    bool shift;
    TabStep step;
};

// Each with Ctrl and without Alt.
constexpr TabKey kTabKeys[] = {
    {kKeyTab, false, TabStep::Next},
    {kKeyTab, true, TabStep::Previous},
    {kKeyPageDown, false, TabStep::Next},
    {kKeyPageUp, false, TabStep::Previous},
};

} // namespace

// Ctrl must be held and Alt must not be, and Shift must match a row exactly, so Ctrl+Shift+PgDn
// makes no step.
std::optional<TabStep> tabStepOfKey(unsigned key, bool ctrl, bool shift, bool alt) {
    if (!ctrl || alt) return std::nullopt;
    for (const TabKey &k : kTabKeys)
        if (k.key == key && k.shift == shift) return k.step;
    return std::nullopt;
}

int steppedTab(int current, int count, TabStep step) {
    if (count <= 0) return -1;
    // A current index outside the tabs, such as -1 with none selected, lands on the first tab
    // going forward and on the last going back.
    if (current < 0 || current >= count) return step == TabStep::Next ? 0 : count - 1;
    // Adding count before the modulo keeps a step back from going negative: from 0 among 3 tabs,
    // (0 + 3 - 1) % 3 is 2.
    return step == TabStep::Next ? (current + 1) % count : (current + count - 1) % count;
}
