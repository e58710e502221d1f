/*
 * Checks that the local data reader is one shared object, that freeing the shared tables also
 * drops the market tables, and that a reader can be had again afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "comm/MarketTables.h"
#include "disk/offline/SharedDataTables.h"
#include "tests/disk/DiskFixtures.h"

namespace disktest {
namespace {

using SharedDataTablesTest = DiskTest;

TEST_F(SharedDataTablesTest, TheReaderIsSharedUntilTheTablesAreFreedAtExit) {
    ASSERT_NE(RegisterMarketTable(std::make_unique<CMarketTable>(0x1100)), nullptr);
    CCommSession* reader = GetLocalDataReader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(GetLocalDataReader(), reader);
    FreeSharedDataTables();
    EXPECT_EQ(GetMarketTable(0x1100), nullptr);
    EXPECT_NE(GetLocalDataReader(), nullptr);
    // Frees the reader made by the call above.
    FreeSharedDataTables();
}

}  // namespace
}  // namespace disktest
