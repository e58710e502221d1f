/*
 * Runs page links through an HTML view and checks which record arrives at which page. A recording
 * picker logs what it was asked and gives a set answer, and recording views, made active on a
 * system page by OpenPage, log the records they receive. Tests open the target page, run links and
 * then compare the two logs. The picker is installed as a plain function pointer, so its log and
 * answer are globals that SetUp resets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "formula/ViewParamBlock.h"
#include "info/CKxHtmlView.h"
#include "info/PageLinkPickerApi.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CView.h"
#include "platform/base/CRect.h"
#include "platform/win/WinStyles.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/PageEntry.h"
#include "shell/PageFrameApi.h"
#include "shell/PageRecordView.h"
#include "shell/PageTypeApi.h"
#include "tests/comm/MarketFixture.h"
#include "tests/info/HtmlPageFixture.h"
#include "info/InfoServices.h"

namespace infotest {
namespace {

// What a page view was asked to open: page word, option word, market
// type, code and text.
struct Opened {
    std::uint32_t page;
    std::uint32_t option;
    WORD market;
    std::string code;
    std::string text;
    // The logs are compared as whole vectors, and a field added to the struct joins the comparison
    // by itself.
    friend bool operator==(const Opened&, const Opened&) = default;
};

// Copies the fields out, so a log entry keeps the values of the moment of the call even if the
// record changes afterwards.
Opened OpenedOf(const ViewParamBlock& record) {
    return {record.pageWord, record.secondWord, record.stockCode.marketType, record.stockCode.GetCode().str(),
            record.GetText().str()};
}

// gtest finds this through the argument's namespace, so it must stay beside Opened. Option and
// market print in hexadecimal: page 130, option 0x8002, market 0x1101 starts with "130 8002 1101".
void PrintTo(const Opened& o, std::ostream* os) {
    *os << o.page << " " << std::hex << o.option << " " << o.market << std::dec << " " << o.code << " " << o.text;
}

class InnerRecordView : public PageRecordView {
public:
    void OpenPageRecord(const ViewParamBlock& record) override { opened.push_back(OpenedOf(record)); }
    std::vector<Opened> opened;
};

// A page view that notes the records it opens; the multi-stock page's
// has an inner view.
class RecordingRecordView : public CView, public PageRecordView {
public:
    void OnDraw(CDC*) override {}
    void OpenPageRecord(const ViewParamBlock& record) override { opened.push_back(OpenedOf(record)); }
    PageRecordView* GetInnerView() override { return inner; }

    std::vector<Opened> opened;
    // Borrowed: the test that sets it must keep the inner view alive while links run.
    PageRecordView* inner = nullptr;
};

// What the test's picker was asked (mode, option word, market type), and
// its answer; a stock it picks goes into the record.
std::vector<std::vector<std::uint32_t>> g_pickerCalls;
BOOL g_pickerAnswer = TRUE;

BOOL RecordingPicker(CWnd*, WORD mode, ViewParamBlock& record) {
    // Logged before the code is filled in, so the log holds the record as the view prepared it.
    g_pickerCalls.push_back({mode, record.secondWord, record.stockCode.marketType});
    // The code is written even when the answer is FALSE, so a refused pick still hands back a
    // changed record.
    if (mode == kPageLinkPickStock) record.stockCode.SetCode("600000");
    return g_pickerAnswer;
}

class PageLinkTest : public HtmlPageTest {
protected:
    void SetUp() override {
        HtmlPageTest::SetUp();
        g_pickerCalls.clear();
        g_pickerAnswer = TRUE;
        GetInfoServices().pageLinkPicker = &RecordingPicker;
        app_->m_pDocManager = new CKxDocManager;
        view_ = new CKxHtmlView;
        // If this fails, gtest skips the test body, so tests use view_ unchecked.
        ASSERT_TRUE(view_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame_, 10));
    }
    void TearDown() override {
        // The service pointer outlives the fixture; clearing it keeps later tests from reaching
        // this picker.
        GetInfoServices().pageLinkPicker = nullptr;
        DestroyAllMarketTables();
        HtmlPageTest::TearDown();
    }

    // The system page of the type, open with a recording page view.
    RecordingRecordView* OpenPage(int pageType) {
        auto* view = new RecordingRecordView;
        OpenSystemPage(pageType, view)->activePageView = view;
        return view;
    }

    CKxHtmlView* view_ = nullptr;
};

TEST_F(PageLinkTest, StockLinksPickAStockAndOpenTheQuotePage) {
    RecordingRecordView* quote = OpenPage(kPageTypeQuote);
    EXPECT_TRUE(view_->RunPageLink("36"));
    // 65537 is 0x10001; the picker and the page both see option 1, while the plain 36 above gets
    // 0x30.
    EXPECT_TRUE(view_->RunPageLink("105;65537"));
    EXPECT_EQ(g_pickerCalls, (std::vector<std::vector<std::uint32_t>>{{0x800, 0x30, 0}, {0x800, 1, 0}}));
    EXPECT_EQ(quote->opened, (std::vector<Opened>{{36, 0x30, 0, "600000", ""}, {105, 1, 0, "600000", ""}}));
    EXPECT_EQ(OpenedOf(view_->m_LastPageInfo), quote->opened.back());
    // An option of its own needs no picker.
    EXPECT_TRUE(view_->RunPageLink("80;5"));
    EXPECT_EQ(quote->opened.back(), (Opened{80, 5, 0, "", ""}));
    EXPECT_EQ(g_pickerCalls.size(), 2u);
}

TEST_F(PageLinkTest, CategoryLinksOpenTheReportPageOrTheMultiStockPagesInnerView) {
    RecordingRecordView* report = OpenPage(kPageTypeReport);
    EXPECT_TRUE(view_->RunPageLink("130;2"));
    EXPECT_TRUE(view_->RunPageLink("272"));
    // The given option 2 arrives as 0x8002; 272 without an option gets 0x140.
    EXPECT_EQ(report->opened, (std::vector<Opened>{{130, 0x8002, 0x1101, "", ""}, {272, 0x140, 0x1101, "", ""}}));
    // Without the multi-stock page the links that need it fail.
    EXPECT_FALSE(view_->RunPageLink("256"));
    EXPECT_FALSE(view_->RunPageLink("272;74"));
    InnerRecordView inner;
    // The same link that failed above now succeeds, since the page exists and has an inner view.
    OpenPage(kPageTypeMulti)->inner = &inner;
    EXPECT_TRUE(view_->RunPageLink("272;74"));
    EXPECT_TRUE(view_->RunPageLink("256"));
    // 74 is 0x4A and arrives as 0x14A. The option also changes the target: plain 272 went to the
    // report page, 272;74 goes to the inner view.
    EXPECT_EQ(inner.opened, (std::vector<Opened>{{272, 0x14A, 0x1101, "", ""}, {256, 0x8100, 0x1101, "", ""}}));
    // Mode 0x1000 is not the stock-picking mode, so the picker writes no code and the records
    // above have an empty one.
    EXPECT_EQ(g_pickerCalls[0], (std::vector<std::uint32_t>{0x1000, 0x8002, 0x1101}));
}

TEST_F(PageLinkTest, LinksThatPickNothingOrFindNoPageOpenNothing) {
    RecordingRecordView* quote = OpenPage(kPageTypeQuote);
    g_pickerAnswer = FALSE;
    EXPECT_FALSE(view_->RunPageLink("36"));
    EXPECT_FALSE(view_->RunPageLink("80"));
    EXPECT_FALSE(view_->RunPageLink("999"));
    EXPECT_FALSE(view_->RunPageLink(""));
    EXPECT_TRUE(quote->opened.empty());
    EXPECT_EQ(view_->m_LastPageInfo.pageWord, 0u);
    SetLastPageFrame(nullptr);
    g_pickerAnswer = TRUE;
    EXPECT_FALSE(view_->RunPageLink("36"));
    // Of the five links just the first 36 got as far as the picker. The last one fails before
    // asking, although the picker would now agree.
    EXPECT_TRUE(g_pickerCalls.size() == 1u);
}

TEST_F(PageLinkTest, IndexCodesOpenTheirSpecialIndex) {
    RecordingRecordView* quote = OpenPage(kPageTypeQuote);
    commtest::MarketBuilder(0x1100).SubMarket("上证指数", 0, {{"1A0001", "上证指数"}}).Register();
    EXPECT_TRUE(view_->RunPageLink("17"));
    EXPECT_FALSE(view_->RunPageLink("16"));  // its index is not in the market
    // Guards the indexing below, and shows that the failed link 16 opened nothing.
    ASSERT_EQ(quote->opened.size(), 1u);
    EXPECT_EQ(quote->opened[0].page, 17u);
    EXPECT_EQ(quote->opened[0].code, "1A0001");
}

TEST_F(PageLinkTest, AReportLinkOpensTheReportOfItsHexadecimalMarketWithItsText) {
    RecordingRecordView* report = OpenPage(kPageTypeReport);
    // The third part is read as hexadecimal, so 1A is market 26. The command name matches in
    // either case, and a fourth part becomes the text, which turns option 0x8100 into 0x8300.
    EXPECT_EQ(CKxHtmlView::RunLinkCommand("a&report&1A"), 1);
    EXPECT_EQ(CKxHtmlView::RunLinkCommand("a&REPORT&1101&沪市"), 1);
    EXPECT_EQ(report->opened, (std::vector<Opened>{{0x82, 0x8100, 0x1A, "", ""}, {0x82, 0x8300, 0x1101, "", "沪市"}}));
}

}  // namespace
}  // namespace infotest
