/*
 * Runs the chart page that carries a strip of tabs at its bottom and decides what a double click
 * on it does. When a page has opened, the strip for the current page word is found or made, filled
 * and shown, and then the stock goes to the view hosted in the info split bar. Strips are kept in
 * a map by page word, so switching pages hides one and shows another. Double clicks go to the
 * chart region, the base class, the enclosing split unit or an earlier page, by the page word and
 * the active frame.
 */
#include "views/CViewQuote.h"

#include "chart/core/CCutBase.h"
#include "chart/core/CKxDrawObj.h"
#include "formula/CommonIndicatorList.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/KeyboardSpiritText.h"
#include "frame/PageHistory.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/CDialogBarBaseEx.h"
#include "shell/FrameBarTable.h"
#include "shell/MarketCommandApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageKindApi.h"
#include "shell/PageTypeApi.h"
#include "shell/ST_SplitterWnd.h"
#include "views/CKxSplitViewBase.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabViewStrip.h"

IMPLEMENT_DYNCREATE(CViewQuote, CViewCutPage)
REGISTER_CLASS_ROLE(CViewQuote, ClassRole::kQuoteView);
REGISTER_PAGE_KIND(CViewQuote, .frameType = kPageTypeQuote, .menuBar = 26018, .popupMenu = 26031, .templates = {kPageTypeQuote},
                   .namedInPageFiles = true);

