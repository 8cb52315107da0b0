// Opening and saving files: byte-for-byte round trips in every encoding, the failures that
// must leave the file on disk and the tabs as they were, and the unsaved-changes question.
#include <atomic>
#include <cwctype>
#include <functional>
#include <optional>
#include <thread>

#include "code_pages.h"
#include "commands.h"
#include "status_texts.h"
#include "shell_test_support.h"

namespace {

// A folder of its own under the system's temporary folder, removed with what it holds.
class TempFolder {
  public:
    TempFolder() {
        wchar_t base[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, base);
        path_ = std::wstring(base) + L"kavlo-files-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(counter_++);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~TempFolder() { remove(path_); }
    std::wstring file(const std::wstring &name) const { return path_ + L"\\" + name; }
    const std::wstring &path() const { return path_; }

    static void remove(const std::wstring &folder) {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring full = folder + L"\\" + name;
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) remove(full);
                else DeleteFileW(full.c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(folder.c_str());
    }

  private:
    static inline int counter_ = 0;
    std::wstring path_;
};

void writeBytes(const std::wstring &path, const std::string &bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    if (!bytes.empty()) WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, bytes.size());
}

std::string readBytes(const std::wstring &path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(size_t(size.QuadPart), '\0');
    DWORD got = 0;
    if (!bytes.empty()) ReadFile(file, bytes.data(), DWORD(bytes.size()), &got, nullptr);
    CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

std::wstring namesIn(const std::wstring &folder) {
    std::wstring names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names += std::wstring(found.cFileName) + L" ";
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

size_t filesIn(const std::wstring &folder) {
    size_t count = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") ++count;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

constexpr int kFileNameField = 0x480, kFileNameCombo = 0x47C; // the file dialogs' name fields

class FilesTest : public ShellTest {
  protected:
    EditorTab &active() { return shell->GetActiveTab(); }
    void modifyActive(const std::wstring &text) {
        typeText(active().editorWindow, text);
        pump(*shell);
    }
    TempFolder folder;
};

struct RoundTrip {
    const char *what;
    std::string bytes;
    const wchar_t *encoding;
    std::string shown; // the editor's UTF-8 text
};

TEST_F(FilesTest, EveryEncodingRoundTripsByteForByte) {
    const std::string cafe = "caf\xC3\xA9\r\nline two\n";
    const RoundTrip cases[] = {
        {"UTF-8", cafe, L"UTF-8", cafe},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + cafe, L"UTF-8-BOM", cafe},
        {"UTF-16 LE", std::string("\xFF\xFE" "c\0a\0f\0\xE9\0\x2D\x4E", 12), L"UTF-16-LE", "caf\xC3\xA9\xE4\xB8\xAD"},
        {"UTF-16 BE", std::string("\xFE\xFF\0c\0a\0f\0\xE9\x4E\x2D", 12), L"UTF-16-BE", "caf\xC3\xA9\xE4\xB8\xAD"},
        {"ANSI", "caf\xE9 ok", L"ANSI", "caf\xC3\xA9 ok"},
        {"NUL bytes", std::string("ab\0cd\0\nend", 10), L"UTF-8", std::string("ab\0cd\0\nend", 10)},
        {"a mark alone", "\xEF\xBB\xBF", L"UTF-8-BOM", ""},
    };
    for (const RoundTrip &c : cases) {
        const std::wstring path = folder.file(L"round.txt"), copy = folder.file(L"copy.txt");
        writeBytes(path, c.bytes);
        shell->OpenFileByPath(path);
        pump(*shell);
        EXPECT_EQ(active().path, path) << c.what;
        EXPECT_EQ(active().encoding, c.encoding) << c.what;
        EXPECT_EQ(editorText(active().editorWindow), c.shown) << c.what;
        EXPECT_FALSE(active().isModified) << c.what;
        EXPECT_TRUE(shell->SaveTabToFile(&active(), copy)) << c.what;
        EXPECT_EQ(readBytes(copy), c.bytes) << c.what;
        shell->CloseActiveTab();
    }
    EXPECT_TRUE(boxes.seen().empty());
}

// A file that begins with a UTF-16 mark but is no clean UTF-16 opens as the 8-bit text it is,
// the status bar says why, and a save writes every byte back (a mark alone too).
TEST_F(FilesTest, FilesThatAreNoCleanUtf16ComeBackByteForByte) {
    const struct {
        const char *what;
        std::string bytes;
        const wchar_t *encoding;
        std::optional<StatusMessage> told;
    } cases[] = {
        {"odd length", std::string("\xFF\xFEh\0i\0!", 7), L"ANSI", notUtf16Message(L"odd.txt", true, 6)},
        {"a lone surrogate", std::string("\xFF\xFE\x00\xD8" "a\0", 6), L"ANSI", notUtf16Message(L"odd.txt", false, 2)},
        {"Latin-1 beginning with y-umlaut thorn", "\xFF\xFE" "abc", L"ANSI", notUtf16Message(L"odd.txt", true, 4)},
        {"UTF-16 BE of odd length", std::string("\xFE\xFF\0h\0", 5), L"ANSI", notUtf16Message(L"odd.txt", true, 4)},
        {"a UTF-16 mark alone", "\xFE\xFF", L"UTF-16-BE", std::nullopt},
        {"a UTF-8 mark and invalid bytes", "\xEF\xBB\xBF" "a\xFF\x80", L"UTF-8-BOM", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::wstring path = folder.file(L"odd.txt");
        writeBytes(path, c.bytes);
        shell->OpenFileByPath(path);
        pump(*shell);
        EXPECT_EQ(active().encoding, c.encoding) << c.what;
        EXPECT_EQ(shell->statusMessage, c.told.value_or(StatusMessage())) << c.what;
        command(CmdSave);
        EXPECT_EQ(readBytes(path), c.bytes) << c.what;
        shell->CloseActiveTab();
    }
    EXPECT_TRUE(boxes.seen().empty());
}

// Bytes that the ANSI page has no character for are shown as replacements: the open says so,
// and a save over the file asks first (a copy elsewhere does not).
TEST_F(FilesTest, BytesTheCodePageLacksAreToldOfBeforeASaveLosesThem) {
    wchar_t units[256];
    int lacking = -1;
    if (ansiByteTable(units))
        for (int byte = 0x80; byte < 256 && lacking < 0; ++byte)
            if (units[byte] == 0xFFFF) lacking = byte;
    if (lacking < 0) GTEST_SKIP() << "the ANSI page has a character for every byte";
    const std::wstring path = folder.file(L"lacking.txt"), copy = folder.file(L"copy.txt");
    const std::string bytes = std::string("ab") + char(lacking) + "\xE9";
    writeBytes(path, bytes);
    shell->OpenFileByPath(path);
    pump(*shell);
    EXPECT_EQ(active().encoding, L"ANSI");
    EXPECT_EQ(shell->statusMessage, bytesNotKeptMessage(L"lacking.txt", L"ANSI"));
    EXPECT_TRUE(shell->SaveTabToFile(&active(), copy));
    EXPECT_TRUE(boxes.seen().empty()) << "a copy elsewhere loses nothing of the file";
    boxes.answer({IDNO});
    command(CmdSave);
    EXPECT_EQ(readBytes(path), bytes);
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].caption, L"Save Changes?");
    boxes.answer({IDYES});
    command(CmdSave);
    EXPECT_NE(readBytes(path), bytes);
    boxes.forget();
    command(CmdSave); // the file holds what the tab shows now
    EXPECT_TRUE(boxes.seen().empty());
}

TEST_F(FilesTest, AnEmptyFileLoadsIntoTheFreshTabAndKeepsItsEncoding) {
    const std::wstring path = folder.file(L"empty.txt");
    writeBytes(path, "");
    HWND fresh = active().editorWindow;
    shell->OpenFileByPath(path);
    ASSERT_EQ(shell->tabs.size(), 1u) << "a fresh, empty, never-saved tab takes the file";
    EXPECT_EQ(active().editorWindow, fresh);
    EXPECT_EQ(active().encoding, L"UTF-8");
    EXPECT_FALSE(active().isModified);
    EXPECT_EQ(tabLabel(shell->tabControl, 0), L"empty.txt");
    modifyActive(L"x");
    const std::wstring other = folder.file(L"other.txt");
    writeBytes(other, "");
    shell->OpenFileByPath(other);
    EXPECT_EQ(shell->tabs.size(), 2u) << "a tab holding text is never reused";
}

// A loaded text is where the tab's history starts: Undo does not empty it, and Redo does not
// bring back what was typed and undone in the tab before the file came.
TEST_F(FilesTest, UndoAndRedoCannotTakeALoadedFileBack) {
    const std::wstring path = folder.file(L"loaded.txt");
    writeBytes(path, "kept text");
    modifyActive(L"x");
    command(CmdUndo);
    ASSERT_FALSE(active().isModified);
    HWND fresh = active().editorWindow;
    shell->OpenFileByPath(path);
    ASSERT_EQ(active().editorWindow, fresh) << "the empty, unmodified tab takes the file";
    for (int id : {CmdUndo, CmdRedo, CmdUndo}) {
        command(id);
        EXPECT_EQ(editorText(active().editorWindow), "kept text") << id;
        EXPECT_FALSE(active().isModified) << id;
    }
    modifyActive(L"y");
    command(CmdUndo);
    command(CmdUndo);
    EXPECT_EQ(editorText(active().editorWindow), "kept text") << "only the typing is taken back";
    EXPECT_TRUE(boxes.seen().empty());
}

TEST_F(FilesTest, AFiftyMegabyteFileRoundTrips) {
    std::string bytes;
    bytes.reserve(50u << 20);
    for (unsigned line = 0; bytes.size() < (50u << 20); ++line)
        bytes += "line " + std::to_string(line) + " \xC3\xA9\xE4\xB8\xAD some text to fill the line\r\n";
    const std::wstring path = folder.file(L"big.txt"), copy = folder.file(L"big-copy.txt");
    writeBytes(path, bytes);
    shell->OpenFileByPath(path);
    EXPECT_EQ(SendMessageW(active().editorWindow, SCI_GETTEXTLENGTH, 0, 0), LRESULT(bytes.size()));
    EXPECT_TRUE(shell->SaveTabToFile(&active(), copy));
    EXPECT_TRUE(readBytes(copy) == bytes);
}

struct OpenFailure {
    const char *what;
    std::wstring path;
    std::wstring text;
};

// A failed open changes no tab: no tab takes a path whose text it does not hold, so no later
// save can empty the file.
TEST_F(FilesTest, AFailedOpenLeavesEveryTabAsItWas) {
    const std::wstring locked = folder.file(L"locked.txt");
    writeBytes(locked, "precious");
    HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    // Larger than the editor holds: refused by its size, which is said.
    const std::wstring huge = folder.file(L"huge.txt");
    writeSparseFile(huge, 3000000000);
    const OpenFailure cases[] = {
        {"missing", folder.file(L"nothing-here.txt"), L"文件不存在！"},
        {"too large", huge, L"文件太大, 无法打开: 3000000000 字节 (最多 2147483647 字节)"},
        {"held open without sharing", locked, L"无法打开文件！"},
        {"a folder", folder.path(), L"无法打开文件！"},
        {"empty path", L"", L"文件名无效！"},
    };
    for (const OpenFailure &c : cases) {
        boxes.forget();
        shell->OpenFileByPath(c.path);
        pump(*shell);
        ASSERT_EQ(boxes.seen().size(), 1u) << c.what;
        EXPECT_EQ(boxes.seen()[0].text, c.text) << c.what;
        EXPECT_EQ(boxes.seen()[0].caption, L"错误") << c.what;
        EXPECT_EQ(shell->tabs.size(), 1u) << c.what;
        EXPECT_TRUE(active().path.empty()) << c.what;
    }
    CloseHandle(holder);
    // With a reused tab holding nothing yet, a later Ctrl+S asks for a name instead of emptying.
    boxes.forget();
    boxes.answer({IDCANCEL});
    command(CmdSave);
    EXPECT_EQ(readBytes(locked), "precious");
    EXPECT_EQ(boxCaptions(), std::vector<std::wstring>{L"Save As"});
}

TEST_F(FilesTest, ASaveIntoAVanishedFolderSaysSoAndStaysModified) {
    const std::wstring gone = folder.file(L"gone"), inGone = gone + L"\\file.txt";
    CreateDirectoryW(gone.c_str(), nullptr);
    writeBytes(inGone, "abc");
    shell->OpenFileByPath(inGone);
    modifyActive(L"x");
    TempFolder::remove(gone);
    command(CmdSave);
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text, L"Failed to save file!");
    EXPECT_TRUE(active().isModified);
    EXPECT_EQ(GetFileAttributesW(gone.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Each failed save says so, leaves the file on disk as it was and the tab modified; no
// temporary file stays behind.
TEST_F(FilesTest, ReadOnlyAndLockedTargetsStayIntact) {
    const std::wstring path = folder.file(L"kept.txt");
    writeBytes(path, "original text");
    shell->OpenFileByPath(path);
    modifyActive(L"changed ");
    struct Lock {
        const char *what;
        bool readOnly;
    } locks[] = {{"read-only", true}, {"held open without sharing", false}};
    for (const Lock &lock : locks) {
        boxes.forget();
        HANDLE holder = INVALID_HANDLE_VALUE;
        if (lock.readOnly) SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        else holder = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        command(CmdSave);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
        EXPECT_EQ(readBytes(path), "original text") << lock.what;
        EXPECT_TRUE(active().isModified) << lock.what;
        ASSERT_EQ(boxes.seen().size(), 1u) << lock.what;
        EXPECT_EQ(boxes.seen()[0].text, L"Failed to save file!") << lock.what;
        EXPECT_EQ(filesIn(folder.path()), 1u) << lock.what << ": no temporary file is left: " << wideToUtf8(namesIn(folder.path()));
    }
    boxes.forget();
    command(CmdSave);
    EXPECT_EQ(readBytes(path), "changed original text");
    EXPECT_FALSE(active().isModified);
    EXPECT_TRUE(boxes.seen().empty());
    EXPECT_EQ(filesIn(folder.path()), 1u);
}

// Run under a limit on the size of the files the process writes (the test that ctest starts
// for it), a save past the limit fails as on a full disk: the file stays as it was, the tab
// modified, and no temporary file is left.
TEST_F(FilesTest, ASaveOntoAFullDiskLeavesTheFileAsItWas) {
    wchar_t limitText[32] = L"";
    if (GetEnvironmentVariableW(L"KAVLO_FILE_SIZE_LIMIT", limitText, 32) == 0)
        GTEST_SKIP() << "needs a file-size limit on the process";
    const size_t limit = size_t(std::stoull(limitText));
    const std::wstring path = folder.file(L"full.txt");
    writeBytes(path, "what the disk held");
    shell->OpenFileByPath(path);
    const std::string more(limit + (limit >> 1), 'x');
    SendMessageW(active().editorWindow, SCI_APPENDTEXT, WPARAM(more.size()), reinterpret_cast<LPARAM>(more.data()));
    pump(*shell);
    ASSERT_TRUE(active().isModified);
    command(CmdSave);
    EXPECT_EQ(readBytes(path), "what the disk held");
    EXPECT_TRUE(active().isModified);
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].text, L"Failed to save file!");
    EXPECT_EQ(filesIn(folder.path()), 1u) << "no temporary file is left: " << wideToUtf8(namesIn(folder.path()));
}

// Characters the file's encoding cannot hold are never dropped: the user chooses UTF-8 or
// nothing is written.
TEST_F(FilesTest, AnAnsiFileThatCannotHoldTheTextOffersUtf8) {
    const std::wstring path = folder.file(L"ansi.txt");
    writeBytes(path, "caf\xE9");
    shell->OpenFileByPath(path);
    ASSERT_EQ(active().encoding, L"ANSI");
    SendMessageW(active().editorWindow, SCI_GOTOPOS, 5, 0); // after the two bytes of é
    modifyActive(std::wstring(1, wchar_t(0x4E2D)));
    boxes.answer({IDNO});
    command(CmdSave);
    EXPECT_EQ(readBytes(path), "caf\xE9");
    EXPECT_TRUE(active().isModified);
    boxes.answer({IDYES});
    command(CmdSave);
    EXPECT_EQ(readBytes(path), "caf\xC3\xA9\xE4\xB8\xAD");
    EXPECT_EQ(active().encoding, L"UTF-8");
    EXPECT_FALSE(active().isModified);
    ASSERT_EQ(boxes.seen().size(), 2u);
    EXPECT_EQ(boxes.seen()[0].text,
              L"Some characters of this file cannot be written in ANSI. Save it as UTF-8 instead?\n\n" +
                  path);
}

TEST_F(FilesTest, SaveAsWritesWhereTheDialogSaysAndNamesTheTab) {
    modifyActive(L"hello");
    const std::wstring path = folder.file(L"named.txt");
    boxes.fill(kFileNameField, path);
    boxes.fill(kFileNameCombo, path);
    command(CmdSave);
    EXPECT_EQ(readBytes(path), "hello");
    EXPECT_EQ(active().path, path);
    EXPECT_FALSE(active().isModified);
    EXPECT_EQ(tabLabel(shell->tabControl, 0), L"named.txt");
    EXPECT_EQ(boxCaptions(), std::vector<std::wstring>{L"Save As"});
}

// A Save As whose write fails keeps the chosen name, so the next Save cannot reach the file
// the tab came from.
TEST_F(FilesTest, AFailedSaveAsKeepsTheChosenName) {
    const std::wstring from = folder.file(L"from.txt"), chosen = folder.file(L"chosen.txt");
    writeBytes(from, "from");
    writeBytes(chosen, "chosen");
    SetFileAttributesW(chosen.c_str(), FILE_ATTRIBUTE_READONLY);
    shell->OpenFileByPath(from);
    modifyActive(L"new ");
    boxes.fill(kFileNameField, chosen);
    boxes.fill(kFileNameCombo, chosen);
    boxes.answer({IDOK, IDYES}); // the dialog, then its question whether to replace the file
    command(CmdSaveAs);
    EXPECT_EQ(active().path, chosen);
    EXPECT_TRUE(active().isModified);
    ASSERT_FALSE(boxes.seen().empty());
    EXPECT_EQ(boxes.seen().back().text, L"Failed to save file!");
    boxes.forget();
    command(CmdSave);
    SetFileAttributesW(chosen.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readBytes(from), "from");
    EXPECT_EQ(readBytes(chosen), "chosen");
    EXPECT_TRUE(active().isModified);
}

// Without a properties file a new editor writes in Consolas 12 with Georgia comments, and its
// line-number margin is as wide as its own line count needs, at every count.
TEST_F(FilesTest, EditorFontsAndTheLineNumberMargin) {
    HWND editor = active().editorWindow;
    if (GetFileAttributesW(L"editor.properties") == INVALID_FILE_ATTRIBUTES) {
        auto face = [&](int style) {
            char name[256] = "";
            SendMessageW(editor, SCI_STYLEGETFONT, WPARAM(style), reinterpret_cast<LPARAM>(name));
            return std::string(name);
        };
        EXPECT_EQ(face(STYLE_DEFAULT), "Consolas");
        EXPECT_EQ(face(STYLE_LINENUMBER), "Consolas");
        EXPECT_EQ(face(1), "Georgia");
    }
    auto marginWithLines = [&](int lines) {
        SendMessageW(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(std::string(size_t(lines - 1), '\n').c_str()));
        pump(*shell);
        return int(SendMessageW(editor, SCI_GETMARGINWIDTHN, 0, 0));
    };
    const struct {
        int lines, width;
    } growth[] = {{9, 30}, {10, 32}, {99, 32}, {100, 44}, {999, 44}, {1000, 56}, {1050, 56}, {12, 32}};
    for (const auto &step : growth) EXPECT_EQ(marginWithLines(step.lines), step.width) << step.lines << " lines";
    command(CmdViewLineNumbers);
    EXPECT_EQ(marginWithLines(100), 0);
    command(CmdViewLineNumbers);
    EXPECT_EQ(SendMessageW(editor, SCI_GETMARGINWIDTHN, 0, 0), 44);
}

void putOnClipboard(HWND owner, const std::wstring &text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto *units = static_cast<wchar_t *>(GlobalLock(memory));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, units);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// A document keeps the line ends of the file it came from: a line typed with Enter and lines
// pasted (the clipboard's end with CR LF) end as the file's lines end. A new document's end
// with CR LF.
TEST_F(FilesTest, TypedAndPastedLinesEndAsTheFilesLinesEnd) {
    struct Case {
        const char *what;
        std::string file;   // empty: a new document, "alpha" typed into it
        std::string saved;
    };
    const Case cases[] = {
        {"LF", "alpha\n", "alpha\nbeta\none\ntwo\n"},
        {"CR LF", "alpha\r\n", "alpha\r\nbeta\r\none\r\ntwo\r\n"},
        {"CR", "alpha\r", "alpha\rbeta\rone\rtwo\r"},
        {"mostly LF", "alpha\nx\r\ny\n", "alpha\nbeta\none\ntwo\nx\r\ny\n"},
        {"a new document", "", "alpha\r\nbeta\r\none\r\ntwo"},
    };
    putOnClipboard(main(), L"one\r\ntwo");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = folder.file(L"lines.txt"), copy = folder.file(L"lines-saved.txt");
        if (c.file.empty()) {
            command(CmdNew);
            modifyActive(L"alpha");
        } else {
            writeBytes(path, c.file);
            shell->OpenFileByPath(path);
        }
        HWND editor = active().editorWindow;
        pressKey(editor, VK_END);
        pressKey(editor, VK_RETURN);
        typeText(editor, L"beta");
        pressKey(editor, VK_RETURN);
        SendMessageW(editor, SCI_PASTE, 0, 0);
        pump(*shell);
        ASSERT_TRUE(shell->SaveTabToFile(&active(), copy));
        EXPECT_EQ(readBytes(copy), c.saved);
        boxes.answer({IDNO});
        shell->CloseActiveTab();
        boxes.forget();
    }
}

// New keeps the modified tab as it was and opens another, asking nothing. Opening a file into a
// modified tab opens a new tab instead.
TEST_F(FilesTest, ModifiedTabsStayAsTheyAre) {
    modifyActive(L"draft");
    command(CmdNew);
    ASSERT_EQ(shell->tabs.size(), 2u);
    EXPECT_TRUE(shell->tabs[0].isModified);
    EXPECT_EQ(editorText(shell->tabs[0].editorWindow), "draft");
    EXPECT_TRUE(boxes.seen().empty());

    const std::wstring path = folder.file(L"other.txt");
    writeBytes(path, "other");
    shell->SwitchToTab(0);
    shell->OpenFileByPath(path);
    EXPECT_EQ(shell->tabs.size(), 3u);
    EXPECT_EQ(editorText(shell->tabs[0].editorWindow), "draft");
}

// A close request that arrives while a question is open does not stack a second question.
TEST_F(FilesTest, OneQuestionAtATime) {
    modifyActive(L"draft");
    PostMessageW(main(), WM_CLOSE, 0, 0);
    boxes.answer({IDCANCEL});
    command(CmdClose);
    EXPECT_EQ(boxes.seen().size(), 1u);
    EXPECT_TRUE(IsWindow(main()));
}

// A file open already is shown in its tab, however its name is given and whichever road opens
// it: a second tab of the file would save over the first one's edits.
TEST_F(FilesTest, AFileOpenAlreadyShowsItsTab) {
    const std::wstring path = folder.file(L"twice.txt");
    writeBytes(path, "AAA");
    shell->OpenFileByPath(path);
    HWND first = active().editorWindow;
    modifyActive(L"x");
    std::wstring shouted = path;
    for (wchar_t &unit : shouted) unit = unit == L'\\' ? L'/' : wchar_t(towupper(unit));
    const struct {
        const char *road;
        std::function<void()> open;
    } roads[] = {
        {"by its path", [&] { shell->OpenFileByPath(path); }},
        {"by another spelling of it", [&] { shell->OpenFileByPath(shouted); }},
        {"through the open dialog",
         [&] {
             boxes.fill(kFileNameField, path);
             boxes.fill(kFileNameCombo, path);
             command(CmdOpen);
         }},
    };
    for (const auto &road : roads) {
        shell->NewTab();
        road.open();
        pump(*shell);
        EXPECT_EQ(active().editorWindow, first) << road.road;
        EXPECT_EQ(editorText(first), "xAAA") << road.road << ": the edit is kept";
        EXPECT_TRUE(active().isModified) << road.road;
        shell->CloseTabAt(&shell->tabs.back()); // the empty tab made for the next road
    }
    EXPECT_EQ(shell->tabs.size(), 1u);
}

// A save never silently overwrites changes made to the file after the tab read it: by another
// program, or by another tab of the same file. No keeps the file and the tab modified; Yes
// overwrites, and the tab's own later saves ask nothing.
TEST_F(FilesTest, ASaveAsksBeforeOverwritingChangesMadeSinceTheTabReadTheFile) {
    const std::wstring path = folder.file(L"shared.txt");
    const struct {
        const char *how;
        std::function<void()> change; // leaves the tab of the file active
    } changes[] = {
        {"another program wrote it", [&] { writeBytes(path, "BBB"); }},
        // a Save As of another tab onto the file asks first (below); the file replaced anew, as
        // another program or a second window of the program does, is what the tab then finds
        {"the file was replaced",
         [&] {
             const std::wstring written = folder.file(L"written.txt");
             writeBytes(written, "BBB");
             ASSERT_TRUE(MoveFileExW(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
         }},
    };
    for (const auto &c : changes) {
        writeBytes(path, "start");
        shell->OpenFileByPath(path);
        modifyActive(L"A");
        c.change();
        ASSERT_EQ(readBytes(path), "BBB") << c.how;
        boxes.forget();
        boxes.answer({IDNO});
        command(CmdSave);
        EXPECT_EQ(readBytes(path), "BBB") << c.how << ": kept";
        EXPECT_TRUE(active().isModified) << c.how;
        ASSERT_EQ(boxes.seen().size(), 1u) << c.how;
        EXPECT_EQ(boxes.seen()[0].caption, L"Save Changes?");
        EXPECT_NE(boxes.seen()[0].text.find(path), std::wstring::npos) << c.how;
        boxes.answer({IDYES});
        command(CmdSave);
        EXPECT_EQ(readBytes(path), "Astart") << c.how;
        EXPECT_FALSE(active().isModified) << c.how;
        boxes.forget();
        modifyActive(L"C");
        command(CmdSave);
        EXPECT_EQ(readBytes(path), "ACstart") << c.how;
        EXPECT_TRUE(boxes.seen().empty()) << c.how << ": its own save changed nothing behind it";
        while (!shell->tabs.empty()) shell->CloseTabAt(&shell->tabs.back()); // nothing unsaved: no question
        EXPECT_TRUE(boxes.seen().empty()) << c.how;
    }
}

// A Save As onto the file of another tab names that tab in a question first: No writes nothing
// and keeps both tabs; Yes writes the file, and the other tab goes, so that no two tabs of one
// file are left to save over each other.
TEST_F(FilesTest, SaveAsOntoTheFileOfAnotherTabNamesThatTab) {
    const std::wstring path = folder.file(L"taken.txt");
    writeBytes(path, "old");
    shell->OpenFileByPath(path);
    modifyActive(L"A");
    HWND other = active().editorWindow;
    shell->NewTab();
    modifyActive(L"new");
    HWND saved = active().editorWindow;
    for (int answer : {IDNO, IDYES}) {
        boxes.forget();
        boxes.fill(kFileNameField, path);
        boxes.fill(kFileNameCombo, path);
        boxes.answer({IDOK, IDYES, answer}); // the dialog, its question whether to replace the file, ours
        command(CmdSaveAs);
        ASSERT_FALSE(boxes.seen().empty());
        const SeenBox question = boxes.seen().back();
        EXPECT_EQ(question.caption, L"Save Changes?");
        EXPECT_NE(question.text.find(path + L"\nis open in the tab \"taken.txt\", which has unsaved changes."),
                  std::wstring::npos)
            << wideToUtf8(question.text);
        if (answer == IDNO) {
            EXPECT_EQ(readBytes(path), "old");
            EXPECT_EQ(shell->tabs.size(), 2u);
            EXPECT_TRUE(shell->FindTabByEditor(other)->isModified);
            EXPECT_TRUE(active().path.empty()) << "not named after a file it did not take";
            EXPECT_EQ(tabLabel(shell->tabControl, 1), L"Untitled 2 *");
        }
    }
    EXPECT_EQ(readBytes(path), "new");
    ASSERT_EQ(shell->tabs.size(), 1u);
    EXPECT_EQ(shell->FindTabByEditor(other), nullptr);
    EXPECT_EQ(active().editorWindow, saved);
    EXPECT_EQ(active().path, path);
    EXPECT_FALSE(active().isModified);
    EXPECT_EQ(tabLabel(shell->tabControl, 0), L"taken.txt");
    EXPECT_EQ(windowText(main()), L"taken.txt Kavlo");
}

// Back at the text last saved (or loaded) the document is unmodified again, also after an undo
// step of two changes; Close then asks nothing.
TEST_F(FilesTest, UndoingBackToTheSavedTextLeavesTheDocumentUnmodified) {
    const std::wstring path = folder.file(L"saved.txt");
    writeBytes(path, "saved text");
    shell->OpenFileByPath(path);
    HWND editor = active().editorWindow;
    auto state = [&] { return std::make_pair(active().isModified, windowText(main())); };
    const auto unmodified = std::make_pair(false, std::wstring(L"saved.txt Kavlo"));
    const auto modified = std::make_pair(true, std::wstring(L"*saved.txt Kavlo"));

    modifyActive(L"x");
    EXPECT_EQ(state(), modified);
    command(CmdUndo);
    EXPECT_EQ(state(), unmodified) << "one typed letter undone";
    SendMessageW(editor, SCI_SETSEL, 0, 5);
    modifyActive(L"y"); // a selection typed over: one step of two changes
    EXPECT_EQ(state(), modified);
    command(CmdUndo);
    EXPECT_EQ(state(), unmodified) << "a step of two changes undone";

    modifyActive(L"z");
    command(CmdSave);
    EXPECT_EQ(state(), unmodified);
    modifyActive(L"w");
    command(CmdUndo);
    EXPECT_EQ(state(), unmodified) << "back at the text saved";
    command(CmdUndo);
    EXPECT_EQ(state(), modified) << "back past it: not the saved text";
    command(CmdRedo);
    EXPECT_EQ(state(), unmodified);
    EXPECT_EQ(tabLabel(shell->tabControl, 0), L"saved.txt");

    command(CmdClose);
    EXPECT_TRUE(shell->tabs.empty());
    EXPECT_TRUE(boxes.seen().empty()) << "nothing to save: no question";
}

// A file that takes more than a moment to open says how far it got in the status bar, and the
// window paints meanwhile; the note goes when the file is open.
TEST_F(FilesTest, ALongOpenSaysHowFarItGotAndTheWindowPaints) {
    const std::wstring path = folder.file(L"big.txt");
    std::string bytes;
    const std::string line = "a line of some length with caf\xC3\xA9 in it, to fill sixty-four megabytes\r\n";
    bytes.reserve(size_t(64) << 20);
    while (bytes.size() + line.size() <= (size_t(64) << 20)) bytes += line;
    writeBytes(path, bytes);

    static std::atomic<int> paints{0};
    paints = 0;
    const HHOOK hook = SetWindowsHookExW(
        WH_GETMESSAGE,
        [](int code, WPARAM removed, LPARAM message) -> LRESULT {
            if (code == HC_ACTION && removed == PM_REMOVE &&
                reinterpret_cast<const MSG *>(message)->message == WM_PAINT)
                ++paints;
            return CallNextHookEx(nullptr, code, removed, message);
        },
        nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    std::atomic<bool> opening{true};
    std::vector<std::wstring> notes;
    HWND bar = shell->statusBar, window = main();
    std::thread watcher([&] {
        while (opening) {
            // The window is covered and shown again, as often as a user might move another one over it.
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
            wchar_t text[512] = L"";
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(bar, SB_GETTEXTW, 2, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                                    2000, &result) &&
                std::wstring(text).find(L"Opening") != std::wstring::npos &&
                (notes.empty() || notes.back() != text))
                notes.push_back(text);
            Sleep(20);
        }
    });
    shell->OpenFileByPath(path);
    opening = false;
    watcher.join();
    UnhookWindowsHookEx(hook);

    EXPECT_EQ(size_t(SendMessageW(active().editorWindow, SCI_GETTEXTLENGTH, 0, 0)), bytes.size());
    ASSERT_FALSE(notes.empty()) << "no note while the file opened";
    for (const std::wstring &note : notes) {
        const size_t at = note.find(L"Opening big.txt: ");
        ASSERT_NE(at, std::wstring::npos) << wideToUtf8(note);
        const std::wstring rest = note.substr(at);
        EXPECT_NE(rest.find(L" of 64 MB "), std::wstring::npos) << wideToUtf8(note);
        EXPECT_TRUE(rest.ends_with(L"MB read") || rest.ends_with(L"MB loaded")) << wideToUtf8(note);
    }
    EXPECT_GT(paints.load(), 0) << "the window painted while the file opened";
    EXPECT_EQ(statusPart(shell->statusBar, 2), L"big.txt") << "the note goes with the open";
    EXPECT_TRUE(boxes.seen().empty());
}

} // namespace
