// The main of every test program: gtest's own, made to say where a crash happened. Standard
// output is unbuffered, so that nothing already printed is lost with the process; under
// Windows a fault on any thread (gtest catches none there) first names the running test, then
// goes on to the system's debugger, which under wine prints a backtrace and ends the process.
#include <cstdio>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

#ifdef _WIN32
LONG WINAPI nameTheRunningTest(EXCEPTION_POINTERS *fault) {
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    const EXCEPTION_RECORD *record = fault != nullptr ? fault->ExceptionRecord : nullptr;
    std::fprintf(stderr, "\n*** unhandled exception 0x%08lx at %p on thread %04lx during %s%s%s\n",
                 record != nullptr ? record->ExceptionCode : 0ul,
                 record != nullptr ? record->ExceptionAddress : nullptr, GetCurrentThreadId(),
                 test != nullptr ? test->test_suite_name() : "no test", test != nullptr ? "." : "",
                 test != nullptr ? test->name() : "");
    std::fflush(stderr);
    return EXCEPTION_CONTINUE_SEARCH;
}
#endif

} // namespace

int main(int argc, char **argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    testing::InitGoogleTest(&argc, argv);
#ifdef _WIN32
    SetUnhandledExceptionFilter(nameTheRunningTest);
#endif
    return RUN_ALL_TESTS();
}
