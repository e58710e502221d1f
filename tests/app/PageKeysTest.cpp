#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chart/kline/CCutTechAnalysis.h"
#include "chart/core/PageInfo.h"
#include "chart/core/RequestDispatchApi.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/StockLookup.h"
#include "foundation/OptionItem.h"
#include "foundation/PageWord.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "frame/ProgramInitApi.h"
#include "platform/afx/CExtToolControlBar.h"
#include "platform/afx/CWinThread.h"
#include "platform/sys/Clock.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxControlApp.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "tests/app/SampleReportFixture.h"
#include "tests/app/WiredProgram.h"
#include "tests/support/ui/WaitUntil.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CPageTableWnd.h"
#include "grid/CKxGridTable.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "platform/sys/FileApi.h"
#include "platform/afx/CMenu.h"
#include "platform/win/ModalHook.h"
#include "views/CViewCutPage.h"
#include "chart/right/CCutRMainManager.h"
#include "chart/right/CCutRBottom.h"
#include "chart/right/CDrawRStockInfo.h"
#include "foundation/ValueText.h"

namespace pagekeystest {
namespace {

constexpr int kQuotePage = -1;
constexpr UINT kLineToolBarCommand = 29797;
// The second word of a page link's chart page without an option.
constexpr std::uint32_t kPageLinkSecondWord = 0x30;

class PageKeysTest : public apptest::SampleReportTest {
protected:
    static void Key(CWnd* window, UINT key) { window->SendMessage(WM_KEYDOWN, key, 1); }
    // The K-line page (F5 on the chart page) and a share it does not show.
    void OpenKLineBesideAnotherShare(CViewCutPage** chart, CStockInfo** other) {
        *chart = OpenChart();
        ASSERT_NE(*chart, nullptr);
        Key(*chart, VK_F5);
        ASSERT_EQ(Record(*chart).pageWord, pageword::kStockKLine);
        std::vector<CStockInfo*> shares;
        CollectMarketStocks(&shares, 0x1000);
        const auto found = std::find_if(shares.begin(), shares.end(), [&](const CStockInfo* stock) {
            return !IsIndexCodeType(stock->code.marketType) && stock->code.CodeView().size() == 6 &&
                   !(stock->code == Record(*chart).stockCode);
        });
        ASSERT_NE(found, shares.end());
        *other = *found;
    }
    static PageFrame* OpenStockAsReportRow(CStockInfo* stock) {
        return CKxGridTable::OpenStockInPage(stock, nullptr, nullptr);
    }
    // A code or pinyin initials typed on the report page open the keyboard
    // spirit from the page frame, and its pick opens the stock's intraday
    // page; initials typed on that page switch its stock, a code typed on
    // the K-line page keeps the K-line; "1" shows the Shanghai A shares.
    void TypeCodesIntoTheKeyboardSpirit() {
        GetFrameServices().openStockInPage = &OpenStockAsReportRow;
        CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
        ASSERT_NE(report, nullptr);
        ASSERT_NE(report->GetTableWindow(), nullptr);
        CWnd* grid = report->GetTableWindow()->GetActiveGrid();
        ASSERT_NE(grid, nullptr);
        std::vector<CStockInfo*> shares;
        CollectMarketStocks(&shares, 0x1000);
        const std::vector<const CStockInfo*> picked = viewtest::TypableShares();
        ASSERT_GE(picked.size(), 2u);
        const CStockInfo& typed = *picked.back();

        grid->SetFocus();
        Type(std::string(typed.code.CodeView()));
        PressKey(VK_RETURN);
        CViewCutPage* chart = ActiveView(FindOpenPageView(kQuotePage, FALSE));
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(Record(chart).pageWord, pageword::kTrend);
        EXPECT_EQ(Record(chart).stockCode, typed.code);

        // The initials of a stock no other stock shares, in lower case.
        const CStockInfo* byInitials = nullptr;
        std::string initials;
        for (const CStockInfo* stock : picked) {
            std::string text = stock->GetInitialsText().str();
            const auto same = std::count_if(shares.begin(), shares.end(), [&](const CStockInfo* other) {
                return other->GetInitialsText().CompareNoCase(text.c_str()) == 0;
            });
            if (stock == &typed || text.empty() || same != 1) continue;
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            byInitials = stock;
            initials = text;
            break;
        }
        ASSERT_NE(byInitials, nullptr);
        chart->SetFocus();
        Type(initials);
        PressKey(VK_RETURN);
        chart = ActiveView(FindOpenPageView(kQuotePage, FALSE));
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(Record(chart).stockCode, byInitials->code);
        // F5 through the focus shows the picked stock's K-line and back.
        PressKey(VK_F5);
        EXPECT_EQ(Record(chart).pageWord, pageword::kStockKLine);
        EXPECT_EQ(Record(chart).stockCode, byInitials->code);
        PressKey(VK_F5);
        EXPECT_EQ(Record(chart).pageWord, pageword::kTrend);
        EXPECT_EQ(Record(chart).stockCode, byInitials->code);

        // On the K-line page a typed code keeps the K-line.
        Key(chart, VK_F5);
        ASSERT_EQ(Record(chart).pageWord, pageword::kStockKLine);
        chart->SetFocus();
        Type(std::string(typed.code.CodeView()));
        PressKey(VK_RETURN);
        chart = ActiveView(FindOpenPageView(kQuotePage, FALSE));
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(Record(chart).pageWord, pageword::kStockKLine);
        EXPECT_EQ(Record(chart).stockCode, typed.code);
        Key(chart, VK_F5);

        // "1" on the report shows the Shanghai A shares there.
        report = ActiveView(FindOpenPageView(kPageTypeReport, TRUE));
        ASSERT_NE(report, nullptr);
        report->GetTableWindow()->GetActiveGrid()->SetFocus();
        Type("1");
        PressKey(VK_RETURN);
        EXPECT_EQ(report->GetPageInfo()->pageWord, 130u);
        EXPECT_EQ(report->GetPageInfo()->stockCode.marketType, 0x1101);
        GetFrameServices() = FrameServices();
    }

