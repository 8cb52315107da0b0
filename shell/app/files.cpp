// Opening and saving files: New, Open (by dialog and by path), Save and Save As. A file is
// read whole before any tab changes, so a failed open leaves every tab as it was; a save
// writes beside the file and replaces it only when every byte is written, so a failed save
// leaves the file as it was and the tab modified.
#include <algorithm>
#include <climits>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "disk.h"
#include "editor_messages.h"
#include "file_encoding.h"
#include "file_io.h"
#include "file_stamp.h"
#include "save_paths.h"
#include "tab_names.h"
#include "tovrel.h"

#include <commdlg.h>

namespace {

constexpr wchar_t kOpenFilter[] = L"All Files (*.*)\0*.*\0Text Files (*.txt)\0*.txt\0C++ Files (*.cpp;*.h)\0*.cpp;*.h\0";
constexpr wchar_t kSaveFilter[] = L"All Files (*.*)\0*.*\0";
constexpr wchar_t kUtf8[] = L"UTF-8";
constexpr wchar_t kUtf8Mark[] = L"UTF-8-BOM";

void showError(HWND owner, const wchar_t *text, const wchar_t *caption) {
    MessageBoxW(owner, text, caption, MB_OK | MB_ICONERROR);
}

// The open and save dialogs take a buffer of the longest path, so no chosen name is cut.
bool askFileName(HWND owner, bool save, std::wstring &chosen) {
    std::vector<wchar_t> name(kLongestPath + 1, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = save ? kSaveFilter : kOpenFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = DWORD(name.size());
    dialog.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    if (!(save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog))) return false;
    name.back() = L'\0';
    chosen = name.data();
    return !chosen.empty();
}

// What a long open shows: once it has taken a moment, a note in the status bar that says how far
// it got, and at every step the window's pending paints. Nothing else is handled meanwhile, so
// no command reaches a tab half loaded.
class OpenProgress {
  public:
    OpenProgress(Tovrel &shell, const std::wstring &path)
        : shell_(shell), name_(path), start_(GetTickCount64()) {
        const size_t separator = name_.find_last_of(L"\\/");
        if (separator != std::wstring::npos) name_.erase(0, separator + 1);
    }
    ~OpenProgress() {
        if (shown_) shell_.ShowOpenProgress(std::wstring());
    }
    OpenProgress(const OpenProgress &) = delete;
    OpenProgress &operator=(const OpenProgress &) = delete;

    void step(const wchar_t *stage, uint64_t done, uint64_t total) {
        if (!shown_ && GetTickCount64() - start_ < kMoment) return;
        shown_ = true;
        shell_.ShowOpenProgress(L"Opening " + name_ + L": " + megabytes(done) + L" of " + megabytes(total) +
                                L" MB " + stage);
    }

  private:
    static constexpr ULONGLONG kMoment = 150; // milliseconds: a quicker open shows nothing
    static std::wstring megabytes(uint64_t bytes) { return std::to_wstring((bytes + (1u << 19)) >> 20); }

    Tovrel &shell_;
    std::wstring name_;
    ULONGLONG start_;
    bool shown_ = false;
};

// An editor's text piece by piece as a save writes it, after the encoding's mark, each piece in
// the file's encoding: a long document is never copied or converted whole (under wine, filling
// that much new memory cost a save more than the write). Nothing that could change the text
// runs between the pieces.
class EditorPieces {
  public:
    EditorPieces(HWND window, const std::wstring &encoding, bool withMark)
        : view_(GUI::Scintilla(window)), length_(view_.Send(SCI_GETTEXTLENGTH)), encoder_(encoding),
          markGiven_(!withMark) {}

