// The message threads: a message never waits behind one that is still running, however many run.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "protocol/message_workers.h"

TEST(MessageWorkers, NoMessageWaitsBehindARunningOne) {
    // each job waits until the round's last one has started: with a job queued behind a running
    // one, none would end
    constexpr int kJobs = 40;
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        int started = 0, finished = 0;
    };
    auto shared = std::make_shared<Shared>();  // jobs that outlive a failed test keep it
    for (int round = 1; round <= 2; ++round) {  // the second round runs on the kept threads
        for (int i = 0; i < kJobs; ++i) {
            ASSERT_TRUE(webwin::runOnMessageThread([shared, round] {
                std::unique_lock<std::mutex> lock(shared->mutex);
                ++shared->started;
                shared->changed.notify_all();
                shared->changed.wait_for(lock, std::chrono::seconds(20),
                                         [&] { return shared->started >= kJobs * round; });
                ++shared->finished;
                shared->changed.notify_all();
            }));
        }
        std::unique_lock<std::mutex> lock(shared->mutex);
        ASSERT_TRUE(shared->changed.wait_for(lock, std::chrono::seconds(20),
                                             [&] { return shared->finished == kJobs * round; }));
        EXPECT_EQ(shared->started, kJobs * round);
    }
}
