/*
 * Runs a report list whose behaviour hangs on one type byte. SetListType picks the image strip and
 * row style for it, RuleOfListType tells what a double click or a new selection sends, and
 * ReportTarget names the window that gets it. Check lists keep their tick as the row's image and
 * tell the parent of it through ToggleCheck. Types 20 and 21 pass keys and characters on to other
 * windows. A drag runs its own message loop inside one mouse move, and DrawItem paints a row
 * column by column.
 */
#include "widgets/CZelListCtrlBase.h"

#include <algorithm>

#include "formula/NameValuePair.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/base/GbkText.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "widgets/BitmapLoading.h"

IMPLEMENT_DYNCREATE(CZelListCtrlBase, CListCtrl)

BEGIN_MESSAGE_MAP(CZelListCtrlBase, CListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CZelListCtrlBase::OnItemChanged)
END_MESSAGE_MAP()

namespace {

constexpr UINT kSharedImages = 28601;
constexpr UINT kCheckImages = 28604;
constexpr int kImageWidth = 16;
constexpr COLORREF kSharedMask = RGB(0, 128, 128);
constexpr COLORREF kCheckMask = RGB(255, 255, 255);
constexpr COLORREF kCreationMask = RGB(255, 0, 0);
constexpr UINT kDragInsideCursor = 28547;
constexpr UINT kDragOutsideCursor = 28548;
constexpr COLORREF kSelectionFrame = RGB(0xDA, 0xDA, 0xDA);
constexpr int kFirstColumnIndent = 4;
constexpr int kColumnIndent = 6;
constexpr int kTextTop = 2;
// What a shortened text keeps of its fitting prefix.
constexpr std::size_t kDroppedCharacters = 4;

// What a report carries: its wParam and lParam.
enum class ReportCode { None, DoubleClick, Type, TypeAndData };
// Text sends the address of a CString that lives only while SendMessage runs, so a receiver must
// copy what it keeps; the other values travel in the lParam itself.
enum class ReportArg { Zero, Ten, Text, ItemData };

struct ListReport {
    ReportCode code = ReportCode::None;
    ReportArg arg = ReportArg::Zero;
};

struct ListTypeRule {
    ListReport doubleClick;
    ListReport selection;
};

// A rule left empty sends nothing: types 2 and 22 report double clicks only, type 20 selections
// only. Check lists bypass the double-click half in ReportDoubleClick, but OnItemChanged still
// reads their selection half here.
ListTypeRule RuleOfListType(BYTE type) {
    using C = ReportCode;
    using A = ReportArg;
    switch (type) {
    case 1: return {{C::DoubleClick, A::Ten}, {C::Type, A::Text}};
    case 2: return {{C::Type, A::ItemData}, {}};
    case 4: return {{C::DoubleClick, A::Text}, {C::TypeAndData, A::Text}};
    case 8: return {{C::DoubleClick, A::Ten}, {C::TypeAndData, A::Text}};
    case 16: return {{C::DoubleClick, A::Text}, {C::Type, A::Text}};
    case 17:
    case 21: return {{C::DoubleClick, A::ItemData}, {C::Type, A::ItemData}};
    case 20: return {{}, {C::Type, A::Text}};
    case 22: return {{C::Type, A::ItemData}, {}};
    case 23: return {{C::Type, A::Zero}, {C::Type, A::Text}};
    default: return {{}, {C::Type, A::Text}};
    }
}

bool KeyIsDown(int vk) { return GetKeyState(vk) < 0; }

HCURSOR ListCursor(UINT id) { return LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }

// The text cut to fit `width`: the longest fitting prefix loses its last
// four characters to "..."; a prefix shorter than that keeps only its
// first character.
CString FitListText(CDC* pDC, const CString& text, int width) {
    if (text.IsEmpty() || pDC->GetTextExtent(text).cx <= width) return text;
    const std::string_view bytes(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    // Offsets of whole characters, so that a cut never splits a two-byte GBK character.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < bytes.size(); at += plat::GbkCharLength(bytes, at)) starts.push_back(at);
    const auto prefixBytes = [&](std::size_t characters) {
        return static_cast<int>(characters < starts.size() ? starts[characters] : bytes.size());
    };
    std::size_t fitting = starts.size() - 1;
    while (fitting > 0 && pDC->GetTextExtent(text.GetString(), prefixBytes(fitting)).cx > width) --fitting;
    // With seven characters fitting, three stay before the dots; with four, none do. Below four
    // the first character stays even if it and the dots are too wide, and the clipping in DrawItem
    // cuts off the rest.
    const std::size_t kept = fitting >= kDroppedCharacters ? fitting - kDroppedCharacters : 1;
    return CString(text.GetString(), prefixBytes(kept)) + "...";
}

}  // namespace

CZelListCtrlBase::CZelListCtrlBase() = default;

CZelListCtrlBase::~CZelListCtrlBase() {
    m_rowRecords.clear();
    // Destroying the window here, while the object is still of this class, lets OnDestroy run with
    // m_rowRecords alive; in the base destructor this class's handlers would no longer be reached.
    DestroyWindow();
}

int CZelListCtrlBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CListCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    // Keeps a list that already holds images; this handler only builds it, and SetListType
    // attaches it to the control.
    if (!m_imageList.GetSafeHandle() || m_imageList.GetImageCount() == 0) {
        m_imageList.DeleteImageList();
        CreateResourceImageList(m_imageList, kCheckImages, kImageWidth, 0, kCreationMask);
    }
    SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
    return 0;
}

