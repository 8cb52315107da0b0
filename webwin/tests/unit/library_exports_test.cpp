// The frame's small exports and the window table's lookups: the error getters, the guarded
// copy, a window's own id, and the default root folder new and idle windows serve.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "webwin.h"
#include "windows/lifecycle.h"
#include "windows/window_record.h"

namespace fs = std::filesystem;

TEST(LibraryExports, TheErrorGettersAnswerAlike) {
    EXPECT_EQ(webwin_get_last_error_number(), 0u);
    EXPECT_STREQ(webwin_get_last_error_message(), "Unknown error.");
    // a failed call leaves them as they were: there is no error state to read
    EXPECT_EQ(webwin_new_window_id(0), 0u);
    EXPECT_EQ(webwin_get_last_error_number(), 0u);
    EXPECT_STREQ(webwin_get_last_error_message(), "Unknown error.");
}

TEST(LibraryExports, MemcpyCopiesOnlyWithBothBlocksAndACount) {
    char source[] = "abcdef";
    char target[] = "------";
    webwin_memcpy(target, source, 3);
    EXPECT_STREQ(target, "abc---");
    webwin_memcpy(target, source, 0);
    webwin_memcpy(nullptr, source, 3);
    webwin_memcpy(target, nullptr, 3);
    EXPECT_STREQ(target, "abc---");
}

TEST(LibraryExports, AWindowsOwnId) {
    const size_t window = webwin_new_window();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(webwin_interface_get_window_id(window), window);
    EXPECT_EQ(webwin_new_window_id(4321), 4321u);
    EXPECT_EQ(webwin_interface_get_window_id(4321), 4321u);
    webwin_destroy(4321);
    webwin_destroy(window);
    for (size_t gone : {window, size_t{4321}, size_t{0}, size_t{65535}, SIZE_MAX}) {
        EXPECT_EQ(webwin_interface_get_window_id(gone), 0u) << gone;
    }
}

namespace {

// A folder of this run's own under the temporary folder (other runs may use theirs at once).
fs::path freshFolder(const std::string &stem) {
    std::error_code error;
    for (unsigned n = 0; n < 100000; ++n) {
        const fs::path candidate = fs::temp_directory_path() / (stem + "-" + std::to_string(n));
        if (fs::create_directory(candidate, error)) return candidate;
    }
    return {};
}

}  // namespace

TEST(LibraryExports, TheDefaultRootFolder) {
    const fs::path folder = freshFolder("webwin-default-root");
    ASSERT_FALSE(folder.empty());
    const fs::path file = folder / "file.txt";
    std::ofstream(file) << "x";
    const std::string path = folder.string();
    // a folder that exists but whose path is longer than a root folder may be
    const fs::path deep = folder / std::string(100, 'a') / std::string(100, 'b') / std::string(80, 'c');
    std::error_code error;
    fs::create_directories(deep, error);

    const size_t before = webwin_new_window();
    ASSERT_TRUE(webwin_set_default_root_folder(path.c_str()));
    const size_t after = webwin_new_window();
    EXPECT_EQ(webwin::windowOf(before)->root_folder, path);  // an idle window takes it too
    EXPECT_EQ(webwin::windowOf(after)->root_folder, path);

    // refused: the default is cleared (new windows serve "."), windows keep theirs
    std::vector<std::string> refused = {std::string(), (folder / "missing").string(), file.string()};
    if (fs::is_directory(deep, error)) refused.push_back(deep.string());
    for (const std::string &given : refused) {
        ASSERT_TRUE(webwin_set_default_root_folder(path.c_str()));
        EXPECT_FALSE(webwin_set_default_root_folder(given.c_str())) << given;
        const size_t fresh = webwin_new_window();
        EXPECT_EQ(webwin::windowOf(fresh)->root_folder, ".") << given;
        EXPECT_EQ(webwin::windowOf(after)->root_folder, path) << given;
        webwin_destroy(fresh);
    }
    EXPECT_FALSE(webwin_set_default_root_folder(nullptr));
    webwin_destroy(before);
    webwin_destroy(after);
    fs::remove_all(folder, error);
}
