// The views of one page working together: every answer handed to each of
// them, data dropped on the focus view's region, the requests of the
// page's linked views sent together, commands passed to the linked views
// and the right-hand pane kept on the page's stock.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/core/RightPanelRegion.h"
#include "comm/CStockInfo.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/MarketType.h"
#include "comm/RequestIndexApi.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/CommRequestApi.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/net/CommEvent.h"
#include "platform/win/WindowApi.h"
#include "shell/CDlgToolBarRight.h"
#include "shell/CPageRegistry.h"
#include "views/CKxSplitViewBase.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"

namespace {

// The channel of the information server.
constexpr WORD kInfoChannel = 3;
// A formula group dropped on a region, which takes it as a stock hand-over.
constexpr WPARAM kFormulaGroupDrag = 0x1007;
constexpr WPARAM kRegionGroupDrag = 0x1000;
constexpr WPARAM kIgnoredDrag = 0x100F;
constexpr UINT kPageRequestFlags = kRequestSendNow | kRequestOperatorBitsOne | kSendAlsoOffline;
// The right-hand panel's default panel, and its trend command ("走势图").
constexpr int kDefaultPanelCode = -1;
constexpr UINT kTrendPanelCommand = 40003;
// The right-hand pane's broker-name commands.
constexpr UINT kFirstBrokerCommand = 29988;
constexpr UINT kLastBrokerCommand = 29990;

bool IsInfoChannelEvent(const CommEvent* event) {
    CommConnection* connection = GetCommDataManager().FindChannelConnection(kInfoChannel);
    return connection != nullptr && connection->HasHandle() && connection->OwnsEvent(event);
}

// The split unit a view belongs to: the view itself, else the one around it.
CKxSplitViewBase* SplitUnitOf(CViewCutPage* view) {
    if (auto* unit = dynamic_cast<CKxSplitViewBase*>(view)) return unit;
    return dynamic_cast<CKxSplitViewBase*>(view->GetEnclosingSplitView());
}

CString UnitIdText(int id) {
    CString text;
    text.Format("%i", id);
    return text;
}

StockCode& CurrentPageStock() {
    static StockCode code;
    return code;
}

}  // namespace

LRESULT CViewCutPage::OnCommData(WPARAM wParam, LPARAM lParam) {
    const auto* event = reinterpret_cast<const CommEvent*>(lParam);
    // A view may close another while it handles the answer, and a closed
    // view is deleted: the others are kept by handle and looked up in turn.
    std::vector<HWND> handles;
    for (CViewCutPage* view : LiveFrameViews()) handles.push_back(view->m_hWnd);
    // The right-hand pane takes it once, also when the frame lists it.
    CViewCutPage* right = GetLinkedRightView();
    if (right != nullptr && std::find(handles.begin(), handles.end(), right->m_hWnd) == handles.end()) {
        handles.push_back(right->m_hWnd);
    }
    DeliverAnswer(0, event);
    for (HWND handle : handles) {
        auto* view = dynamic_cast<CViewCutPage*>(CWnd::FromHandlePermanent(handle));
        // A unit and its shown tab hand each other's answer on: neither takes
        // it twice.
        if (view == nullptr || view == this || view == GetActivePageView()) continue;
        if (view->GetActivePageView() != this) view->DeliverAnswer(0, event);
    }
    (void)wParam;
    return -2;
}

LRESULT CViewCutPage::DeliverAnswer(WPARAM wParam, const CommEvent* event) {
    if (event == nullptr) return 0;
    if (IsInfoChannelEvent(event)) {
        if (MainRegion() != nullptr) {
            const ObjectList objects = *GetObjectList();
            for (CKxBase* object : objects) object->ReceiveInfoAnswer(event, this);
        }
        CViewCutPage* right = GetLinkedRightView();
        if (right != nullptr && right != this && right->GetCurrentRegion() != nullptr) {
            right->GetCurrentRegion()->ReceiveInfoAnswer(event, right);
        }
        return 0;
    }
    if (HasOwnTableWindow()) return m_pTableWnd->RelayReport(wParam, event);
    if (MainRegion() == nullptr) return 0;
    // An object may leave the list while it handles the answer.
    const ObjectList objects = *GetObjectList();
    for (CKxBase* object : objects) {
        if (object->IsVisible()) object->ReceiveAnswer(event, this);
    }
    // The right-hand panel's manager keeps off the list: it takes each
    // answer once, for the data object its tables draw.
    if (CKxDrawObj* panel = CKxBaseView::GetRMainManager()) panel->ReceiveAnswer(event, this);
    return -2;
}

