/*
 * Shows a page's list of chart objects and passes mouse, keys, menus and data answers on to them.
 * A press sets the drag mode and hit code, moves act on the selection by these two, and the
 * release selects what the band touched and drops tool and capture. For a repaint an object's
 * rectangle is turned into pixels and invalidated, and OnDraw later paints the damaged band
 * through a back buffer. Objects are kept in logical units of a hundredth of an inch, while mouse
 * points, bars and tabs are in client pixels, so code that joins the two must convert first.
 */
#include "baseview/CKxBaseView.h"

#include <algorithm>

#include "chart/core/CKxBase.h"
#include "chart/core/CKxDrawObj.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "formula/DragDataRecord.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CFrameMainLink.h"
#include "frame/CKxChildFrame.h"
#include "frame/KeyboardSpiritApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CSplitterWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/net/CommEvent.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/MainFrameApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/CXPMenu.h"
#include "widgets/CZelPrintWnd.h"

IMPLEMENT_DYNCREATE(CKxBaseView, CScrollView)
REGISTER_CLASS_ROLE(CKxBaseView, ClassRole::kBaseView);

namespace {

// The classes of the layers above the base view tells apart by name.
// The main-menu page's general menu ("__GENERAL_MENU__").
constexpr UINT kGeneralMenu = 26037;
// The docking toolkit's flags of a context menu.
constexpr UINT kContextMenuFlags = 0x801;
// Logical units per inch.
constexpr int kUnitsPerInch = 100;
// The back buffer covers the damaged band and this much around it.
constexpr int kBandMargin = 5;
// Keys a view hands the active frame without offering them to the objects.
constexpr UINT kFirstFrameChar = 0x60;
constexpr UINT kLastFrameChar = 0x87;
constexpr UINT kDroppedChar = '+';
// The lParam of a key handed to the frame.
constexpr LPARAM kFrameKeyParam = static_cast<LPARAM>(0xFFFF0000u);
// Handles stand out of an object's rectangle by this much.
constexpr RECT kHandleRoom{4, 5, 5, 4};
// Added on all four sides in pixels, after the room for handles.
constexpr int kRepaintMargin = 4;
// The id range for RepositionBars takes in all child window ids; the window with kClientBarId gets
// the room the bars leave.
constexpr UINT kBarIdFirst = 0;
constexpr UINT kBarIdLast = 0xFFFF;
constexpr UINT kClientBarId = 0xE900;

// The object lists hold CKxBase pointers, and one that is no drawing object gives null here, so
// callers test the result before use.
CKxDrawObj* AsDrawObj(CKxBase* object) { return dynamic_cast<CKxDrawObj*>(object); }

void SetResourceCursor(UINT id) { ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id))); }

void SetArrowCursor() { ::SetCursor(::LoadCursor(HINSTANCE(), IDC_ARROW)); }

// The last rectangle a view asked to repaint and what it invalidated for
// it: repainting the same object again skips the conversion.
struct RepaintMemo {
    // The input is in logical units as the object gave it, the output in client pixels after
    // margins and clipping.
    const CKxBaseView* view = nullptr;
    CRect input;
    CRect output;
};
// One memo serves all views, which is why it also records the view: two views can have equal
// rectangles that map to different pixels.
RepaintMemo& LastRepaint() {
    static RepaintMemo memo;
    return memo;
}

// Runs a conversion in the view's client DC prepared as for drawing.
template <class Convert>
void ConvertInClientDC(CKxBaseView* view, Convert convert) {
    // The mapping comes from OnPrepareDC, the same call that sets up drawing, so a converted point
    // lands where the object is painted.
    CClientDC dc(view);
    view->OnPrepareDC(&dc);
    convert(dc);
}

// Null when no child frame is active, so callers must test it.
CWnd* ActiveFrameWindow() { return dynamic_cast<CWnd*>(GetActiveChildFrame()); }

// The window rectangle is in screen coordinates, but only its height is used, so it needs no
// conversion to the client area.
int BarHeight(CWnd* bar) {
    CRect rect;
    bar->GetWindowRect(&rect);
    return rect.Height();
}

}  // namespace

BEGIN_MESSAGE_MAP(CKxBaseView, CScrollView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SYSKEYDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_INITMENUPOPUP()
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_WM_MENUCHAR()
    ON_REGISTERED_MESSAGE(g_msgCommData, &CKxBaseView::OnCommData)
    ON_COMMAND_RANGE(kFirstLineCommand, kLastLineCommand, &CKxBaseView::OnLineToolCommand)
    ON_COMMAND(ID_FILE_PRINT, &CKxBaseView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CKxBaseView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CKxBaseView::OnFilePrintPreview)
    ON_REGISTERED_MESSAGE(g_msgPrintOnPrint, &CKxBaseView::OnPrintMessage)
END_MESSAGE_MAP()

CKxBaseView::CKxBaseView() : m_ptLastMove(-1, -1) { SetCurrentTool(0); }

// Gives null when the main object is no frame link, and also when its stock holder is no base
// view.
CKxView* CKxBaseView::StockHolderOf(CZelMainBase* mainObject) {
    auto* link = dynamic_cast<CFrameMainLink*>(mainObject);
    return link ? dynamic_cast<CKxBaseView*>(link->GetStockHolder()) : nullptr;
}

CKxBaseView::~CKxBaseView() {
    // Parts of derived classes are already gone at this point, so an override of DeleteContents
    // does not run from here; a derived class must free its own things in its own destructor.
    CKxBaseView::DeleteContents();
    // A later view at this address must not take this one's rectangles.
    if (LastRepaint().view == this) LastRepaint() = RepaintMemo();
}

BOOL CKxBaseView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style &= ~WS_BORDER;
    return CScrollView::PreCreateWindow(cs);
}

