// Showing a stock in the page view, and switching to the stock's
// technical-analysis and trend pages.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "chart/core/PageLayout.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/CStockInfo.h"
#include "comm/MarketVocabulary.h"
#include "comm/MarketType.h"
#include "comm/StockLookup.h"
#include "disk/info/InfoFolders.h"
#include "foundation/CPublicData.h"
#include "foundation/OptionItem.h"
#include "foundation/PageWord.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/SystemCommandIds.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/CRect.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/CMainFrame.h"
#include "shell/MainFrameCaptionApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "views/CViewCutPage.h"
#include "views/SystemPageApi.h"

namespace {

constexpr UINT kChooseStockCommand = 29878;
constexpr int kTechnicalPageTemplate = -1;
constexpr std::uint32_t kOtherKLine = 117;
constexpr UINT kTodayTrendCommand = 29858;
constexpr UINT kFirstTrendDays = 29937;
constexpr UINT kLastTrendDays = 29947;
constexpr UINT kTickChartCommand = 30038;
constexpr std::uint32_t kPeriodTrend = 48;
// The same code serves twice: to recognise the placeholder, and to look up the stock that stands
// in for one the star field page does not take.
constexpr char kPlaceholderCode[] = "000001";

// The stock "000001" without a name stands in for none.
bool IsPlaceholderStock(const CStockInfo& stock) {
    // Both conditions are needed: a real stock with this code has a name and must not be taken for
    // the placeholder.
    return stock.code.GetCode() == kPlaceholderCode && stock.name[0] == '\0';
}

// The period word with its low byte replaced.
std::uint32_t WithLowByte(std::uint32_t word, std::uint32_t low) { return (word & 0xFFFFFF00u) | low; }

// The technical page of the stock: an index's or a stock's K-line, day
// period (low byte 6, third byte 3).
void MakeTechnicalRecord(PageInfo& record, const CStockInfo& stock) {
    record.stockCode = stock.code;
    record.pageWord = IsIndexCodeType(stock.code.marketType) ? pageword::kIndexKLine : pageword::kStockKLine;
    // The mask keeps the second and fourth bytes and clears the two that are set: 0x12345678
    // becomes 0x12005600 and then 0x12035606.
    record.secondWord = (record.secondWord & 0xFF00FF00u) | 0x00030006u;
}

void ShowPageMissing(const CString& name) {
    CString text;
    text.Format("页面文件 [%s] 不存在,请重新建立！", name.GetString());
    AfxMessageBox(text);
}

}  // namespace

// The shown page's type decides what happens to it: the page may keep its type, change to a trend
// page, or refuse the stock. The result is 1 even on a refusal, since the page is shown again with
// its old stock.
int CViewCutPage::ShowStock(CStockInfo* stock, DWORD flags) {
    if (HasOwnTableWindow() || stock == nullptr) return 0;
    PageInfo record = *CKxBaseView::GetPageInfo();
    // Read as signed, so that page words with the top bit set come out negative and are caught by
    // the test below.
    const auto type = static_cast<std::int32_t>(record.pageWord);
    // The high word limits what the page accepts: flags of 0x00010000 give 1. The low word is not
    // used here.
    const WORD keep = HIWORD(flags);
    const bool index = IsIndexCodeType(stock->code.marketType);
    const auto trendType = static_cast<std::uint32_t>(GetIndexCodeKind(&stock->code));
    bool take = true;
    // K-line pages keep their type and period, and just the stock code changes.
    if (type == pageword::kIndexKLine || type == pageword::kStockKLine || type == kOtherKLine) {
    } else if (type == pageword::kTrend) {
        if (keep == 1) {
            // With 1 a trend page refuses an index and stays as it is. Otherwise an index turns it
            // into the page type of its own kind, while a plain stock keeps the page.
            take = !index;
        } else if (index) {
            record.pageWord = trendType;
            record.secondWord = WithLowByte(record.secondWord, kPeriodTrend);
        }
    } else if (IsIndexPageWord(static_cast<std::uint32_t>(type))) {
        // The counterpart of the trend case: with 1 an index page accepts nothing but an index.
        // Without it a plain stock is accepted too, and the page type follows the stock.
        take = keep != 1 || index;
        if (take) {
            record.pageWord = trendType;
            record.secondWord = WithLowByte(record.secondWord, kPeriodTrend);
        }
    } else if ((type >= 160 && type <= 163) || type < 0) {
        // These pages keep their type and take the stock only when the high word is zero.
        take = keep == 0;
    } else {
        // An empty page gets the type that fits the stock, any other remaining page becomes a
        // trend page. The period word is replaced whole, as the old page's settings are not
        // carried over.
        record.pageWord = type == 0 ? trendType : pageword::kTrend;
        record.secondWord = kPeriodTrend;
    }
    if (take) record.stockCode = stock->code;
    ShowRecord(record, TRUE);
    return 1;
}

