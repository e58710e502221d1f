/*
 * Follows a global memory handle through locking, resizing and freeing, and checks the answers at
 * the size limits.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/GlobalMemoryApi.h"
#include "platform/sys/LastErrorApi.h"

TEST(GlobalMemoryTest, LockUnlockResizeAndFree) {
    // GHND asks for a movable block filled with zeros.
    HGLOBAL mem = GlobalAlloc(GHND, 8);
    ASSERT_TRUE(mem);
    EXPECT_EQ(GlobalSize(mem), 8u);
    auto* bytes = static_cast<char*>(GlobalLock(mem));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0\0\0\0", 8), 0);
    std::memcpy(bytes, "abcdefgh", 8);
    // A second lock gives the same address and raises the count to 2, so two unlocks are needed
    // before a resize succeeds.
    EXPECT_EQ(GlobalLock(mem), bytes);
    EXPECT_TRUE(GlobalUnlock(mem));                             // one lock left
    EXPECT_EQ(GlobalReAlloc(mem, 16, GMEM_MOVEABLE), nullptr);  // still locked
    EXPECT_FALSE(GlobalUnlock(mem));

    ASSERT_EQ(GlobalReAlloc(mem, 12, GMEM_MOVEABLE), mem);
    bytes = static_cast<char*>(GlobalLock(mem));
    EXPECT_EQ(std::memcmp(bytes, "abcdefgh\0\0\0\0", 12), 0);
    GlobalUnlock(mem);

    EXPECT_EQ(GlobalFree(mem), nullptr);
    // GlobalFree returns null on success and the handle itself on failure, here because it is
    // already freed.
    EXPECT_EQ(GlobalFree(mem), mem);
    EXPECT_EQ(GlobalLock(mem), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(GlobalSize(mem), 0u);
}

TEST(GlobalMemoryTest, RefusesBlocksAboveTwoGigabytes) {
    // One byte more than 2 GB.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0x80000001u), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalFree(empty);
}
