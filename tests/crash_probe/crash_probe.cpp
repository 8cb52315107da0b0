// A test program whose one test faults on a thread of its own: its ctest entry checks that
// such a crash ends the program at once, names the test and prints a backtrace, instead of
// leaving a crash window to wait for the timeout.
#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

TEST(CrashProbe, AFaultOnAThread) {
    std::thread([] {
        volatile uintptr_t nowhere = 0x50; // read at run time: no compiler sees the fault coming
        [[maybe_unused]] const int value = *reinterpret_cast<volatile int *>(nowhere);
    }).join();
}
