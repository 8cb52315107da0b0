// The texts of the colon commands as the engine writes them: each into the stream it is given.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "BigNumber.h"

// Each text goes whole into the stream it is given, ending with the prompt, and nowhere else.
TEST(ColonCommands, TextsAreWrittenIntoTheStreamGiven) {
    void (BigNumber::*const texts[])(std::ostream &) = {
        &BigNumber::printHelp,  &BigNumber::printMoreHelp,   &BigNumber::printThanks,  &BigNumber::printLogo,
        &BigNumber::printAbout, &BigNumber::printHomeBanner, &BigNumber::printVersion, &BigNumber::printDevHistory,
    };
    for (auto text : texts) {
        BigNumber engine;
        engine.outStream << "narrow";
        std::ostringstream out;
        (engine.*text)(out);
        const std::string once = out.str();
        EXPECT_TRUE(once.ends_with(">> ")) << once;
        (engine.*text)(out);
        EXPECT_EQ(out.str(), once + once);
        EXPECT_EQ(engine.outStream.str(), "narrow");
    }
}
