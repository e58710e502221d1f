/*
 * Wraps a rich edit window: the methods pack their arguments into a control message, send it and
 * convert the result. Text, selection and formats live in the control and nothing is cached here,
 * so the window must exist before the other methods are used. Larger arguments travel as the
 * address of a structure, which the control reads or fills before SendMessage returns.
 */
#include "platform/afx/CRichEditCtrl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(RICHEDIT_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Positions count characters from 0; 0 and -1 select everything, and equal values just place the
// caret.
void CRichEditCtrl::SetSel(long nStartChar, long nEndChar) {
    CHARRANGE cr{static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar)};
    SetSel(cr);
}

void CRichEditCtrl::SetSel(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }

void CRichEditCtrl::GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const {
    CHARRANGE cr;
    GetSel(cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
}

CString CRichEditCtrl::GetSelText() const {
    CHARRANGE cr;
    GetSel(cr);
    CString text;
    // The selection's length sizes the buffer, plus one for the terminator: 3 to 8 is five
    // characters, so six are reserved.
    const LPTSTR buffer = text.GetBuffer(cr.cpMax - cr.cpMin + 1);
    SendMessage(EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer));
    // Without a count, the length is found from the terminator the control wrote.
    text.ReleaseBuffer();
    return text;
}

WORD CRichEditCtrl::GetSelectionType() const { return static_cast<WORD>(SendMessage(EM_SELECTIONTYPE)); }

// With an empty selection the text is inserted at the caret. FALSE for bCanUndo keeps the change
// out of undo.
void CRichEditCtrl::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
    SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}

void CRichEditCtrl::HideSelection(BOOL bHide, BOOL bPerm) { SendMessage(EM_HIDESELECTION, bHide, bPerm); }

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& cf) const {
    // The control tells the structure's version by its size, so this must be set before sending;
    // the caller need not do it.
    cf.cbSize = sizeof cf;
    return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

// The result is the mask of valid attributes; those that vary within the selection are left out of
// it.
DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const {
    cf.cbSize = sizeof cf;
    return static_cast<DWORD>(SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

// Only attributes named in cf.dwMask change, so the caller must set the mask along with the
// values.
BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& cf) {
    cf.cbSize = sizeof cf;
    return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf)));
}

// With an empty selection the format applies to text typed next at the caret.
BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& cf) {
    cf.cbSize = sizeof cf;
    return static_cast<BOOL>(SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf)));
}

// With bSysColor nonzero the control takes the system's window background and ignores cr. Returns
// the previous colour.
COLORREF CRichEditCtrl::SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
    return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, bSysColor, cr));
}

DWORD CRichEditCtrl::GetEventMask() const { return static_cast<DWORD>(SendMessage(EM_GETEVENTMASK)); }

// Replaces the whole mask and returns the old one. To add a notification, combine its bit with
// GetEventMask first.
DWORD CRichEditCtrl::SetEventMask(DWORD dwEventMask) {
    return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, dwEventMask));
}

BOOL CRichEditCtrl::SetAutoURLDetect(BOOL bEnable) {
    // This message answers 0 on success, so the comparison turns that into TRUE.
    return SendMessage(EM_AUTOURLDETECT, bEnable ? AURL_ENABLEURL : 0) == 0;
}

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }

void CRichEditCtrl::LimitText(long nChars) { SendMessage(EM_EXLIMITTEXT, 0, nChars); }

long CRichEditCtrl::GetTextLength() const { return static_cast<long>(SendMessage(WM_GETTEXTLENGTH)); }

int CRichEditCtrl::GetTextRange(int nFirst, int nLast, CString& refString) const {
    TEXTRANGE range{{nFirst, nLast}, nullptr};
    // A negative nLast means up to the end: with 20 characters and nFirst 5, the length is 15 and
    // the buffer 16. The buffer always has room for the terminator.
    const int length = nLast < 0 ? static_cast<int>(GetTextLength()) - nFirst : nLast - nFirst;
    range.lpstrText = refString.GetBuffer(std::max(length, 0) + 1);
    const auto copied = static_cast<int>(SendMessage(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    // The control's count leaves out the terminator, so it serves directly as the string's length.
    refString.ReleaseBuffer(copied);
    return copied;
}

// Returns the position of the match or -1; the range found is stored in the structure's chrgText.
long CRichEditCtrl::FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const {
    return static_cast<long>(SendMessage(EM_FINDTEXTEX, dwFlags, reinterpret_cast<LPARAM>(pFindText)));
}

// The control calls the callback in es repeatedly before this returns, then leaves any error in
// es.dwError, so check that as well as the count.
long CRichEditCtrl::StreamIn(int nFormat, EDITSTREAM& es) {
    return static_cast<long>(SendMessage(EM_STREAMIN, static_cast<WPARAM>(nFormat), reinterpret_cast<LPARAM>(&es)));
}

long CRichEditCtrl::StreamOut(int nFormat, EDITSTREAM& es) {
    return static_cast<long>(SendMessage(EM_STREAMOUT, static_cast<WPARAM>(nFormat), reinterpret_cast<LPARAM>(&es)));
}

int CRichEditCtrl::GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }

int CRichEditCtrl::GetFirstVisibleLine() const { return static_cast<int>(SendMessage(EM_GETFIRSTVISIBLELINE)); }

// Line -1 stands for the line with the caret.
int CRichEditCtrl::LineIndex(int nLine) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(nLine))); }

long CRichEditCtrl::LineFromChar(long nIndex) const { return static_cast<long>(SendMessage(EM_EXLINEFROMCHAR, 0, nIndex)); }

void CRichEditCtrl::LineScroll(int nLines, int nChars) {
    // The message takes the horizontal amount first, the reverse of this method's parameters.
    SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), static_cast<LPARAM>(nLines));
}

CPoint CRichEditCtrl::GetCharPos(long lChar) const {
    POINT point{};
    // A rich edit control writes the position through wParam and takes the character index in
    // lParam, unlike a plain edit control, which returns the position.
    SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), lChar);
    return CPoint(point.x, point.y);
}

// This is the rectangle the text is laid out in, not the window's own.
void CRichEditCtrl::GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }

void CRichEditCtrl::SetRect(LPCRECT lpRect) { SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }

BOOL CRichEditCtrl::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }

void CRichEditCtrl::SetModify(BOOL bModified) { SendMessage(EM_SETMODIFY, bModified); }

void CRichEditCtrl::Copy() { SendMessage(WM_COPY); }

// Deletes the selection without copying it to the clipboard; the rest of the text stays.
void CRichEditCtrl::Clear() { SendMessage(WM_CLEAR); }
