/*
 * Runs the set-operation dialog, the batch-add dialog and the frame that supplies a report's
 * selected stocks against block files on disk. The fixture writes five blocks and stands in for
 * each block manager a dialog opens, sending the owner the next name from choices_, so a test
 * queues its picks before DoModal. Steps queued with Then run while the dialog is open; the
 * recorded modes, replies and files are compared after it closes. The report tests also share the
 * application's main window and last page frame, which they clear before destroying either frame.
 */
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "grid/CKxGridTable.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "shell/PageFrameApi.h"
#include "tests/shell/StubPageFrame.h"
#include "tests/tools/BlockDialogTest.h"
#include "tools/blocks/CBlockBatch.h"
#include "tools/blocks/CBlockCalDlg.h"
#include "tools/blocks/CDlgBlockManager.h"
#include "tools/blocks/PageSelectionBlockFrame.h"

namespace toolstest {
namespace {

using CombineRows = std::vector<std::string>;
constexpr int kCombineResult = 10193;
constexpr int kCombineLine = 10202;
constexpr int kBatchTicks = 10192;
constexpr int kBatchAdd = 10191;

// A report page: the frame is its own page view and holds the report.
class BatchReportFrame : public shelltest::StubPageFrame {
public:
    CWnd* GetActivePageView() override { return this; }
};

// Queue in choices_ at least as many names as the dialog will open managers: the handler takes
// front() without a check, and that is undefined on an empty vector.
class BlockCombineTest : public BlockDialogTest {
protected:
    // A main frame and the last page frame, whose report lists 600006,
    // 600000 and 600010.
    void OpenReportOfThreeRows(CMDIFrameWnd** main, BatchReportFrame** page) {
        *main = MakeFrame<CMDIFrameWnd>();
        *page = MakeFrame<BatchReportFrame>(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 600, 400});
        // Both registrations outlive this helper, so the calling test has to clear them.
        app_->m_pMainWnd = *main;
        SetLastPageFrame(*page);
        auto* report = new CKxGridTable;
        // A fatal assertion leaves only this helper, which must return void for it. Callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE so that they stop too and don't go on with
        // half-built frames.
        ASSERT_TRUE(report->Create(CRect(0, 0, 580, 360), *page, 1, WS_CHILD | WS_VISIBLE));
        report->LoadRowStocks({Stock(0x1101, "600006"), Stock(0x1101, "600000"), Stock(0x1101, "600010")});
        report->SetColumnCount(3);
        // One fixed heading row plus the three stocks.
        report->SetRowCount(4);
        report->SetFixedRowCount(1);
    }
    void SetUp() override {
        // The hook installed here looks at dialogAnswer_ on each request, so the handler assigned
        // further down takes effect without a new hook.
        BlockDialogTest::SetUp();
        // 600999 is a code no market knows.
        WriteBlock("甲", {"600000", "600004", "600999"});
        // The known codes of 甲 in reverse, so a result shows which block its order came from.
        WriteBlock("乙", {"600004", "600000"});
        // 600006 stands twice to show whether an operation keeps duplicates.
        WriteBlock("丙", {"600006", "600004", "600006"});
        WriteBlock("ab", {"600007"});
        WriteBlock("我的", {"600010"});
        // The block manager answers with the block of the next choice,
        // as the user's pick reaches the owner.
        dialogAnswer_ = [this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            // An empty answer lets the request run its normal course, which is how the dialog
            // under test itself gets opened.
            if (request.templateId != CDlgBlockManager::IDD) return std::nullopt;
            modes_.push_back(static_cast<CDlgBlockManager*>(request.object)->GetMode());
            CString name = choices_.front().c_str();
            // Removed before the send, so a manager opened while the owner handles the message
            // would get the next name.
            choices_.erase(choices_.begin());
            // lParam carries the address of a local string. SendMessage returns only after the
            // owner has handled it, so the string is still alive then; a posted message would
            // arrive too late.
            answers_.push_back(::SendMessage(request.owner, g_msgCompileData, 2, reinterpret_cast<LPARAM>(&name)));
            return IDOK;
        };
    }
    // Order and repeats are kept, so a comparison with the result checks both.
    static CombineRows Codes(const std::vector<CStockInfo*>& stocks) {
        CombineRows codes;
        for (const CStockInfo* stock : stocks) codes.push_back(stock->code.GetCode().str());
        return codes;
    }
    // Goes straight to the dialog's command handling, past the button, so a test can also try a
    // command whose button is disabled.
    static void Command(int id) { ::SendMessage(GetActiveWindow(), WM_COMMAND, id, 0); }
    // Each row becomes code, space, name, such as "600004 白云机场".
    static CombineRows ResultRows() {
        // The cast is unchecked: the id must belong to a list control.
        auto& list = *static_cast<CListCtrl*>(CWnd::FromHandle(Item(kCombineResult)));
        CombineRows rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(list.GetItemText(row, 0).str() + " " + list.GetItemText(row, 1).str());
        return rows;
    }