    // A right click on a report row shows the table menu of the quote
    // report (its field chooser kept, the separator for analysis grids
    // dropped); on a header cell the column schemes of "TableColGroup.cfg":
    // at most twenty, each labelled by its first three titles; choosing
    // one switches the grid's columns.
    void CheckReportMenus(CViewCutPage* report) {
        auto* grid = dynamic_cast<CKxGridTable*>(report->GetTableWindow()->GetActiveGrid());
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->GetRowCount(), grid->GetFixedRowCount());
        const CString schemes = GetAppPath(kPathSetting) + "TableColGroup.cfg";
        ::DeleteFile(schemes);
        for (int i = 1; i <= 21; ++i) {
            CString name;
            name.Format("方案%d", i);
            for (int f = 0; f < (i == 2 ? 5 : 2); ++f) {
                CString key, field;
                key.Format("%d", f);
                field.Format("%d", 10075 - f);
                IniWriteString(name, key, field, schemes);
            }
        }
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (!request.menu) {
                if (request.objectClass != nullptr) dialogs_.emplace_back(request.objectClass->m_lpszClassName);
                return IDCANCEL;
            }
            shown_ = viewtest::MenuItems(request.menu);
            CMenu::FromHandle(request.menu)->GetMenuString(answer_, chosenLabel_, MF_BYCOMMAND);
            return answer_;
        });
        CRect cell;
        ASSERT_TRUE(grid->GetCellRect(grid->GetFixedRowCount(), 1, cell));
        grid->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
        ASSERT_FALSE(shown_.empty());
        EXPECT_EQ(shown_.front(), 30009u);
        EXPECT_EQ(std::count(shown_.begin(), shown_.end(), 30033u), 1);
        EXPECT_EQ(std::count(shown_.begin(), shown_.end(), 0u), 4) << testing::PrintToString(shown_);
        // Its "设置显示字段..." opens the field chooser over the grid.
        answer_ = 30033;
        grid->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
        Pump();
        EXPECT_EQ(dialogs_, (std::vector<std::string>{"CDlgFieldChooser"}));

