// Scripts run from the terminal's script mode (and its load(path) form) and from the run-code
// command. A run's printed output is caught in a temporary file and shown: in the console, or
// as a read-only document in a new tab. A failed run shows its result number and the script's
// own error report.
#include <algorithm>
#include <iterator>
#include <memory>

#include "entry/line_entry.h"
#include "kscript.h"
#include "script_files.h"
#include "terminal_answer.h"
#include "text_codec.h"
#include "tovrel.h"
#include "stop_request.h"
#include "tools.h"

namespace {

// The load form: "load(" + path + ")" with the ")" last.
std::optional<std::string> loadPath(const std::string &source) {
    const size_t open = source.find('('), close = source.find(')');
    if (open == std::string::npos || close == std::string::npos || open > close) return std::nullopt;
    if (source.substr(0, open) != "load" || close + 1 != source.size()) return std::nullopt;
    return source.substr(open + 1, close - open - 1);
}

// What a run printed; past the size limit its start and a line that says how long it was.
struct CapturedOutput {
    CaptureRead read;
    std::string text;
};

CapturedOutput capturedOutput(const std::wstring &path) {
    uint64_t total = 0;
    CapturedOutput output{CaptureRead::Ok, std::string()};
    output.read = readCapped(path, kCapturedOutputLimit, output.text, total);
    if (output.read == CaptureRead::Ok && total > output.text.size())
        output.text += cutNote(output.text.size(), total);
    return output;
}

// What a failed step of reading the output back says: in the console, and in the run-code
// command's box.
struct ReadFailure {
    CaptureRead read;
    const wchar_t *console, *box;
};
constexpr ReadFailure kReadFailures[] = {
    {CaptureRead::NotOpened, L"错误: 无法打开结果文件\n", L"无法读取结果文件内容!"},
    {CaptureRead::NoSize, L"错误: 无法获取结果文件大小\n", L"Failed to read complete result file content!"},
    {CaptureRead::Incomplete, L"错误: 读取结果文件失败\n", L"Failed to read complete result file content!"},
};

const ReadFailure &readFailure(CaptureRead read) {
    for (const ReadFailure &failure : kReadFailures)
        if (failure.read == read) return failure;
    return kReadFailures[std::size(kReadFailures) - 1];
}

// Runs the source printing into the file; the script's result (0 ok, 1 compile, 2 runtime).
// The file is closed on every road, so that it can be read and removed afterwards.
std::optional<int> runInto(Calculator &calculator, const std::string &source, CaptureSink &sink,
                           const std::wstring &path) {
    FILE *out = sink.open(path);
    if (out == nullptr) return std::nullopt;
    struct Closer {
        CaptureSink &sink;
        ~Closer() { sink.close(); }
    } closer{sink};
    return kscriptInterpret(calculator, std::string_view(source), out);
}

// The file of the load form as the run's source; "" when it is read, else why it is not run.
std::wstring loadedSource(const std::wstring &path, std::string &source) {
    uint64_t size = 0;
    const SourceRead read = readSourceFile(path, source, &size);
    if (read == SourceRead::TooLarge)
        return L"错误: 文件有 " + std::to_wstring(size) + L" 字节, 超过 " + std::to_wstring(SCRIPT_FILE_LIMIT) + L" 字节, 未运行\n";
    if (read == SourceRead::NotRegular) return L"错误: 不是普通文件, 未运行\n";
    if (read == SourceRead::Unreadable) return L"错误: 读取文件失败\n";
    if (source.empty() || static_cast<unsigned char>(source[0]) == 0xFF) return L"File not found or empty.\n";
    return std::wstring();
}

// A failed run shows its result number and, below it, the script's own error report: the
// compile error or the runtime error with the lines where it happened.
std::wstring failureText(const Calculator &calculator, const std::wstring &failure) {
    std::string report = calculator.scriptFailureReport();
    if (!report.empty() && report.back() != '\n') report += '\n';
    return failure + L"\n" + utf8ToWide(report);
}

} // namespace

void Tovrel::RunKscriptBuffer(EditorTab *tab, std::string source) {
    if (tab == nullptr || !tab->isTerminal || tab->consoleWindow == nullptr) return;
    std::string text = std::move(source);
    trim(text);
    // The file of the load form is read by the run, off the window's thread: a path that keeps
    // the system waiting (a pipe's, a host's that does not answer) is stopped like any run.
    std::optional<std::wstring> file;
    if (const std::optional<std::string> path = loadPath(text)) file = utf8ToWide(*path);
    RunKscriptCaptured(tab, std::move(text), std::move(file));
}

