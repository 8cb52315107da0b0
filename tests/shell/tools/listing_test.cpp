// The directory listing of dir and ls over a made-up file system: the pattern split, the
// wildcards, flat and recursive listings, unreadable folders, link cycles, the limits and a
// walk stopped on the way.
#include <gtest/gtest.h>

#include <map>

#include "dir_listing.h"
#include "stop_request.h"

namespace {

using Tree = std::map<std::wstring, std::vector<NameEntry>>;

DirectoryReader readerOf(const Tree &tree) {
    return [&tree](const std::wstring &directory, std::vector<NameEntry> &entries) {
        const auto found = tree.find(directory);
        if (found == tree.end()) return false;
        entries = found->second;
        return true;
    };
}

TEST(ListingPattern, SplitsTheDirectoryFromAFilePattern) {
    const struct {
        std::wstring pattern, directory, filePattern;
    } cases[] = {
        {L".", L".", L"*"},          {L"", L".", L"*"},           {L"sub\\\\", L"sub", L"*"},
        {L"*.txt", L".", L"*.txt"},  {L"sub\\*.c", L"sub", L"*.c"}, {L"a/b/?x", L"a/b", L"?x"},
        {L"\\*.c", L".", L"*.c"},    {L"-r", L"-r", L"*"},        {L"C:\\", L"C:", L"*"},
    };
    for (const auto &c : cases) {
        const ListingTarget target = splitListingPattern(c.pattern);
        EXPECT_EQ(target.directory, c.directory) << std::string(c.pattern.begin(), c.pattern.end());
        EXPECT_EQ(target.filePattern, c.filePattern);
    }
}

// The words after dir or ls: "-r" alone is the flag, on the current folder.
TEST(ListingPattern, TheWordsAfterTheCommand) {
    const struct {
        std::vector<std::wstring> words;
        std::wstring pattern;
        bool recursive;
    } cases[] = {
        {{}, L".", false},
        {{L"-r"}, L".", true},
        {{L"sub"}, L"sub", false},
        {{L"-r", L"sub\\*.c"}, L"sub\\*.c", true},
        {{L"-x", L"sub"}, L"sub", false},
        {{L"-r", L"a", L"b"}, L"a", true},
        {{L".\\-r"}, L".\\-r", false},
    };
    for (const auto &c : cases) {
        const ListingRequest request = listingRequest(c.words);
        EXPECT_EQ(request.pattern, c.pattern) << c.words.size() << " words";
        EXPECT_EQ(request.recursive, c.recursive) << c.words.size() << " words";
    }
}

TEST(Wildcards, MatchAsTheFileSystemShellDoes) {
    const struct {
        std::wstring name, pattern;
        bool matches;
    } cases[] = {
        {L"a.txt", L"*.txt", true},  {L"A.TXT", L"*.txt", true},   {L"a.txt.bak", L"*.txt", false},
        {L"abc", L"a?c", true},      {L"ac", L"a?c", false},       {L"abc", L"*", true},
        {L"", L"*", true},           {L"noext", L"*.*", true},     {L"x.c", L"*.c*", true},
        {L"aaab", L"*a*b", true},    {L"aaac", L"*a*b", false},    {L"ab", L"ab*", true},
        {L"mississippi", L"m*iss*ppi", true},
    };
    for (const auto &c : cases) EXPECT_EQ(matchesWildcard(c.name, c.pattern), c.matches);
    const std::wstring longName(4000, L'a');
    EXPECT_FALSE(matchesWildcard(longName, L"*a*a*a*a*b")) << "ends in time";
}

TEST(Listing, FlatShowsEveryFolderAndTheMatchingFiles) {
    const Tree tree = {{L".", {{L"notes.txt"}, {L"sub", true}, {L"main.c"}, {L"b.TXT"}}}};
    EXPECT_EQ(directoryListing(readerOf(tree), splitListingPattern(L"*.txt"), false),
              L"\n目录: .\r\n|- notes.txt\r\n[sub]\r\n|- b.TXT\r\n--------------------");
}

TEST(Listing, RecursiveIndentsAndDescends) {
    const Tree tree = {
        {L"sub", {{L"x.c"}, {L"deep", true}, {L"y.h"}, {L"gone", true}}},
        {L"sub\\deep", {{L"z.c"}}},
    };
    EXPECT_EQ(directoryListing(readerOf(tree), splitListingPattern(L"sub\\*.c"), true),
              L"\n目录: sub\r\n|- x.c\r\n[deep]\r\n  |- z.c\r\n[gone]\r\n无法打开目录: sub\\gone\r\n"
              L"--------------------");
}

TEST(Listing, AnUnreadableFolderSaysSo) {
    EXPECT_EQ(directoryListing(readerOf({}), splitListingPattern(L"nowhere"), false),
              L"\n目录: nowhere\r\n无法打开目录: nowhere\r\n--------------------");
}

TEST(Listing, NeverFollowsLinksAndStopsAtTheDepthLimit) {
    // A reader that answers every path with a link and a folder: an endless tree.
    const DirectoryReader endless = [](const std::wstring &, std::vector<NameEntry> &entries) {
        entries = {{L"loop", true, true}, {L"next", true}};
        return true;
    };
    const std::wstring text = directoryListing(endless, splitListingPattern(L"."), true);
    EXPECT_NE(text.find(std::wstring(size_t(kListingDepthLimit - 1) * 2, L' ') + L"[next]"), std::wstring::npos);
    EXPECT_EQ(text.find(std::wstring(size_t(kListingDepthLimit) * 2, L' ') + L"["), std::wstring::npos);
    EXPECT_NE(text.find(L"(未列出深于 32 层的子目录)\r\n--------------------"), std::wstring::npos);
}

TEST(Listing, AHugeTreeIsCutAndSaysSo) {
    const DirectoryReader wide = [](const std::wstring &, std::vector<NameEntry> &entries) {
        entries.assign(1000, NameEntry{L"d", true});
        return true;
    };
    const std::wstring text = directoryListing(wide, splitListingPattern(L"."), true);
    size_t lines = 0;
    for (size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 2)) ++lines;
    EXPECT_LE(lines, kListingLineLimit + 3);
    EXPECT_NE(text.find(L"\r\n(列表已截断: 超过 20000 行)\r\n"), std::wstring::npos);
    EXPECT_EQ(text.substr(text.size() - 20), L"--------------------");
}