// GetSelection is not const, hence the cast; the selection is only read. Both sides are compared
// as CObject pointers.
BOOL CKxBaseView::IsSelected(const CObject* pDocItem) const {
    const ObjectList& selection = const_cast<CKxBaseView*>(this)->GetSelection();
    return std::find_if(selection.begin(), selection.end(), [pDocItem](const CKxBase* object) {
               return static_cast<const CObject*>(object) == pDocItem;
           }) != selection.end();
}

BOOL CKxBaseView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    if (!CScrollView::OnScrollBy(sizeScroll, bDoScroll)) return FALSE;
    // Paints the strip the scroll uncovered at once instead of leaving it until the queue runs
    // empty. With bDoScroll FALSE nothing has moved, so nothing is painted.
    if (bDoScroll) UpdateWindow();
    return TRUE;
}

void CKxBaseView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CScrollView::OnPrepareDC(pDC, pInfo);
    // The mode must be set before the extents, which are ignored in the fixed modes such as
    // MM_TEXT. With 96 pixels per inch, logical x 200 then falls on pixel 192, counted from the
    // origin the base class has set. Both extents are positive, so y grows downwards.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(kUnitsPerInch, kUnitsPerInch);
    pDC->SetViewportExt(pDC->GetDeviceCaps(LOGPIXELSX), pDC->GetDeviceCaps(LOGPIXELSY));
}

void CKxBaseView::OnInitialUpdate() { ResetScrollSizes(); }

void CKxBaseView::ResetScrollSizes() {
    CRect client;
    GetClientRect(&client);
    SetScrollSizesToClient(client.Width(), client.Height());
}

// The scroll size equals the client area, which leaves nothing to scroll. The flag set here is
// what lets OnSize lay out the view; sizes arriving before the first call are passed to the base
// class only.
void CKxBaseView::SetScrollSizesToClient(int cx, int cy) {
    SetScrollSizes(MM_TEXT, CSize(cx, cy));
    m_bScrollSizesSet = true;
}

void CKxBaseView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    if (!::IsWindow(m_hWnd)) return;
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    // This flag gates the mouse handlers, the selection handles in DrawObjects and the extra room
    // for handles in RepaintObject.
    m_bViewActive = bActivate;
}

// Left empty in place of the base version, which invalidates the whole client area; repaints are
// asked for per object through RepaintObject.
void CKxBaseView::OnUpdate(CView*, LPARAM, CObject*) {}

