// One computation at a time off the window's thread: the job runs on the run worker and the
// window is posted kRunFinishedMessage when it ends; the finish step then runs on the window's
// thread, which is the only one that touches windows.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <windows.h>

constexpr UINT kRunFinishedMessage = WM_APP + 0x38;

class BackgroundRun {
  public:
    BackgroundRun() = default;
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun &) = delete;
    BackgroundRun &operator=(const BackgroundRun &) = delete;

    // A run was started and its finish step has not run yet.
    bool busy() const { return running_; }
    // False (nothing started) while a run is going, or when the worker cannot be made.
    bool start(HWND window, std::function<void()> job, std::function<void()> finish);
    // For kRunFinishedMessage: the ended run's finish step (nothing when it ran already).
    void finished();
    // Waits at most `milliseconds` for the run to end, then runs its finish step; false when
    // it is still going.
    bool wait(DWORD milliseconds);
    // Whether the last ended run was ended by a stop (a loop took the request), not merely
    // asked to stop after it had ended; valid from its finish step on.
    bool endedByStop() const { return endedByStop_; }
    // What ended the last run when a failure came out of its job (its handlers let it pass):
    // a text for the user; empty when the job returned. Valid from its finish step on.
    const std::string &failure() const { return failure_; }

  private:
    void work();

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> job_; // handed to the worker under mutex_
    HWND window_ = nullptr;
    bool quit_ = false;
    std::function<void()> finish_;
    HANDLE ended_ = nullptr; // set by the worker when its job is done
    bool running_ = false;
    bool endedByStop_ = false;
    std::string failure_, jobFailure_; // the worker writes jobFailure_ before it sets ended_
};