// The record starts zeroed instead of from the shown page, so nothing of the current page carries
// over. The period is the one MakeTechnicalRecord sets.
void CViewCutPage::ShowStockPage(const CStockInfo* stock) {
    if (stock == nullptr) return;
    PageInfo record{};
    record.pageWord = pageword::kStockKLine;
    record.secondWord = 0x30006;
    record.stockCode = stock->code;
    ShowRecord(record, FALSE);
}

// Finds the page in three steps: the system page named for the stock's market, then an open page,
// then this view itself. A null stock means the current one, and the placeholder does nothing.
void CViewCutPage::SwitchToTechPage(CStockInfo* given) {
    CStockInfo* stock = given != nullptr ? given : GetCurrentStockInfo();
    if (stock == nullptr || IsPlaceholderStock(*stock)) return;
    // Kept to tell later whether the page found is the one already in front, in which case this
    // view shows the stock itself.
    PageFrame* active = GetActiveChildFrame();
    PageFrame* target = nullptr;
    CString name;
    if (GetSystemPageName(&stock->code.marketType, syscmd::kTechnicalPage, name)) {
        CKxChildFrame* frame = GetParentChildFrame();
        if (frame == nullptr) return;
        target = frame->OpenPageForStock(name, &stock->code);
        if (target == nullptr) {
            ShowPageMissing(name);
            return;
        }
        // An opened system page always counts as another frame.
        active = nullptr;
    }
    // A right pane does not show the page but hands the request to the frame's active page, which
    // uses its own current stock. The check against this view prevents an endless call of itself.
    if (IsRightPane()) {
        if (auto* page = ActivePageViewOfFrame(); page != nullptr && page != this) page->SwitchToTechPage(nullptr);
        return;
    }
    // The second search runs only if the first found nothing.
    if (target == nullptr) target = FindOpenPageView(kTechnicalPageTemplate, FALSE);
    if (target == nullptr) target = FindOpenPageView(kTechnicalPageTemplate, TRUE);
    CViewCutPage* view = this;
    if (target != nullptr && target != active) {
        view = dynamic_cast<CViewCutPage*>(target->GetActivePageView());
        if (view == nullptr) return;
    }
    // The record comes from the page that will show the stock, so the fields MakeTechnicalRecord
    // leaves alone stay that page's own.
    PageInfo record = *view->CKxBaseView::GetPageInfo();
    MakeTechnicalRecord(record, *stock);
    // The page comes to the front before it shows the stock: the title it
    // writes then is its own, not the page's it leaves.
    if (view != this && target != nullptr) target->GetFrameWnd()->ActivateFrame(-1);
    // The stock list is this view's, so the page that opens goes on with the same stocks.
    view->ShowRecordWithStocks(record, *GetStockList());
}

