/*
 * Gives chart objects their common ground: an instance id, a file form, visibility, repainting,
 * dragging and the search for a stock's records in server answers. Repainting goes through the
 * view, which is handed the object and finds the area in m_rcUpdate. A left press runs the drag
 * loop to its end and then moves the object, lays it out and tells the parent. The record searches
 * share two walkers, one for records that carry an item count and one for real-time records sized
 * by market. Many event methods are plain defaults for derived classes to override.
 */
#include "chart/core/CKxBase.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <type_traits>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/CKxView.h"
#include "chart/core/DragTrackApi.h"
#include "chart/core/PushPacketApi.h"
#include "chart/core/StockHolderApi.h"
#include "comm/CStockInfo.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/StockCode.h"
#include "comm/StockCodeMatch.h"
#include "disk/files/NowDataEnd.h"
#include "foundation/AppPath.h"
#include "foundation/DibFiles.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowPosApi.h"

IMPLEMENT_DYNCREATE(CKxBase, CObject)

namespace {

// Program-wide, main thread only.
DWORD& ChartInstanceCounter() {
    static DWORD counter = 0;
    return counter;
}

// Ids rise by one and step over kMainFigureId, which is reserved for SetFixedId to give.
DWORD NextChartInstanceId() {
    DWORD& counter = ChartInstanceCounter();
    ++counter;
    if (counter == CKxBase::kMainFigureId) ++counter;
    return counter;
}

// The record count of an answer: 32 bits over the header's count and option.
DWORD ChartAnswerRecordCount(const PacketReader& answer) { return answer.Get<DWORD>(kWideCountAt); }

// Walks records that carry their item count at countAt and are
// fixedSize + itemSize * count long; the distance of the first of the code
// from the first record, or -1.
int FindChartCountedRecord(const PacketReader& answer, const StockCode& code, int countAt, int fixedSize,
                           int itemSize) {
    const DWORD count = ChartAnswerRecordCount(answer);
    // 64-bit sums keep a large count from wrapping: 4294967295 items of 24 bytes come to
    // 103079215080, which simply exceeds the length and ends the walk.
    const auto length = static_cast<long long>(answer.Length());
    long long offset = kRequestHeaderSize;
    for (DWORD i = 0; i < count; ++i) {
        // The fixed part must lie within the packet before the item count inside it can be read;
        // the full size is checked again once the count is known.
        if (offset + fixedSize > length) return -1;
        const long long items = answer.Get<DWORD>(static_cast<std::size_t>(offset + countAt));
        const long long size = fixedSize + itemSize * items;
        if (offset + size > length) return -1;
        if (IsSameStockCode(answer.CodeAt(static_cast<std::size_t>(offset)), code)) {
            // The distance leaves out the request header, so 0 is a hit on the first record, and a
            // caller must add kRequestHeaderSize to get the place in the packet.
            return static_cast<int>(offset - kRequestHeaderSize);
        }
        offset += size;
    }
    return -1;
}

// Walks real-time records and calls visit(index, code, offset, size) for
// each until it answers false. A record of a market without a body
// length leaves the next record's place unknown, so the walk ends there.
// A large-order push holds no real-time records.
template <class Visit>
void WalkRealTimeRecords(const PacketReader& answer, Visit visit) {
    if (IsLargeOrderPush(answer)) return;
    const DWORD count = ChartAnswerRecordCount(answer);
    std::size_t offset = kRequestHeaderSize;
    // The records of a push are mostly of one market: its size is kept
    // (0 before the first record).
    WORD sizedType = 0;
    std::size_t size = 0;
    for (DWORD i = 0; i < count; ++i) {
        if (!answer.Holds(offset, quotelayout::kBodyAt)) return;
        const StockCode recordCode = answer.CodeAt(offset);
        // The body length is looked up again only when the market changes from one record to the
        // next.
        if (size == 0 || recordCode.marketType != sizedType) {
            sizedType = recordCode.marketType;
            size = quotelayout::kBodyAt + static_cast<std::size_t>(GetNowDataEnd(&recordCode));
        }
        // A record cut off by the end of the packet is not visited, so a visitor can count on the
        // whole size.
        if (!answer.Holds(offset, size)) return;
        if (!visit(static_cast<int>(i), recordCode, offset, size)) return;
        // Tested after the visit: a record without a known body length is still handed out, but
        // nothing behind it can be located.
        if (size == quotelayout::kBodyAt) return;
        offset += size;
    }
}

// Calls match(index, record) for each real-time record of the code until
// it answers false.
template <class Match>
void WalkChartRealTimeRecords(const PacketReader& answer, const StockCode& code, Match match) {
    // Prepared once before the walk, since it is compared with the code of each record.
    const StockCodeMatch wanted(code);
    WalkRealTimeRecords(answer, [&](int i, const StockCode& recordCode, std::size_t offset, std::size_t size) {
        // A record of another code answers true and so keeps the walk going; only match can end
        // it.
        return !wanted.Matches(recordCode) || match(i, answer.Slice(offset, size));
    });
}

}  // namespace

