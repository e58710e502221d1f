/*
 * Lays out, draws and routes input for the panes of a page, with a style number choosing the
 * behaviour. From style 3 up, keys go to the page's active view before the splitter may use them.
 * Style 5 takes its bar width from the settings and can scale its panes with the window, for which
 * the client area of the last layout is remembered. Messages from the panes arrive in OnParentMsg,
 * which either moves the focus to a neighbouring cell or hands them to the parent. Mouse dragging
 * is ignored while the page is not idle.
 */
#include "shell/CKxSplitterWnd.h"

#include <algorithm>
#include <vector>

#include "foundation/CPublicData.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowPosApi.h"
#include "shell/PageContentView.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PaneKeyGrid.h"
#include "shell/SettingsColourApi.h"
#include "shell/SplitViewPane.h"

IMPLEMENT_DYNCREATE(CKxSplitterWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CKxSplitterWnd, CSplitterWnd)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SYSCHAR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(g_msgParent, &CKxSplitterWnd::OnParentMsg)
END_MESSAGE_MAP()

namespace {

// The settings' colour items of the bars and of their 3-D frames.
constexpr int kBarColourItem = 135;
constexpr int kBorderColourItem = 21;
// The lParam of a key or character handed on to a view.
constexpr LPARAM kForwardedKey = static_cast<LPARAM>(0xFFFF0000u);

// Shared by all splitters, but copied into one only when its style is set to 5; a later change
// reaches it when the style is set again.
int g_settingsSplitterWidth = 1;

// Returns the address of the settings' own colour, so a change there shows at the next drawing.
// Items the settings lack share one fallback.
COLORREF* SplitterColourSlot(int id) {
    static COLORREF fallback = RGB(0, 0, 128);
    ColorItem* item = GetPublicData()->GetColorItem(id);
    return item ? &item->colour : &fallback;
}

// Keys typed in the splitter that belong to the active view: the keypad
// digits and the block of codes the neighbouring windows route as typed.
bool IsTypedKey(UINT vk) { return (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) || (vk >= 130 && vk <= 155); }

enum class PaneOrder { NextByRow, PrevByRow, NextByColumn, PrevByColumn, None };

// Shift matters for Tab alone; an arrow gives the same order with or without it.
PaneOrder OrderOfKey(UINT vk, bool shift) {
    switch (vk) {
    case VK_TAB: return shift ? PaneOrder::PrevByRow : PaneOrder::NextByRow;
    case VK_LEFT: return PaneOrder::PrevByRow;
    case VK_RIGHT: return PaneOrder::NextByRow;
    case VK_UP: return PaneOrder::PrevByColumn;
    case VK_DOWN: return PaneOrder::NextByColumn;
    default: return PaneOrder::None;
    }
}

// The cell after (or before) one in an order, wrapping to the first (or
// last) cell.
POINT StepCell(PaneOrder order, int row, int col, int rows, int cols) {
    // Cells are numbered along the order and the number is stepped. With 2 rows and 3 columns, row
    // 0 column 2 is number 2 by row; the next is 3, which is row 1 column 0. By column, row 1
    // column 0 is number 1 and the next, 2, is row 0 column 1. The result has the column in x and
    // the row in y.
    const int count = rows * cols;
    const bool byRow = order == PaneOrder::NextByRow || order == PaneOrder::PrevByRow;
    const bool next = order == PaneOrder::NextByRow || order == PaneOrder::NextByColumn;
    int index = byRow ? row * cols + col : col * rows + row;
    index = next ? (index + 1 < count ? index + 1 : 0) : (index > 0 ? index - 1 : count - 1);
    return byRow ? POINT{index % cols, index / cols} : POINT{index / rows, index % rows};
}

// A scaled first line: its share of the old extent applied to the new.
void ScaleLines(std::vector<CSplitterWnd::CRowColInfo>& lines, int count, int newExtent, int oldExtent) {
    if (count < 1) return;
    // A current size of -1 means not laid out yet, so the ideal size stands in for it.
    const int first = lines[0].nCurSize == -1 ? lines[0].nIdealSize : lines[0].nCurSize;
    float v = static_cast<float>(first) * static_cast<float>(newExtent) / static_cast<float>(oldExtent);
    // A first line that would vanish or take all the room from the others gets half. With two
    // lines, a first of 300 in 900 becomes 200 in 600, leaving 400 for the second.
    if (v <= 0 || (v >= static_cast<float>(newExtent) && count > 1)) v = static_cast<float>(newExtent / 2);
    lines[0].nIdealSize = static_cast<int>(v + 0.5f);
    for (int k = 1; k < count; ++k) lines[k].nIdealSize = static_cast<int>(static_cast<float>(newExtent) - v);
    // The framework collapses a line whose ideal size is under its minimum; a minimum of 0 keeps
    // narrow panes visible.
    for (int k = 0; k < count; ++k) lines[k].nMinSize = 0;
}

}  // namespace

