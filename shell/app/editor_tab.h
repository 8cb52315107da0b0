// One tab of the shell: a document tab (an editor window) or the terminal tab (a console
// window; its editor window stays hidden). Copied and moved by value when the tab list
// grows; it does not own its windows, which are destroyed explicitly when the tab closes.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "file_stamp.h"

struct EditorTab {
    HWND editorWindow = nullptr;
    HWND consoleWindow = nullptr;
    bool isTerminal = false;
    bool isVirtual = false; // no file behind it; never counts as unsaved
    bool isModified = false;
    std::wstring path;      // empty for a new document; "Terminal" for the terminal
    std::wstring title;     // what the tab holds when its file's name does not say it (a run's output)
    std::wstring encoding = L"UTF-8";
    // Some bytes of the file read have no character in `encoding`: a save over it asks first.
    bool bytesNotKept = false;
    // an untitled document's number, given when the tab is made: its name stays as the user
    // first saw it when other tabs close
    size_t number = 0;
    // the file as the tab last read or wrote it; none when the tab knows no file
    std::optional<FileStamp> fileStamp;
    int64_t inputStart = 0; // terminal: byte position where the typed input begins
    std::vector<std::string> history; // terminal: entered lines (UTF-8), oldest first
    int historyIndex = 0;
    // terminal, while a run goes: the note above the input (its bytes in the console), and the
    // lines entered meanwhile, which run in turn when it has ended
    int64_t noteStart = -1;
    int64_t noteLength = 0;
    std::vector<std::string> waiting; // UTF-8
    // terminal: the lines of an input taken at once (a paste) that wait to run, each as typed,
    // in turn; Ctrl+C lets them go with the run that goes
    std::deque<std::string> pasted; // UTF-8
};

// A tab that is there and shows a console (the terminal's).
inline bool hasConsole(const EditorTab *tab) { return tab != nullptr && tab->consoleWindow != nullptr; }
