#include <memory>
#include <string>
#include <vector>

#include "chart/core/PageInfo.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "foundation/CPublicData.h"
#include "foundation/OptionItem.h"
#include "platform/afx/CSplitterWnd.h"
#include "platform/base/CRect.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/PageFrameApi.h"
#include "shell/PageKindApi.h"
#include "shell/PageTypeApi.h"
#include "tests/shell/TickerFixture.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"

namespace panegridtest {

// A pane of the multi-chart pages, under a name of its own: keeps its
// pane kind and counts its initial updates.
class MultiPaneStandIn : public CViewCutPage {
    DECLARE_DYNCREATE(MultiPaneStandIn)
public:
    void OnInitialUpdate() override {
        CViewCutPage::OnInitialUpdate();
        ++initialUpdates;
    }
    int initialUpdates = 0;
};
IMPLEMENT_DYNCREATE(MultiPaneStandIn, CViewCutPage)

// A page view that notes how its grid is arranged.
class CGridOwnerView : public CViewCutPage {
    DECLARE_DYNCREATE(CGridOwnerView)
public:
    void ResetPanes() override { calls.push_back("reset"); }
    int ArrangePanes(UINT command, LPARAM argument, UINT again, LPARAM extra) override {
        calls.push_back("arrange " + std::to_string(command) + " " + std::to_string(argument) + " " +
                        std::to_string(again) + " " + std::to_string(extra));
        return 6;
    }
    std::vector<std::string> calls;
};
IMPLEMENT_DYNCREATE(CGridOwnerView, CViewCutPage)

// A table window whose active grid shows one stock's row.
class StockTable : public CPageTableWnd {
public:
    PageInfo* GetActiveGridStock() override { return &row; }
    PageInfo row;
};

namespace {

class PaneGridTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        if (HasFatalFailure()) return;
        frame_ = viewtest::OpenRegisteredPage("CGridOwnerView", kPageTypeMulti, &template_);
        ASSERT_NE(frame_, nullptr);
        view_ = dynamic_cast<CGridOwnerView*>(frame_->GetActiveView());
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        for (CLinkedPageFrame* frame : {other_, frame_}) {
            if (frame) frame->DestroyWindow();
        }
        PageAppTest::TearDown();
    }
    // A second page of the type whose template answers for it.
    CViewCutPage* OpenOtherPage(int pageType) {
        other_ = viewtest::OpenRegisteredPage("CViewCutPage", pageType, &otherTemplate_);
        return other_ ? ViewOfPage(PageOfWindow(other_->GetActiveView())) : nullptr;
    }
    CSplitterWnd* Grid() { return dynamic_cast<CSplitterWnd*>(view_->GetPaneGrid()); }
    MultiPaneStandIn* Pane(int row, int col) { return dynamic_cast<MultiPaneStandIn*>(Grid()->GetPane(row, col)); }

    // The stand-in's kind lives while the test does: registered at static
    // initialisation it would, in a build of shared libraries, come after
    // the program's kinds and take the multi-chart page from the other
    // tests of the program.
    const PageKinds::Registration paneKind_{PageKind{.className = "MultiPaneStandIn", .frameType = kPageTypeMulti,
                                                     .menuBar = 26020, .popupMenu = 26020,
                                                     .templates = {kPageTypeMulti}}};
    std::unique_ptr<CKxMultiDocTemplate> template_;
    std::unique_ptr<CKxMultiDocTemplate> otherTemplate_;
    CLinkedPageFrame* frame_ = nullptr;
    CLinkedPageFrame* other_ = nullptr;
    CGridOwnerView* view_ = nullptr;
};

TEST_F(PaneGridTest, TheMultiStockGridFollowsItsLayoutOption) {
    OptionItem* option = GetPublicData()->GetOptionByKey(26187);
    ASSERT_NE(option, nullptr);
    const struct {
        const char* layout;
        int rows;
        int cols;
    } cases[] = {{"3*2", 3, 2}, {"1*1", 1, 2}, {"4", 2, 3}, {"", 2, 2}, {"-2*-2", 2, 2}, {"100*100", 2, 2}, {"3*0", 2, 2}};
    for (const auto& c : cases) {
        option->value = c.layout;
        view_->calls.clear();
        EXPECT_EQ(view_->BuildPaneGrid(RUNTIME_CLASS(MultiPaneStandIn), kPageTypeMulti, 5, 7), 0);
        ASSERT_NE(Grid(), nullptr) << c.layout;
        EXPECT_EQ(Grid()->GetRowCount(), c.rows) << c.layout;
        EXPECT_EQ(Grid()->GetColumnCount(), c.cols) << c.layout;
        EXPECT_EQ(Grid()->GetDlgCtrlID(), 0xE900);
        MultiPaneStandIn* last = Pane(c.rows - 1, c.cols - 1);
        ASSERT_NE(last, nullptr) << c.layout;
        EXPECT_EQ(last->GetPaneKind(), CViewCutPage::kPaneKindMultiStock);
        EXPECT_EQ(last->initialUpdates, 1);
        EXPECT_EQ(view_->calls, (std::vector<std::string>{"reset", "arrange 29856 5 29856 7"})) << c.layout;
    }
}

