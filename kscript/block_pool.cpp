#include "block_pool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr size_t SMALL_BLOCK_SLAB = 65536;
// Below this a give-back leaves the C library's heap as it is: trimming it walks all of it.
constexpr size_t TRIMMED_BYTES_MIN = size_t(16) << 20;

void *system_block(size_t size) {
    void *block = std::malloc(size);
    if (block == nullptr) mem_out_of_memory();
    return block;
}

// The C library keeps the pages of the blocks it got back for its own next ones; after a large
// give-back they are returned to the system as well.
void trim_system_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Slabs by the address of their start, with their place in the slab list.
using SlabBases = std::vector<std::pair<const char *, size_t>>;

// The entry of `bases` whose slab holds the block, or bases.end() when none does. A free list
// mostly runs through a slab's blocks one after another, so the slab found last (`last`) is
// tried first: a search for each block of a machine that filled its memory (tens of millions
// of them) took seconds.
SlabBases::const_iterator slab_of(const SlabBases &bases, const void *block, SlabBases::const_iterator &last) {
    const char *at = static_cast<const char *>(block);
    if (last != bases.end() && last->first <= at && at < last->first + SMALL_BLOCK_SLAB) return last;
    auto after = std::upper_bound(bases.begin(), bases.end(), std::make_pair(at, SIZE_MAX));
    if (after == bases.begin() || at >= std::prev(after)->first + SMALL_BLOCK_SLAB) return bases.end();
    last = std::prev(after);
    return last;
}

} // namespace

BlockPool::~BlockPool() {
    for (const Slab &slab : slabs_) std::free(slab.base);
    for (size_t c = MEM_SMALL_BLOCK_CLASSES + 1; c < MEM_BLOCK_CLASSES; ++c)
        for (FreeBlock *block = freeLists_[c]; block != nullptr;) {
            FreeBlock *next = block->next;
            std::free(block);
            block = next;
        }
}

void *BlockPool::newSlabBlock(size_t blockSize) {
    if (slabs_.empty() || slabLeft_ < blockSize) {
        // The rest of the old slab is too small for this class; it stays unused. The list
        // doubles: grown by one slab at a time, it was copied whole for every new slab, and a
        // machine of two gigabytes has tens of thousands of them.
        try {
            if (slabs_.size() == slabs_.capacity()) slabs_.reserve(std::max<size_t>(64, 2 * slabs_.capacity()));
        } catch (const std::bad_alloc &) {
            mem_out_of_memory();
        }
        slabs_.push_back({static_cast<char *>(system_block(SMALL_BLOCK_SLAB)), 0});
        slabLeft_ = SMALL_BLOCK_SLAB;
    }
    Slab &slab = slabs_.back();
    void *block = slab.base + slab.carved;
    slab.carved += blockSize;
    slabLeft_ -= blockSize;
    return block;
}

void *BlockPool::newBlock(size_t sizeClass, size_t blockSize) {
    return sizeClass <= MEM_SMALL_BLOCK_CLASSES ? newSlabBlock(blockSize) : system_block(blockSize);
}

void BlockPool::releaseToSystem(void *block) {
    std::free(block);
}

size_t BlockPool::slabBytes() const {
    return slabs_.size() * SMALL_BLOCK_SLAB;
}

size_t BlockPool::systemBytes() const {
    return slabBytes() + heldBytes_ + largeInUse_;
}

void BlockPool::releaseSlabs(const std::vector<bool> &whollyFree) {
    // The free lists lose the blocks of the slabs that go; found by address among the slabs.
    SlabBases going;
    for (size_t i = 0; i < slabs_.size(); ++i)
        if (whollyFree[i]) going.emplace_back(slabs_[i].base, i);
    std::sort(going.begin(), going.end());
    std::vector<Slab> kept;
    kept.reserve(slabs_.size() - going.size());
    SlabBases::const_iterator last = going.end();
    auto inGoingSlab = [&](const void *block) { return slab_of(going, block, last) != going.end(); };
    for (size_t c = 1; c <= MEM_SMALL_BLOCK_CLASSES; ++c) {
        FreeBlock **link = &freeLists_[c];
        while (*link != nullptr) {
            if (inGoingSlab(*link)) {
                freeSmallBytes_ -= mem_block_class_size(c);
                *link = (*link)->next;
            } else {
                link = &(*link)->next;
            }
        }
    }
    const bool carvingGoes = !slabs_.empty() && whollyFree.back();
    for (size_t i = 0; i < slabs_.size(); ++i) {
        if (whollyFree[i]) std::free(slabs_[i].base);
        else kept.push_back(slabs_[i]);
    }
    slabs_ = std::move(kept);
    // The next small block takes a new slab unless the last one kept is the one being carved.
    if (carvingGoes) slabLeft_ = 0;
}

void BlockPool::giveBack() {
    const size_t before = systemBytes();
    for (size_t c = MEM_SMALL_BLOCK_CLASSES + 1; c < MEM_BLOCK_CLASSES; ++c) {
        for (FreeBlock *block = freeLists_[c]; block != nullptr;) {
            FreeBlock *next = block->next;
            std::free(block);
            block = next;
        }
        freeLists_[c] = nullptr;
    }
    heldBytes_ = 0;
    if (usedSmallBytes_ == 0) {
        for (const Slab &slab : slabs_) std::free(slab.base);
        slabs_.clear();
        slabLeft_ = 0;
        for (size_t c = 1; c <= MEM_SMALL_BLOCK_CLASSES; ++c) freeLists_[c] = nullptr;
        freeSmallBytes_ = 0;
    } else if (!slabs_.empty()) {
        // The free bytes of each slab, found by the address of each free block.
        SlabBases bases;
        bases.reserve(slabs_.size());
        for (size_t i = 0; i < slabs_.size(); ++i) bases.emplace_back(slabs_[i].base, i);
        std::sort(bases.begin(), bases.end());
        std::vector<size_t> freeBytes(slabs_.size(), 0);
        SlabBases::const_iterator last = bases.end();
        for (size_t c = 1; c <= MEM_SMALL_BLOCK_CLASSES; ++c)
            for (const FreeBlock *block = freeLists_[c]; block != nullptr; block = block->next)
                freeBytes[slab_of(bases, block, last)->second] += mem_block_class_size(c);
        std::vector<bool> whollyFree(slabs_.size());
        bool any = false;
        for (size_t i = 0; i < slabs_.size(); ++i) {
            whollyFree[i] = freeBytes[i] == slabs_[i].carved;
            any = any || whollyFree[i];
        }
        if (any) releaseSlabs(whollyFree);
    }
    if (before - systemBytes() >= TRIMMED_BYTES_MIN) trim_system_heap();
}