// Settles which frame is to show the trend page, then leaves the rest to SwitchToTrendPage. A
// market without a system page of its own passes no frame and so has an open one searched for.
void CViewCutPage::OpenStockTrendPage() {
    CStockInfo* stock = GetCurrentStockInfo();
    if (stock == nullptr || IsPlaceholderStock(*stock)) return;
    CString name;
    if (!GetSystemPageName(&stock->code.marketType, syscmd::kTrendPage, name)) {
        SwitchToTrendPage(nullptr, syscmd::kTrendPage, nullptr);
        return;
    }
    CKxChildFrame* frame = GetParentChildFrame();
    if (frame == nullptr) return;
    PageFrame* opened = frame->OpenPageForStock(name, &stock->code);
    if (opened == nullptr) {
        ShowPageMissing(name);
        return;
    }
    // With the opened frame as target no search is made, and the page there counts as another one.
    SwitchToTrendPage(nullptr, syscmd::kTrendPage, opened);
}

// Resolves the frame and the stock, builds the record and shows it, either in this view or in the
// view of another frame.
void CViewCutPage::SwitchToTrendPage(CStockInfo* given, UINT command, PageFrame* target) {
    if (IsRightPane()) {
        if (auto* page = ActivePageViewOfFrame(); page != nullptr && page != this) page->OpenStockTrendPage();
        return;
    }
    // Stays null when the caller names a target, so such a target is treated as another frame even
    // if it is in front.
    PageFrame* active = nullptr;
    if (target == nullptr) {
        active = GetActiveChildFrame();
        target = FindOpenPageView(kTechnicalPageTemplate, FALSE);
        if (target == nullptr) target = FindOpenPageView(kTechnicalPageTemplate, TRUE);
    }
    CStockInfo* stock = given != nullptr ? given : GetCurrentStockInfo();
    if (stock == nullptr) {
        // Without a stock there is nothing to show, so the frame that would have shown it gets the
        // command for choosing one.
        PageFrame* asked = target != nullptr ? target : GetActiveChildFrame();
        if (asked != nullptr) asked->GetFrameWnd()->SendMessage(WM_COMMAND, kChooseStockCommand, 0);
        return;
    }
    if (IsPlaceholderStock(*stock)) return;
    // The star field page takes no index and no market type outside 0x1000 to 0x1FFF. Such a stock
    // is replaced by the one found under the placeholder code; if the lookup finds none, the stock
    // stays.
    if (command == syscmd::kStarField &&
        (IsIndexCodeType(stock->code.marketType) || stock->code.marketType < 0x1000 || stock->code.marketType > 0x1FFF)) {
        if (CStockInfo* first = FindStock(kPlaceholderCode, 0, kFindByCode, FALSE)) stock = first;
    }
    CViewCutPage* view = this;
    // False when no frame was found or when the one found is already active: the page then changes
    // in place, in this view.
    const bool other = target != nullptr && target != active;
    if (other) {
        view = dynamic_cast<CViewCutPage*>(target->GetActivePageView());
        if (view == nullptr) return;
    }
    PageInfo record = *view->CKxBaseView::GetPageInfo();
    // A star field page that changes in place keeps the stock code it has; in the other cases the
    // record takes the new stock.
    if (other || (record.pageWord & 0xFFFF) != pageword::kStarField) record.stockCode = stock->code;
    MakeTrendRecord(record, *stock, command, other);
    // As in SwitchToTechPage, the frame comes to the front before its page is shown and writes its
    // title.
    if (other) target->GetFrameWnd()->ActivateFrame(-1);
    // The command goes along because the chart styles can be set only once the page is open.
    view->ShowRecordWithStocks(record, *GetStockList(), command, other);
}

void CViewCutPage::OpenTrendPage(UINT id) { SwitchToTrendPage(nullptr, id, nullptr); }

int CViewCutPage::RunRegionCommand(UINT id) {
    CKxDrawObj* region = GetCurrentRegion();
    return region != nullptr ? region->OnCommand(id) : 0;
}

void CViewCutPage::UpdateRegionCommand(CCmdUI* pCmdUI) {
    if (CKxDrawObj* region = GetCurrentRegion()) region->OnUpdateCommand(pCmdUI);
}