TEST_F(PaneGridTest, TheMultiPeriodGridHasTwoRowsOfFourAndOtherCommandsNone) {
    view_->BuildPaneGrid(RUNTIME_CLASS(MultiPaneStandIn), 29857, 0, 0);
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Grid()->GetRowCount(), 2);
    EXPECT_EQ(Grid()->GetColumnCount(), 4);
    EXPECT_EQ(Pane(1, 3)->GetPaneKind(), CViewCutPage::kPaneKindMultiPeriod);
    HWND old = Grid()->m_hWnd;

    // The selection grid keeps its panes as they come.
    view_->BuildPaneGrid(RUNTIME_CLASS(MultiPaneStandIn), 27331, 0, 0);
    EXPECT_FALSE(::IsWindow(old));
    EXPECT_EQ(Grid()->GetRowCount(), 3);
    EXPECT_EQ(Pane(2, 2)->GetPaneKind(), 0u);
    EXPECT_EQ(Pane(2, 2)->initialUpdates, 0);

    // A command without a grid, or no pane class, leaves no grid.
    view_->calls.clear();
    EXPECT_EQ(view_->BuildPaneGrid(RUNTIME_CLASS(MultiPaneStandIn), 12345, 0, 0), 0);
    EXPECT_EQ(view_->GetPaneGrid(), nullptr);
    EXPECT_EQ(view_->calls, (std::vector<std::string>{"reset"}));
    EXPECT_EQ(view_->BuildPaneGrid(nullptr, 29857, 0, 0), 0);
    EXPECT_EQ(view_->GetPaneGrid(), nullptr);
}

TEST_F(PaneGridTest, ShowingMultipleStocksRebuildsTheMultiStockPagesGrid) {
    GetPublicData()->GetOptionByKey(26187)->value = "2*2";
    EXPECT_EQ(view_->ShowMultiStock(4), 1);
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(view_->calls.back(), "arrange 29856 4 29856 0");

    // From another page the multi-stock page comes forward first.
    other_ = viewtest::OpenLinkedPage("CViewCutPage", kPageTypeReport, &otherTemplate_);
    ASSERT_NE(other_, nullptr);
    auto* other = ViewOfPage(PageOfWindow(other_->GetActiveView()));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->ShowMultiStock(6), 1);
    EXPECT_EQ(view_->calls.back(), "arrange 29856 6 29856 0");
    EXPECT_EQ(GetActiveChildFrame(), static_cast<PageFrame*>(frame_));
}

TEST_F(PaneGridTest, RecordsOpenInTheirPages) {
    CViewCutPage* detail = OpenOtherPage(kPageTypeDetail);
    ASSERT_NE(detail, nullptr);
    PageInfo record;
    record.pageWord = 97;
    // Page id 0 is the detail page.
    EXPECT_EQ(view_->OpenRecordInPage(record, 0, TRUE), 1);
    EXPECT_EQ(detail->GetLastOpenedPage().pageWord, 97u);
    record.pageWord = 98;
    EXPECT_EQ(view_->OpenRecordInReport(record, kPageTypeDetail, FALSE), 1);
    EXPECT_EQ(detail->GetLastOpenedPage().pageWord, 98u);

    // The table page of a table's current stock, with its parameter.
    StockTable table;
    table.row.stockCode.SetCode("600000");
    table.row.stockCode.marketType = 0x1101;
    ASSERT_TRUE(table.Create(nullptr, "", WS_CHILD, CRect(), detail, 101));
    detail->SetTableWindow(&table);
    const DWORD word = 3;
    detail->ShowTableStockPage(&word);
    EXPECT_EQ(detail->GetLastOpenedPage().pageWord, 272u);
    EXPECT_EQ(detail->GetLastOpenedPage().secondWord, 0x103u);
    EXPECT_EQ(detail->GetLastOpenedPage().stockCode.GetCode(), CString("600000"));
    // The current stock of a table page is its active row's.
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1101, "600000", "甲", 0}});
    CStockInfo* current = detail->GetCurrentStockInfo();
    EXPECT_EQ(current != nullptr ? current->code.CodeView() : "", "600000");
    DestroyAllMarketTables();
    detail->ClearTableWindow();
}

TEST_F(PaneGridTest, InformationGoesToTheInformationPagesBaseView) {
    CViewCutPage* info = OpenOtherPage(kPageTypeInfo);
    ASSERT_NE(info, nullptr);
    PageInfo record;
    record.pageWord = 80;
    record.secondWord = 28490;
    EXPECT_EQ(view_->OpenInfoPage(record), info);
    EXPECT_EQ(info->CKxView::GetPageInfo()->secondWord, 28490u);

    // A chart page the frame switched to comes before the information page
    // that covers it; before any other page it stays where it is.
    other_->ActivateFrame(-1);
    view_->OpenFundamentalAnalysis(FALSE);
    EXPECT_EQ(GetActiveChildFrame(), static_cast<PageFrame*>(frame_));
    info->OpenFundamentalAnalysis(FALSE);
    EXPECT_EQ(GetActiveChildFrame(), static_cast<PageFrame*>(frame_));
}

}  // namespace
}  // namespace panegridtest