CKxBase::CKxBase() : m_nId(NextChartInstanceId()), m_pView(GetStockHolderView()) {}

CKxBase::CKxBase(const RECT& rect) : m_nId(NextChartInstanceId()), m_rect(rect) {}

void CKxBase::Serialize(CArchive& ar) {
    // The data pointer has a 32-bit slot but no meaning in a file: 0 is
    // written, and whatever is read is dropped.
    if (ar.IsStoring()) {
        // Order and widths are the file format and must agree with the reading below; m_nData goes
        // through a 32-bit LONG.
        ar << m_nId << m_rect << m_rcUpdate << static_cast<LONG>(m_nData) << static_cast<DWORD>(0) << m_dwStyle
           << m_bVisible;
        return;
    }
    LONG data = 0;
    DWORD pointerSlot = 0;
    // The stored id replaces the one the constructor drew.
    ar >> m_nId >> m_rect >> m_rcUpdate >> data >> pointerSlot >> m_dwStyle >> m_bVisible;
    m_nData = data;
    m_pData = nullptr;
}

BOOL CKxBase::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CKxBase)); }

int CKxBase::TakeText(LPCTSTR) { return 0; }

void CKxBase::MoveTo(const RECT& rect) {
    // SetRect does nothing in this class, so a derived object moves by what its own SetRect does,
    // and without a view it does not move at all.
    if (m_pView != nullptr) SetRect(rect, m_pView);
}

int CKxBase::SetRect(const RECT&, CKxView*) { return 0; }

int CKxBase::OnMouseWheel(UINT, short, int, int) { return 0; }

BOOL CKxBase::Show(BOOL visible, CKxView* view) {
    if (visible == m_bVisible) return visible;
    m_bVisible = static_cast<BYTE>(visible);
    // Objects that are not drawable just change their state. A null view is allowed, as
    // RepaintWhole then falls back on the object's own.
    if (IsKindOf(RUNTIME_CLASS(CKxDrawObj))) RepaintWhole(view);
    return visible;
}

// The hidden style overrides m_bVisible without changing it, so taking the style away brings back
// the earlier state.
BOOL CKxBase::IsVisible() const { return HasStyle(kStyleHidden) ? FALSE : m_bVisible; }

int CKxBase::AddItem(void*) { return 0; }

int CKxBase::AddSubItem(void*) { return 0; }

int CKxBase::AddAboveItem(void*) { return 0; }

int CKxBase::AddBelowItem(void*) { return 0; }

void CKxBase::SetData(int value, void* data) {
    m_nData = value;
    m_pData = data;
}

BOOL CKxBase::GetDragClipRect(RECT* rect) {
    const HWND window = m_pView ? m_pView->GetSafeHwnd() : HWND();
    CRect screen;
    if (!window || !::GetWindowRect(window, &screen)) return FALSE;
    // The pointer is kept 10 pixels inside the left and right edges and 15 inside the top and
    // bottom: a window at (0,0,800,600) gives (10,15,790,585).
    screen.DeflateRect(10, 15);
    *rect = screen;
    return TRUE;
}

