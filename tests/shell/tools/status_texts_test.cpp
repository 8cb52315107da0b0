// A message told across the status bar: the longest form that fits, and gone when the user
// moves on.
#include <gtest/gtest.h>

#include "status_texts.h"

TEST(StatusTexts, TheLongestFormThatFitsIsShown) {
    // The width measure is one unit per character, so a width of N fits any form of at most N
    // characters.
    const auto characters = [](const std::wstring &form) { return int(form.size()); };
    const StatusMessage &message = previewMessage(PreviewNews::NoBrowser);
    ASSERT_GE(message.size(), 2u);
    // The forms shrink strictly, so the first form that fits is also the longest that fits.
    for (size_t i = 1; i < message.size(); ++i) EXPECT_LT(message[i].size(), message[i - 1].size());
    EXPECT_EQ(fittingForm(message, 1000, characters), message.front());
    // A form exactly as wide as the space fits. One unit less skips to the next, shorter form.
    EXPECT_EQ(fittingForm(message, int(message[1].size()), characters), message[1]);
    EXPECT_EQ(fittingForm(message, int(message[1].size()) - 1, characters), message[2]);
    EXPECT_EQ(fittingForm(message, 3, characters), message.back()) << "the shortest when none fits";
    // An empty message gives an empty string instead of failing.
    EXPECT_EQ(fittingForm({}, 100, characters), L"");
    for (const PreviewNews news :
         {PreviewNews::Opening, PreviewNews::NoBrowser, PreviewNews::NotOpened, PreviewNews::Opened}) {
        const StatusMessage &forms = previewMessage(news);
        ASSERT_FALSE(forms.empty());
        // Every form of every preview message, the shortest included, contains "TeX".
        for (const std::wstring &form : forms) EXPECT_NE(form.find(L"TeX"), std::wstring::npos) << "each says whose it is";
        for (size_t i = 1; i < forms.size(); ++i) EXPECT_LT(forms[i].size(), forms[i - 1].size());
    }
}

// A key typed into a read-only tab: each form says so, the longer ones name the tab.
TEST(StatusTexts, AReadOnlyTabIsNamed) {
    // There are four forms. All but the last begin with the tab's name in quotes, and the last is
    // a fixed text with no name in it.
    const StatusMessage message = readOnlyTabMessage(L"answer 3");
    ASSERT_EQ(message.size(), 4u);
    for (size_t i = 1; i < message.size(); ++i) EXPECT_LT(message[i].size(), message[i - 1].size());
    for (size_t i = 0; i + 1 < message.size(); ++i)
        EXPECT_EQ(message[i].rfind(L"\"answer 3\" is read-only", 0), 0u);
    EXPECT_EQ(message.back(), L"Read-only tab");
}

// What opening a file that a save would not write back says: its name, why, and what was done.
TEST(StatusTexts, FilesThatAreNotWhatTheyClaim) {
    // With the second argument true, the text reports a UTF-16 mark on a file of odd length. With
    // it false, it reports a lone surrogate and quotes the number as a byte offset.
    const StatusMessage odd = notUtf16Message(L"notes.txt", true, 6);
    EXPECT_EQ(odd.front(), L"notes.txt begins with a UTF-16 mark, but its length is odd: opened as ANSI text, every byte kept");
    EXPECT_EQ(notUtf16Message(L"a.txt", false, 2)[1],
              L"a.txt: a UTF-16 surrogate at byte 2 has no partner; opened as ANSI, every byte kept");
    const StatusMessage unkept = bytesNotKeptMessage(L"gbk.txt", L"ANSI");
    EXPECT_EQ(unkept.front(),
              L"gbk.txt: some bytes have no character in ANSI and show as replacements; a save over the file asks first");
    // Each of these messages has at least three forms, each strictly shorter than the one before.
    for (const StatusMessage &message : {odd, notUtf16Message(L"a.txt", false, 2), unkept}) {
        ASSERT_GE(message.size(), 3u);
        for (size_t i = 1; i < message.size(); ++i) EXPECT_LT(message[i].size(), message[i - 1].size());
    }
}

TEST(StatusTexts, KeysAndClicksMoveOnModifiersAloneDoNot) {
    // These are the Win32 message values for key-down, system-key-down, character, left and right
    // button down, mouse move, left button up and timer.
    constexpr unsigned kKeyDown = 0x100, kSysKeyDown = 0x104, kChar = 0x102, kLeftDown = 0x201, kRightDown = 0x204,
                       kMouseMove = 0x200, kLeftUp = 0x202, kTimer = 0x113;
    // Key-down and system-key-down of ordinary keys both count as moving on.
    for (unsigned key : {unsigned('A'), 0x0Du, 0x1Bu, 0x22u, 0x70u}) {
        EXPECT_TRUE(userMovesOn(kKeyDown, key)) << key;
        EXPECT_TRUE(userMovesOn(kSysKeyDown, key)) << key;
    }
    // Key-down of the listed modifier codes does not count.
    for (unsigned modifier : {0x10u, 0x11u, 0x12u, 0xA0u, 0xA3u, 0x5Bu}) EXPECT_FALSE(userMovesOn(kKeyDown, modifier));
    // A button press counts whatever its second argument is.
    EXPECT_TRUE(userMovesOn(kLeftDown, 0));
    EXPECT_TRUE(userMovesOn(kRightDown, 0));
    // Character, mouse-move, button-up and timer messages never count, even when they carry an
    // ordinary key.
    for (unsigned message : {kChar, kMouseMove, kLeftUp, kTimer}) EXPECT_FALSE(userMovesOn(message, 'A')) << message;
}
