/*
 * Drives the thin page views of the chart program (report, quote, compare, detail and a few more)
 * through their real frames and checks what they pass on. Probe objects stand in for a view's
 * table window, grid and chart objects and write what reaches them into one shared text log, which
 * a test clears, triggers and compares with expected lines. The fixture opens a page frame from
 * its view class name and page type, and destroys it afterwards. Profile settings, market tables,
 * the typed keyboard text and a hand-driven clock are prepared before the view call that reads
 * them, so the order of steps inside a test matters.
 */
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/core/CFigureGroup.h"
#include "chart/core/CKxDrawObj.h"
#include "chart/core/IndicatorGroupEntry.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/figure/CCutPageBox.h"
#include "chart/special/CCutGannAnalysis.h"
#include "chart/special/CDrawGannBase.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/StockLookup.h"
#include "formula/CExpression.h"
#include "formula/CommonIndicatorList.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "frame/FrameServices.h"
#include "frame/KeyboardSpiritText.h"
#include "frame/OpenPages.h"
#include "frame/StockAnswerApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/MessageApi.h"
#include "shell/CSuperTitle.h"
#include "platform/base/CRect.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"
#include "shell/PageTypeApi.h"
#include "tests/formula/SystemFormulaScope.h"
#include "tests/shell/ShellFiles.h"
#include "tests/shell/TickerFixture.h"
#include "tests/views/PageFrameFixture.h"
#include "tests/support/PacketHeaders.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCompare.h"
#include "views/CViewDetail.h"
#include "views/CViewGraphAnalyse.h"
#include "views/CViewQuote.h"
#include "views/CViewReport.h"
#include "views/CViewReportAnalysis.h"
#include "views/CViewXKxSmall.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"
#include "views/CoolTabNotify.h"

namespace {

// What reached the table window, its grid or the view's chart objects.
std::vector<std::string>& ContentLog() {
    // One log is shared by the probes and the window procedures below, so the order of its lines
    // is the order of the calls across different objects. It outlives a single test, which is why
    // the fixture empties it in SetUp.
    static std::vector<std::string> log;
    return log;
}

// The active grid of a table window: it notes the keys and messages.
class ProbeGrid : public CWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The low word of lParam is the repeat count of a key message. It is logged beside the key
        // so that a test can tell how the key was sent as well as which one arrived. Returning 0
        // ends the key here, and the base window never sees it.
        if (message == WM_KEYDOWN) {
            ContentLog().push_back("grid key " + std::to_string(wParam) + " " + std::to_string(LOWORD(lParam)));
            return 0;
        }
        // The answer is the input plus one, so 41 comes back as 42. A plain 0, as a view gives
        // when nobody takes the message, can't be mistaken for it.
        if (message == WM_APP || message == CSuperTitle::kParentCommand) return static_cast<LRESULT>(wParam + 1);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A table window that logs the calls a view makes on it instead of loading pages. Tests keep it on
// the stack, so they take it out of the view with SetTableWindow(nullptr) before it goes out of
// scope; the frame and its view live on until TearDown.
class ProbeTable : public CPageTableWnd {
public:
    PageInfo* GetActiveGridStock() override { return &gridRecord; }
    void RecalcLayout(const RECT&) override { ContentLog().push_back("layout"); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Answers title commands itself with the input plus one, so 7 gives 8. Other messages,
        // WM_APP among them, take the ordinary path through the base class.
        if (message == CSuperTitle::kParentCommand) return static_cast<LRESULT>(wParam + 1);
        return CPageTableWnd::WindowProc(message, wParam, lParam);
    }

    // Handed out by address as the active grid's record. A test fills it to see which parts of a
    // page record a view takes from the grid and which from the stock it was given.
    PageInfo gridRecord;

    // The table window has to exist first because it is the parent of the grid. FALSE means that
    // one of the two could not be created, and callers assert on it before they give the table to
    // a view.
    BOOL Make(CWnd* view) {
        if (!CreateTable(PageInfo(), CRect(0, 0, 100, 100), view, kTableWindowId)) return FALSE;
        return grid_.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), this, 1);
    }
    CWnd* GetActiveGrid() override { return &grid_; }
    int OpenTablePage(const PageInfo& page, int pageId, BOOL refresh) override {
        // The text stands in brackets so that an empty one still shows. With an empty code the
        // line has two spaces in a row, as in "open 130 []  0 0", and expected strings must match
        // that exactly.
        ContentLog().push_back("open " + std::to_string(page.pageWord) + " [" + page.GetText().GetString() + "] " +
                               page.CodeText().GetString() + " " +
                               std::to_string(pageId) + " " + std::to_string(refresh));
        return 1;
    }
    void RefreshTable(int first, int last, BOOL request, int) override {
        ContentLog().push_back("refresh " + std::to_string(first) + " " + std::to_string(last) + " " +
                               std::to_string(request));
    }
    CString GetTableTitle() override { return "沪深A股"; }

private:
    ProbeGrid grid_;
};

// A chart object of the view: the base key handler offers it the keys,
// and the view hands it stock records that changed.
class KeyProbe : public CKxDrawObj {
public:
    int OnCursorKey(UINT key, int, int, CKxView*) override {
        ContentLog().push_back("base key " + std::to_string(key));
        return 1;
    }
    int UpdateStockInfo(const CStockInfo* record) override {
        // A null record is logged as "record " with nothing after it, so an unexpected null makes
        // the comparison fail instead of crashing the probe.
        ContentLog().push_back("record " + std::string(record ? record->code.CodeView() : ""));
        return 1;
    }
};

// Notes the keys a page sends itself, then lets the page have them.
WNDPROC g_pageProc = nullptr;
// Installed over a page window by SetWindowLongPtr, whose return value must be stored in
// g_pageProc, since every message is forwarded to it. The key is logged before the page acts on
// it, so whatever the page does in response comes later in the log.
LRESULT PageKeySpy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) ContentLog().push_back("page key " + std::to_string(wParam));
    return CallWindowProc(g_pageProc, hwnd, message, wParam, lParam);
}

// Fixture for the page tests. It keeps the one frame it has to clean up, the template behind that
// frame and a chart object that can be added to a view. A test that destroys the frame itself must
// set frame_ to null or open another page, otherwise TearDown destroys it a second time.
class ThinViewsTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        // ASSERT failures in the base SetUp only leave that function, so the check is needed to
        // stop here as well.
        if (HasFatalFailure()) return;
        ContentLog().clear();
        // The typed text is global state that the key handlers read. It is emptied before and
        // after a test so that digits left by one test can't turn a later Return key into a page
        // choice.
        SetKeyboardSpiritText("");
    }
    void TearDown() override {
        // The frame goes before the base class takes the application down, and before template_ is
        // destroyed with the fixture.
        if (frame_) frame_->DestroyWindow();
        SetKeyboardSpiritText("");
        PageAppTest::TearDown();
    }
    // The page of the type opened by its template; its view.
    template <class View>
    View* OpenPage(const char* viewClass, int pageType) {
        // Overwrites frame_ and passes template_ to be filled, so an earlier frame must already be
        // destroyed. The result is null both when no frame opens and when its active view is of
        // another class, and a single ASSERT_NE in the test covers both cases.
        frame_ = viewtest::OpenRegisteredPage(viewClass, pageType, &template_);
        return frame_ ? dynamic_cast<View*>(frame_->GetActiveView()) : nullptr;
    }
    // The view is given the address of a fixture member, not an object of its own. Tests take it
    // out with RemoveObject while the view still exists.
    void ProbeKeys(CKxView* view) { view->AddObject(&keys_); }

    std::unique_ptr<CKxMultiDocTemplate> template_;
    CLinkedPageFrame* frame_ = nullptr;
    KeyProbe keys_;
};

