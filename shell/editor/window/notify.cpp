// What the parent window hears: WM_NOTIFY with a SciNotification.
#include "editor_window.h"

namespace editor {

void EditorWindow::Notify(SciNotification &notification) {
    // With no parent there is no one to tell, so nothing is sent; otherwise the header is filled
    // in here, and callers set only the code and payload.
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    notification.nmhdr.hwndFrom = hwnd;
    notification.nmhdr.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    SendMessageW(parent, WM_NOTIFY, WPARAM(notification.nmhdr.idFrom), LPARAM(&notification));
}

void EditorWindow::NotifyFault(std::string_view what) {
    SciNotification notification{};
    notification.nmhdr.code = SCN_FAULT;
    // The text points into the caller's view. It stays valid only while SendMessageW runs, and it
    // need not end in a null, so length gives its size.
    notification.text = what.data();
    notification.length = intptr_t(what.size());
    Notify(notification);
}

void EditorWindow::NotifyChange(const Change &change) {
    int type = change.kind == ChangeKind::Insert ? SC_MOD_INSERTTEXT : SC_MOD_DELETETEXT;
    // Changes of a kind that modEventMask leaves out send nothing.
    if (!(type & modEventMask)) return;
    static constexpr int SOURCE_BITS[] = {SC_PERFORMED_USER, SC_PERFORMED_UNDO, SC_PERFORMED_REDO};
    SciNotification notification{};
    notification.nmhdr.code = SCN_MODIFIED;
    notification.position = intptr_t(change.position);
    // int(change.source) indexes SOURCE_BITS, so the source values must be 0, 1 and 2, in the
    // order user, undo, redo.
    notification.modificationType = type | SOURCE_BITS[int(change.source)];
    notification.text = change.text.data();
    notification.length = intptr_t(change.text.size());
    notification.linesAdded = intptr_t(change.linesAdded);
    Notify(notification);
}

void EditorWindow::NotifySavePoint() {
    bool at = doc.AtSavePoint();
    // Only a change of state is reported, so repeated calls in the same state send nothing.
    if (at == reportedAtSavePoint) return;
    reportedAtSavePoint = at;
    SciNotification notification{};
    notification.nmhdr.code = at ? SCN_SAVEPOINTREACHED : SCN_SAVEPOINTLEFT;
    Notify(notification);
}

bool EditorWindow::RefusedAsReadOnly() {
    if (!doc.ReadOnly()) return false;
    SciNotification notification{};
    notification.nmhdr.code = SCN_MODIFYATTEMPTRO;
    Notify(notification);
    return true;
}

void EditorWindow::RequestUpdateUI() {
    if (updateUIPosted || destroyed) return;
    // updateUIPosted is set only when posting succeeds, so a failed post leaves the next request
    // free to try again.
    updateUIPosted = PostMessageW(hwnd, WM_EDITOR_UPDATEUI, 0, 0) != 0;
}

}  // namespace editor
