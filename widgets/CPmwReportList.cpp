/*
 * Draws a report list cell by cell through custom draw, with the look of each cell kept beside the
 * control's own rows. m_cells[i] describes row i, so InsertRow and DeleteAllRows change the
 * control and the array together. OnCustomDraw sends each row to DrawRow, which takes the look
 * from m_cells, the text from the control and the alignment from the header. SubclassHeader has to
 * be called, and the columns added, before the rows, because InsertRow takes the number of cells
 * from the header at that moment.
 */
#include "widgets/CPmwReportList.h"

#include <algorithm>

#include "platform/afx/MessageMap.h"
#include "platform/controls/HeaderConstants.h"
#include "platform/controls/HeaderStructs.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/WinMessages.h"
#include "widgets/WindowFont.h"

BEGIN_MESSAGE_MAP(CPmwReportList, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CPmwReportList::OnCustomDraw)
    ON_WM_HSCROLL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kPmwTextInset = 2;
constexpr int kPmwEmptyTextDrop = 10;
constexpr int kPmwNumberFormat = 16;

}  // namespace

CPmwReportList::CPmwReportList()
    : m_defaultText(GetSysColor(COLOR_WINDOWTEXT)), m_defaultBackground(GetSysColor(COLOR_WINDOW)) {}

CPmwReportList::~CPmwReportList() = default;

BOOL CPmwReportList::SubclassHeader() {
    // A list view's header is its child window with ID 0. It is attached only once; a second call
    // gives FALSE.
    CWnd* header = GetDlgItem(0);
    return header != nullptr && m_header.m_hWnd == HWND() && m_header.SubclassWindow(header->m_hWnd);
}

void CPmwReportList::OnDestroy() {
    // A parent gets WM_DESTROY before its children are destroyed, so the header window still
    // exists and can be released here.
    if (m_header.m_hWnd != HWND()) m_header.UnsubclassWindow();
    m_cells.clear();
    CListCtrl::OnDestroy();
}

int CPmwReportList::InsertRow(const CString& text) {
    const int item = InsertItem(GetItemCount(), text);
    if (item < 0) return item;
    // Without the header or its columns the row still gets one cell, so cells[0] below exists.
    const int columns = std::max(m_header.m_hWnd != HWND() ? m_header.GetItemCount() : 0, 1);
    std::vector<PmwCell> cells(static_cast<std::size_t>(columns),
                               PmwCell{1, 0, -1, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)});
    cells[0].text = m_defaultText;
    cells[0].background = m_defaultBackground;
    // The cells go in at the index the control gave, moving later rows along; the limit keeps the
    // place inside the array.
    m_cells.insert(m_cells.begin() + std::min<std::ptrdiff_t>(item, static_cast<std::ptrdiff_t>(m_cells.size())),
                   std::move(cells));
    return item;
}

void CPmwReportList::DeleteAllRows() {
    DeleteAllItems();
    m_cells.clear();
}

PmwCell* CPmwReportList::Cell(int item, int column) {
    if (item < 0 || column < 0 || item >= static_cast<int>(m_cells.size())) return nullptr;
    std::vector<PmwCell>& row = m_cells[static_cast<std::size_t>(item)];
    // The pointer leads into the row's own array and stays good until DeleteAllRows or OnDestroy
    // clears the rows.
    return column < static_cast<int>(row.size()) ? &row[static_cast<std::size_t>(column)] : nullptr;
}

void CPmwReportList::SetDefaultColours(COLORREF text, COLORREF background) {
    m_defaultText = text;
    m_defaultBackground = background;
}

void CPmwReportList::SetItemNumber(int item, int column, float value, int decimals) {
    char format[kPmwNumberFormat];
    // Builds the format first and then uses it: 2 decimals make "%.2f", which turns 3.14159 into
    // "3.14". With 0 or fewer, "%.f" rounds to a whole number, so 2.7 becomes "3".
    if (decimals > 0) std::snprintf(format, sizeof format, "%%.%df", decimals);
    else std::snprintf(format, sizeof format, "%%.f");
    CString text;
    text.Format(format, static_cast<double>(value));
    SetItemText(item, column, text);
    const CRect cell = CellRect(item, column);
    InvalidateRect(&cell, FALSE);
}

// Adds up the widths of the columns before this one, in index order: with widths 50 and 80, column
// 1 runs from 50 to 130 past the row's left edge. That edge moves left as the list scrolls, so the
// result follows the scrolling. An item that does not exist gives an empty rectangle.
CRect CPmwReportList::CellRect(int item, int column) const {
    CRect row;
    if (!GetItemRect(item, &row, LVIR_BOUNDS)) return CRect();
    int left = row.left;
    for (int c = 0; c < column; ++c) left += GetColumnWidth(c);
    return CRect(left, row.top, left + GetColumnWidth(column), row.bottom);
}

