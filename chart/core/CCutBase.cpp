/*
 * Runs one region of a chart page: it owns the region's figures, other objects, hint boxes and
 * data box, and passes answers and mouse events on to them. A view must be attached before much of
 * it works; AttachToView sets it and registers the figures, the region and its boxes for drawing.
 * Zooming clears the view's lists and registers one figure alone, and a second toggle attaches
 * everything again. The view's lists refer to objects owned here, so a box is taken off them
 * before it is destroyed.
 */
#include "chart/core/CCutBase.h"

#include "chart/core/CKxView.h"
#include "chart/core/RegionParts.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/StockLookup.h"
#include "comm/TradingMinutes.h"
#include "foundation/CPublicData.h"
#include "platform/core/CArchive.h"
#include "platform/core/CTime.h"
#include "platform/win/PaintApi.h"

IMPLEMENT_DYNCREATE(CCutBase, CKxDrawObj)

namespace {

// The data box's width at either edge.
constexpr int kCutDataBoxWidth = 50;
// Below the top at the left edge, clear of the region's title.
constexpr int kCutDataBoxLeftTop = 14;

}  // namespace

CCutBase::CCutBase(const RECT& rect, CKxView* view) : CKxDrawObj(rect) { m_pView = view; }

CCutBase::~CCutBase() = default;

// After the base's data comes one byte that says whether a stock follows, then the stock. Reading
// must keep this order, or everything after it in the archive is misread.
void CCutBase::Serialize(CArchive& ar) {
    CKxDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        CStockInfo* stock = GetStockInfo();
        ar << static_cast<BYTE>(stock ? 1 : 0);
        if (stock) stock->Serialize(ar);
        return;
    }
    BYTE hasStock = 0;
    ar >> hasStock;
    // Cleared first, so a page without a stock doesn't keep the old one. If reading then throws,
    // the member stays empty and not half filled.
    m_pStockInfo.reset();
    if (!hasStock) return;
    auto stock = std::make_unique<CStockInfo>();
    stock->Serialize(ar);
    // The tables' record is current; a stock no longer in them keeps the
    // record the page stored rather than turning into the current stock.
    if (const CStockInfo* found = FindStockByCode(&stock->code, FALSE)) stock->Copy(found);
    m_pStockInfo = std::move(stock);
}

BOOL CCutBase::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutBase)); }

// Each object clears its own contents before the list destroys it.
void CCutBase::RemoveAll() {
    CKxDrawObj::RemoveAll();
    for (auto* list : {&m_arrObjects, &m_arrFigures}) {
        for (const auto& object : *list) object->RemoveAll();
        list->clear();
    }
    // Refers to a figure it doesn't own, and would dangle once the figures are gone.
    m_pZoomed = nullptr;
    DropBox(m_pHintA);
    DropBox(m_pHintB);
    DropBox(m_pDataBox);
}

// The view must let go before reset, or its lists would point at a destroyed box. An empty box is
// left alone.
void CCutBase::DropBox(std::unique_ptr<CKxDrawObj>& box) {
    if (box && m_pView) m_pView->RemoveObject(box.get());
    box.reset();
}

void CCutBase::RecalcLayout() {
    for (const auto& object : m_arrObjects) {
        if (object->IsType(kTypeClickable)) object->RecalcLayout();
    }
}

void CCutBase::OnCompileUpdate(CKxView* view, WPARAM wParam, LPARAM lParam) {
    if (view == nullptr) view = m_pView;
    if (view == nullptr) return;
    for (const auto& figure : m_arrFigures) figure->OnCompileUpdate(view, wParam, lParam);
    RepaintWhole(view);
}

// Returns the first visible child in list order that holds the point, so of two overlapping
// children the earlier one wins. Zero typeBits accepts any type. PtInRect leaves out the right and
// bottom edges, so a shared edge belongs to one neighbour.
CKxBase* CCutBase::FindChildAt(int x, int y, BYTE typeBits) const {
    for (CKxBase* child : m_arrChildren) {
        if (!child->IsVisible() || (typeBits != 0 && !child->IsType(typeBits))) continue;
        if (child->GetRect().PtInRect({x, y})) return child;
    }
    return nullptr;
}

