#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "comm/BlockRename.h"
#include "comm/StockCode.h"
#include "foundation/AppPath.h"
#include "foundation/BlockFolder.h"
#include "platform/sys/FileSystem.h"
#include "tests/comm/BlockFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KillLoop.h"

namespace blockrename_test {

using commtest::BlockBytes;
using commtest::ReadBlockFolderFile;
using commtest::WriteBlockFolderFile;

constexpr char kMissing[] = "<missing>";

StockCode Code(const char* text) {
    StockCode code;
    code.marketType = 0x1101;
    code.SetCode(text);
    return code;
}

const std::string& Stocks() {
    static const std::string bytes = BlockBytes({Code("600000"), Code("600001")});
    return bytes;
}

// The definitions of a user block of the name after a user block kept
// beside it, and of a category that holds it too (a renamed key goes to
// the end of its section).
std::string Definitions(const std::string& name) {
    return "[自定义板块]\r\n留下=\r\n" + name + "=\r\n[分类一]\r\n" + name + "=\r\n";
}

// The block of the name with its stocks, its definitions and no journal:
// nothing of another name.
void PutBlock(const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator(plat::HostPath(GetBlockFolder().str()))) {
        std::filesystem::remove(entry.path());
    }
    WriteBlockFolderFile("UsrDefblock.def", Definitions(name));
    WriteBlockFolderFile((name + ".blk").c_str(), Stocks());
    WriteBlockFolderFile("留下.blk", BlockBytes({}));
}

// True when the block folder holds the named block whole and no trace of
// another name.
bool HoldsWhole(const std::string& name, const std::vector<std::string>& others) {
    if (ReadBlockFolderFile("UsrDefblock.def") != Definitions(name)) return false;
    if (ReadBlockFolderFile((name + ".blk").c_str()) != Stocks()) return false;
    if (ReadBlockFolderFile("留下.blk") != BlockBytes({})) return false;
    if (ReadBlockFolderFile(kBlockRenameJournal) != kMissing) return false;
    for (const std::string& other : others) {
        if (ReadBlockFolderFile((other + ".blk").c_str()) != kMissing) return false;
    }
    return true;
}

std::string Version(int v) { return "板块" + std::to_string(v); }

bool RenameToVersion(int v) { return RenameBlock(Version(v - 1).c_str(), Version(v).c_str(), kUserBlockDefinitions); }

// The next start's finish, then the version the folder holds whole.
std::optional<int> WholeVersion(int reported) {
    FinishBlockRename();
    for (int v : {reported, reported + 1}) {
        if (HoldsWhole(Version(v), {Version(v == reported ? v + 1 : v - 1)})) return v;
    }
    return std::nullopt;
}

class BlockRenameTest : public commtest::BlockTest {};

TEST_F(BlockRenameTest, TheFileAndEveryKeyTakeTheNewNameOrNothingChanges) {
    struct Case {
        const char* to;
        bool taken;  // a file of the new name is there
        bool renamed;
    };
    const Case cases[] = {
        {"新名", false, true},
        {"旧名", false, false},  // the same name
        {"新名", true, false},   // another block's file: its stocks would be lost
        {"", false, false},
    };
    for (const Case& c : cases) {
        PutBlock("旧名");
        if (c.taken) WriteBlockFolderFile("新名.blk", BlockBytes({Code("600002")}));
        EXPECT_EQ(RenameBlock("旧名", c.to, kUserBlockDefinitions), c.renamed) << c.to;
        if (c.renamed) {
            EXPECT_TRUE(HoldsWhole(c.to, {"旧名"})) << c.to;
        } else {
            EXPECT_TRUE(HoldsWhole("旧名", c.taken ? std::vector<std::string>{} : std::vector<std::string>{"新名"}));
        }
    }
    // A block without a file is not renamed.
    PutBlock("旧名");
    std::filesystem::remove(plat::HostPath(GetBlockStockFilePath("旧名").str()));
    EXPECT_FALSE(RenameBlock("旧名", "新名", kUserBlockDefinitions));
    EXPECT_EQ(ReadBlockFolderFile("UsrDefblock.def"), Definitions("旧名"));
}

TEST_F(BlockRenameTest, AChangeOfCaseOnlyRenamesTheFileAndTheKeys) {
    PutBlock("abc");
    EXPECT_TRUE(RenameBlock("abc", "ABC", kUserBlockDefinitions));
    EXPECT_EQ(ReadBlockFolderFile("UsrDefblock.def"), Definitions("ABC"));
    const std::filesystem::path folder = plat::HostPath(GetBlockFolder().str());
    EXPECT_TRUE(std::filesystem::exists(folder / "ABC.blk"));
    EXPECT_FALSE(std::filesystem::exists(folder / "abc.blk"));
}

