// The texts of the colon commands: each into the stream it is given.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "BigNumber.h"
#include "info/info_texts.h"

// Each text goes whole into the stream it is given, ending with the prompt, and nowhere else.
TEST(ColonCommands, TextsAreWrittenIntoTheStreamGiven) {
    void (*const texts[])(std::ostream &) = {
        &printHelp,  &printMoreHelp,   &printThanks,  &printLogo,
        &printAbout, &printHomeBanner, &printVersion, &printDevHistory,
    };
    for (auto text : texts) {
        BigNumber engine;
        engine.outStream << "narrow";
        std::ostringstream out;
        text(out);
        const std::string once = out.str();
        EXPECT_TRUE(once.ends_with(">> ")) << once;
        text(out);
        EXPECT_EQ(out.str(), once + once);
        EXPECT_EQ(engine.outStream.str(), "narrow");
    }
}