void CZelListCtrlBase::OnDestroy() {
    m_rowRecords.clear();
    CListCtrl::OnDestroy();
}

void CZelListCtrlBase::SetListType(BYTE nType) {
    m_nListType = nType;
    // Without a window only the type is kept; images and styles need another call once the window
    // exists.
    if (!m_hWnd) return;
    m_imageList.DeleteImageList();
    if (IsCheckList()) {
        CreateResourceImageList(m_imageList, kCheckImages, kImageWidth, 0, kCheckMask);
        SetImageList(&m_imageList, LVSIL_SMALL);
        return;
    }
    const bool ownBitmap = (nType == 21 || nType == 22) && m_nTypeBitmap != 0;
    CreateResourceImageList(m_imageList, ownBitmap ? m_nTypeBitmap : kSharedImages, kImageWidth, 0, kSharedMask);
    SetImageList(&m_imageList, LVSIL_SMALL);
    const bool fullRow = nType == 20 || nType == 21 || nType == 22;
    // The call replaces the whole set of extended styles, so full-row selection and header
    // dragging exclude each other.
    SetExtendedStyle(fullRow ? LVS_EX_FULLROWSELECT : LVS_EX_HEADERDRAGDROP);
}

// Appends to the vector, so the count returned includes whatever the caller already had in it.
// Image 1 marks a checked row, and names are cut to 255 bytes.
int CZelListCtrlBase::GetCheckedItems(std::vector<NameValuePair>& items) const {
    for (int row = 0; row < GetItemCount(); ++row) {
        LVITEM item;
        item.mask = LVIF_IMAGE | LVIF_PARAM;
        item.iItem = row;
        if (!GetItem(&item) || item.iImage != 1) continue;
        CString name = GetItemText(row, 0);
        items.push_back({name.Left(255), static_cast<int>(item.lParam)});
    }
    return static_cast<int>(items.size());
}

CWnd* CZelListCtrlBase::ReportTarget() const {
    CWnd* parent = GetParent();
    return m_nListType == 17 && parent ? parent->GetParent() : parent;
}

