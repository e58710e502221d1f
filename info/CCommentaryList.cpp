/*
 * Turns commentary items into text entries, adds them to an owner-drawn list box, and measures and
 * paints them word-wrapped. An entry is formatted first, measured while the list box inserts it,
 * and stored only once the insertion has succeeded. Painting, measuring and hit testing all find
 * an entry by its row number, so rows and stored entries must stay in the same order. A press on a
 * shortened entry hands the parent a pointer to an entry that the list still owns.
 */
#include "info/CCommentaryList.h"

#include "foundation/CPublicData.h"
#include "foundation/DateTime.h"
#include "foundation/FontItem.h"
#include "info/InfoHtmlDocument.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/WinMessages.h"

namespace {

constexpr int kEntryFontHeight = -12;
constexpr int kEntryFontWeight = 400;
constexpr BYTE kEntryFontCharset = 1;
constexpr int kEntryTextIndent = 2;
constexpr UINT kHandCursorId = 28541;
constexpr UINT kEntryTextFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

// Cuts at the first zero byte. Without one, find returns npos and substr keeps the whole view, so
// a field filled to its end is not overrun.
std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// The item's date and time line, then its text or, shortened, its title.
CString EntryText(const CommentaryItem& item) {
    CString text = FormatDateTimeText(item.date, item.time);
    if (item.kind == 1) {
        text.AppendFormat("\r\n%s...\r\n(点击查看更多)\r\n", CString(UpToZero(item.title)).GetString());
        return text;
    }
    text += "\r\n";
    text += CString(UpToZero(item.text));
    text += "\r\n";
    return text;
}

}  // namespace

IMPLEMENT_DYNAMIC(CCommentaryList, CListBox)
BEGIN_MESSAGE_MAP(CCommentaryList, CListBox)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
    ON_WM_VSCROLL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCommentaryList::CCommentaryList() = default;

CCommentaryList::~CCommentaryList() = default;

BOOL CCommentaryList::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    LOGFONT font{};
    // Only the remaining traits, such as the face, come from the shared font; without it they stay
    // zero. Height, weight and character set are overwritten either way.
    if (const FontItem* item = GetPublicData()->GetFontItem(kInfoFontId); item && item->GetFont()) {
        item->GetFont()->GetLogFont(&font);
    }
    font.lfHeight = kEntryFontHeight;
    font.lfWeight = kEntryFontWeight;
    font.lfCharSet = kEntryFontCharset;
    m_font.CreateFontIndirect(&font);
    return CListBox::Create(dwStyle, rect, pParentWnd, nID);
}

void CCommentaryList::OnDestroy() {
    // Rows go before their entries, so no row is left whose number leads to a freed entry, and
    // before the base handler, while the window can still take the message.
    ResetContent();
    m_entries.clear();
    CListBox::OnDestroy();
}

// The new entry goes to the end of m_entries, so AddString must append too: a sorting list style
// would break the match between rows and entries. When the insertion fails, the entry is freed on
// return and nothing is stored.
int CCommentaryList::AddEntry(const CommentaryItem& item) {
    auto entry = std::make_unique<CommentaryEntry>();
    entry->date = item.date;
    entry->time = item.time;
    entry->shortened = item.kind;
    entry->text = EntryText(item);
    // The list measures the entry as it inserts it (MeasureItem).
    m_adding = entry.get();
    const int index = AddString(entry->text);
    m_adding = nullptr;
    if (index < 0) return -1;
    m_entries.push_back(std::move(entry));
    return index;
}

void CCommentaryList::AddEntries(const std::vector<CommentaryItem>& items) {
    // The list updates its scroll range once for them all.
    SetRedraw(FALSE);
    m_measureDc = std::make_unique<CClientDC>(this);
    CFont* old = m_measureDc->SelectObject(&m_font);
    for (const CommentaryItem& item : items) AddEntry(item);
    // The font leaves the device context before that is deleted. With the pointer reset, a later
    // single AddEntry makes MeasureEntry open a device context of its own.
    m_measureDc->SelectObject(old);
    m_measureDc.reset();
    SetRedraw(TRUE);
}

