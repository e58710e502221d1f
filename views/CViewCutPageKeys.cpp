// The keys of a page view: to its table's grid, to the chart hot-key map,
// to the default key table; the hot-key actions change the page record,
// which the active view then opens again.
#include <algorithm>
#include <array>
#include <cstdint>

#include "chart/core/CCutBase.h"
#include "chart/core/PageLayout.h"
#include "comm/CStockInfo.h"
#include "comm/MarketType.h"
#include "comm/SelfBlockCodeSet.h"
#include "comm/StockLookup.h"
#include "foundation/PageWord.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/SystemCommandIds.h"
#include "frame/TopLevelHostApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMDIChildWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/base/CRect.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"
#include "views/CViewGraphAnalyse.h"
#include "views/CZelCoolTab.h"

namespace {

// An action returns this when it has done all the work itself: OnViewKeyDown then stops without
// opening the record again. Other results that are not zero ask for that reopening.
constexpr int kPageKeyHandled = 1024;
constexpr int kPageKeySwitchDayAndIntraday = -40003;
// Key data of a key handed on by the keyboard spirit: the grid keeps it out.
constexpr UINT kPageKeySpiritRepeat = 0x1000;
constexpr UINT kPageKeyInsertCommand = 29997;
constexpr UINT kPageKeyTradeCommand = 28912;

constexpr std::uint32_t kPageKeyTrendPeriod = 48;
constexpr std::uint32_t kPageKeyDayPeriod = 6;
constexpr DWORD kPageKeySelfBlockParameter = 0x8300;
constexpr DWORD kPageKeyStockInfoParameter = 0x60;
constexpr DWORD kPageKeyMarketReportParameter = 0x8100;
// The shift message's bit that switches the K-line pan mode (which takes
// Esc itself).
constexpr DWORD kPageKeyShiftStyle = 0x8000;
constexpr UINT kPageKeyShiftMessage = WM_USER + 101;

// The index indicator pages of Shanghai and Shenzhen indexes.
constexpr std::array<std::uint32_t, 5> kPageKeyShanghaiRing{17, 18, 21, 22, 23};
constexpr std::array<std::uint32_t, 5> kPageKeyShenzhenRing{26, 27, 30, 31, 32};

// The range from VK_PRIOR to VK_DOWN covers Page Up, Page Down, End, Home and the four arrow keys.
bool IsPagingKey(UINT key) { return key == VK_RETURN || (key >= VK_PRIOR && key <= VK_DOWN); }

// GetKeyState sets the top bit while a key is down, which makes its signed result negative.
bool IsHeld(int key) { return GetKeyState(key) < 0; }

// The keys after which the views linked with a split page's view follow
// its stock.
bool IsStockChangingKey(UINT key) {
    // The range ends at VK_HOME, so unlike in IsPagingKey the arrow keys are not part of it.
    return key == VK_RETURN || (key >= VK_PRIOR && key <= VK_HOME) || key == VK_MULTIPLY || key == VK_DIVIDE ||
           key == VK_F3 || key == VK_F4 || key == VK_F5 || key == VK_F7 || key == VK_F8;
}

// A default key's answer that ends the dispatch as used.
constexpr int kKeyDone = INT32_MIN;

// Turns the handled answer into kKeyDone, so that OnViewKeyDown does not take it for a changed
// record. Results such as 0 and 1 pass through.
int DoneWhenHandled(int result) { return result == kPageKeyHandled ? kKeyDone : result; }

// The next (previous) major-index page type; the rings skip the pages
// that stand for none.
std::uint32_t StepMainIndexType(std::uint32_t type, bool next) {
    // Going forward, 17 skips to 19 and 21 to 24; a type without a jump moves by one, and past the
    // last page the ring starts again at the first.
    if (next) {
        if (type == 17) return 19;
        if (type >= 20 && type <= 22) return 24;
        if (type == 26) return 28;
        if (type >= 29 && type <= 31) return 33;
        return type + 1 > pageword::kIndexPagesLast ? pageword::kIndexPagesFirst : type + 1;
    }
    // The backward jumps mirror the forward ones: 19 goes to 17, and 23 to 20.
    if (type == 19) return 17;
    if (type >= 22 && type <= 24) return 20;
    if (type == 28) return 26;
    if (type >= 31 && type <= 33) return 29;
    return type - 1 < pageword::kIndexPagesFirst ? pageword::kIndexPagesLast : type - 1;
}

// The parameter's period bytes cleared: the high bytes of both words kept.
std::uint32_t KeptBytes(std::uint32_t parameter) { return parameter & 0xFF00FF00u; }

// A null view, or one that is no CKxBaseView, falls back to the caller's own record. This is why
// the default keys can pass a null view.
PageInfo* RecordOf(CView* given, PageInfo* own) {
    auto* view = dynamic_cast<CKxBaseView*>(given);
    return view != nullptr ? view->CKxBaseView::GetPageInfo() : own;
}

}  // namespace