int CViewCutPage::NotifyActiveRegion(WPARAM kind, LPARAM data) {
    if (kind == kIgnoredDrag) return 0;
    if (data == 0) {
        OnCompileUpdate(0, 0);
        return 0;
    }
    CKxDrawObj* region = MainRegion();
    if (!IsFocusView() || region == nullptr) return 0;
    // A formula group list reaches the region as its indicator set, in a
    // drag record as every drop does.
    RegionDropRecord record;
    record.data = data;
    if (kind == kFormulaGroupDrag) {
        region->OnDragData(kRegionGroupDrag, reinterpret_cast<LPARAM>(&record));
        return 0;
    }
    return region->OnDragData(kind, reinterpret_cast<LPARAM>(&record));
}

LRESULT CViewCutPage::OnCompileDragData(WPARAM wParam, LPARAM lParam) { return NotifyActiveRegion(wParam, lParam); }

// A view outside every split unit answers the no-unit id, so the one view
// of an unsplit page is listed too.
std::vector<CString> CViewCutPage::ListSplitViewIds() {
    std::vector<CString> ids;
    GetPageRegistry()->ParsePageList(UnitIdText(GetSplitViewId()), ids, nullptr);
    if (!ids.empty()) return ids;
    for (CViewCutPage* view : LiveFrameViews()) {
        if (!view->TestViewFlags(viewflag::kLocked)) ids.push_back(UnitIdText(view->GetSplitViewId()));
    }
    return ids;
}

BOOL CViewCutPage::SharesPageWithViews() {
    CKxSplitViewBase* unit = SplitUnitOf(this);
    const std::vector<CViewCutPage*> views = LiveFrameViews();
    return std::any_of(views.begin(), views.end(), [&](CViewCutPage* view) { return view != this && view != unit; });
}

CViewCutPage* CViewCutPage::FindViewByIdText(const CString& id) {
    for (CViewCutPage* view : LiveFrameViews()) {
        if (!view->TestViewFlags(viewflag::kLocked) && UnitIdText(view->GetSplitViewId()) == id) return view;
    }
    return nullptr;
}

int CViewCutPage::RequestPageData(int kind, CStockInfo* stock, const PageRequestParams* params) {
    (void)params;
    CKxChildFrame* frame = GetParentChildFrame();
    if (frame == nullptr) return 0;
    const std::vector<CString> ids = ListSplitViewIds();
    if (stock != nullptr) CurrentPageStock() = stock->code;
    RequestList list;
    list.requestIndex = NextRequestIndex(1);
    int shown = 0;
    if (kind == kRequestLinked || kind == kRequestLinkedAndOwn || kind == kRequestWithoutShowing) {
        for (const CString& id : ids) {
            CViewCutPage* view = FindViewByIdText(id);
            // This view's own unit would only hand the stock back to this
            // view; this view's own requests come below.
            if (view == nullptr || (view != this && view == SplitUnitOf(this))) continue;
            const bool other = view != this;
            if (kind != kRequestWithoutShowing && view->ShowStock(stock, 0) != 0 && other) ++shown;
            if (other) view->AddPageRequests(&list);
        }
    }
    if (kind == kRequestLinkedAndOwn || kind == kRequestWithoutShowing) AddPageRequests(&list);
    if (!list.packets.empty() && stock != nullptr) {
        list.codes = frame->MainLink().PushStocks(list.requestIndex);
        list.flags = kPageRequestFlags;
        SendRequestPackets(list);
    }
    UpdateFrameTitle();
    return shown;
}

