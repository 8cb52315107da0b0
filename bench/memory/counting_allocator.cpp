// The C library's allocation calls, interposed: each one goes to glibc's own and, while a count
// is open, adds or takes off the usable size of its block.
#include "counting_allocator.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#include <malloc.h>

extern "C" {
// The interposed functions below call these glibc entry points, not the public names, so a wrapper
// never re-enters itself.
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *block);
}

namespace {

// Shared by every thread; relaxed order is enough, since only the totals are read.
std::atomic<bool> counting{false};
std::atomic<int64_t> live{0}, highest{0};

void added(void *block) {
    if (block == nullptr || !counting.load(std::memory_order_relaxed)) return;
    // fetch_add returns the total before the addition, so the size is added again to get the new
    // total.
    const int64_t now = live.fetch_add(int64_t(malloc_usable_size(block)), std::memory_order_relaxed) +
                        int64_t(malloc_usable_size(block));
    int64_t seen = highest.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads seen, so the loop ends once the peak is at least
    // now or the store succeeds.
    while (now > seen && !highest.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

void removed(void *block) {
    if (block != nullptr && counting.load(std::memory_order_relaxed))
        live.fetch_sub(int64_t(malloc_usable_size(block)), std::memory_order_relaxed);
}

} // namespace

// The totals are reset before counting opens, so the first counted block starts from zero.
HeapPeak::HeapPeak() {
    live = 0;
    highest = 0;
    counting = true;
}

HeapPeak::~HeapPeak() {
    counting = false;
}

int64_t HeapPeak::peak() const {
    return highest.load();
}

extern "C" {

void *malloc(size_t size) {
    void *block = __libc_malloc(size);
    added(block);
    return block;
}

void *calloc(size_t count, size_t size) {
    void *block = __libc_calloc(count, size);
    added(block);
    return block;
}

void *realloc(void *block, size_t size) {
    // The old block's size comes off before glibc may free or move it.
    removed(block);
    void *moved = __libc_realloc(block, size);
    // a failed realloc leaves the old block where it was
    added(moved != nullptr || size == 0 ? moved : block);
    return moved;
}

void *memalign(size_t alignment, size_t size) {
    void *block = __libc_memalign(alignment, size);
    added(block);
    return block;
}

void *aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void **out, size_t alignment, size_t size) {
    // For example, alignment 24 fails: 24 & 23 is 16, not zero.
    if (alignment % sizeof(void *) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void *block = memalign(alignment, size);
    if (block == nullptr) return ENOMEM;
    *out = block;
    return 0;
}

void free(void *block) {
    // The usable size must be read before the block goes back to glibc.
    removed(block);
    __libc_free(block);
}

} // extern "C"