// When the chart objects ask for the switch between day and intraday, it is run as an F5 key. The
// answer is still returned unchanged and is not zero, so the caller counts the original key as
// used.
int CViewCutPage::KeyToObjects(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const int taken = CKxBaseView::KeyToObjects(nChar, nRepCnt, nFlags);
    if (taken != kPageKeySwitchDayAndIntraday) return taken;
    OnViewKeyDown(VK_F5, nRepCnt, nFlags);
    return kPageKeySwitchDayAndIntraday;
}

// Offers the key in a fixed order: history region, chart objects in page mode 2, table grid,
// frame, hot-key map, default table, and last the active view's chart objects. The first taker
// mostly ends the dispatch. Map and default actions may change this view's record and return a
// value other than zero, after which the active view opens it.
int CViewCutPage::OnViewKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Over a history region only the paging keys go further; any other key ends here with 0, Esc
    // after its own work.
    if (RegionHasStyle(CKxBase::kStyleHistory) && !IsPagingKey(nChar)) {
        if (nChar == VK_ESCAPE) {
            if (::IsWindow(GetSharedToolPopup())) ::ShowWindow(GetSharedToolPopup(), SW_HIDE);
            // The key the page leaves goes on to its frame: the history
            // window's day hides its window.
            if (CWnd* host = GetTopLevelHostWindow(this)) host->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        }
        return 0;
    }
    CViewCutPage* active = ActivePageViewOfFrame();
    if (active == nullptr) return 0;
    // In this mode the chart objects come before the table and the hot keys. Page Up and Page Down
    // are held back from them so that they still reach the later steps.
    if (IsPageMode(2) && nChar != VK_PRIOR && nChar != VK_NEXT && KeyToObjects(nChar, nRepCnt, nFlags) != 0) return 1;
    if (GiveKeyToTable(active, nChar, nRepCnt, nFlags)) return 1;
    CKxChildFrame* frame = GetParentChildFrame();
    // These combinations have to be caught before the hot-key map and RunDefaultKey, which would
    // treat them like plain F1 and F2. The frame gets this view's address in place of the usual
    // key data.
    if (frame != nullptr && ((nChar == VK_F1 && (IsHeld(VK_CONTROL) || IsHeld(VK_SHIFT))) ||
                             (nChar == VK_F2 && IsHeld(VK_CONTROL)))) {
        frame->SendMessage(WM_KEYDOWN, nChar, reinterpret_cast<LPARAM>(this));
        return 1;
    }
    int result = CHotKeyTarget::OnHotKey(nChar, nRepCnt, nFlags, active);
    if (result == kPageKeyHandled) return 1;
    if (result == kNoHotKeyAction) {
        result = RunDefaultKey(nChar, nRepCnt, nFlags);
        if (result == kKeyDone) return 1;
    }
    // A result that is not zero means that an action changed the record. With zero nobody has used
    // the key yet, so Esc and the chart objects get their turn.
    if (result != 0) {
        ReopenAfterKey(active);
    } else if (nChar == VK_ESCAPE) {
        // Esc leaves the pan mode, then a chart's cross cursor, before it
        // leaves the page.
        if (RegionHasStyle(CCutBase::kStylePan)) {
            SendMessage(kPageKeyShiftMessage, kPageKeyShiftStyle, 0);
        } else if (active->KeyToObjects(nChar, nRepCnt, nFlags) == 0) {
            OnEscape(1);
        }
    } else if (active->KeyToObjects(nChar, nRepCnt, nFlags) != 0) {
        result = 1;
    }
    // Keys that ended with kPageKeyHandled or kKeyDone have returned above, so only keys that came
    // through the reopening or the chart objects reach the linked views from here.
    if (IsStockChangingKey(nChar)) NotifyStockChange();
    return result;
}

