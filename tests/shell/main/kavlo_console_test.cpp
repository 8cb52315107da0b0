// The terminal of Kavlo.exe with what a newcomer throws at it: answers of millions of
// characters (the console stays small and quick, the whole answer opens in a tab, cls gives the
// memory back), ten thousand pasted lines (each runs as typed, Ctrl+C stops them), a script
// that prints without end (its output shows as it comes and stays after Ctrl+C), a listing of
// a large tree (the window answers while it walks, Ctrl+C ends it), one presentation of an
// answer at every precision, and the bounds that README.md's Limits give.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "calculator/heavy_lines.h"
#include "window_driver.h"

namespace {

using namespace window_driver;

constexpr UINT SCI_GETTEXTLENGTH_MESSAGE = 2183, SCI_POSITIONFROMPOINTCLOSE_MESSAGE = 2023,
               SCI_LINEFROMPOSITION_MESSAGE = 2166;
constexpr size_t kMegabyte = size_t(1) << 20;

long long millisecondsSince(Clock::time_point start) {
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The console's text from `from` on ends with a prompt (whose line end may be the echo's own,
// before `from`) and no run note is in it: the answer is complete.
bool answered(const std::wstring &text, size_t from) {
    if (text.find(L"[running", from) != std::wstring::npos) return false;
    for (const std::wstring prompt : {L"\n~# ", L"\n>> ", L"\n> "})
        if (text.size() + 1 >= from + prompt.size() && text.compare(text.size() - prompt.size(), prompt.size(), prompt) == 0)
            return true;
    return false;
}

class KavloConsole : public TerminalTest {
  protected:
    // Types the line and waits for its answer: what the console gained after the line's echo,
    // up to the prompt that closes it (UTF-8); empty when none came in time.
    std::string answer(const std::wstring &line, int seconds = 120) {
        const std::wstring before = textOf(console);
        typeKeys(line);
        return gained(before, line, seconds);
    }
    std::string gained(const std::wstring &before, const std::wstring &line, int seconds) {
        std::wstring text;
        // the console may have let go of its oldest lines: the echo is found from the end
        const std::wstring echo = line + L"\n";
        const bool closed = waitFor(
            [&] {
                text = textOf(console);
                const size_t at = text.rfind(echo);
                return at != std::wstring::npos && text != before && answered(text, at + echo.size());
            },
            seconds * kSeconds);
        if (!closed) return "";
        std::wstring added = text.substr(text.rfind(echo) + echo.size());
        const size_t prompt = added.find_last_of(L'\n');
        added = prompt == std::wstring::npos ? std::wstring() : added.substr(0, prompt);
        // without the empty lines around it
        const size_t first = added.find_first_not_of(L'\n');
        return first == std::wstring::npos ? "" : narrow(added.substr(first, added.find_last_not_of(L'\n') - first + 1));
    }
    // cls: the console shows its short welcome and the prompt.
    bool clear() {
        typeKeys(L"cls");
        return waitFor(
            [&] {
                const std::wstring text = textOf(console);
                return text.size() < 64 && text.starts_with(L"\u6b22\u8fce") && text.ends_with(L"\n~# ");
            },
            30 * kSeconds);
    }
    // The time a short line (`1+2`) takes to show its answer. The console's length is asked for
    // every millisecond, and its last bytes read only when the length changed: a reading of the
    // text reaches into the program's memory (under wine the program's own thread does that
    // work), which would load the window it times; the whole text of a full console would take
    // the reading itself seconds. The last bytes are also read every 50 ms whatever the length.
    long long nextLineMilliseconds(const std::wstring &line = L"1+2", const std::string &shown = "3") {
        const std::string answered = "~# " + narrow(line) + "\n" + shown + "\n~# ";
        sendTo(main, WM_NULL); // the window is done with what it was doing: the clock is this line's
        LRESULT seen = sendTo(console, SCI_GETTEXTLENGTH_MESSAGE);
        int polls = 0;
        const auto typed = Clock::now();
        typeKeys(line);
        const bool shownInTime = waitFor(
            [&] {
                const LRESULT length = sendTo(console, SCI_GETTEXTLENGTH_MESSAGE);
                if (length == seen && ++polls % 50 != 0) return false;
                seen = length;
                return textTail(console, 64).ends_with(answered);
            },
            30 * kSeconds, 1);
        return shownInTime ? millisecondsSince(typed) : -1;
    }
    // The process's memory once its worker has let go of what the last lines worked in (it does
    // so when the user has paused for a second) and the count has settled.
    size_t settledPrivateBytes() {
        Sleep(1500);
        size_t last = privateBytes(kavlo.id()), now = last;
        waitFor(
            [&] {
                now = privateBytes(kavlo.id());
                const bool same = now == last;
                last = now;
                return same;
            },
            5 * kSeconds, 200);
        return now;
    }
    // Pastes the line (too long to type key by key) and runs it: its answer, as answer() gives it.
    std::string pasted(const std::wstring &line, int seconds = 300) {
        const std::wstring before = textOf(console);
        if (!setClipboardText(line)) return "";
        pressCtrl('V');
        pressKey(VK_RETURN);
        return gained(before, line, seconds);
    }
    // Types the line, and presses Ctrl+C once it has run `milliseconds` and its run note shows:
    // what it answered.
    std::string stopped(const std::wstring &line, int milliseconds) {
        const std::wstring before = textOf(console);
        typeKeys(line);
        Sleep(DWORD(milliseconds));
        waitFor([&] { return textOf(console).find(L"[running", before.size()) != std::wstring::npos; }, 20 * kSeconds);
        pressCtrl('C');
        return gained(before, line, 60);
    }
    // A line typed, or pasted when it is too long to type key by key: its answer.
    std::string enter(const std::wstring &line) { return line.size() > 200 ? pasted(line) : answer(line); }
    std::string tail(size_t bytes = 300) {
        const std::string text = narrow(textOf(console));
        return text.size() > bytes ? text.substr(text.size() - bytes) : text;
    }
};

// The note of a cut answer in the console's text (UTF-8): its number and characters.
struct CutNote {
    unsigned number = 0;
    unsigned long long characters = 0;
    size_t at = std::string::npos; // byte position of the note's line
};

CutNote lastCutNote(const std::string &text) {
    static const std::regex note(
        R"(\[answer (\d+) cut: (\d+) (?:characters|digits) in all; double-click this line to open it whole in a tab\])");
    CutNote found;
    for (size_t at = text.rfind("\n[answer "); at != std::string::npos; at = at == 0 ? std::string::npos : text.rfind("\n[answer ", at - 1)) {
        const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
        std::smatch match;
        if (!std::regex_match(line, match, note)) continue;
        found.number = unsigned(std::stoul(match[1]));
        found.characters = std::stoull(match[2]);
        found.at = at + 1;
        break;
    }
    return found;
}

// A double click on the console's line that holds byte `position`, brought into view first.
bool doubleClickLineOf(HWND console, size_t position) {
    sendTo(console, SCI_GOTOPOS_MESSAGE, WPARAM(position));
    const LRESULT line = sendTo(console, SCI_LINEFROMPOSITION_MESSAGE, WPARAM(position));
    RECT client{};
    GetClientRect(console, &client);
    for (int y = 2; y < client.bottom; y += 3) {
        const LRESULT at = sendTo(console, SCI_POSITIONFROMPOINTCLOSE_MESSAGE, 40, y);
        if (at < 0 || sendTo(console, SCI_LINEFROMPOSITION_MESSAGE, WPARAM(at)) != line) continue;
        click(console, 40, y);
        click(console, 40, y);
        return true;
    }
    return false;
}

// Answers of 12.8 million characters, three times over: the console shows each cut with its
// length, the first line after it answers as quickly as the next, the whole answer opens in a
// tab by a double click on its note, and no round keeps anything of its answer (the engine's own
// working memory of such a product stays, as its caches do, the same every round). Then a
// console filled with answers shown whole: its scrollback stays bounded, and cls gives its
// memory back.
TEST_F(KavloConsole, HugeAnswersLeaveTheConsoleQuickAndClsGivesTheMemoryBack) {
    const std::wstring huge = L"(x+1)^2000*(x+2)^2000*(x+3)^2000";
    ASSERT_EQ(answer(L"1+2"), "3");
    ASSERT_TRUE(clear()) << tail();
    const size_t start = settledPrivateBytes();
    ASSERT_GT(start, 0u) << "the process's memory cannot be read";
    std::vector<size_t> held, afterCls;
    std::vector<long long> firsts, seconds;
    for (int round = 1; round <= 3; ++round) {
        ASSERT_EQ(answer(L":mode polyn"), "Switch into polynomial mode.") << tail();
        const auto typed = Clock::now();
        const std::string shown = answer(huge, 600);
        const long long computed = millisecondsSince(typed);
        ASSERT_FALSE(shown.empty()) << "no answer (round " << round << ")";
        const CutNote note = lastCutNote(shown);
        ASSERT_NE(note.at, std::string::npos) << shown.substr(0, 200);
        EXPECT_GT(note.characters, 12000000u) << "round " << round;
        EXPECT_TRUE(shown.starts_with("out> x^6000+12000x^5999")) << shown.substr(0, 100);
        EXPECT_LT(shown.size(), size_t(100000)) << "the console holds the answer cut";
        held.push_back(privateBytes(kavlo.id()));
        // The first line after the answer, and the ones after it: the first pays nothing for the
        // answer before it (it took 2 to 6 times the next ones' time, letting go of the product's
        // work arrays, and then waiting for the whole copy of the answer to be written).
        const long long firstMs = nextLineMilliseconds();
        ASSERT_GE(firstMs, 0) << "1+2 was not answered";
        firsts.push_back(firstMs);
        long long secondMs = 0;
        for (const auto &[line, shown] : {std::pair{L"2+3", "5"}, std::pair{L"3+4", "7"}}) {
            const long long ms = nextLineMilliseconds(line, shown);
            ASSERT_GE(ms, 0) << narrow(line) << " was not answered";
            seconds.push_back(ms);
            if (secondMs == 0) secondMs = ms;
        }
        ASSERT_EQ(answer(L":mode polyn=off"), "Exit polynomial mode.");
        const long long nextMs = nextLineMilliseconds();
        EXPECT_GE(nextMs, 0) << "1+2 was not answered";
        std::printf("round %d: the first line after the answer in %lld ms, the second in %lld ms\n", round,
                    firstMs, secondMs);

        if (round == 1) {
            // The whole answer, in a tab of its own: every character, the console's note says how many.
            const std::string text = narrow(textOf(console));
            const CutNote inConsole = lastCutNote(text);
            ASSERT_TRUE(doubleClickLineOf(console, inConsole.at));
            ASSERT_TRUE(waitFor(
                [&] { return tabLabels(main).back() == L"answer " + std::to_wstring(inConsole.number); },
                60 * kSeconds))
                << narrow(tabLabels(main).back());
            HWND whole = visibleEditor(main);
            EXPECT_EQ(sendTo(whole, SCI_GETTEXTLENGTH_MESSAGE), LRESULT(inConsole.characters));
            pressCtrl('W');
            ASSERT_TRUE(waitFor([&] { return tabLabels(main).size() == 2; }, 30 * kSeconds));
            console = openTerminal(main);
            ASSERT_NE(console, nullptr);
        }
        ASSERT_TRUE(clear()) << tail();
        afterCls.push_back(settledPrivateBytes());
        std::printf("round %d: answered in %lld ms, next line in %lld ms; %zu MB at the start, %zu MB with the "
                    "answer, %zu MB after cls\n",
                    round, computed, nextMs, start / kMegabyte, held.back() / kMegabyte, afterCls.back() / kMegabyte);
    }
    // Key delivery and the window's own work vary by tens of milliseconds from line to line on a
    // loaded machine, and only ever add: the first line's best of three rounds is held to the
    // typical line after it (the middle of six), with a 20% and a few milliseconds' leeway for a
    // pair of lines that both come at once.
    std::vector<long long> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const long long first = *std::min_element(firsts.begin(), firsts.end()), typical = sorted[sorted.size() / 2];
    std::printf("the first line after a huge answer in %lld ms at best of three; the next ones in %lld ms "
                "(middle of %zu), %lld ms at best\n",
                first, typical, sorted.size(), sorted.front());
    EXPECT_LE(first * 5, typical * 6 + 50) << "the first line after a huge answer pays for it";
    EXPECT_LT(held[2], held[0] + 32 * kMegabyte) << "answers pile up";
    EXPECT_LT(afterCls[2], afterCls[0] + 8 * kMegabyte) << "a round of answer and cls keeps something";

    // Answers shown whole, 4.5 MB of them, twice: the console keeps its newest 3 to 4 MB, stays
    // quick, and cls gives back what it held (its text's memory at once; what the program's heap
    // keeps of the rest serves the next answers: a second filling costs nothing more).
    std::vector<size_t> filledAndCleared;
    for (int filling = 1; filling <= 2; ++filling) {
        std::wstring lines;
        for (int i = 1; i <= 100; ++i) lines += L"2^150000+" + std::to_wstring(i) + L"\r\n";
        ASSERT_TRUE(setClipboardText(lines));
        pressCtrl('V'); // every line ends with a line break: each runs
        ASSERT_TRUE(waitFor(
            [&] {
                const std::wstring text = textOf(console);
                return contains(text, L"~# 2^150000+100\n") && answered(text, 0);
            },
            300 * kSeconds))
            << tail();
        const size_t filled = privateBytes(kavlo.id()), length = size_t(sendTo(console, SCI_GETTEXTLENGTH_MESSAGE));
        EXPECT_LE(length, size_t(4) << 20) << "the scrollback is bounded";
        EXPECT_GE(length, size_t(3) << 20);
        const long long nextMs = nextLineMilliseconds();
        EXPECT_GE(nextMs, 0) << "1+2 was not answered";
        EXPECT_LT(nextMs, 3000) << "the line after a full scrollback";
        ASSERT_TRUE(clear()) << tail();
        const size_t cleared = settledPrivateBytes();
        std::printf("a full console: %zu MB, %zu bytes of text, next line in %lld ms; %zu MB after cls\n",
                    filled / kMegabyte, length, nextMs, cleared / kMegabyte);
        EXPECT_LT(cleared + length, filled) << "cls gives the text's memory back";
        // and what the heap kept of the hundred answers' copies
        EXPECT_LT(cleared, start + 8 * kMegabyte) << "a cleared console holds " << (cleared - start) / kMegabyte
                                                  << " MB more than at the start";
        filledAndCleared.push_back(cleared);
    }
    EXPECT_LT(filledAndCleared[1], filledAndCleared[0] + 8 * kMegabyte) << "a filling and cls keep something";
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}

// The heavy lines of a session, each followed by the line that must still answer: the memory
// the process holds (read from it) comes back near where the session started once each has
// ended, whatever the line needed while it ran; only what the console shows stays, and the
// console keeps a long answer cut.
TEST_F(KavloConsole, MemoryGoesBackAfterEveryHeavyLine) {
    struct Heavy {
        const char *what;
        std::vector<std::wstring> before; // the lines that set it up
        std::wstring line;
        bool paste = false;   // too long to type key by key
        int stopAfter = 0;    // milliseconds before Ctrl+C; 0 when the line ends by itself
        std::string shows;    // a part of its answer
        std::vector<std::wstring> after; // the lines that leave its mode
    };
    const auto wide = [](const std::string &typed) { return std::wstring(typed.begin(), typed.end()); };
    const auto chain = [&](int factors) { return wide(productChain(factors)); };
    const Heavy heavy[] = {
        {"a product of two million digits", {}, L"(10^999999+1)*(10^999999+3)", false, 0,
         "digits in all; double-click", {}},
        {"a 20,000-factor polynomial chain", {L":mode polyn"}, chain(20000), true, 0,
         "The polynomial is too big.", {L":mode polyn=off"}},
        {"a 1,500-factor polynomial chain", {L":mode polyn"}, chain(1500), true, 0, "out> x^1500+",
         {L":mode polyn=off"}},
        {"a stopped prime search", {}, L"nextprime(10^100000)", false, 1500, "Stopped.", {}},
        {"a script squaring a number until the memory runs out",
         {L":mode kscript", L"var x = 3; while (true) { x = x * x; }"}, L":q", false, 0, "Out of memory.", {L":q"}},
        // the inverse is kept as the variable _inv_B, which goes with B
        {"the inverse of a 60 x 60 matrix in fractions",
         {L"B=" + wide(invertibleMatrixLiteral(60)), L":mode fraction"}, L"inv(B)", false, 0,
         "characters in all; double-click", {L":mode numerical", L"B=0", L"_inv_B=0"}},
    };
    // the session warmed up: its small work arrays and the script machine made
    for (const wchar_t *line : {L"1+2", L"2^100000", L":mode polyn", L"(x+1)^300", L":mode polyn=off"})
        ASSERT_FALSE(answer(line).empty()) << narrow(line);
    ASSERT_TRUE(clear()) << tail();
    const size_t start = settledPrivateBytes();
    ASSERT_GT(start, 0u) << "the process's memory cannot be read";
    std::printf("%zu KB at the start\n", start >> 10);
    // what a session may keep past its start: the engine's warm work arrays, the heap's kept free
    // pages, the window's own (measured: 1.5 to 6 MB)
    constexpr size_t kKeptBytes = 12 * kMegabyte;
    for (const Heavy &h : heavy) {
        for (const std::wstring &line : h.before) enter(line);
        const auto typed = Clock::now();
        const std::string shown = h.stopAfter > 0 ? stopped(h.line, h.stopAfter)
                                  : h.paste       ? pasted(h.line)
                                                  : answer(h.line, 300);
        const long long ms = millisecondsSince(typed);
        ASSERT_TRUE(kavlo.alive()) << "the window died on " << h.what;
        EXPECT_NE(shown.find(h.shows), std::string::npos) << h.what << "\nshown: " << shown.substr(0, 300);
        for (const std::wstring &line : h.after) enter(line);
        EXPECT_EQ(answer(L"1+2"), "3") << "after " << h.what;
        // the console's text costs it a few times its bytes (styles, lines, layouts)
        const auto text = size_t(sendTo(console, SCI_GETTEXTLENGTH_MESSAGE));
        const size_t held = settledPrivateBytes(), bound = start + kKeptBytes + 4 * text;
        std::printf("%s: %lld ms; %zu KB held, %lld KB more than at the start, the console's text %zu KB\n", h.what,
                    ms, held >> 10, (static_cast<long long>(held) - static_cast<long long>(start)) / 1024, text >> 10);
        EXPECT_LT(held, bound) << "after " << h.what << ": " << (held - start) / kMegabyte << " MB more than at the start";
        ASSERT_TRUE(clear()) << tail();
    }
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}

// The inverse of a 200 x 200 matrix, three times: the session keeps it as the variable _inv_A
// (tens of megabytes of exact cells), once, whatever the rounds; after cls the process holds its
// size at the start and that variable, and once the variables go, its size at the start.
TEST_F(KavloConsole, AnInverseIsKeptOnceAndGoesWithItsVariable) {
    ASSERT_EQ(answer(L"1+2"), "3");
    ASSERT_TRUE(clear()) << tail();
    const size_t start = settledPrivateBytes();
    ASSERT_GT(start, 0u) << "the process's memory cannot be read";
    const std::string literal = invertibleMatrixLiteral(200);
    ASSERT_NE(pasted(L"A=" + std::wstring(literal.begin(), literal.end())).find("input value>"),
              std::string::npos);
    std::vector<size_t> withInverse;
    for (int round = 1; round <= 3; ++round) {
        const auto typed = Clock::now();
        const std::string shown = answer(L"inv(A)", 300);
        EXPECT_NE(lastCutNote(shown).at, std::string::npos) << "round " << round << ": " << shown.substr(0, 99);
        const long long ms = millisecondsSince(typed);
        ASSERT_TRUE(clear()) << tail();
        withInverse.push_back(settledPrivateBytes());
        std::printf("round %d: inv(A) in %lld ms; after cls %zu MB, %zu MB at the start\n", round, ms,
                    withInverse.back() / kMegabyte, start / kMegabyte);
    }
    EXPECT_LT(withInverse[2], withInverse[0] + 8 * kMegabyte) << "a round keeps a copy of the inverse";
    for (const wchar_t *line : {L"_inv_A=0", L"A=0"}) ASSERT_FALSE(answer(line).empty()) << narrow(line);
    ASSERT_TRUE(clear()) << tail();
    const size_t end = settledPrivateBytes();
    std::printf("without the variables: %zu MB after cls\n", end / kMegabyte);
    EXPECT_LT(end, start + 12 * kMegabyte) << (end - start) / kMegabyte << " MB more than at the start";
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}

// Pasted lines run one by one as typed lines, as soon as they are pasted: a console takes the
// line break that ends a pasted line for Enter, and a last line without one waits for the
// user's Enter. Ten thousand of them are stopped by Ctrl+C, which says how many did not run,
// and the next line answers.
TEST_F(KavloConsole, PastedLinesRunLineByLineAndCtrlCStopsThem) {
    ASSERT_TRUE(setClipboardText(L"1+1\r\n2+2\r\n\r\n  3+3  \r\n"));
    pressCtrl('V');
    EXPECT_TRUE(consoleEndsWith(console, L"~# 1+1\n2\n~# 2+2\n4\n~# 3+3\n6\n~# ")) << tail();
    ASSERT_TRUE(setClipboardText(L"4+4\r\n5+5"));
    pressCtrl('V');
    EXPECT_TRUE(consoleEndsWith(console, L"~# 4+4\n8\n~# 5+5")) << tail();
    Sleep(kSeconds);
    EXPECT_TRUE(consoleEndsWith(console, L"~# 4+4\n8\n~# 5+5", 0)) << "the last line waits: " << tail();
    pressKey(VK_RETURN);
    EXPECT_TRUE(consoleEndsWith(console, L"~# 5+5\n10\n~# ")) << tail();

    std::wstring lines;
    for (int i = 1; i <= 10000; ++i) lines += std::to_wstring(i) + L"+" + std::to_wstring(i) + L"\r\n";
    ASSERT_TRUE(setClipboardText(lines));
    const auto pasted = Clock::now();
    pressCtrl('V');
    ASSERT_TRUE(waitFor([&] { return contains(textOf(console), L"~# 40+40\n80\n~# 41+41\n"); }, 60 * kSeconds))
        << tail();
    std::printf("40 pasted lines answered in %lld ms\n", millisecondsSince(pasted));
    pressCtrl('C');
    ASSERT_TRUE(waitFor([&] { return contains(textOf(console), L"pasted lines were not run.\n~# "); }, 30 * kSeconds))
        << tail();
    Sleep(kSeconds); // nothing more runs
    const std::string all = narrow(textOf(console)), text = all.substr(all.size() - std::min<size_t>(all.size(), 300));
    ASSERT_TRUE(text.ends_with(" pasted lines were not run.\n~# ")) << tail();
    // The last line that ran, answered or stopped (Ctrl+C may also come between two lines).
    static const std::regex last(
        R"(~# (\d+)\+\d+\n(?:\d+\n)?(?:~# \n)?(?:Stopped\.\n)?(\d+) pasted lines were not run\.\n~# $)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, last)) << tail();
    EXPECT_EQ(std::stoi(match[1]) + std::stoi(match[2]), 10000) << "every line ran or is counted";
    size_t at = 0;
    for (int i = 1; i <= 40; ++i) {
        const std::string line = "~# " + std::to_string(i) + "+" + std::to_string(i) + "\n" + std::to_string(2 * i) + "\n";
        at = all.find(line, at);
        EXPECT_NE(at, std::string::npos) << "line " << i << " in turn";
    }
    EXPECT_EQ(answer(L"1+2"), "3");
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}

// A script that prints without end (the newcomer's loop, its numbers one after another): its
// output shows while it runs, and Ctrl+C keeps what it printed, cut as a long answer is, then
// says that it stopped.
TEST_F(KavloConsole, AStoppedScriptKeepsWhatItPrintedAndShowedItAsItCame) {
    ASSERT_NE(answer(L":mode kscript"), "");
    ASSERT_EQ(answer(L"var i = 0;"), "");
    ASSERT_EQ(answer(L"while(true){ i = i + 1; print i; }"), "");
    typeKeys(L":do");
    const auto started = Clock::now();
    EXPECT_TRUE(waitFor(
        [&] {
            const std::wstring text = textOf(console);
            return contains(text, L":do\n123456789101112") && contains(text, L"[running");
        },
        10 * kSeconds))
        << "nothing shows while it runs: " << tail();
    Sleep(DWORD(std::max(0LL, 2500 - millisecondsSince(started))));
    pressCtrl('C');
    const auto stop = Clock::now();
    ASSERT_TRUE(waitFor([&] { return answered(textOf(console), 0); }, 30 * kSeconds)) << tail();
    std::printf("Ctrl+C after %lld ms; the run's end shown %lld ms after it\n", millisecondsSince(started) - millisecondsSince(stop),
                millisecondsSince(stop));
    const std::string text = narrow(textOf(console));
    const size_t run = text.rfind(":do\n");
    ASSERT_NE(run, std::string::npos);
    const std::string output = text.substr(run + 4);
    EXPECT_TRUE(output.starts_with("1234567891011121314151617181920")) << output.substr(0, 100);
    EXPECT_TRUE(output.ends_with("\nStopped.\n> ")) << tail();
    const CutNote note = lastCutNote(output);
    ASSERT_NE(note.at, std::string::npos) << "seconds of printing are cut as a long answer";
    std::printf("the script printed %llu characters before the stop\n", note.characters);
    EXPECT_GT(note.characters, 100000u);
    // after the note, the output's end: the numbers it printed last (and, past the script's
    // bound of 32 MB, the line that says how long its output was)
    const size_t end = output.find('\n', note.at) + 1, stopped = output.rfind("\nStopped.");
    ASSERT_LT(end, stopped);
    EXPECT_GT(stopped - end, 16000u);
    const size_t digits = output.find_first_not_of("0123456789", end);
    EXPECT_TRUE(digits == stopped || output.substr(digits, stopped - digits).starts_with("\n(")) << output.substr(digits, 80);
    ASSERT_EQ(answer(L":q"), "");
    EXPECT_TRUE(consoleEndsWith(console, L":q\n>> ")) << tail();
    ASSERT_EQ(answer(L":q"), "");
    EXPECT_EQ(answer(L"1+2"), "3");
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}

// A recursive listing of a large tree (every folder of the system's programs, no file matching)
// walks the disk while the window answers: a message goes through its queue at once, Ctrl+C ends
// the walk with the stop's answer alone, once, and the next line answers promptly.
TEST_F(KavloConsole, ALargeListingLeavesTheWindowAnsweringAndCtrlCStopsIt) {
    const std::wstring line = L"dir -r Z:\\usr\\*.kavlo-none";
    const std::wstring before = textOf(console);
    typeKeys(line);
    ASSERT_TRUE(waitFor([&] { return textOf(console).find(L"[running", before.size()) != std::wstring::npos; },
                        20 * kSeconds))
        << "the listing does not run as a run: " << tail();
    const auto asked = Clock::now();
    sendTo(main, WM_NULL);
    const long long held = millisecondsSince(asked);
    EXPECT_LT(held, 1000) << "the window is held by the walk";
    pressCtrl('C');
    const auto stop = Clock::now();
    EXPECT_EQ(gained(before, line, 30), "Stopped.") << tail();
    std::printf("a message answered in %lld ms during the walk; the stop shown %lld ms after Ctrl+C\n", held,
                millisecondsSince(stop));
    const long long next = nextLineMilliseconds();
    EXPECT_GE(next, 0) << "1+2 was not answered";
    EXPECT_LT(next, 3000) << "the line after a stopped listing";
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}

// The words after kavlo (and after :home) are a line for the calculator's prompt the banner
// leads to, answered there; a number cut in the console is counted in its digits.
TEST_F(KavloConsole, HomeWordsAndALongNumberAnswerAsMeant) {
    typeKeys(L"kavlo 2^10");
    EXPECT_TRUE(consoleEndsWith(console, L":q for quit.\n>> 2^10\n1024\n>> ")) << tail();
    typeKeys(L":q");
    EXPECT_TRUE(consoleEndsWith(console, L":q\n~# ")) << tail();
    typeKeys(L":home 3*3");
    EXPECT_TRUE(consoleEndsWith(console, L":q for quit.\n>> 3*3\n9\n>> ")) << tail();
    typeKeys(L":q");
    EXPECT_TRUE(consoleEndsWith(console, L":q\n~# ")) << tail();
    // 2^1999999 has 602,060 digits, and no more characters but its line end
    const std::string shown = answer(L"2^1999999", 300);
    const std::string note = "[answer 1 cut: 602060 digits in all; double-click this line to open it whole in a tab]";
    EXPECT_NE(shown.find("\n" + note + "\n"), std::string::npos) << shown.substr(0, 100);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}

// An answer looks the same at every precision: bare, as the tour shows it.
TEST_F(KavloConsole, OneAnswerWhateverThePrecision) {
    const struct {
        const wchar_t *typed;
        const char *shown;
    } rows[] = {
        {L"1+2", "3"},          {L"setprecision(2500)", "2500"}, {L"1+2", "3"},
        {L"setprecision(3000)", "3000"}, {L"2^10", "1024"},       {L"setprecision(8)", "8"},
        {L"1+2", "3"},
    };
    for (const auto &row : rows) EXPECT_EQ(answer(row.typed), row.shown) << narrow(row.typed);
    const std::string third = answer(L"1/3");
    EXPECT_EQ(third, "0.33333333");
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}

// README.md's Limits give the bounds of powers and polynomials with examples: each example
// answers in the terminal as the line says.
TEST_F(KavloConsole, TheReadmesLimitsAnswerAsTheySay) {
    std::ifstream readme(KAVLO_README);
    ASSERT_TRUE(readme.good());
    std::stringstream whole;
    whole << readme.rdbuf();
    const std::string text = whole.str();
    const size_t limits = text.find("## Limits");
    ASSERT_NE(limits, std::string::npos);
    const std::string section = text.substr(limits);
    static const std::regex refused("`([^`]+)` answers `([^`]+)`"), computed("`([^`]+)` is computed");
    int examples = 0;
    for (const std::regex *kind : {&refused, &computed}) {
        for (auto it = std::sregex_iterator(section.begin(), section.end(), *kind); it != std::sregex_iterator(); ++it) {
            const std::string typed = (*it)[1];
            const std::string shown = answer(std::wstring(typed.begin(), typed.end()), 300);
            ASSERT_FALSE(shown.empty()) << typed << " was not answered";
            if (kind == &refused) EXPECT_EQ(shown.substr(0, (*it)[2].length()), (*it)[2].str()) << typed;
            else EXPECT_EQ(shown.find("too big"), std::string::npos) << typed << ": " << shown.substr(0, 200);
            ++examples;
        }
    }
    EXPECT_GE(examples, 4) << "the powers' and the polynomials' bounds, each with both sides";
    for (const char *message : {"Warning> n is too big.", "Error> The polynomial is too big."})
        EXPECT_NE(section.find(message), std::string::npos) << message;
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(kavlo.exitCode(30 * kSeconds), 0);
}

} // namespace