        shown_.clear();
        answer_ = 27449;
        ASSERT_TRUE(grid->GetCellRect(0, 1, cell));
        grid->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
        ASSERT_FALSE(shown_.empty());
        EXPECT_EQ(shown_.front(), 27442u);
        EXPECT_EQ(std::count_if(shown_.begin(), shown_.end(), [](UINT id) { return id >= 27448 && id <= 27468; }), 20);
        EXPECT_EQ(chosenLabel_.Left(6), CString("方案2:"));
        EXPECT_EQ(chosenLabel_.Right(3), CString("..."));
        EXPECT_EQ(grid->GetSavedScheme(), CString("方案2"));
        // It also formats the clicked column and sets the grid lines.
        for (const UINT id : {27443u, 27435u, 27436u, 27437u, 27438u}) {
            EXPECT_EQ(std::count(shown_.begin(), shown_.end(), id), 1) << id;
        }
        dialogs_.clear();
        answer_ = 27443;
        grid->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
        EXPECT_EQ(dialogs_, (std::vector<std::string>{"CDlgColumnFormat"}));
        answer_ = 0;
    }

    // The report-information answer marks its stocks in the 雷 column of
    // the open report's page.
    void CheckReportInfoMarks(CViewCutPage* report) {
        auto* grid = dynamic_cast<CKxGridTable*>(report->GetTableWindow()->GetActiveGrid());
        ASSERT_NE(grid, nullptr);
        const int mine = grid->FindColumnByField(10075);
        const int first = grid->GetFixedRowCount();
        ASSERT_GE(mine, 0);
        ASSERT_GT(grid->GetRowCount(), first + 1);
        const CStockInfo* marked = grid->GetRowStock(first + 1);
        ASSERT_NE(marked, nullptr);
        auto* frame = dynamic_cast<CKxChildFrame*>(FindOpenPageView(kPageTypeReport, FALSE));
        ASSERT_NE(frame, nullptr);
        frame->StoreReportInformation("XXXXXX\r\n" + std::string(marked->code.CodeView()) + "\r\n");
        EXPECT_EQ(grid->GetItemText(first, mine), CString(" "));
        EXPECT_EQ(grid->GetItemText(first + 1, mine), CString("*"));
        frame->StoreReportInformation("");
        EXPECT_EQ(grid->GetItemText(first + 1, mine), CString(" "));
    }

    // A grid-line choice of the header menu keeps the style in the grid's
    // style option, written to the scheme.
    void CheckGridLines(CViewCutPage* report) {
        auto* grid = dynamic_cast<CKxGridTable*>(report->GetTableWindow()->GetActiveGrid());
        ASSERT_NE(grid, nullptr);
        static std::vector<std::pair<std::int32_t, CString>> written;
        written.clear();
        GetFrameServices().writeOptionToScheme = [](OptionItem& option, int itemType, LPCTSTR text) {
            written.emplace_back(option.key * 100 + itemType, CString(text));
            return TRUE;
        };
        grid->SendMessage(WM_COMMAND, 27435, 0);
        EXPECT_EQ(written, (std::vector<std::pair<std::int32_t, CString>>{{26188 * 100 + 8, "1,横向表格线"}}));
        EXPECT_EQ(grid->GetGridFlags() & CKxGridCtrl::kStyleBits, CKxGridCtrl::kHorzLines);
        GetFrameServices() = FrameServices();
    }

    std::vector<UINT> shown_;
    std::vector<std::string> dialogs_;
    UINT answer_ = 0;
    CString chosenLabel_;
};

