// What the console holds, so that it stays quick whatever was answered: a long answer or
// output is shown cut, its whole copy kept in a file that a double-click on the cut's note opens
// in a tab; the scrollback keeps the newest text only; nothing written into the console is kept
// for an undo (an undo would hold what the scrollback or cls let go). A script run's output
// shows as it comes.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "console_bounds.h"
#include "editor_messages.h"
#include "script_files.h"
#include "text_codec.h"
#include "tovrel.h"

namespace {

// The whole copies kept for the notes on the screen; an older one's file goes.
constexpr size_t kWholeAnswersKept = 16;
// A whole copy is written a piece at a time: one write of 12.8 MB held up the window's thread,
// which needed memory of the system meanwhile, until the whole was written (250 ms under wine).
constexpr size_t kWholeWriteBytes = size_t(256) << 10;
// How much of a run's output one look of the stream reads: past the start a cut output shows,
// nothing more is shown while it runs.
constexpr size_t kStreamReadLimit = kConsoleHeadBytes + 4;
constexpr UINT kStreamPeriodMs = 250;

} // namespace

void Tovrel::InsertIntoConsole(EditorTab *tab, int64_t at, const std::string &bytes) {
    if (!hasConsole(tab) || bytes.empty()) return;
    const GUI::ScintillaPrimitive console = GUI::Scintilla(tab->consoleWindow);
    // The caret and the selection stay on the text they were on (one at `at` stays before the
    // input, after the new bytes).
    const int64_t caret = console.Send(SCI_GETCURRENTPOS), selectionStart = console.Send(SCI_GETSELECTIONSTART);
    const int64_t anchor = caret == selectionStart ? console.Send(SCI_GETSELECTIONEND) : selectionStart;
    const auto length = int64_t(bytes.size());
    consoleGuard = true; // the bytes may go before the input start: they are output
    console.Send(SCI_INSERTTEXT, WPARAM(at), reinterpret_cast<LPARAM>(bytes.c_str()));
    consoleGuard = false;
    auto moved = [&](int64_t position) { return position >= at ? position + length : position; };
    if (tab->noteLength > 0 && tab->noteStart >= at) tab->noteStart += length;
    tab->inputStart = moved(tab->inputStart);
    console.Send(SCI_SETSEL, WPARAM(moved(anchor)), LPARAM(moved(caret)));
    console.Send(SCI_SCROLLCARET);
    SettleConsole(tab);
}

void Tovrel::InsertConsoleOutput(EditorTab *tab, std::string bytes) {
    if (!hasConsole(tab)) return;
    // a script may print any bytes: ill-formed ones are written as the codec's lenient reading shows them
    InsertIntoConsole(tab, tab->noteLength > 0 ? tab->noteStart : tab->inputStart, wellFormedUtf8(std::move(bytes)));
}

void Tovrel::SettleConsole(EditorTab *tab) {
    if (!hasConsole(tab)) return;
    const GUI::ScintillaPrimitive console = GUI::Scintilla(tab->consoleWindow);
    const int64_t excess = scrollbackExcess(console.Send(SCI_GETTEXTLENGTH));
    if (excess > 0) {
        // Up to the first line start at or after the excess, never into the note or the input.
        const int64_t line = console.Send(SCI_LINEFROMPOSITION, WPARAM(excess));
        int64_t cut = console.Send(SCI_POSITIONFROMLINE, WPARAM(line));
        if (cut < excess) cut = console.Send(SCI_POSITIONFROMLINE, WPARAM(line + 1));
        cut = std::min(cut, tab->noteLength > 0 ? tab->noteStart : tab->inputStart);
        if (cut > 0) {
            consoleGuard = true;
            console.Send(SCI_SETTARGETSTART, 0);
            console.Send(SCI_SETTARGETEND, WPARAM(cut));
            console.Send(SCI_REPLACETARGET, 0, reinterpret_cast<LPARAM>(""));
            consoleGuard = false;
            tab->inputStart -= cut;
            if (tab->noteLength > 0) tab->noteStart -= cut;
        }
    }
    // The console's guard undoes only the change the user just made: nothing older is needed.
    console.Send(SCI_EMPTYUNDOBUFFER);
}

std::string Tovrel::ConsoleRest(std::string_view output, size_t shown, const std::function<unsigned()> &keepWhole) {
    return consoleShown(output, shown, consoleCut(output) ? keepWhole() : 0);
}

