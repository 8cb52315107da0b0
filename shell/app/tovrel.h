// Tovrel, the application object: one instance, built by the entry point on its stack, owns
// every window of the program, the list of tabs, the layout sizes, the terminal state and the
// one Calculator through which every terminal line reaches the engine. The windows are
// touched on the user-interface thread only; the lines and scripts of the terminal run on the
// run worker (background_run.h), one at a time while the window waits for its end, and the
// browser of the LaTeX preview is started from a thread of its own.
//
// The members are implemented by topic in shell/app (the file names follow the groups
// below). Tests drive the object through its members, so they are public.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "Calculator.h"
#include "background_run.h"
#include "script_files.h"
#include "editor_lexer.h"
#include "editor_tab.h"
#include "gui_window.h"
#include "properties_file.h"
#include "status_texts.h"
#include "tab_keys.h"
#include "tab_names.h"
#include "terminal_answer.h"


class Tovrel;
// Posted to the main window by the LaTeX preview's helpers (wParam: the preview's generation):
// the browser start ended (lParam: started), and the page asked to close.
constexpr UINT kLatexShownMessage = WM_APP + 0x39;
constexpr UINT kLatexCloseMessage = WM_APP + 0x3A;
constexpr UINT kLatexProgressMessage = WM_APP + 0x3C;
// Posted when a run ended with lines waiting in the terminal: the next one runs.
constexpr UINT kRunWaitingMessage = WM_APP + 0x3B;
// Posted by a run's finish step that tells its end in a box: the box comes after the end.
constexpr UINT kRunBoxMessage = WM_APP + 0x3D;
// The main window's timer that shows the terminal's note of a run that takes a while.
constexpr UINT_PTR kRunNoteTimer = 0x52;
// The timer that shows a script run's output in the terminal as it comes.
constexpr UINT_PTR kOutputStreamTimer = 0x53;
// The timer that runs the next pasted line once the keys and clicks that wait were taken.
constexpr UINT_PTR kPastedLineTimer = 0x54;
// A built-in terminal command: the words after the command word and the terminal's tab.
using TerminalCommand = std::function<void(const std::vector<std::wstring> &, EditorTab *)>;

class Tovrel {
  public:
    Tovrel();
    ~Tovrel();
    Tovrel(const Tovrel &) = delete;
    Tovrel &operator=(const Tovrel &) = delete;

    // ---- start-up, message loop, libraries (startup.cpp) ----
    bool Initialize(HINSTANCE instance, int showCommand);
    void RunMessageLoop();
    // One message of the loop: accelerators first, then the Find and Replace dialogs, then
    // translation and dispatch.
    void ProcessLoopMessage(MSG &message);
    bool IsOwnTextField(HWND window) const;
    bool LoadLexilla();
    bool LoadScintilla();

