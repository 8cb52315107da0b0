// The native and utility exports: Base64 texts, process ids, the high-contrast setting, and the
// texts of the process search behind them.
#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "portable/native_texts.h"
#include "webwin.h"

using namespace webwin;

namespace {

// Copies an exported string and then frees it with webwin_free, so each call below hands back what
// the export allocated. A null result becomes "(null)", so a refused call fails the comparison
// with a readable value instead of building a std::string from a null pointer.
std::string taken(char *text) {
    if (text == nullptr) return "(null)";
    std::string copy = text;
    webwin_free(text);
    return copy;
}

}  // namespace

// Each case is encoded and its encoding decoded back. The padding follows the byte count: "a" (1
// byte) gives 2 characters and "==", "ab" (2 bytes) gives 3 characters and "=". The accented text
// counts as its five UTF-8 bytes, which gives 8 characters ending in one "=".
TEST(NativeExports, Base64Texts) {
    const struct {
        const char *text, *encoded;
    } cases[] = {
        {"abc", "YWJj"}, {"a", "YQ=="}, {"ab", "YWI="}, {"\xC3\xA9t\xC3\xA9", "w6l0w6k="}, {"webwin:1", "d2Vid2luOjE="},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(taken(webwin_encode(c.text)), c.encoded);
        EXPECT_EQ(taken(webwin_decode(c.encoded)), c.text);
    }
    // Empty and null inputs both come back as null rather than an allocated empty text, so these
    // results are compared directly; there is nothing to free.
    for (const char *refused : {"", static_cast<const char *>(nullptr)}) {
        EXPECT_EQ(webwin_encode(refused), nullptr);
        EXPECT_EQ(webwin_decode(refused), nullptr);
    }
    // characters outside the alphabet, and texts that are not whole groups
    for (const char *foreign : {"YW*j", "YWJj\n", "YW=j", "YWJ", "Y"}) EXPECT_EQ(webwin_decode(foreign), nullptr) << foreign;
}

// The window is made but never shown. The parent id must equal this test process's own id, read
// from the platform's own call on each system.
TEST(NativeExports, ProcessIdsOfAWindowNeverShown) {
    const size_t window = webwin_new_window();
#ifdef _WIN32
    const size_t own = GetCurrentProcessId();
#else
    const size_t own = static_cast<size_t>(getpid());
#endif
    EXPECT_EQ(webwin_get_parent_process_id(window), own);
    // no address yet, so no browser is searched for
    EXPECT_EQ(webwin_get_child_process_id(window), 0u);
    EXPECT_EQ(webwin_win32_get_hwnd(window), nullptr);
    // Focus and destroy on a window without a native window must simply return.
    webwin_focus(window);
    webwin_destroy(window);
}