bool CZelListCtrlBase::ToggleCheck(int nItem, int nImage) {
    LVITEM item;
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    item.iItem = nItem;
    if (!GetItem(&item)) return false;
    // A negative nImage flips the tick: 0 becomes 1 and anything else becomes 0.
    item.iImage = nImage >= 0 ? nImage : (item.iImage == 0 ? 1 : 0);
    SetItem(&item);
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(g_msgCompileDragData, reinterpret_cast<WPARAM>(parent), reinterpret_cast<LPARAM>(&item));
    }
    return true;
}

void CZelListCtrlBase::SetAllChecks(int nImage) {
    for (int row = 0; row < GetItemCount(); ++row) ToggleCheck(row, nImage);
}

// Presses.

void CZelListCtrlBase::OnLButtonDown(UINT nFlags, CPoint point) {
    if (CWnd* parent = GetParent()) parent->SendMessage(kListNotify, kListPressNotice, 0);
    if (IsCheckList()) {
        const int row = HitTest(point);
        CRect icon;
        const bool onIcon = row >= 0 && GetItemRect(row, &icon, LVIR_ICON) && icon.PtInRect(point);
        if (row >= 0 && (m_nListType == 18 || onIcon)) ToggleCheck(row);
    }
    CListCtrl::OnLButtonDown(nFlags, point);
}

void CZelListCtrlBase::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // The row is the selection mark, not the one under the pointer, so the point plays no part in
    // what is reported.
    const int row = GetSelectionMark();
    if (row >= 0) ReportDoubleClick(row);
    if (m_nListType == 21) CListCtrl::OnLButtonDblClk(nFlags, point);
}

void CZelListCtrlBase::ReportDoubleClick(int nItem) {
    CWnd* target = ReportTarget();
    if (!target) return;
    if (IsCheckList()) {
        LVITEM item;
        item.mask = LVIF_IMAGE | LVIF_PARAM;
        item.iItem = nItem;
        if (GetItem(&item)) {
            target->SendMessage(g_msgCompileDragData, kListDoubleClick, reinterpret_cast<LPARAM>(&item));
        }
        return;
    }
    const ListReport report = RuleOfListType(m_nListType).doubleClick;
    if (report.code == ReportCode::None) return;
    const WPARAM code = report.code == ReportCode::DoubleClick ? kListDoubleClick : m_nListType;
    // Declared outside the switch so that its address stays good until SendMessage returns.
    CString text;
    LPARAM arg = 0;
    switch (report.arg) {
    case ReportArg::Zero: break;
    case ReportArg::Ten: arg = 10; break;
    case ReportArg::Text:
        text = GetItemText(nItem, 0);
        arg = reinterpret_cast<LPARAM>(&text);
        break;
    case ReportArg::ItemData: arg = static_cast<LPARAM>(GetItemData(nItem)); break;
    }
    target->SendMessage(kListNotify, code, arg);
}

void CZelListCtrlBase::OnRButtonDown(UINT nFlags, CPoint point) {
    if (m_nListType != 20) {
        CListCtrl::OnRButtonDown(nFlags, point);
        return;
    }
    CWnd* parent = GetParent();
    // The grandparent gets a button-up message with no position, and the list itself does not
    // handle the press.
    if (CWnd* grandparent = parent ? parent->GetParent() : nullptr) grandparent->SendMessage(WM_RBUTTONUP, 0, 0);
}

// Selection.

void CZelListCtrlBase::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Only the step from unselected to selected counts; the notice for the row losing the
    // selection, or a mere focus change, ends below.
    const bool selected = (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
                          !(change->uOldState & LVIS_SELECTED);
    const ListReport report = RuleOfListType(m_nListType).selection;
    CWnd* target = ReportTarget();
    if (!selected || report.code == ReportCode::None || !target || change->iItem < 0) return;
    const auto data = static_cast<LPARAM>(GetItemData(change->iItem));
    // The type goes in the low word and the low 16 bits of the row data in the high word: type 8
    // with data 3 gives 0x00030008.
    const WPARAM code = report.code == ReportCode::TypeAndData
                            ? MAKELONG(m_nListType, static_cast<WORD>(data))
                            : static_cast<WPARAM>(m_nListType);
    CString text = GetItemText(change->iItem, 0);
    target->SendMessage(kListNotify, code, report.arg == ReportArg::ItemData ? data : reinterpret_cast<LPARAM>(&text));
}

