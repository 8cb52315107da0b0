#include "message_workers.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace webwin {
namespace {

// An idle thread ends after this long without a message.
constexpr auto kIdleLife = std::chrono::seconds(10);

class MessageWorkers {
public:
    bool run(std::function<void()> job) {
        std::unique_lock<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        // every queued job has an idle thread of its own, or gets a new one
        if (jobs_.size() <= idle_) {
            // woken after the lock is free, the thread does not wait for it at once
            lock.unlock();
            wake_.notify_one();
            return true;
        }
        try {
            std::thread([this] { work(); }).detach();
        } catch (const std::system_error &) {
            jobs_.pop_back();
            return false;
        }
        return true;
    }

private:
    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            if (!jobs_.empty()) {
                std::function<void()> job = std::move(jobs_.front());
                jobs_.pop_front();
                lock.unlock();
                job();
                job = nullptr;  // what the job held goes before the thread waits again
                lock.lock();
                continue;
            }
            ++idle_;
            const bool woken = wake_.wait_for(lock, kIdleLife, [this] { return !jobs_.empty(); });
            --idle_;
            if (!woken) return;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    size_t idle_ = 0;
};

}  // namespace

bool runOnMessageThread(std::function<void()> job) {
    // Never destroyed: idle threads may still wait on it while the process ends.
    static MessageWorkers *workers = new MessageWorkers();
    return workers->run(std::move(job));
}

}  // namespace webwin