void CKxBaseView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CKxBaseView::OnDraw(CDC* pDC) {
    CRect content;
    GetViewRect(&content);
    CRect clip;
    pDC->GetClipBox(&clip);
    if (!CRect().IntersectRect(&content, &clip)) return;
    // The margin is added in logical units, before the band is converted to pixels, so clip and
    // band describe the same enlarged area.
    clip.InflateRect(kBandMargin, kBandMargin);
    CRect band = clip;
    LPtoDP(&band);

    // A printer page is drawn directly, without the back buffer or the layers that DrawInto adds.
    if (pDC->IsPrinting()) {
        DrawForPrinter(pDC, content);
        return;
    }
    CDC buffer;
    CBitmap bitmap;
    if (!buffer.CreateCompatibleDC(pDC) ||
        !bitmap.CreateCompatibleBitmap(pDC, band.Width(), band.Height())) {
        // Without a buffer the view still paints, directly into the window.
        DrawInto(pDC, content);
        return;
    }
    OnPrepareDC(&buffer);
    // Must come after OnPrepareDC, which sets an origin of its own. It puts the band's corner at
    // the bitmap's corner: with band.left 200, pixel 200 of the unscrolled view is drawn in bitmap
    // column 0.
    buffer.SetViewportOrg(-band.left, -band.top);
    CBitmap* oldBitmap = buffer.SelectObject(&bitmap);
    buffer.SetBrushOrg(band.left % 8, band.top % 8);
    buffer.IntersectClipRect(&clip);
    DrawInto(&buffer, content);
    // The band is in device pixels, so both contexts go back to one unit per pixel before the
    // copy; otherwise BitBlt would scale its coordinates. This discards the drawing setup, so all
    // drawing has to be done by now.
    for (CDC* dc : {pDC, &buffer}) {
        dc->SetViewportOrg(0, 0);
        dc->SetWindowOrg(0, 0);
        dc->SetMapMode(MM_TEXT);
    }
    pDC->BitBlt(band.left, band.top, band.Width(), band.Height(), &buffer, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while selected, and bitmap is destroyed before buffer when the
    // function ends.
    buffer.SelectObject(oldBitmap);
}

// The calls run from the bottom layer to the top, and a later one paints over the earlier ones.
// The transparent mode lets text keep what is behind it, and the old mode is put back for the
// caller.
void CKxBaseView::DrawInto(CDC* dc, const RECT& content) {
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawViewBackground(dc, CRect());
    DrawBackground(dc);
    DrawObjects(dc, content);
    DrawForeground(dc, content);
    DrawOverlay(dc, content);
    dc->SetBkMode(oldMode);
}

void CKxBaseView::DrawObjects(CDC* dc, const RECT& clip) {
    // The technical-analysis region, own or borrowed, rescales first.
    CKxDrawObj* region = GetCurrentRegion();
    if (region != nullptr && region == GetTechAnalysisRegion(viewkind::kStockKLine)) region->ResetPercentRange();
    // List order is stacking order: a later object covers an earlier one, and ObjectAtPoint walks
    // the list backwards to match.
    for (CKxBase* object : *GetObjectList()) {
        CKxDrawObj* drawable = AsDrawObj(object);
        if (drawable == nullptr) continue;
        // An active object is drawn by DrawState without asking whether it is visible, and gets no
        // handles. Handles appear on screen only, for selected objects of the active view.
        if (drawable->IsActive()) {
            drawable->DrawState(dc, clip);
        } else if (drawable->IsVisible()) {
            drawable->Draw(dc, clip);
            if (m_bViewActive && !dc->IsPrinting() && IsSelected(drawable)) drawable->DrawHandles(dc, 1, clip);
        }
    }
}

void CKxBaseView::DeleteContents() {
    // The list is copied and emptied before the first delete, so code that runs during the deletes
    // finds no pointer to a destroyed object in it.
    const ObjectList objects = *GetObjectList();
    ClearObjectLists();
    // What the view object owns it frees itself below.
    for (CKxBase* object : objects) {
        if (!OwnsObject(object)) delete object;
    }
    m_pTabStrip.reset();
    // The preview frame goes with the view; it forgets itself here.
    if (m_pPrintWnd != nullptr && ::IsWindow(m_pPrintWnd->m_hWnd)) m_pPrintWnd->DestroyWindow();
    m_pPrintWnd = nullptr;
    CKxView::DeleteContents();
}

void CKxBaseView::LPtoDP(POINT* point) {
    ConvertInClientDC(this, [point](CDC& dc) { dc.LPtoDP(point); });
}

void CKxBaseView::LPtoDP(RECT* rect) {
    ConvertInClientDC(this, [rect](CDC& dc) { dc.LPtoDP(rect); });
    // The cast holds because CRect adds no data to RECT. Normalizing puts left before right and
    // top before bottom, which callers rely on when they add margins and clip.
    reinterpret_cast<CRect*>(rect)->NormalizeRect();
}

void CKxBaseView::DPtoLP(RECT* rect) {
    ConvertInClientDC(this, [rect](CDC& dc) { dc.DPtoLP(rect); });
}

void CKxBaseView::DPtoLP(POINT* point) {
    ConvertInClientDC(this, [point](CDC& dc) { dc.DPtoLP(point); });
}

// Takes the bars, the tab row and the title line off the client area, in pixels. With a client
// height of 600, a top bar of 24 and bottom tabs of 20, the content runs from 24 to 580, and a
// title line moves the top down further.
void CKxBaseView::GetContentRect(RECT* rect) {
    GetClientRect(rect);
    ExcludeBars(rect);
    ViewTabStrip* strip = GetTabStrip();
    if (strip == nullptr) {
        // A view without a strip loses its tab flag here, so even this query can change the view's
        // flags.
        ClearViewFlags(viewflag::kShowTabs, FALSE);
    } else if (TestViewFlags(viewflag::kShowTabs)) {
        const int height = strip->RowHeight();
        if (TestViewFlags(viewflag::kTabsTop)) {
            rect->top += height;
        } else {
            rect->bottom -= height;
        }
    }
    if (TestViewFlags(viewflag::kTitleLine)) rect->top += kTitleLineHeight;
}

// Gives the title line back and converts to logical units, so that OnDraw's test counts damage to
// the title line as well.
void CKxBaseView::GetViewRect(RECT* rect) {
    GetContentRect(rect);
    if (TestViewFlags(viewflag::kTitleLine)) rect->top -= kTitleLineHeight;
    DPtoLP(rect);
}

// Must choose the side by the same flag as PlaceBars, or the content would run under the bar.
void CKxBaseView::ExcludeBars(RECT* rect) {
    CWnd* bar = GetViewBar();
    if (bar == nullptr) return;
    if (TestViewFlags(viewflag::kBarTop)) {
        rect->top += BarHeight(bar);
    } else {
        rect->bottom -= BarHeight(bar);
    }
}

// In top, -1 means that nothing has been placed yet. A top bar of height 24 then starts at 0 and
// leaves its lower edge, 24; a bottom bar in a client area 600 high leaves its upper edge, 576.
void CKxBaseView::PlaceBars(int* top, const RECT& client) {
    CWnd* bar = GetViewBar();
    if (bar == nullptr || !::IsWindow(bar->m_hWnd)) return;
    const int height = BarHeight(bar);
    const int width = client.right - client.left;
    if (TestViewFlags(viewflag::kBarTop)) {
        const int barTop = *top == -1 ? 0 : *top;
        bar->MoveWindow(0, barTop, width, height);
        *top = barTop + height;
    } else {
        bar->MoveWindow(0, client.bottom - height, width, height);
        *top = client.bottom - height;
    }
}

void CKxBaseView::LayoutTabStrip() {
    CRect client;
    GetClientRect(&client);
    int top = -1;
    // The bars go first, because tabs at the top are placed from the edge they leave.
    PlaceBars(&top, client);
    ViewTabStrip* strip = GetTabStrip();
    if (strip == nullptr) {
        ClearViewFlags(viewflag::kShowTabs, FALSE);
        return;
    }
    if (!TestViewFlags(viewflag::kShowTabs)) return;
    CWnd* window = strip->StripWindow();
    // A strip with a single tab offers no choice, so it is hidden and also disabled.
    const bool shown = strip->TabCount() >= 2;
    window->EnableWindow(shown);
    window->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (!shown) return;
    const int height = strip->RowHeight();
    if (TestViewFlags(viewflag::kTabsTop)) {
        window->MoveWindow(0, top == -1 ? 0 : top, client.Width(), height);
    } else if (CWnd* companion = strip->CompanionWindow()) {
        // The companion takes the upper half of the row and the tabs the lower. With a row of 40
        // in a client area 600 high, the companion lies at 560 to 580 and the tabs at 580 to 600.
        const int half = height / 2;
        companion->MoveWindow(0, client.bottom - height, client.Width(), half);
        window->MoveWindow(0, client.bottom - height + half, client.Width(), half);
    } else {
        window->MoveWindow(0, client.bottom - height, client.Width(), height);
    }
}

void CKxBaseView::OnViewSize(int cx, int cy) { SetScrollSizesToClient(cx, cy); }

// Returns 0 when the window or the object is not visible, 1 when there is no object or its
// rectangle is empty, and otherwise the result of InvalidateRect. Nothing is painted here; OnDraw
// does that when the paint message comes.
int CKxBaseView::RepaintObject(CKxBase* object) {
    if (!::IsWindow(m_hWnd) || !IsWindowVisible()) return 0;
    if (object == nullptr) return 1;
    if (!object->IsVisible()) return 0;
    CRect rect = object->GetUpdateRect();
    rect.NormalizeRect();
    if (rect.IsRectEmpty()) return 1;
    RepaintMemo& memo = LastRepaint();
    if (memo.view == this && rect == memo.input) {
        rect = memo.output;
    } else {
        memo.view = this;
        memo.input = rect;
        LPtoDP(&rect);
        // A selected object at 100 to 200 both ways is invalidated from 92 to 209 across and from
        // 91 to 208 down: handle room first, then the margin of 4.
        if (m_bViewActive && IsSelected(object)) {
            rect.left -= kHandleRoom.left;
            rect.top -= kHandleRoom.top;
            rect.right += kHandleRoom.right;
            rect.bottom += kHandleRoom.bottom;
        }
        rect.InflateRect(kRepaintMargin, kRepaintMargin);
    }
    CRect content;
    GetContentRect(&content);
    // The clip runs for a remembered rectangle too, so that one still stays inside a content area
    // that has shrunk since.
    rect.left = std::max(rect.left, content.left);
    rect.top = std::max(rect.top, content.top);
    rect.right = std::min(rect.right, content.right);
    rect.bottom = std::min(rect.bottom, content.bottom);
    memo.output = rect;
    // FALSE asks for no erasing, since the back buffer brings its own background.
    return ::InvalidateRect(m_hWnd, &rect, FALSE);
}

int CKxBaseView::ScrollObject(CKxBase* object, const RECT& area, int dy) {
    if (!::IsWindow(m_hWnd) || !IsWindowVisible() || object == nullptr || !object->IsVisible()) return 0;
    CRect rect(area);
    rect.NormalizeRect();
    CPoint from(0, 0);
    // The distance is logical. Converting two points and taking their difference cancels the
    // origin: a dy of 50 at 96 pixels per inch scrolls by 48 pixels.
    CPoint to(0, dy);
    LPtoDP(&rect);
    LPtoDP(&from);
    LPtoDP(&to);
    CRect content;
    GetContentRect(&content);
    if (!rect.IntersectRect(rect, content)) return 0;
    // The same rectangle serves as scroll area and clip, so no pixels are moved outside it, and
    // SW_INVALIDATE has the uncovered strip repainted. The result is 1 on success and 0 on
    // failure.
    return ::ScrollWindowEx(m_hWnd, 0, to.y - from.y, &rect, &rect, nullptr, nullptr, SW_INVALIDATE) != ERROR;
}

// Besides the flags and the split-view role of this view or its parent, a splitter as parent
// counts only when the splitter has no parent or lies in a base view. A splitter placed straight
// in a frame does not make its views split panes.
BOOL CKxBaseView::IsSplitPane() {
    if (TestViewFlags(viewflag::kHosted | viewflag::kNested) || IsOfRole(this, ClassRole::kSplitView)) return TRUE;
    CWnd* parent = GetParent();
    if (IsOfRole(parent, ClassRole::kSplitView)) return TRUE;
    if (parent == nullptr || !parent->IsKindOf(RUNTIME_CLASS(CSplitterWnd))) return FALSE;
    CWnd* outer = parent->GetParent();
    return outer == nullptr || outer->IsKindOf(RUNTIME_CLASS(CKxBaseView));
}

BOOL CKxBaseView::IsInSplitView() { return IsOfRole(GetParent(), ClassRole::kSplitView); }

// The search starts at the parent, so a split view never finds itself, and the nearest one wins. A
// view that is no page view gets null without a search.
CWnd* CKxBaseView::GetEnclosingSplitView() {
    if (!IsOfRole(this, ClassRole::kPageView)) return nullptr;
    for (CWnd* step = GetParent(); step != nullptr; step = step->GetParent()) {
        if (IsOfRole(step, ClassRole::kSplitView)) return step;
    }
    return nullptr;
}

// A view that was never attached to a document falls back on the active document of its frame; the
// result is null when there is no frame either.
CDocument* CKxBaseView::GetDocument() {
    if (m_pDocument != nullptr) return m_pDocument;
    CFrameWnd* frame = GetParentFrame();
    return frame != nullptr ? frame->GetActiveDocument() : nullptr;
}

LPCTSTR CKxBaseView::GetMainRegionCaption(int value) {
    CKxDrawObj* region = GetCurrentRegion();
    return region != nullptr ? region->GetCaptionText(value) : nullptr;
}

// Takes a logical point and probes with a rectangle of one unit. Walking from the end of the list
// finds the object drawn on top first.
CKxDrawObj* CKxBaseView::ObjectAtPoint(CPoint point) {
    const CRect probe(point.x, point.y, point.x + 1, point.y + 1);
    ObjectList& objects = *GetObjectList();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        CKxDrawObj* drawable = AsDrawObj(*it);
        if (drawable != nullptr && drawable->IsVisible() && drawable->IntersectsRect(probe)) return drawable;
    }
    return nullptr;
}

