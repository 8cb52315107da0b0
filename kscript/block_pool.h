// The free lists that serve the script machine's blocks of up to 64 KiB (every string of a
// number, most objects, the arrays of small lists and tables): scripts make and drop such
// blocks at every arithmetic step, and the system allocator costs several times more per
// block. Blocks up to 128 bytes are carved out of slabs of 64 KiB; larger ones come from the
// system in their class's size and return to their free list, up to a bound on the bytes so
// held. What a script dropped goes back to the system when asked (giveBack): every slab none of
// whose blocks is in use, and every block held for reuse.
#pragma once

#include <cstddef>
#include <vector>

#include "memory.h"

class BlockPool {
  public:
    BlockPool() = default;
    ~BlockPool(); // every slab and held block goes back; blocks still in use must not be used after
    BlockPool(const BlockPool &) = delete;
    BlockPool &operator=(const BlockPool &) = delete;

    // A block of its size class for 1 to MEM_POOLED_BLOCK_MAX bytes; ScriptOutOfMemory when the
    // system has none. Inline: every block of the machine comes and goes here.
    void *allocate(size_t size) {
        const size_t sizeClass = mem_block_class(size);
        const size_t blockSize = mem_block_class_size(sizeClass);
        const bool small = sizeClass <= MEM_SMALL_BLOCK_CLASSES;
        void *block = freeLists_[sizeClass];
        if (block != nullptr) {
            freeLists_[sizeClass] = freeLists_[sizeClass]->next;
            (small ? freeSmallBytes_ : heldBytes_) -= blockSize;
        } else {
            block = newBlock(sizeClass, blockSize);
        }
        (small ? usedSmallBytes_ : largeInUse_) += blockSize;
        return block;
    }
    // A block that allocate gave for this size.
    void release(void *pointer, size_t size) {
        if (pointer == nullptr) return;
        const size_t sizeClass = mem_block_class(size);
        const size_t blockSize = mem_block_class_size(sizeClass);
        if (sizeClass <= MEM_SMALL_BLOCK_CLASSES) {
            usedSmallBytes_ -= blockSize;
            freeSmallBytes_ += blockSize;
        } else {
            largeInUse_ -= blockSize;
            if (heldBytes_ + blockSize > HELD_BYTES_MAX) return releaseToSystem(pointer);
            heldBytes_ += blockSize;
        }
        auto *block = static_cast<FreeBlock *>(pointer);
        block->next = freeLists_[sizeClass];
        freeLists_[sizeClass] = block;
    }
    // Gives the system back what no block in use needs. Costs a walk of the free small blocks
    // unless none is in use, when every slab goes at once.
    void giveBack();
    // The bytes taken from the system: slabs, blocks in use above the small sizes, held blocks.
    size_t systemBytes() const;
    // The bytes of the small blocks in the free lists, and of all slabs.
    size_t freeSmallBytes() const { return freeSmallBytes_; }
    size_t slabBytes() const;

  private:
    struct FreeBlock {
        FreeBlock *next;
    };
    struct Slab {
        char *base;
        size_t carved; // bytes handed out from its start; the rest of a full slab stays unused
    };

    // Blocks above the small sizes kept for reuse, at most.
    static constexpr size_t HELD_BYTES_MAX = size_t(16) << 20;

    void *newBlock(size_t sizeClass, size_t blockSize);
    void *newSlabBlock(size_t blockSize);
    static void releaseToSystem(void *block);
    void releaseSlabs(const std::vector<bool> &whollyFree);

    FreeBlock *freeLists_[MEM_BLOCK_CLASSES] = {};
    std::vector<Slab> slabs_; // the one being carved is last
    size_t slabLeft_ = 0;     // uncarved bytes of the last slab
    size_t freeSmallBytes_ = 0;
    size_t usedSmallBytes_ = 0;
    size_t heldBytes_ = 0;    // blocks above the small sizes kept in free lists
    size_t largeInUse_ = 0;   // blocks above the small sizes in use
};
