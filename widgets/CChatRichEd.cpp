/*
 * Turns a rich edit into a message log. AddLine queues a line or puts the time before it, and
 * ShowLine appends it by moving the selection to the end, setting the format and replacing the
 * empty selection. Link notifications are reflected to OnLink, which opens the link's text. The
 * base format is set once in the constructor and copied for each line, so one line's colour does
 * not carry over to the next.
 */
#include "widgets/CChatRichEd.h"

#include <cstring>

#include "platform/afx/CWaitCursor.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/RichEditConstants.h"
#include "platform/controls/RichEditStructs.h"
#include "platform/core/CTime.h"
#include "platform/core/LibraryApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/ShellApi.h"

IMPLEMENT_DYNAMIC(CChatRichEd, CRichEditCtrl)

BEGIN_MESSAGE_MAP(CChatRichEd, CRichEditCtrl)
    ON_NOTIFY_REFLECT(EN_LINK, &CChatRichEd::OnLink)
END_MESSAGE_MAP()

namespace {

// Loaded once for the whole process.
BOOL LoadRichEditLibrary() {
    // The handle is kept and not freed, because the control's window class lives in this library;
    // later calls just report the first result.
    static const HMODULE library = LoadLibrary("RICHED20.DLL");
    return library ? TRUE : FALSE;
}

}  // namespace

CChatRichEd::CChatRichEd() {
    LoadRichEditLibrary();
    m_format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_LINK | CFM_SIZE | CFM_COLOR |
                      CFM_FACE | CFM_OFFSET | CFM_CHARSET;
    // The height is in twentieths of a point, so 200 is 10 points.
    m_format.yHeight = 200;
    m_format.bCharSet = GB2312_CHARSET;
    m_format.bPitchAndFamily = 0x31;
    std::strcpy(m_format.szFaceName, "宋体");
}

BOOL CChatRichEd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!LoadRichEditLibrary()) return FALSE;
    return CRichEditCtrl::Create(dwStyle, rect, pParentWnd, nID);
}

void CChatRichEd::Clear() {
    SetSel(0, -1);
    ReplaceSel("");
}

void CChatRichEd::AddLine(LPCTSTR text, COLORREF color) {
    if (m_bBusy) {
        // The line is stored as given, without a time, so one replayed through AddLine carries the
        // time of the replay.
        m_pending.emplace_back(text);
        return;
    }
    if (!m_bTimeStamp) {
        ShowLine(text, color);
        return;
    }
    const CTime now = CTime::GetCurrentTime();
    CString line;
    line.Format("%02d:%02d:%02d %s", now.GetHour(), now.GetMinute(), now.GetSecond(), text);
    ShowLine(line, color);
}

void CChatRichEd::ShowLine(const CString& text, COLORREF color) {
    // The window with the focus is noted here and given it back at the end, so adding a line does
    // not take it from where the user is typing.
    const HWND focus = ::GetFocus();
    HideSelection(TRUE, FALSE);
    const long oldEnd = GetTextLength();
    SetSel(oldEnd, oldEnd);
    CHARFORMAT format = m_format;
    format.crTextColor = color;
    SetSelectionCharFormat(format);
    ReplaceSel(text);
    SetSel(-1, -1);
    // The length from before the new line decides: at 130000 characters plus a line of 100, the
    // first 50000 go and 80100 remain. At exactly 125000 nothing is cut yet.
    if (oldEnd > kMaxLength) {
        SetSel(0, kDroppedLength);
        ReplaceSel("");
        SetSel(oldEnd, oldEnd);
    }
    HideSelection(FALSE, FALSE);
    SendMessage(EM_SCROLLCARET);
    ::SetFocus(focus);
}

// A press on a link opens it; the press and its release are the log's.
void CChatRichEd::OnLink(NMHDR* pNMHDR, LRESULT* pResult) {
    // ENLINK starts with the NMHDR, which makes the cast valid. A result of 1 keeps the control
    // from handling the mouse message itself; 0 leaves it the others.
    const auto* link = reinterpret_cast<const ENLINK*>(pNMHDR);
    *pResult = 0;
    if (link->msg == WM_LBUTTONDOWN) {
        OpenLink(link->chrg);
        *pResult = 1;
    } else if (link->msg == WM_LBUTTONUP) {
        *pResult = 1;
    }
}

void CChatRichEd::OpenLink(const CHARRANGE& link) {
    CHARRANGE selection;
    // The link's text is read by selecting it, so the user's own selection is saved first and
    // restored before the link opens.
    GetSel(selection);
    CHARRANGE range = link;
    SetSel(range);
    const CString address = GetSelText();
    SetSel(selection);
    CWaitCursor wait;
    // Only web and mail links open: a log line must not start a program.
    // An address the log found by its "www." is a web page.
    ShellOpenLink(address.Left(4).CompareNoCase("www.") == 0 ? "http://" + address : address);
}