void CViewCutPage::CollectReportRequests(int requestIndex, std::vector<std::string>* packets, StockRecordList& stocks) {
    RequestList list;
    list.requestIndex = requestIndex;
    AddPageRequests(&list);
    if (packets != nullptr) {
        for (std::string& packet : list.packets) packets->push_back(std::move(packet));
    }
    for (const CStockInfo* stock : list.codes) {
        if (stock != nullptr) stocks.push_back(stock);
    }
}

void CViewCutPage::AddPageRequests(RequestList* list) {
    std::string packet = BuildRegionRequests(list->requestIndex, &list->codes);
    if (!packet.empty()) list->packets.push_back(std::move(packet));
    if (CKxDrawObj* region = MainRegion()) region->AppendMoreRequests(list->requestIndex, &list->packets, &list->codes);
    // The right-hand pane's panel asks with the chart, under the same index.
    CViewCutPage* right = IsRightPane() ? nullptr : GetLinkedRightView();
    if (right == nullptr || right == this || !IsChartViewKind(GetPageKind())) return;
    std::string panel = right->BuildRegionRequests(list->requestIndex, &list->codes);
    if (!panel.empty()) list->packets.push_back(std::move(panel));
}

int CViewCutPage::BroadcastToSplitViews(UINT command, LPARAM argument) {
    const std::vector<CString> ids = ListSplitViewIds();
    for (const CString& id : ids) {
        CViewCutPage* view = FindViewByIdText(id);
        CKxSplitViewBase* unit = view ? SplitUnitOf(view) : nullptr;
        auto* inner = unit ? dynamic_cast<CViewCutPage*>(unit->GetActiveTabView()) : nullptr;
        if (inner != nullptr) inner->OnBrokerNameCommand(command, argument);
    }
    return static_cast<int>(ids.size());
}

int CViewCutPage::OnBrokerNameCommand(UINT command, LPARAM argument) {
    (void)argument;
    if (command >= kFirstBrokerCommand && command <= kLastBrokerCommand && IsRightPane()) {
        if (CKxDrawObj* region = GetCurrentRegion()) region->OnCommand(command);
    }
    return 1;
}

int CViewCutPage::RelayContentCall(int unused, int x, int y, ChartPointInfo* record) {
    (void)unused;
    if (record == nullptr) return 0;
    if (CKxDrawObj* region = MainRegion()) return region->GetPointInfo(CPoint(x, y), this, record);
    if (HasOwnTableWindow() && m_pTableWnd->GetActiveGrid()) return m_pTableWnd->RelayGridCall(x, y, record);
    return 0;
}

int CViewCutPage::SyncFocusView(int panelCode, CStockInfo* stock, CWnd* previous, CWnd* focus) {
    (void)previous;
    if (CKxChildFrame* frame = GetParentChildFrame()) {
        CWnd* before = frame->GetFocusView();
        CKxChildFrame::SwitchFocusView(frame, focus);
        CWnd* after = frame->GetFocusView();
        if (before != nullptr && after != nullptr && before != after) {
            for (CWnd* view : {after, before}) {
                if (auto* page = dynamic_cast<CViewCutPage*>(view)) page->RepaintObject(nullptr);
            }
        }
    }
    return SyncRightPane(panelCode, stock);
}