    std::vector<std::string> choices_;
    std::vector<int> modes_;
    // The owner's reply to each pick. Nonzero says that the owner has taken the block itself, zero
    // leaves the manager to go on.
    std::vector<LRESULT> answers_;
};

// A union is the first block followed by the entries of the second that the first lacks, repeats
// included: 甲 with 丙 gives 600000, 600004, then 600006 twice. An intersection follows the second
// block's order, so 甲 with 乙 gives 600004 before 600000. A difference keeps the first block's
// order. 600999 drops out of each result.
TEST_F(BlockCombineTest, SetOperationsKeepTheirOrderAndDuplicatesAndOnlyKnownStocks) {
    struct SetCase {
        int operation;
        const char* a;
        const char* b;
        CombineRows codes;
    };
    // The last row names a block without a file, which counts as empty and leaves 甲 unchanged.
    const std::vector<SetCase> cases{
        {CBlockCalDlg::kUnion, "甲", "乙", {"600000", "600004"}},
        {CBlockCalDlg::kIntersection, "甲", "乙", {"600004", "600000"}},
        {CBlockCalDlg::kDifference, "甲", "乙", {}},
        {CBlockCalDlg::kUnion, "甲", "丙", {"600000", "600004", "600006", "600006"}},
        {CBlockCalDlg::kIntersection, "甲", "丙", {"600004"}},
        {CBlockCalDlg::kDifference, "甲", "丙", {"600000"}},
        {CBlockCalDlg::kUnion, "ab", "AB", {"600007"}},
        {CBlockCalDlg::kIntersection, "甲", "甲", {"600000", "600004"}},
        {CBlockCalDlg::kDifference, "甲", "甲", {}},
        {CBlockCalDlg::kUnion, "甲", "没有", {"600000", "600004"}},
    };
    for (const SetCase& set : cases) {
        EXPECT_EQ(Codes(CBlockCalDlg::Combine(set.operation, set.a, set.b)), set.codes)
            << set.operation << " " << set.a << " " << set.b;
    }
}

TEST_F(BlockCombineTest, TheDialogAsksForBothGroupsComputesTrimsAndAddsTheResult) {
    CBlockCalDlg dialog(CWnd::FromHandle(owner_));
    // Taken in click order: 10194 asks for the first group, 10195 for the second and 10198 for the
    // block to save into.
    choices_ = {"甲", "乙", "我的"};
    Then([&] {
        // The compute button stays disabled until both groups are chosen, so the refusals can only
        // be reached through Command.
        EXPECT_FALSE(::IsWindowEnabled(Item(10197)));
        Command(10197);
        ClickItem(10194);
        EXPECT_EQ(ItemText(10200).str(), "甲");
        Command(10197);
        Command(10198);
        // One box for each refused command: no group chosen, only the first chosen, and no result
        // to add.
        EXPECT_EQ(boxes_, (CombineRows{"请选择两个股票组合!", "请选择组合二!", "没有要加入到板块的股票!"}));
        ClickItem(10195);
        // Choosing the intersection takes two messages below, because CB_SETCURSEL by itself
        // raises no CBN_SELCHANGE and the dialog would not hear of the change.
        EXPECT_TRUE(::IsWindowEnabled(Item(10197)));
        ::SendMessage(Item(10196), CB_SETCURSEL, CBlockCalDlg::kIntersection, 0);
        ::SendMessage(GetActiveWindow(), WM_COMMAND, MAKEWPARAM(10196, CBN_SELCHANGE),
                      static_cast<LPARAM>(Item(10196).value));
        ClickItem(10197);
        // 乙 is the second group and lists 600004 first, so the result does too.
        EXPECT_EQ(ResultRows(), (CombineRows{"600004 白云机场", "600000 浦发银行"}));
        EXPECT_EQ(ItemText(kCombineLine).str(), "计算结果:共    2 只股票");

        boxes_.clear();
        // With no row selected, 10199 means the whole result and asks first.
        yesNoAnswer_ = IDNO;
        ClickItem(10199);
        EXPECT_EQ(boxes_, CombineRows{"确认要删除全部的结果？"});
        EXPECT_EQ(ResultRows().size(), 2u) << "answered no";
        // The prepared answer is still no, yet the row goes: deleting selected rows does not
        // depend on the question.
        SelectListRow(kCombineResult, 1);
        ClickItem(10199);
        EXPECT_EQ(ResultRows(), CombineRows{"600004 白云机场"});
        EXPECT_EQ(ItemText(kCombineLine).str(), "删除结果:还有    1 只股票");
        // Saves what is left, 600004 alone, before the list is emptied.
        ClickItem(10198);
        yesNoAnswer_ = IDYES;
        ClickItem(10199);
        EXPECT_TRUE(ResultRows().empty());
        EXPECT_FALSE(::IsWindowEnabled(Item(10198)));
        Command(10197);
        EXPECT_EQ(ResultRows().size(), 2u) << "the groups stay chosen";
        ClickItem(IDCANCEL);
    });
    dialog.DoModal();
    // 32 for each of the two group picks, 16 for the save.
    EXPECT_EQ(modes_, (std::vector<int>{32, 32, 16}));
    EXPECT_EQ(answers_, (std::vector<LRESULT>{0, 0, 1})) << "the result's block is taken by the dialog";
    // 600010 was in the block already; the saved code is appended.
    EXPECT_EQ(BlockCodes("我的"), (CombineRows{"600010", "600004"}));
}

// Without a report page the list opens empty, so the test fills in three rows and gives each its
// stock as item data.
TEST_F(BlockCombineTest, TheBatchAddsTheTickedRowsAndItsButtonFollowsTheTicks) {
    CBlockBatch dialog(CWnd::FromHandle(owner_));
    choices_ = {"我的"};
    Then([&] {
        EXPECT_TRUE(ListRows(kBatchTicks).empty()) << "no report page";
        auto& list = *static_cast<CListCtrl*>(CWnd::FromHandle(Item(kBatchTicks)));
        for (const char* code : {"600000", "600004", "600010"}) {
            const int row = list.InsertItem(list.GetItemCount(), code, 0);
            list.SetItemData(row, reinterpret_cast<DWORD_PTR>(Stock(0x1101, code)));
        }
        EXPECT_FALSE(::IsWindowEnabled(Item(kBatchAdd)));
        // Control 5 sets ticks and control 4 clears them. Only the row clicked after both may
        // reach the block.
        ClickItem(5);
        EXPECT_TRUE(::IsWindowEnabled(Item(kBatchAdd)));
        ClickItem(4);
        EXPECT_FALSE(::IsWindowEnabled(Item(kBatchAdd)));
        CRect row;
        // The click lands on the icon area of row 1, which ticks 600004 alone.
        list.GetItemRect(1, &row, LVIR_ICON);
        Click(Item(kBatchTicks), row.CenterPoint());
        EXPECT_TRUE(::IsWindowEnabled(Item(kBatchAdd)));
        ClickItem(kBatchAdd);
        ClickItem(IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(modes_, std::vector<int>{2});
    // In mode 2 a zero reply would let the manager add the page's stocks, so the dialog has to
    // answer 1.
    EXPECT_EQ(answers_, std::vector<LRESULT>{1}) << "the manager adds nothing itself";
    EXPECT_EQ(BlockCodes("我的"), (CombineRows{"600010", "600004"}));
}

TEST_F(BlockCombineTest, TheBatchListsTheStocksOfTheActiveReportsRows) {
    CMDIFrameWnd* main = nullptr;
    BatchReportFrame* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenReportOfThreeRows(&main, &page));
    CBlockBatch dialog(CWnd::FromHandle(owner_));
    Then([&] {
        auto& list = *static_cast<CListCtrl*>(CWnd::FromHandle(Item(kBatchTicks)));
        CombineRows rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(list.GetItemText(row, 0).str() + " " + list.GetItemText(row, 1).str());
        // The rows keep the report's order, not the order of their codes, and the heading row adds
        // none.
        EXPECT_EQ(rows, (CombineRows{"600006 东风汽车", "600000 浦发银行", "600010 包钢股份"}));
        ClickItem(IDCANCEL);
    });
    dialog.DoModal();
    // Cleared before the frames are destroyed, so that no registration points at a dead window.
    SetLastPageFrame(nullptr);
    app_->m_pMainWnd = nullptr;
    page->DestroyWindow();
    main->DestroyWindow();
}

// The program's block-edit frame: the active page's window, no stocks
// without a selected row or a current stock, and no page without a page
// frame.
TEST_F(BlockCombineTest, TheProgramsBlockEditFrameTakesTheReportsSelectedRows) {
    CMDIFrameWnd* main = nullptr;
    BatchReportFrame* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenReportOfThreeRows(&main, &page));
    // One object serves both checks below. It looks the page up on each call, so clearing the last
    // page frame changes its answer from 0 to -1.
    const PageSelectionBlockFrame frame;
    EXPECT_EQ(frame.GetFrameWindow(), page->m_hWnd);
    std::vector<CStockInfo*> stocks;
    // Zero means a page with nothing selected; -1 means no page at all.
    EXPECT_EQ(frame.GetSelectedStocks(stocks), 0);
    SetLastPageFrame(nullptr);
    EXPECT_EQ(frame.GetSelectedStocks(stocks), -1);
    app_->m_pMainWnd = nullptr;
    page->DestroyWindow();
    main->DestroyWindow();
}

}  // namespace
}  // namespace toolstest

