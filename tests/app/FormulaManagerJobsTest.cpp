#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "comm/CStockInfo.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CommonIndicatorList.h"
#include "formula/FormulaNameTables.h"
#include "frame/CompileDataState.h"
#include "platform/afx/CWinThread.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/app/CalcWindowsFixture.h"
#include "tests/support/ui/WaitUntil.h"
#include "widgets/CDlgProgress.h"

namespace formulajobstest {
namespace {

// 功能 > 公式管理 and the controls of its windows.
constexpr UINT kFormulaManager = 30006;
constexpr int kTreeId = 1001;
constexpr int kStatisticsId = 1008;
constexpr int kValuesId = 1009;
constexpr int kCategoriesId = 1001;
constexpr int kBlocksId = 1002;
constexpr int kStatisticsStateId = 1003;
constexpr int kStartStatisticsId = 1004;
constexpr int kStockId = 1002;
constexpr int kMainLineId = 1006;
constexpr int kCalculateId = 1009;
constexpr int kValueListId = 1010;
constexpr int kValuesStateId = 1011;

int Rows(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessage(dialog, id, LVM_GETITEMCOUNT, 0, 0)); }

std::string Cell(HWND dialog, int id, int row, int column) {
    char text[64] = {};
    LVITEM item;
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendDlgItemMessage(dialog, id, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// The top-level window of that caption, shown.
HWND ShownWindow(const char* caption) {
    struct Search {
        const char* caption;
        HWND found;
    } search{caption, HWND()};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(lParam);
            char text[64] = {};
            GetWindowText(window, text, sizeof text);
            if (std::strcmp(text, wanted.caption) != 0 || !IsWindowVisible(window)) return TRUE;
            wanted.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Selects the tree's formula of that name; false when it lists none.
bool SelectFormula(HWND tree, const char* name) {
    auto next = [&](HTREEITEM item, UINT how) {
        return HTREEITEM(static_cast<DWORD>(SendMessage(tree, TVM_GETNEXTITEM, how, static_cast<LPARAM>(item.value))));
    };
    for (HTREEITEM kind = next(HTREEITEM(), TVGN_ROOT); kind; kind = next(kind, TVGN_NEXT)) {
        for (HTREEITEM item = next(kind, TVGN_CHILD); item; item = next(item, TVGN_NEXT)) {
            char text[128] = {};
            TVITEM record;
            record.mask = TVIF_TEXT;
            record.hItem = item;
            record.pszText = text;
            record.cchTextMax = sizeof text;
            SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&record));
            const std::string shown = text;
            if (shown != name && shown.rfind(std::string(name) + " - ", 0) != 0) continue;
            return SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(item.value)) != 0;
        }
    }
    return false;
}

// The program on the sample market with the formula manager as 功能
// shows it over the quote report.
class FormulaManagerJobsTest : public apptest::CalcWindowsTest {
protected:
    void SetUp() override {
        apptest::CalcWindowsTest::SetUp();
        AfxGetMainWnd()->SendMessage(WM_COMMAND, kFormulaManager, 0);
        Pump();
        manager_ = ShownWindow("公式管理器");
    }
    void TearDown() override {
        LoadIndicatorList(nullptr, 0, 0, 'd');
        apptest::CalcWindowsTest::TearDown();
    }
    // 板块统计... of the manager, its tree shown.
    HWND OpenStatistics() {
        Click(manager_, kStatisticsId);
        const HWND statistics = GetCompileDataState().blockTreeWindow;
        return IsWindow(statistics) && IsWindowVisible(statistics) ? statistics : HWND();
    }

