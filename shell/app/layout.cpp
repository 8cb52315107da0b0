// The main window's client area: toolbar strip, status bar, the left column (directory tree
// over the side pane) and the right column (tabs over the output pane), three splitters
// between them, and dragging the splitters.
#include <algorithm>

#include "tovrel.h"

namespace {

// Moves and sizes a window without activating it or changing its stacking order.
constexpr UINT kPlace = SWP_NOACTIVATE | SWP_NOZORDER;
constexpr int kMinimumPane = 50;        // tree column
constexpr int kMinimumBottomPane = 30;  // side pane and output pane
// Taken off the client width (tree column) or client height (side and output panes) to give the
// upper limit of a dragged size.
constexpr int kRoomLeft = 100;          // what a drag leaves of the client area
// Stored in dragSplitter on button-down, so that later moves and the release know which size they
// change.
enum Splitter { TreeSplitter = 0, SideSplitter = 1, OutputSplitter = 2 };

int atLeastZero(int value) {
    return std::max(value, 0);
}

// A null window is skipped; a hidden window is not moved, only hidden; negative sizes become zero.
void place(HWND window, int x, int y, int width, int height, bool visible) {
    if (window == nullptr) return;
    if (visible) SetWindowPos(window, nullptr, x, y, atLeastZero(width), atLeastZero(height), kPlace);
    ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
}

// A null window gives 0, because the rectangle stays zeroed.
int windowHeight(HWND window) {
    RECT r{};
    if (window != nullptr) GetWindowRect(window, &r);
    return r.bottom - r.top;
}

} // namespace

// While minimized, only the status bar gets WM_SIZE and the panes keep their places.
LRESULT Tovrel::OnSize(WPARAM sizeType, LPARAM packedSize) {
    if (sizeType == SIZE_MINIMIZED) {
        if (statusBar != nullptr) SendMessageW(statusBar, WM_SIZE, 0, 0);
        return 0;
    }
    UpdateLayout(true, LOWORD(packedSize), HIWORD(packedSize));
    return 0;
}