TEST_F(ThinViewsTest, TheReportPageSendsTheTypedFunctionKeysToItsGrid) {
    auto* view = OpenPage<CViewReport>("CViewReport", kPageTypeReport);
    ASSERT_NE(view, nullptr);
    ProbeTable table;
    ASSERT_TRUE(table.Make(view));
    // The table has to be set before keys are sent, because the function keys are passed on to its
    // active grid.
    view->SetTableWindow(&table);
    ProbeKeys(view);
    struct Case {
        const char* typed;
        UINT key;
        std::vector<std::string> log;
    };
    // Two typed digits and Return stand for a function key whose code is 111 plus the number: "01"
    // gives 112 (VK_F1), "03" gives 114 and "06" gives 117. "07" and "08" leave the log empty, so
    // neither the grid nor the chart objects get a key. "8" has a single digit and counts as no
    // choice, and "03" followed by Down is just the Down key, 40.
    const Case cases[] = {
        {"01", VK_RETURN, {"grid key 112 4096"}},
        {"03", VK_RETURN, {"grid key 114 4096"}},
        {"06", VK_RETURN, {"grid key 117 4096"}},
        {"07", VK_RETURN, {}},
        {"08", VK_RETURN, {}},
        // The base handler carries the other choices out; what names
        // no page goes on to the chart objects.
        {"00", VK_RETURN, {"base key 13"}},
        {"99", VK_RETURN, {"base key 13"}},
        {"8", VK_RETURN, {"base key 13"}},
        {"03", VK_DOWN, {"base key 40"}},
    };
    for (const Case& c : cases) {
        ContentLog().clear();
        SetKeyboardSpiritText(c.typed);
        // The low word marks the key as coming from the keyboard spirit instead of a real
        // keyboard. The grid has to receive a 4096 in the same place, as the expected lines show.
        view->SendMessage(WM_KEYDOWN, c.key, MAKELPARAM(kSpiritKeyRepeat, 0));
        EXPECT_EQ(ContentLog(), c.log) << c.typed << " " << c.key;
    }
    // A key typed on the page itself never reaches the grid.
    ContentLog().clear();
    SetKeyboardSpiritText("99");
    view->SendMessage(WM_KEYDOWN, VK_RETURN, MAKELPARAM(1, 0));
    EXPECT_EQ(ContentLog(), std::vector<std::string>{"base key 13"});
    view->RemoveObject(&keys_);
    // The table is a local and dies at the end of this body, while the view lives until TearDown.
    // Without this line the view would be left with a pointer to a destroyed window.
    view->SetTableWindow(nullptr);
}

// A key pressed while the frame's data box has the focus goes to the
// page's active view, as though typed there.
TEST_F(ThinViewsTest, KeysPressedInTheDataBoxReachTheActivePage) {
    auto* view = OpenPage<CViewReport>("CViewReport", kPageTypeReport);
    ASSERT_NE(view, nullptr);
    ProbeKeys(view);
    // The frame gets its data box through this factory, so it must be in place before GetDataBox
    // is called. The services are global; the last line of the test puts back the value a fresh
    // FrameServices has.
    GetFrameServices().makeDataBox = &CCutPageBox::MakeFrameBox;
    CWnd* box = frame_->GetDataBox();
    ASSERT_NE(box, nullptr);
    box->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    // A system key, as sent while Alt is held, must arrive in the same way as a plain one: VK_LEFT
    // is logged as 37 and VK_DOWN as 40.
    box->SendMessage(WM_SYSKEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(ContentLog(), (std::vector<std::string>{"base key 37", "base key 40"}));
    EXPECT_EQ(frame_->GetActiveView(), view);
    view->RemoveObject(&keys_);
    GetFrameServices().makeDataBox = FrameServices().makeDataBox;
}

// A stock picked in the keyboard spirit: one of another market class is
// left to the frame (0x1000); the report also takes every page picked.
TEST_F(ThinViewsTest, TheQuoteAndReportPagesLeaveAStockOfAnotherClassToTheFrame) {
    // The class of a market is its top four bits. 0x1201 & 0xF000 is 0x1000, the class of the
    // stock the report shows, while 0x2100 gives 0x2000 and so counts as another class.
    CStockInfo share;
    share.code.marketType = 0x1201;
    share.code.SetCode("000002");
    CStockInfo future;
    future.code.marketType = 0x2100;
    future.code.SetCode("IF01");
    auto* report = OpenPage<CViewReport>("CViewReport", kPageTypeReport);
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->GetCurrentStockInfo(), nullptr);
    // The cases below mean something only if the page starts on a stock of class 0x1000, so this
    // is asserted first.
    ASSERT_EQ(report->GetCurrentStockInfo()->code.marketType & 0xF000, 0x1000);
    EXPECT_EQ(report->OnSpiritStock(CViewCutPage::kSpiritStockKind, &future), CViewCutPage::kSpiritStockKind);
    EXPECT_NE(report->OnSpiritStock(CViewCutPage::kSpiritStockKind, &share), CViewCutPage::kSpiritStockKind);
    EXPECT_NE(report->OnSpiritStock(CViewReport::kSpiritPageKind, &future), CViewCutPage::kSpiritStockKind);
    // A kind the page doesn't know and a null stock both answer 0, which differs from
    // kSpiritStockKind, the answer that leaves the stock to the frame.
    EXPECT_EQ(report->OnSpiritStock(0x1002, &share), 0);
    EXPECT_EQ(report->OnSpiritStock(CViewCutPage::kSpiritStockKind, nullptr), 0);
    // The next OpenPage overwrites frame_, and TearDown would then know only the second frame, so
    // the first one is closed here.
    frame_->DestroyWindow();

    auto* quote = OpenPage<CViewQuote>("CViewQuote", kPageTypeQuote);
    ASSERT_NE(quote, nullptr);
    ASSERT_NE(quote->GetCurrentStockInfo(), nullptr);
    EXPECT_EQ(quote->OnSpiritStock(CViewCutPage::kSpiritStockKind, &future), CViewCutPage::kSpiritStockKind);
    EXPECT_NE(quote->OnSpiritStock(CViewCutPage::kSpiritStockKind, &share), CViewCutPage::kSpiritStockKind);
    // Unlike the report, the quote page doesn't handle the page kind and answers 0, even for a
    // share of its own class.
    EXPECT_EQ(quote->OnSpiritStock(CViewReport::kSpiritPageKind, &share), 0);
    frame_->DestroyWindow();
    frame_ = nullptr;
}

