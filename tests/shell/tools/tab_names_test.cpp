// What a tab is called on its label, in the title and the status bar, and the question before
// a save writes over another tab's file.
#include <gtest/gtest.h>

#include "tab_names.h"

TEST(TabNames, LabelTitleAndStatusNameOfEveryKindOfTab) {
    const struct {
        const char *what;
        TabName tab;
        const wchar_t *label, *title, *status;
    } cases[] = {
        {"new document", {L"", L"", false, false, 3}, L"Untitled 3", L"Untitled Kavlo", L"Untitled"},
        {"typed into", {L"", L"", false, true, 1}, L"Untitled 1 *", L"*Untitled Kavlo", L"Untitled"},
        {"file", {L"D:\\docs\\a.txt", L"", false, false, 2}, L"a.txt", L"a.txt Kavlo", L"a.txt"},
        {"file with changes", {L"D:/docs/a.txt", L"", false, true, 2}, L"a.txt *", L"*a.txt Kavlo", L"a.txt"},
        {"page", {L"Help", L"", true, false, 2}, L"Help", L"Help Kavlo", L"Help"},
        {"page without a name",
         {L"", L"", true, false, 2},
         L"Virtual",
         L"Virtual Document Kavlo",
         L"Virtual Document"},
        {"the Euler tool's result",
         {L"Euler Result", L"", true, false, 5},
         L"Euler Result",
         L"Euler Result Kavlo",
         L"Euler Result"},
        // a run's output is kept in a temporary file whose name says nothing
        {"Run code's result",
         {L"C:\\Temp\\Ksc8da1.tmp", L"fact.k output", false, false, 8},
         L"fact.k output",
         L"fact.k output Kavlo",
         L"fact.k output"},
        {"Run code's result, saved and changed",
         {L"C:\\Temp\\Ksc8da1.tmp", L"fact.k output", false, true, 8},
         L"fact.k output *",
         L"*fact.k output Kavlo",
         L"fact.k output"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(tabLabel(c.tab), c.label) << c.what;
        EXPECT_EQ(windowTitle(c.tab), c.title) << c.what;
        EXPECT_EQ(documentName(c.tab), c.status) << c.what;
    }
    EXPECT_EQ(fileNamePart(L"noseparator"), L"noseparator");
    EXPECT_EQ(fileNamePart(L"C:\\dir\\"), L"");
}

TEST(TabNames, TheSaveOverQuestionNamesTheOtherTabAndWhatItWouldLose) {
    const std::wstring path = L"C:\\work\\a.txt";
    TabName other{path, L"", false, false, 2};
    const std::wstring plain = saveOverOpenTabQuestion(path, other);
    EXPECT_EQ(plain, L"The file\nC:\\work\\a.txt\nis open in the tab \"a.txt\".\n\n"
                     L"Save this document there and close that tab?");
    other.isModified = true;
    const std::wstring changed = saveOverOpenTabQuestion(path, other);
    EXPECT_NE(changed.find(L"\"a.txt\", which has unsaved changes."), std::wstring::npos) << changed;
}

// A question about unsaved changes names its documents below it: a file by its whole path, any
// other document by its tab's name; a long list names the first ten and counts the rest.
TEST(TabNames, QuestionsNameTheDocumentsTheyAskAbout) {
    const std::wstring question = L"There are unsaved changes. Save all before exiting?";
    const TabName untitled{L"", L"", false, true, 2}, file{L"D:\\docs\\a.txt", L"", false, true, 3},
        output{L"C:\\Temp\\Ksc8da1.tmp", L"fact.k output", false, true, 4};
    EXPECT_EQ(namingDocuments(question, {untitled}), question + L"\n\nUntitled 2");
    EXPECT_EQ(namingDocuments(question, {untitled, file, output}),
              question + L"\n\nUntitled 2\nD:\\docs\\a.txt\nfact.k output");
    std::vector<TabName> many;
    std::wstring listed = question + L"\n";
    for (size_t number = 1; number <= 13; ++number) {
        many.push_back(TabName{L"", L"", false, true, number});
        if (number <= 10) listed += L"\nUntitled " + std::to_wstring(number);
    }
    EXPECT_EQ(namingDocuments(question, many), listed + L"\n\u2026 and 3 more");
}