// Without add the selection is emptied before the object is looked at, so a null object simply
// clears it. An object already selected is not entered twice.
void CKxBaseView::SelectChartObject(CKxBase* object, BOOL add) {
    if (!add) GetSelection().clear();
    if (object == nullptr || IsSelected(object)) return;
    GetSelection().push_back(object);
    RepaintObject(object);
}

// The rectangle comes in client pixels and is converted once for all objects. Touching it is
// enough; an object need not lie wholly inside.
void CKxBaseView::SelectChartObjectsInRect(const RECT& rect, BOOL add) {
    if (!add) GetSelection().clear();
    CRect logical(rect);
    DPtoLP(&logical);
    for (CKxBase* object : *GetObjectList()) {
        CKxDrawObj* drawable = AsDrawObj(object);
        if (drawable == nullptr || !drawable->IntersectsRect(logical) || IsSelected(drawable)) continue;
        GetSelection().push_back(drawable);
        RepaintObject(drawable);
    }
}

// Null for an empty selection and for two or more objects; handles and property editing work on a
// lone object only.
CKxDrawObj* CKxBaseView::SingleSelection() {
    ObjectList& selection = GetSelection();
    return selection.size() == 1 ? AsDrawObj(selection.front()) : nullptr;
}

BOOL CKxBaseView::HoldsCapture() const { return ::GetCapture() == m_hWnd; }