    HWND manager_{};
};

// A block's circulating shares and its members' value of the first
// indicator weighted by them, from the program's results of the run (a
// member without a share count weighs nothing).
std::pair<double, double> WeightedFirstValue(const BlockTreeNode& node, const BlockTreeBlock& block) {
    double shares = 0, weighted = 0;
    for (const CStockInfo* stock : block.stocks) {
        const auto at = std::find(node.stocks.begin(), node.stocks.end(), stock);
        if (at == node.stocks.end()) continue;
        const std::vector<double>& values = node.results[static_cast<std::size_t>(at - node.stocks.begin())];
        const double weight = std::max(values.back(), 0.0);
        shares += weight;
        weighted += values.front() * weight;
    }
    return {shares, shares > 0 ? weighted / shares : 0.0};
}

CString Formatted(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

// 板块统计 over 所有板块 with MA among the common indicators: the program
// computes every member's values under its progress window, the window
// weighs them per block by the members' circulating shares and lists
// every block with its shares and values, and the progress window goes.
TEST_F(FormulaManagerJobsTest, BlockStatisticsListEveryBlockOfTheCategoryWithItsValues) {
    ASSERT_TRUE(IsWindow(manager_));
    ASSERT_EQ(LoadIndicatorList(GlobalFormulaNames().formulas->LookupFormula("MA", CExpression::kTechnical), 0, 0, '+'),
              1);
    const HWND statistics = OpenStatistics();
    ASSERT_TRUE(IsWindow(statistics));
    EXPECT_GT(SendDlgItemMessage(statistics, kCategoriesId, LB_GETCOUNT, 0, 0), 0);
    const int blocks = Rows(statistics, kBlocksId);
    ASSERT_GT(blocks, 0);

    Click(statistics, kStartStatisticsId);
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return Text(statistics, kStatisticsStateId).rfind("统计完成", 0) == 0; }, "the statistics' end"))
        << Text(statistics, kStatisticsStateId);
    EXPECT_EQ(Text(statistics, kStatisticsStateId), "统计完成: " + std::to_string(blocks) + " 个板块");
    EXPECT_EQ(Rows(statistics, kBlocksId), blocks);
    const BlockTreeNode& all = GetCompileDataState().blockTree.front();
    ASSERT_EQ(all.results.size(), all.stocks.size());
    for (int row : {0, blocks - 1}) {
        const auto [shares, value] = WeightedFirstValue(all, all.blocks[static_cast<std::size_t>(row)]);
        EXPECT_GT(shares, 0) << row;
        EXPECT_EQ(Cell(statistics, kBlocksId, row, 2), Formatted("%.0f", shares / 100).str()) << row;
        EXPECT_EQ(Cell(statistics, kBlocksId, row, 3), Formatted("%.2f", value).str()) << row;
    }
    EXPECT_FALSE(IsLiveDialog(GetCompileDataState().statsProgress));
}

// Closing the progress window stops the run: the window says so and keeps
// no values.
TEST_F(FormulaManagerJobsTest, ClosingTheProgressWindowStopsTheStatistics) {
    const HWND statistics = OpenStatistics();
    ASSERT_TRUE(IsWindow(statistics));
    // Not pumped: the job cannot report before the window goes.
    SendMessage(statistics, WM_COMMAND, MAKEWPARAM(kStartStatisticsId, BN_CLICKED), 0);
    CDlgProgress* progress = GetCompileDataState().statsProgress;
    ASSERT_TRUE(IsLiveDialog(progress));
    progress->DestroyWindow();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Text(statistics, kStatisticsStateId) == "统计已终止"; },
                                       "the stop"))
        << Text(statistics, kStatisticsStateId);
    EXPECT_TRUE(Cell(statistics, kBlocksId, 0, 2).empty());
}

// 公式数值... of a selected formula: the program computes its line for the
// page's stock at once and the window lists each bar's value; a line the
// formula lacks is said so.
TEST_F(FormulaManagerJobsTest, FormulaValuesListEachBarsValueOfTheLine) {
    ASSERT_TRUE(IsWindow(manager_));
    ASSERT_TRUE(SelectFormula(GetDlgItem(manager_, kTreeId), "MA"));
    Click(manager_, kValuesId);
    const HWND values = ShownWindow("公式数值");
    ASSERT_TRUE(IsWindow(values));
    EXPECT_FALSE(Text(values, kStockId).empty());

    SetDlgItemText(values, kMainLineId, "MA1");
    Click(values, kCalculateId);
    const int rows = Rows(values, kValueListId);
    ASSERT_GT(rows, 0) << Text(values, kValuesStateId);
    EXPECT_EQ(Text(values, kValuesStateId), "共 " + std::to_string(rows) + " 个数值");
    EXPECT_NE(Cell(values, kValueListId, rows - 1, 1), "-");

    SetDlgItemText(values, kMainLineId, "NOLINE");
    Click(values, kCalculateId);
    EXPECT_EQ(Rows(values, kValueListId), 0);
    EXPECT_EQ(Text(values, kValuesStateId), "公式或输出线不存在");
}

}  // namespace
}  // namespace formulajobstest
