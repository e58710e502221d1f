/*
 * Replaces, empties and frees the one memory block a holder owns. Each new allocation ends the
 * previous block, so pointers and handles taken earlier must not be used afterwards.
 */
#include <gtest/gtest.h>

#include "foundation/GlobalBlockHolder.h"
#include "platform/core/GlobalMemoryApi.h"

TEST(GlobalBlockHolderTest, HoldsOneZeroedLockedBlock) {
    GlobalBlockHolder holder;
    auto* first = static_cast<unsigned char*>(AllocGlobalBlock(holder, 16));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[15], 0);
    const HGLOBAL firstHandle = holder.GetHandle();
    EXPECT_EQ(GlobalSize(firstHandle), 16u);

    auto* second = static_cast<unsigned char*>(AllocGlobalBlock(holder, 8));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(holder.GetData(), second);
    EXPECT_EQ(GlobalSize(firstHandle), 0u);  // the first block is gone

    // A request for 0 bytes still releases the held block and leaves handle and pointer null.
    EXPECT_EQ(AllocGlobalBlock(holder, 0), nullptr);
    EXPECT_FALSE(holder.GetHandle());
    EXPECT_EQ(holder.GetData(), nullptr);
    FreeGlobalBlock(holder);  // an empty holder stays empty
}
