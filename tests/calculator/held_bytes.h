// What the process holds for the program, for the tests that watch a session's memory: the
// allocator's bytes in use (under the sanitizers and with glibc), the private bytes of the
// process under Windows.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// the sanitizer's allocator (its header does not come with every compiler)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(_WIN32)
#include <windows.h>
// windows.h first
#include <psapi.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

inline size_t heldBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(_WIN32)
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters),
                            sizeof counters);
    return counters.PrivateUsage;
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}