int CKxBaseView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CScrollView::OnCreate(lpCreateStruct) == -1) return -1;
    CXPMenu::SetXPLook(this, TRUE);
    return 0;
}

void CKxBaseView::OnSize(UINT nType, int cx, int cy) {
    CScrollView::OnSize(nType, cx, cy);
    // A minimized window has no useful size, and before the first scroll sizes there is nothing to
    // adjust.
    if (nType == SIZE_MINIMIZED || !m_bScrollSizesSet) return;
    OnViewSize(cx, cy);
    RepositionBars(kBarIdFirst, kBarIdLast, kClientBarId);
}

// TRUE claims the erasing is done. OnDraw paints the background in its buffer, so an erase before
// it would only flicker.
BOOL CKxBaseView::OnEraseBkgnd(CDC*) { return TRUE; }

void CKxBaseView::OnLButtonDown(UINT nFlags, CPoint point) {
    SetLastMouseMessage(WM_LBUTTONDOWN);
    if (!m_bViewActive) return;
    CPoint logical = point;
    DPtoLP(&logical);
    if (IsPanMode()) {
        SetResourceCursor(kPanCursor);
    } else {
        // Capture keeps the moves and the release coming when the pointer leaves the window. Pan
        // mode does without it.
        SetCapture();
    }
    // The press is kept twice: in pixels for the band, and in logical units as the start of the
    // first drag step.
    m_ptDown = m_ptCurrent = point;
    m_nDownFlags = nFlags;
    m_ptLastLogical = logical;
    m_nDragMode = kDragNone;

    CKxDrawObj* hit = ObjectAtPoint(logical);
    // The handles of the lone selected object are tried before anything else, so that a press on
    // one resizes and does not move.
    if (hit != nullptr && hit == SingleSelection()) {
        m_nHitCode = hit->HitTestHandle(logical.x, logical.y, this, 1, nFlags);
        if (m_nHitCode != 0) m_nDragMode = kDragObject;
        if (m_nHitCode == kSelfRunDrag) {
            if (TestViewFlags(viewflag::kDragToggle)) {
                ClearViewFlags(viewflag::kDragToggle, FALSE);
            } else {
                SetViewFlags(viewflag::kDragToggle, FALSE);
            }
        }
    }
    if (m_nDragMode == kDragNone && hit != nullptr) {
        m_nDragMode = kDragMove;
        // With Shift the object joins the selection, without it replaces it; one already selected
        // leaves a multiple selection as it is, so the whole group can be dragged. A handle hit
        // afterwards turns the move into a handle drag.
        if (!IsSelected(hit)) SelectChartObject(hit, (nFlags & MK_SHIFT) != 0);
        m_nHitCode = hit->HitTestHandle(logical.x, logical.y, this, 1, nFlags);
        if (m_nHitCode != 0) m_nDragMode = kDragObject;
    }
    if (m_nDragMode == kDragNone && GetCurrentTool() == 0) {
        // Shift keeps the old selection, to which the release then adds the objects in the band.
        if ((nFlags & MK_SHIFT) == 0) GetSelection().clear();
        m_nDragMode = kDragBand;
        CClientDC dc(this);
        const CRect start(point, point);
        // Drawn although still empty, because TrackBand starts by drawing the previous rectangle
        // again to erase it.
        dc.DrawFocusRect(&start);
    }
}

