#include "memory.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>

#include "block_pool.h"
#include "vm/vm.h"

namespace {
bool stressCollector = false;
// A machine holds at most this much unless told otherwise: a script that grows without end ends
// with an error while the system still has room for everything else of the process.
constexpr size_t DEFAULT_MEMORY_LIMIT = size_t(2) << 30;
size_t memoryLimit = DEFAULT_MEMORY_LIMIT;
// Bytes the machines have grown by since the process began, and that count when the limit last
// asked for a collection (the count only grows, so a new machine needs no reset).
size_t grownTotal = 0;
size_t grownAtLimitCollection = 0;
bool limitCollected = false;

// Blocks up to 64 KiB come from the pool's free lists (block_pool.h); larger ones from the
// system. The pool's slabs and held blocks stay with the process and serve the next machine
// after vm_free, until what no block uses is given back (mem_give_back). Under
// AddressSanitizer every block goes to the system allocator instead, so that a use after
// release is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool BLOCKS_POOLED = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool BLOCKS_POOLED = false;
#else
constexpr bool BLOCKS_POOLED = true;
#endif
#else
constexpr bool BLOCKS_POOLED = true;
#endif

// Made before anything runs and never destroyed: a machine freed while the process ends gives
// its blocks back to it.
union ProcessPool {
    BlockPool blocks;
    constexpr ProcessPool() : blocks() {}
    ~ProcessPool() {}
};
constinit ProcessPool processPool;

inline BlockPool &pool() {
    return processPool.blocks;
}
size_t systemBlockBytes = 0; // blocks in use taken from the system directly

bool pooled(size_t size) {
    return BLOCKS_POOLED && size > 0 && size <= MEM_POOLED_BLOCK_MAX;
}

void *system_allocate(void *pointer, size_t oldSize, size_t size) {
    void *result = std::realloc(pointer, size);
    if (result == nullptr) mem_out_of_memory();
    systemBlockBytes += size - oldSize;
    return result;
}

void block_release(void *pointer, size_t size) {
    if (pointer == nullptr) return;
    if (!pooled(size)) {
        std::free(pointer);
        systemBlockBytes -= size;
        return;
    }
    pool().release(pointer, size);
}

void *block_resize(void *pointer, size_t oldSize, size_t newSize) {
    if (pointer == nullptr) oldSize = 0;
    bool wasPooled = pooled(oldSize);
    bool isPooled = pooled(newSize);
    if (!wasPooled && !isPooled) return system_allocate(pointer, oldSize, newSize);
    if (wasPooled && isPooled && mem_block_class(oldSize) == mem_block_class(newSize)) return pointer;
    void *result = isPooled ? pool().allocate(newSize) : system_allocate(nullptr, 0, newSize);
    if (pointer != nullptr) {
        std::memcpy(result, pointer, oldSize < newSize ? oldSize : newSize);
        block_release(pointer, oldSize);
    }
    return result;
}

} // namespace

void gc_set_stress(bool on) {
    stressCollector = on;
}

void mem_out_of_memory() {
    throw ScriptOutOfMemory{};
}

void mem_set_limit(size_t bytes) {
    memoryLimit = bytes != 0 ? bytes : DEFAULT_MEMORY_LIMIT;
}

size_t mem_limit() {
    return memoryLimit;
}

bool mem_can_hold(size_t bytes) {
    auto room = [] { return memoryLimit - std::min(memoryLimit, vm_machine.bytesAllocated); };
    if (bytes <= room()) return true;
    // Garbage does not count against the limit: it is collected before anything is refused.
    // A run that holds nearly the limit would otherwise walk all it holds at every step: after
    // a collection the limit asked for, the next one waits until a sixteenth of the limit has
    // been made since, and until then the limit refuses.
    if (limitCollected && grownTotal - grownAtLimitCollection < memoryLimit / 16) return false;
    gc_collect();
    limitCollected = true;
    grownAtLimitCollection = grownTotal;
    return bytes <= room();
}

void *mem_reallocate(void *pointer, size_t oldSize, size_t newSize) {
    if (newSize > oldSize && !mem_can_hold(newSize - oldSize)) mem_out_of_memory();
    if (newSize > oldSize) grownTotal += newSize - oldSize;
    vm_machine.bytesAllocated = vm_machine.bytesAllocated + newSize - oldSize;
    // Collect before the memory is touched: the caller's pointer stays valid because objects
    // do not move, and only growth may collect so that frees never re-enter the collector.
    if (newSize > oldSize && (stressCollector || vm_machine.bytesAllocated > vm_machine.nextGC)) gc_collect();
    if (newSize == 0) {
        block_release(pointer, oldSize);
        return nullptr;
    }
    try {
        return block_resize(pointer, oldSize, newSize);
    } catch (const ScriptOutOfMemory &) {
        vm_machine.bytesAllocated = vm_machine.bytesAllocated - newSize + oldSize;
        throw;
    }
}

void mem_settle_after_collection() {
    if (!BLOCKS_POOLED) return;
    // Most slabs free, and by much more than at the last look: a script dropped what it built.
    // Each walk of the free blocks is paid for by the megabytes made and dropped before it.
    constexpr size_t GIVE_BACK_MIN = size_t(64) << 20;
    static size_t freeAtLastLook = 0;
    const BlockPool &blocks = pool();
    const size_t free = blocks.freeSmallBytes();
    freeAtLastLook = std::min(freeAtLastLook, free);
    if (free < freeAtLastLook + GIVE_BACK_MIN || free < blocks.slabBytes() / 4 * 3) return;
    mem_give_back();
    freeAtLastLook = blocks.freeSmallBytes();
}

void mem_give_back() {
    try {
        pool().giveBack();
    } catch (const std::bad_alloc &) {
        // No room to sort the slabs out: they stay for the next time.
    }
}

size_t mem_grown_total() {
    return grownTotal;
}

size_t mem_system_bytes() {
    return pool().systemBytes() + systemBlockBytes;
}