    // ---- main window procedure and command table (window_proc.cpp) ----
    static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id);
    LRESULT OnNotify(const NMHDR *header);
    void OnKeyDown(WPARAM key);
    void OnSysKeyDown(WPARAM key);
    void Exit();
    void ShowAbout();
    // Where the user types, back from a box or another window (`left`: the window the focus
    // left for the main window).
    void FocusTypingWindow(HWND left = nullptr);

    // ---- layout and splitters (layout.cpp) ----
    void UpdateLayout(bool full, int width, int height);
    LRESULT OnSize(WPARAM sizeType, LPARAM packedSize);
    static LRESULT CALLBACK SplitterWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void DrawSplitterLine(const Rect &r);
    void RelayoutClient(); // the layout for the main window's current client size

    // ---- tabs and documents (tabs.cpp) ----
    void NewTab();
    void SwitchToTab(int index);
    void CloseTabAt(EditorTab *tab);
    void CloseActiveTab();
    void CloseAllTabs();
    void CloseOtherTabs();
    void CloseMenuTab();
    void ShowNoDocument(); // after the last tab closed
    void StepTab(TabStep step); // Ctrl+Tab and its kin: the next or the previous tab, round
    EditorTab &GetActiveTab();
    HWND GetActiveEditor();
    void UpdateTabLabel(EditorTab *tab);
    void SetTabLabel(int index, std::wstring text);
    void ResizeActiveTab();
    bool HasUnsavedTabs() const;
    std::vector<TabName> UnsavedTabNames() const; // of the modified document tabs, in tab order
    bool SaveAllTabs();
    int IndexOfTab(const EditorTab *tab) const;
    EditorTab *FindTabByEditor(HWND window);
    TabName NameOf(const EditorTab &tab) const; // what its label, the title and the status bar call it
    void SetTabModified(EditorTab *tab, bool modified);
    void OnEditorNotify(int index, const NMHDR *header);
    // True when the point lies on a tab (the menu then opened for it, if there is a menu).
    bool ShowTabMenu(POINT screenPoint);
    void DiscardTab(int index); // no question: windows destroyed, item and entry removed
    static LRESULT CALLBACK tabControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                   UINT_PTR id, DWORD_PTR reference);

    // ---- the console input guard (console_guard.cpp) ----
    static LRESULT CALLBACK terminalSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                 UINT_PTR id, DWORD_PTR reference);
    void OnConsoleNotify(EditorTab *tab, const NMHDR *header);
    void ShowConsoleMenu(EditorTab *tab, LPARAM screenPoint);

    // ---- menus, toolbar, status bar and title (chrome.cpp) ----
    void CreateMenus();
    void CreateToolbar(HWND parent, HINSTANCE instance);
    void CreateStatusBar(HWND parent);
    void LayoutStatusParts();
    void UpdateStatusBar();
    void UpdateStatusParts(); // the three parts, under a message the bar tells
    // A message told once across the bar, until the user moves on (ClearStatusMessage).
    void ShowStatusMessage(const StatusMessage &message);
    void ClearStatusMessage();
    void ShowStatusMessageForm();
    void SetStatusSimple(bool simple);
    void UpdateWindowTitle();
    void CheckViewItem(int id, bool checked);

    // ---- edit and view commands (edit_view.cpp) ----
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    void SelectAll();
    void ShowToolbar(bool show);
    void ToggleToolbar();
    void ShowLineNumbers(bool show);
    void ToggleLineNumbers();
    void ToggleWrap();
    void ToggleDirectoryTree();

    // ---- editor configuration (editor_config.cpp) ----
    void PreloadLexilla();
    void LoadProperties();
    FontSpec GetFontProperty(const std::wstring &key, const std::wstring &face, int size);
    void ConfigureEditor(HWND window);
    void SetupLexer(HWND window);
    void UpdateLineNumberMargin(HWND window);
    HFONT CreatePointFont(const FontSpec &spec); // fixed pitch, ClearType, at the screen's DPI
    // The face itself when it is an installed fixed-pitch face, else an installed one that is
    // (fixed_font.cpp).
    std::wstring FixedPitchFace(const std::wstring &wanted);

    // ---- panes and the command bar (panes.cpp) ----
    void CreateDirectoryTree(HINSTANCE instance, HWND parent);
    void CreateOutputPane(HINSTANCE instance, HWND parent);
    void CreateSidePane();
    void CreateCommandBar(HWND parent);
    void ShowCommandBar(bool show);
    void ToggleCommandBar(); // F10 and the menu: the user's choice, kept for the documents
    void WantCommandBar(bool wanted); // the user's choice, checked in the View menu
    void LayoutCommandBar();
    // The bar on a tab switch: hidden on the terminal, as the user wants it on a document.
    void FitCommandBarToTab(const EditorTab &tab);
    int CommandBarHeight() const;
    int CommandBarStrip() const; // the bar's height while it is shown, else 0

    // ---- the terminal tab (terminal.cpp) ----
    void OpenTerminal();
    // Keeps what the closing terminal showed and its history, for the next OpenTerminal.
    void KeepTerminalSession(EditorTab &tab);
    void AppendTerminalOutput(EditorTab *tab, const std::wstring &text);
    // The same for text that is UTF-8 already, as the console's document is (bytes that are not
    // well-formed UTF-8 are written as the codec's lenient reading shows them).
    void AppendTerminalUtf8(EditorTab *tab, std::string text);
    // The typed input, the console's UTF-8 as it holds it (up to a NUL).
    std::string GetTerminalInput(EditorTab *tab);
    void OnTerminalEnter(EditorTab *tab);
    // After a paste into the console's input (the pasted text at [from, to), console positions):
    // the lines it ended run, as if entered; what follows stays the input.
    void EnterPastedLines(HWND console, int64_t from, int64_t to);
    void HistoryPrevious(EditorTab *tab);
    void HistoryNext(EditorTab *tab);
    void ReplaceTerminalInput(EditorTab *tab, const std::string &text); // UTF-8
    // A line end and the current prompt in the terminal's console (nothing for another tab).
    void ShowTerminalPrompt(EditorTab *tab);
    EditorTab *FindTabByConsole(HWND console);
    HWND GetActiveTextWindow();

    // ---- terminal line processing (terminal_lines.cpp) ----
    // A trimmed typed line in UTF-8, moved along: a terminal command, or ProcessTerminalInput.
    void ExecuteTerminalLine(std::string line, EditorTab *tab);
    // The script mode, or the calculator, for a line that is no terminal command.
    void ProcessTerminalInput(std::string line, EditorTab *tab, const std::wstring &promptAtEntry);
    // Hands one UTF-8 line to the calculator off the window's thread; `show` then gets the
    // terminal's tab (found again by its console) and the line's one answer, in UTF-8, made ready
    // there (a long one cut, its whole copy written). False while another run goes.
    bool StartCalculatorLine(std::string line, EditorTab *tab,
                             std::function<void(EditorTab *, ReadyAnswer)> show);
    // The answer (cut past a length the console cannot take in), then "Stopped." after a stop,
    // the note when there is one, and the prompt in force in place of the interpreter's own.
    void ShowCalculatorAnswer(EditorTab *tab, ReadyAnswer answer, std::string_view note = {});

    // ---- what the console holds (console_output.cpp) ----
    // Bytes put into the console at `at` (output: before the input start), the note, the input
    // start, the caret and the selection behind them moved along.
    void InsertIntoConsole(EditorTab *tab, int64_t at, const std::string &bytes);
    // Output put before the run's note and the typed input: a run's output as it comes.
    void InsertConsoleOutput(EditorTab *tab, std::string bytes);
    // After anything is written: the oldest lines past the scrollback's bound go, and nothing
    // written is kept for an undo.
    void SettleConsole(EditorTab *tab);
    // What the console shows of an output from byte `shown` on: whole, or cut with the note of
    // its whole copy, which `keepWhole` keeps (giving its number) only then.
    std::string ConsoleRest(std::string_view output, size_t shown, const std::function<unsigned()> &keepWhole);
    // A file of it, written by the calling thread (any): its path, empty when none could be written.
    static std::wstring WrittenWholeCopy(std::string_view text);
    unsigned KeepWholeFile(std::wstring path); // the file is the copy, removed when dropped
    void ForgetWholeAnswers();
    // The double-click on a cut's note: its whole copy in a read-only tab. False off a note.
    bool OpenWholeAnswerAt(EditorTab *tab, POINT client);
    void StartOutputStream(EditorTab *tab, std::shared_ptr<CaptureSink> sink, std::wstring path);
    void OnOutputStreamTimer();
    size_t EndOutputStream(); // the bytes of the output it showed

    // ---- the terminal's own commands (terminal_commands.cpp) ----
    void RegisterTerminalCommands();
    void TerminalPwd(const std::vector<std::wstring> &arguments, EditorTab *tab);
    void TerminalCd(const std::vector<std::wstring> &arguments, EditorTab *tab);
    void TerminalDir(const std::vector<std::wstring> &arguments, EditorTab *tab); // dir and ls
    void TerminalOpen(const std::vector<std::wstring> &arguments, EditorTab *tab);
    void TerminalCls(const std::vector<std::wstring> &arguments, EditorTab *tab);
    void TerminalExit(const std::vector<std::wstring> &arguments, EditorTab *tab);
    void TerminalHelp(const std::vector<std::wstring> &arguments, EditorTab *tab);
    void TerminalKavlo(const std::vector<std::wstring> &arguments, EditorTab *tab);
    void ShowDirectory(EditorTab *tab, const std::wstring &pattern, bool recursive);

    // ---- path completion in the console (terminal_completion.cpp) ----
    void CompleteTerminalPath(EditorTab *tab);
    std::wstring FormatInColumns(const std::vector<std::wstring> &items, int columns);

    // ---- tools that run on the active document (result_tabs.cpp, euler_tool.cpp) ----
    // False when the run is not to go on: Cancel, or a Yes whose save left the tab modified.
    bool ConfirmRunOfActiveTab(const std::wstring &question);
    std::optional<std::string> ActiveDocumentText();
    // A read-only tab of the result; `title` names it when the path's file name does not.
    void ShowResultTab(const std::string &text, const std::wstring &path, bool isVirtual,
                       const std::wstring &title = {});
    void RunEulerCircuit();

    // ---- the command bar's commands and history (command_bar.cpp) ----
    void ExecuteCommandLine(const std::wstring &line);
    void AddCommandHistory(const std::wstring &line);
    void CommandHistoryPrevious();
    void CommandHistoryNext();
    void CommandReplaceAll(const std::wstring &argument);
    void ShowCommandHelp();
    void CommandLineNumbers(const std::wstring &argument);
    void CommandWrap(const std::wstring &argument);

    // ---- the directory tree (directory_tree.cpp) ----
    void SetTreeRoot(const std::wstring &path);
    void RefreshDirectoryTree(const std::wstring &root);
    void ExpandTreeItem(HTREEITEM item);
    bool IsTreeItemLoaded(HTREEITEM item);
    std::wstring ParentDirectory(const std::wstring &path);
    bool IsDriveRoot(const std::wstring &path);
    void OnTreeNotify(const NMHDR *header);
    HMENU CreateTreeMenu(); // the context menu, owned by the caller
    void ShowTreeMenu(LPARAM screenPoint);
    void OnTreeCommand(int id);

    // ---- the script runner (script_runner.cpp) ----
    // Runs the terminal's collected script; its output, closed by the prompt in force, goes to
    // that terminal's console.
    void RunKscriptBuffer(EditorTab *tab, std::string source);
    // Runs the source off the window's thread; its printed output shows in the tab's console as
    // it comes, the rest of it and how the run ended at its end, closed by the prompt in force.
    // With `file`, the run reads that file first and runs it in place of `source`.
    void RunKscriptCaptured(EditorTab *tab, std::string source, std::optional<std::wstring> file = std::nullopt);
    void RunByKscript();

    // ---- computations off the window's thread (runs.cpp) ----
    bool RunBusy() const;
    // False while another run is going; `finish` runs on the window's thread afterwards.
    bool StartRun(std::function<void()> job, std::function<void()> finish);
    void StopRun();
    bool StopRunOnCopy(); // true when Ctrl+C stopped a run instead of copying
    bool StopRunAndWait(); // false when the run did not end in time
    void OnRunFinished();
    void ShowRunBusy(bool busy);
    void AppendKeepingTypedInput(HWND console, const std::function<void(EditorTab *)> &show);
    // A box that tells how a run ended, shown once the run's end is complete: a line that waited
    // for the run goes on while the box is up, not once it is closed.
    void TellAfterRun(std::wstring text, std::wstring caption, UINT flags);
    void ShowRunBox(); // for kRunBoxMessage

    // ---- what the window shows while a run goes (run_notes.cpp) ----
    EditorTab *TerminalTab(); // the terminal's tab, or none
    void OnRunStarted();
    void OnRunNoteTimer();
    void OnRunEnding(); // before a run's finish step
    void OnRunEnded();  // after it
    void ShowRunNote(EditorTab *tab);
    void HideRunNote(EditorTab *tab);
    void WaitWithLine(EditorTab *tab);
    void RunWaitingLine();
    void ContinueWaitingLines(EditorTab *tab); // the next waiting or pasted line, when the window is free
    // Ctrl+C and Ctrl+Break: the run stops and the pasted lines go; false when neither was there.
    bool StopTerminalRun();
    std::wstring runNoteProgress; // what the note shows of the computation's progress

    // ---- opening and saving files (files.cpp; the question and New in tabs.cpp) ----
    void NewFile();
    void OpenFileDialog();
    void OpenFileByPath(const std::wstring &path);
    EditorTab *TabForLoading();
    EditorTab *TabOfFile(const std::wstring &path); // the document tab of that file, or none
    // Reads the file whole and loads it into a tab; on failure it says so and no tab changes.
    bool LoadFileIntoTab(const std::wstring &path, bool dialogForm);
    // The status bar's note of a long open (empty: none), shown at once; the window's pending
    // paints are done meanwhile, and nothing else.
    void ShowOpenProgress(const std::wstring &note);
    bool PromptSaveChanges(EditorTab *tab);
    bool SaveTabToFile(EditorTab *tab, const std::wstring &path);
    // True when the write may go on: asked first when the path is the file whose bytes the tab
    // could not all read.
    bool ConfirmSaveOverUnkeptBytes(EditorTab *tab, const std::wstring &path);
    void SaveTab(EditorTab *tab);
    void SaveTabAs(EditorTab *tab);
    void SaveActiveTab();
    void SaveActiveTabAs();

    // ---- find and replace (find_replace.cpp) ----
    bool HasActiveEditor(); // a document tab is active and has its editor
    void OpenSearchDialog(bool replace);
    void ShowFindDialog();
    void ShowReplaceDialog();
    bool SearchText(HWND window, const std::wstring &text, bool up);
    void FindNext();
    void FindPrevious();
    void ReplaceOne();
    void ReplaceAll();
    int64_t ReplaceEveryMatch(EditorTab &tab);

    // ---- the Go To dialog (goto_dialog.cpp) and the help and history pages (virtual_pages.cpp) ----
    void ShowGotoDialog();
    void GotoLineColumn(HWND window, int line, int column);
    bool TabHasText(const EditorTab &tab);
    void ShowVirtualDocument(EditorTab *tab, const std::wstring &title, const std::wstring &text);
    void ShowPage(const std::wstring &title, const std::wstring &text, bool help);
    void ShowHelpPage();
    void ShowHistoryPage();

    // ---- the LaTeX preview (latex_preview.cpp) ----
    // The TeX command: the selection, or the whole document, in a browser page of the bridge.
    void ShowLatexPreview();
    // Everything before the browser: the text, a new bridge window with its bindings and file
    // handler, and the empty folder it serves. False when the command stops (it said why).
    bool OpenLatexWindow();
    // The preview's bridge window and its folder go; nothing when there is none.
    void CloseLatexWindow();
    bool LatexPreviewStarting() const { return latexLauncher.joinable(); }
    void OnLatexShown(WPARAM generation, LPARAM shown);
    void OnLatexProgress(WPARAM generation); // no browser was found: the system's handler is asked
    void SetLatexStatus(const std::wstring &text);
    void OnLatexCloseRequest(WPARAM generation);

    // ---- members, in declaration order ----
    GUI::Window mainWindow;
    GUI::ScintillaPrimitive editor; // the active document editor; none for the terminal
    HWND activeEditor = nullptr;
    HWND tabControl = nullptr;
    std::vector<EditorTab> tabs;
    int activeTab = -1;
    HWND statusBar = nullptr;
    HWND toolbar = nullptr;
    int toolbarHeight = 0;
    HMODULE lexillaModule = nullptr;
    CreateLexerFn createLexer = nullptr;
    GetLexerCountFn getLexerCount = nullptr;
    GetLexerNameFn getLexerName = nullptr;
    HMENU menuBar = nullptr;
    HMENU tabMenu = nullptr;
    int menuTab = -1;
    HACCEL accelerators = nullptr;
    std::map<std::wstring, FontSpec> fontProperties;
    HWND findDialog = nullptr, replaceDialog = nullptr;
    std::wstring findText, replaceText;
    bool matchCase = false, wholeWord = false, wrapAround = true, searchUp = false;
    bool showToolbar = true, showLineNumbers = true, wrapLines = true;
    std::string latexText;
    uintptr_t latexWindow = 0;
    std::wstring latexFolder;      // the empty folder the preview's window serves
    uintptr_t latexGeneration = 0; // counts previews: late messages of an earlier one are ignored
    std::thread latexLauncher;     // starts the browser off the window's thread
    bool latexAgain = false;       // TeX was pressed while a browser was being started
    bool latexCloseWanted = false; // the page asked to close while its browser was being started
    std::wstring latexStatus;      // what the preview's start is doing, for the status bar
    bool latexToldNoBrowser = false; // this preview's start said already that no browser is installed
    StatusMessage statusMessage;     // told across the status bar until the user moves on
    bool statusSimple = false;       // the status bar shows one text across it (the message)
    std::wstring openStatus;       // how far a long open got, for the status bar
    std::wstring editorFault;      // the last message an editor could not handle, for the status bar
    int commandBarHeight = 30;
    HWND commandEdit = nullptr, commandLabel = nullptr;
    bool commandBarVisible = true;
    bool commandBarWanted = true; // the user's choice (F10, Escape); the terminal hides the bar meanwhile
    std::vector<std::wstring> commandHistory;
    int commandHistoryIndex = 0;
    bool consoleGuard = false; // set while an edit before a console's input start is undone
    COLORREF terminalColor = 0xFFFFFF;
    std::map<std::string, TerminalCommand, std::less<>> terminalCommands; // by UTF-8 name
    HWND directoryTree = nullptr;
    int treeWidth = 220;
    bool showTree = true;
    std::wstring treeRoot;
    HWND outputPane = nullptr;
    int outputHeight = 150;
    // The output pane and the side pane are made, but nothing writes to them: they stay out
    // of sight, and the tabs and the tree take their room.
    bool showOutput = false;
    HTREEITEM treeMenuItem = nullptr;
    HWND treeSplitter = nullptr, sideSplitter = nullptr, outputSplitter = nullptr;
    int splitterSize = 10;
    HWND sidePane = nullptr;
    int sidePaneHeight = 80;
    bool showSidePane = false;
    bool dragging = false;
    POINT dragStart{0, 0};
    int dragSplitter = 0; // 0 tree, 1 side pane, 2 output pane
    int dragStartSize = 0;
    bool dragLineShown = false;
    Rect dragLineRect, dragSplitterRect;
    Calculator calculator;
    std::wstring prompt = L"~# ";
    HFONT boldFont = nullptr, normalFont = nullptr;
    bool scriptMode = false;
    std::string scriptBuffer;
    std::wstring scriptPrompt = L"> ";
    // What a closed terminal showed up to its input (UTF-8) and its history: a terminal opened
    // again goes on with them.
    std::string keptScrollback;
    std::vector<std::string> keptHistory;
    // The whole copies of the answers and outputs the console shows cut, newest last.
    struct WholeAnswer {
        unsigned number;
        std::wstring path;
    };
    std::deque<WholeAnswer> wholeAnswers;
    unsigned wholeAnswerNumber = 0;
    // The script run whose output the console shows as it comes: the file it prints into, what
    // was read of it and how much of that is shown.
    struct OutputStream {
        HWND console = nullptr;
        std::shared_ptr<CaptureSink> sink;
        std::wstring path;
        std::string read;
        size_t shown = 0;
    };
    std::optional<OutputStream> outputStream;
    size_t pastedDropped = 0; // pasted lines that Ctrl+C let go, said after the answer of its run

    // Handles the object owns beyond those above: the program module, and the fonts handed
    // to the console and the command bar (deleted when replaced and at the end).
    HINSTANCE instance = nullptr;
    HFONT terminalFont = nullptr, commandFont = nullptr;
    HWND typingWindow = nullptr; // where the focus was when the main window was last left
    HBRUSH commandBrush = nullptr;

    struct RunBox {
        std::wstring text, caption;
        UINT flags;
    };
    std::deque<RunBox> runBoxes; // told by runs that ended, in turn

    // The computation running off the window's thread; declared last, so that it ends before
    // the calculator it uses goes.
    BackgroundRun run;
};
