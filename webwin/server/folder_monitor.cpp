#include "folder_monitor.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "portable/change_settle.h"
#include "portable/packets.h"
#include "portable/request_path.h"
#include "protocol/connections.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#endif

namespace webwin {
namespace {

enum class Waited { changed, quiet, stopped, failed };

constexpr const char *kReloadScript = "location.reload();";
// The longest single wait: the monitor also looks at the library's exit flag this often.
constexpr uint64_t kLongestWaitMs = 1000;

uint64_t nowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace

#ifdef _WIN32

// The root folder's tree through the system's change notification, read into a buffer of a
// fixed size: what changed does not matter, only that something did (an overflowing buffer is
// reported as a change too).
class ChangeWatch {
public:
    static std::unique_ptr<ChangeWatch> open(const std::string &root) {
        auto watch = std::unique_ptr<ChangeWatch>(new ChangeWatch());
        watch->folder_ = CreateFileW(utf8Path(root).wstring().c_str(), FILE_LIST_DIRECTORY,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
        watch->changed_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        watch->stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        // armed here, on the starting thread: a change right after the start is seen too
        if (watch->folder_ == INVALID_HANDLE_VALUE || watch->changed_ == nullptr || watch->stop_ == nullptr ||
            !watch->arm()) {
            return nullptr;
        }
        return watch;
    }

    ChangeWatch(const ChangeWatch &) = delete;
    ChangeWatch &operator=(const ChangeWatch &) = delete;

    ~ChangeWatch() {
        if (armed_) {
            // The system writes into the buffer until the cancelled read has completed. A read
            // that does not complete keeps its buffer and event (left to the process) rather
            // than have the window's end wait for it.
            CancelIoEx(folder_, &read_->overlapped);
            if (WaitForSingleObject(changed_, kCancelWaitMs) != WAIT_OBJECT_0) {
                logError("the folder monitor's read was not cancelled");
                static_cast<void>(read_.release());
                changed_ = nullptr;
            }
        }
        if (folder_ != INVALID_HANDLE_VALUE) CloseHandle(folder_);
        if (changed_ != nullptr) CloseHandle(changed_);
        if (stop_ != nullptr) CloseHandle(stop_);
    }

    void stop() { SetEvent(stop_); }

    Waited wait(uint64_t milliseconds) {
        if (!armed_ && !arm()) return Waited::failed;
        const HANDLE handles[] = {stop_, changed_};
        const DWORD waited = WaitForMultipleObjects(2, handles, FALSE, static_cast<DWORD>(milliseconds));
        if (waited == WAIT_OBJECT_0) return Waited::stopped;
        if (waited == WAIT_TIMEOUT) return Waited::quiet;
        if (waited != WAIT_OBJECT_0 + 1) return Waited::failed;
        armed_ = false;
        DWORD bytes = 0;
        return GetOverlappedResult(folder_, &read_->overlapped, &bytes, FALSE) ? Waited::changed : Waited::failed;
    }

private:
    static constexpr DWORD kCancelWaitMs = 5000;

    // What the system writes into while a read is pending.
    struct Read {
        OVERLAPPED overlapped{};
        std::array<DWORD, 256> buffer{};  // 1,024 bytes, aligned as the records need
    };

    ChangeWatch() = default;

    bool arm() {
        ResetEvent(changed_);
        read_->overlapped = OVERLAPPED{};
        read_->overlapped.hEvent = changed_;
        constexpr DWORD filter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                 FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                 FILE_NOTIFY_CHANGE_LAST_WRITE;
        armed_ = ReadDirectoryChangesW(folder_, read_->buffer.data(),
                                       static_cast<DWORD>(read_->buffer.size() * sizeof(DWORD)), TRUE, filter, nullptr,
                                       &read_->overlapped, nullptr) != 0;
        return armed_;
    }

    HANDLE folder_ = INVALID_HANDLE_VALUE;
    HANDLE changed_ = nullptr;
    HANDLE stop_ = nullptr;
    std::unique_ptr<Read> read_ = std::make_unique<Read>();
    bool armed_ = false;
};

#else

// The root folder's tree through inotify: a watch on every folder of the tree (a bounded
// number; symbolic links are not followed, so nothing outside the root is watched), folders
// made later included.
class ChangeWatch {
public:
    static std::unique_ptr<ChangeWatch> open(const std::string &root) {
        auto watch = std::unique_ptr<ChangeWatch>(new ChangeWatch());
        watch->inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch->inotify_ < 0 || pipe2(watch->stop_, O_NONBLOCK | O_CLOEXEC) != 0) return nullptr;
        if (!watch->watchTree(utf8Path(root), true)) return nullptr;
        return watch;
    }