// Bars start one pixel wide and without an outer border. The colour points into the settings until
// SetSplitterStyle supplies another.
CKxSplitterWnd::CKxSplitterWnd() : m_pBarColor(SplitterColourSlot(kBarColourItem)) {
    m_cxSplitter = m_cySplitter = 1;
    m_cxSplitterGap = m_cySplitterGap = 1;
    m_cxBorderShare = m_cyBorderShare = 0;
    m_cxBorder = m_cyBorder = 0;
}

int CKxSplitterWnd::GetSettingsSplitterWidth() { return g_settingsSplitterWidth; }

// Kept at 1 or more, so a setting of 0 still leaves a bar.
void CKxSplitterWnd::SetSettingsSplitterWidth(int width) { g_settingsSplitterWidth = std::max(width, 1); }

// The colour is kept as a pointer, not copied, so it must outlive its use by the splitter. A null
// one leaves the earlier colour in place.
void CKxSplitterWnd::SetSplitterStyle(int style, COLORREF* colour, int) {
    m_nStyle = style;
    if (colour) m_pBarColor = colour;
    if (style == 5) {
        m_cxSplitter = m_cySplitter = m_cxSplitterGap = m_cySplitterGap = GetSettingsSplitterWidth();
    }
    if (m_hWnd) Invalidate();
}

// The old window must be a view and a pane here, else nothing changes and 0 is returned. The
// splitter finds its panes by control id, so the new window, once a child, takes the id of the
// cell.
int CKxSplitterWnd::ReplacePane(CWnd* pOldPane, CWnd* pNewPane) {
    int row = 0;
    int col = 0;
    if (!pNewPane || !dynamic_cast<CView*>(pOldPane) || !IsChildPane(pOldPane, &row, &col)) return 0;
    pNewPane->SetParent(this);
    pNewPane->SetDlgCtrlID(IdFromRowCol(row, col));
    return 1;
}

BOOL CKxSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                                CCreateContext* pContext) {
    if (!CSplitterWnd::CreateView(row, col, pViewClass, sizeInit, pContext)) return FALSE;
    // The border is added after creation, and the frame-changed flag makes Windows work out the
    // window's edges again.
    GetPane(row, col)->ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    return TRUE;
}

// Only style 5 scales, and then the page's entry can turn it off; a splitter outside a page frame
// scales.
bool CKxSplitterWnd::KeepsProportions() const {
    if (m_nStyle != 5) return false;
    PageFrame* page = AsPageFrame(GetParentFrame());
    return !page || page->GetPageEntry().autoZoom != 0;
}

void CKxSplitterWnd::ScaleToClient(const CRect& client) {
    // An empty last layout means there is nothing to scale from: the first layout, or the one
    // after a drag. The checks also keep ScaleLines from dividing by zero.
    if (m_rectLastLayout.IsRectEmpty() || m_rectLastLayout.Width() <= 0 || m_rectLastLayout.Height() <= 0) return;
    if (client.Width() <= 0 || client.Height() <= 0) return;
    ScaleLines(m_colInfo, m_nCols, client.Width(), m_rectLastLayout.Width());
    ScaleLines(m_rowInfo, m_nRows, client.Height(), m_rectLastLayout.Height());
}

void CKxSplitterWnd::RecalcLayout() {
    if (!KeepsProportions()) {
        CSplitterWnd::RecalcLayout();
        return;
    }
    CRect client;
    GetClientRect(&client);
    // Scaling sets the ideal sizes that the framework's layout then turns into current ones, so it
    // has to come first. The client area is recorded last, as the base of the next scaling.
    ScaleToClient(client);
    CSplitterWnd::RecalcLayout();
    m_rectLastLayout = client;
}

// Style 5 is not laid out from here and answers 0; its layout happens when RecalcLayout is called
// directly.
int CKxSplitterWnd::LayoutIfNeeded(int) {
    if (m_nStyle == 5) return 0;
    RecalcLayout();
    return 1;
}

void CKxSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
    if (!pDC) {
        // The framework passes no device context when it wants the bar repainted later; the panes
        // are left out of that.
        RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        return;
    }
    const COLORREF border = *SplitterColourSlot(kBorderColourItem);
    COLORREF fill = *SplitterColourSlot(kBarColourItem);
    // The colour given to SetSplitterStyle is used in style 4 alone, and there a gap of 3 takes
    // the border colour instead.
    if (m_nStyle == 4) fill = m_cxSplitterGap == 3 ? border : *m_pBarColor;
    CRect inner(rect);
    switch (nType) {
    case splitIntersection: pDC->FillSolidRect(&rect, fill); break;
    case splitBorder:
        pDC->Draw3dRect(&rect, border, border);
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(&inner, border, border);
        break;
    default:
        pDC->Draw3dRect(&rect, border, border);
        inner.DeflateRect(1, 1);
        // A bar of one or two pixels has no inside left after its frame, so it shows the border
        // colour only.
        if (!inner.IsRectEmpty()) pDC->FillSolidRect(&inner, fill);
        break;
    }
}

// Input.

bool CKxSplitterWnd::PageBusy() { return !IsFrameIdle(GetActiveChildFrame()); }

// True means the message was delivered, not that the view made use of it. The view is made the
// frame's active one first, so commands the key sets off reach the right view.
bool CKxSplitterWnd::SendToPageView(UINT message, UINT nChar) {
    PageFrame* frame = m_nStyle >= 3 ? GetActiveChildFrame() : nullptr;
    CWnd* view = frame ? frame->GetActivePageView() : nullptr;
    if (!view || !view->m_hWnd) return false;
    if (auto* asView = dynamic_cast<CView*>(view)) frame->GetFrameWnd()->SetActiveView(asView);
    view->SendMessage(message, nChar, kForwardedKey);
    return true;
}

// The order of the tests matters: the page view has first claim, then Escape outside a drag goes
// to the frame, Enter ends the drag, and typed keys go to the active view. What is left drives the
// framework's keyboard dragging.
void CKxSplitterWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (SendToPageView(WM_KEYDOWN, nChar)) return;
    PageFrame* frame = GetActiveChildFrame();
    // A drag from the keyboard ends with Escape like a mouse drag.
    if (nChar == VK_ESCAPE && !m_bTracking) {
        if (frame) frame->GetFrameWnd()->SendMessage(WM_KEYDOWN, nChar, kForwardedKey);
        return;
    }
    if (nChar == VK_RETURN) {
        CSplitterWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        ::SetCursorPos(0, 0);
        ::ReleaseCapture();
        m_bKeyTracking = 0;
        // Walks back from the last row and column past those with no size, so a collapsed pane
        // does not get the focus. Row 0 and column 0 are taken without a test.
        int row = m_nRows - 1;
        int col = m_nCols - 1;
        while (row > 0 && m_rowInfo[row].nCurSize <= 0) --row;
        while (col > 0 && m_colInfo[col].nCurSize <= 0) --col;
        SetActivePane(row, col);
        return;
    }
    if (IsTypedKey(nChar)) {
        CView* view = frame ? frame->GetFrameWnd()->GetActiveView() : nullptr;
        if (view) view->SendMessage(WM_KEYDOWN, nChar, 0);
        return;
    }
    m_bKeyTracking = 1;
    CSplitterWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CKxSplitterWnd::OnChar(UINT nChar, UINT, UINT) {
    if (!SendToPageView(WM_CHAR, nChar)) Default();
}

void CKxSplitterWnd::OnSysChar(UINT nChar, UINT, UINT) {
    if (!SendToPageView(WM_SYSCHAR, nChar)) Default();
}

void CKxSplitterWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (!PageBusy()) CSplitterWnd::OnMouseMove(nFlags, point);
}

void CKxSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    if (PageBusy()) return;
    m_bKeyTracking = 0;
    CSplitterWnd::OnLButtonDown(nFlags, point);
}

void CKxSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point) {
    if (PageBusy()) return;
    m_bKeyTracking = 0;
    // Emptied before the framework finishes the drag, because that lays the panes out again; with
    // an old area still recorded, style 5 would scale and override the sizes just dragged.
    m_rectLastLayout.SetRectEmpty();
    CSplitterWnd::OnLButtonUp(nFlags, point);
    UpdateRatio();
    if (m_nStyle == 4 && m_nCols >= 2) {
        // Dragging the second column shut clears the flag, and opening it sets it again.
        SetRightBarChartFlag(m_colInfo[1].nCurSize > 0);
    }
}