void CViewCutPage::NotifyStockChange() {
    // A view linked to its frame tells the frame's link, which passes the
    // stock to the frame's other linked views; a nested view with a linked
    // view passes it to its own links.
    const bool linkedToFrame = TestViewFlags(viewflag::kHosted);
    // A hosted view goes on in any case; a nested one needs a linked view, and a view with neither
    // flag has nobody to tell.
    if (!linkedToFrame && (!TestViewFlags(viewflag::kNested) || m_pLinkedRight == nullptr)) return;
    CStockInfo* stock = GetCurrentStockInfo();
    if (stock == nullptr) return;
    if (!linkedToFrame) {
        RequestPageData(kRequestLinkedAndOwn, stock, &kSendRequests);
    } else {
        NotifyLinkedWindows(stock);
    }
}

// Returns 1 once the frame has been told, and 0 for a missing stock or frame or a view that is not
// hosted. The flag is tested here too, so the method can be called without going through
// NotifyStockChange.
int CViewCutPage::NotifyLinkedWindows(CStockInfo* stock) {
    CKxChildFrame* frame = GetParentChildFrame();
    if (stock == nullptr || frame == nullptr || !TestViewFlags(viewflag::kHosted)) return 0;
    frame->OnLinkedStockChanged(this, stock);
    return 1;
}

// Each Esc does one step of a ladder: go back, hide the tab strip, pass the key to a top-level
// host, drop a picked tool, let the table's grid use it, and at last leave for another frame. The
// order decides what one key press undoes, so a new step must be placed with care.
int CViewCutPage::OnEscape(UINT) {
    if (GoBack() != 0) return 1;
    if (m_pPageTabStrip != nullptr && ::IsWindow(m_pPageTabStrip->m_hWnd) && m_pPageTabStrip->IsWindowVisible()) {
        m_pPageTabStrip->ShowWindow(SW_HIDE);
        return 1;
    }
    if (CWnd* host = GetTopLevelHostWindow(this)) {
        host->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        return 1;
    }
    // A nested view ends the key here, so Esc in a pane does not move the main window to another
    // frame.
    if (TestViewFlags(viewflag::kNested)) return 1;
    if (DropPickedTool()) return 1;
    if (HasOwnTableWindow() && GetTableWindow()->ActiveGridTakesEscape()) return 1;
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (main == nullptr) return 0;
    CMDIChildWnd* frame = main->MDIGetActive();
    const PageInfo& page = *CKxBaseView::GetPageInfo();
    // No window below the active frame in the z-order means there is no other frame to step to, so
    // a stock's information page opens a report instead.
    if (frame != nullptr && frame->GetWindow(GW_HWNDNEXT) == nullptr && page.pageWord == pageword::kCompanyInfo &&
        page.secondWord == kPageKeyStockInfoParameter) {
        // The stock's information page goes back to the report of its market.
        PageInfo report = page;
        report.pageWord = pageword::kQuoteTable;
        report.secondWord = kPageKeyMarketReportParameter;
        // The market comes from the current stock if there is one; otherwise the record's own
        // stays. The two special-market calls then work on this copy, and the page's record is
        // left alone.
        if (CStockInfo* stock = GetCurrentStockInfo()) report.stockCode.marketType = stock->code.marketType;
        CPageTableWnd::CheckSpecialMarketRecord(report);
        CPageTableWnd::ConvertSpecialMarketRecord(report);
        OpenRecordInReport(report, 0, TRUE);
        return 0;
    }
    main->MDINext();
    // The active frame is asked for again because MDINext has just changed it. The frame reached
    // this way is brought to the top, its content laid out and its link told.
    auto* next = dynamic_cast<CKxChildFrame*>(main->MDIGetActive());
    if (next == nullptr) return 0;
    next->BringWindowToTop();
    if (auto* content = dynamic_cast<CViewCutPage*>(next->GetActiveContentView())) content->LayoutRegions(CRect(), -1);
    next->MainLink().OnAfterLoad();
    return 0;
}

