// Opening and saving UTF-8 files of 10 MB and 100 MB, beside the system's own copy of the same
// file: opening and saving cost in proportion to the size, and a save stays within a few
// copies of the file. And Replace All of 100,000 matches, beside giving the editor the text.
#include "file_bench.h"

#include <benchmark/benchmark.h>

#include "editor_messages.h"

#include <string>
#include <utility>

#include <windows.h>

namespace {

// The name carries the size and a suffix, so each size gets its own source and "-saved" target in
// the temporary folder, and so does each encoding.
std::wstring benchFile(size_t megabytes, const wchar_t *suffix) {
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"kavlo-bench-" + std::to_wstring(megabytes) + L"mb" + suffix + L".txt";
}

// The encodings a sample is written in: a save writes the file back in the one it was read in.
enum class Sample { Utf8, Utf16, Ansi };

// A text of the size, lines with a few two- and three-byte characters among ASCII in UTF-8; in
// UTF-16 LE (with its mark) the same lines; in ANSI lines with a character of the ANSI page.
void writeSample(const std::wstring &path, size_t megabytes, Sample kind = Sample::Utf8) {
    // In ANSI each accented character is one byte. In UTF-8 the same line uses multi-byte
    // sequences instead.
    std::string line = kind == Sample::Ansi ? "a line of text with caf\xE9 and na\xEFve in it, 0123456789\r\n"
                                            : "a line of text with caf\xC3\xA9 and \xE4\xB8\xAD in it, 0123456789\r\n";
    if (kind == Sample::Utf16) {
        std::string wide;
        // Each 16-bit unit is written low byte first, which is UTF-16 LE.
        for (wchar_t unit : std::wstring(L"a line of text with caf\u00E9 and \u4E2D in it, 0123456789\r\n"))
            wide += {char(unit & 0xFF), char(unit >> 8)};
        line = wide;
    }
    // For UTF-16 the two-byte mark comes first, and it counts toward the size.
    std::string bytes = kind == Sample::Utf16 ? "\xFF\xFE" : "";
    // Only whole lines are appended while they fit, so the file never exceeds megabytes × 2^20
    // bytes (10 MB is 10,485,760) and ends on a line break.
    bytes.reserve(megabytes << 20);
    while (bytes.size() + line.size() <= (megabytes << 20)) bytes += line;
    // CREATE_ALWAYS replaces a file left from an earlier run, so every benchmark starts from a
    // fresh sample.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// Drains the queue without waiting, so work queued by setting text or closing a tab is done before
// the next step. WM_QUIT is not handed to the shell.
void pumpAll(Tovrel &shell) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message != WM_QUIT) shell.ProcessLoopMessage(message);
}

} // namespace

