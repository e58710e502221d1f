/*
 * Keeps a one-line note in a fixed byte buffer, draws it, and edits it in a child window laid over
 * it. OnCursorKey either moves the box or calls BeginEdit, which creates the edit once and then
 * reuses it. EndEdit takes the typed text back into m_text and resizes the box; AfterEdit follows
 * it, since it judges by the text now stored. Draw measures the text anew each time it paints, so
 * the box follows a text changed elsewhere too.
 */
#include "chart/lines/CDrawLineText.h"

#include <algorithm>
#include <iterator>
#include <cstring>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/lines/CDrawLEdit.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "comm/FixedText.h"
#include "frame/CKxChildFrame.h"
#include "platform/afx/CClientDC.h"
#include "platform/base/GbkText.h"
#include "platform/core/CArchive.h"
#include "platform/core/CArchiveException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"

IMPLEMENT_DYNAMIC(CDrawLineText, CDrawLineTool)

namespace {

constexpr char kTextKey[] = "Text";
constexpr int kTextBoxPadding = 16;
constexpr int kTextHandles = 8;
// The edit is at least this many spaces wide.
constexpr int kEditMinimumChars = 18;
// The key that opens the edit without replacing its text.
constexpr UINT kKeepEditTextKey = 1;
constexpr int kTextFontKind = 0;

// A modifier or lock key alone opens nothing either: it types nothing.
constexpr int kNoEditKeys[] = {VK_TAB,     VK_ESCAPE,  VK_SHIFT, VK_CONTROL, VK_MENU,
                               VK_CAPITAL, VK_NUMLOCK, VK_SCROLL, VK_LWIN,   VK_RWIN};

// The range from VK_PRIOR to VK_HELP takes in paging, Home, End, the arrows, Insert and Delete.
// Enter, Space and Backspace pass, and so does kKeepEditTextKey, which BeginEdit relies on.
bool IsTextEditKey(UINT key) {
    const int code = static_cast<int>(key);
    return std::find(std::begin(kNoEditKeys), std::end(kNoEditKeys), code) == std::end(kNoEditKeys) &&
           (code < VK_PRIOR || code > VK_HELP) && (code < VK_F1 || code > VK_F24);
}

// The text after one blank, as the box shows it. Appended rather than
// " " + text: GCC 12 warns of a bound it cannot see for a literal put
// before a temporary string.
CString SpaceBefore(std::string_view text) {
    std::string spaced(1, ' ');
    return CString(spaced.append(text));
}

// Strips blanks and the control characters from tab to carriage return at both ends; a text of
// blanks alone comes back empty. The unsigned cast keeps bytes above 0x7F from turning negative.
std::string Trimmed(std::string_view text) {
    const auto space = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && space(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && space(static_cast<unsigned char>(text[last - 1]))) --last;
    return std::string(text.substr(first, last - first));
}

}  // namespace

CDrawLineText::CDrawLineText(const RECT& rect, CKxMinuteFigure* owner) : CDrawLineTool(rect, owner) {
    // The size of the literal includes its terminator; the rest of the buffer is already zero.
    std::memcpy(m_text.data(), kDefaultText, sizeof(kDefaultText));
    LoadStyle(kTextKey);
}

CDrawLineText::~CDrawLineText() {
    // The window may already be gone, destroyed along with its parent, so the handle is tested
    // first. The edit object itself is freed by m_pEdit.
    if (m_pEdit != nullptr && ::IsWindow(m_pEdit->m_hWnd)) m_pEdit->DestroyWindow();
}

void CDrawLineText::Serialize(CArchive& ar) {
    CDrawLineTool::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nReserved);
        ar.Write(m_text.data(), kTextSize);
        return;
    }
    LONG reserved = 0;
    ar >> reserved;
    m_nReserved = reserved;
    if (ar.Read(m_text.data(), kTextSize) != kTextSize) AfxThrowArchiveException(CArchiveException::endOfFile);
    // Stored bytes need not end in a zero, yet GetText and strlen run to one, so the last byte is
    // forced.
    m_text.back() = '\0';
}

void CDrawLineText::CopyLine(const CDrawLineTool& source) {
    CDrawLineTool::CopyLine(source);
    if (const auto* note = dynamic_cast<const CDrawLineText*>(&source)) {
        m_nReserved = note->m_nReserved;
        m_text = note->m_text;
    }
}

CString CDrawLineText::GetText() const { return CString(m_text.data()); }

bool CDrawLineText::HoldsDefaultText() const { return GetText().CompareNoCase(kDefaultText) == 0; }

int CDrawLineText::SetRect(const RECT& rect, CKxView* view) { return PlaceWithoutRange(rect, view, false); }

HCURSOR CDrawLineText::GetHandleCursor(int handle) const {
    // The cursor is the same inside the box and on its handles, as MoveHandle hands them all to
    // the whole-box move.
    return handle < 0 || (handle >= 1 && handle <= kTextHandles) ? StandardCursor(IDC_SIZEALL) : HCURSOR();
}

CSize CDrawLineText::MeasureText(CDC* dc, const CString& text) const { return dc->GetTextExtent(text); }

void CDrawLineText::Draw(CDC* dc, const RECT& clip) {
    if (m_pOwner == nullptr) return;
    PlaceFromAnchors();
    if (!IntersectsRect(clip)) return;
    CFont* font = CChartPainter::GetFont(kTextFontKind);
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    const CSize size = MeasureText(dc, GetText());
    // The font has to be selected before this measurement. A text of 40 by 16 pixels at (100, 50)
    // gives the box (100, 50, 156, 66).
    m_rect = CRect(m_rect.left, m_rect.top, m_rect.left + size.cx + kTextBoxPadding, m_rect.top + size.cy);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawWithPen(dc, clip);
    dc->SetBkMode(oldMode);
    if (oldFont != nullptr) dc->SelectObject(oldFont);
}

