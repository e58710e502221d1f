/*
 * Drives the range picker as a user would, in its three uses: choosing a range of stocks, marking
 * common blocks and marking common indicators. Steps are queued with Then before DoModal blocks,
 * and run while the dialog is open; they click rows and buttons and look at the ticked rows.
 * Results are read from where the dialog leaves them: the owner's message, the shared calculation
 * list, the block files or the formulas' flags.
 */
#include <memory>
#include <string>
#include <vector>

#include "comm/BlockStockFile.h"
#include "comm/CStockInfo.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CommonIndicatorList.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "messages/RegisteredMessages.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/win/MessageApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/tools/ToolsDialogTest.h"
#include "tools/blocks/CDlgSelectRange.h"
#include "formula/StockQueryApi.h"

namespace toolstest {
namespace {

constexpr int kTicks = 1038;

class SelectRangeTest : public ToolsDialogTest {
protected:
    // Fills the block 上海板块 with two stocks that also belong to the category 上证A股, which lets the
    // first test see whether stocks are counted twice.
    void SetUp() override {
        ToolsDialogTest::SetUp();
        ASSERT_EQ(AppendBlockCodes(GetBlockStockFilePath("上海板块"),
                                   {Stock(0x1101, "600009"), Stock(0x1101, "600000")}, true),
                  BlockAppendResult::Appended);
    }
    // A tick is the row's image, with index 1 for ticked, so the state is read from the list
    // control and not from the dialog's data.
    static std::vector<std::string> TickedRows() {
        std::vector<std::string> ticked;
        auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(Item(kTicks)));
        for (int row = 0; row < list->GetItemCount(); ++row) {
            LVITEM item;
            item.mask = LVIF_IMAGE;
            item.iItem = row;
            list->GetItem(&item);
            if (item.iImage == 1) ticked.emplace_back(list->GetItemText(row, 0).GetString());
        }
        return ticked;
    }
    // Clicks just inside the label at half the row's height. A click turns the tick over, so the
    // same call ticks and unticks.
    void ClickRow(int row) {
        CRect rect;
        static_cast<CListCtrl*>(CWnd::FromHandle(Item(kTicks)))->GetItemRect(row, &rect, LVIR_LABEL);
        Click(Item(kTicks), {rect.left + 4, rect.CenterPoint().y});
    }
    static std::vector<std::string> CalcCodes() {
        std::vector<std::string> codes;
        for (const CStockInfo* stock : CalcStockList()) codes.emplace_back(stock->code.GetCode().GetString());
        return codes;
    }
};

TEST_F(SelectRangeTest, TheOwnersRangeIsTickedAndOkHandsBackTheTickedRangeAndItsStocks) {
    // The owner hands the dialog a pointer to this vector, so it has to live until DoModal
    // returns. Only the first entry matches a row: its name begins with 上证A股 and the kind agrees,
    // while 深证A股 comes with a kind that is not its own.
    const std::vector<NameValuePair> current{{"上证A股(所有)", 0x1101}, {"深证A股", 0x1101}};
    std::vector<NameValuePair> chosen;
    Handle(owner_, g_msgCompileData, [&](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (wParam == CDlgSelectRange::kAskCurrentRange) return reinterpret_cast<LRESULT>(&current);
        // Copied within the message, as the vector belongs to the sender.
        if (wParam == CDlgSelectRange::kRangeChosen) chosen = *reinterpret_cast<std::vector<NameValuePair>*>(lParam);
        return 0;
    });
    CDlgSelectRange picker(CWnd::FromHandle(owner_));
    Then([&] {
        EXPECT_EQ(ListRows(kTicks), (std::vector<std::string>{"上证指数", "上证A股", "外汇", "深证指数", "深证A股",
                                                                "自选板块", "上海板块"}));
        EXPECT_EQ(TickedRows(), std::vector<std::string>{"上证A股"}) << "a prefix of a range entry of its kind";
        // Unticks the only ticked row, so OK meets an empty choice; it must show the message box
        // and leave the dialog open for the next step.
        ClickRow(1);
        ClickItem(IDOK);
    });
    Then([&] {
        EXPECT_EQ(boxes_, std::vector<std::string>{"对不起，您还没有选取分类，请重新选择！"});
        ClickRow(1);
        ClickRow(6);
        ClickItem(IDOK);
    });
    EXPECT_EQ(picker.DoModal(), IDOK);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].name, "上证A股");
    EXPECT_EQ(chosen[1].value, kRangeBlockEntry);
    // The block's 600009 and 600000 are in the category already, so seven codes come out and not
    // nine.
    EXPECT_EQ(CalcCodes(), (std::vector<std::string>{"600000", "600004", "600006", "600007", "600008", "600009",
                                                     "600010"}))
        << "the block's stocks are the category's";
}