void CKxBase::OnCompileUpdate(CKxView*, WPARAM, LPARAM) {}

BOOL CKxBase::IsClickable() const { return IsVisible() && IsType(kTypeClickable); }

int CKxBase::InvalidateRect(const RECT& rect) {
    if (m_pView == nullptr) return 0;
    // RepaintObject takes no rectangle, so the area is lent to it in m_rcUpdate for this one call;
    // the former area is put back afterwards.
    const CRect saved = m_rcUpdate;
    m_rcUpdate = rect;
    const int result = m_pView->RepaintObject(this);
    m_rcUpdate = saved;
    return result;
}

// Repaints with m_rcUpdate as it stands, whereas RepaintWhole first sets it to the full rectangle.
int CKxBase::Invalidate(CKxView* view) {
    if (view == nullptr) view = m_pView;
    return view ? view->RepaintObject(this) : 0;
}

int CKxBase::ExportData(LPCTSTR path, int kind, CKxView* view) {
    // Kind 2, the picture of the window, is the one form this class can export; others get a
    // message and the answer 0. Only a failed save answers -1.
    if (kind != 2) {
        AfxMessageBox("对不起，此页面仅支持图形方式的导出！");
        return 0;
    }
    const HWND window = view ? view->GetSafeHwnd() : HWND();
    if (!window || !SaveWindowAsBitmap(path, window)) {
        AfxMessageBox("保存失败");
        return -1;
    }
    return 0;
}

int CKxBase::GetValueRange(ChartValueRange*) { return 0; }

// The default drag: the object's rectangle follows the pointer as an
// inverted frame while the view's window holds the capture; the button
// release, a right press or Escape ends it, and the object takes the last
// position shown when the pointer moved in a direction its drag mode
// allows.
int CKxBase::OnLButtonDown(UINT, int x, int y) {
    CRect clip;
    // GetDragClipRect of this class fails without a view or window, which is why DragLoop uses
    // m_pView without a test. An override must keep to that.
    if (!IsVisible() || !GetDragClipRect(&clip)) return 0;
    return DragLoop(x, y, clip);
}

int CKxBase::DragLoop(int x, int y, const RECT& clip) {
    const HWND window = m_pView->GetSafeHwnd();
    ::ClipCursor(&clip);
    ::SetCapture(window);
    const HDC hdc = ::GetDC(window);
    CDC dc;
    dc.Attach(hdc);
    const CRect start = m_rect;
    CRect shown = start;
    // The frame is drawn by inverting pixels, so drawing the same rectangle again removes it;
    // shown must therefore always be the frame now on the screen.
    dc.DrawDragRect(&shown, shown.Size(), nullptr, CSize());
    int dx = 0;
    int dy = 0;
    TrackChartDrag(window, [&](POINT at) {
        dx = at.x - x;
        dy = at.y - y;
        // Each position is counted from the start rectangle, not from the last frame. Pressed at
        // (100,100) with the pointer now at (130,90), dx is 30 and dy is -10; a horizontal drag
        // shifts the frame 30 to the right and leaves its height on the screen alone.
        CRect next = start;
        next.OffsetRect(m_nDragMode == kDragVertical ? 0 : dx, m_nDragMode == kDragHorizontal ? 0 : dy);
        dc.DrawDragRect(&next, next.Size(), &shown, shown.Size());
        shown = next;
    });
    // Inverts the last frame once more to erase it before the object itself is repainted.
    dc.DrawDragRect(&shown, shown.Size(), nullptr, CSize());
    // Detached before the release, as the handle came from GetDC and must not be deleted by the
    // CDC's destructor.
    dc.Detach();
    ::ReleaseDC(window, hdc);
    // The capture may have passed to another window during the drag; it is released only if it is
    // still this one's.
    if (::GetCapture() == window) ::ReleaseCapture();
    ::ClipCursor(nullptr);
    // Movement across the permitted direction does not count: a vertical drag that ends 30 pixels
    // to the right and 0 down leaves the object in place and answers 0, like a plain click.
    const bool moved = (m_nDragMode != kDragVertical && dx != 0) || (m_nDragMode != kDragHorizontal && dy != 0);
    if (!moved) return 0;
    // The parent is told last, when the child already has its new rectangle and layout.
    MoveTo(shown);
    RecalcLayout();
    if (m_pParent != nullptr) m_pParent->OnChildMoved(this);
    return 1;
}