// Like the other mouse handlers, returns 0 when no child lies under the point. Clicks and cursor
// changes ask for certain types; double clicks and context menus take any visible child.
int CCutBase::OnLButtonDown(UINT flags, int x, int y) {
    CKxBase* child = FindChildAt(x, y, kTypeClickable | kTypeTakesClicks);
    return child ? child->OnLButtonDown(flags, x, y) : 0;
}

int CCutBase::OnLButtonDblClk(UINT flags, int x, int y) {
    CKxBase* child = FindChildAt(x, y, 0);
    return child ? child->OnLButtonDblClk(flags, x, y) : 0;
}

int CCutBase::OnSetCursor(UINT flags, int x, int y) {
    CKxBase* child = FindChildAt(x, y, kTypeClickable | kTypeSetCursor);
    return child ? child->OnSetCursor(flags, x, y) : 0;
}

int CCutBase::OnContextMenuAt(int x, int y) {
    CKxBase* child = FindChildAt(x, y, 0);
    return child ? child->OnContextMenu(x, y) : 0;
}

CKxBase* CCutBase::FindFigureAt(CPoint point) const {
    for (const auto& figure : m_arrFigures) {
        if (figure->IsVisible() && figure->GetRect().PtInRect(point)) return figure.get();
    }
    return nullptr;
}

void CCutBase::OnAnswer(const PacketReader& answer, CKxView* view) {
    for (const auto& figure : m_arrFigures) figure->OnAnswer(answer, view);
}

void CCutBase::OnInfoAnswer(const PacketReader& answer, CKxView* view) {
    for (const auto& figure : m_arrFigures) figure->OnInfoAnswer(answer, view);
}

// Figures are registered before the region itself, and the boxes last. Other objects just learn
// the view and aren't added to its lists. Also used to rebuild the lists after ClearObjectLists.
int CCutBase::AttachToView(CKxView* view, BOOL addSelf) {
    if (view == nullptr) return 0;
    SetView(view);
    for (const auto& object : m_arrObjects) object->SetView(view);
    for (const auto& figure : m_arrFigures) {
        figure->SetView(view);
        view->AddObject(figure.get());
    }
    if (addSelf) view->AddObject(this);
    CreateBoxes(view);
    return 1;
}

// Registers a figure with the view but doesn't put it in m_arrFigures, so ownership is unchanged.
// ToggleZoom uses it to rebuild the lists round a single figure.
int CCutBase::AddFigure(CKxBase* figure) {
    if (figure == nullptr || m_pView == nullptr) return 0;
    figure->SetView(m_pView);
    m_pView->AddObject(figure);
    RemoveStyle(kStyleHidden);
    m_pView->AddObject(this);
    CreateBoxes(m_pView);
    return 1;
}

void CCutBase::CreateBoxes(CKxView* view) {
    if (m_bHasHints) CreateHintBoxes(view);
    if (m_nDataBoxKind != 0) CreateDataBox(view, m_nDataBoxKind);
}

// Makes each hint box on first use and reuses it later. Existing boxes are shown and registered
// again on every call, because the view's lists may have been cleared; without region parts,
// missing ones are passed over.
void CCutBase::CreateHintBoxes(CKxView* view) {
    RegionParts* parts = GetRegionParts();
    for (auto [box, style] : {std::pair{&m_pHintA, kStyleHintA}, std::pair{&m_pHintB, kStyleHintB}}) {
        if (!*box) {
            if (parts == nullptr) continue;
            *box = parts->MakeHintBox();
            if (!*box) continue;
            (*box)->AddStyle(style);
        }
        (*box)->RemoveStyle(kStyleHidden);
        (*box)->SetView(view);
        view->AddObject(box->get());
    }
}

