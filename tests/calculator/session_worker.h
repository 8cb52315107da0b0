// The window's one worker thread, as the session tests and the stop-latency benchmark run it:
// jobs run on it one at a time, for as long as it lives. The engine keeps its caches per thread,
// so a session's lines share them as the window's do.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class SessionWorker {
  public:
    SessionWorker() : thread_([this] { serve(); }) {}
    ~SessionWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    SessionWorker(const SessionWorker &) = delete;
    SessionWorker &operator=(const SessionWorker &) = delete;

    void start(std::function<void()> job) {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = std::move(job);
        done_ = false;
        wake_.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return done_; });
    }
    void run(std::function<void()> job) {
        start(std::move(job));
        wait();
    }

  private:
    void serve() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || job_ != nullptr; });
                if (job_ == nullptr) return;
                job = std::move(job_);
                job_ = nullptr;
            }
            job();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                done_ = true;
            }
            wake_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> job_;
    bool done_ = true, quit_ = false;
    std::thread thread_; // last: it starts once the rest is made
};