void CDrawLineText::DrawShape(CDC* dc) {
    const PixelSegment top = GetSegment(1);
    if (top.IsEmpty()) return;
    const COLORREF oldColour = dc->SetTextColor(m_pen.lopnColor);
    dc->TextOut(top.first.x, top.first.y + 1, SpaceBefore(Trimmed(m_text.data())));
    dc->SetTextColor(oldColour);
}

void CDrawLineText::DrawXorPreview(CDC* dc, int penStyle, BOOL withHandles) {
    CDrawLineTool::DrawXorPreview(dc, penStyle, withHandles);
    if (withHandles && IsCurrent()) DrawHandles(dc, 1, m_rect);
}

int CDrawLineText::HitTestHandle(int x, int y, CKxView* view, int selecting, UINT extra) {
    // The box is tested first, so a click inside the note leaves an open edit running.
    if (const int inside = HitTestBox(CPoint(x, y))) return inside;
    if (selecting != 0 && m_pEdit != nullptr) m_pEdit->FinishEdit();
    return CDrawLineTool::HitTestHandle(x, y, view, selecting, extra);
}

void CDrawLineText::MoveHandle(int handle, int x, int y, CKxView* view, UINT) { MoveWholeBox(handle, x, y, view); }

void CDrawLineText::EditProperties(int, CKxView* view) {
    RequestProperties(view, kTextKey,
                      {{kLinePropertyStyle, &m_dwStyle, static_cast<int>(sizeof(m_dwStyle))},
                       {kLinePropertyText, m_text.data(), kTextSize}});
}

// Returns 0 for a key it does not take, 1 for one passed to the edit, and the placement's result
// for an arrow.
int CDrawLineText::OnCursorKey(UINT key, int, int, CKxView* view) {
    CRect rect = m_rect;
    switch (key) {
    case VK_LEFT: rect.OffsetRect(-m_nStep, 0); break;
    case VK_UP: rect.OffsetRect(0, -m_nStep); break;
    case VK_RIGHT: rect.OffsetRect(m_nStep, 0); break;
    case VK_DOWN: rect.OffsetRect(0, m_nStep); break;
    default:
        // A key that opens no edit goes on to the page (Esc, F5, paging).
        if (!IsTextEditKey(key)) return 0;
        BeginEdit(key, view);
        return 1;
    }
    return SetRect(rect, view);
}

// A non-null window also proves the view non-null for the conversion further down.
void CDrawLineText::BeginEdit(UINT key, CKxView* view) {
    CWnd* window = view != nullptr ? view->GetWnd() : nullptr;
    if (!IsTextEditKey(key) || window == nullptr) return;
    CFont* font = CChartPainter::GetFont(kTextFontKind);
    CSize space;
    {
        CClientDC dc(window);
        CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
        space = MeasureText(&dc, " ");
        if (oldFont != nullptr) dc.SelectObject(oldFont);
    }
    // The widest of three wins: with a 4 pixel space, 30 bytes of text and a box of 150, that is
    // 150 out of 120, 72 and 150.
    const int width = std::max({space.cx * static_cast<int>(std::strlen(m_text.data())), space.cx * kEditMinimumChars,
                                m_rect.Width()});
    CRect box(m_rect.left, m_rect.top, m_rect.left + width, m_rect.top + space.cy);
    if (m_pEdit == nullptr) {
        m_pEdit = std::make_unique<CDrawLEdit>(this);
        m_pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, box, window, kEditId);
        if (font != nullptr) m_pEdit->SendMessage(WM_SETFONT, static_cast<WPARAM>(font->m_hObject.value), FALSE);
    }
    if (!m_pEdit->IsWindowVisible()) m_pEdit->ShowWindow(SW_SHOW);
    // The box is in logical units up to here; MoveWindow needs device units, and it also corrects
    // the position a new edit was created with.
    view->LPtoDP(&box);
    m_pEdit->MoveWindow(&box);
    // The default text is a prompt, so the edit starts empty instead of making the user delete it.
    if (key != kKeepEditTextKey) m_pEdit->SetWindowText(HoldsDefaultText() ? CString() : GetText());
    m_pEdit->SetFocus();
    m_pEdit->SetSel(0, -1);
    const int end = m_pEdit->GetWindowTextLength();
    // Collapses the selection to the end, so typing adds to the text instead of replacing it.
    m_pEdit->SetSel(end, end);
    // The key's character is not typed into the edit or the frame.
    CKxChildFrame::SetSkipNextChar(true);
}

void CDrawLineText::EndEdit(const CString& text, CWnd* parent) {
    if (text.IsEmpty()) return;
    // One byte stays for the terminator.
    m_text.fill('\0');
    // Clearing the whole buffer first supplies the terminator and leaves no tail of a longer old
    // text to be stored.
    CopyFixedText(m_text.data(), kTextSize - 1, text.str());
    if (parent == nullptr || m_pOwner == nullptr) return;
    CSize size;
    {
        CClientDC dc(parent);
        // Measured with the leading blank, as DrawShape puts it out.
        size = MeasureText(&dc, SpaceBefore(m_text.data()));
    }
    SetRect(CRect(m_rect.left, m_rect.top, m_rect.left + size.cx + kTextBoxPadding, m_rect.top + size.cy),
            m_pOwner->GetView());
}

void CDrawLineText::AfterEdit() {
    // An untouched prompt is not worth writing, and without a view there is no stock to write for.
    if (HoldsDefaultText() || m_pOwner == nullptr || m_pOwner->GetView() == nullptr) return;
    if (const CStockInfo* stock = m_pOwner->GetView()->GetPageStockInfo()) m_pOwner->LoadUserLines(stock, TRUE);
}