// Keys.

void CZelListCtrlBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (PassesKeyOn(nChar, nRepCnt, nFlags)) return;
    if (IsCheckList() && nChar == VK_SPACE) {
        const int row = GetSelectionMark();
        if (row >= 0) ToggleCheck(row);
    } else if (IsCheckList() && nChar == 'A') {
        // Control wins when both keys are down: it ticks every row, while Shift alone clears them.
        if (KeyIsDown(VK_CONTROL)) {
            SetAllChecks(1);
        } else if (KeyIsDown(VK_SHIFT)) {
            SetAllChecks(0);
        }
    }
    CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Type 20 hands its keys to the grandparent; type 21 tells a view parent
// of keys other than the moving ones and still moves itself.
bool CZelListCtrlBase::PassesKeyOn(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CWnd* parent = GetParent();
    if (m_nListType == 20) {
        if (CWnd* grandparent = parent ? parent->GetParent() : nullptr) {
            grandparent->SendMessage(WM_KEYDOWN, nChar, reinterpret_cast<LPARAM>(grandparent));
        }
        return true;
    }
    // The range from Space to Select takes in Page Up, Page Down, End, Home and the arrows.
    const bool moving = nChar >= VK_SPACE && nChar <= VK_SELECT;
    if (m_nListType == 21 && !moving && parent && parent->IsKindOf(RUNTIME_CLASS(CView))) {
        parent->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    }
    return false;
}

void CZelListCtrlBase::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CWnd* main = AfxGetMainWnd();
    // Type 20 gives its characters to the main window, with this list as the lParam, and does not
    // handle them itself.
    if (m_nListType == 20) {
        if (main) main->SendMessage(WM_CHAR, nChar, reinterpret_cast<LPARAM>(this));
        return;
    }
    if (m_nListType == 21 && main && main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        if (CFrameWnd* frame = static_cast<CFrameWnd*>(main)->GetActiveFrame()) {
            frame->SendMessage(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));
        }
    }
    CListCtrl::OnChar(nChar, nRepCnt, nFlags);
}

// Dragging.

bool CZelListCtrlBase::StartsDrag() const {
    if (!m_bDragEnabled) return false;
    if (m_nListType == 4 || m_nListType == 16 || m_nListType == 17 || m_nListType == 21) return false;
    const int mark = GetSelectionMark();
    // The mark can outlive the selection, so the row must still be selected too.
    return mark >= 0 && (GetItemState(mark, LVIS_SELECTED) & LVIS_SELECTED);
}

void CZelListCtrlBase::OnMouseMove(UINT nFlags, CPoint point) {
    if ((nFlags & MK_LBUTTON) && StartsDrag()) {
        if (DragLoop(nFlags, point)) OnLButtonDblClk(nFlags, point);
        return;
    }
    CListCtrl::OnMouseMove(nFlags, point);
}