// Passes the key to the grid when the active view is a table pane or ranking table with a table
// window of its own. Returns FALSE whenever the key should go on through the dispatch.
BOOL CViewCutPage::GiveKeyToTable(CViewCutPage* active, UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (!(active->IsPageKind(viewkind::kTablePane) || active->IsPageKind(viewkind::kRankingTable))) return FALSE;
    // A repeat count of 0x1000 with no flags marks a key from the keyboard spirit. It stays with
    // the page, so RunDefaultKey can still act on it.
    if (!active->HasOwnTableWindow() || (nRepCnt == kPageKeySpiritRepeat && nFlags == 0)) return FALSE;
    CWnd* grid = active->GetTableWindow()->GetActiveGrid();
    if (grid == nullptr) return FALSE;
    grid->SetFocus();
    // The count goes into the low word and the flags into the high word, the layout WM_KEYDOWN has
    // for its LPARAM.
    grid->SendMessage(WM_KEYDOWN, nChar, static_cast<LPARAM>(MAKELONG(nRepCnt, nFlags)));
    return TRUE;
}

// Answers in three ways: kKeyDone ends the dispatch, 0 leaves the key to the chart objects, and
// any other value makes OnViewKeyDown open the changed record. An action that opens its page
// itself must therefore end in kKeyDone, directly or through DoneWhenHandled.
int CViewCutPage::RunDefaultKey(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CView* none = nullptr;
    switch (nChar) {
    case VK_RETURN: return DoneWhenHandled(TakeSpiritResult(RunSpiritChoice(), nRepCnt, nFlags));
    case VK_PRIOR: return PreviousIndexPage(none);
    case VK_NEXT: return NextIndexPage(none);
    case VK_END: return TableEndKey(none);
    case VK_HOME: return TableHomeKey(none);
    case VK_UP:
    case VK_DOWN:
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_OEM_PLUS:
    case VK_OEM_MINUS: return ZoomLinkedView(nChar, nRepCnt, nFlags);
    case VK_INSERT:
    case VK_F12:
        if (CKxChildFrame* frame = GetParentChildFrame()) {
            frame->SendMessage(WM_COMMAND, nChar == VK_INSERT ? kPageKeyInsertCommand : kPageKeyTradeCommand, 0);
        }
        return kKeyDone;
    case VK_DELETE:
    case VK_MULTIPLY:
    // These pass this view and not the null one, since PreviousIndicatorPage refuses a null view.
    case VK_OEM_PERIOD: return PreviousIndicatorPage(this);
    case VK_DIVIDE:
    case VK_OEM_2: return NextIndicatorPage(this);
    case VK_F1:
        ShowTradeDetails(none, nullptr);
        return kKeyDone;
    case VK_F2:
        ShowPriceVolumeTable(none, nullptr);
        return kKeyDone;
    case VK_F6:
        ShowMyBlock(none);
        return kKeyDone;
    case VK_F10:
        OpenFundamentalAnalysis(TRUE);
        return kKeyDone;
    case VK_F3: return DoneWhenHandled(ShowShanghaiLead(none));
    case VK_F4: return DoneWhenHandled(ShowShenzhenLead(none));
    case VK_F5: return DoneWhenHandled(ToggleDailyIntraday(none));
    case VK_F7: return PreviousDailyPeriod(none, nRepCnt, nFlags);
    case VK_F8: return DoneWhenHandled(NextDailyPeriod(none, nRepCnt, nFlags));
    default: return 0;
    }
}

