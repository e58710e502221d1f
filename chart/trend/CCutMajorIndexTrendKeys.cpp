// The index region's keys, zoom and mouse.

#include <algorithm>

#include "chart/core/CKxView.h"
#include "chart/trend/CCutMajorIndexTrend.h"
#include "chart/trend/CDrawTMajorIndexTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

namespace {

// The command Shift+Enter sends to the page's frame.
constexpr UINT kIndexShiftEnterCommand = 29875;
// The program's cursor over the region.
constexpr WORD kIndexTrendCursor = 0x6f86;

// GetKeyState sets the high bit of its 16-bit result while the key is down, which makes the value
// negative; the toggle state in the low bit does not disturb this test.
bool IsIndexKeyDown(int key) { return GetKeyState(key) < 0; }

}  // namespace

int CCutMajorIndexTrend::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    (void)repeat, (void)flags;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT: {
        // Lead pages do not page through stocks, and without a stock there is no place in the list
        // to step from.
        if (m_pView == nullptr || IsLeadPage() || GetStockInfo() == nullptr) return 0;
        // The stock code is set in a local copy, so the step starts at the region's own stock and
        // the view's page info keeps its code.
        PageInfo page = *m_pView->GetPageInfo();
        page.stockCode = GetStockInfo()->code;
        CStockInfo* stock = m_pView->NextStock(&page, key == VK_NEXT);
        if (stock == nullptr) return 0;
        // The stock has to be switched before the request, because RequestData builds its packets
        // from the region's current stock.
        SetStock(stock);
        RequestData();
        return 1;
    }
    // ZoomKey's result is dropped, so the caller gets 0 even for a key that zoomed.
    default: ZoomKey(key); return 0;
    }
}

bool CCutMajorIndexTrend::ZoomKey(UINT key) {
    if (key != VK_UP && key != VK_DOWN) return false;
    StepZoom(key == VK_UP ? 1 : -1);
    return true;
}

// The current child gets the key first and a nonzero answer ends the handling. Otherwise the
// switch only works out the target minute, and the single MoveCrossCursor at the end does the
// move; keys left unhandled go to the base.
int CCutMajorIndexTrend::OnCursorKey(UINT key, int a, int b, CKxView* view) {
    if (CKxDrawObj* child = CurrentChild()) {
        if (const int answer = child->OnCursorKey(key, a, b, view)) return answer;
    }
    if (m_pIndexFigure == nullptr) return CCutBase::OnCursorKey(key, a, b, view);
    const int firstBar = m_pIndexFigure->GetFirstBar();
    const int filled = m_series.GetFilledCount();
    // With Ctrl a step is a quarter of the shown minutes: 240 shown give 60.
    const int step = IsIndexKeyDown(VK_CONTROL) ? m_pIndexFigure->GetShownCount() / 4 : 1;
    // Stops at the last minute that is both in view and filled: an end index of 241 with 100
    // filled minutes gives 99.
    const int lastShown = std::min(m_pIndexFigure->GetEndIndex(), filled) - 1;
    int cursor = m_nCursorPoint;
    bool handled = true;
    switch (key) {
    case VK_RETURN:
        if (IsIndexKeyDown(VK_SHIFT)) {
            SendToPageFrame(view);
            return 1;
        }
        if (IsIndexKeyDown(VK_CONTROL)) return OpenInfoAtCursor();
        break;
    case VK_ESCAPE:
        if (!m_bCrossShown) return CCutBase::OnCursorKey(key, a, b, view);
        cursor = -1;
        break;
    case VK_END:
    case VK_LEFT:
        // Left with the cursor hidden acts like End and brings the cursor up on the last shown
        // minute.
        if (!m_bCrossShown || key == VK_END) {
            if (m_bCrossShown) {
                cursor = IsIndexKeyDown(VK_CONTROL) ? filled - 1 : lastShown;
            } else if (filled >= 1) {
                // SetCrossState can hide the cursor and leave its old minute in place. Without
                // this reset MoveCrossCursor would return at once when the target is that same
                // minute, and the cursor would stay hidden.
                m_nCursorPoint = -1;
                cursor = lastShown;
            } else {
                handled = false;
            }
            break;
        }
        cursor -= step;
        // A negative minute would make MoveCrossCursor hide the cursor. From minute 5 a step of 60
        // gives -55: with the day's start in view the key is given up and the cursor stays, else
        // it goes to minute 0.
        if (cursor < 0) {
            if (firstBar == 0) return 0;
            cursor = 0;
        }
        break;
    case VK_HOME:
        if (m_bCrossShown) {
            cursor = IsIndexKeyDown(VK_CONTROL) ? 0 : firstBar;
        } else if (filled >= 1) {
            cursor = firstBar;
        } else {
            handled = false;
        }
        break;
    case VK_RIGHT:
        if (m_bCrossShown) {
            // Never runs past the filled minutes: from 80 a step of 60 with 100 filled ends at 99.
            cursor = std::min(cursor + step, filled - 1);
        } else if (filled >= 1) {
            cursor = firstBar;
        } else {
            handled = false;
        }
        break;
    default: handled = false; break;
    }
    if (!handled) return CCutBase::OnCursorKey(key, a, b, view);
    MoveCrossCursor(cursor, 0, view);
    // A changed first bar means that the move scrolled the figure, so the whole region has to be
    // painted again.
    if (m_pIndexFigure->GetFirstBar() != firstBar) RepaintRegion(view);
    return 1;
}