void CKxBaseView::OnMouseMove(UINT nFlags, CPoint point) {
    // Windows can send a mouse move although the pointer has not moved; such a repeat is dropped
    // before it costs a hit test.
    if (point == m_ptLastMove) return;
    m_ptLastMove = point;
    SetLastMouseMessage(WM_MOUSEMOVE);
    if (!m_bViewActive) {
        SetArrowCursor();
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) return;
    CPoint logical = point;
    DPtoLP(&logical);

    // With nothing selected, merely passing over an object selects it, and a handle under the
    // pointer already sets the drag mode.
    if (GetSelection().empty()) {
        if (CKxDrawObj* hover = ObjectAtPoint(logical)) {
            SelectChartObject(hover, (nFlags & MK_SHIFT) != 0);
            m_nHitCode = hover->HitTestHandle(logical.x, logical.y, this, 0, nFlags);
            if (m_nHitCode != 0) m_nDragMode = kDragObject;
            return;
        }
    }
    if (IsPanMode()) {
        SetResourceCursor(kPanCursor);
        CKxDrawObj* single = SingleSelection();
        if (single != nullptr && single->HitTestHandle(logical.x, logical.y, this, 0, nFlags) != 0) return;
        for (CKxBase* object : GetSelection()) {
            CKxDrawObj* drawable = AsDrawObj(object);
            if (drawable != nullptr && (drawable->GetStyle() & kObjectSizable) != 0 && m_nHitCode != 0) {
                drawable->MoveHandle(m_nHitCode, logical.x, logical.y, this, nFlags);
            }
        }
        return;
    }
    if (SetToolCursor(nFlags, point.x, point.y)) return;

    const bool noTool = GetCurrentTool() == 0;
    // Without a tool, a handle of the lone selected object under the pointer sets its cursor and
    // ends the move here. A self-run drag skips that test while the mouse is captured, so it goes
    // on even with a handle under the pointer.
    if (noTool && m_nHitCode != kSelfRunDrag) {
        if (SetHandleCursor(nFlags, logical)) return;
        SetArrowCursor();
        if (!HoldsCapture()) return;
    } else if (!HoldsCapture()) {
        if (SetHandleCursor(nFlags, logical)) return;
        m_ptCurrent = point;
        if (noTool) SetArrowCursor();
        return;
    }
    if (m_nDragMode == kDragBand) {
        TrackBand(point);
        if (noTool) SetArrowCursor();
        return;
    }
    DragSelection(nFlags, logical);
    m_ptCurrent = point;
    // A handle drag shows the cursor of the first selected object, even when several are being
    // changed.
    if (m_nDragMode == kDragObject && !GetSelection().empty()) {
        if (CKxDrawObj* first = AsDrawObj(GetSelection().front())) ::SetCursor(first->GetHandleCursor(m_nHitCode));
    } else if (noTool) {
        SetArrowCursor();
    }
}

// True means that a handle lies under the point and its cursor is set, so the caller should choose
// no other.
bool CKxBaseView::SetHandleCursor(UINT nFlags, CPoint logical) {
    CKxDrawObj* single = SingleSelection();
    if (single == nullptr) return false;
    const int code = single->HitTestHandle(logical.x, logical.y, this, 0, nFlags);
    if (code == 0) return false;
    ::SetCursor(single->GetHandleCursor(code));
    return true;
}

void CKxBaseView::TrackBand(CPoint point) {
    CClientDC dc(this);
    CRect old(m_ptDown, m_ptCurrent);
    old.NormalizeRect();
    // DrawFocusRect inverts pixels, so drawing the same rectangle again removes it. The old band
    // must therefore be built from m_ptCurrent before that takes the new point.
    dc.DrawFocusRect(&old);
    CRect band(m_ptDown, point);
    band.NormalizeRect();
    dc.DrawFocusRect(&band);
    m_ptCurrent = point;
}

