// The pool of small blocks gives the system back every slab whose blocks are all free, and keeps
// the blocks still in use whole and usable.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "block_pool.h"

namespace {

struct Block {
    void *address;
    size_t size;
};

TEST(BlockPool, FreeSlabsGoBackAndBlocksInUseStay) {
    BlockPool pool;
    std::vector<Block> blocks;
    const size_t sizes[] = {16, 24, 48, 100, 128, 200, 5000};
    for (int i = 0; i < 60000; ++i) {
        const size_t size = sizes[size_t(i) % std::size(sizes)];
        void *block = pool.allocate(size);
        std::memset(block, i & 0xFF, size);
        blocks.push_back({block, size});
    }
    const size_t full = pool.systemBytes();
    ASSERT_GT(pool.slabBytes(), size_t(2) << 20);
    // Every block but one in a thousand comes free.
    std::vector<Block> kept;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i % 1000 == 0) kept.push_back(blocks[i]);
        else pool.release(blocks[i].address, blocks[i].size);
    }
    pool.giveBack();
    EXPECT_LT(pool.slabBytes(), full / 4);
    EXPECT_LT(pool.systemBytes(), full / 4);
    // What stays in use is as it was, and the pool serves blocks again.
    for (const Block &block : kept) {
        const auto *bytes = static_cast<const unsigned char *>(block.address);
        const unsigned char first = bytes[0];
        for (size_t k = 0; k < block.size; ++k) ASSERT_EQ(bytes[k], first);
    }
    std::vector<Block> again;
    for (int i = 0; i < 20000; ++i) {
        void *block = pool.allocate(48);
        std::memset(block, 0xAB, 48);
        again.push_back({block, 48});
    }
    for (const Block &block : kept) pool.release(block.address, block.size);
    for (const Block &block : again) pool.release(block.address, block.size);
    pool.giveBack(); // nothing in use: every slab goes at once
    EXPECT_EQ(pool.systemBytes(), 0u);
    EXPECT_EQ(pool.freeSmallBytes(), 0u);
    void *block = pool.allocate(16);
    pool.release(block, 16);
}

} // namespace
