/*
 * Keeps the right-hand panels of a page and shows one of them at a time, chosen by the page kind.
 * BuildPanel makes the first choice and SwitchPanel the later ones; both set m_pCurrent, to which
 * mouse, key, layout and data calls are forwarded. The stock panel m_pBottom is made at once, an
 * index panel only when a page first needs it, and a hidden panel stays alive for reuse.
 * m_pCurrent may be null, so the forwarding methods test it first.
 */
#include "chart/right/CCutRMainManager.h"

#include <algorithm>
#include <cstring>

#include "chart/core/CKxView.h"
#include "chart/right/CCutRBottom.h"
#include "chart/right/CDrawRTable.h"
#include "comm/MarketType.h"
#include "foundation/ViewFlagBits.h"
#include "platform/core/CArchive.h"

IMPLEMENT_DYNCREATE(CCutRMainManager, CCutBase)
REGISTER_REGION_KIND(CCutRMainManager, RegionKind::kRightPanel);

namespace {

// Bottom modes that no panel shows: the pane shows windows of its own.
bool IsPaneOwnMode(int mode) {
    // For example, 40036 falls in the range 40035 to 40038 and counts as the pane's own, as does a
    // mode outside the two named limits.
    return mode < CCutRBottom::kModeTopOnly || mode > CCutRBottom::kModeNameOnly || mode == 40009 || mode == 40011 ||
           (mode >= 40035 && mode <= 40038);
}

}  // namespace

CCutRMainManager::CCutRMainManager(int pageKind, CStockInfo* stock, CKxView* view) : CCutBase(CRect(), view) {
    // Set before BuildPanel, because IndexPanel gives a new panel the manager's own m_pStockInfo
    // and not the argument.
    SetStockInfo(stock);
    m_nPageKind = pageKind;
    BuildPanel(stock);
}

CCutRMainManager::~CCutRMainManager() { CCutBase::RemoveAll(); }

BOOL CCutRMainManager::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutRMainManager)); }

void CCutRMainManager::SetUpRegion(const PageRegionArgs& args) {
    m_pView = args.view;
    m_nPageKind = args.pageKind;
    BuildPanel(args.stock);
}

// The panels themselves are not written here: the page kind follows the base data, in 32 bits
// whatever the size of int, and loading builds the panel from it.
void CCutRMainManager::Serialize(CArchive& ar) {
    CCutBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nPageKind);
        return;
    }
    std::int32_t kind = 0;
    ar >> kind;
    m_nPageKind = kind;
    BuildPanel(GetStockInfo());
}

CCutBase* CCutRMainManager::Adopt(CCutBase* panel) {
    // m_arrFigures owns the panel; m_pBottom, m_pCurrent and the index slots only point to it.
    m_arrFigures.emplace_back(panel);
    panel->SetView(m_pView);
    return panel;
}

CCutBase* CCutRMainManager::IndexPanel(CCutBase*& slot, LPCTSTR className) {
    // The slot is filled on first use, so a return to the page finds the same panel with its
    // state. A failed creation leaves it null and is tried again next time.
    if (slot != nullptr) return slot;
    CObject* object = CRuntimeClass::CreateObject(className);
    auto* panel = dynamic_cast<CCutBase*>(object);
    if (panel == nullptr) {
        // The index panels are not in this program yet.
        delete object;
        return nullptr;
    }
    panel->SetStockInfo(m_pStockInfo.get());
    slot = Adopt(panel);
    // An index panel derives from CPageRegion beside CCutBase, which dynamic_cast can reach. No
    // rectangle is passed, since ShowCurrentPanel or Layout sets it later.
    if (auto* region = dynamic_cast<CPageRegion*>(panel)) {
        PageRegionArgs args;
        args.view = m_pView;
        args.stock = m_pStockInfo.get();
        region->SetUpRegion(args);
    }
    return slot;
}

bool CCutRMainManager::IsStockPageKind(int kind) {
    return kind == viewkind::kTrend || kind == viewkind::kStockKLine ||
           kind == viewkind::kStarField || kind == viewkind::kGann;
}

