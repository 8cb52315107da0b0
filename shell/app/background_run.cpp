#include "background_run.h"

#include <chrono>
#include <exception>
#include <new>
#include <stdexcept>
#include <system_error>

#include "engine/line_memory.h"
#include "stop_request.h"

namespace {

constexpr DWORD kLastWait = 5000;
// How long the worker waits for the next line before it lets go of what the last ones worked in:
// longer than lines pasted or typed one after another leave between them.
constexpr auto kIdleBeforeRelease = std::chrono::milliseconds(1000);

// What a failure that came out of a job says to the user.
std::string failureOf(const std::exception_ptr &failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const EngineStopped &) {
        return kStoppedText;
    } catch (const std::bad_alloc &) {
        return "Out of memory.";
    } catch (const std::exception &e) {
        return std::string("The computation failed: ") + e.what();
    } catch (...) {
        return "The computation failed.";
    }
}

} // namespace

// The window is gone by now. A run that does not end when asked to stop (a loop of the engine
// that looks at no stop request) would keep the program alive without a window: the process
// ends instead, since its state is lost with the window anyway.
BackgroundRun::~BackgroundRun() {
    if (running_) {
        requestEngineStop();
        if (WaitForSingleObject(ended_, kLastWait) != WAIT_OBJECT_0) ExitProcess(0);
        clearEngineStop();
    }
    if (worker_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }
    if (ended_ != nullptr) CloseHandle(ended_);
}

bool BackgroundRun::start(HWND window, std::function<void()> job, std::function<void()> finish) {
    if (running_) return false;
    if (ended_ == nullptr) ended_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (ended_ == nullptr) return false;
    // Every run goes to one worker that lives as long as this object, not to a thread of its
    // own: the engine keeps scratch and caches per thread (transform tables, powers for radix
    // conversion), so they are made once and stay warm from line to line, and a thread's end,
    // which frees them, comes only when the window is gone. A thread also costs wine far more to
    // start than a line of arithmetic.
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { work(); });
        } catch (const std::system_error &) {
            return false;
        }
    }
    ResetEvent(ended_);
    clearEngineStop();
    finish_ = std::move(finish);
    running_ = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = std::move(job);
        window_ = window;
    }
    wake_.notify_one();
    return true;
}

void BackgroundRun::work() {
    // What the lines worked in goes back once the user has paused: the answer of the line after
    // a long product does not wait for hundreds of megabytes to be let go.
    deferLineMemoryRelease();
    for (;;) {
        std::function<void()> job;
        HWND window = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            const auto called = [this] { return quit_ || job_ != nullptr; };
            if (!wake_.wait_for(lock, kIdleBeforeRelease, called)) {
                lock.unlock();
                releaseDeferredLineMemory();
                lock.lock();
                wake_.wait(lock, called);
            }
            if (job_ == nullptr) return;
            job = std::move(job_);
            job_ = nullptr;
            window = window_;
        }
        // The jobs answer their own failures; whatever still comes out of one (a failure past
        // their handlers) ends the run with a word of what happened, never the program.
        std::string failure;
        try {
            job();
        } catch (...) {
            failure = failureOf(std::current_exception());
        }
        job = nullptr; // what the job held goes with it, here and not on the next start
        jobFailure_ = std::move(failure);
        SetEvent(ended_);
        PostMessageW(window, kRunFinishedMessage, 0, 0);
    }
}

void BackgroundRun::finished() {
    if (!running_ || WaitForSingleObject(ended_, 0) != WAIT_OBJECT_0) return;
    running_ = false;
    endedByStop_ = engineStopTaken();
    failure_ = std::move(jobFailure_);
    jobFailure_.clear();
    clearEngineStop();
    std::function<void()> finish = std::move(finish_);
    finish_ = nullptr;
    if (finish) finish();
}

bool BackgroundRun::wait(DWORD milliseconds) {
    if (!running_) return true;
    if (WaitForSingleObject(ended_, milliseconds) != WAIT_OBJECT_0) return false;
    finished();
    return true;
}