// Takes the capture and reads the thread's messages itself until the left button goes up, the
// right one goes down, Escape is pressed or the capture is lost. Positions are screen coordinates,
// as GetWindowRect and msg.pt give them, so they compare directly.
int CZelListCtrlBase::DragLoop(UINT, CPoint) {
    CRect bounds;
    GetWindowRect(&bounds);
    SetCapture();
    CWnd* parent = GetParent();
    const bool reports = m_nListType == 8 && parent;
    bool moved = false;
    bool cancelled = false;
    CPoint cursor;
    GetCursorPos(&cursor);
    MSG msg;
    while (::GetCapture() == m_hWnd) {
        if (!::GetMessage(&msg, HWND(), 0, 0)) {
            // GetMessage has taken the quit message out of the queue; posting it again lets the
            // outer loop end too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONDOWN) break;
        if (msg.message == WM_KEYDOWN) {
            // Other keys are dropped during a drag; Escape ends it without a drop report.
            if (msg.wParam != VK_ESCAPE) continue;
            cancelled = true;
            break;
        }
        if (msg.message != WM_MOUSEMOVE) {
            DispatchMessage(&msg);
            continue;
        }
        cursor = msg.pt;
        moved = true;
        SetCursor(ListCursor(bounds.PtInRect(cursor) ? kDragInsideCursor : kDragOutsideCursor));
        if (reports) parent->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&cursor));
    }
    ReleaseCapture();
    // A drop is reported, with wParam 1, only after a move that ended outside the list; a right
    // press ends the drag like a release and does not cancel it.
    if (moved && !cancelled && !bounds.PtInRect(cursor) && reports) {
        parent->SendMessage(g_msgCompileDragData, 1, reinterpret_cast<LPARAM>(&cursor));
    }
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    return 0;
}

// Owner-drawn rows.

void CZelListCtrlBase::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const int row = static_cast<int>(lpDrawItemStruct->itemID);
    const CRect rowRect(lpDrawItemStruct->rcItem);
    if (lpDrawItemStruct->itemState & ODS_FOCUS) pDC->DrawFocusRect(&rowRect);
    LVITEM item;
    item.mask = LVIF_IMAGE | LVIF_STATE;
    item.iItem = row;
    item.stateMask = LVIS_SELECTED;
    GetItem(&item);
    CRect label;
    if (!GetItemRect(row, &label, LVIR_LABEL)) GetItemRect(0, &label, LVIR_LABEL);

    pDC->FillSolidRect(&rowRect, GetBkColor());
    CImageList* images = GetImageList(LVSIL_SMALL);
    const auto drawImage = [&] {
        if (images) images->Draw(pDC, item.iImage, CPoint(rowRect.left, rowRect.top), ILD_TRANSPARENT);
    };
    drawImage();
    if (item.state & LVIS_SELECTED) {
        // The frame is all that marks a selected row, and it stops at column 0's right edge: with
        // the row at 0, a width of 100 and a label ending at 140, it ends at 100.
        CRect text(label.left, rowRect.top, std::min<int>(label.right, rowRect.left + GetColumnWidth(0)),
                   rowRect.bottom);
        CBrush frame(kSelectionFrame);
        pDC->FrameRect(&text, &frame);
        drawImage();
    }

    const COLORREF previous = pDC->SetTextColor(GetTextColor());
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const bool hot = GetHotItem() == row;
    int left = rowRect.left;
    for (int column = 0;; ++column) {
        LVCOLUMN info;
        info.mask = LVCF_WIDTH;
        if (!GetColumn(column, &info)) break;
        const CString text = GetItemText(row, column);
        // The first empty cell ends the row, whatever later columns hold.
        if (text.IsEmpty()) break;
        // In the hot row column 0 keeps the list's text colour, and from column 1 on the DC's
        // earlier colour is used.
        if (hot && column == 1) pDC->SetTextColor(previous);
        const int indent = column == 0 ? kFirstColumnIndent : kColumnIndent;
        CRect cell(left, rowRect.top, left + info.cx, rowRect.bottom);
        // Intersecting can only narrow the clip, so without restoring the DC each column would
        // inherit the last one's clip and show nothing.
        const int saved = pDC->SaveDC();
        pDC->IntersectClipRect(&cell);
        // The text gets the width left after the indent: a 100-pixel column gives 96 in column 0
        // and 94 in the others.
        pDC->TextOut(left + indent, rowRect.top + kTextTop, FitListText(pDC, text, info.cx - indent));
        pDC->RestoreDC(saved);
        left += info.cx;
    }
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(previous);
}
