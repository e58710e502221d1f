/*
 * Turns a view into a rich edit window and adds a context menu, a paste check, text search and
 * printing around the control. Commands and messages reach the control through GetRichEditCtrl or
 * Default(), while WindowProc picks out the find dialog's notifications and passes searches to
 * FindNextText. Printing runs OnBeginPrinting, then OnPrepareDC and OnPrint page by page. These
 * share m_aPageStart, the list of text offsets at which pages begin, which PrintPage extends by
 * one entry whenever it lays out the last page known.
 */
#include "platform/afx/CRichEditView.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <memory>
#include <utility>

#include "platform/afx/CFindReplaceDialog.h"
#include "platform/afx/CPrintInfo.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/PopupMenuConstants.h"
#include "platform/base/GbkText.h"
#include "platform/controls/EditConstants.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/DeviceContextApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/ClipboardApi.h"
#include "platform/win/SoundApi.h"
#include "platform/win/WindowApi.h"

IMPLEMENT_DYNCREATE(CRichEditView, CView)

BEGIN_MESSAGE_MAP(CRichEditView, CView)
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_PASTE, &CRichEditView::OnPaste)
    ON_COMMAND(ID_EDIT_COPY, &CRichEditView::OnEditCopy)
    ON_COMMAND(ID_EDIT_SELECT_ALL, &CRichEditView::OnEditSelectAll)
    ON_COMMAND(ID_EDIT_FIND, &CRichEditView::OnEditFind)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kTwipsPerInch = 1440;
// A4 in twips.
constexpr int kA4Width = 11906;
constexpr int kA4Height = 16838;
constexpr int kDefaultMargin = 1440;

// Widens to 64 bits before multiplying so the product cannot overflow an int, and drops the
// fraction: 11906 twips at 600 dpi is 4960.83 and gives 4960.
int TwipsToDevice(int twips, int dpi) { return static_cast<int>(static_cast<long long>(twips) * dpi / kTwipsPerInch); }

// Lays the text out line by line in a page rectangle: paragraphs end at
// line breaks, lines break where the next character would pass the right
// edge (at least one character a line).
class RichPageLayout {
public:
    // Reads the line height from the font selected at this moment, so the font must be in the DC
    // before construction and stay there while pages are laid out. The text is only viewed, so its
    // owner must outlive this object.
    RichPageLayout(CDC& dc, std::string_view text, const CRect& page) : dc_(dc), text_(text), page_(page) {
        TEXTMETRIC metrics{};
        dc_.GetTextMetrics(&metrics);
        // At least 1, since a zero height would keep y from advancing and the page would never
        // fill up.
        lineHeight_ = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
    }

    // Where the page that starts at start ends; its lines are drawn when
    // draw is set.
    std::size_t Page(std::size_t start, bool draw) {
        std::size_t pos = start;
        // The first line is taken even when it is taller than the page, so each call that starts
        // inside the text moves forward.
        for (int y = page_.top; pos < text_.size() && (y == page_.top || y + lineHeight_ <= page_.bottom);
             y += lineHeight_) {
            // Without a further line break find gives npos, and the minimum turns that into the
            // end of the text.
            const std::size_t paragraphEnd = std::min(text_.find('\n', pos), text_.size());
            std::size_t shownEnd = paragraphEnd;
            // The carriage return of a CR LF pair is left out of what is measured and drawn.
            if (shownEnd > pos && text_[shownEnd - 1] == '\r') --shownEnd;
            const std::size_t end = LineEnd(pos, shownEnd);
            if (draw) dc_.TextOut(page_.left, y, text_.data() + pos, static_cast<int>(end - pos));
            // A wrapped line resumes where it broke; a finished paragraph skips its line break.
            // For "ab\r\ncd" from 0, paragraphEnd is 3 and shownEnd 2, so the next line starts at
            // 4. The minimum covers a last paragraph with no line break.
            pos = end < shownEnd ? end : std::min(paragraphEnd + 1, text_.size());
        }
        return pos;
    }

private:
    // Adds up character widths until the next one would pass the page width, and returns the
    // offset where the line breaks. The first character is accepted whatever its width, otherwise
    // a very narrow page would loop without progress.
    std::size_t LineEnd(std::size_t from, std::size_t to) {
        int width = 0;
        std::size_t pos = from;
        while (pos < to) {
            // A GBK lead byte takes the byte after it along, so a break never splits a two-byte
            // character; the limit keeps a lead byte at the very end from reaching past the line.
            const std::size_t next = std::min(to, pos + (plat::IsGbkLeadByte(static_cast<unsigned char>(text_[pos])) ? 2 : 1));
            width += Width(text_.substr(pos, next - pos));
            if (width > page_.Width() && pos > from) break;
            pos = next;
        }
        return pos;
    }