// Sets the main region's styles to match the command. Multi-day and tick exclude one another, so a
// branch that adds one removes the other. Pages other than a trend page, or a tick page opened by
// conversion, are left alone.
void CViewCutPage::SetTrendStyles(UINT command, std::uint32_t pageType, bool convert) {
    CKxDrawObj* region = MainRegion();
    if (region == nullptr || (pageType != pageword::kTrend && !(convert && pageType == pageword::kTickTrend))) return;
    if (command >= kFirstTrendDays && command <= kLastTrendDays) {
        region->AddStyle(CCutStockTrend::kStyleMultiDay);
        // The region gets the command itself as well, since the id says which of the multi-day
        // charts is meant.
        region->OnCommand(command);
        region->RemoveStyle(CCutStockTrend::kStyleTick);
    } else if (command == kTodayTrendCommand) {
        region->OnCommand(command);
        region->RemoveStyle(CCutStockTrend::kStyleTick);
    } else if (command == kTickChartCommand) {
        region->AddStyle(CCutStockTrend::kStyleTick);
        region->RemoveStyle(CCutStockTrend::kStyleMultiDay);
    } else {
        // Any other trend command goes back to the plain chart, so neither style may remain from
        // an earlier one.
        region->RemoveStyle(CCutStockTrend::kStyleMultiDay | CCutStockTrend::kStyleTick);
    }
}

// Turns the record into the page the command asks for. The top byte of the period word survives in
// each case; how much of the rest is kept depends on the branch.
void CViewCutPage::MakeTrendRecord(PageInfo& record, const CStockInfo& stock, UINT command, bool convert) {
    const std::uint32_t high = record.secondWord & 0xFF000000u;
    if (command == syscmd::kStarField) {
        record.pageWord = pageword::kStarField;
        // The second byte is kept, the first and third are cleared: 0x12345678 becomes 0x12005600.
        record.secondWord = high | (record.secondWord & 0x0000FF00u);
    } else if (command >= 30074 && command <= 30080) {
        record.pageWord = 116;
        // The seven commands map to consecutive low bytes: 30074 gives 112 and 30080 gives 118.
        record.secondWord = high | (command - 29962);
    } else {
        record.pageWord = static_cast<std::uint32_t>(GetIndexCodeKind(&stock.code));
        // Here 48 goes into the low byte, so 0x12345678 becomes 0x12005630.
        record.secondWord = high | (record.secondWord & 0x0000FF00u) | kPeriodTrend;
    }
    // A page that changes in place keeps the type set above and gets its tick or multi-day chart
    // through SetTrendStyles. A page in another frame has its type changed here.
    if (!convert) return;
    // The tick type replaces a plain trend page only, so an index whose kind gives another page
    // word keeps it.
    if (command == kTickChartCommand && record.pageWord == pageword::kTrend) record.pageWord = pageword::kTickTrend;
    if (command >= kFirstTrendDays && command <= kLastTrendDays) record.pageWord = pageword::kDaysTrend;
}

// The order matters: the page is opened first because the styles go to its main region, the layout
// follows the styles, and the stock list comes last.
void CViewCutPage::ShowRecordWithStocks(const PageInfo& record, StockList stocks, UINT trendCommand, bool convert) {
    OpenPage(record, TRUE, TRUE, 0, 0, FALSE);
    // A command of 0 means the page is no trend page, as when SwitchToTechPage calls, and the
    // styles are left untouched.
    if (trendCommand != 0) SetTrendStyles(trendCommand, record.pageWord & 0xFFFF, convert);
    LayoutRegions(CRect(), -1);
    CKxChildFrame* frame = GetParentChildFrame();
    if (frame != nullptr) frame->MainLink().OnAfterLoad();
    // An empty list is not handed on, so the page keeps the list it has.
    if (!stocks.empty()) SetStockList(&record, &stocks, -1);
}

// Null when there is no frame, when the page's window no longer exists or when the page is of
// another class; callers check for it.
CViewCutPage* CViewCutPage::ActivePageViewOfFrame() {
    CKxChildFrame* frame = GetParentChildFrame();
    CWnd* page = frame != nullptr ? frame->GetActivePageView() : nullptr;
    return page != nullptr && ::IsWindow(page->m_hWnd) ? dynamic_cast<CViewCutPage*>(page) : nullptr;
}

