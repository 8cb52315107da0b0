// The TeX command in the window: what it previews, when it stops with a message, and a preview
// without any browser to show it in. The page itself in a browser: tests/shell/app/latex_host.
#include <algorithm>
#include <chrono>

#include "commands.h"
#include "shell_test_support.h"

namespace {

class LatexPreviewTest : public ShellTest {
  protected:
    void setText(const std::string &text) {
        SendMessageW(shell->GetActiveEditor(), SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(shell->GetActiveEditor(), SCI_SETSEL, 0, 0);
    }
    // The command, and then the browser start waited for (a start that cannot succeed ends
    // well within the deadline: only a wait for a page that never comes takes longer); how
    // long the command itself took.
    long long pressTex() {
        const auto start = std::chrono::steady_clock::now();
        SendMessageW(main(), WM_COMMAND, CmdToolLatex, 0);
        const auto took = std::chrono::steady_clock::now() - start;
        const auto deadline = start + std::chrono::seconds(10);
        while (shell->LatexPreviewStarting() && std::chrono::steady_clock::now() < deadline) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            pump(*shell);
        }
        EXPECT_FALSE(shell->LatexPreviewStarting()) << "the browser start still runs";
        for (int round = 0; round < 20; ++round) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            pump(*shell);
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    }
    std::vector<std::pair<std::wstring, std::wstring>> seenBoxes() {
        std::vector<std::pair<std::wstring, std::wstring>> all;
        for (const SeenBox &box : boxes.seen()) all.emplace_back(box.caption, box.text);
        return all;
    }
};

using Boxes = std::vector<std::pair<std::wstring, std::wstring>>;

TEST_F(LatexPreviewTest, NothingToPreviewStopsWithItsMessageAndOpensNothing) {
    const Boxes nothing{{L"提示", L"编辑器中没有 LaTeX 内容！"}};
    pressTex(); // an empty document
    EXPECT_EQ(seenBoxes(), nothing);
    boxes.forget();
    setText("$x$");
    shell->OpenTerminal(); // its editor is the hidden, empty one
    pump(*shell);
    pressTex();
    EXPECT_EQ(seenBoxes(), nothing);
    boxes.forget();
    boxes.answer({IDYES}); // the document was typed into: drop it
    shell->CloseAllTabs();
    pump(*shell);
    boxes.forget();
    pressTex();
    EXPECT_EQ(seenBoxes(), (Boxes{{L"错误", L"没有活动的标签页!"}}));
    EXPECT_EQ(shell->latexWindow, 0u);
    EXPECT_FALSE(shell->LatexPreviewStarting());
}

// The status bar tells that no browser is installed across its width, in a form that fits it.
bool toldNoBrowser(Tovrel &shell) {
    const StatusMessage &forms = previewMessage(PreviewNews::NoBrowser);
    return shell.statusMessage == forms && SendMessageW(shell.statusBar, SB_ISSIMPLE, 0, 0) != 0 &&
           std::find(forms.begin(), forms.end(), statusPart(shell.statusBar, 0)) != forms.end();
}

// No browser is registered in the tests' wine prefix, and wine's handler of addresses (the
// system's default browser) is kept from starting for the programs this test starts: the
// command answers at once, the window goes on answering while a start is tried, and one
// message in the status bar says what happened; no box.
TEST_F(LatexPreviewTest, WithoutBrowserOneMessageAndTheWindowKeepsAnswering) {
    wchar_t overrides[512] = L"";
    const DWORD had = GetEnvironmentVariableW(L"WINEDLLOVERRIDES", overrides, 512);
    SetEnvironmentVariableW(L"WINEDLLOVERRIDES", (std::wstring(had > 0 && had < 512 ? overrides : L"") +
                                                  L";winebrowser.exe=d")
                                                     .c_str());
    setText("first \xE4\xB8\xAD $x^2$ last");
    SendMessageW(shell->GetActiveEditor(), SCI_SETSEL, 6, 15);
    std::atomic<long long> longest{0};
    std::atomic<bool> stop{false}, stopped{false};
    std::thread pinger([&] {
        while (!stop) {
            const auto start = std::chrono::steady_clock::now();
            DWORD_PTR result = 0;
            SendMessageTimeoutW(main(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
            const long long took = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - start)
                                       .count();
            if (took > longest) longest = took;
            Sleep(5);
        }
        stopped = true;
    });
    const long long took = pressTex();
    stop = true;
    // A ping may be on its way to the window, which is this thread's: it is answered, or the
    // ping would wait out its whole timeout while this thread waited for the pinger.
    while (!stopped) {
        pump(*shell);
        Sleep(1);
    }
    pinger.join();
    EXPECT_LT(took, 1000);
    EXPECT_LT(longest.load(), 1000);
    EXPECT_EQ(shell->latexText, "\xE4\xB8\xAD $x^2$") << "the selection only";
    EXPECT_TRUE(seenBoxes().empty());
    EXPECT_TRUE(toldNoBrowser(*shell));
    EXPECT_EQ(shell->latexWindow, 0u);
    EXPECT_TRUE(shell->latexFolder.empty()) << "the served folder went with the window";

    boxes.forget();
    SendMessageW(shell->GetActiveEditor(), SCI_SETSEL, 3, 3);
    pressTex();
    EXPECT_EQ(shell->latexText, "first \xE4\xB8\xAD $x^2$ last") << "an empty selection previews the whole text";
    EXPECT_TRUE(seenBoxes().empty());
    EXPECT_TRUE(toldNoBrowser(*shell));
    SetEnvironmentVariableW(L"WINEDLLOVERRIDES", had > 0 && had < 512 ? overrides : nullptr);
}

// No browser, and a handler for addresses that takes the page and opens nothing that connects
// (wine's own, with a browser list that starts nothing): the status bar says at once what
// happened, the page goes to the handler (the bridge's road when it finds no browser), and the
// preview gives up after the few seconds it gives a handler, with no box afterwards that would
// take the keys typed meanwhile.
TEST_F(LatexPreviewTest, AHandlerThatOpensNothingIsGivenUpSoon) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\WineBrowser", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The list the test run set (or none) comes back afterwards.
    wchar_t before[256] = L"";
    DWORD size = sizeof before, type = 0;
    const bool had = RegQueryValueExW(key, L"Browsers", nullptr, &type, reinterpret_cast<BYTE *>(before), &size) ==
                     ERROR_SUCCESS;
    const wchar_t browsers[] = L"true"; // the Unix program that does nothing, successfully
    RegSetValueExW(key, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE *>(browsers), sizeof browsers);
    struct Restore {
        HKEY key;
        bool had;
        const wchar_t *before;
        DWORD size;
        ~Restore() {
            if (had) RegSetValueExW(key, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE *>(before), size);
            else RegDeleteValueW(key, L"Browsers");
            RegCloseKey(key);
        }
    } restore{key, had, before, size};

    setText("$x^2$");
    const auto start = std::chrono::steady_clock::now();
    SendMessageW(main(), WM_COMMAND, CmdToolLatex, 0);
    // The first word is there when the command returns, across the bar.
    EXPECT_EQ(shell->statusMessage, previewMessage(PreviewNews::Opening));
    EXPECT_NE(SendMessageW(shell->statusBar, SB_ISSIMPLE, 0, 0), 0);
    EXPECT_NE(shell->latexStatus.find(L"LaTeX preview: starting a browser"), std::wstring::npos);
    std::chrono::steady_clock::duration said{};
    const auto deadline = start + std::chrono::seconds(40);
    while (shell->LatexPreviewStarting() && std::chrono::steady_clock::now() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        pump(*shell);
        if (said.count() == 0 && toldNoBrowser(*shell))
            said = std::chrono::steady_clock::now() - start;
    }
    for (int round = 0; round < 20; ++round) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        pump(*shell);
    }
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GT(said.count(), 0) << "said while the handler was given its time";
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(said).count(), 1000) << "at once";
    EXPECT_LT(took.count(), 12) << "the handler's few seconds, not a browser's fifteen, nor two waits";
    EXPECT_TRUE(seenBoxes().empty());
    EXPECT_EQ(shell->latexWindow, 0u);
    EXPECT_TRUE(toldNoBrowser(*shell)) << "the one message stays";
}

} // namespace