void CCutRMainManager::BuildPanel(CStockInfo* stock) {
    // Made for any page kind: GetBottomStock, GetBottomFigure and SetPanelModeValue use it even
    // when an index panel is the current one.
    if (m_pBottom == nullptr) m_pBottom = static_cast<CCutRBottom*>(Adopt(new CCutRBottom(CRect(), stock, m_pView)));
    // A stock that is not an index is not paired with an index page: any kind but these three,
    // kGann included, turns into the trend. Without a stock the kind stays as given.
    if (stock != nullptr && !IsIndexCodeType(stock->code.marketType) && m_nPageKind != viewkind::kTrend &&
        m_nPageKind != viewkind::kStockKLine && m_nPageKind != viewkind::kStarField) {
        m_nPageKind = viewkind::kTrend;
    }
    switch (m_nPageKind) {
        case viewkind::kTrend:
        case viewkind::kStockKLine:
        case viewkind::kStarField:
            m_pCurrent = m_pBottom;
            m_pBottom->SetPageKind(m_nPageKind);
            break;
        case viewkind::kIndexKLine: m_pCurrent = IndexPanel(m_pIndexTrend, kIndexTrendClass); break;
        case viewkind::kIndexTrend: m_pCurrent = IndexPanel(m_pIndexDetail, kIndexDetailClass); break;
        case viewkind::kIndexADLBBI:
        case viewkind::kMainIndexTrend: m_pCurrent = IndexPanel(m_pIndexDetail2, kIndexDetail2Class); break;
        default: m_pCurrent = nullptr; break;
    }
}

// Takes the panel off the view without destroying it; m_pCurrent still points to it until the
// caller chooses another.
void CCutRMainManager::HidePanel() {
    if (m_pCurrent == nullptr) return;
    m_pCurrent->RemoveFromView(nullptr, FALSE);
    if (m_pView == nullptr) return;
    m_pView->ClearObjectLists();
    m_pView->OnPanelRect(FALSE, CRect());
}

void CCutRMainManager::ShowCurrentPanel() {
    if (m_pCurrent == nullptr || m_pView == nullptr) return;
    m_pCurrent->AttachToView(m_pView, FALSE);
    // Before the first layout the region has no size; the panel then gets its rectangle from
    // Layout.
    if (!m_rect.IsRectEmpty()) m_pCurrent->SetRect(m_rect, m_pView);
}

void CCutRMainManager::SwitchPanel(int pageKind) {
    // The page's stock reaches the shown panel before the switch; the
    // panel switched to shows it too, the stock panel included.
    CStockInfo* shown = m_pCurrent != nullptr ? m_pCurrent->GetStockInfo() : nullptr;
    HidePanel();
    m_nPageKind = pageKind;
    const bool nested = m_pView != nullptr && m_pView->TestViewFlags(viewflag::kNested);
    switch (pageKind) {
        case viewkind::kTrend:
        case viewkind::kStockKLine:
        case viewkind::kStarField:
        case viewkind::kGann:
            m_pCurrent = m_pBottom;
            m_pBottom->SetPageKind(pageKind);
            break;
        case viewkind::kIndexKLine:
            // Only this kind depends on the view: a nested view takes the detail panel, another
            // the trend panel.
            m_pCurrent = nested ? IndexPanel(m_pIndexDetail, kIndexDetailClass)
                                : IndexPanel(m_pIndexTrend, kIndexTrendClass);
            break;
        case viewkind::kIndexTrend: m_pCurrent = IndexPanel(m_pIndexDetail, kIndexDetailClass); break;
        case viewkind::kIndexADLBBI:
        case viewkind::kMainIndexTrend: m_pCurrent = IndexPanel(m_pIndexDetail2, kIndexDetail2Class); break;
        default: return;
    }
    if (m_pCurrent == nullptr) return;
    // Records are compared by address, so the same stock in another record is passed on too;
    // whether that changes anything is up to the panel.
    if (shown != nullptr && m_pCurrent->GetStockInfo() != shown) m_pCurrent->SetStock(shown);
    if (m_pView != nullptr) m_pView->OnPanelChanged(IsStockPageKind(pageKind) ? TRUE : FALSE);
    ShowCurrentPanel();
}