namespace {

// The option that holds the page-turn interval in seconds.
constexpr std::int32_t kPageTurnIntervalOption = 26165;
constexpr UINT kDefaultPageTurnMs = 1000;

// The caption after the market name for the page kinds that have one;
// whole captions for the market pages.
CString PageKindCaption(int kind, const CString& market, const CString& period) {
    // The period matters for kinds 4 and 5 only. The market pages ignore the market name, which
    // lets GetShownPageName pass empty strings for them.
    switch (kind) {
    case 1:
        return market + "报价表";
    case 2:
        return market + "排名报价表";
    case 3:
        return market + "分时走势";
    case 4:
        return market + period;
    case 5:
        return "大盘" + period;
    case 6:
    case 9:
        return "大盘分时走势";
    case 7:
        return "大盘ADM分时走势";
    case 15:
        return "星空图";
    default:
        return market;
    }
}

// The interval of the automatic page turn; a missing or zero setting is
// one second, and the setting's text is put back to "1".
UINT PageTurnInterval() {
    OptionItem* option = GetPublicData()->GetOptionByKey(kPageTurnIntervalOption);
    const double seconds = option != nullptr ? std::atof(option->value) : 0.0;
    const double ms = seconds * 1000.0;
    // The range is checked before the cast, since converting a double that does not fit is
    // undefined. "2.5" gives 2500; text that is no number, a negative value or less than a
    // millisecond gives 0 and so the default.
    const UINT interval = ms > 0.0 && ms < 4294967295.0 ? static_cast<UINT>(ms) : 0;
    if (interval != 0) return interval;
    if (option != nullptr) option->value = "1";
    return kDefaultPageTurnMs;
}

}  // namespace

void CViewCutPage::OnFocusViewChanged(BOOL gained) {
    (void)gained;
    RepaintObject(nullptr);
}

CString CViewCutPage::GetPageTitle() {
    CStockInfo* stock = GetCurrentStockInfo();
    // A table lists many stocks: its title is the table's, not its row's.
    if (stock == nullptr || HasOwnTableWindow()) return GetTitleText();
    CString period;
    WORD count = 0;
    WORD unit = 0;
    // Only the period's text is wanted; count and unit are there because the call fills them.
    GetPeriodName(GetCurrentPeriod(), &count, &unit, &period, nullptr);
    const CString caption = PageKindCaption(GetPageKind(), GetInfoMarketName(stock->code.marketType), period);
    CString title;
    const CString name = stock->GetName();
    // A stock without a name shows its code alone, not behind a dash.
    if (name.IsEmpty()) {
        // The casts are needed because Format takes variable arguments, through which a string
        // object cannot be passed as text.
        title.Format(" %s %s ", static_cast<LPCTSTR>(stock->code.GetCode()), static_cast<LPCTSTR>(caption));
    } else {
        title.Format(" %s-%s %s ", static_cast<LPCTSTR>(name), static_cast<LPCTSTR>(stock->code.GetCode()),
                     static_cast<LPCTSTR>(caption));
    }
    return title;
}

// In fundamental-analysis mode the caption is the frame's current stock,
// "基本面分析" while the frame has none.
CString CViewCutPage::FundamentalCaption() {
    CKxChildFrame* frame = GetParentChildFrame();
    // Each link may be missing: the frame, the stock holder, or its stock. All three lead to an
    // empty name and so to the fixed caption.
    auto* holder = frame != nullptr ? dynamic_cast<CViewCutPage*>(frame->MainLink().GetStockHolder()) : nullptr;
    const CStockInfo* stock = holder != nullptr ? holder->GetCurrentStockInfo() : nullptr;
    const CString name = stock != nullptr ? stock->GetName() : CString();
    return name.IsEmpty() ? CString("基本面分析") : name;
}