int CViewCutPage::SyncRightPane(int panelCode, CStockInfo* stock) {
    CViewCutPage* right = GetLinkedRightView();
    if (right == nullptr) return 0;
    if (stock == nullptr && MainRegion() != nullptr) stock = MainRegion()->GetStockInfo();
    auto* panel = dynamic_cast<RightPanelRegion*>(right->GetRMainManager());
    if (right->GetCurrentRegion() == nullptr) {
        right->OnInitialUpdate();
        right->OpenRegion(RegionKind::kRightPanel, 0, stock);
        right->LayoutRegions(CRect(), -1);
        right->ShowStock(stock, 0);
        panel = dynamic_cast<RightPanelRegion*>(right->GetRMainManager());
        if (panel != nullptr) panel->SwitchPanel(panelCode == 4 || panelCode == 5 ? kDefaultPanelCode : panelCode);
        return 0;
    }
    const WORD marketType = stock != nullptr ? stock->code.marketType : 0;
    if (CViewCutPage* bar = RightBarViewOfFrame()) bar->ShowStock(stock, 0);
    if (panel != nullptr && !IsSamePanel(panelCode, marketType)) panel->SwitchPanel(panelCode);
    return marketType;
}

bool CViewCutPage::IsSamePanel(int panelCode, WORD marketType) {
    if (MarketClassOf(marketType) != m_wSyncMarketClass) {
        m_wSyncMarketClass = MarketClassOf(marketType);
        m_nSyncPanelCode = panelCode;
        return false;
    }
    const bool same = panelCode == m_nSyncPanelCode;
    m_nSyncPanelCode = panelCode;
    return same;
}

CViewCutPage* CViewCutPage::RightBarViewOfFrame() {
    CKxChildFrame* frame = GetParentChildFrame();
    auto* bar = frame ? dynamic_cast<CDlgToolBarRight*>(frame->GetBarTable().Find(CKxChildFrame::kRightBarId)) : nullptr;
    return bar ? dynamic_cast<CViewCutPage*>(bar->GetView()) : nullptr;
}

CKxBase* CViewCutPage::GetRightPanelObject(UINT command) {
    CViewCutPage* right = GetLinkedRightView();
    CKxDrawObj* object = nullptr;
    if (right != nullptr && right != this && ::IsWindow(right->m_hWnd) && right->GetCurrentRegion() != nullptr) {
        object = right->GetCurrentRegion();
    } else if (IsRightPane()) {
        if (command == kTrendPanelCommand) {
            CKxView* source = GetSourceViewObject();
            CStockInfo* stock = source != nullptr ? source->GetCurrentStockInfo() : nullptr;
            return stock != nullptr && !IsIndexCodeType(stock->code.marketType) ? source->GetCurrentRegion() : nullptr;
        }
        object = GetCurrentRegion();
    }
    auto* panel = dynamic_cast<RightPanelRegion*>(object);
    return panel != nullptr ? panel->GetPanelCommandTarget(command) : nullptr;
}

void CViewCutPage::AfterOpenPage(BOOL opened) {
    CKxBaseView::AfterOpenPage(opened);
    if (!opened) return;
    CViewCutPage* active = ActivePageViewOfFrame();
    if (active == nullptr || active == this) FollowPageKind(GetPageKind());
}

int CViewCutPage::FollowPageKind(int kind) {
    if (IsRightPane() || !IsChartViewKind(kind) || !IsPageMode(1) || !::IsWindow(m_hWnd)) return 0;
    return SyncRightPane(kind, nullptr);
}

CKxDrawObj* CViewCutPage::GetRMainManager() {
    if (CKxDrawObj* own = CKxBaseView::GetRMainManager()) return own;
    CViewCutPage* right = IsRightPane() ? nullptr : GetLinkedRightView();
    if (right == nullptr || right == this || !IsChartViewKind(GetPageKind()) || !IsPageMode(1)) return nullptr;
    return right->GetRMainManager();
}

void CViewCutPage::SyncRightPaneStock(CStockInfo* stock) {
    CViewCutPage* right = GetLinkedRightView();
    if (right != nullptr && IsChartViewKind(GetPageKind()) && IsPageMode(1) && ::IsWindow(right->m_hWnd)) {
        if (CKxDrawObj* region = right->GetCurrentRegion()) region->SetStock(stock);
    }
    // The caption names the stock the chart stepped to.
    UpdateFrameTitle();
}

const StockCode& CViewCutPage::GetCurrentPageStock() { return CurrentPageStock(); }