// A listing asked for by a relative or drive name reads its folders by their full paths and
// names them as typed; a reader without a full path is the reader itself.
TEST(Listing, AFolderReadByItsFullPathIsNamedAsTyped) {
    const Tree disk = {
        {L"C:\\work", {{L"a.c"}, {L"sub", true}, {L"gone", true}}},
        {L"C:\\work\\sub", {{L"x.c"}}},
        {L"C:", {{L"work", true}}},
    };
    std::vector<std::wstring> asked;
    const DirectoryReader recording = [&](const std::wstring &directory, std::vector<NameEntry> &entries) {
        asked.push_back(directory);
        return readerOf(disk)(directory, entries);
    };
    const struct {
        std::wstring typed, full, shown;
        std::vector<std::wstring> asked;
    } cases[] = {
        {L".", L"C:\\work",
         L"\n目录: .\r\n|- a.c\r\n[sub]\r\n  |- x.c\r\n[gone]\r\n无法打开目录: .\\gone\r\n--------------------",
         {L"C:\\work", L"C:\\work\\sub", L"C:\\work\\gone"}},
        {L"C:", L"C:", L"\n目录: C:\r\n[work]\r\n  |- a.c\r\n  [sub]\r\n    |- x.c\r\n  [gone]\r\n"
                       L"无法打开目录: C:\\work\\gone\r\n--------------------",
         {L"C:", L"C:\\work", L"C:\\work\\sub", L"C:\\work\\gone"}},
        {L"C:\\work", L"", L"\n目录: C:\\work\r\n|- a.c\r\n[sub]\r\n  |- x.c\r\n[gone]\r\n"
                           L"无法打开目录: C:\\work\\gone\r\n--------------------",
         {L"C:\\work", L"C:\\work\\sub", L"C:\\work\\gone"}},
    };
    for (const auto &c : cases) {
        asked.clear();
        const ListingTarget target = splitListingPattern(c.typed);
        EXPECT_EQ(directoryListing(readerAt(recording, target.directory, c.full), target, true), c.shown);
        EXPECT_EQ(asked, c.asked) << std::string(c.typed.begin(), c.typed.end());
    }
}