// The CSV answer's header names Node, CommandLine and ProcessId. The process id is taken from the
// line's last field with its blanks dropped, so "  \t77" gives 77. The address only matches when
// no digit follows it, so 4040/ and 4040" match while 40401 does not. The search's own line names
// the address inside its query, so it is skipped: 901 wins over 900. An empty id field, or one as
// large as 99999999999, gives 0.
TEST(NativeTexts, ProcessSearchAnswers) {
    const std::string address = "http://localhost:4040";
    const std::string header = "\r\nNode,CommandLine,ProcessId\r\n";
    const struct {
        std::string csv;
        size_t pid;
    } cases[] = {
        {header + "PC,chrome.exe --app=http://localhost:4040/index.html,1234\r\n", 1234},
        {header + "PC,chrome.exe \"--app=http://localhost:4040\", --x,  \t77\r\n", 77},
        // the search's own interpreter names the address in its query
        {header + "PC,cmd.exe /c wmic process where \"CommandLine like '%http://localhost:4040%'\" get "
                  "ProcessId,CommandLine /format:csv,900\r\nPC,firefox.exe http://localhost:4040,901\r\n",
         901},
        // a longer port is another window
        {header + "PC,chrome.exe http://localhost:40401/,55\r\n", 0},
        {header + "PC,chrome.exe http://localhost:4040/,\r\n", 0},
        {header + "PC,chrome.exe http://localhost:4040/,99999999999\r\n", 0},
        {"No Instance(s) Available.\r\n", 0},
        {"", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(pidFromProcessList(c.csv, address), c.pid) << c.csv;
    // a wide answer reads the same
    std::string wide;
    // Putting a NUL after each character gives the UTF-16LE form of this ASCII answer, and it must
    // parse to the same 31.
    for (const char ch : header + "PC,chrome.exe http://localhost:4040,31\r\n") wide += std::string(1, ch) + '\0';
    EXPECT_EQ(pidFromProcessList(wide, address), 31u);

    // The address is placed in single quotes inside each command. Every address in the list below
    // gives an empty command instead, whether it is empty, a bare scheme, holds quotes, & | or %,
    // or uses another scheme.
    EXPECT_NE(wmicSearchCommand(address).find("'%http://localhost:4040%'"), std::string::npos);
    EXPECT_NE(powershellSearchCommand(address).find("$url='http://localhost:4040'"), std::string::npos);
    // only the bridge's own addresses go into the interpreter's command line
    for (const char *hostile : {"", "http://", "http://x'&calc", "http://x\"|y", "http://a%PATH%", "file:///c:/x"}) {
        EXPECT_EQ(wmicSearchCommand(hostile), "") << hostile;
        EXPECT_EQ(powershellSearchCommand(hostile), "") << hostile;
    }
}

// leadingNumber skips leading blanks and reads decimal digits, with trailing "\r\n" allowed. It
// fails on empty text, a sign, a non-digit start, or 18446744073709551616 (2^64). The cases show
// highContrastFlag is true only for an odd number that fits 32 bits: 127 and 4294967295 are true,
// 126 is false, and 4294967297 (2^32+1, odd) is false.
TEST(NativeTexts, NumbersAndTheHighContrastFlag) {
    const struct {
        const char *text;
        bool number;
        unsigned long long value;
        bool high_contrast;
    } cases[] = {
        {"127", true, 127, true},
        {"126", true, 126, false},
        {"  4711\r\n", true, 4711, true},
        {"4294967295", true, 4294967295ull, true},
        {"4294967297", true, 4294967297ull, false},  // past 32 bits
        {"18446744073709551616", false, 0, false},
        {"x1", false, 0, false},
        {"", false, 0, false},
        {"-1", false, 0, false},
    };
    for (const auto &c : cases) {
        unsigned long long value = 0;
        EXPECT_EQ(leadingNumber(c.text, value), c.number) << c.text;
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(highContrastFlag(c.text), c.high_contrast) << c.text;
    }
}

#ifdef _WIN32
// The setting as the system keeps it, in this (test) prefix's registry; put back afterwards.
TEST(NativeExports, HighContrastFromTheRegistry) {
    // The key is opened or created under the current user. Any existing Flags value, up to 260
    // bytes, and its type are kept and written back at the end. No ASSERT follows, so the restore
    // always runs.
    const wchar_t *path = L"Control Panel\\Accessibility\\HighContrast";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    BYTE saved[260] = {};
    DWORD savedSize = sizeof saved, savedType = 0;
    const bool had = RegQueryValueExW(key, L"Flags", nullptr, &savedType, saved, &savedSize) == ERROR_SUCCESS;
    // The stored size counts the terminating NUL, at two bytes per character: "127" is written as
    // 8 bytes.
    const auto setText = [&](const wchar_t *text) {
        RegSetValueExW(key, L"Flags", 0, REG_SZ, reinterpret_cast<const BYTE *>(text),
                       static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    };
    setText(L"127");
    EXPECT_TRUE(webwin_is_high_contrast());
    setText(L"126");
    EXPECT_FALSE(webwin_is_high_contrast());
    setText(L"4294967297");
    EXPECT_FALSE(webwin_is_high_contrast());
    // A DWORD value of 1 reads as on, just as the string forms do.
    const DWORD on = 1;
    RegSetValueExW(key, L"Flags", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&on), sizeof on);
    EXPECT_TRUE(webwin_is_high_contrast());
    // With the value deleted, the setting reads as off.
    RegDeleteValueW(key, L"Flags");
    EXPECT_FALSE(webwin_is_high_contrast());
    if (had) RegSetValueExW(key, L"Flags", 0, savedType, saved, savedSize);
    RegCloseKey(key);
}
#endif