int CCutRMainManager::SetPanelModeValue(int mode) {
    // A view that is not nested and already has a current panel keeps it. Otherwise the stock
    // panel is chosen, or none for a mode the pane serves itself.
    if (m_pCurrent == nullptr || m_pView == nullptr || m_pView->TestViewFlags(viewflag::kNested)) {
        HidePanel();
        m_pCurrent = IsPaneOwnMode(mode) ? nullptr : m_pBottom;
        ShowCurrentPanel();
    }
    // Two null pointers would compare equal, hence the second test.
    return m_pCurrent == m_pBottom && m_pCurrent != nullptr ? m_pBottom->SetBottomMode(mode) : 0;
}

int CCutRMainManager::GetPanelMode() {
    // -1 tells that the stock panel is not the current one, so no bottom mode applies.
    return m_pCurrent == m_pBottom && m_pBottom != nullptr ? m_pBottom->GetBottomMode() : -1;
}

CStockInfo* CCutRMainManager::GetBottomStock() { return m_pBottom != nullptr ? m_pBottom->GetStockInfo() : nullptr; }

CKxBase* CCutRMainManager::GetPanelCommandTarget(UINT command) {
    return m_pCurrent == m_pBottom && m_pBottom != nullptr ? m_pBottom->GetCommandTarget(command) : nullptr;
}

void CCutRMainManager::RequestBottomData() {
    if (m_pCurrent == m_pBottom && m_pBottom != nullptr) m_pBottom->RequestData();
}

void CCutRMainManager::AppendQuoteRequests(int requestIndex, std::vector<std::string>* packets,
                                           std::vector<const CStockInfo*>* stocks) {
    CDrawRTable* top = m_pCurrent == m_pBottom && m_pBottom != nullptr ? m_pBottom->GetTopTable() : nullptr;
    if (top != nullptr) top->AppendRequests(requestIndex, stocks, packets);
}

CKxBase* CCutRMainManager::GetBottomFigure(int mode) {
    return m_pBottom != nullptr ? m_pBottom->GetBottomFigure(mode) : nullptr;
}