TEST_F(ThinViewsTest, TheReportPageHandsItsContentToTheTableWindow) {
    auto* view = OpenPage<CViewReport>("CViewReport", kPageTypeReport);
    ASSERT_NE(view, nullptr);
    // Without a table window nothing takes the content's messages.
    EXPECT_EQ(view->SendToContent(WM_APP, 41, 0), 0);
    // With no table window to ask, the title is a single space and not an empty string.
    EXPECT_EQ(view->GetViewTitle(), " ");
    EXPECT_TRUE(view->IsTablePage());

    ProbeTable table;
    ASSERT_TRUE(table.Make(view));
    view->SetTableWindow(&table);
    // 42 is 41 plus one, the probe grid's answer, so the message went through to the active grid
    // and its result came back to the caller.
    EXPECT_EQ(view->SendToContent(WM_APP, 41, 0), 42);
    EXPECT_EQ(view->GetViewTitle(), "沪深A股");
    view->SetContentFocus();
    EXPECT_EQ(CWnd::GetFocus(), table.GetActiveGrid());

    // The quote report drops the record's block name.
    view->GetPageInfo()->SetText("自选股");
    EXPECT_EQ(view->ShowQuoteReport(CViewReport::kShowInTable), 0);
    // The empty brackets show that the block name set just before did not reach the table. The
    // page is opened first and then refreshed with -1 and -1 as its range and the request flag on.
    EXPECT_EQ(ContentLog(), (std::vector<std::string>{"open 130 []  0 0", "refresh -1 -1 1"}));
    view->SetTableWindow(nullptr);
}

TEST_F(ThinViewsTest, ReportCommandsOpenTheirMarketsBlocksAndRankingsInTheReport) {
    auto* view = OpenPage<CViewReport>("CViewReport", kPageTypeReport);
    ASSERT_NE(view, nullptr);
    // Reads the record anew at each call, so the same lambda shows the state after every command.
    // The numbers are decimal: 33024 is 0x8100, and market 4353 is 0x1101.
    const auto shown = [view] {
        const PageInfo& page = *view->CKxBaseView::GetPageInfo();
        return std::to_string(page.pageWord) + " " + std::to_string(page.secondWord) + " " +
               std::to_string(page.stockCode.marketType);
    };
    // The start page's command, through the frame as the start page runs it.
    frame_->RunPageCommand(26203);
    EXPECT_EQ(shown(), "130 33024 4353");
    frame_->ShowReportCategory(0x1200);
    EXPECT_EQ(shown(), "130 33024 4608");
    struct Case {
        UINT command;
        int answer;
        const char* shown;
    };
    // The order of the cases matters, because nothing resets the record between them. The last two
    // commands answer 0 and must leave what the ranking 27294 set, "272 320 4354". Market 65535 is
    // 0xFFFF, and 4610 is 0x1202.
    const Case cases[] = {
        {26213, 1, "130 33024 4610"},  // a Shenzhen market
        {26221, 1, "130 33024 65535"},  // every market
        {26230, 1, "131 35584 4353"},  // the second quote table
        {27294, 1, "272 320 4354"},     // a ranking of a market
        {27283, 0, "272 320 4354"},     // nothing
        {27300, 0, "272 320 4354"},     // no such command
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view->OnBlockCommand(c.command), c.answer) << c.command;
        EXPECT_EQ(shown(), c.shown) << c.command;
    }
}

TEST_F(ThinViewsTest, PagesOpenByNameAndForAStock) {
    auto* view = OpenPage<CViewReport>("CViewReport", kPageTypeReport);
    ASSERT_NE(view, nullptr);
    std::vector<CString> boxes;
    // Notes the text of message boxes and answers every modal request with Cancel, so a box opened
    // by a failed page can't hold up the test.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) boxes.push_back(request.text);
        return IDCANCEL;
    });
    // An empty name means the current page, so the frame returns itself. Of the two failing calls
    // below, only the one with TRUE may show a box, which is why exactly one text is expected
    // after both.
    EXPECT_EQ(frame_->OpenPageForStock("", nullptr), frame_);
    EXPECT_EQ(frame_->OpenPageForStock("不存在", nullptr), nullptr);
    EXPECT_EQ(frame_->OpenPage("不存在", TRUE), nullptr);
    EXPECT_EQ(boxes, (std::vector<CString>{" 抱歉！ \"不存在\" 页面不存在或已经损坏,请重新建立。"}));

    // A registered page opens and is filed under its name; a page file that
    // cannot be read takes its entry with it.
    const CString settings = shelltest::SelfDirFile(kPageSettingsFile);
    // Both names get an entry in the settings, but only the first also gets a page file. An empty
    // file is enough for the page to open, while the second name fails for want of a file and
    // loses its entry, so that ReadEntry then finds nothing.
    WritePrivateProfileString("个股二", "页面ID", std::to_string(kPageTypeSplit).c_str(), settings);
    shelltest::WriteTextFile(shelltest::SelfDirFile("个股二.qte"), "");
    WritePrivateProfileString("坏页", "页面ID", std::to_string(kPageTypeSplit).c_str(), settings);
    PageFrame* opened = frame_->OpenPageForStock("个股二", nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetPageEntry().name, "个股二");
    EXPECT_EQ(FindFiledPage("个股二"), opened);
    EXPECT_EQ(frame_->OpenPage("坏页", FALSE), nullptr);
    PageEntry entry;
    EXPECT_EQ(GetPageRegistry()->ReadEntry("坏页", &entry), 0);
    // This is a second frame that the fixture doesn't know, so TearDown would not close it.
    opened->GetFrameWnd()->DestroyWindow();
}

TEST_F(ThinViewsTest, AStockShownInAPageTakesThePageTypeItsPageAllows) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1100, "999999", "指数", 0}, {0x1101, "600000", "甲", 0}});
    auto* view = OpenPage<CViewQuote>("CViewQuote", kPageTypeQuote);
    ASSERT_NE(view, nullptr);
    CStockInfo* index = FindStock("999999", 0x1100, kFindByCode, FALSE);
    CStockInfo* stock = FindStock("600000", 0x1101, kFindByCode, FALSE);
    ASSERT_NE(index, nullptr);
    ASSERT_NE(stock, nullptr);
    struct Case {
        std::uint32_t type;
        WORD keep;
        CStockInfo* shown;
        std::string page;
    };
    // Each row gives the page type before, the keep flag, the stock shown, and the resulting type,
    // low byte of the second word and code. A kept page also keeps its old code 000000. For
    // example, type 96 with the index and keep 0 becomes type 40 with 48 in the low byte and code
    // 999999, while with keep 1 the record stays "96 1 000000".
    const Case cases[] = {
        {105, 0, stock, "105 1 600000"},   // a K-line takes any stock
        {96, 1, index, "96 1 000000"},     // kept: a stock trend takes no index
        {96, 0, index, "40 48 999999"},    // else it becomes the index's trend
        {20, 1, stock, "20 1 000000"},     // kept: an index trend takes no stock
        {20, 0, stock, "96 48 600000"},
        {161, 1, stock, "161 1 000000"},
        {0, 0, stock, "96 48 600000"},
        {80, 0, stock, "96 48 600000"},    // any other page becomes a trend
    };
    for (const Case& c : cases) {
        // A new record for every row, since the previous row may have changed the type, the second
        // word and the code. The second word starts at 1 so that a change to 48 can be seen.
        PageInfo record;
        record.pageWord = c.type;
        record.secondWord = 1;
        record.stockCode.SetCode("000000");
        view->SetPageInfo(record);
        // The keep flag travels in the high word of the second argument. The answer is 1 even
        // where the page was kept and the stock not taken; only a null stock answers 0.
        EXPECT_EQ(view->ShowStock(c.shown, MAKELONG(0, c.keep)), 1);
        const PageInfo& page = *view->CKxBaseView::GetPageInfo();
        EXPECT_EQ(std::to_string(page.pageWord) + " " + std::to_string(page.secondWord & 0xFF) + " " +
                      page.CodeText().GetString(),
                  c.page)
            << c.type << " " << c.keep;
    }
    EXPECT_EQ(view->ShowStock(nullptr, 0), 0);
    DestroyAllMarketTables();
}

