/*
 * Checks that LoadBlockCodes strips the blanks around a block's name, reads the .blk file of that
 * name and hands over the codes behind the leading number 888.
 */
#include "disk/BlockCodes.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "tests/disk/ProviderFixture.h"

namespace disktest {
namespace block_codes_test {

TEST(BlockCodesTest, ReadsTheCodesOfATrimmedBlockName) {
    const std::string codes = CodeBytes({Code(0x1101, "600001"), Code(0x1201, "000002")});
    const CString folder = GetAppPath(kPathBlock);
    ASSERT_TRUE(plat::ReplaceFileContents((folder + "自选股.blk").str(), Bytes(std::int32_t{888}) + codes));
    ASSERT_TRUE(plat::ReplaceFileContents((folder + "empty.blk").str(), Bytes(std::int32_t{888})));
    ASSERT_TRUE(plat::ReplaceFileContents((folder + "old.blk").str(), Bytes(std::int32_t{165}) + codes));

    GlobalBlockHolder holder;
    ASSERT_EQ(LoadBlockCodes(holder, "  自选股 "), 2);
    EXPECT_EQ(std::string(static_cast<const char*>(holder.GetData()), codes.size()), codes);
    // The holder still has two codes when the first of these loads runs, so a load that finds
    // nothing must also drop the earlier data.
    for (const char* name : {"empty", "old", "none", " "}) {
        EXPECT_EQ(LoadBlockCodes(holder, name), 0) << name;
        EXPECT_EQ(holder.GetData(), nullptr);
    }
}

}  // namespace block_codes_test
}  // namespace disktest