// The stop request is the process's own: each case leaves it cleared, whatever it asserts.
struct StopCleared {
    StopCleared() { clearEngineStop(); }
    ~StopCleared() { clearEngineStop(); }
};

// A stop asked for while the walk reads a tree of a thousand folders of a thousand (Ctrl+C
// from the window's thread): the walk reads no further folder, and no text comes out, neither
// the part listed so far nor a closing line that would pass it off as complete.
TEST(ListingStop, AStopEndsTheWalkBeforeTheNextFolderWithNoText) {
    for (const size_t stopAfter : {size_t(1), size_t(999), size_t(1000), size_t(1001), size_t(25000)}) {
        const StopCleared cleared;
        size_t handedOut = 0, readsAfterStop = 0;
        const DirectoryReader wide = [&](const std::wstring &, std::vector<NameEntry> &entries) {
            if (engineStopRequested()) ++readsAfterStop;
            entries.assign(1000, NameEntry{L"d", true});
            handedOut += entries.size();
            if (handedOut >= stopAfter) requestEngineStop();
            return true;
        };
        std::wstring text = L"unchanged";
        EXPECT_THROW(text = directoryListing(wide, splitListingPattern(L"."), true), EngineStopped) << stopAfter;
        EXPECT_TRUE(text == L"unchanged")
            << "a listing of " << text.size() << " characters came out, after " << stopAfter;
        EXPECT_TRUE(engineStopTaken()) << "the walk says it took the stop, after " << stopAfter;
        EXPECT_EQ(readsAfterStop, 0u) << "folders read after the stop, after " << stopAfter;
    }
}

// Stopped at each of its looks in turn, a walk either ends with the stop and no text or, once
// the stop comes after its last look, gives the whole listing unchanged: nothing in between.
TEST(ListingStop, EachMomentEndsWithTheStopOrTheWholeListing) {
    const Tree tree = {
        {L".", {{L"a.c"}, {L"sub", true}, {L"b.h"}, {L"gone", true}, {L"link", true, true}}},
        {L".\\sub", {{L"x.c"}, {L"deep", true}}},
        {L".\\sub\\deep", {{L"z.c"}, {L"w.c"}}},
    };
    const std::wstring whole = directoryListing(readerOf(tree), splitListingPattern(L"*.c"), true);
    ASSERT_EQ(whole, L"\n目录: .\r\n|- a.c\r\n[sub]\r\n  |- x.c\r\n  [deep]\r\n    |- z.c\r\n    |- w.c\r\n"
                     L"[gone]\r\n无法打开目录: .\\gone\r\n[link]\r\n--------------------");
    bool completed = false;
    uint64_t look = 1;
    for (; look <= 100 && !completed; ++look) {
        const StopCleared cleared;
        requestEngineStopAtLook(look);
        try {
            EXPECT_EQ(directoryListing(readerOf(tree), splitListingPattern(L"*.c"), true), whole) << "look " << look;
            EXPECT_FALSE(engineStopTaken()) << "look " << look;
            completed = true;
        } catch (const EngineStopped &) {
            EXPECT_TRUE(engineStopTaken()) << "look " << look;
        }
    }
    EXPECT_TRUE(completed) << "the walk never ended by itself";
    EXPECT_GT(look, 10u) << "the walk looks at the request between its entries";
}

} // namespace
