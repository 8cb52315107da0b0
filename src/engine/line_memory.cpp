#include "line_memory.h"

#include "per_thread.h"

#if defined(__GLIBC__)
#include <malloc.h>
#elif defined(_WIN32)
#include <malloc.h>
#endif

namespace {

// A line that ran this long may have left megabytes of freed pages in the heap.
constexpr auto kHeapTrimAfter = std::chrono::milliseconds(1);

// Freed pages the C library may keep for the next lines: giving back a few megabytes after every
// line cost more than the line's own work on long cells (each page is faulted in again).
constexpr size_t kKeptFreeHeapBytes = size_t(32) << 20;

// The C library keeps the pages of freed blocks for its next ones; they go back to the system.
void trimHeap() {
#if defined(__GLIBC__)
    if (mallinfo2().fordblks > kKeptFreeHeapBytes) malloc_trim(0);
#elif defined(_WIN32)
    _heapmin();
#endif
}

} // namespace

void releaseLineMemory(std::chrono::steady_clock::duration lineTime) {
    const size_t before = perThreadHeldBytes();
    perThreadRelease(kKeptLineWorkBytes);
    if (lineTime >= kHeapTrimAfter || perThreadHeldBytes() < before) trimHeap();
}