TEST_F(ThinViewsTest, F5WithoutTheSystemPageFileSaysSoAndSwitchesNothing) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1101, "600000", "甲", 0}});
    auto* view = OpenPage<CViewQuote>("CViewQuote", kPageTypeQuote);
    ASSERT_NE(view, nullptr);
    PageInfo record;
    record.pageWord = 105;
    record.stockCode = FindStock("600000", 0x1101, kFindByCode, FALSE)->code;
    view->SetPageInfo(record);
    std::vector<CString> boxes;
    // The hook must be in place before the command is sent, because the command reports its
    // failure in message boxes.
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) boxes.push_back(request.text);
        return IDCANCEL;
    });
    view->SendMessage(WM_COMMAND, 30012, 0);
    // Two boxes come one after the other: first the general notice that the page can't be opened,
    // then one that names the missing page file. The comparison fixes both their order and their
    // number.
    EXPECT_EQ(boxes, (std::vector<CString>{" 抱歉！ \"股票技术\" 页面不存在或已经损坏,请重新建立。",
                                           "页面文件 [股票技术] 不存在,请重新建立！"}));
    DestroyAllMarketTables();
}

// Builds the page record most tests start from. Type, market and code are set and the rest keeps
// the PageInfo defaults; tests that depend on the second word set it themselves.
PageInfo Record(std::uint32_t type, WORD marketType = 0, const char* code = "") {
    PageInfo page;
    page.pageWord = type;
    page.stockCode.marketType = marketType;
    page.stockCode.SetCode(code);
    return page;
}

std::vector<std::string> TabTexts(CZelCoolTab* strip) {
    std::vector<std::string> texts;
    // A null strip gives an empty list, so a page without a strip fails the comparison instead of
    // crashing.
    for (int i = 0; strip != nullptr && i < strip->GetItemCount(); ++i) texts.push_back(strip->GetItemRecord(i)->text.GetString());
    return texts;
}

TEST_F(ThinViewsTest, TheQuotePageKeepsABottomStripPerPageTypeAndFillsItOnlyWhenItChanged) {
    formulatest::SystemFormulaScope formulas;
    auto* view = OpenPage<CViewQuote>("CViewQuote", kPageTypeQuote);
    ASSERT_NE(view, nullptr);
    // The strip is filled from this semicolon list, and an item for more choices follows the
    // listed names. The list has to be written before SetUpBottomTabs reads it.
    AfxGetApp()->WriteProfileString("日线分析", "底部技术指标列表", "KDJ;RSI");
    view->SetPageInfo(Record(105));
    EXPECT_EQ(view->SetUpBottomTabs(), 1);
    CZelCoolTab* kline = view->GetBottomTabStrip();
    ASSERT_NE(kline, nullptr);
    EXPECT_EQ(TabTexts(kline), (std::vector<std::string>{"KDJ", "RSI", "更多..."}));
    EXPECT_NE(kline->GetLinkedStrip(), nullptr);
    EXPECT_TRUE(kline->IsWindowVisible());

    // The same strip for the same market only loses its selection; the
    // first filling did not count as the last one.
    AfxGetApp()->WriteProfileString("日线分析", "底部技术指标列表", "MACD");
    // The market is unchanged, yet this second call still reads the list again, and MACD replaces
    // KDJ and RSI. From the third call on the tabs stay: the list then says KDJ, but the strip
    // keeps MACD.
    view->SetUpBottomTabs();
    EXPECT_EQ(TabTexts(kline), (std::vector<std::string>{"MACD", "更多..."}));
    // Selects a tab first, so that the -1 expected after the next call proves the selection was
    // cleared and was not simply never set.
    kline->SetCurSel(0, TRUE);
    AfxGetApp()->WriteProfileString("日线分析", "底部技术指标列表", "KDJ");
    view->SetUpBottomTabs();
    EXPECT_EQ(TabTexts(kline), (std::vector<std::string>{"MACD", "更多..."}));
    EXPECT_EQ(kline->GetCurSel(), -1);

    // The star field lists the markets in a strip of its own; the K-line
    // strip goes out of sight.
    view->SetPageInfo(Record(114));
    view->SetUpBottomTabs();
    CZelCoolTab* stars = view->GetBottomTabStrip();
    ASSERT_NE(stars, nullptr);
    EXPECT_NE(stars, kline);
    EXPECT_FALSE(stars->LeftItems().empty());
    EXPECT_FALSE(kline->IsWindowVisible());
    // A hidden strip must be disabled too, not just out of sight. The test keeps its pointer and
    // goes on asking it, so the strip is put away here and not destroyed.
    EXPECT_FALSE(kline->IsWindowEnabled());

    // A page without a strip hides them all.
    view->SetPageInfo(Record(130));
    EXPECT_EQ(view->SetUpBottomTabs(), 0);
    EXPECT_EQ(view->GetBottomTabStrip(), nullptr);
    EXPECT_FALSE(stars->IsWindowVisible());
}

// The intraday pages' strip offers their sub-figures, and a tab clicked
// shows its figure; the star field lists its markets and then, as the
// Gann page does, the stock's other pages (网上F10 only with online stock
// pages).
TEST_F(ThinViewsTest, TheIntradayStarFieldAndGannPagesHaveTheirCommandTabs) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1101, "600000", "甲", 0}});
    auto* view = OpenPage<CViewQuote>("CViewQuote", kPageTypeQuote);
    ASSERT_NE(view, nullptr);
    // The strip needs some width for its tabs, because the clicks further down aim at the centre
    // of their rectangles.
    view->MoveWindow(0, 0, 600, 400);
    const std::vector<std::string> figures{"分时走势", "量比指标", "买卖力道"};
    const std::vector<std::string> pages{"分时走势", "技术分析", "个股资料", "所属板块...", "备忘录...", "到板块..."};
    struct Case {
        std::uint32_t type;
        const std::vector<std::string>* tabs;
        bool markets;
    };
    // Types 96, 113 and 115 share the figure tabs, and 116 and 114 share the page tabs. Type 114
    // is the only one here that also has left items, which is where the markets are listed.
    for (const Case& c : {Case{96, &figures, false}, Case{113, &figures, false}, Case{115, &figures, false},
                          Case{116, &pages, false}, Case{114, &pages, true}}) {
        view->OpenPage(Record(c.type, 0x1101, "600000"), TRUE, TRUE, 0, 0, FALSE);
        CZelCoolTab* strip = view->GetBottomTabStrip();
        ASSERT_NE(strip, nullptr) << c.type;
        EXPECT_EQ(TabTexts(strip), *c.tabs) << c.type;
        EXPECT_EQ(!strip->LeftItems().empty(), c.markets) << c.type;
        EXPECT_TRUE(strip->IsWindowVisible()) << c.type;
    }

    // The loop ended on type 114, so the intraday page is opened again to have a trend region for
    // the clicks.
    view->OpenPage(Record(96, 0x1101, "600000"), TRUE, TRUE, 0, 0, FALSE);
    auto* trend = dynamic_cast<CCutStockTrend*>(view->GetCurrentRegion());
    ASSERT_NE(trend, nullptr);
    CZelCoolTab* strip = view->GetBottomTabStrip();
    ASSERT_NE(strip, nullptr);
    Pump();
    Click(strip->m_hWnd, strip->GetItemRecord(1)->rect.CenterPoint());
    // The modes don't follow the order of the tabs: the second tab gives 50 and the third 49.
    EXPECT_EQ(trend->GetMode(), 50) << "量比指标";
    Click(strip->m_hWnd, strip->GetItemRecord(2)->rect.CenterPoint());
    EXPECT_EQ(trend->GetMode(), 49) << "买卖力道";
}

