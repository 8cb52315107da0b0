// The work arrays of the transforms: kept from product to product, never cleared (each pass
// writes what the next one reads), so new elements are left as they come rather than zeroed
// first. On Linux an array of megabytes also lies on transparent huge pages: a fresh process
// then takes one fault a 2 MB page instead of one a 4 KB page, and those faults (a few
// microseconds each on a virtual machine) cost more than the transform's arithmetic on the
// page — the first product of a million digits in a process took twenty times the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace nat {

template <class T> struct WorkAllocator {
    using value_type = T;

    WorkAllocator() = default;
    template <class U> WorkAllocator(const WorkAllocator<U> &) {}

    T *allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
#if defined(__linux__)
        // A mapping of its own, aligned to a huge page: a block from the C library's heap may share
        // a huge page's span with pages the heap already wrote (its records), and such a span
        // takes its 512 small pages one fault at a time.
        if (bytes >= kHugePage) {
            const size_t size = rounded(bytes);
            void *mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED) throw std::bad_alloc();
            const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
            const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
            if (aligned > start) munmap(mapped, aligned - start);  // the unaligned head and tail
            munmap(reinterpret_cast<void *>(aligned + size), start + kHugePage - aligned);
            madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);  // a hint: without it the pages are small
            return reinterpret_cast<T *>(aligned);
        }
#endif
        return static_cast<T *>(::operator new(bytes));
    }
    void deallocate(T *p, size_t n) {
#if defined(__linux__)
        if (n * sizeof(T) >= kHugePage) {
            munmap(p, rounded(n * sizeof(T)));
            return;
        }
#endif
        ::operator delete(p);
        (void)n;
    }

    // default-initialised, which leaves numbers unwritten
    template <class U, class... Args> void construct(U *p, Args &&...args) {
        if constexpr (sizeof...(Args) == 0) ::new (static_cast<void *>(p)) U;
        else ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }

    template <class U> bool operator==(const WorkAllocator<U> &) const { return true; }

private:
    static constexpr size_t kHugePage = size_t(2) << 20;
    static size_t rounded(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
};

template <class T> using WorkBuffer = std::vector<T, WorkAllocator<T>>;

}  // namespace nat
