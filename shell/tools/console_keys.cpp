#include "console_keys.h"

ConsoleKeyRoad consoleKeyRoad(ConsoleKey key, int64_t selectionStart, int64_t selectionEnd,
                              int64_t inputStart) {
    const bool inInput = selectionStart >= inputStart;
    switch (key) {
    case ConsoleKey::Character:
    case ConsoleKey::Paste:
        return inInput ? ConsoleKeyRoad::Pass : ConsoleKeyRoad::ToInputEndAndPass;
    case ConsoleKey::Backspace:
        // nothing selected at the input start: the character before it is output
        if (selectionStart == selectionEnd && selectionStart == inputStart) return ConsoleKeyRoad::Drop;
        [[fallthrough]];
    case ConsoleKey::Delete:
        // A deletion aimed at the output does not fall on the input instead: the caret goes
        // there and the user sees where the next key acts.
        return inInput ? ConsoleKeyRoad::Pass : ConsoleKeyRoad::ToInputEnd;
    }
    return ConsoleKeyRoad::Drop;
}