// A common indicator chosen from the menu moves the strip's mark to its
// tab, or clears it when the strip has no tab for it.
TEST_F(ThinViewsTest, ACommonIndicatorChosenFromTheMenuMovesTheStripsMark) {
    formulatest::SystemFormulaScope formulas;
    auto* view = OpenPage<CViewQuote>("CViewQuote", kPageTypeQuote);
    ASSERT_NE(view, nullptr);
    AfxGetApp()->WriteProfileString("日线分析", "底部技术指标列表", "KDJ;MACD");
    view->SetPageInfo(Record(105));
    view->SetUpBottomTabs();
    CZelCoolTab* strip = view->GetBottomTabStrip();
    ASSERT_NE(strip, nullptr);
    AfxGetApp()->WriteProfileString("常用指标", "指标列表", "KDJ;MACD;RSI;");
    // The menu commands are counted from this list and not from the strip, so it must hold all
    // three names before a command is sent. RSI is in the list but has no tab.
    ASSERT_EQ(RestoreCommonIndicators(*GetPublicFormulaObjects().GetFormulaTable(0)), 3);
    // Starts on KDJ, so that the move to 1 and then to -1 can both be seen.
    strip->SetCurSel(0);
    constexpr UINT kFirstCommonIndicator = 28827;
    // The offset from the first command is the place in the common list: 28828 is its second
    // entry, MACD, which is tab 1 of the strip. 28829 is the third, RSI, and clears the mark.
    view->SendMessage(WM_COMMAND, kFirstCommonIndicator + 1, 0);
    EXPECT_EQ(strip->GetCurSel(), 1) << "MACD";
    view->SendMessage(WM_COMMAND, kFirstCommonIndicator + 2, 0);
    EXPECT_EQ(strip->GetCurSel(), -1) << "RSI has no tab";
    LoadIndicatorList(nullptr, 0, 0, 'd');
}

// The Gann page's tool takes the double click: on its title bar it asks
// for its parameters; the F10 page ignores the click.
TEST_F(ThinViewsTest, TheQuoteViewGivesTheGannPageItsDoubleClick) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1101, "600000", "甲", 0}});
    auto* view = OpenPage<CViewQuote>("CViewQuote", kPageTypeQuote);
    ASSERT_NE(view, nullptr);
    std::vector<UINT> dialogs;
    plat::ModalHook::Scope answers([&dialogs](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Only dialogs are noted and cancelled. For any other request an empty answer is returned,
        // which leaves it to its normal handling.
        if (request.kind != plat::ModalKind::Dialog) return std::nullopt;
        dialogs.push_back(request.templateId);
        return IDCANCEL;
    });
    PageInfo gann = Record(116, 0x1101, "600000");
    gann.secondWord = 'p';
    view->OpenPage(gann, TRUE, TRUE, 0, 0, FALSE);
    auto* region = dynamic_cast<CCutGannAnalysis*>(view->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    ASSERT_NE(region->GetTool(), nullptr);
    // Sets the tool's area by hand so that the point (30, 5), five pixels below its top edge, is
    // sure to lie on the title bar whatever size the window has.
    region->GetTool()->SetLayout(CRect(0, 0, 400, 300));
    view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(30, 5));
    EXPECT_EQ(dialogs, std::vector<UINT>{10144});

    view->OpenPage(Record(80), TRUE, TRUE, 0, 0, FALSE);
    view->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(30, 5));
    // The same click on the other page must add nothing, so the count stays at the one dialog
    // noted before.
    EXPECT_EQ(dialogs.size(), 1u);
}

// A quote page that notes the formula groups its strip hands the region.
class CStripQuoteView : public CViewQuote {
    DECLARE_DYNCREATE(CStripQuoteView)
public:
    // Reads data as a pointer to a vector of groups without checking the kind, so it fits only
    // tests where nothing else is sent to the region this way. A group is written as a bar, its
    // name and then its formulas, and a group without formulas shows just its name, as in " |空组".
    int NotifyActiveRegion(WPARAM kind, LPARAM data) override {
        std::string text = "groups " + std::to_string(kind);
        for (const IndicatorGroupEntry& group : *reinterpret_cast<const std::vector<IndicatorGroupEntry>*>(data)) {
            text += " |" + std::string(group.first.GetString());
            for (const CString& formula : group.further) text += " " + std::string(formula.GetString());
        }
        ContentLog().push_back(text);
        return 0;
    }
};
// The page is opened by the class name as a string, so the class needs runtime information from
// which an object can be created. The name passed to OpenPage must match it.
IMPLEMENT_DYNCREATE(CStripQuoteView, CViewQuote)

namespace {

// Holds the frame's own window procedure while RecordStripFrame is installed. It must be set
// before other messages are forwarded and is put back into the window at the end of the test.
WNDPROC& StripFrameProc() {
    static WNDPROC proc = nullptr;
    return proc;
}

// The page frame's commands and handed formulas, kept from the frame.
LRESULT RecordStripFrame(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Commands and handed formulas are logged and stopped here, so the frame carries out neither
    // and a made-up command such as 40999 has no effect. Everything else goes to the frame's own
    // procedure.
    if (message == WM_COMMAND) {
        ContentLog().push_back("command " + std::to_string(LOWORD(wParam)));
        return 0;
    }
    if (message == g_msgCompileDragData) {
        const auto* formula = reinterpret_cast<const CExpression*>(lParam);
        ContentLog().push_back("drag " + std::to_string(wParam) + " " + std::string(formula->GetName().GetString()));
        return 0;
    }
    return CallWindowProc(StripFrameProc(), hwnd, message, wParam, lParam);
}

}  // namespace