    int Width(std::string_view character) {
        // Each distinct character is measured once per layout object. The key is an own copy of
        // the bytes, and the cached widths hold only for the font selected during the layout.
        const auto [entry, added] = widths_.try_emplace(std::string(character), 0);
        if (added) entry->second = dc_.GetTextExtent(character.data(), static_cast<int>(character.size())).cx;
        return entry->second;
    }

    CDC& dc_;
    std::string_view text_;
    CRect page_;
    int lineHeight_ = 1;
    std::unordered_map<std::string, int> widths_;
};

}  // namespace

CRichEditView::CRichEditView()
    : m_rectMargin(kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin), m_sizePaper(kA4Width, kA4Height) {}

CRichEditView::~CRichEditView() = default;

// The wrapper takes the view's window handle anew on each call, so it follows the window being
// created or destroyed. Both objects then name the same window, and m_ctrl is mutable so that
// const callers can do this.
CRichEditCtrl& CRichEditView::GetRichEditCtrl() const {
    m_ctrl.m_hWnd = m_hWnd;
    return m_ctrl;
}

BOOL CRichEditView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.lpszClass = RICHEDIT_CLASS;
    // ES_NOHIDESEL keeps the selection visible while the focus is elsewhere, which lets a found
    // match show while the find dialog is active.
    cs.style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | WS_VSCROLL;
    return CView::PreCreateWindow(cs);
}

void CRichEditView::OnDraw(CDC*) {}

// Passes WM_PAINT on to default processing, so the control does its own painting and OnDraw has no
// part in it.
void CRichEditView::OnPaint() { Default(); }

HMENU CRichEditView::GetContextMenu(WORD, CHARRANGE*) { return HMENU(); }

HRESULT CRichEditView::QueryAcceptData(UINT, DWORD, BOOL) { return 0; }

// The menu handle is taken over and destroyed after tracking, so an override of GetContextMenu
// must hand out a menu it does not need again, such as one newly loaded for each call.
void CRichEditView::OnContextMenu(CWnd*, CPoint point) {
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    CHARRANGE range;
    ctrl.GetSel(range);
    const HMENU menu = GetContextMenu(ctrl.GetSelectionType(), &range);
    if (!menu) return;
    CMenu popup;
    popup.Attach(menu);
    popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    popup.DestroyMenu();
}

LRESULT CRichEditView::OnPaste(WPARAM, LPARAM) {
    // Any nonzero answer drops the paste: the message counts as handled and never reaches the
    // control.
    if (QueryAcceptData(CF_TEXT, RECO_PASTE, TRUE) != 0) return 0;
    return Default();
}

void CRichEditView::OnEditCopy() { GetRichEditCtrl().Copy(); }

void CRichEditView::OnEditSelectAll() { GetRichEditCtrl().SetSel(0, -1); }

LRESULT CRichEditView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The find message's number comes from a call, so it is compared here instead of standing in
    // the message map, and only while a dialog is open.
    if (!m_pFindDialog || message != CFindReplaceDialog::GetFindMessage()) return CView::WindowProc(message, wParam, lParam);
    CFindReplaceDialog* dialog = CFindReplaceDialog::GetNotifier(lParam);
    if (dialog->IsTerminating()) {
        // The closing dialog deletes itself, so the pointer is only forgotten here; keeping it
        // would leave OnEditFind activating a dead object.
        m_pFindDialog = nullptr;
    } else if (dialog->FindNext() && !FindNextText(dialog->GetFindString(), dialog->MatchCase(), dialog->SearchDown())) {
        ::MessageBeep(MB_ICONHAND);
    }
    return 0;
}

// One find dialog a view, starting with the selected text.
void CRichEditView::OnEditFind() {
    if (m_pFindDialog) {
        m_pFindDialog->SetActiveWindow();
        return;
    }
    const CString selected = GetRichEditCtrl().GetSelText();
    // The unique_ptr frees the dialog if Create fails; after success ownership is released and
    // m_pFindDialog merely refers to it.
    auto dialog = std::make_unique<CFindReplaceDialog>();
    // Once its window exists the dialog deletes itself when it goes.
    if (dialog->Create(TRUE, selected, nullptr, FR_DOWN, this)) m_pFindDialog = dialog.release();
}

void CRichEditView::OnDestroy() {
    // The member is cleared before the window is destroyed, so a notification sent while the
    // dialog closes no longer enters the find branch of WindowProc.
    if (m_pFindDialog) std::exchange(m_pFindDialog, nullptr)->DestroyWindow();
    CView::OnDestroy();
}

