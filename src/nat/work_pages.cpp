#include "nat/work_buffer.h"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <sys/mman.h>
#endif

namespace nat::detail {

#if defined(_WIN32)

void *mapWorkPages(size_t bytes) {
    void *pages = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (pages == nullptr) throw std::bad_alloc();
    return pages;
}

// The pages go a huge page's span at a time: the system holds its lock on the address space
// while pages go, and a long product's arrays let go in one call (hundreds of megabytes, tens of
// milliseconds) kept the window's thread waiting for it all that while.
void unmapWorkPages(void *pages, size_t bytes) {
    auto *start = static_cast<char *>(pages);
    for (size_t at = 0; at < bytes; at += kHugePage) VirtualFree(start + at, std::min(kHugePage, bytes - at), MEM_DECOMMIT);
    VirtualFree(pages, 0, MEM_RELEASE);
}

#elif defined(__linux__)

// Aligned to a huge page, and marked for huge pages: without the hint they are small.
void *mapWorkPages(size_t bytes) {
    void *mapped = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(mapped, aligned - start);  // the unaligned head and tail
    munmap(reinterpret_cast<void *>(aligned + bytes), start + kHugePage - aligned);
    madvise(reinterpret_cast<void *>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}

void unmapWorkPages(void *pages, size_t bytes) {
    munmap(pages, bytes);
}

#else

void *mapWorkPages(size_t bytes) {
    return ::operator new(bytes);
}

void unmapWorkPages(void *pages, size_t) {
    ::operator delete(pages);
}

#endif

}  // namespace nat::detail