BEGIN_MESSAGE_MAP(CViewQuote, CViewCutPage)
    ON_COMMAND(ID_FILE_PRINT, &CViewQuote::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CViewQuote::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CViewQuote::OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {

// The bottom indicators chosen by the user, ";" between them.
constexpr char kQuoteIndicatorSection[] = "日线分析";
constexpr char kQuoteIndicatorKey[] = "底部技术指标列表";
constexpr UINT kQuoteEscapeKey = 27;
// The command tabs of the intraday pages (their sub-figures) and of the
// star-field and Gann pages (the stock's other pages).
constexpr UINT kTrendFigureTabs = 31907;
constexpr UINT kStockPageTabs = 31912;
// The pages a chart opened from them goes back to on a double click.
constexpr char kMultiWindowPageName[] = "多窗看盘";
constexpr char kMultiChartPageName[] = "多图组合";

// The pages with a bottom strip.
bool HasBottomStrip(WORD pageType) {
    // The second test is a range, so it depends on the numeric order of the page words: a word
    // placed between these two gets a strip as well.
    return IsKLinePageWord(pageType) || pageType == pageword::kTrend ||
           (pageType >= pageword::kTickTrend && pageType <= pageword::kGann);
}

}  // namespace

CViewQuote::CViewQuote() = default;

CViewQuote::~CViewQuote() {
    // This pointer refers to a strip held through the map, so it is cleared before the map lets
    // its entries go.
    m_pFilledStrip = nullptr;
    m_strips.clear();
}

WORD CViewQuote::CurrentPageType() { return static_cast<WORD>(CKxView::GetPageInfo()->pageWord); }

ViewTabStrip* CViewQuote::GetTabStrip() {
    const auto found = m_strips.find(CurrentPageType());
    return found != m_strips.end() ? found->second.get() : nullptr;
}

// Looking the strip up also hides and disables the strips of the other page words; with none for
// this word, all of them are hidden.
CZelCoolTab* CViewQuote::GetBottomTabStrip() {
    const auto found = m_strips.find(CurrentPageType());
    CZelCoolTab* strip = found != m_strips.end() ? found->second->Strip() : nullptr;
    HideOtherTabStrips(strip);
    return strip;
}

void CViewQuote::HideOtherTabStrips(CZelCoolTab* keep) {
    for (const auto& [type, held] : m_strips) {
        CZelCoolTab* strip = held->Strip();
        // Skipping here spares the kept strip's linked list too, since both are handled as a pair
        // below.
        if (strip == keep) continue;
        for (CZelCoolTab* each : {strip, strip->GetLinkedStrip()}) {
            if (each == nullptr || !::IsWindow(each->m_hWnd)) continue;
            each->ShowWindow(SW_HIDE);
            each->EnableWindow(FALSE);
        }
    }
}

int CViewQuote::SetUpBottomTabs() {
    if (IsPageKind(viewkind::kRankingTable)) return 0;
    const WORD pageType = CurrentPageType();
    if (!HasBottomStrip(pageType)) {
        HideOtherTabStrips(nullptr);
        return 0;
    }
    // This call has already hidden the other pages' strips by the time a new one is made below.
    CZelCoolTab* strip = GetBottomTabStrip();
    const DWORD market = static_cast<DWORD>(ResolveMarketType(-1));
    if (strip != nullptr) {
        // A filled strip is reused only for the same market and when it was the last one refilled
        // here. Going from page A to B and back to A refills A if B's strip was refilled in
        // between, as just one strip is remembered.
        if (strip->GetItemCount() > 0 && market == m_dwStripMarket && strip == m_pFilledStrip) {
            strip->SetCurSel(-1, FALSE);
            return ShowBottomTabs(viewflag::kShowTabs, strip) != nullptr;
        }
        m_pFilledStrip = strip;
        m_dwStripMarket = market;
        EmptyStrip(strip);
    } else {
        strip = MakeStrip(pageType);
        if (strip == nullptr) return 0;
    }
    FillStrip(strip, pageType);
    // A strip left without items is passed on with no show flag, and the result is 1 only if
    // ShowBottomTabs returns something.
    return ShowBottomTabs(strip->GetItemCount() > 0 ? viewflag::kShowTabs : 0, strip) != nullptr;
}

CZelCoolTab* CViewQuote::MakeStrip(WORD pageType) {
    CZelCoolTab* strip = CreateCoolTab(this, kBottomStripStyle);
    if (strip == nullptr) return nullptr;
    if (IsKLinePageWord(pageType)) {
        // K-line pages get a second, linked strip; if it cannot be created, the first one works
        // alone.
        if (CZelCoolTab* list = CreateCoolTab(this, kBottomStripStyle)) strip->SetLinkedStrip(std::unique_ptr<CZelCoolTab>(list));
    }
    m_strips[pageType] = std::make_unique<CoolTabViewStrip>(strip);
    return strip;
}

void CViewQuote::EmptyStrip(CZelCoolTab* strip) {
    strip->DeleteAllItems();
    if (CZelCoolTab* linked = strip->GetLinkedStrip()) linked->DeleteAllItems();
}

// Pages other than K-line take their tabs from a command menu. K-line pages take the user's saved
// list, or the formula map's order when that list is empty or there is no application object.
void CViewQuote::FillStrip(CZelCoolTab* strip, WORD pageType) {
    if (!IsKLinePageWord(pageType)) {
        if (pageType == pageword::kStarField) strip->LoadMarketTabs(kStarFieldMarketTabs);
        const bool stockPages = pageType == pageword::kStarField || pageType == pageword::kGann;
        BottomTabs().FillFromMenu(stockPages ? kStockPageTabs : kTrendFigureTabs, strip);
        return;
    }
    CWinApp* app = AfxGetApp();
    const CString chosen = app ? app->GetProfileString(kQuoteIndicatorSection, kQuoteIndicatorKey, "") : CString();
    if (!chosen.IsEmpty()) {
        BottomTabs().FillList(chosen, strip);
        return;
    }
    BottomTabs().FillIndicators(&GetFormulaMap().Order(), strip);
}

void CViewQuote::AfterOpenPage(BOOL opened) {
    CViewCutPage::AfterOpenPage(opened);
    SetUpBottomTabs();
    OnStockChanged();
}

// Passes the current stock on to the view inside the info split bar; a closed bar, another kind of
// hosted view or no stock leaves it unchanged.
void CViewQuote::OnStockChanged() {
    CKxChildFrame* frame = GetParentChildFrame();
    auto* bar = frame ? dynamic_cast<CDialogBarBaseEx*>(frame->GetBarTable().Find(CKxChildFrame::kInfoSplitBarId))
                      : nullptr;
    if (!bar || !bar->IsBarOpen()) return;
    auto* hosted = dynamic_cast<CViewCutPage*>(bar->GetView());
    CStockInfo* stock = GetCurrentStockInfo();
    if (hosted && stock) hosted->ChangePageStock(stock, 0, reinterpret_cast<WPARAM>(GetPageInfo()), 0);
}

LRESULT CViewQuote::SendToContent(UINT message, WPARAM wParam, LPARAM lParam) { return SendMessage(message, wParam, lParam); }

int CViewQuote::OnSpiritStock(int kind, const CStockInfo* stock) { return EnterSpiritStock(kind, stock); }

void CViewQuote::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // While the region has the pan style, a double click acts as the Escape key and does nothing
    // else.
    if (RegionHasStyle(CCutBase::kStylePan)) {
        SendMessage(WM_KEYDOWN, kQuoteEscapeKey, 0);
        return;
    }
    // Regions are given logical coordinates, while the base class below still needs the untouched
    // device point.
    CPoint logical = point;
    DPtoLP(&logical);
    const WORD pageType = CurrentPageType();
    if (pageType == pageword::kCompanyInfo) return;
    // The star-field, intraday and Gann regions use the double click themselves.
    if (pageType >= pageword::kStarField && pageType <= pageword::kGann) {
        if (CKxDrawObj* region = GetCurrentRegion()) region->OnLButtonDblClk(nFlags, logical.x, logical.y);
        return;
    }
    if (TestViewFlags(viewflag::kNested) || IsRightPane() || IsPageKind(viewkind::kRankingTable)) {
        CViewCutPage::OnLButtonDblClk(nFlags, point);
        return;
    }
    PageFrame* active = GetActiveChildFrame();
    const int pageId = active != nullptr ? active->GetPageId() : 0;
    if (pageId == kPageTypeSplit || pageId == kPageTypeMulti) {
        ToggleUnitPane();
        return;
    }
    ReturnToMultiWindowPage();
    // The active frame is read again because the call above may have activated another page; the
    // region then gets the click only if a quote page is still in front.
    active = GetActiveChildFrame();
    CKxDrawObj* region = GetCurrentRegion();
    if (region != nullptr && active != nullptr && active->GetPageId() == kPageTypeQuote) {
        region->OnLButtonDblClk(nFlags, logical.x, logical.y);
    }
}

