/*
 * Checks the edits of stock blocks by comparing the bytes left on disk. A block lives in two
 * places: a line under a category in a definition file, and a ".blk" file with its stock codes.
 * The tests send edits through ReadBlockDefinition and RewriteBlockStocks, then read both places
 * back, along with the return value and the notices sent to the frame. Damaged files, a full disk,
 * unusable names and a frame without a page are covered too, and the last test searches the blocks
 * for a stock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comm/BlockEdits.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "foundation/BlockFolder.h"
#include "comm/CStockInfo.h"
#include "foundation/CPublicData.h"
#include "platform/controls/DialogConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "tests/comm/BlockFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "comm/CommServices.h"

namespace blockedits_test {

using commtest::BlockBytes;
using commtest::MakeCode;
using commtest::ReadBlockFolderFile;
using commtest::WriteBlockFolderFile;

class BlockEditsTest : public commtest::BlockTest {
protected:
    // The four stocks are looked up after the market is registered and kept in this order, so
    // index i means the same stock in Code(i) and Add(block, i).
    void SetUp() override {
        BlockTest::SetUp();
        commtest::MarketBuilder(0x1100)
            .SubMarket("A股", 1, {{"600000", "浦发银行"}, {"600001", "邯郸钢铁"}, {"600002", "齐鲁石化"}, {"600003", "东北高速"}})
            .Register();
        for (const char* code : {"600000", "600001", "600002", "600003"}) {
            stocks.push_back(FindStock(code, 0x1100, kFindByCode, FALSE));
        }
    }
    StockCode Code(int i) const { return stocks[static_cast<std::size_t>(i)]->code; }
    // The result is that of the edit: 1 stands for the one stock asked for, even when the file did
    // not change.
    int Add(const char* block, int i) {
        const BlockEditItem item{.stock = stocks[static_cast<std::size_t>(i)]};
        return ReadBlockDefinition(block, BlockEdit::AddStocks, item, "", false);
    }

    std::vector<CStockInfo*> stocks;
    CPublicData& data = *GetPublicData();
};

}  // namespace blockedits_test

using blockedits_test::BlockBytes;
using blockedits_test::BlockEditsTest;
using blockedits_test::ReadBlockFolderFile;
using blockedits_test::WriteBlockFolderFile;

TEST_F(BlockEditsTest, CreateFillMoveRenameAndDeleteAUserBlock) {
    // The frame counts the notices sent by the edits and supplies the selected stocks when an edit
    // item names none.
    commtest::TestBlockFrame frame;
    // The blanks around the name are trimmed, and one call makes both the definition line and an
    // empty stock file.
    EXPECT_EQ(ReadBlockDefinition(" 我的 ", BlockEdit::CreateBlock, {}, "分类一", false), 1);
    EXPECT_EQ(ReadBlockFolderFile("UsrDefblock.def"), "[分类一]\r\n我的=\r\n");
    EXPECT_EQ(ReadBlockFolderFile("我的.blk"), "");
    EXPECT_EQ(frame.notices, 1);

    EXPECT_EQ(Add("我的", 0), 1);
    EXPECT_EQ(ReadBlockFolderFile("我的.blk"), BlockBytes({Code(0)}));
    // A code already held is not appended again, yet counts.
    EXPECT_EQ(Add("我的", 0), 1);
    const std::vector<CStockInfo*> list{stocks[1], nullptr, stocks[0], stocks[2], stocks[1]};
    // The result is the length of the list, 5, with its null and its repeat included; only the
    // codes of stocks 1 and 2 are new to the file.
    EXPECT_EQ(ReadBlockDefinition("我的", BlockEdit::AddStockList, {.stocks = &list}, "", false), 5);
    frame.selection = {stocks[2], stocks[3]};
    // Stock 2 is already held, so the selection of two adds only stock 3 but still returns 2.
    EXPECT_EQ(ReadBlockDefinition("我的", BlockEdit::AddStocks, {}, "", false), 2);
    EXPECT_EQ(ReadBlockFolderFile("我的.blk"), BlockBytes({Code(0), Code(1), Code(2), Code(3)}));

    // Both category edits return 0 although they change the file. The category left without blocks
    // keeps its heading.
    EXPECT_EQ(ReadBlockDefinition("我的", BlockEdit::RemoveFromCategory, {}, "分类一", false), 0);
    EXPECT_EQ(ReadBlockDefinition("我的", BlockEdit::AddToCategory, {}, "自定义板块", false), 0);
    EXPECT_EQ(ReadBlockFolderFile("UsrDefblock.def"), "[分类一]\r\n[自定义板块]\r\n我的=\r\n");
    EXPECT_TRUE(data.IsBlockNameUsed("我的"));

    const CString userFile = GetBlockFolderFile(kUserBlockDefinitions);
    data.WriteBlockDefinitions("我的", nullptr, userFile, BlockDefinitionOp::RenameEverywhere, "新名");
    EXPECT_EQ(ReadBlockFolderFile("UsrDefblock.def"), "[分类一]\r\n[自定义板块]\r\n新名=\r\n");

    // The old name is used to delete the stock file, the new name further down to take out the
    // definition line.
    EXPECT_EQ(ReadBlockDefinition("我的", BlockEdit::DeleteBlock, {}, nullptr, true), 1);
    EXPECT_EQ(ReadBlockFolderFile("我的.blk"), "<missing>");
    EXPECT_EQ(ReadBlockDefinition("新名", BlockEdit::DeleteBlock, {}, nullptr, false), 1);
    EXPECT_EQ(ReadBlockFolderFile("UsrDefblock.def"), "[分类一]\r\n[自定义板块]\r\n");
    // Nine calls of ReadBlockDefinition give nine notices, including those that returned 0 or
    // added nothing; the direct rename gives none.
    EXPECT_EQ(frame.notices, 9);
}

TEST_F(BlockEditsTest, AppendsOnlyWhereTheEntriesCanBeReadBack) {
    const std::string one = BlockBytes({Code(0)});
    const std::string foreign = BlockBytes({Code(0)}, 887);
    // An incomplete tail is cut off before the append, since the new entry would otherwise start
    // at the wrong byte: one entry plus "x" becomes two clean entries. Two stray bytes are too
    // short for the leading four, so the file starts anew. Files with another leading number are
    // left byte for byte as they were, and the add returns 0.
    struct Case {
        const char* name;
        std::string before;
        int result;
        std::string after;
    } cases[] = {
        {"empty", "", 1, BlockBytes({Code(1)})},
        {"partial", one + "x", 1, BlockBytes({Code(0), Code(1)})},
        {"stray", "xy", 1, BlockBytes({Code(1)})},
        {"foreign", foreign, 0, foreign},
        {"former", BlockBytes({}, 165), 0, BlockBytes({}, 165)},
    };
    for (const Case& c : cases) {
        WriteBlockFolderFile((std::string(c.name) + ".blk").c_str(), c.before);
        EXPECT_EQ(Add(c.name, 1), c.result) << c.name;
        EXPECT_EQ(ReadBlockFolderFile((std::string(c.name) + ".blk").c_str()), c.after) << c.name;
    }

    // A missing block is not created by an add of stocks, only by a list.
    EXPECT_EQ(Add("none", 1), 1);
    EXPECT_EQ(ReadBlockFolderFile("none.blk"), "<missing>");
    EXPECT_EQ(ReadBlockDefinition("none", BlockEdit::AddStockList, {}, "", false), 0);
    // Even an empty list creates the block, holding just the leading bytes and no entries.
    EXPECT_EQ(ReadBlockFolderFile("none.blk"), BlockBytes({}));
    WriteBlockFolderFile("other.blk", "");
    EXPECT_EQ(ReadBlockDefinition("other", static_cast<BlockEdit>(9), {.stock = stocks[0]}, "", false), 0);
    // The unknown edit returns 0 and stores no stock, yet the empty file has gained its leading
    // bytes.
    EXPECT_EQ(ReadBlockFolderFile("other.blk"), BlockBytes({}));
}

// 290 codes into 100 bytes: the append or the rewrite fails, the block
// keeps what it held and the user hears of it.
TEST_F(BlockEditsTest, AnAppendOrARewriteOnAFullDiskKeepsTheBlockAndSaysSo) {
    // The records own the stocks while the list only points at them; holding them by pointer keeps
    // the addresses valid as the vector grows.
    std::vector<std::unique_ptr<CStockInfo>> records;
    std::vector<CStockInfo*> list;
    for (int i = 0; i < 290; ++i) {
        records.push_back(std::make_unique<CStockInfo>());
        records.back()->code = commtest::MakeCode(0x1100, std::to_string(300000 + i).c_str());
        list.push_back(records.back().get());
    }
    std::vector<CString> told;
    // The hook answers every message box with OK and keeps its text, so the failures can be
    // counted without a user.
    const plat::ModalHook::Scope answers([&told](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        told.push_back(request.text);
        return IDOK;
    });
    const std::string two = BlockBytes({Code(0), Code(1)});
    // Each pair is the content before and after a failed edit. The third shows that the incomplete
    // tail "xyz" is gone even though the append fails.
    const std::pair<std::string, std::string> cases[] = {{"", ""}, {two, two}, {two + "xyz", two}};
    for (const auto& [before, after] : cases) {
        WriteBlockFolderFile("满.blk", before);
        {
            // The limit ends with these braces, so reading the file back and preparing the next
            // case run without it.
            const testsupport::FileSizeLimit full(100);
            EXPECT_EQ(ReadBlockDefinition("满", BlockEdit::AddStockList, {.stocks = &list}, "", false), -1);
        }
        EXPECT_EQ(ReadBlockFolderFile("满.blk"), after);
        {
            const testsupport::FileSizeLimit full(100);
            EXPECT_EQ(RewriteBlockStocks("满", list), -1);
        }
        EXPECT_EQ(ReadBlockFolderFile("满.blk"), after);
    }
    // Three cases with two failing edits each give six messages.
    ASSERT_EQ(told.size(), 6u);
    EXPECT_EQ(told[0], "保存板块失败, 请您确认磁盘空间是否够用!");

    // With room, a rewrite holds the stocks given, each once.
    const std::vector<CStockInfo*> some{stocks[2], nullptr, stocks[0], stocks[2]};
    // As with the list add, the result counts the null and the repeat: 4 given, two codes written
    // in the order of first appearance.
    EXPECT_EQ(RewriteBlockStocks(" 满 ", some), 4);
    EXPECT_EQ(ReadBlockFolderFile("满.blk"), BlockBytes({Code(2), Code(0)}));
}

TEST_F(BlockEditsTest, NamesAndPagesThatGiveNothing) {
    commtest::TestBlockFrame frame;
    WriteBlockFolderFile("b.blk", "");
    // Names come from the definition files too: one that would name a file
    // outside the blocks folder edits nothing.
    for (LPCTSTR name : {static_cast<LPCTSTR>(nullptr), "", "  ", "../x", "..\\x", "a:b", ".."}) {
        EXPECT_EQ(ReadBlockDefinition(name, BlockEdit::CreateBlock, {}, "分类", false), 0) << name;
        EXPECT_EQ(ReadBlockDefinition(name, BlockEdit::DeleteBlock, {}, nullptr, false), 0) << name;
        EXPECT_EQ(RewriteBlockStocks(name, {}), 0) << name;
    }
    // This is where "..\x" would have put its stock file, one level above the blocks folder.
    EXPECT_FALSE(plat::ReadFileContents((GetBlockFolder() + "..\\x.blk").str()));
    EXPECT_EQ(frame.notices, 0);
    EXPECT_EQ(ReadBlockFolderFile("UsrDefblock.def"), "<missing>");

    // An empty item takes its stocks from the frame's page. Without a page, or without a frame,
    // the edit returns 0 and the file does not even get its leading bytes.
    frame.hasPage = false;
    EXPECT_EQ(ReadBlockDefinition("b", BlockEdit::AddStocks, {}, "", false), 0);
    GetCommServices().blockEditFrame = nullptr;
    EXPECT_EQ(ReadBlockDefinition("b", BlockEdit::AddStocks, {}, "", false), 0);
    EXPECT_EQ(ReadBlockFolderFile("b.blk"), "");
}

TEST_F(BlockEditsTest, SystemBlocksAndRecreation) {
    WriteBlockFolderFile("block.def", "[行业]\r\n银行=\r\n");
    WriteBlockFolderFile("银行.blk", BlockBytes({Code(0)}));
    // With the last argument true the definition goes to "block.def", at the end of its category.
    EXPECT_EQ(ReadBlockDefinition("券商", BlockEdit::CreateBlock, {}, "行业", true), 1);
    EXPECT_EQ(ReadBlockFolderFile("block.def"), "[行业]\r\n银行=\r\n券商=\r\n");
    // Creating an existing block empties it.
    EXPECT_EQ(ReadBlockDefinition("银行", BlockEdit::CreateBlock, {}, "", true), 1);
    EXPECT_EQ(ReadBlockFolderFile("银行.blk"), "");
    // Deleting a system block leaves its name in "block.def".
    EXPECT_EQ(ReadBlockDefinition("银行", BlockEdit::DeleteBlock, {}, "行业", true), 1);
    EXPECT_EQ(ReadBlockFolderFile("银行.blk"), "<missing>");
    EXPECT_EQ(ReadBlockFolderFile("block.def"), "[行业]\r\n银行=\r\n券商=\r\n");
}

TEST_F(BlockEditsTest, BlocksOfAStock) {
    // Both definition files have a category of the same name, so a search by category has to look
    // in both.
    WriteBlockFolderFile("block.def", "[行业]\r\n银行=\r\n券商=\r\n");
    WriteBlockFolderFile("UsrDefblock.def", "[行业]\r\n我的=\r\n");
    WriteBlockFolderFile("银行.blk", BlockBytes({Code(1), Code(0)}));
    WriteBlockFolderFile("券商.blk", BlockBytes({Code(2)}));
    WriteBlockFolderFile("我的.blk", BlockBytes({Code(0)}));
    WriteBlockFolderFile("自选板块.blk", BlockBytes({Code(0)}));
    WriteBlockFolderFile("别的.blk", BlockBytes({Code(0)}, 887));

    std::vector<CString> blocks{"before"};
    // Matches are appended and the result is the size of the whole vector: "before" plus two
    // blocks. The system block comes ahead of the user's here.
    EXPECT_EQ(FindBlocksOfStock(stocks[0], blocks, "行业"), 3);
    EXPECT_EQ(blocks, (std::vector<CString>{"before", "银行", "我的"}));
    blocks.clear();
    // Without a category the order is different: 自选板块 first, though neither definition file lists
    // it, then the user's block, then the system one.
    EXPECT_EQ(FindBlocksOfStock(stocks[0], blocks, nullptr), 3);
    EXPECT_EQ(blocks, (std::vector<CString>{"自选板块", "我的", "银行"}));
    // A null stock adds nothing; the 3 is the size the vector already had.
    EXPECT_EQ(FindBlocksOfStock(nullptr, blocks, nullptr), 3);
}
