/*
 * Hosts one Gann drawing tool at a time and passes input on to it. SetUpRegion and SetPageInfo
 * only store what they are given; SetStock is what brings up a tool, so the page record has to be
 * in place before it. SelectTool then hides the old tool, finds or makes the one wanted, gives it
 * view, parent and price, and enters it in the region's lists if it is new. The input handlers go
 * to the current tool and have a fixed answer for when there is none.
 */
#include "chart/special/CCutGannAnalysis.h"

#include <memory>

#include "chart/core/CKxView.h"
#include "chart/core/ChartRequestRecords.h"
#include "chart/core/RegionKindApi.h"
#include "chart/core/RightPanelRegion.h"
#include "chart/special/CDrawGannHexagon.h"
#include "chart/special/CDrawGannSquare.h"
#include "comm/MarketAttributes.h"
#include "formula/CZelMainLink.h"
#include "foundation/RunLog.h"
#include "frame/ChildFrameApi.h"
#include "platform/win/VirtualKeys.h"

IMPLEMENT_DYNCREATE(CCutGannAnalysis, CCutBase)
REGISTER_REGION_KIND(CCutGannAnalysis, RegionKind::kGann);

namespace {

constexpr char kGannRegionSource[] = "CutGannAnalysis";
constexpr int kGannTipRequest = 30010;
// The divisor for a stored price when the stock's market gives none: 12340 then becomes 12.34.
constexpr int kGannDefaultPriceUnit = 1000;
constexpr int kGannDefaultDecimals = 2;
constexpr int kGannPanStep = 2;

}  // namespace

CCutGannAnalysis::~CCutGannAnalysis() = default;

BOOL CCutGannAnalysis::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutGannAnalysis)); }

// No tool is made here, because the choice depends on the page record; the stock is only stored.
void CCutGannAnalysis::SetUpRegion(const PageRegionArgs& args) {
    m_rect = args.rect;
    m_rcUpdate = m_rect;
    m_pView = args.view;
    AddStyle(kRegionStyle);
    SetStockInfo(args.stock);
}

void CCutGannAnalysis::SetPageInfo(const PageInfo& page) { m_page = page; }

CString CCutGannAnalysis::GetTitle() const {
    const CString own = CCutBase::GetTitle();
    if (!own.IsEmpty() || m_pTool == nullptr) return own;
    return m_pTool->GetTitle();
}

// A new tool comes back as a bare pointer that nothing owns yet; made tells the caller that it
// must take it over. An unknown key gives null with made still false.
CDrawGannBase* CCutGannAnalysis::FindOrMakeTool(BYTE key, bool* made) {
    *made = false;
    const DWORD id = key == CDrawGannSquare::kDialogCode    ? CDrawGannSquare::kObjectId
                     : key == CDrawGannHexagon::kDialogCode ? CDrawGannHexagon::kObjectId
                                                            : 0;
    if (id == 0) return nullptr;
    // A tool found here was hidden when another was chosen, so it is shown again before it goes
    // back. A child with the id but of another class counts as not found.
    if (auto* found = dynamic_cast<CDrawGannBase*>(FindChild(id))) {
        found->Show(TRUE, nullptr);
        return found;
    }
    *made = true;
    if (id == CDrawGannSquare::kObjectId) return new CDrawGannSquare();
    return new CDrawGannHexagon();
}

void CCutGannAnalysis::SelectTool(const CStockInfo* stock, CKxView* view) {
    // The pointer is cleared before the search, so with an unknown key the region ends up without
    // a tool instead of keeping a hidden one.
    if (m_pTool != nullptr) {
        m_pTool->Show(FALSE, nullptr);
        m_pTool = nullptr;
    }
    bool made = false;
    m_pTool = FindOrMakeTool(PageFlagByte(m_page, 0), &made);
    if (m_pTool == nullptr) {
        WriteErrorLine(kLogModuleChart, kGannRegionSource, __LINE__, "分配内存错误");
        return;
    }
    m_pTool->SetView(view);
    m_pTool->SetParent(this);
    TakeStockPrice(stock, view);
    // A tool found among the children is already in the lists. Adding it again would give it a
    // second owner in m_arrFigures, and it would be deleted twice.
    if (!made) return;
    m_arrFigures.emplace_back(m_pTool);
    m_arrChildren.push_back(m_pTool);
    AddFigure(m_pTool);
}

