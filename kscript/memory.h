// Every byte of the script language goes through mem_reallocate, which keeps the running count
// that decides when the collector runs.
#pragma once

#include <bit>
#include <climits>
#include <cstddef>

#include "value.h"

struct ScriptTable;
struct ValueArray;

void *mem_reallocate(void *pointer, size_t oldSize, size_t newSize);

// Memory that runs out (the system refuses a block, an array can no longer double, or the
// machine's limit is reached) throws ScriptOutOfMemory before anything is changed; the run
// entries catch it and end the run with the runtime error "Out of memory.", the machine and
// the process going on.
struct ScriptOutOfMemory {};
[[noreturn]] void mem_out_of_memory();

// The size classes of the blocks the allocator keeps in free lists: multiples of 16 bytes up to
// 128, then eight classes per doubling, each an eighth of its power of two larger than the one
// before (a block is at most an eighth larger than asked), up to 64 KiB. mem_block_class maps a
// size from 1 to MEM_POOLED_BLOCK_MAX to its class (1 to MEM_BLOCK_CLASSES - 1), the smallest
// whose blocks hold it.
constexpr size_t MEM_SMALL_BLOCK_GRAIN = 16;
constexpr size_t MEM_SMALL_BLOCK_MAX = 128;
constexpr size_t MEM_SMALL_BLOCK_CLASSES = MEM_SMALL_BLOCK_MAX / MEM_SMALL_BLOCK_GRAIN;
constexpr size_t MEM_POOLED_BLOCK_MAX = 65536;
constexpr size_t MEM_BLOCK_CLASSES = MEM_SMALL_BLOCK_CLASSES + 1 + 9 * 8;
// Inline: every pooled allocation and release asks them.
inline size_t mem_block_class(size_t size) {
    if (size <= MEM_SMALL_BLOCK_MAX) return (size + MEM_SMALL_BLOCK_GRAIN - 1) / MEM_SMALL_BLOCK_GRAIN;
    size_t last = size - 1;
    auto power = static_cast<size_t>(std::bit_width(last)) - 1; // 2^power <= last, power >= 7
    size_t eighth = (last >> (power - 3)) & 7;
    return MEM_SMALL_BLOCK_CLASSES + 1 + (power - 7) * 8 + eighth;
}
inline size_t mem_block_class_size(size_t sizeClass) {
    if (sizeClass <= MEM_SMALL_BLOCK_CLASSES) return sizeClass * MEM_SMALL_BLOCK_GRAIN;
    size_t step = sizeClass - MEM_SMALL_BLOCK_CLASSES - 1;
    size_t power = 7 + step / 8;
    return (9 + step % 8) << (power - 3);
}

// The bytes the machine may hold at once (2 GiB unless set; 0 sets that default again). A
// growth past it first collects (at most once for every sixteenth of the limit made), then is
// refused as above.
void mem_set_limit(size_t bytes);
size_t mem_limit();
// Whether `bytes` more fit under the limit, after a collection if they do not at first. The
// caller's objects must be reachable, as for any allocation.
bool mem_can_hold(size_t bytes);

// Gives the system back the memory the machine holds for blocks it no longer uses (free
// slabs of small blocks, blocks held for reuse): after a run that ran out of memory.
void mem_give_back();
// After a collection, and when a machine is freed: gives back when most of the slabs of small
// blocks have come free, and by tens of megabytes more than at the last look.
void mem_settle_after_collection();
// The bytes the machines have grown by since the process began (it only grows).
size_t mem_grown_total();
// The bytes the machine's memory holds from the system: blocks in use and those it keeps for
// reuse.
size_t mem_system_bytes();

template <typename T> T *mem_allocate(size_t count) {
    return static_cast<T *>(mem_reallocate(nullptr, 0, sizeof(T) * count));
}

template <typename T> void mem_free(T *pointer) {
    mem_reallocate(pointer, sizeof(T), 0);
}

template <typename T> void mem_free_array(T *pointer, size_t count) {
    mem_reallocate(pointer, sizeof(T) * count, 0);
}

template <typename T> T *mem_grow_array(T *pointer, size_t oldCount, size_t newCount) {
    return static_cast<T *>(mem_reallocate(pointer, sizeof(T) * oldCount, sizeof(T) * newCount));
}

// Capacity policy of every growable array: 8 first, then doubling. A capacity that can no
// longer double inside an int is treated like exhausted memory rather than wrapping.
inline int mem_grow_capacity(int capacity) {
    if (capacity < 8) return 8;
    if (capacity > INT_MAX / 2) mem_out_of_memory();
    return capacity * 2;
}

// Collector.
void gc_mark_object(ScriptObject *object);
void gc_mark_value(ScriptValue value);
void gc_mark_array(ValueArray *array);
void gc_collect();
void gc_free_object(ScriptObject *object);
void gc_free_objects();
// The gray stack grows to the objects of the largest collection (an entry each) and is kept for
// the next; between runs its room past a small size goes back.
void gc_release_gray_stack();

// Test aid: when on, every growing allocation collects first, so an object that is not kept
// reachable while something allocates is freed at once and the sanitizers see its next use.
void gc_set_stress(bool on);
// Test aid: the collections since the process began.
size_t gc_collections();
