// What a key does in the console, whose text before the input start is output that stays as
// it is. A key meant for the input never gets lost there: typed while the caret (or a selection)
// lies in the output, it goes to the end of the input, where the user sees it, and nothing
// aimed at the output lands anywhere else.
#pragma once

#include <cstdint>

enum class ConsoleKey {
    Character, // a typed character
    Paste,     // the clipboard, by any road (keys, menus, the Edit command)
    Backspace,
    Delete,
};

enum class ConsoleKeyRoad {
    Pass,              // the key acts where the caret is
    ToInputEndAndPass, // the caret goes to the end of the input first, and the key acts there
    ToInputEnd,        // the caret goes to the end of the input; the key deletes nothing
    Drop,              // nothing happens (Backspace at the input start)
};

// The road of a key, given the selection (start at most end; both the caret when nothing is
// selected) and the input start, byte positions of the console's text.
ConsoleKeyRoad consoleKeyRoad(ConsoleKey key, int64_t selectionStart, int64_t selectionEnd,
                              int64_t inputStart);