// The zoom keys go to a linked view that is shown and takes keys: numeric
// + and - (also the = and - keys) always, Up and Down with Ctrl. Views
// linked both ways hand a key on once.
int CViewCutPage::ZoomLinkedView(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // One flag serves all views. SendMessage returns only after the linked view has dealt with the
    // key, so while that runs, its own ZoomLinkedView finds the flag set, returns 0 and lets its
    // chart objects have the key.
    static bool handingOn = false;
    UINT key = nChar;
    if (key == VK_OEM_PLUS) key = VK_ADD;
    if (key == VK_OEM_MINUS) key = VK_SUBTRACT;
    if (key != VK_ADD && key != VK_SUBTRACT && !IsHeld(VK_CONTROL)) return 0;
    CViewCutPage* linked = m_pLinkedRight;
    if (handingOn || linked == nullptr || !::IsWindow(linked->m_hWnd) || !linked->IsWindowVisible() ||
        !linked->IsWindowEnabled()) {
        return 0;
    }
    handingOn = true;
    linked->SendMessage(WM_KEYDOWN, key, MAKELPARAM(nRepCnt, nFlags));
    handingOn = false;
    // Only the linked view zooms: this answer keeps the key from the active view's objects.
    return kKeyDone;
}

void CViewCutPage::ReopenAfterKey(CViewCutPage* active) {
    // Both are copied before OpenPage, because active can be this very view and its list and
    // record may change while the page opens. The list pointer is used without a test, so the view
    // must have one.
    const StockList stocks = *GetStockList();
    const PageInfo record = *CKxBaseView::GetPageInfo();
    active->OpenPage(record, TRUE, TRUE, 0, 0, FALSE);
    // The page's own rectangle, in the logical units its regions use.
    active->LayoutRegions(CRect(), -1);
    // A nested or hosted view skips the refresh unless the active view is a CViewGraphAnalyse.
    if (dynamic_cast<CViewGraphAnalyse*>(active) != nullptr || !TestViewFlags(viewflag::kNested | viewflag::kHosted)) {
        active->Refresh();
    }
    active->RequestPageAgain();
    // The stocks go back to this view after the page is open; an empty list leaves what is there.
    if (!stocks.empty()) SetStockList(&record, &stocks, -1);
}

