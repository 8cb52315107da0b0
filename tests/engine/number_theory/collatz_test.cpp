// The Collatz routines append to their result files; each test writes into a folder of
// its own under the system's temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "number_theory/number_routines.h"
#include "stop_request.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a folder under the temporary folder named with a random_device number, so tests
// running at once or leftovers of a failed run do not share the result files; TearDown removes it
// with everything in it.
class Collatz : public testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        folder = fs::temp_directory_path() / ("kavlo-collatz-" + std::to_string(seed()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The file's text with CRLF line ends read as LF.
    std::string file(const char *name) const {
        // Read in binary so a '\r' stays visible and is dropped only when a '\n' follows; a file
        // that does not exist reads as empty text.
        std::ifstream in(folder / name, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string plain;
        for (size_t i = 0; i < text.size(); i++)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
        return plain;
    }

    fs::path folder;
};

// kLong opens every record in both files; kShort closes a map record and, in the range file, comes
// before the count line.
const std::string kLong = "-----------------------------\n";
const std::string kShort = "---------------\n";

}  // namespace

TEST_F(Collatz, MapShowsAndAppendsTheSequence) {
    std::stringstream out;
    // This stale text must not survive: collatz_map empties the stream before writing.
    out << "out> stale text";
    EXPECT_EQ(collatz_map("6", out, folder), 8);
    std::string block = kLong + "Collatz(6)\n6-->3-->10-->5-->16-->8-->4-->2-->1\n\ncount: 8\n" + kShort;
    EXPECT_EQ(out.str(), block);  // the stream was emptied first
    EXPECT_EQ(file("CollatzMap.txt"), block);
    // A second call appends, so the file holds the same block twice.
    EXPECT_EQ(collatz_map("6", out, folder), 8);
    EXPECT_EQ(file("CollatzMap.txt"), block + block);

    EXPECT_EQ(collatz_map("1", out, folder), 0);
    EXPECT_EQ(out.str(), kLong + "Collatz(1)\n1\n\ncount: 0\n" + kShort);
    EXPECT_EQ(collatz_map("27", out, folder), 111);
    EXPECT_EQ(collatz_map("+0027", out, folder), 111);
    // "Collatz(27)\n" is 12 characters and "27-->" 5, hence kLong plus 17; the leading "+00" is
    // gone from the header.
    EXPECT_EQ(out.str().substr(0, kLong.size() + 17), kLong + "Collatz(27)\n27-->");
    // a long start value: 2^100 halves a hundred times
    EXPECT_EQ(collatz_map("1267650600228229401496703205376", out, folder), 100);
}

TEST_F(Collatz, StartValuesThatNeverReachOneAreRefused) {
    // Zero, negatives, fractions, text, the empty string and "-0" are all refused, with -1 from
    // each of the three routines.
    for (const char *n : {"0", "-3", "2.5", "abc", "", "-0", "1/2"}) {
        std::stringstream out;
        EXPECT_EQ(collatz_map(n, out, folder), -1) << n;
        EXPECT_EQ(out.str(), "Error: the start value of a Collatz sequence should be a positive integer.\n") << n;
        std::ostringstream screen;
        EXPECT_EQ(collatz_orbit_to_file(n, screen, folder), -1) << n;
        EXPECT_EQ(print_3x1_maps(n, "5", screen, folder), -1) << n;
    }
    std::stringstream out;
    EXPECT_EQ(collatz_map(std::string(1001, '9'), out, folder), -1);
    EXPECT_EQ(out.str(), "Error: the start value of a Collatz sequence has at most 1000 digits.\n");
    // No refusal above created either file.
    EXPECT_FALSE(fs::exists(folder / "CollatzMap.txt"));
    EXPECT_FALSE(fs::exists(folder / "CollatzMaps.txt"));
}

TEST_F(Collatz, MapsOfARange) {
    std::ostringstream screen;
    // The orbit is printed to the screen and appended to the range file, with its count after
    // kShort.
    EXPECT_EQ(collatz_orbit_to_file("6", screen, folder), 8);
    EXPECT_EQ(screen.str(), "6-->3-->10-->5-->16-->8-->4-->2-->1\n\n");
    std::string six = kLong + "6-->3-->10-->5-->16-->8-->4-->2-->1\n\n" + kShort + "count: 8\n";
    EXPECT_EQ(file("CollatzMaps.txt"), six);

    screen.str("");
    // a last value below the first is the range's fault, 0 too (1 and 0 said 0 is no start value)
    for (auto [a, b] : {std::pair{"3", "2"}, {"1", "0"}, {"4", "00"}}) {
        screen.str("");
        EXPECT_EQ(print_3x1_maps(a, b, screen, folder), -1) << a << "," << b;
        EXPECT_EQ(screen.str(), std::string(b) + " is less than " + a + "\n");
    }
    EXPECT_EQ(file("CollatzMaps.txt"), six);  // untouched

    // The return value is the number of start values: 5 to 5 is one, 1 to 10 is ten.
    EXPECT_EQ(print_3x1_maps("5", "5", screen, folder), 1);
    EXPECT_EQ(print_3x1_maps("1", "10", screen, folder), 10);
    // "010" is 10, so the range is 8, 9 and 10.
    EXPECT_EQ(print_3x1_maps("8", "010", screen, folder), 3);  // bounds by value
    std::string text = file("CollatzMaps.txt");
    size_t blocks = 0;
    // Counting kLong counts records: one from the orbit, one from 5 to 5, ten from 1 to 10 and
    // three from 8 to 10, fifteen in all.
    for (size_t at = text.find(kLong); at != std::string::npos; at = text.find(kLong, at + 1)) blocks++;
    EXPECT_EQ(blocks, 1u + 1u + 10u + 3u);
    EXPECT_NE(text.find(kLong + "1\n\n" + kShort + "count: 0\n"), std::string::npos);

    screen.str("");
    // 1 to 10^11 is far past the limit of a million start values, refused before any work.
    EXPECT_EQ(print_3x1_maps("1", "100000000000", screen, folder), -1);
    EXPECT_EQ(screen.str(), "Error: at most 1000000 start values at once.\n");
}

// A sequence or a range stopped on its way appends nothing: the files keep the records they had,
// whole, and the next record follows the last whole one.
TEST_F(Collatz, AStoppedSequenceLeavesTheFilesAsItFoundThem) {
    std::stringstream out;
    // Both files get one whole record each before the stopped runs, so there is something to keep
    // intact.
    ASSERT_EQ(collatz_map("6", out, folder), 8);
    std::ostringstream screen;
    ASSERT_EQ(print_3x1_maps("5", "6", screen, folder), 2);
    const std::string map = file("CollatzMap.txt"), maps = file("CollatzMaps.txt");
    // 2^1000 + 1 takes thousands of steps: the stop lands in the sequence
    const std::string start = "1071508607186267320948425049060001810561404811705533607443750388370351051124936122493198378815695858"
                              "1275946729175531468251871452856923140435984577574698574803934567774824230985421074605062371141877954"
                              "1821530464749835819412673987675591655439460770629145711964776865421676604298316526243868372056680693"
                              "77";
    const struct {
        const char *what;
        std::function<void()> run;
    } kStopped[] = {
        {"a map", [&] { collatz_map(start, out, folder); }},
        {"an orbit", [&] { collatz_orbit_to_file(start, screen, folder); }},
        {"a range", [&] { print_3x1_maps("7", "40", screen, folder); }},
    };
    for (const auto &stopped : kStopped)
        for (uint64_t look : {1, 2}) {
            // Each routine is stopped once at look 1 and once at look 2, and each time must throw
            // EngineStopped.
            requestEngineStopAtLook(look);
            bool thrown = false;
            try {
                stopped.run();
            } catch (const EngineStopped &) {
                thrown = true;
            }
            // Cleared before the checks so the call after the loop runs to its end.
            clearEngineStop();
            EXPECT_TRUE(thrown) << stopped.what << " at look " << look;
            EXPECT_TRUE(file("CollatzMap.txt") == map) << stopped.what << " at look " << look;
            EXPECT_TRUE(file("CollatzMaps.txt") == maps) << stopped.what << " at look " << look;
        }
    // After six stopped runs a whole call appends its record directly after the first one.
    EXPECT_EQ(collatz_map("6", out, folder), 8);
    EXPECT_EQ(file("CollatzMap.txt"), map + map);
}