void CViewQuote::ToggleUnitPane() {
    CWnd* up = this;
    // The split unit is expected exactly three parents up; at any other depth the cast gives null
    // and nothing is toggled.
    for (int level = 0; level < 3 && up != nullptr; ++level) up = up->GetParent();
    auto* unit = dynamic_cast<CKxSplitViewBase*>(up);
    auto* splitter = unit != nullptr && ::IsWindow(unit->m_hWnd) ? dynamic_cast<ST_SplitterWnd*>(unit->GetPaneGrid()) : nullptr;
    CWnd* first = splitter != nullptr ? splitter->GetPane(0, 0) : nullptr;
    if (first == nullptr) return;
    CRect own;
    CRect pane;
    GetWindowRect(&own);
    first->GetWindowRect(&pane);
    // The pane the view lies in takes the unit, or gives it back.
    const bool second = splitter->IsColumns() ? own.right > pane.right : own.bottom > pane.bottom;
    // The index passed is that of the other pane. With columns, a first pane ending at x = 400 and
    // this view at 800 give TogglePane(0); a view ending at 400 gives TogglePane(1).
    splitter->TogglePane(second ? 0 : 1);
}

void CViewQuote::ReturnToMultiWindowPage() {
    const std::vector<CString>& history = ::GetPageHistory();
    if (history.size() < 2) return;
    // Takes the entry before the last, so 3 entries give index 1. The size check above keeps the
    // unsigned subtraction from wrapping.
    const CString& previous = history[history.size() - 2];
    if (previous != kMultiWindowPageName && previous != kMultiChartPageName) return;
    PageFrame* page = FindOpenPageFrame(previous);
    if (page == nullptr) return;
    page->GetFrameWnd()->ActivateFrame(-1);
    page->OnAfterLoad();
}