// Runs the full layout again with the current client size.
void Tovrel::RelayoutClient() {
    const Rect client = mainWindow.GetClientRect();
    OnSize(SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

// With full set, the active tab is also resized and the whole window repainted at once.
void Tovrel::UpdateLayout(bool full, int width, int height) {
    if (toolbar != nullptr) {
        SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
        // The height is read after TB_AUTOSIZE, so it is the toolbar's height once it has fitted
        // itself; it is cached even when the toolbar is hidden.
        toolbarHeight = windowHeight(toolbar);
    }
    const int statusHeight = windowHeight(statusBar);
    // A hidden part counts as zero, while its stored size is kept for when it is shown again.
    const int top = showToolbar ? toolbarHeight : 0;
    const int tw = showTree ? treeWidth : 0;
    const int s = splitterSize;
    const int oh = showOutput ? outputHeight : 0;
    const int ph = showSidePane ? sidePaneHeight : 0;
    // The command bar lies over the bottom strip of the tab area, so it takes nothing off.
    const int avail = atLeastZero(height - top - statusHeight);

    if (showTree) {
        // Example: avail 500, side pane 120, splitter 4 gives a tree 376 high, the side splitter
        // at top+376 and the side pane at top+380.
        const int th = atLeastZero(avail - ph - (showSidePane ? s : 0));
        place(directoryTree, 0, top, tw, th, true);
        place(sideSplitter, 0, top + th, tw, s, showSidePane);
        place(sidePane, 0, top + th + s, tw, ph, showSidePane);
        place(treeSplitter, tw, top, s, avail, true);
    } else {
        // With no tree column, its four windows are only hidden, not moved.
        for (HWND hidden : {directoryTree, sideSplitter, sidePane, treeSplitter})
            if (hidden != nullptr) ShowWindow(hidden, SW_HIDE);
    }

    // Example: tree width 220 and splitter 4 put the right column at x 224; with no tree it starts
    // at 0.
    const int x = tw + (showTree ? s : 0);
    const int w = atLeastZero(width - x);
    // The tab area keeps what the output pane and its splitter leave of avail.
    const int eh = atLeastZero(avail - (showOutput ? s + oh : 0));
    if (tabControl != nullptr) SetWindowPos(tabControl, nullptr, x, top, w, eh, kPlace);
    place(outputSplitter, x, top + eh, w, s, showOutput);
    place(outputPane, x, top + eh + s, w, oh, showOutput);

    // The command bar is placed below, as it is: a layout takes no keys from where the user
    // types, nor what was typed into the bar.
    if (full) ResizeActiveTab();
    // The status bar is sized first, because LayoutCommandBar reads its window rectangle.
    if (statusBar != nullptr) SendMessageW(statusBar, WM_SIZE, 0, 0);
    LayoutStatusParts();
    if (commandEdit != nullptr && commandBarVisible) LayoutCommandBar();
    if (full) {
        InvalidateRect(mainWindow.GetHandle(), nullptr, TRUE);
        UpdateWindow(mainWindow.GetHandle());
    }
}

LRESULT CALLBACK Tovrel::SplitterWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The owner comes from the window's user data; until that is set, messages get default
    // handling.
    auto *self = reinterpret_cast<Tovrel *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    Tovrel &t = *self;
    switch (message) {
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, window == t.treeSplitter ? IDC_SIZEWE : IDC_SIZENS));
        return 1;
    case WM_LBUTTONDOWN: {
        // Capture keeps mouse moves and the release coming to this splitter when the cursor leaves
        // it.
        SetCapture(window);
        t.dragging = true;
        GetCursorPos(&t.dragStart);
        if (window == t.treeSplitter) {
            t.dragSplitter = TreeSplitter;
            // The size before the drag; the release adds the cursor's whole movement to it.
            t.dragStartSize = t.treeWidth;
        } else if (window == t.sideSplitter) {
            t.dragSplitter = SideSplitter;
            t.dragStartSize = t.sidePaneHeight;
        } else {
            t.dragSplitter = OutputSplitter;
            t.dragStartSize = t.outputHeight;
        }
        GUI::Window splitter;
        splitter.SetHandle(window);
        // Screen coordinates, as GetCursorPos gives and DrawSplitterLine draws in.
        t.dragSplitterRect = splitter.GetWindowRect();
        t.dragLineRect = t.dragSplitterRect;
        t.dragLineShown = false;
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!t.dragging) break;
        POINT cursor;
        GetCursorPos(&cursor);
        // The line follows the cursor on one axis only: across for the tree splitter, up and down
        // for the others.
        Rect r = t.dragSplitterRect;
        if (t.dragSplitter == TreeSplitter) {
            r.left += cursor.x - t.dragStart.x;
            r.right += cursor.x - t.dragStart.x;
        } else {
            r.top += cursor.y - t.dragStart.y;
            r.bottom += cursor.y - t.dragStart.y;
        }
        // The old line must be erased before the new one is drawn, or both would stay on the
        // screen.
        if (t.dragLineShown) t.DrawSplitterLine(t.dragLineRect); // drawn twice: erased
        t.DrawSplitterLine(r);
        t.dragLineRect = r;
        t.dragLineShown = true;
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        if (!t.dragging) return 0;
        if (t.dragLineShown) {
            t.DrawSplitterLine(t.dragLineRect);
            t.dragLineShown = false;
        }
        // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED then returns at once.
        t.dragging = false;
        ReleaseCapture();
        POINT cursor;
        GetCursorPos(&cursor);
        // Bottom panes grow as the cursor moves up: an output pane of 150 dragged up by 40 becomes
        // 190.
        const int dx = cursor.x - t.dragStart.x, dy = cursor.y - t.dragStart.y;
        const Rect client = t.mainWindow.GetClientRect();
        // The upper limit comes last, so in a very small window a size can end below its minimum.
        if (t.dragSplitter == TreeSplitter)
            t.treeWidth = std::min(std::max(t.dragStartSize + dx, kMinimumPane), client.right - kRoomLeft);
        else if (t.dragSplitter == SideSplitter)
            t.sidePaneHeight = std::min(std::max(t.dragStartSize - dy, kMinimumBottomPane), client.bottom - kRoomLeft);
        else
            t.outputHeight = std::min(std::max(t.dragStartSize - dy, kMinimumBottomPane), client.bottom - kRoomLeft);
        // A sizeType of 0 is SIZE_RESTORED, so this is a full layout.
        t.OnSize(0, MAKELPARAM(client.right, client.bottom));
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Draws a one-pixel inverting line on the screen: a vertical line down the left edge for the tree
// splitter, otherwise a horizontal line along the top; the old mode and pen are restored and the
// pen is deleted.
void Tovrel::DrawSplitterLine(const Rect &r) {
    HDC screen = GetDC(nullptr);
    const int oldMode = SetROP2(screen, R2_NOT);
    HPEN pen = CreatePen(PS_SOLID, 1, 0xFFFFFF);
    HGDIOBJ oldPen = SelectObject(screen, pen);
    MoveToEx(screen, r.left, r.top, nullptr);
    if (dragSplitter == TreeSplitter) LineTo(screen, r.left, r.bottom);
    else LineTo(screen, r.right, r.top);
    SelectObject(screen, oldPen);
    DeleteObject(pen);
    SetROP2(screen, oldMode);
    ReleaseDC(nullptr, screen);
}
