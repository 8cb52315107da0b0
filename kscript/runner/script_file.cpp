#include "runner/script_file.h"

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "stop_request.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t READ_CHUNK = size_t(1) << 16;
// How often the waiting run looks at the stop request.
constexpr auto STOP_LOOK = std::chrono::milliseconds(20);

struct Waited {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> abandoned{false};
};

ScriptFileRead read_regular_file(const fs::path &path, uint64_t limit, std::string &text, uint64_t &size,
                                 const std::atomic<bool> &abandoned) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) return ScriptFileRead::NotOpened;
    if (!fs::is_regular_file(status)) return ScriptFileRead::NotRegular;
    // Refused by its size at once: reading gigabytes first took minutes and as much memory.
    size = fs::file_size(path, error);
    if (!error && size > limit) return ScriptFileRead::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ScriptFileRead::NotOpened;
    std::string chunk(READ_CHUNK, '\0');
    while (!abandoned.load(std::memory_order_relaxed)) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<size_t>(in.gcount());
        // Read until its end: a file that grows meanwhile is still bounded.
        if (text.size() + got > limit) {
            size = text.size() + got;
            return ScriptFileRead::TooLarge;
        }
        text.append(chunk, 0, got);
        if (got < chunk.size()) return in.bad() ? ScriptFileRead::Unreadable : ScriptFileRead::Ok;
    }
    return ScriptFileRead::Unreadable;
}

} // namespace

void waitStoppably(const std::function<void(const std::atomic<bool> &abandoned)> &work) {
    auto waited = std::make_shared<Waited>();
    try {
        std::thread([waited, work] {
            work(waited->abandoned);
            const std::lock_guard<std::mutex> lock(waited->mutex);
            waited->done = true;
            waited->finished.notify_all();
        }).detach();
    } catch (const std::system_error &) { // no thread to be had: the work is done here, unstoppably
        work(waited->abandoned);
        return;
    }
    std::unique_lock<std::mutex> lock(waited->mutex);
    while (!waited->done) {
        if (engineStopRequested() && engineStopActsNow()) {
            waited->abandoned = true;
            throwEngineStopped();
        }
        waited->finished.wait_for(lock, STOP_LOOK);
    }
}

ScriptFileRead readScriptText(const fs::path &path, uint64_t limit, std::string &text, uint64_t *size) {
    // What the helper reads is its own until it is done: an abandoned read drops it there.
    struct Read {
        ScriptFileRead status = ScriptFileRead::Unreadable;
        std::string text;
        uint64_t size = 0;
    };
    auto read = std::make_shared<Read>();
    waitStoppably([read, path, limit](const std::atomic<bool> &abandoned) {
        try {
            read->status = read_regular_file(path, limit, read->text, read->size, abandoned);
        } catch (const std::exception &) { // no memory for the text, or a path the system cannot take
            read->status = ScriptFileRead::Unreadable;
        }
    });
    text.clear();
    if (read->status == ScriptFileRead::Ok) text = std::move(read->text);
    if (size != nullptr) *size = read->size;
    return read->status;
}