// Replace All of 100,000 matches in a document, beside giving the editor the same text whole.
static void registerReplaceBenchmarks(Tovrel &shell) {
    // Line k of text is "foo k bar\r\n". replaced is the same line with "baz", the result Replace
    // All should produce, so SetText gives the editor that final text directly.
    constexpr int kMatches = 100000;
    std::string text, replaced;
    for (int line = 0; line < kMatches; ++line) {
        const std::string rest = " bar " + std::to_string(line) + "\r\n";
        text += "foo" + rest;
        replaced += "baz" + rest;
    }
    // text is captured by copy and outlives this function; shell is captured by reference, so it
    // must outlive the benchmark run.
    benchmark::RegisterBenchmark("ReplaceAll/100000", [&shell, text](benchmark::State &state) {
        shell.NewTab();
        HWND editor = shell.GetActiveTab().editorWindow;
        for (auto _ : state) {
            // Loading the text, pumping and setting the search strings are left out of the timing.
            // Only the replacement and the repaint that follows it are measured, and the
            // replacement must report exactly kMatches matches.
            state.PauseTiming();
            SendMessageW(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            pumpAll(shell);
            UpdateWindow(editor);
            shell.findText = L"foo";
            shell.replaceText = L"baz";
            state.ResumeTiming();
            if (shell.ReplaceEveryMatch(shell.GetActiveTab()) != kMatches) state.SkipWithError("not every match");
            pumpAll(shell);
            UpdateWindow(editor);
        }
        // The tab is marked unmodified before it is closed, after the edits the loop made.
        shell.GetActiveTab().isModified = false;
        shell.CloseActiveTab();
        pumpAll(shell);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SetText/100000", [&shell, replaced](benchmark::State &state) {
        shell.NewTab();
        HWND editor = shell.GetActiveTab().editorWindow;
        for (auto _ : state) {
            // Setting the text, pumping and repainting are all timed here, the same work as the
            // timed tail of ReplaceAll.
            SendMessageW(editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(replaced.c_str()));
            pumpAll(shell);
            UpdateWindow(editor);
        }
        shell.GetActiveTab().isModified = false;
        shell.CloseActiveTab();
        pumpAll(shell);
    })->Unit(benchmark::kMillisecond);
}

void registerFileBenchmarks(Tovrel &shell) {
    registerReplaceBenchmarks(shell);
    // The sample files are written inside each benchmark body, when it runs, not here at
    // registration.
    for (size_t megabytes : {size_t(10), size_t(100)}) {
        const std::wstring source = benchFile(megabytes, L""), target = benchFile(megabytes, L"-saved");
        const std::string size = std::to_string(megabytes) + "MB";
        benchmark::RegisterBenchmark(("OpenFile/" + size).c_str(), [&shell, source, megabytes](benchmark::State &state) {
            writeSample(source, megabytes);
            for (auto _ : state) {
                // Only the open is timed; closing the tab and draining messages are paused out.
                // Bytes processed count the full megabytes × 2^20 per iteration.
                shell.OpenFileByPath(source);
                state.PauseTiming();
                shell.CloseActiveTab();
                pumpAll(shell);
                state.ResumeTiming();
            }
            state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(megabytes << 20));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SaveFile/" + size).c_str(),
                                     [&shell, source, target, megabytes](benchmark::State &state) {
                                         writeSample(source, megabytes);
                                         shell.OpenFileByPath(source);
                                         // The file is opened once, and each iteration saves the
                                         // same tab to the target, in the encoding it was read in.
                                         for (auto _ : state) shell.SaveTabToFile(&shell.GetActiveTab(), target);
                                         shell.CloseActiveTab();
                                         pumpAll(shell);
                                         state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(megabytes << 20));
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("CopyFileW/" + size).c_str(),
                                     [source, target, megabytes](benchmark::State &state) {
                                         writeSample(source, megabytes);
                                         // FALSE lets CopyFileW overwrite the target. This body
                                         // deletes both the source and the target when it
                                         // finishes.
                                         for (auto _ : state) CopyFileW(source.c_str(), target.c_str(), FALSE);
                                         state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(megabytes << 20));
                                         DeleteFileW(source.c_str());
                                         DeleteFileW(target.c_str());
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    // Saves that convert: a UTF-16 file and an ANSI file of 100 MB, beside the copy of each.
    for (const auto &[name, kind] : {std::pair{"UTF-16", Sample::Utf16}, std::pair{"ANSI", Sample::Ansi}}) {
        // The suffix keeps these files apart from the UTF-8 files of the same size.
        const std::wstring suffix = std::wstring(L"-") + (kind == Sample::Utf16 ? L"utf16" : L"ansi");
        const std::wstring source = benchFile(100, suffix.c_str()), target = benchFile(100, (suffix + L"-saved").c_str());
        // The structured binding is copied into a plain variable so the lambda can capture it by
        // value.
        const Sample sample = kind;
        benchmark::RegisterBenchmark((std::string("SaveFile/100MB-") + name).c_str(),
                                     [&shell, source, target, sample](benchmark::State &state) {
                                         writeSample(source, 100, sample);
                                         shell.OpenFileByPath(source);
                                         for (auto _ : state) shell.SaveTabToFile(&shell.GetActiveTab(), target);
                                         shell.CloseActiveTab();
                                         pumpAll(shell);
                                         // 100 << 20 is 104,857,600, which fits in an int.
                                         state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(100 << 20));
                                     })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("CopyFileW/100MB-") + name).c_str(),
                                     [source, target, sample](benchmark::State &state) {
                                         writeSample(source, 100, sample);
                                         for (auto _ : state) CopyFileW(source.c_str(), target.c_str(), FALSE);
                                         state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(100 << 20));
                                         DeleteFileW(source.c_str());
                                         DeleteFileW(target.c_str());
                                     })
            ->Unit(benchmark::kMillisecond);
    }
}