TEST_F(ThinViewsTest, AClickOnABottomStripItemDoesWhatItsKindSays) {
    formulatest::SystemFormulaScope formulas;
    auto* view = OpenPage<CStripQuoteView>("CStripQuoteView", kPageTypeQuote);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsKindOf(RUNTIME_CLASS(CStripQuoteView)));
    AfxGetApp()->WriteProfileString("日线分析", "底部技术指标列表", "KDJ;NOSUCH;MACD");
    // Semicolons separate the groups and commas the parts of a group, the first part being its
    // name. The three groups here are 常用 with MA and EXPMA, 趋势 with MACD and DMI, and 空组 with no
    // formulas.
    AfxGetApp()->WriteProfileString("Tab公式分组", "均线组", "常用,MA,EXPMA;趋势,MACD,DMI;空组");
    view->SetPageInfo(Record(105));
    view->SetUpBottomTabs();
    CZelCoolTab* strip = view->GetBottomTabStrip();
    ASSERT_NE(strip, nullptr);
    // Only known formulas become items; the last item opens the choice.
    EXPECT_EQ(TabTexts(strip), (std::vector<std::string>{"KDJ", "MACD", "更多..."}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(strip->GetItemRecord(i)->flags, PageBottomTabs::kStripItemFlags);
    EXPECT_EQ(strip->GetItemRecord(0)->id, PageBottomTabs::kFormulaTab);
    EXPECT_EQ(strip->GetItemRecord(2)->id, PageBottomTabs::kCommandTab);
    EXPECT_EQ(strip->GetItemRecord(2)->data, reinterpret_cast<void*>(29862));

    CZelCoolTab* linked = strip->GetLinkedStrip();
    ASSERT_NE(linked, nullptr);
    linked->InsertItem(0, 0, "常用");
    linked->InsertItem(0, 1, "空组");
    const DWORD flags = PageBottomTabs::kStripItemFlags;
    // The three items follow the ones already there and get indices 3, 4 and 5. Only the last is
    // added with its select argument TRUE, which is why the current selection becomes 5.
    EXPECT_EQ(view->BottomTabs().AddItem("均线组", nullptr, PageBottomTabs::kGroupTab, FALSE, flags), 1);
    view->BottomTabs().AddItem("无组", nullptr, PageBottomTabs::kHiddenGroupTab, FALSE, flags);
    view->BottomTabs().AddItem("命令", reinterpret_cast<void*>(40999), PageBottomTabs::kCommandTab, TRUE, flags);
    EXPECT_EQ(strip->GetCurSel(), 5);

    StripFrameProc() = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(frame_->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordStripFrame)));
    // Sends the strip's notification straight to the view without moving the mouse, and returns a
    // copy of the log that holds only what this click caused. The notify record can live on the
    // stack because SendMessage returns after the view has handled it.
    auto click = [&](int index, int code = CoolTabNotify::kClick) {
        ContentLog().clear();
        CoolTabNotify notify{code, strip};
        view->SendMessage(g_msgChangeActiveTab, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&notify));
        return ContentLog();
    };
    // What is sent depends on the kind of the item. A formula tab hands its formula to the frame,
    // a command tab sends the number stored in its data, and a group tab passes the groups stored
    // under its own text to the region and shows the linked strip.
    EXPECT_EQ(click(1), std::vector<std::string>{"drag 4098 MACD"});
    EXPECT_EQ(frame_->GetFocusView(), view);
    EXPECT_EQ(click(5), std::vector<std::string>{"command 40999"});
    EXPECT_EQ(click(3), std::vector<std::string>{"groups 4103 |常用 MA EXPMA |趋势 MACD DMI |空组"});
    EXPECT_TRUE(strip->IsLinkedStripVisible());
    EXPECT_EQ(linked->GetCurSel(), 1);
    // No groups stored under the tab: the linked strip hides, nothing goes.
    EXPECT_TRUE(click(4).empty());
    EXPECT_FALSE(strip->IsLinkedStripVisible());
    // Hovers, double clicks, side-item presses and no index do nothing.
    for (int code : {CoolTabNotify::kHover, CoolTabNotify::kItemRightPress, CoolTabNotify::kItemPress,
                     CoolTabNotify::kDoubleClick}) {
        // Item 0 is a formula tab that would log a drag line on a real click, so an empty log
        // shows that the notification code alone decides.
        EXPECT_TRUE(click(0, code).empty()) << code;
    }
    EXPECT_TRUE(click(-1).empty());

    // A menu item opens its menu at the cursor instead of sending it.
    view->BottomTabs().AddItem("菜单", reinterpret_cast<void*>(24301), PageBottomTabs::kCommandTab, FALSE,
                                   flags | PageBottomTabs::kMenuTabFlag);
    int menus = 0;
    {
        // Counts popup menus and answers 0, which means nothing was chosen. The log therefore
        // stays empty, although the item carries the number 24301 that a plain command tab would
        // have sent.
        plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::PopupMenu) ++menus;
            return 0;
        });
        EXPECT_TRUE(click(6).empty());
    }
    EXPECT_EQ(menus, 1);
    // Gives the frame its own procedure back before TearDown destroys it.
    SetWindowLongPtr(frame_->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StripFrameProc()));
}

TEST_F(ThinViewsTest, TheComparePageOpensTheKLineOfAnIndexOrOfAStock) {
    auto* view = OpenPage<CViewCompare>("CViewCompare", kPageTypeCompare);
    ASSERT_NE(view, nullptr);
    struct Case {
        WORD marketType;
        std::uint32_t pageType;
    };
    // The record passed in always asks for type 96, and the view replaces it by the market. 0x1100
    // and 0x110E count as indexes and give 36, the others give 105. A low byte of zero is not
    // enough to be an index, since 0x2100 and 0x1000 also give 105.
    for (const Case& c : {Case{0x1100, 36}, Case{0x110E, 36}, Case{0x1101, 105}, Case{0x2100, 105}, Case{0x1000, 105}}) {
        EXPECT_EQ(view->OpenPage(Record(96, c.marketType, "000001"), FALSE, FALSE, 0, 0, FALSE), 0);
        EXPECT_EQ(view->CKxView::GetPageInfo()->pageWord, c.pageType) << std::hex << c.marketType;
        EXPECT_EQ(view->CKxView::GetPageInfo()->stockCode.marketType, c.marketType);
    }
    EXPECT_EQ(frame_->GetFocusView(), view);
}

// The comparison page's K-line region shows the stock without the
// indicator panes a K-line page starts with, and later pages of the view
// switch that region's period rather than making another.
TEST_F(ThinViewsTest, TheComparePageKeepsOneKLineRegionWithoutIndicatorPanes) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1101, "600000", "甲", 0}});
    auto* view = OpenPage<CViewCompare>("CViewCompare", kPageTypeCompare);
    ASSERT_NE(view, nullptr);
    CStockInfo* stock = FindStock("600000", 0x1101, kFindByCode, FALSE);
    ASSERT_NE(stock, nullptr);
    const PageInfo record = Record(105, 0x1101, "600000");
    // The period is taken from the view's own record and not from the one passed to OpenPage,
    // which leaves the second word alone. It must therefore be set before the call, here to 6 and
    // later to 7.
    view->CKxView::GetPageInfo()->secondWord = 6;
    view->OpenPage(record, TRUE, FALSE, 0, 0, FALSE);
    auto* region = dynamic_cast<CCutTechAnalysis*>(view->GetTechAnalysisRegion(viewkind::kStockKLine));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(view->GetCurrentRegion(), region);
    EXPECT_NE(region->GetFigure(CCutTechAnalysis::kMainFigureId), nullptr);
    EXPECT_EQ(region->GetFigure(CCutTechAnalysis::kVolumeFigureId), nullptr);
    EXPECT_EQ(region->GetPeriod(), 6);

    view->CKxView::GetPageInfo()->secondWord = 7;
    view->OpenPage(record, TRUE, FALSE, 0, 0, FALSE);
    // Comparing pointers shows that the region was reused. The period check below then shows that
    // it really switched.
    EXPECT_EQ(view->GetTechAnalysisRegion(viewkind::kStockKLine), region);
    EXPECT_EQ(view->GetCurrentRegion(), region);
    EXPECT_EQ(region->GetPeriod(), 7);
}

