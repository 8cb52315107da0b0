// The work arrays of the transforms: kept from product to product, never cleared (each pass
// writes what the next one reads), so new elements are left as they come rather than zeroed
// first. On Linux an array of megabytes also lies on transparent huge pages: a fresh process
// then takes one fault a 2 MB page instead of one a 4 KB page, and those faults (a few
// microseconds each on a virtual machine) cost more than the transform's arithmetic on the
// page — the first product of a million digits in a process took twenty times the next one.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace nat {

namespace detail {

// Work arrays of this size and more lie on whole pages of their own, of this size.
inline constexpr size_t kHugePage = size_t(2) << 20;

// Pages of a work array of `bytes` (whole huge pages) straight from the system, and back. Not
// from the C library's heap: on Linux such a block may share a huge page's span with pages the
// heap already wrote (its records), and that span takes its 512 small pages one fault at a time;
// under Windows (wine) the heap gave a long product's arrays back in one call each, hundreds of
// megabytes for tens of milliseconds, and the window's thread waited on the system for all of it
// (unmapWorkPages gives them back a piece at a time).
void *mapWorkPages(size_t bytes);
void unmapWorkPages(void *pages, size_t bytes);

}  // namespace detail

template <class T> struct WorkAllocator {
    using value_type = T;

    WorkAllocator() = default;
    template <class U> WorkAllocator(const WorkAllocator<U> &) {}

    T *allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (bytes >= detail::kHugePage) return static_cast<T *>(detail::mapWorkPages(rounded(bytes)));
        return static_cast<T *>(::operator new(bytes));
    }
    void deallocate(T *p, size_t n) {
        if (n * sizeof(T) >= detail::kHugePage) {
            detail::unmapWorkPages(p, rounded(n * sizeof(T)));
            return;
        }
        ::operator delete(p);
    }

    // default-initialised, which leaves numbers unwritten
    template <class U, class... Args> void construct(U *p, Args &&...args) {
        if constexpr (sizeof...(Args) == 0) ::new (static_cast<void *>(p)) U;
        else ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }

    template <class U> bool operator==(const WorkAllocator<U> &) const { return true; }

private:
    static size_t rounded(size_t bytes) { return (bytes + detail::kHugePage - 1) / detail::kHugePage * detail::kHugePage; }
};

template <class T> using WorkBuffer = std::vector<T, WorkAllocator<T>>;

}  // namespace nat
