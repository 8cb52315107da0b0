// Request paths: decoded once, refused when they could leave the served folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "portable/percent_coding.h"
#include "portable/request_path.h"

using namespace webwin;

// Every probe below must come back as an empty optional. Between them they cover parent steps
// written plainly or percent-encoded with either slash, lone and triple dots, names ending in a
// space, drive letters and colons, control bytes, reserved device names with or without an
// extension, broken escapes, empty or relative text, and bytes that are not UTF-8.
TEST(RequestPath, RefusesEveryWayOut) {
    const char *probes[] = {
        "/../secret.txt", "/..%2fsecret.txt", "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt", "/%5c..%5csecret.txt",
        "/sub/..%5c..%5csecret.txt", "/sub/../../secret.txt", "/..", "/sub/..", "/.", "/./x", "/...", "/.. /x",
        "/..%20/x", "/. ./x", "/C:/windows/win.ini", "/c:%5cwindows", "/Z:/etc/passwd", "/Z:%2fetc%2fpasswd",
        "/file.txt:stream", "/%00", "/a%00.html", "/a%0d%0aSet-Cookie:x", "/a%1f", "/a%7f", "/\\..\\x",
        "/con", "/CON.txt", "/sub/nul", "/Aux.html", "/com1", "/LPT9.log", "/com%C2%B9", "/conin$", "/%",
        "/%4", "/%zz", "/%%32%65", "", "relative", "%2f..%2fx",
        // bytes that are no UTF-8 (Windows could not even make a path of them)
        "/%FF", "/a%C3", "/%C0%AF", "/%ED%A0%80", "/%F4%90%80%80",
    };
    // Refusal is reported only through the optional, so a probe that decodes to anything at all
    // fails here and is printed.
    for (const char *probe : probes) EXPECT_FALSE(decodeRequestPath(probe).has_value()) << probe;
}

// Each raw path is percent-decoded exactly once, and the query and fragment are cut off. Names
// that merely contain dots, or that only begin with a device name, are kept as they are.
TEST(RequestPath, DecodesOnceAndKeepsOrdinaryNames) {
    const struct {
        const char *raw;
        const char *decoded;
    } cases[] = {
        {"/", "/"},
        {"/index.html", "/index.html"},
        {"/a%20b.txt", "/a b.txt"},
        {"/%252e%252e/x", "/%2e%2e/x"},  // decoded once: "%2e%2e" is a name, not ".."
        {"/%25USERPROFILE%25/", "/%USERPROFILE%/"},
        {"/dir/", "/dir/"},
        {"/x.js?token=1", "/x.js"},
        {"/x#part", "/x"},
        {"/..a/b..", "/..a/b.."},
        {"/console.log", "/console.log"},
        {"/com10", "/com10"},
        {"/%E4%BD%A0%E5%A5%BD.html", "/\xE4\xBD\xA0\xE5\xA5\xBD.html"},
    };
    // ASSERT rather than EXPECT stops this case before the dereference below when the path is
    // refused.
    for (const auto &c : cases) {
        const auto decoded = decodeRequestPath(c.raw);
        ASSERT_TRUE(decoded.has_value()) << c.raw;
        EXPECT_EQ(*decoded, c.decoded);
    }
}

// validUtf8 accepts shortest-form sequences up to U+10FFFF. It refuses stray continuation bytes,
// overlong forms, surrogates, values above that limit, lead bytes from F5 up, and sequences cut
// short, even when the cut comes in mid-text.
TEST(RequestPath, Utf8IsWellFormedOrRefused) {
    const struct {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xC2\xA9", true},                  // U+00A9
        {"\xE4\xBD\xA0", true},             // U+4F60
        {"\xEF\xBF\xBF", true},             // U+FFFF
        {"\xF0\x90\x80\x80", true},        // U+10000
        {"\xF4\x8F\xBF\xBF", true},        // U+10FFFF
        {"\x80", false},                      // a continuation byte alone
        {"\xC1\xBF", false},                 // overlong
        {"\xE0\x9F\xBF", false},            // overlong
        {"\xF0\x8F\xBF\xBF", false},       // overlong
        {"\xED\xA0\x80", false},            // a surrogate
        {"\xF4\x90\x80\x80", false},       // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xE4\xBD", false},                 // cut short
        {"a\xE4\xBD" "b", false},
        {"\xFF", false},
    };
    for (const auto &c : cases) EXPECT_EQ(validUtf8(c.text), c.valid) << testing::PrintToString(c.text);
    // utf8Path signals a string it cannot convert by returning an empty path, not by throwing.
    EXPECT_TRUE(utf8Path("\xFF").empty());
}