void CCutBase::CreateDataBox(CKxView* view, int kind) {
    // An existing box is kept whatever kind is asked for, which is why ShowDataBox drops it before
    // changing the kind.
    if (!m_pDataBox) {
        RegionParts* parts = GetRegionParts();
        if (parts == nullptr) return;
        m_pDataBox = parts->MakeDataBox(view, kind);
        if (!m_pDataBox) return;
        m_pDataBox->SetParent(this);
    }
    m_pDataBox->SetView(view);
    view->AddObject(m_pDataBox.get());
}

// Gives the whole area to a zoomed figure and returns 1; 0 means nothing was placed.
int CCutBase::Layout(const RECT& rect, CKxView*, int) {
    if (m_pZoomed == nullptr) return 0;
    m_pZoomed->MoveTo(rect);
    return 1;
}

// Hides every child but the given one; null shows them all again.
void CCutBase::ShowOnly(CKxBase* object) {
    for (CKxBase* child : m_arrChildren) {
        if (object != nullptr && child != object) {
            child->AddStyle(kStyleHidden);
        } else {
            child->RemoveStyle(kStyleHidden);
        }
    }
}

// While a figure is zoomed, a call with any figure ends the zoom, not just one with the zoomed
// figure.
void CCutBase::ToggleZoom(CKxBase* figure) {
    if (figure == nullptr || m_pView == nullptr) return;
    if (m_pZoomed != nullptr) {
        // Cleared before the page is laid out again, since Layout goes by it.
        m_pZoomed = nullptr;
        m_pView->ClearObjectLists();
        AttachToView(m_pView, TRUE);
        ShowOnly(nullptr);
    } else {
        m_pZoomed = figure;
        ShowOnly(figure);
        // The lists must be emptied before AddFigure, or the other figures would stay registered
        // beside the zoomed one.
        m_pView->ClearObjectLists();
        AddFigure(figure);
    }
    m_pView->RelayoutPage();
}

// Takes the figures off the view when object is null, and then returns null. With an object given
// it does nothing and hands it back.
CKxBase* CCutBase::RemoveFromView(CKxBase* object, BOOL withSelf) {
    if (m_pView == nullptr || object != nullptr) return object;
    for (const auto& figure : m_arrFigures) m_pView->RemoveObject(figure.get());
    if (withSelf) m_pView->RemoveObject(this);
    OnCompileUpdate(m_pView, 0, 0);
    return nullptr;
}

// Clears the marks and repaints what changed. The result counts all figures, not the marked ones.
int CCutBase::ClearFigureMarks() {
    RegionParts* parts = GetRegionParts();
    for (const auto& figure : m_arrFigures) {
        const bool marked = parts != nullptr && parts->HasFigureMarks(figure.get());
        if (!marked && !HasStyle(kStyleWholeView)) continue;
        if (parts != nullptr) parts->ClearFigureMarks(figure.get());
        // One repaint covers the whole view, and the style is removed after the first figure. With
        // three figures, the first causes that repaint, and the other two are then handled only if
        // they are marked, each repainting itself.
        if (HasStyle(kStyleWholeView)) {
            if (m_pView != nullptr) ::InvalidateRect(m_pView->GetSafeHwnd(), nullptr, TRUE);
        } else {
            figure->Invalidate();
        }
        RemoveStyle(kStyleWholeView);
    }
    return static_cast<int>(m_arrFigures.size());
}

void CCutBase::SetPainterFlags(DWORD set, DWORD clear) {
    RegionParts* parts = GetRegionParts();
    if (parts == nullptr) return;
    for (const auto& figure : m_arrFigures) {
        parts->ChangePainterFlags(figure.get(), RegionParts::kSetFlags, set);
        parts->ChangePainterFlags(figure.get(), RegionParts::kClearFlags, clear);
    }
}

void CCutBase::OnLinkReset(int, int, CKxView*) {}

