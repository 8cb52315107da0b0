#include "engine/line_memory.h"

#include "per_thread.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#elif defined(_WIN32)
#include <malloc.h>
#include <windows.h>
#endif

namespace {

// A line that ran this long may have left megabytes of freed pages in the heap.
constexpr auto kHeapTrimAfter = std::chrono::milliseconds(1);

// Freed pages the C library may keep for the next lines: giving back a few megabytes after every
// line cost more than the line's own work on long cells (each page is faulted in again). Under
// Windows a free block's pages are reset rather than trimmed, which costs the next line only a
// zeroed page where it writes: the window's session keeps no more than a few megabytes.
// After a line the free blocks go back only once they grew past the bound since the last
// release: a line that freed no more than it took (the same long product typed again) finds its
// pages where the last one left them. Trimming the 90 MB that an 80 x 80 product of 1000-digit
// cells frees, on every such line, made the next one fault them all in again: four times the
// line's own work.
#if defined(_WIN32)
constexpr size_t kKeptFreeHeapBytes = size_t(4) << 20;
#else
constexpr size_t kKeptFreeHeapBytes = size_t(32) << 20;
#endif

#if defined(_WIN32)
// The whole pages inside a free block of the heap: its ends hold the heap's own records.
struct FreePages {
    char *start = nullptr;
    size_t size = 0;
};

FreePages freePagesOf(const PROCESS_HEAP_ENTRY &entry) {
    constexpr uintptr_t kPage = 4096, kRecords = 64;
    if ((entry.wFlags & (PROCESS_HEAP_ENTRY_BUSY | PROCESS_HEAP_REGION | PROCESS_HEAP_UNCOMMITTED_RANGE)) != 0 ||
        entry.cbData < 2 * kPage + 2 * kRecords)
        return {};
    const auto data = reinterpret_cast<uintptr_t>(entry.lpData);
    const uintptr_t start = (data + kRecords + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (data + entry.cbData - kRecords) & ~(kPage - 1);
    if (end <= start) return {};
    return {reinterpret_cast<char *>(start), size_t(end - start)};
}

// Calls `take` with the free pages of every free block of the C library's heap, which is
// locked meanwhile (no block changes hands); their bytes in all.
template <typename Take> size_t forFreePages(HANDLE heap, Take take) {
    size_t bytes = 0;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry)) {
        const FreePages pages = freePagesOf(entry);
        if (pages.size == 0) continue;
        bytes += pages.size;
        take(pages);
    }
    return bytes;
}
#endif

#if defined(__GLIBC__)
#if defined(__SANITIZE_ADDRESS__)
#define KAVLO_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVLO_SANITIZED_HEAP 1
#endif
#endif

// The size of the free blocks at the last release (or once the heap was settled).
std::atomic<size_t> freeAfterRelease{0};

#if !defined(KAVLO_SANITIZED_HEAP)
// The C library's heap is settled before the first line. Left to itself it maps every block from
// 128 KB on apart and unmaps it when freed, and gives back the heap's top past 128 KB, raising
// both bounds only as blocks of those sizes are freed: a fresh process's first long line took
// every temporary of a product tree and every copy of its answer text as fresh pages, where the
// same line typed again found them in the heap. The bounds are set where the library would
// raise them, and the heap's next 64 MB are reserved at once and asked for on huge pages: a fresh
// 4 KB page costs a fault (tens of microseconds on a virtual machine), so that a megabyte of
// answer text written for the first time cost more than its computation. What is reserved and
// not written takes no memory.
constexpr size_t kHeapReserve = size_t(64) << 20, kHugePage = size_t(2) << 20;

// The free top below the reserve's first huge page lies on small pages: the heap's records share
// that huge page's span. Each of those pages costs a fault of its own when first written (some
// 25 microseconds on a virtual machine, where a huge page costs its zeroing), and a fresh
// process's first long line took them one by one: 217 faults, half of 2^1600000's first time.
// A block that spans them from `from` (a block's start at the free top) to the reserve's start
// is taken once and never written, so that the lines' blocks lie on huge pages from the first
// on; it costs no memory. Its end leaves room for the free top's own record below `start`.
void holdSmallPages(uintptr_t from, uintptr_t start) {
    constexpr size_t kTopRecord = 64;
    if (from == 0 || start < from + kTopRecord + 4096) return;  // a page or less: not worth a block
    void *const hold = malloc(start - from - kTopRecord);
    if (hold != reinterpret_cast<void *>(from)) free(hold);  // not the free top's: no hold
}

// Grows the heap's free top by the reserve and asks for its huge pages (a hint). `alone`: no other
// thread runs yet.
void reserveHeapTop(bool alone) {
    const auto top = reinterpret_cast<uintptr_t>(sbrk(0));
    // a block past the free top makes the heap grow, by the reserve on top of the block
    // (volatile: a block freed unused may be left out)
    void *volatile block = malloc(kHugePage);
    const auto freeTop = reinterpret_cast<uintptr_t>(block);  // where the free top's blocks begin
    free(block);
    const uintptr_t start = (top + kHugePage - 1) / kHugePage * kHugePage;
    const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0)) / kHugePage * kHugePage;
    if (end > start) {
        void *const reserve = reinterpret_cast<void *>(start);
        madvise(reserve, end - start, MADV_HUGEPAGE);
        if (alone) holdSmallPages(freeTop, start);
        // The growth wrote a record past the block, which put a small page in the reserve's first
        // huge one. Before any other thread can take blocks of it, the whole reserve lies past the
        // free top's own record, unread: its pages go, and come back huge where they are written.
        if (alone) madvise(reserve, end - start, MADV_DONTNEED);
    }
    freeAfterRelease.store(mallinfo2().fordblks, std::memory_order_relaxed);  // the reserve is no release due
}