// Keys typed on the report page reach its grid: Down moves the row, Enter
// opens the row's stock on its intraday page, and F5 there switches to
// the K-line page and back, keeping the stock. Codes typed go through the
// keyboard spirit. Then the report's menus.
TEST_F(PageKeysTest, ReportAndChartKeysOpenTheRowStockAndStepThePageRecord) {
    CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->GetTableWindow(), nullptr);
    ASSERT_NE(report->GetTableWindow()->GetActiveGrid(), nullptr);
    const StockCode first = report->GetPageInfo()->stockCode;
    Key(report, VK_DOWN);
    Key(report, VK_DOWN);
    // The report's record carries the stock of the grid's focus row.
    const StockCode row = report->GetPageInfo()->stockCode;
    ASSERT_FALSE(row == first);

    Key(report, VK_RETURN);
    CViewCutPage* chart = ActiveView(FindOpenPageView(kQuotePage, FALSE));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(Record(chart).pageWord, pageword::kTrend);
    EXPECT_EQ(Record(chart).stockCode, row);

    Key(chart, VK_F5);
    EXPECT_EQ(Record(chart).pageWord, pageword::kStockKLine);
    EXPECT_EQ(Record(chart).stockCode, row);
    EXPECT_EQ(Record(chart).secondWord & 0xFF, 6u);
    Key(chart, VK_F5);
    EXPECT_EQ(Record(chart).pageWord, pageword::kTrend);
    EXPECT_EQ(Record(chart).stockCode, row);

    // The page left on the K-line: Enter on the report's next row shows
    // that row's intraday chart there.
    Key(chart, VK_F5);
    ASSERT_EQ(Record(chart).pageWord, pageword::kStockKLine);
    report->GetParentFrame()->ActivateFrame(-1);
    Key(report, VK_DOWN);
    const StockCode next = report->GetPageInfo()->stockCode;
    ASSERT_FALSE(next == row);
    Key(report, VK_RETURN);
    EXPECT_EQ(ActiveView(GetActiveChildFrame()), chart);
    EXPECT_EQ(Record(chart).pageWord, pageword::kTrend);
    EXPECT_EQ(Record(chart).stockCode, next);
    TypeCodesIntoTheKeyboardSpirit();

    // F1 and F2 open the tick details and price table of the stock the
    // chart shows (the one typed last) in the detail page; Esc there goes
    // back to the page behind it.
    const StockCode shown = Record(chart).stockCode;
    for (const auto& [key, kind] : {std::pair{VK_F1, 97u}, std::pair{VK_F2, 98u}}) {
        Key(chart, key);
        CViewCutPage* detail = ActiveView(FindOpenPageView(kPageTypeDetail, FALSE));
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(Record(detail).pageWord, kind);
        EXPECT_EQ(Record(detail).stockCode, shown);
        EXPECT_EQ(GetActiveChildFrame(), FindOpenPageView(kPageTypeDetail, FALSE));
    }
    CViewCutPage* detail = ActiveView(FindOpenPageView(kPageTypeDetail, FALSE));
    Key(detail, VK_ESCAPE);
    EXPECT_NE(GetActiveChildFrame(), FindOpenPageView(kPageTypeDetail, FALSE));

    // The hot-key actions change the page record: the major-index pages
    // step over the pages that stand for none and wrap, the indicator ring
    // follows the index's market, F7 and F8 on a trend page give the
    // K-line of the first and second period. (One program per test: the
    // sample market is written once.)
    std::unique_ptr<CKxMultiDocTemplate> holder;
    CLinkedPageFrame* frame = viewtest::OpenLinkedPage("CViewCutPage", pageword::kTrend, &holder);
    ASSERT_NE(frame, nullptr);
    auto* view = ViewOfPage(PageOfWindow(frame->GetActiveView()));
    ASSERT_NE(view, nullptr);
    enum Action { kPageDown, kPageUp, kRingNext, kRingPrevious, kPeriodDown, kPeriodUp };
    struct Case {
        std::uint32_t type;
        WORD market;
        Action action;
        std::uint32_t expectedType;
        int expectedResult;
    };
    const Case cases[] = {
        {17, 0x1100, kPageDown, 19, 1},         {34, 0x1100, kPageDown, 16, 1},
        {16, 0x1100, kPageUp, 34, 1},           {24, 0x1100, kPageUp, 20, 1},
        {272, 0x1100, kPageDown, 272, 1},       {130, 0x1100, kPageUp, 130, 0},
        {26, 0x1200, kRingNext, 27, 1},         {26, 0x1200, kRingPrevious, 32, 1},
        {23, 0x1100, kRingNext, 17, 1},         {26, 0x1100, kRingNext, 26, 0},
        {pageword::kTrend, 0x1101, kPeriodDown, pageword::kStockKLine, 1}, {pageword::kTrend, 0x1101, kPeriodUp, pageword::kStockKLine, 1},
    };
    std::vector<CStockInfo*> shares;
    CollectMarketStocks(&shares, 0x1000);
    ASSERT_FALSE(shares.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " action " << c.action);
        PageInfo& record = *view->CKxBaseView::GetPageInfo();
        record = PageInfo();
        record.pageWord = c.type;
        record.stockCode = shares.front()->code;
        record.stockCode.marketType = c.market;
        int result = 0;
        switch (c.action) {
        case kPageDown: result = view->NextIndexPage(view); break;
        case kPageUp: result = view->PreviousIndexPage(view); break;
        case kRingNext: result = view->NextIndicatorPage(view); break;
        case kRingPrevious: result = view->PreviousIndicatorPage(view); break;
        case kPeriodDown: record.stockCode = shares.front()->code; result = view->PreviousDailyPeriod(view, 1, 0); break;
        case kPeriodUp: record.stockCode = shares.front()->code; result = view->NextDailyPeriod(view, 1, 0); break;
        }
        EXPECT_EQ(result, c.expectedResult);
        if ((c.action == kPageDown || c.action == kPageUp) && c.expectedType != c.type) {
            // The page shows the standard index of its type.
            const CStockInfo* index = FindIndexStock(static_cast<int>(c.expectedType));
            ASSERT_NE(index, nullptr);
            EXPECT_EQ(record.stockCode, index->code);
        }
        EXPECT_EQ(record.pageWord, c.expectedType);
        if (c.action == kPeriodDown || c.action == kPeriodUp) {
            EXPECT_EQ(record.secondWord & 0xFF, c.action == kPeriodDown ? 1u : 2u);
        }
    }
    frame->DestroyWindow();

    CheckReportInfoMarks(report);
    CheckReportMenus(report);
    CheckGridLines(report);
}