// Reads the state and resets it, so it is reported once. The value is saved before OnLinkReset
// runs, and the quiet state is cleared too but reported as 0.
int CCutBase::TakeLinkState() {
    const int state = m_nLinkState;
    if (m_pView != nullptr) OnLinkReset(-1, -1, m_pView);
    m_nLinkState = 0;
    return state == kLinkStateQuiet ? 0 : state;
}

// An empty rect changes visibility alone and leaves the box where it is.
void CCutBase::PlaceDataBox(BOOL show, const RECT& rect) {
    if (!m_pDataBox) return;
    const CRect area(rect);
    if (!area.IsRectEmpty()) {
        const int height = m_pDataBox->GetRect().Height();
        const bool atRight = (GetPublicData()->ChartFlags()[0] & chartflag::kKLineAxisRight) != 0 &&
                             (m_nDataBoxKind & kDataBoxKindRightEdge) != 0;
        // The height is kept from the box, so the bottom of 0 is a placeholder filled in below.
        // For an area with top 20 and right 800, the right place spans 750 to 799 from row 20, the
        // left one 0 to 50 from row 34.
        CRect place = atRight ? CRect(area.right - kCutDataBoxWidth, area.top, area.right - 1, 0)
                              : CRect(0, area.top + kCutDataBoxLeftTop, kCutDataBoxWidth, 0);
        place.bottom = place.top + height;
        m_pDataBox->SetRect(place, m_pView);
    }
    m_pDataBox->Show(show, nullptr);
}

// Shows the data box and fills it for position. A new kind, or a missing box, rebuilds it by
// attaching the region again; null data just repaints the box there is.
void CCutBase::ShowDataBox(int position, int, int kind, void* data, int) {
    if (m_pView == nullptr) return;
    const bool newKind = data != nullptr && kind != m_nDataBoxKind && kind != 0;
    if (newKind || !m_pDataBox) {
        DropBox(m_pDataBox);
        // Set before AttachToView, whose CreateBoxes makes the box of this kind. Kind 0 makes
        // none, and the test below then returns.
        m_nDataBoxKind = kind;
        m_pView->ClearObjectLists();
        AttachToView(m_pView, TRUE);
        Layout(m_rect, m_pView, 0);
    }
    if (!m_pDataBox) return;
    if (data == nullptr) {
        m_pView->RepaintObject(m_pDataBox.get());
        return;
    }
    // The empty rect keeps the box in its place and just shows it.
    PlaceDataBox(TRUE, CRect());
    if (RegionParts* parts = GetRegionParts()) parts->FillDataBox(m_pDataBox.get(), position, data);
}

// Turns a minute index into a time for the region's stock. For 9 March, 14:05, kind 1 gives
// "03/09-14:05", kinds 3 and 4 "14:05", and others "03091405". A negative minute, no stock, an
// unknown market or a failed conversion gives an empty text.
CString CCutBase::FormatTimeLabel(int minute, int kind) {
    const CStockInfo* stock = GetStockInfo();
    if (minute < 0 || stock == nullptr) return CString();
    const WORD market = stock->code.marketType;
    CTime time;
    // The low four bits are masked off for the table lookup, while the conversion gets the full
    // market type. Kind 4 shares the format of kind 3 but converts with a different last argument.
    if (FindMarketTable(market & ~0xF) == nullptr || !MinuteIndexToTime(time, market, minute, kind == 4)) {
        return CString();
    }
    CString text;
    switch (kind) {
    case 3:
    case 4: text.Format("%02d:%02d", time.GetHour(), time.GetMinute()); break;
    case 1:
        text.Format("%02d/%02d-%02d:%02d", time.GetMonth(), time.GetDay(), time.GetHour(), time.GetMinute());
        break;
    default:
        text.Format("%02d%02d%02d%02d", time.GetMonth(), time.GetDay(), time.GetHour(), time.GetMinute());
        break;
    }
    return text;
}