void CCutGannAnalysis::TakeStockPrice(const CStockInfo* stock, CKxView* view) {
    int unit = kGannDefaultPriceUnit;
    int decimals = kGannDefaultDecimals;
    // The market's unit and the stock's decimals are looked up only with both a stock and a main
    // link; otherwise 1000 and 2 stand. A market unit of 0 is passed over too, as it would be a
    // divisor.
    const bool known = stock != nullptr && GetZelMain(view != nullptr ? view->GetMainData() : nullptr) != nullptr;
    if (known) {
        const SubMarketRecord* market = GetSubMarketInfo(stock->code.marketType);
        if (market != nullptr && market->priceUnit != 0) unit = static_cast<int>(market->priceUnit);
        decimals = GetStockPriceDecimals(stock);
    }
    // Without a stock the tool keeps the price it had.
    if (stock != nullptr) m_pTool->SetStartPrice(static_cast<float>(stock->referencePrice) / static_cast<float>(unit));
    m_pTool->SetPriceDecimals(decimals);
    m_pTool->ClearComputed();
}

CStockInfo* CCutGannAnalysis::SetStock(CStockInfo* stock) {
    // The stock is stored first and then read back with GetStockInfo, so the tool, the right pane
    // and the caller all get the region's own record.
    SetStockInfo(stock);
    SelectTool(GetStockInfo(), m_pView);
    // The panel may still show the stock of the page this one replaced.
    if (m_pView != nullptr) m_pView->SyncRightPaneStock(GetStockInfo());
    return GetStockInfo();
}

int CCutGannAnalysis::EditParams() { return m_pTool != nullptr ? m_pTool->EditParams() : 0; }

int CCutGannAnalysis::OnLButtonDown(UINT flags, int x, int y) {
    return m_pTool != nullptr ? m_pTool->OnLButtonDown(flags, x, y) : 0;
}

int CCutGannAnalysis::OnLButtonDblClk(UINT flags, int x, int y) {
    return m_pTool != nullptr ? m_pTool->OnLButtonDblClk(flags, x, y) : 0;
}

int CCutGannAnalysis::OnLButtonUp(UINT flags, int x, int y) {
    return m_pTool != nullptr ? m_pTool->OnLButtonUp(flags, x, y) : 0;
}

int CCutGannAnalysis::OnMouseMove(UINT flags, int x, int y) {
    // Without a tool a move is answered with 1, unlike the button handlers, which answer 0.
    return m_pTool != nullptr ? m_pTool->OnMouseMove(flags, x, y) : 1;
}

int CCutGannAnalysis::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    (void)repeat, (void)flags;
    if (m_pView == nullptr || m_pTool == nullptr) return 0;
    switch (key) {
    case VK_PRIOR: m_pTool->Zoom(FALSE); break;
    case VK_NEXT: m_pTool->Zoom(TRUE); break;
    case VK_END: m_pTool->Pan(CPoint(), FALSE, TRUE); break;
    case VK_HOME: m_pTool->Pan(CPoint(), TRUE, FALSE); break;
    // An arrow moves by two along one axis; End and Home pass no offset and set one of the two
    // flags instead.
    case VK_LEFT: m_pTool->Pan(CPoint(-kGannPanStep, 0), FALSE, FALSE); break;
    case VK_UP: m_pTool->Pan(CPoint(0, -kGannPanStep), FALSE, FALSE); break;
    case VK_RIGHT: m_pTool->Pan(CPoint(kGannPanStep, 0), FALSE, FALSE); break;
    case VK_DOWN: m_pTool->Pan(CPoint(0, kGannPanStep), FALSE, FALSE); break;
    default: break;
    }
    return 1;
}

int CCutGannAnalysis::OnCursorKey(UINT key, int repeat, int flags, CKxView* view) {
    (void)view;
    // Esc has to be stopped before OnKeyDown, which answers 1 even for keys it does nothing with.
    if (key == VK_ESCAPE) return 0;
    return OnKeyDown(key, static_cast<UINT>(repeat), static_cast<UINT>(flags));
}

int CCutGannAnalysis::LoadInfoMines(CPoint point) {
    if (m_pView == nullptr || m_pTool == nullptr) return 0;
    // Only an answer of 1 counts as a tip. The request below is a local, so its address is good
    // only during the view's call.
    if (m_pTool->GetTipText(&m_tip, 0, point) != 1) return 0;
    ChartTipRequest tip{m_tip.title, m_tip.text};
    return m_pView->OnObjectRequest(kGannTipRequest, &tip);
}

int CCutGannAnalysis::GetContextMenuId(int x, int y) {
    return m_pTool != nullptr ? m_pTool->GetContextMenuId(x, y) : -1;
}

std::string CCutGannAnalysis::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    (void)requestIndex;
    // The page view adds the right-hand panel's packets to the page's own.
    if (stocks != nullptr) stocks->push_back(GetStockInfo());
    return {};
}

void CCutGannAnalysis::AppendMoreRequests(int requestIndex, std::vector<std::string>* packets,
                                          std::vector<const CStockInfo*>* stocks) {
    // A view without a right panel adds no packets.
    if (RightPanelRegion* panel = RightPanelOf(m_pView)) panel->AppendQuoteRequests(requestIndex, packets, stocks);
}