// The output goes to the terminal's own console, whichever tab is active by then (the run may
// change the tabs meanwhile: the terminal's tab is found again), as it comes and, the rest of
// it, at the end; what a run printed is shown also when a stop or a failure ended it, before
// that end's word. A script may print any bytes: the console shows ill-formed ones as the
// codec's lenient reading does.
void Tovrel::RunKscriptCaptured(EditorTab *tab, std::string source, std::optional<std::wstring> file) {
    HWND console = tab->consoleWindow;
    auto closeWith = [this, console](std::string text) {
        if (pastedDropped > 0) {
            if (!text.empty() && text.back() != '\n') text += '\n';
            text += droppedPastedNote(pastedDropped) + "\n";
            pastedDropped = 0;
        }
        AppendTerminalUtf8(FindTabByConsole(console), closedByPrompt(std::move(text), wideToUtf8(prompt)));
    };
    auto capture = std::make_shared<CaptureFile>();
    bool folderRead = false;
    if (!capture->create(folderRead)) {
        closeWith(wideToUtf8(folderRead ? L"错误: 无法创建临时文件名\n" : L"错误: 无法获取临时目录路径\n"));
        return;
    }
    auto sink = std::make_shared<CaptureSink>();
    auto result = std::make_shared<std::optional<int>>();
    auto unread = std::make_shared<std::wstring>(); // why the file of the load form was not run
    const bool started = StartRun(
        [this, source = std::move(source), file = std::move(file), capture, sink, result, unread]() mutable {
            if (file && !(*unread = loadedSource(*file, source)).empty()) return;
            *result = runInto(calculator, source, *sink, capture->path());
        },
        [this, console, capture, result, unread, closeWith] {
            const size_t streamed = EndOutputStream();
            // What the user typed meanwhile stays the input, after the output and the prompt.
            AppendKeepingTypedInput(console, [&](EditorTab *) {
                std::string shown;
                std::wstring end; // how the run ended, when not as a run that printed what it shows
                const CapturedOutput output = capturedOutput(capture->path());
                if (output.read == CaptureRead::Ok && unread->empty() && *result) {
                    shown = ConsoleRest(output.text, streamed, [&] {
                        const std::wstring path = capture->path();
                        capture->keep(); // the whole output's copy, for its note
                        return KeepWholeFile(path);
                    });
                }
                if (run.endedByStop()) end = L"Stopped.\n";
                else if (!run.failure().empty()) end = utf8ToWide(run.failure()) + L"\n";
                else if (!unread->empty()) end = *unread;
                else if (!*result) end = L"错误: 无法打开临时文件进行写入\n";
                else if (**result != 0)
                    end = failureText(calculator, L"错误: Kscript 执行失败 (返回码: " + std::to_wstring(**result) + L")");
                else if (output.read != CaptureRead::Ok) end = readFailure(output.read).console;
                if (!end.empty()) {
                    if (!shown.empty() && shown.back() != '\n') shown += '\n';
                    shown += wideToUtf8(end);
                }
                closeWith(std::move(shown));
            });
        });
    if (started) StartOutputStream(tab, sink, capture->path());
    else closeWith(std::string());
}

void Tovrel::RunByKscript() {
    HWND main = mainWindow.GetHandle();
    if (RunBusy()) {
        MessageBoxW(main, L"A computation is still running; Ctrl+C in the terminal stops it.", L"Kavlo",
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!ConfirmRunOfActiveTab(L"Current file has unsaved changes. Run by Kscript?")) return;
    std::optional<std::string> source = ActiveDocumentText();
    if (!source) return;
    // The result's tab says whose output it holds: its file is a temporary one.
    const std::wstring title = tabLabelName(NameOf(GetActiveTab())) + L" output";
    auto capture = std::make_shared<CaptureFile>();
    bool folderRead = false;
    if (!capture->create(folderRead)) {
        MessageBoxW(main, L"无法创建临时文件!", L"Error", MB_OK | MB_ICONERROR);
        return;
    }
    auto result = std::make_shared<std::optional<int>>();
    auto sink = std::make_shared<CaptureSink>();
    StartRun([this, source = std::move(*source), capture, sink, result] {
        *result = runInto(calculator, source, *sink, capture->path());
    },
             [this, capture, result, title] {
                 if (!run.failure().empty()) {
                     TellAfterRun(utf8ToWide(run.failure()), L"Error", MB_OK | MB_ICONERROR);
                     return;
                 }
                 if (!*result) {
                     TellAfterRun(L"无法打开文件!", L"Error", MB_OK | MB_ICONERROR);
                     return;
                 }
                 const CapturedOutput output = capturedOutput(capture->path());
                 if (**result != 0) {
                     // What the script printed before its end stays its result, with the end's word
                     // after it: in a tab of its own (no file: the capture is removed) and in the box.
                     const std::string printed = output.read == CaptureRead::Ok ? output.text : std::string();
                     const std::string ending = (printed.empty() || printed.back() == '\n') ? "" : "\n";
                     if (run.endedByStop()) {
                         if (!printed.empty()) ShowResultTab(printed + ending + kStoppedText + "\n", L"", true, title);
                         TellAfterRun(L"Stopped.", L"Error", MB_OK | MB_ICONERROR);
                         return;
                     }
                     const std::wstring text = failureText(calculator, L"Kscript execution failed!");
                     ShowResultTab(printed + ending + wideToUtf8(text), L"Kscript Error", true);
                     TellAfterRun(text.substr(0, text.size() - 1), L"Error", MB_OK | MB_ICONERROR);
                     return;
                 }
                 if (output.read != CaptureRead::Ok) {
                     // A failed read still leaves the result's tab, empty.
                     NewTab();
                     TellAfterRun(readFailure(output.read).box, L"Error", MB_OK | MB_ICONERROR);
                     return;
                 }
                 // The file is the new tab's document and stays on disk.
                 const std::wstring path = capture->path();
                 capture->keep();
                 ShowResultTab(output.text, path, false, title);
             });
}
