// The texts of the colon commands as the engine writes them: which streams each one empties.
#include <gtest/gtest.h>

#include <string>

#include "BigNumber.h"

TEST(ColonCommands, TextsEmptyTheStreamsTheyShould) {
    // The version, the banner and the history leave the engine's narrow stream alone; the
    // others empty it too. The wide stream is always replaced, never appended to.
    struct TextRow {
        void (BigNumber::*text)();
        bool emptiesNarrow;
    };
    const TextRow rows[] = {
        {&BigNumber::printHelp, true},        {&BigNumber::printMoreHelp, true}, {&BigNumber::printThanks, true},
        {&BigNumber::printLogo, true},        {&BigNumber::printAbout, true},    {&BigNumber::printHomeBanner, false},
        {&BigNumber::printVersion, false},    {&BigNumber::printDevHistory, false},
    };
    for (const TextRow &row : rows) {
        BigNumber engine;
        (engine.*row.text)();
        const std::wstring once = engine.wideStream.str();
        engine.outStream << "narrow";
        (engine.*row.text)();
        EXPECT_EQ(engine.wideStream.str(), once);
        EXPECT_EQ(engine.outStream.str(), row.emptiesNarrow ? "" : "narrow");
    }
}
