/*
 * Drives the stock picker dialog as a user would and checks what reaches the caller. A test sets
 * up a picker, queues its steps with Then and runs the dialog modally, so the steps play while
 * DoModal is still waiting. They work on the active window through control ids and end in a click
 * or message that closes the picker. Picks are read afterwards from the caller's record, its
 * result list or a recording page frame. The current stock code and the last page frame are
 * global, so tests that set them reset them at the end.
 */
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "formula/ViewParamBlock.h"
#include "foundation/BlockFolder.h"
#include "foundation/IniFile.h"
#include "comm/BlockStockFile.h"
#include "messages/RegisteredMessages.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/shell/StubPageFrame.h"
#include "tests/tools/ToolsDialogTest.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "tools/blocks/CDlgSelectStock.h"

namespace toolstest {
namespace {

constexpr int kStocks = 1037;
constexpr int kCategories = 1038;
constexpr int kTabs = 1100;
constexpr int kBlockTree = 10306;

// A page frame that notes the stocks its frame and its page view are
// handed: "open" for a drag record, "overlay" for an overlay request.
class RecordingPageFrame : public shelltest::StubPageFrame {
public:
    // What an overlay hands the page view.
    struct OverlayRecord {
        // The request arrives as a bare LPARAM and is read by cast, so the order and types of
        // these fields must match what the picker sends.
        int code;
        CWnd* view;
        CStockInfo* record;
    };
    struct View : CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == 0x465 && wParam == 0x20000) {
                const auto* request = reinterpret_cast<const OverlayRecord*>(lParam);
                EXPECT_EQ(request->view, this);
                frame->handed.push_back("overlay " + std::to_string(request->code) + " " +
                                        request->record->code.GetCode().str());
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
        // Must be set before an overlay arrives, because WindowProc writes through it; the page
        // test does so before creating the view.
        RecordingPageFrame* frame = nullptr;
    };