void CKxBaseView::DragSelection(UINT nFlags, CPoint logical) {
    // A move uses the step since the last call, a handle the absolute point. From (100, 100) to
    // (103, 98) the objects shift by (3, -2); without the update at the end, later steps would
    // count the same way again.
    const CSize step = logical - m_ptLastLogical;
    // A copy: a moved object may change the selection.
    const ObjectList selection = GetSelection();
    for (CKxBase* object : selection) {
        CKxDrawObj* drawable = AsDrawObj(object);
        if (drawable == nullptr) continue;
        const DWORD style = drawable->GetStyle();
        if (m_nDragMode == kDragMove) {
            if ((style & kObjectMovable) != 0) {
                CRect moved = drawable->GetPosRect();
                moved.OffsetRect(step.cx, step.cy);
                drawable->SetRect(moved, this);
            }
        } else if (m_nHitCode != 0 && (style & kObjectSizable) != 0) {
            drawable->MoveHandle(m_nHitCode, logical.x, logical.y, this, nFlags);
        }
    }
    m_ptLastLogical = logical;
}

void CKxBaseView::OnLButtonUp(UINT, CPoint) {
    SetLastMouseMessage(WM_LBUTTONUP);
    if (!m_bViewActive) return;
    if (IsPanMode()) {
        SetResourceCursor(kPanCursor);
        return;
    }
    // This test has to come before the tool and the capture are dropped. The band is inverted once
    // more to erase it, and add is TRUE because the press has already cleared the selection where
    // Shift was not held.
    if (HoldsCapture() && GetCurrentTool() == 0 && m_nDragMode == kDragBand) {
        CRect band(m_ptDown, m_ptCurrent);
        band.NormalizeRect();
        CClientDC dc(this);
        dc.DrawFocusRect(&band);
        SelectChartObjectsInRect(band, TRUE);
    }
    SetCurrentTool(0);
    ::ReleaseCapture();
    // The rest applies to a self-run drag only: the pointer is freed from any clipping, the drag
    // flag cleared, the first selected object repainted and the figure's user lines loaded again
    // for the page's stock.
    if (m_nHitCode != kSelfRunDrag) return;
    ::ClipCursor(nullptr);
    ClearViewFlags(viewflag::kObjectDrag, FALSE);
    if (!GetSelection().empty()) RepaintObject(GetSelection().front());
    CKxMinuteFigure* figure = MainFigure();
    const CStockInfo* stock = GetPageStockInfo();
    if (figure != nullptr && stock != nullptr) figure->LoadUserLines(stock, TRUE);
}

void CKxBaseView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // No point in the client area has x -1, so the next move is handled even if the pointer is
    // still on the same spot.
    m_ptLastMove.x = -1;
    CKxDrawObj* single = m_bViewActive ? SingleSelection() : nullptr;
    if (single == nullptr) {
        Default();
        return;
    }
    CPoint logical = point;
    DPtoLP(&logical);
    m_nHitCode = single->HitTestHandle(logical.x, logical.y, this, 1, nFlags);
    single->EditProperties(m_nHitCode, this);
}

// TRUE tells OnMouseMove to stop, as for modes 1, 2 and 4. The other tools return FALSE even after
// setting a cursor, so that their drags go on.
BOOL CKxBaseView::SetToolCursor(UINT, int, int) {
    const int tool = GetCurrentTool();
    switch (tool) {
    case 1:
    case 2:
    case 4: return TRUE;
    case kToolModeSelect:
        m_bClickEnabled = 0;
        SetResourceCursor(kModeCursor);
        return FALSE;
    case kToolTextLine: SetResourceCursor(kTextToolCursor); return FALSE;
    default:
        if (tool >= 30082 && tool <= 30097) SetResourceCursor(kLineToolCursor);
        return FALSE;
    }
}

// Ids from kFirstLineCommand up count as picked tools; the small mode numbers below it stay set
// and give FALSE.
BOOL CKxBaseView::DropPickedTool() {
    if (GetCurrentTool() < static_cast<int>(kFirstLineCommand)) return FALSE;
    SetCurrentTool(0);
    return TRUE;
}

// The selected objects are asked first and then the whole list, so a selected object that declined
// can be asked again. The first nonzero answer ends the search. Each list is copied because a key
// handler may change it.
int CKxBaseView::KeyToObjects(UINT nChar, UINT nRepCnt, UINT nFlags) {
    for (ObjectList* list : {&GetSelection(), GetObjectList()}) {
        const ObjectList objects = *list;
        for (CKxBase* object : objects) {
            CKxDrawObj* drawable = AsDrawObj(object);
            if (drawable == nullptr || !drawable->IsVisible()) continue;
            if (const int taken = drawable->OnCursorKey(nChar, static_cast<int>(nRepCnt), static_cast<int>(nFlags),
                                                         this)) {
                return taken;
            }
        }
    }
    return 0;
}

void CKxBaseView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (OnViewKeyDown(nChar, nRepCnt, nFlags) != 0 || ::GetFocus() == m_hWnd) return;
    // A key the page left, handed on by a window that kept the focus (a
    // grid, the data box): only one that makes a character starts the
    // spirit, not F3, F4 or the +/- those windows hand on too.
    CWnd* frame = ActiveFrameWindow();
    if (frame == nullptr || !IsKeyboardSpiritCharacterKey(nChar)) return;
    MSG message{};
    message.hwnd = frame->m_hWnd;
    message.message = WM_CHAR;
    // The key code stands in for the character, which works for digits and letters because their
    // key codes equal the ASCII digits and capitals.
    message.wParam = nChar;
    TriggerKeyboardSpirit(frame, &message);
}