    ChangeWatch(const ChangeWatch &) = delete;
    ChangeWatch &operator=(const ChangeWatch &) = delete;

    ~ChangeWatch() {
        for (int fd : {inotify_, stop_[0], stop_[1]}) {
            if (fd >= 0) close(fd);
        }
    }

    void stop() {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(stop_[1], &byte, 1);
    }

    Waited wait(uint64_t milliseconds) {
        pollfd fds[] = {{stop_[0], POLLIN, 0}, {inotify_, POLLIN, 0}};
        const int ready = poll(fds, 2, static_cast<int>(milliseconds));
        if (ready < 0) return errno == EINTR ? Waited::quiet : Waited::failed;
        if (fds[0].revents != 0) return Waited::stopped;
        if (ready == 0) return Waited::quiet;
        if ((fds[1].revents & POLLIN) == 0) return Waited::failed;
        return readEvents() ? Waited::changed : Waited::failed;
    }

private:
    static constexpr size_t kMaxWatchedFolders = 4096;
    static constexpr uint32_t kEvents =
        IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

    ChangeWatch() = default;

    // A folder below the root is never reached through a symbolic link, even one put in its place.
    bool watchFolder(const std::filesystem::path &folder, bool root) {
        if (folders_.size() >= kMaxWatchedFolders) return false;
        const int wd = inotify_add_watch(inotify_, folder.c_str(), kEvents | IN_ONLYDIR | (root ? 0 : IN_DONT_FOLLOW));
        if (wd < 0) return false;
        folders_[wd] = folder;
        return true;
    }

    // The folder and the folders below it; false when the folder itself cannot be watched.
    bool watchTree(const std::filesystem::path &folder, bool root) {
        if (!watchFolder(folder, root)) return false;
        std::error_code error;
        auto it = std::filesystem::recursive_directory_iterator(
            folder, std::filesystem::directory_options::skip_permission_denied, error);
        for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error) && !watchFolder(it->path(), false)) break;
        }
        return true;
    }

    // Drains what inotify holds; folders made meanwhile are watched too.
    bool readEvents() {
        alignas(inotify_event) std::array<char, 4096> buffer;
        while (true) {
            const ssize_t got = read(inotify_, buffer.data(), buffer.size());
            if (got < 0) return errno == EAGAIN || errno == EINTR;
            if (got == 0) return false;
            size_t at = 0;
            const auto size = static_cast<size_t>(got);
            while (size - at >= sizeof(inotify_event)) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer.data() + at);
                if (event->len > size - at - sizeof(inotify_event)) break;
                if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)) && event->len > 0) {
                    const auto folder = folders_.find(event->wd);
                    if (folder != folders_.end()) watchTree(folder->second / event->name, false);
                }
                if (event->mask & IN_IGNORED) folders_.erase(event->wd);
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    int inotify_ = -1;
    int stop_[2] = {-1, -1};
    std::map<int, std::filesystem::path> folders_;  // by watch descriptor
};

#endif

namespace {

bool lowestWindow(const WebwinWindow &window) {
    for (size_t id = 1; id < window.id; ++id) {
        if (windowOf(id) != nullptr) return false;
    }
    return true;
}

void monitor(WebwinWindow &window, ChangeWatch &watch) {
    ChangeSettle settle;
    while (!exiting()) {
        const uint64_t wait = std::min(settle.waitMs(nowMs()).value_or(kLongestWaitMs), kLongestWaitMs);
        switch (watch.wait(wait)) {
            case Waited::changed: settle.changed(nowMs()); break;
            case Waited::quiet: break;
            case Waited::stopped: return;
            case Waited::failed:
                logError("the folder monitor could not wait for changes");
                return;
        }
        if (settle.due(nowMs())) sendAll(window, CMD_JS_QUICK, kReloadScript);
    }
}

}  // namespace

FolderMonitor::FolderMonitor() = default;

FolderMonitor::~FolderMonitor() { stop(); }

void FolderMonitor::start(WebwinWindow &window) {
    if (thread_.joinable() || !lowestWindow(window)) return;
    watch_ = ChangeWatch::open(window.root_folder);
    if (watch_ == nullptr) {
        logError("the folder monitor could not watch the root folder");
        return;
    }
    thread_ = std::thread(monitor, std::ref(window), std::ref(*watch_));
}

void FolderMonitor::stop() {
    if (watch_ != nullptr) watch_->stop();
    if (thread_.joinable()) thread_.join();
    watch_.reset();
}

}  // namespace webwin