// A stock typed on the K-line page fills the right-hand panel's quote
// table whole: its current, outside and inside volumes too, which only
// the quote brings.
TEST_F(PageKeysTest, AStockTypedOnTheKLinePageFillsThePanelsTradeVolumes) {
    using Field = CDrawRStockInfo::Field;
    CViewCutPage* chart = nullptr;
    CStockInfo* other = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenKLineBesideAnotherShare(&chart, &other));
    chart->SetFocus();
    Type(std::string(other->code.CodeView()));
    PressKey(VK_RETURN);
    chart = ActiveView(FindOpenPageView(kQuotePage, FALSE));
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(Record(chart).pageWord, pageword::kStockKLine);
    ASSERT_EQ(Record(chart).stockCode, other->code);

    CViewCutPage* right = chart->GetLinkedRightView();
    ASSERT_NE(right, nullptr);
    auto* manager = dynamic_cast<CCutRMainManager*>(right->GetCurrentRegion());
    ASSERT_NE(manager, nullptr);
    auto* table = dynamic_cast<CDrawRStockInfo*>(manager->GetRBottom()->GetTopTable());
    ASSERT_NE(table, nullptr);
    for (const Field field : {Field::kCurrentVolume, Field::kOutsideVolume, Field::kInsideVolume}) {
        CString text;
        table->GetCellText(table->FindRow(field), text);
        EXPECT_NE(text.Trim(), GetEmptyValueText().Trim()) << static_cast<int>(field);
    }
}

// Two digits typed on the report: "51" shows the block page of the first
// system block there.
TEST_F(PageKeysTest, FiftyOneTypedOnTheReportShowsTheFirstSystemBlock) {
    GetPublicData()->ResetSystemBlockNames();
    CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->GetTableWindow(), nullptr);
    ASSERT_GT(GetPublicData()->GetSystemBlockCount(), 0);
    const CString firstBlock = GetPublicData()->GetSystemBlockName(0);
    report->GetTableWindow()->GetActiveGrid()->SetFocus();
    Type("51");
    PressKey(VK_RETURN);
    EXPECT_EQ(Record(report).pageWord, pageword::kQuoteTable);
    EXPECT_EQ(Record(report).GetText(), firstBlock);
    EXPECT_EQ(Record(report).secondWord, 0x8200u);
    GetPublicData()->ResetSystemBlockNames();
}

// "51" typed on a chart page (its intraday and its K-line) shows the block
// on the report page, which comes forward, and the chart keeps its page.
TEST_F(PageKeysTest, FiftyOneTypedOnAChartPageShowsTheBlockOnTheReportPage) {
    GetPublicData()->ResetSystemBlockNames();
    ASSERT_GT(GetPublicData()->GetSystemBlockCount(), 0);
    const CString firstBlock = GetPublicData()->GetSystemBlockName(0);
    CViewCutPage* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    for (const bool kLine : {false, true}) {
        SCOPED_TRACE(kLine);
        if (kLine) Key(chart, VK_F5);
        const PageInfo shown = Record(chart);
        chart->GetParentFrame()->ActivateFrame(-1);
        chart->SetFocus();
        Type("51");
        PressKey(VK_RETURN);
        EXPECT_EQ(Record(chart).pageWord, shown.pageWord);
        EXPECT_EQ(Record(chart).stockCode, shown.stockCode);
        EXPECT_FALSE(chart->HasOwnTableWindow());
        CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(Record(report).pageWord, pageword::kQuoteTable);
        EXPECT_EQ(Record(report).GetText(), firstBlock);
        EXPECT_EQ(ActiveView(GetActiveChildFrame()), report);
    }
    GetPublicData()->ResetSystemBlockNames();
}