// Rewrites this view's record between chart and intraday pages and returns 1, on which
// OnViewKeyDown opens it. 0 means the page has no counterpart. If another system page was opened
// instead, its answer is returned and the record is not touched here.
int CViewCutPage::ToggleDailyIntraday(CView*) {
    if (const int opened = m_navigationCommands.OpenOtherSystemPage(); opened != 0) return opened;
    PageInfo& record = *CKxBaseView::GetPageInfo();
    const std::uint32_t type = record.pageWord;
    const std::uint32_t kept = KeptBytes(record.secondWord);
    CStockInfo* stock = GetCurrentStockInfo();
    // An index page goes to its index's K-line, but for the classified
    // index lists.
    if (IsIndexPageWord(type) && FindPageLayout(type)->region != RegionKind::kMulIndex) {
        record.pageWord = pageword::kIndexKLine;
        record.secondWord = kept + kPageKeyDayPeriod;
    } else if (type == pageword::kIndexKLine) {
        if (stock == nullptr) return 0;
        // The way back finds the index page from the stock's code. Only the period byte and its
        // fellow in the high word are cleared, so 0x00000106 becomes 0x00000100.
        record.pageWord = static_cast<std::uint32_t>(GetIndexCodeKind(&stock->code));
        record.secondWord = kept;
    } else if (type == pageword::kCompanyInfo || type == pageword::kStockKLine || type == pageword::kStarField ||
               type == pageword::kGann) {
        record.pageWord = pageword::kTrend;
        // For a parameter of 0x01030106 the kept bytes are 0x01000100, and adding 48 gives
        // 0x01000130.
        record.secondWord = kept + kPageKeyTrendPeriod;
    } else if (type == pageword::kTrend) {
        // In a nested or hosted view the high word is fixed at 2; elsewhere only its top byte
        // survives. There 0x01000130 turns into 0x01000106.
        const std::uint32_t high = TestViewFlags(viewflag::kNested | viewflag::kHosted) ? 2u << 16 : record.secondWord & 0xFF000000u;
        record.pageWord = pageword::kStockKLine;
        record.secondWord = high | (record.secondWord & 0xFF00u) | kPageKeyDayPeriod;
    } else if (type == pageword::kRankingTable) {
        // The ranking table leaves the switch to the trend command and returns before the stock's
        // code is written to the record below.
        if (!CheckViewFlags(viewflag::kTitleLine)) return 0;
        SendMessage(WM_COMMAND, syscmd::kTrendPage, 0);
        return -1;
    } else {
        return 0;
    }
    // The stock was read before the page word changed, so this is the one shown before the switch.
    if (stock != nullptr) record.stockCode = stock->code;
    return 1;
}

// Turns the record into a K-line page of the next, previous or chosen period. A chosen value of 0
// means step; otherwise its low byte is the period. Without a current stock nothing changes and
// the result is 0.
int CViewCutPage::StepDailyPeriod(bool next, std::uint32_t chosen) {
    CStockInfo* stock = GetCurrentStockInfo();
    if (stock == nullptr) return 0;
    PageInfo& record = *CKxBaseView::GetPageInfo();
    const std::uint32_t low = record.secondWord & 0xFFFFu;
    std::uint32_t period = 0;
    if (chosen != 0) {
        period = (low & 0xFF00u) | (chosen & 0xFFu);
    } else if (record.pageWord == pageword::kTrend) {
        // The intraday page has no K-line period to step from, so F8 starts at 2 and F7 at 1. With
        // 0x01000130 and F8 the low half becomes 0x0102.
        period = (low & 0xFF00u) | (next ? 2u : 1u);
    } else {
        const int code = static_cast<int>(low & 0xFFu);
        period = (low & 0xFF00u) | static_cast<std::uint32_t>(next ? NextPeriod(code) : PreviousPeriod(code));
    }
    // In a nested or hosted view the high half is 1. Elsewhere its top byte is kept and 3 added,
    // so 0x01000130 with F8 ends as 0x01030102.
    const std::uint32_t high =
        TestViewFlags(viewflag::kNested | viewflag::kHosted) ? 1u : ((record.secondWord >> 16) & 0xFF00u) | 3u;
    record.pageWord = pageword::kStockKLine;
    record.secondWord = (high << 16) | period;
    record.stockCode = stock->code;
    return 1;
}

// The flags name a period only when the repeat count holds the same value; any other key press
// steps back by one period.
int CViewCutPage::PreviousDailyPeriod(CView*, UINT repeatCount, UINT flags) {
    return StepDailyPeriod(false, flags != 0 && repeatCount == flags ? flags : 0);
}

// A period command's F8 names its period beside the parent message's id.
int CViewCutPage::NextDailyPeriod(CView*, UINT repeatCount, UINT flags) {
    return StepDailyPeriod(true, flags != 0 && repeatCount == g_msgParent ? flags : 0);
}

