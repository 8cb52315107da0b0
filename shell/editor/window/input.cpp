// Keys, typed characters, the mouse, the context menu and the clipboard.
#include "editor_window.h"
#include "text_search.h"
#include "utf8/utf8.h"
#include "utf8_text.h"

#include <algorithm>
#include <cwchar>

namespace editor {

namespace {

// The high bit of the SHORT that GetKeyState answers makes it negative while the key is down.
bool Held(int key) { return GetKeyState(key) < 0; }

// Another program may hold the clipboard for a moment.
bool OpenClipboardSoon(HWND hwnd) {
    // Ten tries ten milliseconds apart, with a pause after the last failure as well, so a caller
    // waits about 100 ms before giving up; on false the clipboard was never opened and nothing
    // needs closing.
    constexpr int ATTEMPTS = 10;
    constexpr DWORD PAUSE_MS = 10;
    for (int i = 0; i < ATTEMPTS; ++i) {
        if (OpenClipboard(hwnd)) return true;
        Sleep(PAUSE_MS);
    }
    return false;
}

}  // namespace

// The caret's row and x come from PlaceOf, and the walk stops early at the first or last row. The
// caret then goes to the kept x on the reached row. Example: from x 40 down onto a shorter line,
// the caret lands at that line's end, but the next Down returns to x 40 where a line is long
// enough.
void EditorWindow::MoveVertically(int rows, bool extend) {
    int x = 0;
    RowPlace place = PlaceOf(caret, x);
    // SetSelection resets caretColumnX to -1 on every other caret move, so only the first of a run
    // of vertical moves records the x.
    if (caretColumnX < 0) caretColumnX = x;
    for (; rows > 0 && NextRow(place); --rows) {
    }
    for (; rows < 0 && PreviousRow(place); ++rows) {
    }
    // keepColumn restores the x that SetSelection has just cleared.
    MoveCaret(PositionAt(place, caretColumnX), extend, true);
}

// Answers true when the key was handled here and false when it was left alone.
bool EditorWindow::KeyDown(WPARAM key) {
    bool shift = Held(VK_SHIFT), ctrl = Held(VK_CONTROL);
    if (Held(VK_MENU)) return false;
    // With a selection and no Shift, a plain Left or Right only collapses it to its near edge.
    // Example: anchor 10 and caret 4, Right puts both at 10.
    bool collapse = !shift && anchor != caret;
    switch (key) {
    case VK_LEFT:
        // Ctrl wins over collapsing: Ctrl+Left with a selection moves a word left from the caret,
        // not from the selection's start.
        MoveCaret(collapse && !ctrl ? SelectionStart() : ctrl ? WordLeft(caret) : PreviousCharacter(doc, caret), shift);
        break;
    case VK_RIGHT:
        MoveCaret(collapse && !ctrl ? SelectionEnd() : ctrl ? WordRight(caret) : NextCharacter(doc, caret), shift);
        break;
    case VK_UP:
    case VK_DOWN:
        if (ctrl)
            ScrollRows(key == VK_UP ? -1 : 1);
        else
            MoveVertically(key == VK_UP ? -1 : 1, shift);
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        // The view scrolls a screen and the caret moves as many rows, so the caret keeps its place
        // on the screen unless an end of the document stops it.
        int rows = key == VK_PRIOR ? -RowsOnScreen() : RowsOnScreen();
        ScrollRows(rows);
        MoveVertically(rows, shift);
        break;
    }
    case VK_HOME: MoveCaret(ctrl ? 0 : doc.LineStart(doc.LineFromPosition(caret)), shift); break;
    case VK_END: MoveCaret(ctrl ? doc.Length() : doc.LineEnd(doc.LineFromPosition(caret)), shift); break;
    case VK_BACK: DeleteBack(ctrl); break;
    case VK_DELETE:
        if (shift)
            SendMessageW(hwnd, SCI_CUT, 0, 0);
        else
            DeleteForward(ctrl);
        break;
    case VK_INSERT:
        // With both Ctrl and Shift held, Insert copies and then pastes.
        if (ctrl) SendMessageW(hwnd, SCI_COPY, 0, 0);
        if (shift) SendMessageW(hwnd, SCI_PASTE, 0, 0);
        break;
    case VK_RETURN: InsertNewLine(); break;
    case VK_TAB:
        // Ctrl+Tab is left unhandled, while Shift+Tab is taken and inserts nothing.
        if (ctrl) return false;
        if (!shift) InsertTab();
        break;
    default: {
        if (!ctrl) return false;
        // the shortcuts of the context menu's commands, sent as messages (as the menu sends
        // them) so that a window wrapping the component sees every road that changes text
        struct Shortcut {
            WPARAM key;
            bool shift;
            UINT message;
        };
        // Key and Shift state must both match: Ctrl+Shift+Z redoes, while Ctrl+Shift+A matches no
        // entry and answers false.
        static constexpr Shortcut SHORTCUTS[] = {
            {'A', false, SCI_SELECTALL}, {'C', false, SCI_COPY}, {'V', false, SCI_PASTE}, {'X', false, SCI_CUT},
            {'Z', false, SCI_UNDO},      {'Y', false, SCI_REDO}, {'Z', true, SCI_REDO},
        };
        for (const Shortcut &s : SHORTCUTS)
            if (s.key == key && s.shift == shift) return SendMessageW(hwnd, s.message, 0, 0), true;
        return false;
    }
    }
    return true;
}