int CKxBase::OnLButtonDblClk(UINT, int, int) { return 0; }

int CKxBase::OnLButtonUp(UINT, int, int) { return IsVisible(); }

int CKxBase::OnMouseMove(UINT, int, int) { return 0; }

int CKxBase::OnRButtonDown(UINT, int, int) { return 0; }

int CKxBase::OnContextMenu(int, int) { return 0; }

int CKxBase::OnSetCursor(UINT, int, int) { return 0; }

int CKxBase::OnKeyDown(UINT, UINT, UINT) { return 1; }

int CKxBase::AttachToView(CKxView*, BOOL) { return 0; }

std::string CKxBase::BuildRequests(int, std::vector<const CStockInfo*>*) { return {}; }

int CKxBase::FindStockRecord(const PacketReader& answer, const CStockInfo* stock) {
    // A null stock stands for the object's own; if that is missing too, the answer is -1.
    if (stock == nullptr) stock = GetStockInfo();
    return stock ? FindCountedRecordAt(answer, stock->code) : -1;
}

int CKxBase::FindStockRecord24(const PacketReader& answer, const CStockInfo* stock) {
    if (stock == nullptr) stock = GetStockInfo();
    return stock ? FindTickBlockAt(answer, stock->code) : -1;
}

int CKxBase::FindCountedRecordAt(const PacketReader& answer, const StockCode& code) {
    // The item count is at byte 16 of a 20-byte fixed part, followed by items of 8 bytes: a record
    // with 3 items is 20 + 3 * 8 = 44 bytes long.
    return FindChartCountedRecord(answer, code, 16, 20, 8);
}

int CKxBase::FindTickBlockAt(const PacketReader& answer, const StockCode& code) {
    // Here the count is at byte 8 of a 12-byte fixed part and the items have 24 bytes, so 2 items
    // make a record of 60 bytes.
    return FindChartCountedRecord(answer, code, 8, 12, 24);
}

int CKxBase::FindStockRecordVar(const PacketReader& answer, PacketReader* record, const CStockInfo* stock,
                                std::vector<PacketReader>* matches) {
    if (stock == nullptr) stock = GetStockInfo();
    if (stock == nullptr) return -1;
    // The answer has two meanings: without matches it is the index of the first record found, or
    // -1; with matches it is the size of the vector after the walk, and record is left untouched.
    if (matches == nullptr) return FindStockRecordAt(answer, record, stock->code);
    WalkChartRealTimeRecords(answer, stock->code, [&](int, const PacketReader& found) {
        matches->push_back(found);
        return true;
    });
    return static_cast<int>(matches->size());
}

int CKxBase::FindStockRecordAt(const PacketReader& answer, PacketReader* record, const StockCode& code) {
    int index = -1;
    WalkChartRealTimeRecords(answer, code, [&](int at, const PacketReader& found) {
        // The index counts all records of the packet up to this one, those of other codes
        // included. Answering false below stops at the first match.
        index = at;
        if (record != nullptr) *record = found;
        return false;
    });
    return index;
}

unsigned CKxBase::FindMatchedRecords(const PacketReader& answer, std::span<const StockCodeMatch> wanted,
                                     std::span<PacketReader> records) {
    const std::size_t n = std::min({wanted.size(), records.size(), kMostMatchedCodes});
    // One bit for each wanted code: three codes give binary 111. The shift needs n below the width
    // of unsigned, which the limit kMostMatchedCodes must ensure.
    const unsigned all = (1u << n) - 1;
    unsigned found = 0;
    WalkRealTimeRecords(answer, [&](int, const StockCode& recordCode, std::size_t offset, std::size_t size) {
        // Only the codes still looked for are compared.
        for (unsigned left = all & ~found; left != 0; left &= left - 1) {
            // Takes the lowest set bit, which the loop's step then clears: from binary 101 come k
            // = 0 and then k = 2.
            const auto k = static_cast<std::size_t>(std::countr_zero(left));
            if (!wanted[k].Matches(recordCode)) continue;
            // Made in place (it holds no resource): a copy would wait on the
            // stores that made it.
            static_assert(std::is_trivially_destructible_v<PacketReader>);
            ::new (&records[k]) PacketReader(answer.Slice(offset, size));
            // From here on this code is no longer compared, so its first record is the one kept.
            // An entry of records whose bit is missing from the answer was not written.
            found |= 1u << k;
        }
        // Ends the walk as soon as no code is left to look for.
        return found != all;
    });
    return found;
}