    std::string_view operator()() {
        if (!markGiven_) {
            markGiven_ = true;
            mark_ = encoder_.mark();
            if (!mark_.empty()) return mark_;
        }
        // A piece of text may end inside a character: its bytes come with the next piece.
        while (at_ < length_) {
            const int64_t end = std::min(length_, at_ + kEditorPiece);
            buffer_.resize(size_t(end - at_) + 1); // the range message ends the piece with a NUL
            SciTextRange range{{int32_t(at_), int32_t(end)}, buffer_.data()};
            view_.Send(SCI_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
            at_ = end;
            const std::string_view piece =
                encoder_.encode(std::string_view(buffer_.data(), buffer_.size() - 1), at_ >= length_);
            if (!piece.empty()) return piece;
        }
        return {};
    }
    const FileTextEncoder &encoder() const { return encoder_; }

  private:
    static constexpr int64_t kEditorPiece = int64_t(1) << 20;
    GUI::ScintillaPrimitive view_;
    int64_t length_;
    int64_t at_ = 0;
    FileTextEncoder encoder_;
    bool markGiven_;
    std::string mark_, buffer_;
};

} // namespace

void Tovrel::ShowOpenProgress(const std::wstring &note) {
    openStatus = note;
    UpdateStatusBar();
    // Bounded: a window whose painting leaves it invalid is not painted again and again here.
    MSG message;
    for (int paints = 0; paints < 256 && PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
         ++paints)
        DispatchMessageW(&message);
    if (statusBar != nullptr) UpdateWindow(statusBar);
}

void Tovrel::OpenFileDialog() {
    std::wstring path;
    if (askFileName(mainWindow.GetHandle(), false, path)) LoadFileIntoTab(path, true);
}

void Tovrel::OpenFileByPath(const std::wstring &path) {
    HWND main = mainWindow.GetHandle();
    const std::wstring full = isUsablePath(path) ? fullPathOf(path) : std::wstring();
    if (full.empty()) {
        showError(main, L"文件名无效！", L"错误");
        return;
    }
    if (GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) {
        showError(main, L"文件不存在！", L"错误");
        return;
    }
    LoadFileIntoTab(full, false);
}

// A fresh, empty, never-saved document tab takes the file; otherwise a new tab does.
EditorTab *Tovrel::TabForLoading() {
    if (activeTab >= 0 && activeTab < int(tabs.size())) {
        EditorTab &tab = GetActiveTab();
        if (!tab.isTerminal && !tab.isModified && tab.path.empty() && !tab.isVirtual && tab.editorWindow != nullptr &&
            GUI::Scintilla(tab.editorWindow).Send(SCI_GETTEXTLENGTH) == 0)
            return &tab;
    }
    const size_t before = tabs.size();
    NewTab();
    return tabs.size() > before ? &tabs.back() : nullptr;
}

// The document tab that holds the file at the path already: by its name, or as the same file
// under another name (the name the tab has names that very file now). None when no tab does.
EditorTab *Tovrel::TabOfFile(const std::wstring &path) {
    // A file system that numbers no file (index 0) tells no files apart by number.
    std::optional<FileStamp> wanted = fileStampOf(path);
    if (wanted && wanted->index == 0) wanted.reset();
    const auto sameFile = [&wanted](const std::wstring &other) {
        const std::optional<FileStamp> stamp = wanted ? fileStampOf(other) : std::nullopt;
        return stamp && stamp->volume == wanted->volume && stamp->index == wanted->index;
    };
    for (EditorTab &tab : tabs) {
        if (tab.isTerminal || tab.isVirtual || tab.path.empty()) continue;
        if (sameFilePath(tab.path, path) || sameFile(tab.path)) return &tab;
    }
    return nullptr;
}

bool Tovrel::LoadFileIntoTab(const std::wstring &path, bool dialogForm) {
    HWND main = mainWindow.GetHandle();
    // A file that is open already is shown in its tab: two tabs of one file would each save
    // over the other's edits.
    if (const EditorTab *open = TabOfFile(path)) {
        SwitchToTab(IndexOfTab(open));
        return true;
    }
    OpenProgress progress(*this, path);
    std::string bytes;
    OpenedFile opened{{L"", 0}, std::nullopt, std::nullopt, true};
    std::optional<std::string> &text = opened.text;
    std::optional<FileStamp> stamp;
    bool empty = true;
    const auto reading = [&progress](uint64_t done, uint64_t total) { progress.step(L"read", done, total); };
    ReadOutcome outcome = readWholeFile(path, bytes, &stamp, reading);
    if (outcome == ReadOutcome::Read) {
        empty = bytes.empty();
        try {
            opened = openFileText(std::move(bytes));
        } catch (const std::bad_alloc &) { // its text does not fit beside it: no tab is touched yet
            outcome = ReadOutcome::TooLarge;
        }
    }
    if (outcome == ReadOutcome::TooLarge) {
        // Refused by its size at once; the user is told how large it is and what opens.
        // (A smaller one was refused for want of memory.)
        const std::optional<FileStamp> found = fileStampOf(path);
        const bool overLimit = !found || found->size > kLargestOpenFile;
        const std::wstring size = found ? std::to_wstring(found->size) : L"?", largest = std::to_wstring(kLargestOpenFile);
        if (dialogForm)
            showError(main, (L"The file is too large to open: " + size +
                             (overLimit ? L" bytes; the editor opens files of at most " + largest + L" bytes."
                                        : L" bytes, more than the memory left for it."))
                                .c_str(),
                      L"Error");
        else
            showError(main, (L"文件太大, 无法打开: " + size + (overLimit ? L" 字节 (最多 " + largest + L" 字节)" : L" 字节 (内存不足)"))
                                .c_str(),
                      L"错误");
        return false;
    }
    if (!text) {
        // Nothing has changed yet: no tab takes a path whose text it does not hold.
        if (dialogForm) showError(main, L"Failed to open file!", L"Error");
        else showError(main, L"无法打开文件！", L"错误");
        return false;
    }
    EditorTab *tab = TabForLoading();
    if (tab == nullptr) return false;
    HWND editorWindow = tab->editorWindow;
    const GUI::ScintillaPrimitive view = GUI::Scintilla(editorWindow);
    view.Send(SCI_SETREADONLY, 0);
    const uint64_t length = text->size();
    GUI::LoadDocument(view, *text, [&](size_t done) { progress.step(L"loaded", done, length); });
    tab = FindTabByEditor(editorWindow);
    if (tab == nullptr) return false;
    tab->path = path;
    tab->fileStamp = stamp;
    tab->isVirtual = false;
    if (!empty) tab->encoding = opened.encoding.name;
    tab->bytesNotKept = !opened.bytesKept;
    tab->isModified = false;
    UpdateTabLabel(tab);
    UpdateLineNumberMargin(tab->editorWindow);
    UpdateWindowTitle();
    UpdateStatusBar();
    // What a save would not write back is told now, before any save can lose it.
    if (!opened.bytesKept) ShowStatusMessage(bytesNotKeptMessage(tabLabelName(NameOf(*tab)), tab->encoding));
    else if (opened.notUtf16)
        ShowStatusMessage(
            notUtf16Message(tabLabelName(NameOf(*tab)), opened.notUtf16->oddLength, opened.notUtf16->offset));
    return true;
}

// A save over the file whose bytes the tab could not all read asks first: the replacements it
// shows would take their place.
bool Tovrel::ConfirmSaveOverUnkeptBytes(EditorTab *tab, const std::wstring &path) {
    if (tab == nullptr || !tab->bytesNotKept || !sameFilePath(tab->path, path)) return true;
    const std::wstring question = L"Some bytes of this file have no character in " + tab->encoding +
                                  L": they show as replacement characters, and a save writes those in their "
                                  L"place.\n\n" +
                                  path + L"\n\nSave over the file all the same?";
    return MessageBoxW(mainWindow.GetHandle(), question.c_str(), L"Save Changes?", MB_YESNO | MB_ICONWARNING) == IDYES;
}

bool Tovrel::SaveTabToFile(EditorTab *tab, const std::wstring &path) {
    if (tab == nullptr || tab->isTerminal || tab->editorWindow == nullptr) return false;
    HWND main = mainWindow.GetHandle();
    HWND editorWindow = tab->editorWindow;
    if (!ConfirmSaveOverUnkeptBytes(tab, path) || (tab = FindTabByEditor(editorWindow)) == nullptr) return false;
    const int64_t length = GUI::Scintilla(editorWindow).Send(SCI_GETTEXTLENGTH);
    // The component's ranges are 32-bit: a longer text cannot be read out to be saved.
    if (length > INT32_MAX) {
        showError(main, L"Failed to save file!", L"Error");
        return false;
    }
    // An empty text is the encoding's mark alone, as a file of a mark alone was read. The text
    // is converted as it is written; a file whose code page lacks some of its characters is not
    // kept.
    EditorPieces pieces(editorWindow, tab->encoding, true);
    const auto wholeText = [&pieces] { return pieces.encoder().converted() && pieces.encoder().heldAll(); };
    bool written = writeFileReplacing(path, std::ref(pieces), wholeText);
    if (!written && !wholeText()) {
        // Characters are never dropped silently: the file is written as UTF-8 or not at all.
        const std::wstring question = namingDocuments(L"Some characters of this file cannot be written in " +
                                                          tab->encoding + L". Save it as UTF-8 instead?",
                                                      {NameOf(*tab)});
        if (MessageBoxW(main, question.c_str(), L"Save Changes?", MB_YESNO | MB_ICONWARNING) != IDYES) return false;
        tab = FindTabByEditor(editorWindow);
        if (tab == nullptr) return false;
        tab->encoding = kUtf8;
        EditorPieces asUtf8(editorWindow, kUtf8, true);
        written = writeFileReplacing(path, std::ref(asUtf8));
    }
    if (!written) {
        showError(main, L"Failed to save file!", L"Error");
        return false;
    }
    tab = FindTabByEditor(editorWindow);
    if (tab == nullptr) return true;
    // What the tab knows of its own file is what it wrote; a copy written elsewhere changes
    // nothing of it.
    if (sameFilePath(tab->path, path)) {
        tab->fileStamp = fileStampOf(path);
        tab->bytesNotKept = false; // the file holds what the tab shows now
    }
    GUI::Scintilla(editorWindow).Send(SCI_SETSAVEPOINT);
    SetTabModified(FindTabByEditor(editorWindow), false);
    return true;
}

// A page with no file behind it (Help, History) is saved only where the user names a file.
void Tovrel::SaveTab(EditorTab *tab) {
    if (tab == nullptr || tab->isTerminal) return;
    if (tab->path.empty() || tab->isVirtual) {
        SaveTabAs(tab);
        return;
    }
    // Changes made to the file since the tab read it are never overwritten without a question.
    if (changedSinceRead(tab->fileStamp, fileStampOf(tab->path))) {
        HWND editorWindow = tab->editorWindow;
        const std::wstring question = L"The file has been changed since this tab read it (by another tab or "
                                      L"program):\n" +
                                      tab->path + L"\n\nOverwrite those changes with this tab's text?";
        if (MessageBoxW(mainWindow.GetHandle(), question.c_str(), L"Save Changes?",
                        MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        tab = FindTabByEditor(editorWindow);
        if (tab == nullptr) return;
    }
    SaveTabToFile(tab, tab->path);
}

void Tovrel::SaveTabAs(EditorTab *tab) {
    if (tab == nullptr || tab->isTerminal) return;
    HWND editorWindow = tab->editorWindow;
    std::wstring path;
    if (!askFileName(mainWindow.GetHandle(), true, path)) return;
    tab = FindTabByEditor(editorWindow);
    if (tab == nullptr) return;
    // Another tab holding that file would save its own text over this one later: it is named,
    // and goes once this document has taken its file.
    HWND otherWindow = nullptr;
    if (const EditorTab *other = TabOfFile(path); other != nullptr && other != tab) {
        const std::wstring question = saveOverOpenTabQuestion(path, NameOf(*other));
        otherWindow = other->editorWindow;
        if (MessageBoxW(mainWindow.GetHandle(), question.c_str(), L"Save Changes?", MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        tab = FindTabByEditor(editorWindow);
        if (tab == nullptr) return;
    }
    // The chosen name is the document's before the write is tried, so a failed write leaves
    // the tab modified under that name and the next Save tries it again, never the old file.
    // A page keeps its title until it is saved. The user chose to replace the file there: what
    // the tab knew of its old file is no longer its own.
    if (!tab->isVirtual) {
        // Another file never held the bytes the tab could not read.
        if (!sameFilePath(tab->path, path)) tab->bytesNotKept = false;
        tab->path = path;
        tab->title.clear(); // named by its file from now on
    }
    tab->fileStamp.reset();
    const bool saved = SaveTabToFile(tab, path);
    if (const EditorTab *other = saved ? FindTabByEditor(otherWindow) : nullptr) {
        // The active tab stays active; this one takes the place of the other when that was it.
        HWND active = activeTab >= 0 && activeTab < int(tabs.size()) ? GetActiveTab().editorWindow : nullptr;
        if (active == otherWindow) active = editorWindow;
        DiscardTab(IndexOfTab(other));
        SwitchToTab(IndexOfTab(FindTabByEditor(active)));
    }
    tab = FindTabByEditor(editorWindow);
    if (tab == nullptr) return;
    // Saved under its new name, a page becomes an ordinary document of that file.
    if (saved && tab->isVirtual) {
        tab->path = path;
        tab->fileStamp = fileStampOf(path);
        tab->isVirtual = false;
        GUI::Scintilla(tab->editorWindow).Send(SCI_SETREADONLY, 0);
    }
    UpdateTabLabel(tab);
    if (IndexOfTab(tab) == activeTab) UpdateWindowTitle();
}

void Tovrel::SaveActiveTab() {
    if (activeTab >= 0 && activeTab < int(tabs.size())) SaveTab(&GetActiveTab());
}

void Tovrel::SaveActiveTabAs() {
    if (activeTab >= 0 && activeTab < int(tabs.size())) SaveTabAs(&GetActiveTab());
}
