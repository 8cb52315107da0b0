// The lexer library's three entry points as the editing component finds them: by name in
// Lexilla.dll, loaded from the program's folder. Names are cut to the caller's buffer and always
// NUL-ended; what the library cannot make or name gives nothing.
#ifdef _WIN32

#include "editor_lexer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <iterator>

namespace {

TEST(LexerExports, CountNameAndCreateByName) {
    HMODULE lexilla = LoadLibraryW(L"Lexilla.dll");
    ASSERT_NE(lexilla, nullptr) << "Lexilla.dll is not in the working folder";
    auto entry = [&](const char *symbol) { return reinterpret_cast<void *>(GetProcAddress(lexilla, symbol)); };
    auto create = reinterpret_cast<CreateLexerFn>(entry("CreateLexer"));
    auto count = reinterpret_cast<GetLexerCountFn>(entry("GetLexerCount"));
    auto name = reinterpret_cast<GetLexerNameFn>(entry("GetLexerName"));
    ASSERT_TRUE(create && count && name);
    ASSERT_EQ(count(), 1);

    struct NameCase {
        unsigned index;
        int room;
        const char *name;
    };
    const NameCase names[] = {
        {0, 255, "cpp"}, {0, 4, "cpp"}, {0, 3, "cp"}, {0, 2, "c"}, {0, 1, ""}, // cut to the room, NUL-ended
        {1, 255, ""},    {7, 255, ""},                                         // past the catalogue
    };
    for (const NameCase &c : names) {
        char buffer[256];
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        name(c.index, buffer, c.room);
        EXPECT_STREQ(buffer, c.name) << c.index << " in " << c.room;
    }
    char untouched[4] = "abc";
    name(0, untouched, 0); // no room: nothing written
    EXPECT_STREQ(untouched, "abc");
    name(0, nullptr, 10);  // no buffer: nothing happens

    EXPECT_EQ(create("nothing"), nullptr);
    EXPECT_EQ(create(nullptr), nullptr);
    EditorLexer *lexer = create("cpp");
    ASSERT_NE(lexer, nullptr);
    lexer->Release();
    FreeLibrary(lexilla);
}

} // namespace

#endif