TEST_F(ThinViewsTest, TheGraphicAnalysisViewOpensTheDailyKLineAndRefusesInformationOperations) {
    std::unique_ptr<CKxMultiDocTemplate> holder;
    frame_ = viewtest::OpenLinkedPage("CViewGraphAnalyse", kPageTypeQuote, &holder);
    ASSERT_NE(frame_, nullptr);
    auto* view = dynamic_cast<CViewGraphAnalyse*>(frame_->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->CKxView::GetPageInfo()->secondWord = 0x44332211;
    EXPECT_EQ(view->OpenPage(Record(96, 0x1100, "000001"), FALSE, FALSE, 0, 0, FALSE), 0);
    EXPECT_EQ(view->CKxView::GetPageInfo()->pageWord, 36u);
    // Only two bytes of the second word change: 0x33 becomes 0x01 and the lowest, 0x11, becomes
    // 0x06. The bytes 0x44 and 0x22 stay as they were, so 0x44332211 turns into 0x44012206.
    EXPECT_EQ(view->CKxView::GetPageInfo()->secondWord, 0x44012206u);
    EXPECT_EQ(view->SendMessage(g_msgInfoModuleOperate, 0, 0), -1);
    // The template belongs to the local holder, which is gone before TearDown runs, so the frame
    // has to be closed here. Clearing frame_ keeps TearDown from closing it again.
    frame_->DestroyWindow();
    frame_ = nullptr;
}

// The graphic analysis page's K-line region shows the program's last
// finance formula over its main chart, when the chart is alone in its
// pane.
TEST_F(ThinViewsTest, TheGraphicAnalysisViewsKLineRegionShowsTheLastFinanceFormula) {
    formulatest::SystemFormulaScope formulas;
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1101, "600000", "甲", 0}});
    // Puts the K-line and the volume into separate panes, so the main chart is alone in its own.
    // This and the last formula must be stored before the page opens, because opening it builds
    // the region.
    AfxGetApp()->WriteProfileString("日线初始指标组合", "日线初始指标组合", "KLINE;VOL;");
    AfxGetApp()->WriteProfileString("UserData", "LastFinFormula", "MACD");
    std::unique_ptr<CKxMultiDocTemplate> holder;
    frame_ = viewtest::OpenLinkedPage("CViewGraphAnalyse", kPageTypeQuote, &holder);
    ASSERT_NE(frame_, nullptr);
    auto* view = dynamic_cast<CViewGraphAnalyse*>(frame_->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->OpenPage(Record(105, 0x1101, "600000"), TRUE, FALSE, 0, 0, FALSE);
    EXPECT_EQ(CViewGraphAnalyse::LastFinanceFormula(), "MACD");
    EXPECT_EQ(view->GetFormulaList(), std::vector<CString>{"MACD"});
    auto* region = dynamic_cast<CCutTechAnalysis*>(view->GetTechAnalysisRegion(viewkind::kStockKLine));
    ASSERT_NE(region, nullptr);
    // Looks the pane up by the main chart and gathers the formula names of its members. Members
    // without a figure or a series are passed over. Finding MACD in this pane, and not just
    // somewhere in the region, proves that it lies over the chart.
    const CFigureGroup* mainPane = region->FindGroupOf(region->GetMainFigure());
    ASSERT_NE(mainPane, nullptr);
    std::vector<CString> names;
    for (DWORD id : mainPane->GetMemberIds()) {
        const CDrawTechKLine* figure = region->GetFigure(id);
        if (figure != nullptr && figure->GetSeries() != nullptr) names.push_back(figure->GetSeries()->m_ref.formulaName);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), CString("MACD")), names.end());
    frame_->DestroyWindow();
    frame_ = nullptr;
}

TEST_F(ThinViewsTest, TheDetailPageShowsItsStocksInItsTable) {
    auto* view = OpenPage<CViewDetail>("CViewDetail", kPageTypeDetail);
    ASSERT_NE(view, nullptr);
    CStockInfo stock;
    stock.code.marketType = 0x1201;
    stock.code.SetCode("000002");
    // Without a table window there is nothing to show a stock in, so the answer is 0 for a valid
    // stock as well as for null.
    EXPECT_EQ(view->ShowStock(&stock, 1), 0);
    EXPECT_EQ(view->ShowStock(nullptr, 1), 0);
    // The view shows a share: a stock of another market class is left to
    // the keyboard spirit.
    EXPECT_EQ(view->OnSpiritStock(CViewDetail::kSpiritStockKind, &stock), 1);
    CStockInfo other;
    other.code.marketType = 0x2100;
    EXPECT_EQ(view->OnSpiritStock(CViewDetail::kSpiritStockKind, &other), CViewDetail::kSpiritStockKind);
    EXPECT_EQ(view->OnSpiritStock(0x1001, &stock), 0);
    // The title strip stands above the table, whose area starts below it.
    CRect strip;
    view->GetTitleBar()->GetWindowRect(&strip);
    ASSERT_GT(strip.Height(), 0);
    CRect content;
    view->GetContentRect(&content);
    EXPECT_EQ(content.top, strip.Height());

    ProbeTable table;
    ASSERT_TRUE(table.Make(view));
    view->SetTableWindow(&table);
    table.gridRecord = Record(97, 0x1101, "600000");
    // The low word of the second argument asks for a refresh. 0x10000 has a low word of 0 and
    // gives an open and a layout, while 1 adds the refresh line. In both, type 97 comes from the
    // grid's record and code 000002 from the stock passed in.
    EXPECT_EQ(view->ShowStock(&stock, 0x10000), 1);
    EXPECT_EQ(view->ShowStock(&stock, 1), 1);
    EXPECT_EQ(ContentLog(), (std::vector<std::string>{"open 97 [] 000002 0 0", "layout", "open 97 [] 000002 0 0",
                                                      "layout", "refresh -1 -1 1"}));
    EXPECT_EQ(view->CKxView::GetPageInfo()->stockCode.marketType, 0x1201);

    ContentLog().clear();
    // Setting the page record opens it in the table at once, but with neither a layout nor a
    // refresh, unlike ShowStock.
    view->SetPageInfo(Record(98, 0x1101, "600036"));
    EXPECT_EQ(ContentLog(), std::vector<std::string>{"open 98 [] 600036 0 0"});

    // The title strip is made once.
    CWnd* title = view->GetTitleBar();
    ASSERT_NE(dynamic_cast<CSuperTitle*>(title), nullptr);
    EXPECT_EQ(view->GetTitleBar(), title);
    EXPECT_EQ(view->GetPaneTitleBar(), title);
    view->SetTableWindow(nullptr);
}