int CCutRMainManager::CompareStock(const CStockInfo* stock) const {
    const CStockInfo* shown = m_pCurrent != nullptr ? m_pCurrent->GetStockInfo() : nullptr;
    if (stock == nullptr || shown == nullptr) return 0;
    // The codes are compared byte by byte and the result is reduced to -1, 0 or 1. A missing stock
    // on either side also gives 0 above, so 0 alone does not prove equality.
    const int order = std::memcmp(&stock->code, &shown->code, sizeof stock->code);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Passed on.

int CCutRMainManager::SetRect(const RECT& rect, CKxView* view) {
    const int changed = CKxDrawObj::SetRect(rect, view);
    if (changed != 0) Layout(rect, view, 0);
    return changed;
}

int CCutRMainManager::Layout(const RECT& rect, CKxView* view, int flag) {
    (void)flag;
    if (m_pCurrent == nullptr) return 1;
    m_pCurrent->SetRect(rect, view);
    m_rcUpdate = m_rect;
    if (view != nullptr) view->RepaintObject(this);
    return 1;
}

int CCutRMainManager::OnMouseWheel(UINT flags, short delta, int x, int y) {
    return m_pCurrent != nullptr ? m_pCurrent->OnMouseWheel(flags, delta, x, y) : 0;
}

void CCutRMainManager::OnCompileUpdate(CKxView* view, WPARAM wParam, LPARAM lParam) {
    if (m_pCurrent == nullptr) return;
    m_pCurrent->OnCompileUpdate(view, wParam, lParam);
    // Tables measured anew in changed fonts take other heights.
    if (!m_rect.IsRectEmpty()) Layout(m_rect, view != nullptr ? view : m_pView, 0);
}

int CCutRMainManager::GetNeededWidth() {
    int width = 0;
    if (m_pCurrent == nullptr) return width;
    for (const auto& figure : m_pCurrent->GetFigures()) {
        // Hidden tables and figures that are not tables do not count: visible tables needing 180
        // and 210 give 210, and none at all gives 0.
        if (const auto* table = dynamic_cast<const CDrawRTable*>(figure.get()); table != nullptr && table->IsVisible()) {
            width = std::max(width, table->GetNeededWidth());
        }
    }
    return width;
}

int CCutRMainManager::OnLButtonDown(UINT flags, int x, int y) {
    return m_pCurrent != nullptr && m_pCurrent->OnLButtonDown(flags, x, y) != 0 ? 1 : 0;
}

int CCutRMainManager::OnLButtonDblClk(UINT flags, int x, int y) {
    return m_pCurrent != nullptr && m_pCurrent->OnLButtonDblClk(flags, x, y) != 0 ? 1 : 0;
}

int CCutRMainManager::OnContextMenu(int x, int y) {
    return m_pCurrent != nullptr && m_pCurrent->OnContextMenu(x, y) != 0 ? 1 : 0;
}

int CCutRMainManager::OnLButtonUp(UINT flags, int x, int y) {
    return m_pCurrent != nullptr ? m_pCurrent->OnLButtonUp(flags, x, y) : 0;
}

int CCutRMainManager::OnMouseMove(UINT flags, int x, int y) {
    return m_pCurrent != nullptr ? m_pCurrent->OnMouseMove(flags, x, y) : 0;
}

int CCutRMainManager::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    return m_pCurrent != nullptr ? m_pCurrent->OnKeyDown(key, repeat, flags) : 0;
}

int CCutRMainManager::OnSetCursor(UINT flags, int x, int y) {
    // The panel may set the cursor, but its answer is dropped and the caller gets 0.
    if (m_pCurrent != nullptr) m_pCurrent->OnSetCursor(flags, x, y);
    return 0;
}

CStockInfo* CCutRMainManager::GetStockInfo() const {
    // The stock comes from the current panel and not from the manager's own m_pStockInfo, so it is
    // null while there is no panel.
    return m_pCurrent != nullptr ? m_pCurrent->GetStockInfo() : nullptr;
}

std::string CCutRMainManager::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    return m_pCurrent != nullptr ? m_pCurrent->BuildRequests(requestIndex, stocks) : std::string();
}

CStockInfo* CCutRMainManager::SetStock(CStockInfo* stock) {
    return m_pCurrent != nullptr ? m_pCurrent->SetStock(stock) : nullptr;
}

int CCutRMainManager::OnCommand(UINT id) { return m_pCurrent != nullptr ? m_pCurrent->OnCommand(id) : 0; }

void CCutRMainManager::SetViewFlag(int value) {
    if (m_pCurrent != nullptr) m_pCurrent->SetViewFlag(value);
}

int CCutRMainManager::GetContextMenuId(int x, int y) {
    return m_pCurrent != nullptr ? m_pCurrent->GetContextMenuId(x, y) : -1;
}

int CCutRMainManager::AttachToView(CKxView* view, BOOL addSelf) {
    (void)addSelf;
    // A null view does not overwrite the stored one, which the switching methods still need.
    if (view != nullptr) SetView(view);
    if (m_pCurrent != nullptr) m_pCurrent->AttachToView(view, FALSE);
    return 1;
}

void CCutRMainManager::OnAnswer(const PacketReader& answer, CKxView* view) {
    // Hidden panels receive no answers from here; only the current one is fed.
    if (m_pCurrent != nullptr) m_pCurrent->OnAnswer(answer, view);
}

CString CCutRMainManager::GetTitle() const { return m_pCurrent != nullptr ? m_pCurrent->GetTitle() : CCutBase::GetTitle(); }