// A full disk where the journal or the definitions are written: the block
// keeps its name, its file and its keys, and the caller hears of it.
TEST_F(BlockRenameTest, AFullDiskLeavesTheBlockAsItWas) {
    for (const rlim_t limit : {rlim_t{8}, rlim_t{Definitions("旧名").size() - 4}}) {
        PutBlock("旧名");
        {
            const testsupport::FileSizeLimit full(limit);
            EXPECT_FALSE(RenameBlock("旧名", "新的名字", kUserBlockDefinitions)) << limit;
        }
        EXPECT_TRUE(HoldsWhole("旧名", {"新的名字"})) << limit;
    }
}

// What a rename killed at each step leaves, finished by the next start:
// the journal alone, the file moved, the file and the keys renamed.
TEST_F(BlockRenameTest, TheNextStartFinishesWhatAJournalNames) {
    const std::string journal = "旧名\r\n新名\r\nUsrDefblock.def\r\n";
    for (int step = 0; step < 3; ++step) {
        PutBlock(step == 2 ? "新名" : "旧名");
        if (step == 1) {
            std::filesystem::remove(plat::HostPath(GetBlockStockFilePath("旧名").str()));
            WriteBlockFolderFile("新名.blk", Stocks());
        }
        WriteBlockFolderFile(kBlockRenameJournal, journal);
        FinishBlockRename();
        EXPECT_TRUE(HoldsWhole("新名", {"旧名"})) << step;
    }
    // A journal that names no rename was never a rename's: it goes.
    PutBlock("旧名");
    WriteBlockFolderFile(kBlockRenameJournal, "旧名\r\n");
    FinishBlockRename();
    EXPECT_TRUE(HoldsWhole("旧名", {"新名"}));
}

CString SettingFile() { return GetAppPath(kPathSetting) + "other.def"; }

// A journal's names become paths: one naming a file outside the block
// folder or another definition file is refused, dropped, and moves nothing.
TEST_F(BlockRenameTest, AJournalWhoseNamesLeaveTheBlockFolderIsDropped) {
    const std::string outside = "[自定义板块]\r\n旧名=\r\n";
    for (const char* journal : {"..\\..\\x\r\n新名\r\nUsrDefblock.def\r\n",
                                "旧名\r\n..\\Setting\\新名\r\nUsrDefblock.def\r\n",
                                "旧名\r\nC:新名\r\nUsrDefblock.def\r\n",
                                "旧名\r\n新/名\r\nUsrDefblock.def\r\n",
                                "旧名\r\n新名\r\n..\\Setting\\other.def\r\n",
                                "旧名\r\n新名\r\nother.def\r\n"}) {
        PutBlock("旧名");
        ASSERT_TRUE(plat::ReplaceFileContents(SettingFile().str(), outside));
        WriteBlockFolderFile("other.def", outside);
        WriteBlockFolderFile(kBlockRenameJournal, journal);
        FinishBlockRename();
        std::filesystem::remove(plat::HostPath(GetBlockFolderFile("other.def").str()));
        EXPECT_TRUE(HoldsWhole("旧名", {"新名"})) << journal;
        EXPECT_EQ(plat::ReadFileContents(SettingFile().str()), outside) << journal;
    }
    PutBlock("旧名");
    EXPECT_FALSE(RenameBlock("旧名", "..\\新名", kUserBlockDefinitions));
    EXPECT_FALSE(RenameBlock("旧名", "新名", "..\\Setting\\other.def"));
    EXPECT_TRUE(HoldsWhole("旧名", {"新名"}));
}

TEST(BlockFolderTest, ThePathBuildersRefuseNamesThatLeaveTheFolder) {
    for (const char* name : {"..\\x", "a\\b", "a/b", "C:x", "..", " ..\\x "}) {
        EXPECT_TRUE(GetBlockStockFilePath(name).IsEmpty()) << name;
        EXPECT_TRUE(GetBlockFolderFile(name).IsEmpty()) << name;
    }
    // The second byte of a double-byte character may be a backslash's.
    EXPECT_EQ(GetBlockStockFilePath(" 乗 "), GetBlockFolder() + "乗.blk");
    EXPECT_EQ(GetBlockFolderFile("block.def"), GetBlockFolder() + "block.def");
}

// A child renames the block again and again and is killed at pseudo-random
// moments; after the next start's finish every run holds the block whole
// under its last name or the one being given.
TEST_F(BlockRenameTest, AKilledRenameLeavesTheBlockWholeUnderOneName) {
    const auto reset = [] { PutBlock(Version(0)); };
    reset();
    testsupport::KillLoop kills(1152);
    const testsupport::KillFigures figures = kills.Run(testsupport::KillCount(40), RenameToVersion, WholeVersion, reset);
    EXPECT_EQ(figures.failures, 0) << "of " << figures.kills << " kills";
}

}  // namespace blockrename_test