// A character outside the BMP arrives as two calls; the high surrogate waits in
// pendingHighSurrogate. A lone low surrogate is dropped, a second high one replaces the first, and
// any other character clears a waiting one.
void EditorWindow::Character(wchar_t c) {
    std::u16string typed;
    if (utf8::isHighSurrogate(c)) {
        pendingHighSurrogate = c;
        return;
    }
    if (utf8::isLowSurrogate(c)) {
        if (!pendingHighSurrogate) return;
        typed = {char16_t(pendingHighSurrogate), char16_t(c)};
    } else if (c >= 0x20 && c != 0x7F) {
        // control characters come as keys (Enter, Tab, Backspace) or not at all
        typed = {char16_t(c)};
    }
    pendingHighSurrogate = 0;
    if (!typed.empty()) ReplaceSelection(Utf16ToUtf8(typed), true);
}

// Selects the run of bytes around pos that share one class, so a run of blanks or punctuation can
// be selected too. Example: in "foo bar" at 3, the blank at 3 follows a word byte, so pos becomes
// 2 and 0..3 ("foo") is selected.
void EditorWindow::SelectWordAt(Position pos) {
    auto classAt = [&](Position p) { return ClassOf(doc.CharAt(p)); };
    Position length = doc.Length();
    // at the end of a word, the word before the point
    if (pos > 0 && (pos == length || (classAt(pos) != CharClass::Word && classAt(pos - 1) == CharClass::Word))) --pos;
    CharClass kind = classAt(pos);
    Position start = pos, end = pos;
    while (start > 0 && classAt(start - 1) == kind) --start;
    while (end < length && classAt(end) == kind) ++end;
    // Both ends go through CharacterStart, as in WordLeft and WordRight.
    SetSelection(CharacterStart(doc, start), CharacterStart(doc, end));
}

void EditorWindow::MouseDown(int x, int y, bool extend, bool wordWise) {
    SetFocus(hwnd);
    // x is raised to TextLeft, so a press on a margin is read as one at the text's left edge of
    // that row.
    Position pos = PositionFromPoint(std::max(x, TextLeft()), y, false);
    if (wordWise)
        SelectWordAt(pos);
    else
        MoveCaret(pos, extend);
    // Capture keeps mouse moves coming while the pointer is outside the window during a drag.
    SetCapture(hwnd);
    dragging = true;
}