void CKxSplitterWnd::OnRButtonDown(UINT nFlags, CPoint point) {
    CSplitterWnd::OnRButtonDown(nFlags, point);
    PageFrame* frame = m_nStyle >= 3 ? GetActiveChildFrame() : nullptr;
    CWnd* focus = frame ? frame->GetFocusView() : nullptr;
    if (!focus) return;
    // The menu belongs to the view with the focus, not to the pane under the mouse. That view may
    // itself be the split pane or sit directly inside one.
    auto* split = dynamic_cast<SplitViewPane*>(focus);
    if (!split) split = dynamic_cast<SplitViewPane*>(focus->GetParent());
    if (!split) return;
    ::SetCursor(::LoadCursor(HINSTANCE(), IDC_ARROW));
    CPoint cursor;
    ::GetCursorPos(&cursor);
    split->OpenSplitMenu(cursor);
}

void CKxSplitterWnd::OnKillFocus(CWnd* pNewWnd) {
    CSplitterWnd::OnKillFocus(pNewWnd);
    if (m_nStyle == 2) Invalidate();
}

void CKxSplitterWnd::OnSize(UINT nType, int cx, int cy) {
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) LayoutIfNeeded(0);
    // The base splitter's handler is passed over, since it would lay out the panes itself, also in
    // style 5.
    CWnd::OnSize(nType, cx, cy);
}

void CKxSplitterWnd::OnDestroy() {
    // The window gets this message before its children are destroyed, so the panes can still be
    // reached and release their parts here.
    if (m_nStyle >= 3) {
        for (int row = 0; row < m_nRows; ++row) {
            for (int col = 0; col < m_nCols; ++col) {
                if (auto* page = dynamic_cast<PageContentView*>(GetPane(row, col))) page->ReleaseChartPart();
            }
        }
    }
    CSplitterWnd::OnDestroy();
}

// Focus movement between the panes.

LRESULT CKxSplitterWnd::OnParentMsg(WPARAM wParam, LPARAM lParam) {
    CWnd* parent = GetParent();
    if (!parent) return 0;
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key && key->message == WM_KEYDOWN) {
        PageFrame* frame = GetActiveChildFrame();
        CWnd* focus = frame ? frame->GetFocusView() : nullptr;
        if (!focus) return 0;
        const bool shift = ::GetKeyState(VK_SHIFT) < 0;
        const PaneOrder order = OrderOfKey(static_cast<UINT>(key->wParam), shift);
        CWnd* keyWnd = CWnd::FromHandle(HWND(static_cast<DWORD>(wParam)));
        const bool arrow = order != PaneOrder::None && key->wParam != VK_TAB;
        // A plain arrow typed in a page content view is passed up for the parent to deal with;
        // with Shift it moves the focus, as does Tab in either case. Arrows from other windows
        // move it without Shift.
        const bool passOn = order == PaneOrder::None || (arrow && !shift && dynamic_cast<PageContentView*>(keyWnd));
        if (!passOn) return MoveFocus(frame, focus, keyWnd, static_cast<UINT>(key->wParam));
    }
    return parent->SendMessage(g_msgParent, wParam, lParam);
}

LRESULT CKxSplitterWnd::MoveFocus(PageFrame* frame, CWnd* focus, CWnd* keyWnd, UINT vk) {
    int row = 0;
    int col = 0;
    // The cell to start from is that of the focus view, or of the window the key came from when
    // the focus view is not itself a pane.
    if (!IsChildPane(focus, &row, &col) && !IsChildPane(keyWnd, &row, &col)) return 0;
    const PaneOrder order = OrderOfKey(vk, ::GetKeyState(VK_SHIFT) < 0);
    const POINT cell = StepCell(order, row, col, m_nRows, m_nCols);
    CWnd* target = GetPane(cell.y, cell.x);
    // With a single cell the step wraps back to the same pane, so nothing moves and 0 is returned.
    if (!target || target == focus) return 0;
    if (auto* page = dynamic_cast<PageContentView*>(target)) {
        // The old view is told it lost the focus before the new one is told it has it, so the two
        // are not both marked at once.
        if (auto* old = dynamic_cast<PageContentView*>(focus)) old->OnFocusViewChanged(FALSE);
        page->OnFocusViewChanged(TRUE);
        frame->SetFocusView(target);
        return 1;
    }
    auto* grid = dynamic_cast<PaneKeyGrid*>(target);
    if (vk == VK_UP || vk == VK_DOWN) {
        // Up and Down need the target's consent: without a grid that takes the key, the focus
        // stays where it was.
        if (!grid || !grid->TakePaneFocus(focus, vk)) return 0;
        frame->SetFocusView(target);
        return 1;
    }
    // Tab, Left and Right move the focus in any case; a grid is told afterwards and its answer is
    // not used.
    frame->SetFocusView(target);
    if (grid) grid->TakePaneFocus(focus, vk);
    return 1;
}