// Fills a copy of the record and opens it as a report, so this page keeps its own. The handled
// answer keeps OnViewKeyDown from opening the page again.
int CViewCutPage::ShowMyBlock(CView*) {
    PageInfo record = *CKxBaseView::GetPageInfo();
    if (record.pageWord == 1) return kPageKeyHandled;
    record.pageWord = pageword::kQuoteTable;
    record.secondWord = kPageKeySelfBlockParameter;
    record.SetText(SelfSelectBlockName());
    ++record.stockCode.marketType;
    OpenRecordInReport(record, 0, TRUE);
    return kPageKeyHandled;
}

// Returns 1 on the ranking table, which makes OnViewKeyDown open the record again, and 0
// elsewhere, which leaves the key to the chart objects.
int CViewCutPage::TableEndKey(CView* view) {
    return RecordOf(view, CKxBaseView::GetPageInfo())->pageWord == pageword::kRankingTable;
}

int CViewCutPage::TableHomeKey(CView* view) { return TableEndKey(view); }

// The page type is read from the given view, but the new type and the index's code go into this
// view's record. On the ranking table nothing is changed and 1 only asks for the reopening.
int CViewCutPage::StepMainIndexPage(CView* view, bool next) {
    const std::uint32_t type = RecordOf(view, CKxBaseView::GetPageInfo())->pageWord;
    if (pageword::NamesItsIndex(type)) {
        PageInfo& own = *CKxBaseView::GetPageInfo();
        own.pageWord = StepMainIndexType(type, next);
        CStockInfo* index = FindIndexStock(static_cast<int>(own.pageWord));
        if (index == nullptr) return 0;
        own.stockCode = index->code;
        return 1;
    }
    return type == pageword::kRankingTable ? 1 : 0;
}

int CViewCutPage::NextIndexPage(CView* view) { return StepMainIndexPage(view, true); }

int CViewCutPage::PreviousIndexPage(CView* view) { return StepMainIndexPage(view, false); }

// Moves this view's record along the five indicator pages of its market. The market comes from the
// given view's record; a page outside the ring, or a market other than the two, gives 0 and
// changes nothing.
int CViewCutPage::StepIndicatorRing(CView* view, bool next) {
    const PageInfo& given = *RecordOf(view, CKxBaseView::GetPageInfo());
    if (!pageword::NamesItsIndex(given.pageWord)) return 0;
    // The mask drops the lowest four bits, so 0x1101 counts as 0x1100 and uses the Shanghai ring.
    const WORD market = given.stockCode.marketType & 0xFFF0;
    const std::array<std::uint32_t, 5>* ring = market == 0x1100 ? &kPageKeyShanghaiRing : market == 0x1200 ? &kPageKeyShenzhenRing : nullptr;
    if (ring == nullptr) return 0;
    PageInfo& own = *CKxBaseView::GetPageInfo();
    const auto at = std::find(ring->begin(), ring->end(), own.pageWord);
    if (at == ring->end()) return 0;
    const auto i = static_cast<std::size_t>(at - ring->begin());
    // Going back adds size minus one, which keeps the unsigned index from falling below zero: from
    // 17 at place 0 it gives (0 + 4) % 5 = 4, page 23. Forward from 23, (4 + 1) % 5 = 0 leads to
    // 17.
    own.pageWord = (*ring)[(i + (next ? 1 : ring->size() - 1)) % ring->size()];
    return 1;
}

int CViewCutPage::NextIndicatorPage(CView* view) { return StepIndicatorRing(view, true); }

// Unlike NextIndicatorPage, this does not fall back to the view's own record: a null view, or one
// with the kPanMoved flag, returns 0 and the key goes on to the chart objects.
int CViewCutPage::PreviousIndicatorPage(CView* view) {
    auto* given = dynamic_cast<CKxBaseView*>(view);
    if (given == nullptr || given->TestViewFlags(viewflag::kPanMoved)) return 0;
    return StepIndicatorRing(view, false);
}
