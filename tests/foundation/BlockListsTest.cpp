/*
 * Tests the block lists that CPublicData reads from the block folder: user blocks, system blocks
 * and .blk files, along with edits to the definition files and the rebuild of block.def. Each test
 * writes its input with WriteBlockFile(), calls the shared CPublicData object and compares the
 * names or the exact file text. The system block names are cached in that object, so they are
 * reset for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "platform/sys/FileSystem.h"
#include "tests/foundation/FoundationFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace blocklists_test {

using foundation_test::ReadProgramFile;

// Registered during static initialisation; without it the cached names of one test would still
// answer in the next.
const bool g_namesReset = (testsupport::AddPerTestReset([] { GetPublicData()->ResetSystemBlockNames(); }), true);

CString BlockFile(const char* name) { return GetBlockFolderFile(name); }

void WriteBlockFile(const char* name, const std::string& content) {
    ASSERT_TRUE(plat::ReplaceFileContents(BlockFile(name).str(), content)) << name;
}

// Returns the names and hands the function's own result out through result, since the two can
// differ when a stop name is given.
std::vector<CString> List(int kind, int* result = nullptr, LPCTSTR stopName = nullptr) {
    std::vector<CString> names;
    const int count = GetPublicData()->FillBlockList(kind, &names, stopName);
    if (result != nullptr) *result = count;
    return names;
}

using Names = std::vector<CString>;

class BlockListsTest : public ::testing::Test {
protected:
    // Refers to the program-wide object, so what a test changes in it outlives the fixture.
    CPublicData& data = *GetPublicData();
};

}  // namespace blocklists_test

using blocklists_test::BlockFile;
using blocklists_test::BlockListsTest;
using blocklists_test::List;
using blocklists_test::Names;
using blocklists_test::ReadProgramFile;
using blocklists_test::WriteBlockFile;

TEST_F(BlockListsTest, UserBlocksBeginWithTheSelfSelectedBlockOnce) {
    int result = 0;
    // The self-selected block is listed even before a definition file exists.
    EXPECT_EQ(List(UserBlocks, &result), Names{"自选板块"});
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(data.IsBlockNameUsed("自选板块"));
    EXPECT_FALSE(data.IsBlockNameUsed(""));
    EXPECT_FALSE(data.IsBlockNameUsed(nullptr));

    WriteBlockFile("UsrDefblock.def", "[自定义板块]\r\n我的=\r\n自选板块=-\r\nTech=\r\n[其他]\r\n别的=\r\n");
    // The file has the self-selected block second, yet it comes first and just once. Names under
    // the other category are not user blocks.
    EXPECT_EQ(List(UserBlocks, &result), (Names{"自选板块", "我的", "Tech"}));
    EXPECT_EQ(result, 3);
    // A null list only counts.
    EXPECT_EQ(data.FillBlockList(UserBlocks, nullptr), 3);
    // Names compare without regard to case.
    EXPECT_TRUE(data.IsBlockNameUsed("TECH"));
    EXPECT_FALSE(data.IsBlockNameUsed("别的"));
}

TEST_F(BlockListsTest, SystemBlocksComeByCategoryAndAreCachedOnce) {
    WriteBlockFile("block.def", "[地区]\r\n上海=1,2\r\n北京=\r\n[自定义板块]\r\n私有=\r\n[行业]\r\n银行=\r\n");
    int result = 0;
    // The categories follow the file's order; the user-defined category in the same file is left
    // out.
    EXPECT_EQ(List(SystemBlocks, &result), (Names{"上海", "北京", "银行"}));
    EXPECT_EQ(result, 3);

    EXPECT_EQ(data.GetSystemBlockName(0), "");
    // Names are empty until this call loads the cache. From then on a rewritten block.def is not
    // noticed, and an index outside 0 to 2 gives an empty name.
    EXPECT_EQ(data.GetSystemBlockCount(), 3);
    WriteBlockFile("block.def", "[地区]\r\n广州=\r\n");
    EXPECT_EQ(data.GetSystemBlockCount(), 3);
    EXPECT_EQ(data.GetSystemBlockName(2), "银行");
    for (int index : {-1, 3, 65535}) EXPECT_EQ(data.GetSystemBlockName(index), "") << index;
}

TEST_F(BlockListsTest, BlockFilesAreTheBlkFilesInListingOrder) {
    for (const char* name : {"b.blk", "A.BLK", "a.b.blk", "条件选股.blk", "自选板块.blk", "notes.txt", "noext", ".blk",
                             "银行.blk"}) {
        WriteBlockFile(name, "");
    }
    ASSERT_TRUE(plat::CreateFolders((BlockFile("folder.blk") + "\\").str()));
    int result = 0;
    // Left out are the names with a second dot, with no name before the extension or with another
    // extension, the folder and the condition-selection block. The extension's case does not
    // matter, and the self-selected block leads.
    EXPECT_EQ(List(BlockFiles, &result), (Names{"自选板块", "A", "b", "银行"}));
    EXPECT_EQ(result, 4);

    // A stop name ends the listing at its file, with the rows listed so far.
    EXPECT_EQ(List(BlockFiles, &result, "B"), (Names{"自选板块", "A"}));
    // With a stop name the result tells whether it was found, not how many rows there are: two
    // rows are listed here and the result is 1. A name without a file gives 0.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(data.FillBlockList(BlockFiles, nullptr, "银行"), 1);
    EXPECT_EQ(data.FillBlockList(BlockFiles, nullptr, "missing"), 0);
    EXPECT_EQ(data.FillBlockList(0x13, nullptr, "a"), 1);
}

TEST_F(BlockListsTest, DefinitionEdits) {
    const CString file = BlockFile("UsrDefblock.def");
    // A null block name adds nothing but still returns 1.
    EXPECT_EQ(data.WriteBlockDefinitions(nullptr, "A", file, BlockDefinitionOp::AddName), 1);
    EXPECT_EQ(ReadProgramFile(file), "");

    data.WriteBlockDefinitions("x", "A", file, BlockDefinitionOp::AddName);
    data.WriteBlockDefinitions("y", "A", file, BlockDefinitionOp::AddName);
    data.WriteBlockDefinitions("x", "B", file, BlockDefinitionOp::AddName);
    // With no file in the third argument, the one in the last argument is edited.
    data.WriteBlockDefinitions("y", "B", nullptr, BlockDefinitionOp::AddName, nullptr, file);
    EXPECT_EQ(ReadProgramFile(file), "[A]\r\nx=\r\ny=\r\n[B]\r\nx=\r\ny=\r\n");

    // Removes the name from the given category only; [B] keeps its y.
    data.WriteBlockDefinitions("y", "A", file, BlockDefinitionOp::RemoveName);
    EXPECT_EQ(ReadProgramFile(file), "[A]\r\nx=\r\n[B]\r\nx=\r\ny=\r\n");
    // "X" finds "x" in both categories. The new name is appended, not put in the old place: in [B]
    // it comes after y.
    data.WriteBlockDefinitions("X", nullptr, file, BlockDefinitionOp::RenameEverywhere, "新");
    EXPECT_EQ(ReadProgramFile(file), "[A]\r\n新=\r\n[B]\r\ny=\r\n新=\r\n");
    // Renaming to nothing would lose the block.
    data.WriteBlockDefinitions("新", nullptr, file, BlockDefinitionOp::RenameEverywhere, nullptr);
    data.WriteBlockDefinitions("新", nullptr, file, static_cast<BlockDefinitionOp>(5));
    EXPECT_EQ(ReadProgramFile(file), "[A]\r\n新=\r\n[B]\r\ny=\r\n新=\r\n");
    // Emptied categories stay in the file, as [A] does.
    EXPECT_EQ(data.WriteBlockDefinitions("新", nullptr, file, BlockDefinitionOp::RemoveNameEverywhere), 1);
    EXPECT_EQ(ReadProgramFile(file), "[A]\r\n[B]\r\ny=\r\n");
}

TEST_F(BlockListsTest, RebuildMergesTheDeliveredAndTheUserCategoriesOnce) {
    WriteBlockFile("block.def", "[地区]\r\n上海=3,4\r\n[行业]\r\n银行=5,6\r\n");
    WriteBlockFile("UsrDefblock.def", "[自定义板块]\r\n自选板块=-\r\n[地区]\r\n杭州=\r\n上海=\r\n");
    WriteBlockFile("UsrblockInfo.dat", "old");
    // Delivered categories come first and user names are added behind theirs, without doubling:
    // the first category gets one new name, as the other is there already. The values after "="
    // are dropped, the delivered text is kept in block.def.def, and UsrblockInfo.dat is emptied.
    EXPECT_EQ(data.RebuildBlockDef(), 1);
    EXPECT_EQ(ReadProgramFile(BlockFile("block.def")),
              "[地区]\r\n上海=\r\n杭州=\r\n[行业]\r\n银行=\r\n[自定义板块]\r\n自选板块=\r\n");
    EXPECT_EQ(ReadProgramFile(BlockFile("block.def.def")), "[地区]\r\n上海=3,4\r\n[行业]\r\n银行=5,6\r\n");
    EXPECT_EQ(ReadProgramFile(BlockFile("UsrblockInfo.dat")), "");

    // Unchanged since: nothing happens.
    WriteBlockFile("UsrblockInfo.dat", "kept");
    EXPECT_EQ(data.RebuildBlockDef(), 1);
    EXPECT_EQ(ReadProgramFile(BlockFile("UsrblockInfo.dat")), "kept");

    // The server delivers a new file.
    std::filesystem::remove(plat::HostPath(BlockFile("block.def").str()));
    WriteBlockFile("block.def", "[行业]\r\n证券=7,8\r\n");
    const auto backupCreated = plat::GetCreationTime(BlockFile("block.def.def").str());
    ASSERT_TRUE(backupCreated);
    // A creation time later than the backup's makes block.def count as newly delivered. Files
    // written right after each other might carry the same time.
    ASSERT_TRUE(plat::SetCreationTime(BlockFile("block.def").str(), *backupCreated + 60));
    EXPECT_EQ(data.RebuildBlockDef(), 1);
    // Only the new delivery and the user's file go in; the bank block of the earlier delivery is
    // gone. The region category now comes from the user's file alone and keeps the order there.
    EXPECT_EQ(ReadProgramFile(BlockFile("block.def")),
              "[行业]\r\n证券=\r\n[自定义板块]\r\n自选板块=\r\n[地区]\r\n杭州=\r\n上海=\r\n");
    EXPECT_EQ(ReadProgramFile(BlockFile("UsrblockInfo.dat")), "");
}

TEST_F(BlockListsTest, RebuildKeepsADeliveredFileItCannotMoveAside) {
    WriteBlockFile("block.def", "[地区]\r\n上海=3,4\r\n");
    ASSERT_TRUE(plat::CreateFolders((BlockFile("block.def.def") + "\\").str()));
    // A file inside the folder: the block folder's own builder refuses the name.
    ASSERT_TRUE(plat::ReplaceFileContents((GetBlockFolder() + "block.def.def\\stuck").str(), ""));
    // The folder holds the backup's name and is not empty, so the delivered file cannot be moved
    // there. It stays unmerged, values included, and the call still returns 1.
    EXPECT_EQ(data.RebuildBlockDef(), 1);
    EXPECT_EQ(ReadProgramFile(BlockFile("block.def")), "[地区]\r\n上海=3,4\r\n");
}

TEST_F(BlockListsTest, RebuildWithoutADeliveredFileIsMarkedDoneWithoutAnError) {
    WriteBlockFile("UsrDefblock.def", "[自定义板块]\r\n我的=\r\n");
    EXPECT_EQ(data.RebuildBlockDef(), 1);
    // The user's categories alone make up the new file, and an empty block.def.def stands for the
    // absent delivery, so the next call sees a finished pair.
    EXPECT_EQ(ReadProgramFile(BlockFile("block.def")), "[自定义板块]\r\n我的=\r\n");
    EXPECT_EQ(ReadProgramFile(BlockFile("block.def.def")), "");
    EXPECT_EQ(ReadProgramFile("C:\\JolenStar\\Setting\\runlog.dat"), "<missing>");

    // The next start finds the pair rebuilt: the file it made is not taken
    // for a delivered one.
    WriteBlockFile("UsrblockInfo.dat", "kept");
    EXPECT_EQ(data.RebuildBlockDef(), 1);
    EXPECT_EQ(ReadProgramFile(BlockFile("UsrblockInfo.dat")), "kept");
    EXPECT_EQ(ReadProgramFile(BlockFile("block.def.def")), "");
}