int CCutMajorIndexTrend::HitTestHandle(int x, int y, CKxView* view, int pressed, UINT flags) {
    // A point outside the figures leaves the earlier current child in charge.
    if (CKxBase* figure = FindFigureAt(CPoint(x, y))) m_pCurrentChild = figure;
    CKxDrawObj* child = CurrentChild();
    if (child == nullptr) return 0;
    const int p = child->HitTestHandle(x, y, view, pressed, flags);
    // The hit is 1-based, so a hit of 50 stands for minute 49; 0 is no hit. Minutes not yet filled
    // and the minute the cursor is already on are passed over.
    if (p > 0 && p <= m_series.GetFilledCount() && pressed != 0 && p != m_nCursorPoint + 1) {
        MoveCrossCursor(p - 1, 0, view);
    }
    return p;
}

// A negative handle belongs to the child. Any other handle is a drag of the cursor: the child is
// hit-tested again as if pressed, without looking for another figure under the mouse, so the drag
// stays with the figure it began in.
void CCutMajorIndexTrend::MoveHandle(int handle, int x, int y, CKxView* view, UINT flags) {
    CKxDrawObj* child = CurrentChild();
    if (child == nullptr) return;
    if (handle < 0) {
        child->MoveHandle(handle, x, y, view, flags);
        return;
    }
    const int p = child->HitTestHandle(x, y, view, 1, flags);
    if (p > 0 && p <= m_series.GetFilledCount() && p != m_nCursorPoint + 1) MoveCrossCursor(p - 1, 0, view);
}

void CCutMajorIndexTrend::SendToPageFrame(CKxView* view) {
    // A null view falls back to the region's own; with no window or frame behind it nothing is
    // sent.
    if (view == nullptr) view = m_pView;
    CWnd* window = view != nullptr ? view->GetWnd() : nullptr;
    CFrameWnd* frame = window != nullptr ? window->GetParentFrame() : nullptr;
    if (frame != nullptr) frame->SendMessage(WM_COMMAND, kIndexShiftEnterCommand, 0);
}

void CCutMajorIndexTrend::ToggleCrossCursor(int asker, CKxView* view) {
    CKxDrawObj* child = CurrentChild();
    if (asker < 0 && child != nullptr) child->ToggleCrossCursor(asker, view);
}

HCURSOR CCutMajorIndexTrend::GetHandleCursor(int handle) const {
    CKxDrawObj* child = CurrentChild();
    if (handle < 0 && child != nullptr) return child->GetHandleCursor(handle);
    return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kIndexTrendCursor));
}
