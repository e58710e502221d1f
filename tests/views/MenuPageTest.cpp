/*
 * Checks how menu header and item strings are parsed, how the keys move through the menu levels,
 * and which page an action string opens with which record. The parsing test needs no window. The
 * other two run on a fixture that opens the menu page and replaces the stock picker with a fake
 * one. The fake and the tests share one log: a test sets the stock or a cancellation there, runs
 * an action, then reads back the modes asked for and the record of the target page. The target
 * pages have to be open before an action is run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chart/core/CDrawList.h"
#include "chart/core/PageInfo.h"
#include "chart/core/RequestDispatchApi.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "frame/FrameServices.h"
#include "platform/sys/Clock.h"
#include "platform/win/VirtualKeys.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/PageTypeApi.h"
#include "tests/comm/MarketFixture.h"
#include "tests/frame/RecordingOfflineTarget.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CViewCutPage.h"
#include "views/CViewMenuPage.h"

namespace menupagetest {
namespace {

TEST(MenuPageTextTest, HeadersAndItemTextsSplitIntoTheirFields) {
    const struct {
        const char* header;
        // Fields are separated by semicolons. A header that stops after its first number gives
        // zero rows, no flags and no caption, while one with flag text but no caption still
        // reports a caption, of three blanks. The first two flag texts differ only by "col", which
        // accounts for the 0x1000 between 0xF100 and 0xE100.
        int columns;
        int rows;
        DWORD flags;
        bool hasCaption;
        const char* caption;
    } headers[] = {
        {"2;10;curcenvcecolrhf;大盘分析", 2, 10, 0xF100, true, "大盘分析"},
        {"1;-1;curcenvcerhf;技术分析", 1, -1, 0xE100, true, "技术分析"},
        {"3;4;MULinvcdf", 3, 4, 0x0E00, true, "   "},
        {"3", 3, 0, 0, false, ""},
    };
    for (const auto& c : headers) {
        SCOPED_TRACE(c.header);
        const CViewMenuPage::MenuHeader header = CViewMenuPage::ParseMenuHeader(c.header);
        EXPECT_EQ(header.columns, c.columns);
        EXPECT_EQ(header.rows, c.rows);
        EXPECT_EQ(header.flags, c.flags);
        EXPECT_EQ(header.hasCaption, c.hasCaption);
        EXPECT_EQ(header.caption, CString(c.caption));
    }
    const struct {
        const char* item;
        const char* shown;
        // The last question mark is the separator, so "甲?乙?272;74" is shown as "甲?乙" with the
        // action "272;74". Without one the whole text is shown and the action is empty.
        const char* action;
    } items[] = {{"１．分时走势图?96;48", "１．分时走势图", "96;48"}, {"甲?乙?272;74", "甲?乙", "272;74"}, {"８．退出系统", "８．退出系统", ""}};
    for (const auto& c : items) {
        CString text = c.item;
        // The split changes its argument: it returns the shown part and leaves the action in text,
        // so this line must run before the next one.
        EXPECT_EQ(CViewMenuPage::SplitMenuItemText(text), CString(c.shown));
        EXPECT_EQ(text, CString(c.action));
    }
}

// What the stock picker was asked; it picks the stock given, or cancels.
struct PickerLog {
    std::vector<WORD> modes;
    StockCode pick;
    bool cancel = false;
};

PickerLog& Picks() {
    // The picker is installed as a plain function pointer and carries no state of its own, so it
    // reaches the log through this static, which outlives a single test.
    static PickerLog log;
    return log;
}

BOOL FakePick(CWnd*, WORD mode, ViewParamBlock& record) {
    // Logged before the cancel check, so a cancelled request leaves its mode in the list too.
    Picks().modes.push_back(mode);
    if (Picks().cancel) return FALSE;
    record.stockCode = Picks().pick;
    return TRUE;
}

class MenuPageTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // tested here before going on.
        if (HasFatalFailure()) return;
        // Clears the modes and the cancel flag that an earlier test may have left in the static
        // log.
        Picks() = PickerLog();
        GetFrameServices().pickStock = &FakePick;
        commtest::MarketBuilder(0x1100).SubMarket("A股", 1, {{"600000", "甲股", 1000}}).Register();
        // The code is taken from the registered table, so the market must be built first;
        // sub-market 1 of 0x1100 is found as 0x1101.
        Picks().pick = GetMarketTable(0x1101)->GetStock(0)->code;
        frame_ = viewtest::OpenLinkedPage("CViewMenuPage", kPageTypeMainMenu, &template_);
        ASSERT_NE(frame_, nullptr);
        frame_->MoveWindow(0, 0, 800, 600);
        view_ = dynamic_cast<CViewMenuPage*>(frame_->GetActiveView());
        ASSERT_NE(view_, nullptr);
    }
    // Runs even when SetUp stopped early, hence the null checks. The frames are destroyed here,
    // before the fixture's destructor releases the templates they were opened with.
    void TearDown() override {
        GetFrameServices() = FrameServices();
        for (CLinkedPageFrame* frame : {chart_, frame_}) {
            if (frame != nullptr) frame->DestroyWindow();
        }
        DiscardPendingRequests();
        PageAppTest::TearDown();
    }
    int Key(UINT key) { return view_->OnViewKeyDown(key, 1, 0); }
    int Current() { return view_->GetList()->GetCurrentIndex(); }
    // The technical-analysis page, which the actions open their records on.
    CViewCutPage* OpenChartPage() {
        chart_ = viewtest::OpenRegisteredPage("CViewCutPage", kPageTypeQuote, &chartTemplate_);
        return chart_ != nullptr ? ViewOfPage(PageOfWindow(chart_->GetActiveView())) : nullptr;
    }

    std::unique_ptr<CKxMultiDocTemplate> template_;
    std::unique_ptr<CKxMultiDocTemplate> chartTemplate_;
    CLinkedPageFrame* frame_ = nullptr;
    CLinkedPageFrame* chart_ = nullptr;
    CViewMenuPage* view_ = nullptr;
};

TEST_F(MenuPageTest, TheKeysBrowseTheLevelsAndEscapeSelectsTheEntryOneCameFrom) {
    ASSERT_NE(view_->GetList(), nullptr);
    EXPECT_EQ(view_->GetCaption(), CString("翎川行情分析系统"));
    EXPECT_EQ(view_->GetList()->GetItemCount(), 8);
    EXPECT_EQ(view_->GetList()->GetItemText(3), CString("４．技术分析"));
    EXPECT_EQ(Current(), 0);
    // Escape at the root changes nothing.
    EXPECT_EQ(Key(VK_ESCAPE), 0);
    EXPECT_TRUE(view_->GetPath().empty());

    for (int step = 0; step < 3; ++step) EXPECT_EQ(Key(VK_DOWN), 1);
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(Key(VK_RETURN), 1);
    EXPECT_EQ(view_->GetCaption(), CString("技术分析"));
    // The path counts from one: list index 3 is stored as 4.
    EXPECT_EQ(view_->GetPath(), std::vector<UINT>{4});
    EXPECT_EQ(view_->GetList()->GetItemCount(), 7);
    EXPECT_EQ(view_->GetList()->GetItemText(4), CString("５．日　　线"));
    // Moves the submenu to index 4, so that index 3 after Escape can only be the restored parent
    // entry and not a leftover position.
    for (int step = 0; step < 4; ++step) Key(VK_DOWN);
    EXPECT_EQ(Current(), 4);
    EXPECT_EQ(Key(VK_ESCAPE), 1);
    EXPECT_TRUE(view_->GetPath().empty());
    EXPECT_EQ(view_->GetCaption(), CString("翎川行情分析系统"));
    EXPECT_EQ(Current(), 3);

    // The market level: two columns of ten rows, its flags from the header.
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP);
    // Three steps up from index 3 have reached entry 0, which is opened here. Its 19 items fit the
    // 20 cells of two columns by ten rows.
    EXPECT_EQ(Key(VK_RETURN), 1);
    EXPECT_EQ(view_->GetList()->GetItemCount(), 19);
    EXPECT_EQ(view_->GetList()->ColumnCount(), 2);
    EXPECT_EQ(view_->GetList()->RowCount(), 10);
    EXPECT_EQ(view_->GetList()->GetStyle() & 0xFF00, 0xF100u);
    EXPECT_EQ(view_->GetList()->GetItemText(0), CString("　１．上证１８０指数"));
}

TEST_F(MenuPageTest, ActionsOpenTheirPagesAfterAStockIsPicked) {
    CViewCutPage* chart = OpenChartPage();
    ASSERT_NE(chart, nullptr);
    frametest::RecordingOfflineTarget offline;
    EXPECT_EQ(CViewMenuPage::OpenMenuAction("96;48"), 1);
    // Time is moved on and messages are pumped before the check, so that a request that waits for
    // either can reach the recording target.
    plat::Clock::Advance(1000);
    Pump();
    EXPECT_FALSE(offline.handed.empty()) << "the page asks for its stock's data";
    EXPECT_EQ(Picks().modes, std::vector<WORD>{0x0800});
    EXPECT_EQ(chart->CKxView::GetPageInfo()->pageWord & 0xFFFF, 96u);
    EXPECT_EQ(chart->CKxView::GetPageInfo()->secondWord & 0xFF, 48u);
    EXPECT_EQ(chart->CKxView::GetPageInfo()->stockCode.CodeView(), "600000");

    // The comprehensive ranking ('J') goes to the multi-chart page, the
    // other rankings to the report.
    std::unique_ptr<CKxMultiDocTemplate> multiTemplate;
    std::unique_ptr<CKxMultiDocTemplate> reportTemplate;
    CLinkedPageFrame* multi = viewtest::OpenRegisteredPage("CViewMulti", kPageTypeMulti, &multiTemplate);
    CLinkedPageFrame* report = viewtest::OpenRegisteredPage("CViewCutPage", kPageTypeReport, &reportTemplate);
    ASSERT_TRUE(multi && report);
    // Returns a copy of the record as it is at the time of the call, so it is called again after
    // each action.
    const auto recordOf = [](CLinkedPageFrame* frame) {
        return *ViewOfPage(PageOfWindow(frame->GetActiveView()))->CKxView::GetPageInfo();
    };
    EXPECT_EQ(CViewMenuPage::OpenMenuAction("272;74"), 1);
    EXPECT_EQ(recordOf(multi).pageWord, 272u);
    // 74 is 0x4A, and the record carries it with 0x100 added, giving 0x14A; likewise 64 becomes
    // 0x140 below.
    EXPECT_EQ(recordOf(multi).secondWord, 0x14Au);
    EXPECT_EQ(CViewMenuPage::OpenMenuAction("272;64"), 1);
    EXPECT_EQ(recordOf(report).secondWord, 0x140u);
    EXPECT_EQ(recordOf(report).stockCode.marketType, 0x1101);
    // "报价分析" lists (114) open their report as 130 does.
    EXPECT_EQ(CViewMenuPage::OpenMenuAction("114;256"), 1);
    EXPECT_EQ(recordOf(report).pageWord, 130u);
    // The 256 of the action is 0x100, stored here together with 0x8000.
    EXPECT_EQ(recordOf(report).secondWord, 0x8100u);
    // The log holds the whole test so far: one request with 0x0800 for "96;48", then one with
    // 0x1000 for each of the three list actions.
    EXPECT_EQ(Picks().modes, (std::vector<WORD>{0x0800, 0x1000, 0x1000, 0x1000}));
    // These two frames are unknown to TearDown and their templates are locals, so they are
    // destroyed before the test returns.
    multi->DestroyWindow();
    report->DestroyWindow();

    // A cancelled picker, an empty action and unknown types open nothing.
    Picks().cancel = true;
    // Zero serves as a marker: the first action left 96 in the low word, so a record written to
    // this page by the calls below would show in the last check.
    chart->CKxView::GetPageInfo()->pageWord = 0;
    EXPECT_EQ(CViewMenuPage::OpenMenuAction("36;5"), 0);
    EXPECT_EQ(CViewMenuPage::OpenMenuAction(""), 0);
    EXPECT_EQ(CViewMenuPage::OpenMenuAction("114;768"), 0);
    EXPECT_EQ(CViewMenuPage::OpenMenuAction("77;1"), 0);
    EXPECT_EQ(CViewMenuPage::OpenMenuAction("80"), 0);
    EXPECT_EQ(chart->CKxView::GetPageInfo()->pageWord, 0u);
}

}  // namespace
}  // namespace menupagetest