std::wstring Tovrel::WrittenWholeCopy(std::string_view text) {
    CaptureFile file;
    bool folderRead = false;
    if (!file.create(folderRead)) return L"";
    CaptureSink sink;
    FILE *out = sink.open(file.path());
    bool written = out != nullptr;
    for (size_t at = 0; written && at < text.size(); at += kWholeWriteBytes) {
        const size_t part = std::min(kWholeWriteBytes, text.size() - at);
        written = std::fwrite(text.data() + at, 1, part, out) == part;
    }
    written = written && std::fflush(out) == 0;
    sink.close();
    if (!written) return L""; // the holder removes it
    std::wstring path = file.path();
    file.keep();
    return path;
}

unsigned Tovrel::KeepWholeFile(std::wstring path) {
    wholeAnswers.push_back({++wholeAnswerNumber, std::move(path)});
    while (wholeAnswers.size() > kWholeAnswersKept) {
        DeleteFileW(wholeAnswers.front().path.c_str());
        wholeAnswers.pop_front();
    }
    return wholeAnswerNumber;
}

void Tovrel::ForgetWholeAnswers() {
    for (const WholeAnswer &answer : wholeAnswers) DeleteFileW(answer.path.c_str());
    wholeAnswers.clear();
}

bool Tovrel::OpenWholeAnswerAt(EditorTab *tab, POINT client) {
    if (!hasConsole(tab)) return false;
    const GUI::ScintillaPrimitive console = GUI::Scintilla(tab->consoleWindow);
    const int64_t position = console.Send(SCI_POSITIONFROMPOINTCLOSE, WPARAM(client.x), LPARAM(client.y));
    if (position < 0) return false;
    const int64_t line = console.Send(SCI_LINEFROMPOSITION, WPARAM(position));
    const int64_t start = console.Send(SCI_POSITIONFROMLINE, WPARAM(line));
    const int64_t end = console.Send(SCI_GETLINEENDPOSITION, WPARAM(line));
    if (end - start > int64_t(longestConsoleCutNote()) || end > INT32_MAX) return false;
    std::string text(size_t(end - start), '\0');
    SciTextRange range{{int32_t(start), int32_t(end)}, text.data()};
    console.Send(SCI_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    const std::optional<unsigned> number = consoleCutNoteNumber(text);
    if (!number) return false;
    const auto kept = std::find_if(wholeAnswers.begin(), wholeAnswers.end(),
                                   [&](const WholeAnswer &answer) { return answer.number == *number; });
    std::string whole;
    uint64_t total = 0;
    if (kept == wholeAnswers.end() || readCapped(kept->path, kCapturedOutputLimit, whole, total) != CaptureRead::Ok) {
        MessageBoxW(mainWindow.GetHandle(), L"The whole answer is no longer kept: only the newest are.", L"Kavlo",
                    MB_OK | MB_ICONINFORMATION);
        return true;
    }
    ShowResultTab(whole, L"", true, L"answer " + std::to_wstring(*number));
    return true;
}

void Tovrel::StartOutputStream(EditorTab *tab, std::shared_ptr<CaptureSink> sink, std::wstring path) {
    if (!hasConsole(tab)) return;
    outputStream = OutputStream{tab->consoleWindow, std::move(sink), std::move(path), std::string(), 0};
    SetTimer(mainWindow.GetHandle(), kOutputStreamTimer, kStreamPeriodMs, nullptr);
}

void Tovrel::OnOutputStreamTimer() {
    EditorTab *tab = outputStream ? FindTabByConsole(outputStream->console) : nullptr;
    if (tab == nullptr || !RunBusy()) return;
    OutputStream &stream = *outputStream;
    if (stream.read.size() >= kStreamReadLimit) return;
    stream.sink->flush();
    if (!readFrom(stream.path, stream.read.size(), kStreamReadLimit - stream.read.size(), stream.read)) return;
    const size_t end = consoleStreamEnd(stream.read);
    if (end <= stream.shown) return;
    InsertConsoleOutput(tab, stream.read.substr(stream.shown, end - stream.shown));
    stream.shown = end;
}

size_t Tovrel::EndOutputStream() {
    KillTimer(mainWindow.GetHandle(), kOutputStreamTimer);
    const size_t shown = outputStream ? outputStream->shown : 0;
    outputStream.reset();
    return shown;
}