    int CurrentMarketType() override { return 0x1101; }
    CWnd* GetActivePageView() override { return &view; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The same message also carries other reports, told apart by wParam. With 0x1000, lParam
        // points to a drag record, which is read here at once since it belongs to the sender.
        if (message == g_msgCompileDragData && wParam == 0x1000) {
            handed.push_back("open " + reinterpret_cast<const DragDataRecord*>(lParam)->stockCode.GetCode().str());
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }

    View view;
    std::vector<std::string> handed;
};

class SelectStockTest : public ToolsDialogTest {
protected:
    // Blocks until the dialog closes, so the script has to be queued with Then beforehand.
    INT_PTR Run() { return picker_.DoModal(); }
    static std::vector<std::string> TabTexts() {
        std::vector<std::string> texts;
        const HWND tabs = Item(kTabs);
        for (int i = 0; i < static_cast<int>(::SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0)); ++i) {
            char text[64] = {};
            TCITEM item;
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessage(tabs, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            texts.emplace_back(text);
        }
        return texts;
    }
    // TCM_SETCURSEL moves the selection without telling the parent. The TCN_SELCHANGE a click
    // would cause is therefore sent by hand; without it the dialog would not learn of the new tab.
    static void ShowTab(int tab) {
        const HWND tabs = Item(kTabs);
        ::SendMessage(tabs, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        NMHDR change{tabs, static_cast<UINT_PTR>(kTabs), TCN_SELCHANGE};
        ::SendMessage(GetActiveWindow(), WM_NOTIFY, kTabs, reinterpret_cast<LPARAM>(&change));
    }
    static std::string Caption() {
        char text[64] = {};
        GetWindowText(GetActiveWindow(), text, sizeof text);
        return text;
    }

    CDlgSelectStock picker_{CWnd::FromHandle(owner_)};
    ViewParamBlock record_;
};

// In list order, and the tests rely on the row numbers: row 0 is 600000, row 1 is 600004, row 2 is
// 600006, row 3 is 600007 and row 6 is 600010.
const std::vector<std::string> kShanghaiShares{"浦发银行", "白云机场", "东风汽车", "中国国贸",
                                               "首创股份", "上海机场", "包钢股份"};

TEST_F(SelectStockTest, CategoriesListTheirStocksAndThePickGoesIntoTheCallersRecord) {
    picker_.m_wOptions = CDlgSelectStock::kPickIntoRecord;
    picker_.m_pCallerRecord = &record_;
    Then([&] {
        EXPECT_EQ(Caption(), "选择股票");
        EXPECT_EQ(TabTexts(), (std::vector<std::string>{"系统分类", "系统板块", "自定板块"}));
        EXPECT_EQ(ListRows(kCategories), (std::vector<std::string>{"上证指数", "上证A股", "外汇", "深证指数", "深证A股"}))
            << "neither block quotes nor the types from 0xF000 up";
        EXPECT_EQ(ListRows(kStocks), std::vector<std::string>{"上证指数"}) << "the first category is selected";
        SelectListRow(kCategories, 1);
        EXPECT_EQ(ListRows(kStocks), kShanghaiShares);
        SelectListRow(kStocks, 2);
        ClickItem(IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_EQ(record_.stockCode, Code(0x1101, "600006"));
}

TEST_F(SelectStockTest, WithSeveralStocksOkLeavesExactlyTheSelectedOnesInTheCallersList) {
    // Starts with a stock that is not selected later. Its absence from the result shows that OK
    // replaces the list rather than adding to it.
    std::vector<CStockInfo*> picked{Stock(0x1201, "000001")};
    picker_.m_wOptions = CDlgSelectStock::kSeveralStocks;
    picker_.m_pResultList = &picked;
    Then([&] {
        SelectListRow(kCategories, 1);
        SelectListRow(kStocks, 0);
        SelectListRow(kStocks, 3, true);
        SelectListRow(kStocks, 6, true);
        ClickItem(IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    // Compares pointers, not codes, so it depends on Stock giving the same object for the same
    // code on each call.
    EXPECT_EQ(picked, (std::vector<CStockInfo*>{Stock(0x1101, "600000"), Stock(0x1101, "600007"),
                                                Stock(0x1101, "600010")}));
}

TEST_F(SelectStockTest, TheOverlayTabPreselectsTheIndexOfTheCurrentStocksExchange) {
    const struct {
        StockCode current;
        const char* selected;
    } cases[] = {{Code(0x1201, "000001"), "深证成指"}, {Code(0x1101, "600000"), "上证指数"}};
    for (const auto& c : cases) {
        // Set before the picker runs, since the preselection depends on it: 000001 on market
        // 0x1201 leads to 深证成指, 600000 on 0x1101 to 上证指数.
        CurrentStockCode() = c.current;
        CDlgSelectStock picker(CWnd::FromHandle(owner_));
        picker.m_wOptions = CDlgSelectStock::kOverlay;
        Then([&] {
            EXPECT_EQ(Caption(), "叠加股票");
            EXPECT_EQ(TabTexts().back(), "叠加大盘");
            EXPECT_EQ(ListRows(kCategories), std::vector<std::string>{"叠加大盘"});
            EXPECT_EQ(ListRows(kStocks), (std::vector<std::string>{"上证指数", "深证成指"}));
            const std::vector<int> selected = SelectedListRows(kStocks);
            ASSERT_EQ(selected.size(), 1u);
            EXPECT_EQ(ListRows(kStocks)[static_cast<std::size_t>(selected[0])], c.selected);
            ClickItem(IDCANCEL);
        });
        EXPECT_EQ(picker.DoModal(), IDCANCEL);
    }
    CurrentStockCode().Clear();
}

// secondWord goes in as the choice of tabs, and the answer comes back through the same record.
// With 0x400, row 2 yields its market type 0x1201 and no text. With 0x900 the same row yields
// kChosenBlockType, and the name 深证A股 goes into the text.
TEST_F(SelectStockTest, TheChooserWritesTheCategoryOrTheBlockNameIntoTheCallersRecord) {
    const struct {
        std::uint32_t tabs;
        std::vector<std::string> rows;
        int chosen;
        WORD type;
        std::string text;
    } cases[] = {
        {0x400, {"上证A股", "外汇", "深证A股"}, 2, 0x1201, ""},
        {0x900, {"上证A股", "外汇", "深证A股", "自选板块"}, 2, CDlgSelectStock::kChosenBlockType, "深证A股"},
    };
    for (const auto& c : cases) {
        ViewParamBlock record;
        record.secondWord = c.tabs;
        CDlgSelectStock picker(CWnd::FromHandle(owner_));
        picker.m_wOptions = CDlgSelectStock::kChooser;
        picker.m_pCallerRecord = &record;
        Then([&] {
            EXPECT_FALSE(::IsWindowVisible(Item(kStocks)));
            EXPECT_EQ(ListRows(kCategories), c.rows) << "the main indexes left out";
            SelectListRow(kCategories, c.chosen);
            ClickItem(IDOK);
        });
        EXPECT_EQ(picker.DoModal(), IDOK);
        EXPECT_EQ(record.stockCode.marketType, c.type) << c.tabs;
        EXPECT_EQ(record.GetText(), c.text.c_str()) << c.tabs;
    }
}

TEST_F(SelectStockTest, TheSystemBlocksTabShowsTheBlockTreeWithTheFirstBlocksStocks) {
    const CString definitions = GetBlockFolderFile(kSystemBlockDefinitions);
    IniWriteString("地区板块", "上海板块", "", definitions);
    IniWriteString("地区板块", "深圳板块", "", definitions);
    // 600009 is stored ahead of 600000, so the list below shows whether the file's order is kept
    // instead of the order of the codes.
    ASSERT_EQ(
        AppendBlockCodes(GetBlockStockFilePath("上海板块"), {Stock(0x1101, "600009"), Stock(0x1101, "600000")}, true),
        BlockAppendResult::Appended);
    picker_.m_wOptions = CDlgSelectStock::kPickIntoRecord;
    picker_.m_pCallerRecord = &record_;
    Then([&] {
        ::SendMessage(Item(kTabs), TCM_SETCURSEL, 1, 0);
        NMHDR change{Item(kTabs), static_cast<UINT_PTR>(kTabs), TCN_SELCHANGE};
        ::SendMessage(GetActiveWindow(), WM_NOTIFY, kTabs, reinterpret_cast<LPARAM>(&change));
        EXPECT_TRUE(::IsWindowVisible(Item(kBlockTree)));
        EXPECT_FALSE(::IsWindowVisible(Item(kCategories)));
        EXPECT_EQ(ListRows(kStocks), (std::vector<std::string>{"上海机场", "浦发银行"}));
        // The steps have selected no row, so OK is expected to take the first one listed, 600009.
        ClickItem(IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_EQ(record_.stockCode, Code(0x1101, "600009"));
}

// Both tabs fill the same stock list. Visiting tab 0 replaces the block's stocks, and the tree's
// selection has not changed on return, so the tab change itself has to fill the list again.
TEST_F(SelectStockTest, ComingBackToTheSystemBlocksTabListsItsFirstBlockAgain) {
    IniWriteString("地区板块", "上海板块", "", GetBlockFolderFile(kSystemBlockDefinitions));
    ASSERT_EQ(AppendBlockCodes(GetBlockStockFilePath("上海板块"), {Stock(0x1101, "600009")}, true),
              BlockAppendResult::Appended);
    Then([&] {
        ShowTab(1);
        ShowTab(0);
        EXPECT_EQ(ListRows(kStocks), std::vector<std::string>{"上证指数"});
        ShowTab(1);
        EXPECT_EQ(ListRows(kStocks), std::vector<std::string>{"上海机场"}) << "its block is still selected";
        ClickItem(IDCANCEL);
    });
    EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(SelectStockTest, ARowDraggedOutOfTheNameListPicksNothing) {
    picker_.m_wOptions = CDlgSelectStock::kOverlay;
    Then([&] {
        // A row dragged in the name list is reported with 0 (moved) or 1
        // (dropped outside) and the list's point: whatever lies beyond
        // that point is no stock to pick.
        const StockCode stock = Code(0x1101, "600000");
        // Holds a valid stock, so a picker that ignored wParam would find something to pick.
        DragDataRecord looksLikeOne;
        looksLikeOne.SetStockCode(&stock);
        for (const WPARAM report : {0, 1}) {
            ::SendMessage(GetActiveWindow(), g_msgCompileDragData, report, reinterpret_cast<LPARAM>(&looksLikeOne));
        }
        EXPECT_TRUE(::IsWindow(Item(kCategories))) << "the picker stays";
        ClickItem(IDCANCEL);
    });
    EXPECT_EQ(Run(), IDCANCEL);
}

TEST_F(SelectStockTest, PicksGoToTheActivePageAsOverlaysOrAsTheStockToShow) {
    // Frame windows delete themselves once destroyed, which is why both are made with new and
    // ended by DestroyWindow instead of delete.
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    app_->m_pMainWnd = main;
    auto* frame = new RecordingPageFrame;
    RecordingPageFrame& page = *frame;
    ASSERT_TRUE(page.Create(nullptr, "page", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    page.view.frame = &page;
    ASSERT_TRUE(page.view.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &page, 1, nullptr));
    SetLastPageFrame(&page);
    // One page serves both runs, so its notes add up: first the overlay, then the stock to show.
    for (const WORD options : {CDlgSelectStock::kOverlay, CDlgSelectStock::kSendDragData}) {
        CDlgSelectStock picker(CWnd::FromHandle(owner_));
        picker.m_wOptions = options;
        Then([&] {
            // An overlay picker opens on its own tab, where the category list holds just 叠加大盘. Row
            // 1 becomes 上证A股 after the switch to tab 0.
            const HWND tabs = Item(kTabs);
            ::SendMessage(tabs, TCM_SETCURSEL, 0, 0);
            NMHDR change{tabs, static_cast<UINT_PTR>(kTabs), TCN_SELCHANGE};
            ::SendMessage(GetActiveWindow(), WM_NOTIFY, kTabs, reinterpret_cast<LPARAM>(&change));
            SelectListRow(kCategories, 1);
            CRect row;
            static_cast<CListCtrl*>(CWnd::FromHandle(Item(kStocks)))->GetItemRect(1, &row, LVIR_LABEL);
            DoubleClick(Item(kStocks), {row.left + 4, row.CenterPoint().y});
            EXPECT_TRUE(::IsWindow(Item(kStocks))) << "the picker stays for more";
            ClickItem(IDCANCEL);
        });
        EXPECT_EQ(picker.DoModal(), IDCANCEL);
    }
    // Read while the frame still exists, since DestroyWindow below ends its lifetime. Row 1 is
    // 白云机场, hence 600004 in both entries.
    EXPECT_EQ(page.handed, (std::vector<std::string>{"overlay 13 600004", "open 600004"}));
    // The global pointer is dropped before the window it points to goes, and m_pMainWnd likewise
    // before main.
    SetLastPageFrame(nullptr);
    page.DestroyWindow();
    app_->m_pMainWnd = nullptr;
    main->DestroyWindow();
}

TEST_F(SelectStockTest, AStockOfTheKeyboardSpiritIsPickedAndClosesThePicker) {
    picker_.m_wOptions = CDlgSelectStock::kPickIntoRecord;
    picker_.m_pCallerRecord = &record_;
    // No button is clicked: the message alone must close the dialog with IDOK. SendMessage returns
    // after the handler has run, so the local record lives long enough.
    Then([&] {
        DragDataRecord chosen;
        const StockCode code = Code(0x1201, "000001");
        chosen.SetStockCode(&code);
        ::SendMessage(GetActiveWindow(), g_msgCompileDragData, 0x1000, reinterpret_cast<LPARAM>(&chosen));
    });
    EXPECT_EQ(Run(), IDOK);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_EQ(record_.stockCode, Code(0x1201, "000001"));
}

}  // namespace
}  // namespace toolstest