void CViewCutPage::UpdateFrameTitle() {
    const CString caption = TestViewFlags(viewflag::kPanEnded) ? FundamentalCaption() : GetTitleText();
    UpdateMainFrameTitle(caption, FALSE, GetShownPageName());
    // A stock of another market brings that market's main menu.
    if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd()); main != nullptr && !IsProgramClosing()) {
        main->FollowMarketMenu();
    }
}

// Mostly the name under which the frame was opened, corrected where the page now shows something
// else than that name says. Without a page frame the name is empty.
CString CViewCutPage::GetShownPageName() {
    auto* frame = dynamic_cast<PageFrame*>(GetParentFrame());
    if (frame == nullptr) return CString();
    const CString& name = frame->GetPageEntry().name;
    // The report's page type name is no page a user made or knows: the
    // report is named as the current style names its reports.
    if (name == PageTypeNameFromId(kPageTypeReport)) {
        CString report;
        // A style that names no report page leaves the type name in use.
        return GetSystemPageName(nullptr, kPageTypeReport, report) ? report : name;
    }
    // An intraday chart in the technical-analysis page is named for the
    // chart it is: an index's by its kind, a stock's as the intraday page.
    const bool technicalPage = name == PageTypeNameFromId(kPageTypeQuote);
    if (IsIndexTrendViewKind(CKxView::GetPageKind()) && technicalPage) return PageKindCaption(GetPageKind(), CString(), CString());
    const bool kLine = IsPageKind(viewkind::kStockKLine) || IsPageKind(viewkind::kIndexKLine);
    const CStockInfo* stock = GetCurrentStockInfo();
    // Only K-line and trend pages can have been switched into one another, so other kinds keep the
    // frame's name.
    if (stock == nullptr || !(kLine || IsPageKind(viewkind::kTrend))) return name;
    const WORD market = stock->code.marketType;
    CString shown;
    // The market's name for the kind of chart now shown; a market without one leaves the frame's
    // name.
    if (!GetSystemPageName(&market, kLine ? syscmd::kTechnicalPage : syscmd::kTrendPage, shown)) return name;
    if (technicalPage && !kLine) return shown;
    CString other;
    // The name is replaced only if the frame still carries the market's name for the opposite
    // chart, as when a frame opened as the trend page now shows a K-line. A page with a name of
    // its own keeps it.
    if (!GetSystemPageName(&market, kLine ? syscmd::kTrendPage : syscmd::kTechnicalPage, other) || name != other) {
        return name;
    }
    return shown;
}

// Without a current region neither the flag nor the timer changes.
void CViewCutPage::SetAutoPageTimer(BOOL on) {
    if (GetCurrentRegion() == nullptr) return;
    m_autoPageTurn = on;
    if (on) {
        // The interval is read at each start, so a changed setting takes effect the next time the
        // timer is set.
        SetTimer(kPageTurnTimer, PageTurnInterval(), nullptr);
    } else {
        KillTimer(kPageTurnTimer);
    }
}

// Stopping and starting again reads the interval afresh and begins the wait from zero. It does
// nothing while automatic turning is off.
void CViewCutPage::RestartAutoPageTurn() {
    if (!m_autoPageTurn) return;
    SetAutoPageTimer(FALSE);
    SetAutoPageTimer(TRUE);
}

void CViewCutPage::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kPageTurnTimer) {
        CKxBaseView::OnTimer(nIDEvent);
        return;
    }
    if (GetCurrentRegion() != nullptr) {
        // The timer is stopped while the page turns, so no further tick comes due during a slow
        // one. With the flag cleared, a RestartAutoPageTurn in the meantime does nothing.
        m_autoPageTurn = FALSE;
        KillTimer(kPageTurnTimer);
    }
    // The turn is made as a press of Page Down, with a repeat count of 1. SendMessage returns once
    // the key has been handled, so the timer set below counts from the end of the turn.
    SendMessage(WM_KEYDOWN, VK_NEXT, 1);
    SetAutoPageTimer(TRUE);
}