BOOL CKxBase::IsAnswerForStock(const PacketReader& answer, const CStockInfo* stock) {
    // A null stock answers FALSE here; unlike in the record searches, it does not stand for the
    // object's own stock.
    return stock != nullptr && IsAnswerForCode(answer, stock->code);
}

BOOL CKxBase::IsAnswerForCode(const PacketReader& answer, const StockCode& code) {
    // A packet too short to hold the header's code field answers FALSE before the code is read.
    if (!answer.Holds(offsetof(RequestHeader, code), sizeof(StockCode))) return FALSE;
    const StockCode named = answer.Code();
    // Compared as it stands: looked up, an unknown stock would stand for
    // the current one, whose objects would take another stock's answer.
    return named != StockCode() && IsSameStockCode(named, code);
}

BOOL CKxBase::IsOwnerOf(const PageInfo* page) const { return page != nullptr && page->secondWord == m_nId; }

int CKxBase::OnLineCommand(CKxView*, int, BOOL) { return 0; }

int CKxBase::LoadInfoMines(CPoint) { return 0; }

int CKxBase::GetTipText(ChartTip*, int, CPoint) { return 0; }

void CKxBase::SetViewFlag(int value) {
    // The style bit says "no view", so the sense is turned round: a nonzero value removes it.
    if (value != 0) {
        RemoveStyle(kStyleNoView);
    } else {
        AddStyle(kStyleNoView);
    }
}

void CKxBase::PlaceDataBox(BOOL, const RECT&) {}

CString CKxBase::GetDataPath() { return GetAppPath(kPathSaveDrawInfo); }

int CKxBase::OnCommand(UINT) { return 0; }

LPCTSTR CKxBase::GetCaptionText(int) { return nullptr; }

int CKxBase::HitTestCommand(CPoint) { return -1; }

CString CKxBase::FormatTimeLabel(int, int) { return CString(); }

int CKxBase::UpdateStockInfo(const CStockInfo*) { return 0; }

// The fallback is not stored, so an object without its own view asks the stock holder again at the
// next call.
CKxView* CKxBase::GetView() const { return m_pView ? m_pView : GetStockHolderView(); }

int CKxBase::SetFixedId(DWORD id, BYTE dragMode) {
    // An id within the range already counted is refused, and the drag mode then stays as it was:
    // with the counter at 40, id 40 is refused and 41 taken. kMainFigureId is accepted at any
    // time.
    if (id <= ChartInstanceCounter() && id != kMainFigureId) return 0;
    m_nId = id;
    m_nDragMode = dragMode;
    return 1;
}

CKxBase* CKxBase::FindChild(DWORD id) const {
    // Looks at direct children only, not at their children, and answers the first with the id.
    for (CKxBase* child : m_arrChildren) {
        if (child->m_nId == id) return child;
    }
    return nullptr;
}

CKxBase* CKxBase::GetChild(short index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_arrChildren.size()) return nullptr;
    return m_arrChildren[static_cast<std::size_t>(index)];
}

int CKxBase::RepaintWhole(CKxView* view) {
    if (view == nullptr) view = m_pView;
    if (view == nullptr) return 0;
    // The full rectangle stays in m_rcUpdate after the call, unlike in InvalidateRect, so a later
    // Invalidate without a new area repaints the whole object again.
    m_rcUpdate = m_rect;
    return view->RepaintObject(this);
}
