// The table's mouse beyond the grid's own: a stock dragged out of a fixed
// column onto a page view, and the tip of the 相关系数 header.
#include "foundation/CPublicData.h"
#include "foundation/DataTipHost.h"
#include "grid/CKxGridTable.h"
#include "grid/GridItem.h"
#include "platform/base/CRect.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "views/CViewCutPage.h"

namespace {

// The cursor slots of the drag: inside the grid, outside it.
constexpr int kDragInsideCursor = 7;
constexpr int kDragOutsideCursor = 8;
// The part of a fixed cell a drag may start from.
constexpr int kDragCellMargin = 2;
constexpr WORD kCorrelationTipField = 11324;
constexpr char kCorrelationTipTitle[] = "提示";
constexpr char kCorrelationTip[] =
    "相关系数是价格走势之间相关程度的指标，取值范围为-1至1之间，\r\n该指标接近1表示价格同向变动，反之接近-1表示反向变动。";

}  // namespace

int CKxGridTable::TrackDrag(UINT flags, CPoint point) {
    if (GetMouseMode() != kMouseRowHandle) return CKxGridCtrl::TrackDrag(flags, point);
    // The 名称 column of the first page moves its row within the grid, or
    // hands its stock to the page view when dropped outside; every other
    // fixed cell only hands its stock over.
    if (!CanStartRowDrag()) return TrackColumnDrag(point.x, point.y);
    if (GetDropTarget() == nullptr) SetDropTarget(GetParentPageView());
    return CKxGridCtrl::TrackDrag(flags, point);
}

int CKxGridTable::TrackColumnDrag(int x, int y) {
    const CPoint start(x, y);
    const GridCellId cell = HitTest(start, TRUE);
    CRect rect;
    if (cell.row < GetFixedRowCount() || cell.column < 0 || cell.column >= GetFixedColumnCount() ||
        !GetCellRect(cell.row, cell.column, rect)) {
        return 0;
    }
    rect.DeflateRect(kDragCellMargin, kDragCellMargin);
    if (!rect.PtInRect(start)) return 0;

    SetCapture();
    StopDragScroll();
    CRect grid;
    GetGridRect(grid);
    int moved = 0;
    bool cancelled = false;
    MSG msg;
    while (GetCapture() == this && ::GetMessage(&msg, HWND(), 0, 0)) {
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == m_hWnd) {
            const CPoint at(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            ::SetCursor(GetPublicData()->GetCursor(grid.PtInRect(at) ? kDragInsideCursor : kDragOutsideCursor));
            moved = at.x - start.x;
        } else if (msg.message == WM_KEYDOWN) {
            if (msg.wParam == VK_ESCAPE) {
                cancelled = true;
                break;
            }
        } else if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN) {
            break;
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    if (GetCapture() == this) ReleaseCapture();
    if (moved == 0) return 0;
    // Esc ends the drag without handing anything over.
    if (cancelled) return 1;
    CStockInfo* stock = GetCurrentStock();
    CViewCutPage* view = GetParentPageView();
    if (stock != nullptr && view != nullptr && ::IsWindow(view->m_hWnd)) {
        GridStockDrop record{1, this, stock};
        view->SendMessage(kStockDropMessage, static_cast<WPARAM>(m_hWnd.value), reinterpret_cast<LPARAM>(&record));
    }
    return 1;
}

void CKxGridTable::OnMouseMove(UINT nFlags, CPoint point) {
    const GridCellId cell = HitTest(point, TRUE);
    if (cell.row == 0 && cell.column >= 0) {
        const GridItem* item = GetHeaderItem(cell.column);
        if (item != nullptr && item->fieldId == kCorrelationTipField) {
            ::SetCursor(::LoadCursor(HINSTANCE(), IDC_HAND));
            CPoint screen = point;
            ClientToScreen(&screen);
            ShowDialogTip(screen, kCorrelationTipTitle, kCorrelationTip, 0);
        }
    }
    CKxGridCtrl::OnMouseMove(nFlags, point);
}