TEST_F(ThinViewsTest, TheAnalysisReportPassesItsTitleCommandsToItsTable) {
    auto* view = OpenPage<CViewReportAnalysis>("CViewReportAnalysis", kPageTypeReportAnalysis);
    ASSERT_NE(view, nullptr);
    // The same command is sent before and after the table is set: 0 when nobody takes it, then 8,
    // which is the probe table's 7 plus one.
    EXPECT_EQ(view->SendMessage(CSuperTitle::kParentCommand, 7, 0), 0);
    ProbeTable table;
    ASSERT_TRUE(table.Make(view));
    view->SetTableWindow(&table);
    EXPECT_EQ(view->SendMessage(CSuperTitle::kParentCommand, 7, 0), 8);
    EXPECT_NE(dynamic_cast<CSuperTitle*>(view->GetTitleBar()), nullptr);
    view->SetTableWindow(nullptr);
}

TEST_F(ThinViewsTest, ThePlaceholderViewOpensAndAsksForNothing) {
    std::unique_ptr<CKxMultiDocTemplate> holder;
    frame_ = viewtest::OpenLinkedPage("CViewXKxSmall", kPageTypeQuote, &holder);
    ASSERT_NE(frame_, nullptr);
    auto* view = dynamic_cast<CViewXKxSmall*>(frame_->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->OpenPage(Record(105, 0x1101, "600000"), TRUE, TRUE, 0, 0, FALSE), 0);
    // The record handed to OpenPage was of type 105, and 0 here shows that the view did not take
    // it over.
    EXPECT_EQ(view->CKxView::GetPageInfo()->pageWord, 0u);
    // This view answers 1 even for a null stock, where the quote and detail pages answer 0.
    EXPECT_EQ(view->ShowStock(nullptr, 0), 1);
    EXPECT_TRUE(view->BuildRegionRequests(1, nullptr).empty());
    EXPECT_EQ(view->DeliverAnswer(0, nullptr), 0);
    frame_->DestroyWindow();
    frame_ = nullptr;
}

TEST_F(ThinViewsTest, ThePageTitleNamesTheStockAndThePageKindAndPagesWithoutARegionNeverTurn) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1101, "600000", "甲", 0}});
    auto* view = OpenPage<CViewQuote>("CViewQuote", kPageTypeQuote);
    ASSERT_NE(view, nullptr);
    CStockInfo* stock = FindStock("600000", 0x1101, kFindByCode, FALSE);
    ASSERT_NE(stock, nullptr);
    struct Case {
        std::uint32_t type;
        const char* title;
    };
    // The second word is 1 in both rows but shows only in the K-line title, as the one-minute
    // period 1分. The titles begin and end with a space, which the comparison includes.
    for (const Case& c : {Case{96, " 甲-600000 上证分时走势 "}, Case{105, " 甲-600000 上证1分 "}}) {
        PageInfo record;
        record.pageWord = c.type;
        record.secondWord = 1;
        view->SetPageInfo(record);
        view->ShowStock(stock, 0);
        EXPECT_EQ(view->GetPageTitle(), c.title) << c.type;
    }
    // A stock without a name shows its code without a dash before it.
    CStockInfo* shown = view->GetCurrentStockInfo();
    ASSERT_NE(shown, nullptr);
    // Empties the name in the record the view itself uses, so the next title is built from it. The
    // page is still the K-line of the last row, and "甲-" drops out of the title.
    shown->name[0] = '\0';
    EXPECT_EQ(view->GetPageTitle(), " 600000 上证1分 ");

    // The chart page's region is forgotten: the page has none left.
    view->DetachRegions(TRUE);
    // The command would start the automatic page turn, but with its regions detached the page must
    // not begin turning.
    view->SendMessage(WM_COMMAND, CViewCutPage::kPageTurnTimer);
    EXPECT_FALSE(view->IsAutoPageTurning());
    DestroyAllMarketTables();
}

// The settings page hands a new "自动换页时间" to the main frame, which
// restarts the active page's automatic page turn at that interval.
TEST_F(ThinViewsTest, ANewPageTurnIntervalAppliesToThePageTurningByItself) {
    shelltest::AddTickerMarket(0x1100, 1000, {{0x1101, "600000", "甲", 0}});
    auto* view = OpenPage<CViewQuote>("CViewQuote", kPageTypeQuote);
    ASSERT_NE(view, nullptr);
    view->ShowStock(FindStock("600000", 0x1101, kFindByCode, FALSE), 0);
    OptionItem* interval = GetPublicData()->GetOptionByKey(26165);
    ASSERT_NE(interval, nullptr);
    // The value is a text in seconds, and it must be set before the command below starts the
    // turning with it.
    interval->value = "1";
    view->SendMessage(WM_COMMAND, 29803);
    ASSERT_TRUE(view->IsAutoPageTurning());
    g_pageProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(view->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PageKeySpy)));

    interval->value = "3";
    // Despite its name, this is the call that applies the new interval to the turning page.
    // Changing the option value alone is not what the test relies on.
    dynamic_cast<CMainFrame*>(AfxGetMainWnd())->RegisterBossKey();
    // The clock moves only when told to. At 2999 ms a one-second turn would already have logged
    // keys, and one more millisecond completes the three seconds and brings exactly one key 34,
    // VK_NEXT.
    plat::Clock::Advance(2999);
    EXPECT_TRUE(ContentLog().empty()) << "the one-second turn no longer runs";
    plat::Clock::Advance(1);
    EXPECT_EQ(ContentLog(), std::vector<std::string>{"page key 34"});
    EXPECT_TRUE(view->IsAutoPageTurning());
    // Takes the spy off again, so the page has its own procedure when the fixture destroys it.
    SetWindowLongPtr(view->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pageProc));
    DestroyAllMarketTables();
}

TEST_F(ThinViewsTest, StockRecordsAnAnswerChangesReachTheChartObjectsOfThePagesViews) {
    shelltest::AddTickerMarket(0x1200, 1000, {{0x1201, "000001", "甲", 100}});
    auto* view = OpenPage<CViewDetail>("CViewDetail", kPageTypeDetail);
    ASSERT_NE(view, nullptr);
    ProbeKeys(view);
    // Builds an answer with a header that announces one entry and a single record at the place
    // where entries begin. Its code must match the stock added to the market table above.
    PacketWriter writer(testsupport::HeaderOf(kPacketStockUpdates, 1));
    writer.Put(stockupdatelayout::kEntriesAt, StockUpdateRecord{shelltest::TickerCode(0x1201, "000001"), 7, 9, {}});
    // Keeps the finished bytes in a named string, because the update reads them through a raw
    // pointer and a length.
    const std::string answer = writer.Take();
    EXPECT_EQ(UpdateStockFromAnswer(frame_, reinterpret_cast<const BYTE*>(answer.data()), answer.size()), 1);
    EXPECT_EQ(ContentLog(), std::vector<std::string>{"record 000001"});
    view->RemoveObject(&keys_);
    DestroyAllMarketTables();
}

}  // namespace