// A page link's 技术分析 ("105", no period of its own: its second word is
// 0x30) shows the stock's daily bars on the K-line page already open,
// which asks for them.
TEST_F(PageKeysTest, APageLinksKLineWithoutAPeriodShowsDailyBarsOnTheOpenKLinePage) {
    CViewCutPage* chart = nullptr;
    CStockInfo* other = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenKLineBesideAnotherShare(&chart, &other));
    PageInfo link;
    link.pageWord = pageword::kStockKLine;
    link.secondWord = kPageLinkSecondWord;
    link.stockCode = other->code;
    chart->OpenPageRecord(link);
    EXPECT_EQ(Record(chart).stockCode, other->code);
    auto* region = dynamic_cast<CCutTechAnalysis*>(chart->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->GetPeriod(), CCutTechAnalysis::kPeriodDay);
    plat::Clock::Advance(kRequestDelayMs);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !region->GetMainBlock()->working.empty(); }, "the bars"));
}

// A code typed on a stock's information page shows that stock's F10 there,
// and so does the next one; a code typed on the browser page leaves it
// the browser.
TEST_F(PageKeysTest, ACodeTypedOnAnInformationPageStaysThere) {
    CViewCutPage* report = ActiveView(FindOpenPageView(kPageTypeReport, FALSE));
    ASSERT_NE(report, nullptr);
    std::vector<CStockInfo*> shares;
    CollectMarketStocks(&shares, 0x1000);
    std::vector<const CStockInfo*> typed;
    for (const CStockInfo* stock : shares) {
        if (!IsIndexCodeType(stock->code.marketType) && stock->code.CodeView().size() == 6) typed.push_back(stock);
    }
    ASSERT_GE(typed.size(), 3u);
    for (const std::uint32_t kind : {pageword::kInfoF10, pageword::kInfoBrowser}) {
        SCOPED_TRACE(kind);
        PageInfo page;
        page.pageWord = pageword::kCompanyInfo;
        page.secondWord = kind;
        page.stockCode = typed[0]->code;
        auto* info = dynamic_cast<CViewCutPage*>(report->OpenInfoPage(page));
        ASSERT_NE(info, nullptr);
        info->GetParentFrame()->ActivateFrame(-1);
        info->SetFocus();
        for (const std::size_t k : {1u, 2u}) {
            Type(std::string(typed[k]->code.CodeView()));
            PressKey(VK_RETURN);
            EXPECT_EQ(ActiveView(GetActiveChildFrame()), info);
            EXPECT_EQ(Record(info).stockCode, typed[k]->code);
            EXPECT_EQ(Record(info).secondWord, kind);
        }
        info->GetParentFrame()->DestroyWindow();
    }
}

// The line-drawing bar (Ctrl+X, 09) opens clear of the K-line's data box,
// which the cross cursor shows at the chart's left.
TEST_F(PageKeysTest, TheLineDrawingBarOpensClearOfTheKLinesDataBox) {
    const apptest::WiredProgram wired;
    CViewCutPage* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    Key(chart, VK_F5);
    ASSERT_EQ(Record(chart).pageWord, pageword::kStockKLine);
    auto* region = dynamic_cast<CCutTechAnalysis*>(chart->GetCurrentRegion());
    ASSERT_NE(region, nullptr);
    plat::Clock::Advance(kRequestDelayMs);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !region->GetMainBlock()->working.empty(); }, "the bars"));
    // The cross cursor on, then moved.
    const CPoint middle = region->GetRect().CenterPoint();
    for (const auto& [message, at] : {std::pair{WM_LBUTTONDOWN, middle}, std::pair{WM_LBUTTONUP, middle},
                                      std::pair{WM_MOUSEMOVE, middle + CPoint(40, 7)}}) {
        CPoint device = at;
        chart->LPtoDP(&device);
        chart->SendMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(device.x, device.y));
        Pump();
    }
    auto* frame = dynamic_cast<CKxChildFrame*>(chart->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    CWnd* box = frame->GetDataBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsWindowVisible());
    CRect shown;
    box->GetWindowRect(&shown);

    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    ASSERT_NE(main, nullptr);
    main->SendMessage(WM_COMMAND, kLineToolBarCommand, 0);
    CExtToolControlBar* bar = main->GetFloatingToolBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsWindowVisible());
    CRect floating;
    bar->GetParentFrame()->GetWindowRect(&floating);
    CRect common;
    EXPECT_FALSE(common.IntersectRect(&floating, &shown));
    main->SendMessage(WM_COMMAND, kLineToolBarCommand, 0);
}

}  // namespace
}  // namespace pagekeystest