BOOL CRichEditView::FindNextText(const CString& text, BOOL bMatchCase, BOOL bDown) {
    CRichEditCtrl& ctrl = GetRichEditCtrl();
    CHARRANGE selection;
    ctrl.GetSel(selection);
    FINDTEXTEX find;
    // The search starts at the edge of the selection, so the current match is not found again.
    // With 5 to 8 selected, down searches from 8 to the end (-1) and up from 5 back to 0. It does
    // not wrap around.
    find.chrg = bDown ? CHARRANGE{selection.cpMax, -1} : CHARRANGE{selection.cpMin, 0};
    find.lpstrText = text;
    if (ctrl.FindText((bDown ? FR_DOWN : 0) | (bMatchCase ? FR_MATCHCASE : 0), &find) < 0) return FALSE;
    // Selecting the match also sets the starting point for the next search.
    ctrl.SetSel(find.chrgText);
    ctrl.SendMessage(EM_SCROLLCARET);
    return TRUE;
}

// Page one starts at offset 0. Starts left from an earlier job are dropped, because text, margins
// or printer may have changed since.
void CRichEditView::OnBeginPrinting(CDC*, CPrintInfo*) { m_aPageStart.assign(1, 0); }

// Makes sure the start of the requested page is known, laying out earlier pages without drawing,
// and then decides whether the job goes on.
void CRichEditView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    if (!pInfo || !pDC) return;
    if (m_aPageStart.empty()) m_aPageStart.assign(1, 0);
    const long length = GetRichEditCtrl().GetTextLength();
    // Pages asked for out of order are laid out first.
    while (m_aPageStart.size() < pInfo->m_nCurPage && m_aPageStart.back() < length) {
        const long start = m_aPageStart.back();
        PrintPage(pDC, m_aPageStart.size() - 1, false);
        // Stops if a layout made no headway, which would otherwise repeat forever.
        if (m_aPageStart.back() <= start) break;
    }
    // Page 1 is printed even for an empty text. With a length of 5000 and starts 0, 3000, 5000,
    // page 2 goes ahead because 3000 is below 5000, and page 3 ends the job.
    pInfo->m_bContinuePrinting = pInfo->m_nCurPage == 1 ||
                                 (m_aPageStart.size() >= pInfo->m_nCurPage && m_aPageStart[pInfo->m_nCurPage - 1] < length);
}

void CRichEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    // Page numbers count from 1 and indexes from 0; the check keeps the subtraction from going
    // below zero.
    if (pDC && pInfo && pInfo->m_nCurPage >= 1) PrintPage(pDC, pInfo->m_nCurPage - 1, true);
}

// Measuring and drawing share this one path, so both break lines and pages at the same places. The
// DC's font, colour and background mode are put back at the end.
void CRichEditView::PrintPage(CDC* pDC, std::size_t index, bool draw) {
    if (index >= m_aPageStart.size()) return;
    CHARFORMAT format;
    GetRichEditCtrl().GetDefaultCharFormat(format);
    // The attribute DC, when there is one, describes the target device, as in a print preview
    // whose output goes to the screen.
    const HDC attrib = pDC->m_hAttribDC ? pDC->m_hAttribDC : pDC->m_hDC;
    const int dpiX = ::GetDeviceCaps(attrib, LOGPIXELSX);
    const int dpiY = ::GetDeviceCaps(attrib, LOGPIXELSY);
    LOGFONT description{};
    // A negative height asks for the character height without internal leading. A yHeight of 200
    // twips (10 points) at 600 dpi gives -83.
    description.lfHeight = -TwipsToDevice(format.yHeight, dpiY);
    description.lfWeight = (format.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = format.bCharSet;
    std::copy(std::begin(format.szFaceName), std::end(format.szFaceName), std::begin(description.lfFaceName));
    CFont font;
    font.CreateFontIndirect(&description);
    CFont* previousFont = pDC->SelectObject(&font);
    const COLORREF previousColor = pDC->SetTextColor((format.dwEffects & CFE_AUTOCOLOR) ? 0 : format.crTextColor);
    const int previousMode = pDC->SetBkMode(TRANSPARENT);

    // Right and bottom are the paper size less the margin: 11906 - 1440 is 10466 twips, or 4360
    // pixels at 600 dpi.
    const CRect page(TwipsToDevice(m_rectMargin.left, dpiX), TwipsToDevice(m_rectMargin.top, dpiY),
                     TwipsToDevice(m_sizePaper.cx - m_rectMargin.right, dpiX),
                     TwipsToDevice(m_sizePaper.cy - m_rectMargin.bottom, dpiY));
    // Must stay alive as long as the layout, which keeps only a view of it.
    CString text;
    GetRichEditCtrl().GetWindowText(text);
    RichPageLayout layout(*pDC, text.str(), page);
    const long next = static_cast<long>(layout.Page(static_cast<std::size_t>(m_aPageStart[index]), draw));
    // Only the last known page adds an entry; drawing a page whose successor is already known
    // leaves the list as it is.
    if (index + 1 == m_aPageStart.size()) m_aPageStart.push_back(next);

    pDC->SetBkMode(previousMode);
    pDC->SetTextColor(previousColor);
    // The font has to leave the DC before the local CFont is destroyed, since GDI cannot properly
    // delete a selected font.
    pDC->SelectObject(previousFont);
}