[[maybe_unused]] const bool kHeapSettled = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);          // the library's own largest bound
    mallopt(M_TRIM_THRESHOLD, 2 * kHeapReserve);  // the reserve is kept by a free at the top
    mallopt(M_TOP_PAD, kHeapReserve);
    reserveHeapTop(true);  // made before main runs
    return true;
}();
#else
// Under AddressSanitizer the heap is the sanitizer's.
void reserveHeapTop(bool) {}
#endif
#endif

#if defined(__GLIBC__) || defined(_WIN32)
// Whether the free blocks, `freeBytes` in all, go back now; `freeAfterRelease` is their size at
// the last release, lowered when the lines took them again (only new growth counts after a line).
bool releaseDue(size_t freeBytes, bool afterLine, std::atomic<size_t> &freeAfterRelease) {
    if (freeBytes < freeAfterRelease.load(std::memory_order_relaxed))
        freeAfterRelease.store(freeBytes, std::memory_order_relaxed);
    return freeBytes > kKeptFreeHeapBytes &&
           (!afterLine || freeBytes >= freeAfterRelease.load(std::memory_order_relaxed) + kKeptFreeHeapBytes);
}
#endif

// The pages of the C library's free blocks go back past the bound; after a line (`afterLine`),
// only once the free blocks grew past it since the last release.
void releaseFreeHeap(bool afterLine) {
#if defined(__GLIBC__)
    if (releaseDue(mallinfo2().fordblks, afterLine, freeAfterRelease)) {
        malloc_trim(0);
        // the top of the heap it gave back is no free block any more; a new reserve takes its
        // place (and the free blocks' size is taken anew)
        reserveHeapTop(false);
    }
#elif defined(_WIN32)
    _heapmin();
    // Wine's heap keeps every page of a free block once it was written, and its _heapmin gives
    // none back: the pages inside the free blocks are reset, which the system takes back and
    // gives again, zeroed, once the heap writes to them. After a line this waits until the free
    // blocks grew past the bound since the last release: a line that freed no more than it took
    // finds its pages where the last one left them, unfaulted (a reset after every line cost a
    // line of a few milliseconds as much again). The heap's records at the ends of each block
    // stay as they are, and its lock holds every block where it is meanwhile (and the count).
    static std::atomic<size_t> freeAfterRelease{0};
    const auto heap = reinterpret_cast<HANDLE>(_get_heap_handle());
    if (heap == nullptr || !HeapLock(heap)) return;
    const size_t freeBytes = forFreePages(heap, [](const FreePages &) {});
    if (releaseDue(freeBytes, afterLine, freeAfterRelease)) {
        forFreePages(heap, [](const FreePages &pages) { VirtualAlloc(pages.start, pages.size, MEM_RESET, PAGE_READWRITE); });
        freeAfterRelease.store(freeBytes, std::memory_order_relaxed);
    }
    HeapUnlock(heap);
#else
    (void)afterLine;
#endif
}

// Whether the calling thread puts off its lines' releases (deferLineMemoryRelease), whether one
// is due, and the longest of the lines' times it stands for.
struct DeferredRelease {
    bool deferring = false, due = false;
    std::chrono::steady_clock::duration lineTime{};
};

DeferredRelease &deferredRelease() {
    thread_local DeferredRelease release;
    return release;
}

// What the lines before the last one asked for and the last did not, past the bound; then the
// heap's free pages, when a line ran long enough to have left many or work arrays went.
void releaseUnused(std::chrono::steady_clock::duration lineTime) {
    const size_t before = perThreadHeldBytes();
    perThreadReleaseUnused(kKeptLineWorkBytes);
    if (lineTime >= kHeapTrimAfter || perThreadHeldBytes() < before) releaseFreeHeap(true);
}

} // namespace

void releaseFreeHeap() {
    releaseFreeHeap(false);
}

void releaseLineMemory(std::chrono::steady_clock::duration lineTime) {
    perThreadEndRound();
    DeferredRelease &deferred = deferredRelease();
    if (!deferred.deferring) {
        releaseUnused(lineTime);
        return;
    }
    deferred.due = true;
    deferred.lineTime = std::max(deferred.lineTime, lineTime);
}

void deferLineMemoryRelease() {
    deferredRelease().deferring = true;
}

void releaseDeferredLineMemory() {
    DeferredRelease &deferred = deferredRelease();
    if (!deferred.due) return;
    const auto lineTime = deferred.lineTime;
    deferred.due = false;
    deferred.lineTime = {};
    releaseUnused(lineTime);
}