void EditorWindow::MouseMove(int x, int y) {
    if (!dragging) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    // Above or below the window each move scrolls one row. The clamp then takes the position from
    // the edge row; max(0, ...) keeps the range valid for a client area of zero height.
    if (y < 0) ScrollRows(-1);
    if (y >= client.bottom) ScrollRows(1);
    y = std::clamp(y, 0, std::max(0, int(client.bottom) - 1));
    Position pos = PositionFromPoint(std::max(x, TextLeft()), y, false);
    // Only the caret follows the pointer, so the anchor stays where the press set it; after a
    // word-wise press, that is the word's start.
    if (pos != caret) SetSelection(anchor, pos);
}

// The chosen command is sent as a message, so a wrapping window can refuse it.
void EditorWindow::ContextMenu(int x, int y) {
    // (-1, -1) is what WM_CONTEXTMENU carries when opened from the keyboard.
    if (x == -1 && y == -1) {
        // from the keyboard: at the caret
        POINT point{TextLeft(), 0};
        PointOf(caret, point);
        // One line down, so the menu opens below the caret's row rather than over it.
        point.y += lineHeight;
        ClientToScreen(hwnd, &point);
        x = point.x, y = point.y;
    }
    bool selected = SelectionStart() < SelectionEnd();
    bool writable = !doc.ReadOnly();
    struct Item {
        UINT message;
        const wchar_t *text;
        bool enabled;
    };
    // An entry with no text becomes a separator; the enabled states are taken when the menu opens.
    const Item items[] = {
        {SCI_UNDO, L"Undo", doc.CanUndo()},
        {SCI_REDO, L"Redo", doc.CanRedo()},
        {0, nullptr, false},
        {SCI_CUT, L"Cut", selected && writable},
        {SCI_COPY, L"Copy", selected},
        {SCI_PASTE, L"Paste", writable && IsClipboardFormatAvailable(CF_UNICODETEXT)},
        {SCI_CLEAR, L"Delete", selected && writable},
        {0, nullptr, false},
        {SCI_SELECTALL, L"Select All", doc.Length() > 0},
    };
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (const Item &item : items) {
        if (!item.text)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.message, item.text);
    }
    // TPM_RETURNCMD makes the call answer the chosen id, 0 when dismissed, and the id is the
    // message number sent below.
    UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    if (chosen) SendMessageW(hwnd, chosen, 0, 0);
}

void EditorWindow::Copy() {
    if (SelectionStart() >= SelectionEnd()) return;
    std::u16string text = Utf8ToUtf16(doc.Text(SelectionStart(), SelectionEnd()));
    // UTF-16 units plus the NUL: a 3-unit selection needs 8 bytes.
    size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return;
    if (void *data = GlobalLock(memory)) {
        std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<char16_t *>(data));
        GlobalUnlock(memory);
    }
    if (!OpenClipboardSoon(hwnd)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    // Once SetClipboardData succeeds the clipboard owns the memory, so it is freed only on
    // failure.
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    CloseClipboard();
}

void EditorWindow::Cut() {
    // Read-only is checked before copying, so a refused cut leaves the clipboard as it was.
    if (SelectionStart() >= SelectionEnd() || RefusedAsReadOnly()) return;
    Copy();
    ReplaceSelection("");
}

void EditorWindow::Paste() {
    // The read-only check comes first, so a refused paste never opens the clipboard.
    if (RefusedAsReadOnly() || !OpenClipboardSoon(hwnd)) return;
    std::u16string text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *data = static_cast<const wchar_t *>(GlobalLock(memory))) {
            // the clipboard's text ends at its NUL or at the end of its memory, whichever comes first
            size_t units = wcsnlen(data, GlobalSize(memory) / sizeof(wchar_t));
            text.assign(data, data + units);
            GlobalUnlock(memory);
        }
    }
    // The clipboard is closed before the change, so it is not held while the parent hears of the
    // change.
    CloseClipboard();
    // pasted lines end as the document's own do
    if (!text.empty()) ReplaceSelection(ConvertLineEnds(Utf16ToUtf8(text), eolMode));
}

// Without a selection this deletes the next character, as the Delete key does.
void EditorWindow::Clear() {
    if (RefusedAsReadOnly()) return;
    DeleteForward(false);
}

}  // namespace editor