// A stock is told apart by market and code together. The code 000001 exists in 外汇 and in 深证A股 and
// is kept twice, but naming 深证A股 a second time adds nothing; a code no stock has, 999999, is
// dropped.
TEST_F(SelectRangeTest, RangeStocksAreDistinctByMarketAndCode) {
    const struct {
        const char* what;
        std::vector<NameValuePair> entries;
        std::vector<std::string> codes;
    } cases[] = {
        {"a category without stocks", {{"上证B股", 0x1102}}, {}},
        {"one stock by its code", {{"600007", kRangeStockEntry}, {"999999", kRangeStockEntry}}, {"600007"}},
        {"equal codes of two markets", {{"外汇", 0x8101}, {"深证A股", 0x1201}, {"深证A股", 0x1201}}, {"000001", "000001"}},
    };
    for (const auto& c : cases) {
        // A leftover entry that must be gone afterwards, even when the range turns out empty:
        // collecting replaces the list.
        CalcStockList() = {Stock(0x1100, "1A0001")};
        CollectRangeStocks(c.entries);
        EXPECT_EQ(CalcCodes(), c.codes) << c.what;
    }
}

TEST_F(SelectRangeTest, TheCommonBlocksAreWrittenAgainAsTicked) {
    // A block is marked by its name as a key with an empty value. The marks come from both
    // definition files, and 旧板块 is one without a row in the list.
    IniWriteString("常用板块", "上海板块", "", GetBlockFolderFile(kSystemBlockDefinitions));
    IniWriteString("常用板块", "自选板块", "", GetBlockFolderFile(kUserBlockDefinitions));
    IniWriteString("常用板块", "旧板块", "", GetBlockFolderFile(kUserBlockDefinitions));
    CDlgSelectRange picker(CWnd::FromHandle(owner_));
    picker.m_nMode = CDlgSelectRange::kCommonBlockMode;
    Then([&] {
        EXPECT_EQ(TickedRows(), (std::vector<std::string>{"自选板块", "上海板块"}));
        // Unticks 自选板块, which leaves 上海板块 as the only ticked row.
        ClickRow(0);
        ClickItem(IDOK);
    });
    EXPECT_EQ(picker.DoModal(), IDOK);
    std::vector<CString> keys;
    GetPublicData()->ReadSectionKeys("常用板块", keys, GetBlockFolderFile(kUserBlockDefinitions));
    // The section is written anew from the ticks: the unticked block and 旧板块 are gone, and 上海板块,
    // marked only in the system file before, now stands in the user file.
    EXPECT_EQ(keys, std::vector<CString>{"上海板块"});
}

TEST_F(SelectRangeTest, TickingAnIndicatorMakesItACommonIndicatorAtOnce) {
    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    CFormulaMap& formulas = *GetPublicFormulaObjects().GetFormulaTable(0);
    const auto add = [&](const char* name, const char* description, std::uint8_t kind, bool common) {
        auto expression = std::make_unique<CExpression>();
        expression->SetName(name);
        expression->SetDescription(description);
        expression->SetKind(kind);
        if (common) expression->SetFlags(CExpression::kCommonIndicator);
        // The map's entry takes over the expression, so this plain pointer stays good only until
        // the formulas are cleared at the end.
        CExpression* kept = expression.get();
        auto entry = std::make_unique<CExpValue>();
        entry->SetExpression(std::move(expression));
        formulas.Set(CFormulaMap::KindPrefix(kind) + name, std::move(entry));
        return kept;
    };
    CExpression* macd = add("MACD", "平滑异同平均", CExpression::kTechnical, false);
    CExpression* kdj = add("KDJ", "", CExpression::kTechnical, true);
    add("CROSS", "", CExpression::kScreening, false);
    CDlgSelectRange picker(CWnd::FromHandle(owner_));
    picker.m_nMode = CDlgSelectRange::kIndicatorMode;
    Then([&] {
        // Only technical formulas are listed, so CROSS is left out. KDJ comes before MACD though
        // it was added later, and the description is joined on only when there is one.
        EXPECT_EQ(ListRows(kTicks), (std::vector<std::string>{"KDJ", "MACD-平滑异同平均"}));
        EXPECT_EQ(TickedRows(), std::vector<std::string>{"KDJ"});
        // The flag and the indicator list are checked while the dialog is still open, as a tick
        // takes effect without OK.
        ClickRow(1);
        EXPECT_TRUE(macd->GetFlags() & CExpression::kCommonIndicator);
        EXPECT_EQ(GetCommonIndicatorName(0), "MACD");
        ClickRow(0);
        EXPECT_FALSE(kdj->GetFlags() & CExpression::kCommonIndicator);
        // Cancel closes the dialog but takes nothing back, which the check after DoModal confirms.
        ClickItem(IDCANCEL);
    });
    EXPECT_EQ(picker.DoModal(), IDCANCEL);
    EXPECT_TRUE(macd->GetFlags() & CExpression::kCommonIndicator) << "applied already";
    LoadIndicatorList(nullptr, 0, 0, 'd');
    // The table is shared by the test program and is emptied for later tests; macd and kdj must
    // not be used after this.
    formulas.Clear();
}

}  // namespace
}  // namespace toolstest