TEST(RequestPath, StaysInsideTheRoot) {
    namespace fs = std::filesystem;
    // The random seed goes into the folder name, so runs that use different seeds work in separate
    // folders.
    const fs::path base = fs::temp_directory_path() / ("webwin-root-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // This clears whatever an interrupted earlier run with the same seed left behind.
    fs::remove_all(base);
    fs::create_directories(base / "root" / "sub");
    // rootx is a sibling whose name begins with "root". Refusing "/../rootx/y" shows that
    // containment is not judged by comparing string prefixes.
    fs::create_directories(base / "rootx");
    std::ofstream(base / "root" / "sub" / "a.txt") << "a";
    std::ofstream(base / "secret.txt") << "secret";
    const std::string root = (base / "root").string();

    // A path that is accepted comes back in canonical form, so it is compared with fs::canonical
    // and not with the joined path.
    EXPECT_EQ(pathInsideRoot(root, "/sub/a.txt"), fs::canonical(base / "root" / "sub" / "a.txt"));
    EXPECT_EQ(pathInsideRoot(root, "/"), fs::canonical(base / "root"));
    // A file that does not exist is still accepted when its place lies inside the root, so the
    // caller decides what a missing file means.
    EXPECT_TRUE(pathInsideRoot(root, "/missing/file").has_value());  // inside, though absent
    // Checked paths never hold "..": these reach the function only if a caller skips the check.
    EXPECT_FALSE(pathInsideRoot(root, "/../secret.txt").has_value());
    EXPECT_FALSE(pathInsideRoot(root, "/../rootx/y").has_value());
    // A root folder that does not exist accepts nothing.
    EXPECT_FALSE(pathInsideRoot((base / "missing").string(), "/x").has_value());
    EXPECT_FALSE(pathInsideRoot(root, "/\xFF").has_value()) << "an ill-formed path is not the root";
#ifndef _WIN32
    // Symbolic links are made only off Windows, where creating them needs no special rights. One
    // link points at a file outside the root and one at the folder above it.
    fs::create_symlink(base / "secret.txt", base / "root" / "link.txt");
    fs::create_directory_symlink(base, base / "root" / "up");
    // Both links resolve outside the root, so both are refused even though neither request path
    // holds "..".
    EXPECT_FALSE(pathInsideRoot(root, "/link.txt").has_value());
    EXPECT_FALSE(pathInsideRoot(root, "/up/secret.txt").has_value());
#endif
    fs::remove_all(base);
}

// The extension is taken after the last dot of the last segment. A dot in a folder name, a name
// that begins with a dot, or a trailing dot gives an empty extension.
TEST(RequestPath, Extensions) {
    const struct {
        const char *path, *extension;
    } cases[] = {{"/a/b.js", "js"}, {"/a.b/c", ""}, {"/.ts", ""}, {"/x.tar.gz", "gz"}, {"/x.", ""}, {"", ""}};
    for (const auto &c : cases) EXPECT_EQ(pathExtension(c.path), c.extension) << c.path;
}

// Letters, digits and "-._~" stay as they are, and every other byte becomes %XX in upper-case hex.
// The slash is kept only when keepSlash is true.
TEST(PercentCoding, EncodesNamesForAddresses) {
    const struct {
        const char *text;
        bool keepSlash;
        const char *encoded;
    } cases[] = {
        {"my page.html", false, "my%20page.html"},
        {"a/b c", true, "a/b%20c"},
        {"a/b", false, "a%2Fb"},
        {"AZaz09-._~", false, "AZaz09-._~"},
        {"\r\n%", true, "%0D%0A%25"},
        {"\xE4\xBD\xA0", false, "%E4%BD%A0"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(percentEncode(c.text, c.keepSlash), c.encoded) << c.text;
        // Each encoded form must decode back to the original text, both bytes and length.
        EXPECT_EQ(percentDecode(c.encoded), std::string(c.text));
    }
    // A "%" with fewer than two hex digits after it, or with a digit that is not hex, makes the
    // whole decode fail.
    EXPECT_FALSE(percentDecode("%").has_value());
    EXPECT_FALSE(percentDecode("a%2").has_value());
    EXPECT_FALSE(percentDecode("%g0").has_value());
    // "+" is not turned into a space here.
    EXPECT_EQ(percentDecode("a+b"), std::string("a+b"));
}