int CKxBaseView::OnViewKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (KeyToObjects(nChar, nRepCnt, nFlags)) return 0;
    auto* frame = dynamic_cast<CKxChildFrame*>(ActiveFrameWindow());
    if (frame == nullptr || !::IsWindow(frame->m_hWnd)) return 0;
    auto* page = dynamic_cast<CKxBaseView*>(frame->GetActivePageView());
    if (page != nullptr && ::IsWindow(page->m_hWnd)) {
        frame->SetActiveView(page);
        page->SetFocus();
        // Calls the default processing directly instead of sending the key, so the page's own key
        // handler is not entered again and the key cannot circle between views.
        page->DefWindowProc(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    }
    if (nChar == VK_RETURN) GetSharedDragData().Clear();
    return 1;
}

bool CKxBaseView::SendToActiveFrame(UINT message, UINT nChar) {
    CWnd* frame = ActiveFrameWindow();
    if (frame == nullptr || !::IsWindow(frame->m_hWnd)) return false;
    frame->SendMessage(message, nChar, kFrameKeyParam);
    return true;
}

void CKxBaseView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The range holds the small letters, so 'f' (0x66) goes straight to the frame, while 'F'
    // (0x46) is offered to the objects first.
    if (nChar >= kFirstFrameChar && nChar <= kLastFrameChar) {
        SendToActiveFrame(WM_CHAR, nChar);
        return;
    }
    if (nChar == kDroppedChar) return;
    if (!KeyToObjects(nChar, nRepCnt, nFlags)) SendToActiveFrame(WM_CHAR, nChar);
}

void CKxBaseView::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Windows delivers F10 as a system key. Keeping it from Default stops it from activating the
    // menu bar; the frame gets it as an ordinary key press.
    if (nChar != VK_F10) {
        Default();
        return;
    }
    if (!KeyToObjects(nChar, nRepCnt, nFlags)) SendToActiveFrame(WM_KEYDOWN, nChar);
}

void CKxBaseView::OnRButtonUp(UINT, CPoint) {
    if (!m_bViewActive || !IsOfRole(this, ClassRole::kMenuPageView)) return;
    CMenu menu;
    if (!menu.LoadMenu(kGeneralMenu)) return;
    // The window is null, so the empty point is replaced by the cursor position. Tracking ends
    // before the call returns, so the local menu lives long enough.
    TrackContextMenu(nullptr, CPoint(), menu.GetSubMenu(0), ActiveFrameWindow());
}

int CKxBaseView::TrackContextMenu(CWnd* window, CPoint point, CMenu* menu, CWnd* owner) {
    if (owner == nullptr || menu == nullptr) return 0;
    // Only a caller that passes this view has its own screen point used; for others the menu opens
    // at the cursor.
    if (window != this) ::GetCursorPos(&point);
    // The frame's tracking hands the choice back; the owner runs it once
    // the click that showed the menu is over, as a choice such as 删除单元
    // closes the view whose mouse handlers are still running.
    const UINT chosen = TrackFramePopupMenu(owner->m_hWnd, menu->GetSafeHmenu(), point.x, point.y, kContextMenuFlags);
    if (chosen != 0) owner->PostMessage(WM_COMMAND, chosen, 0);
    // Says that a menu was shown, not that something was chosen; 0 means the owner or the menu was
    // missing.
    return 1;
}

int CKxBaseView::ShowPopupMenu(int type, POINT point, CMenu* menu, HWND owner) {
    (void)type;
    // The point goes from logical units to client pixels and then to the screen, the order the
    // conversions need.
    CPoint screen(point);
    LPtoDP(&screen);
    ClientToScreen(&screen);
    return TrackContextMenu(this, screen, menu, CWnd::FromHandle(owner));
}

void CKxBaseView::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    CScrollView::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    CXPMenu::OnInitMenuPopup(this, pPopupMenu, CXPMenu::HasXPLook(this), FALSE);
}

void CKxBaseView::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    CXPMenu::MeasureItem(lpMeasureItemStruct);
}

void CKxBaseView::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // An item that CXPMenu does not draw is left to the base class.
    if (!CXPMenu::DrawItem(lpDrawItemStruct, this)) CScrollView::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

LRESULT CKxBaseView::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
    // Windows cannot match a typed letter against owner-drawn items, so CXPMenu picks the item for
    // its own menus.
    if (CXPMenu::IsOwnerDrawMenu(pMenu)) return CXPMenu::OnMenuChar(pMenu, nChar, nFlags);
    return CScrollView::OnMenuChar(nChar, nFlags, pMenu);
}

LRESULT CKxBaseView::OnCommData(WPARAM, LPARAM lParam) {
    const auto* answer = reinterpret_cast<const CommEvent*>(lParam);
    ObjectList& objects = *GetObjectList();
    // An object may leave the list while it handles the answer: go on
    // from the one that followed it.
    auto it = objects.begin();
    while (it != objects.end()) {
        CKxBase* object = *it;
        // The next object is remembered by pointer, because the iterator may be invalid after the
        // call. In a list A, B, C where A removes itself, B is found again at the front and C
        // follows; if the remembered object has gone as well, the loop ends there.
        CKxBase* next = std::next(it) != objects.end() ? *std::next(it) : nullptr;
        object->ReceiveAnswer(answer, this);
        if (next == nullptr) break;
        it = std::find(objects.begin(), objects.end(), next);
    }
    return 0;
}
