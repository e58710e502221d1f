/*
 * Gives the small side panels their common frame: it owns one grid, places it, and routes keys,
 * stock changes, data and requests between the grid, the parent and the page view. A derived panel
 * supplies CreateGrid, which hands its grid to MakeGrid; OnCreate calls it, and SetStock tries
 * again if no grid exists. OnParentMessage is the entry for registered parent messages, and
 * OnCommDataMessage passes data on to the grid. Methods cope with a missing grid, since creation
 * can fail.
 */
#include "grid/CDefRightBase.h"

#include <algorithm>
#include <string>
#include <vector>

#include "grid/CGridRightBase.h"
#include "grid/GridSetup.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/PanelRequestArgs.h"

IMPLEMENT_DYNCREATE(CDefRightBase, CWnd)

BEGIN_MESSAGE_MAP(CDefRightBase, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_REGISTERED_MESSAGE(g_msgParent, &CDefRightBase::OnParentMessage)
    ON_REGISTERED_MESSAGE(g_msgCommData, &CDefRightBase::OnCommDataMessage)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kGridStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;

bool IsLive(const CWnd* window) { return window != nullptr && ::IsWindow(window->m_hWnd); }

}  // namespace

CDefRightBase::CDefRightBase() = default;

CDefRightBase::~CDefRightBase() { DestroyGrid(); }

void CDefRightBase::DestroyGrid() {
    // The window must go before the object, because destroying it still calls into the grid.
    if (m_grid != nullptr && IsLive(m_grid.get())) m_grid->DestroyWindow();
    m_grid.reset();
}

int CDefRightBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CreateGrid();
    return 0;
}

CKxGridTable* CDefRightBase::MakeGrid(std::unique_ptr<CKxGridTable> grid, UINT id, const char* caption,
                                      const GridSetup& setup) {
    // The unique_ptr owns the grid; deleting itself along with its window would free it twice.
    grid->m_bAutoDelete = FALSE;
    // Every panel grid paints its body in the panels' own cell font.
    grid->SetBodyFontItem(CGridRightBase::kCellFontItem);
    grid->SetReportKey(caption);
    grid->Create(CRect(), this, id, kGridStyle);
    grid->SetupGrid(setup);
    // The member is set last, so messages that arrive during creation and setup find no
    // half-prepared grid in the panel.
    m_grid = std::move(grid);
    return m_grid.get();
}

void CDefRightBase::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    CRect client;
    GetClientRect(&client);
    LayoutGrid(client);
}

void CDefRightBase::LayoutGrid(const CRect& rect) {
    if (!IsLive(m_grid.get())) return;
    const int top = rect.top + kGridMargin;
    m_grid->MoveWindow(rect.left, top, rect.Width(), std::max(rect.bottom - top, 0));
}

void CDefRightBase::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Draw(&dc, client);
}

void CDefRightBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Plus and minus of the number pad belong to the parent, which gets the repeat count and flags
    // packed again as in the original message.
    if (nChar == VK_ADD || nChar == VK_SUBTRACT) {
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
        return;
    }
    if ((nChar == VK_UP || nChar == VK_DOWN) && IsLive(m_grid.get()) && m_grid->IsWindowVisible()) {
        ScrollGrid(nChar == VK_UP);
        return;
    }
    Default();
}

void CDefRightBase::ScrollGrid(bool up) {
    const GridCellRange visible = m_grid->GetVisibleCellRange();
    const int last = m_grid->GetRowCount() - 1;
    // The target is the row just outside the visible ones: with rows 5 to 14 showing, up gives 4
    // and down gives 15. It stays within the first and last row, and is 0 for a grid without rows.
    const int target = up ? std::max(visible.minRow - 1, 0) : std::min(visible.maxRow + 1, std::max(last, 0));
    // The focus keeps its column but never falls into the fixed ones.
    const int column = std::max(m_grid->GetFocusCell().column, m_grid->GetFixedColumnCount());
    m_grid->SetFocusCell(target, column);
    m_grid->ScrollToCell(target, column, -1, -1);
    m_grid->SendMessage(WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, 0);
    m_grid->Invalidate();
}

void CDefRightBase::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (CWnd* parent = GetParent()) {
        // The parent expects the point in its own client coordinates.
        MapWindowPoints(parent, &point, 1);
        parent->SendMessage(WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(point.x, point.y));
    }
    Default();
}

void CDefRightBase::OnPanelSelected(int kind, CStockInfo* stock) {
    // The lower bound is exclusive and the upper one inclusive. Other kinds, or a missing stock,
    // leave the panel's stock as it is.
    if (kind > kLastBottomKind && kind <= kLastStockKind && stock != nullptr) SetStock(stock);
}

CKxGridTable* CDefRightBase::SetStock(CStockInfo* stock) {
    if (stock != m_stock) m_stock = stock;
    if (m_grid == nullptr) CreateGrid();
    return m_grid.get();
}

LRESULT CDefRightBase::OnCommDataMessage(WPARAM wParam, LPARAM lParam) {
    if (m_grid != nullptr) m_grid->OnCommDataMsg(wParam, lParam);
    return 0;
}

LRESULT CDefRightBase::OnParentMsg(WPARAM wParam, LPARAM record) {
    if (m_grid == nullptr || wParam != reinterpret_cast<WPARAM>(m_grid.get()) || record == 0) return 0;
    const UINT key = *reinterpret_cast<const UINT*>(record);
    // The four arrow codes are consecutive. A result of 0 leaves them to the grid, while other
    // keys go to the page view and return 1 even if there is no view.
    if (key >= VK_LEFT && key <= VK_DOWN) return 0;
    PageFrame* frame = GetActiveChildFrame();
    CWnd* view = frame != nullptr ? frame->GetActivePageView() : nullptr;
    if (view != nullptr) view->SendMessage(WM_KEYDOWN, key, 0);
    return 1;
}

LRESULT CDefRightBase::AnswerRequest(WPARAM wParam, LPARAM record, int kind, bool withPackets) {
    auto* args = reinterpret_cast<PanelRequestArgs*>(record);
    if (static_cast<int>(wParam) != kind || args == nullptr || args->kind != kind) return 0;
    auto* grid = dynamic_cast<CGridRightBase*>(m_grid.get());
    if (grid == nullptr) return 0;
    // The packet list is hidden from the grid during the call if the panel doesn't want it filled,
    // then put back, so the caller finds its own pointer unchanged. Only the built packet is left
    // in the arguments.
    std::vector<std::string>* packets = args->packets;
    if (!withPackets) args->packets = nullptr;
    args->packet = grid->BuildPanelRequests(*args);
    args->packets = packets;
    return 1;
}