void CPmwReportList::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // The list scrolls first, so the receiver finds the columns already at their new places.
    CListCtrl::OnHScroll(nSBCode, nPos, pScrollBar);
    CWnd* target = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (target == nullptr) return;
    NMHDR notice{};
    notice.hwndFrom = m_hWnd;
    notice.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notice.code = kScrolledNotify;
    // SendMessage returns only after the notice is handled, so the structure can live on the
    // stack.
    target->SendMessage(WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
}

void CPmwReportList::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
    switch (draw->nmcd.dwDrawStage) {
    // Without these two flags the control would send neither the row stage nor the final stage
    // handled below.
    case CDDS_PREPAINT: *pResult = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT; break;
    case CDDS_ITEMPREPAINT:
        // CDRF_SKIPDEFAULT then keeps the control from drawing its own row over this one.
        DrawRow(*dc, static_cast<int>(draw->nmcd.dwItemSpec));
        *pResult = CDRF_SKIPDEFAULT;
        break;
    case CDDS_POSTPAINT:
        // Drawn after the control's own painting, which would otherwise cover it.
        if (GetItemCount() == 0) DrawEmptyText(*dc);
        *pResult = CDRF_DODEFAULT;
        break;
    default: *pResult = CDRF_DODEFAULT; break;
    }
}

// Made when the first bold cell is drawn and then kept: the list's own font, or the DC's when the
// list has none, with only the weight changed.
CFont* CPmwReportList::BoldFont(CDC& dc) {
    if (!m_boldFont) {
        LOGFONT font{};
        if (CFont* own = WindowFont(this)) own->GetLogFont(&font);
        else dc.GetCurrentFont()->GetLogFont(&font);
        font.lfWeight = FW_BOLD;
        m_boldFont = std::make_unique<CFont>();
        m_boldFont->CreateFontIndirect(&font);
    }
    return m_boldFont.get();
}

void CPmwReportList::DrawRow(CDC& dc, int item) {
    CImageList* images = GetImageList(LVSIL_SMALL);
    CFont* plain = WindowFont(this);
    CRect rowRect;
    GetItemRect(item, &rowRect, LVIR_BOUNDS);
    const int columns = m_header.m_hWnd != HWND() ? m_header.GetItemCount() : 1;
    dc.SetBkMode(TRANSPARENT);
    for (int column = 0; column < columns; ++column) {
        const PmwCell* cell = Cell(item, column);
        // A row has as many cells as there were columns when it was inserted; columns added later
        // are not drawn for it.
        if (cell == nullptr) break;
        CRect rect = CellRect(item, column);
        dc.FillSolidRect(&rect, cell->background);
        if (images != nullptr && cell->image >= 0) {
            int width = 0;
            int height = 0;
            ImageList_GetIconSize(images->GetSafeHandle(), &width, &height);
            // The image goes on before the text, so a long text runs over it.
            images->Draw(&dc, cell->image, CPoint(rect.right - width, rect.top + (rect.Height() - height) / 2),
                         ILD_TRANSPARENT);
        }
        HDITEM format;
        format.mask = HDI_FORMAT;
        m_header.GetItem(column, &format);
        const UINT align = (format.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                           : (format.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                          : DT_LEFT;
        // Selecting the DC's current font again changes nothing, but it gives a valid old font to
        // put back in every case.
        CFont* old = dc.SelectObject(cell->bold != 0 ? BoldFont(dc) : plain != nullptr ? plain : dc.GetCurrentFont());
        dc.SetTextColor(cell->text);
        rect.DeflateRect(kPmwTextInset, 0);
        dc.DrawText(GetItemText(item, column), &rect, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectObject(old);
    }
    // Rows count from 0, so this takes the second, fourth and so on. The line lies on the row's
    // last pixel line and spans the client width, beyond the last column too.
    if (item % 2 == 1) {
        CRect client;
        GetClientRect(&client);
        CPen dotted(PS_DOT, 1, kRowLine);
        CPen* old = dc.SelectObject(&dotted);
        dc.MoveTo(client.left, rowRect.bottom - 1);
        dc.LineTo(client.right, rowRect.bottom - 1);
        // The pen is a local and has to leave the DC before it is destroyed.
        dc.SelectObject(old);
    }
}

void CPmwReportList::DrawEmptyText(CDC& dc) {
    CRect client;
    GetClientRect(&client);
    CRect header;
    // The rectangle is in screen coordinates, but only its height is used: a header 20 pixels high
    // puts the text at 30. Without a header the height is 0.
    if (m_header.m_hWnd != HWND()) m_header.GetWindowRect(&header);
    CRect text(client.left, header.Height() + kPmwEmptyTextDrop, client.right, client.bottom);
    CFont* font = WindowFont(this);
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    dc.SetTextColor(GetTextColor());
    dc.SetBkColor(GetBkColor());
    dc.SetBkMode(OPAQUE);
    dc.DrawText(kEmptyText, -1, &text, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    if (old != nullptr) dc.SelectObject(old);
}
