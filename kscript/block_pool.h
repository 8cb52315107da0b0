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
    // system has none.
    void *allocate(size_t size);
    // A block that allocate gave for this size.
    void release(void *block, size_t size);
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

    void *newSlabBlock(size_t blockSize);
    void releaseSlabs(const std::vector<bool> &whollyFree);

    FreeBlock *freeLists_[MEM_BLOCK_CLASSES] = {};
    std::vector<Slab> slabs_; // the one being carved is last
    size_t slabLeft_ = 0;     // uncarved bytes of the last slab
    size_t freeSmallBytes_ = 0;
    size_t usedSmallBytes_ = 0;
    size_t heldBytes_ = 0;    // blocks above the small sizes kept in free lists
    size_t largeInUse_ = 0;   // blocks above the small sizes in use
};