const CommentaryEntry* CCommentaryList::Entry(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size()) return nullptr;
    return m_entries[static_cast<std::size_t>(index)].get();
}

int CCommentaryList::MeasureEntry(const CommentaryEntry& entry) {
    if (m_measureDc) return TextHeight(*m_measureDc, entry);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    const int height = TextHeight(dc, entry);
    dc.SelectObject(old);
    return height;
}

int CCommentaryList::TextHeight(CDC& dc, const CommentaryEntry& entry) const {
    CRect client;
    GetClientRect(&client);
    CRect text(0, 0, client.Width() - kEntryTextIndent, 0);
    // DT_CALCRECT draws nothing and only sets the rectangle to fit the text. A client width of 200
    // wraps at 198, matching the indent DrawItem leaves on the left.
    dc.DrawText(entry.text, &text, kEntryTextFormat | DT_CALCRECT);
    return text.Height();
}

void CCommentaryList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    // The entry being added is not in m_entries yet, so looking it up by row would give null and
    // leave the height unset.
    const CommentaryEntry* entry = m_adding ? m_adding : Entry(static_cast<int>(lpMeasureItemStruct->itemID));
    if (entry) lpMeasureItemStruct->itemHeight = static_cast<UINT>(MeasureEntry(*entry));
}

void CCommentaryList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const int index = static_cast<int>(lpDrawItemStruct->itemID);
    const CommentaryEntry* entry = Entry(index);
    if (!entry) return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect row(lpDrawItemStruct->rcItem);
    // The last entry reaches down to the list's bottom.
    if (index == GetCount() - 1) {
        CRect client;
        GetClientRect(&client);
        row.bottom = std::max(row.bottom, client.bottom);
    }
    dc->FillSolidRect(&row, kEntryColour);
    CFont* old = dc->SelectObject(&m_font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(RGB(255, 255, 255));
    CRect text(row.left + kEntryTextIndent, row.top, row.right, row.bottom);
    // The font must already be selected here. The height is taken again because the list's width
    // may have changed since the insertion, which moves the line breaks; the row is resized only
    // when the result differs.
    const int height = TextHeight(*dc, *entry);
    if (height != GetItemHeight(index)) SetItemHeight(index, static_cast<UINT>(height));
    dc->DrawText(entry->text, &text, kEntryTextFormat);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectObject(old);
}

const CommentaryEntry* CCommentaryList::ShortenedAt(CPoint point) const {
    BOOL outside = TRUE;
    const int index = static_cast<int>(ItemFromPoint(point, outside));
    // ItemFromPoint names the nearest row even for a point beyond the rows, so the outside flag
    // decides first.
    const CommentaryEntry* entry = outside ? nullptr : Entry(index);
    return entry && entry->shortened == 1 ? entry : nullptr;
}

void CCommentaryList::ShowCursorFor(CPoint point) const {
    if (ShortenedAt(point)) {
        ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kHandCursorId)));
    } else {
        ::SetCursor(::LoadCursor(HINSTANCE(), IDC_ARROW));
    }
}

void CCommentaryList::OnMouseMove(UINT, CPoint point) { ShowCursorFor(point); }

// The base class is not called, so a press does not select a row. SendMessage returns only after
// the parent has handled it, and the entry pointer holds only while the row exists.
void CCommentaryList::OnLButtonDown(UINT, CPoint point) {
    ShowCursorFor(point);
    if (const CommentaryEntry* entry = ShortenedAt(point)) {
        GetParent()->SendMessage(kOpenEntryMessage, 0, reinterpret_cast<LPARAM>(entry));
    }
}

void CCommentaryList::OnLButtonUp(UINT, CPoint point) { ShowCursorFor(point); }

// Claims the erasing is done, since DrawItem fills each row's background itself; this avoids a
// flash between the two.
BOOL CCommentaryList::OnEraseBkgnd(CDC*) { return TRUE; }

void CCommentaryList::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CListBox::OnVScroll(nSBCode, nPos, pScrollBar);
    // Comes after the base class has scrolled, so the rows are repainted at their new places
    // rather than left as shifted pixels.
    Invalidate();
}
