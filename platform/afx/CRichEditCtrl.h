#pragma once
// A rich edit control ("RichEdit20A" class). Its members only send the
// control its messages; the control itself formats, draws and notifies.

#include "platform/afx/CWnd.h"
#include "platform/base/CString.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/RichEditConstants.h"
#include "platform/controls/RichEditStructs.h"

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The selection; -1 as the end means the end of the text.
    void SetSel(long nStartChar, long nEndChar);
    void SetSel(CHARRANGE& cr);
    void GetSel(CHARRANGE& cr) const;
    void GetSel(long& nStartChar, long& nEndChar) const;
    CString GetSelText() const;
    WORD GetSelectionType() const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    // bPerm is accepted and ignored.
    void HideSelection(BOOL bHide, BOOL bPerm);

    DWORD GetDefaultCharFormat(CHARFORMAT& cf) const;
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
    BOOL SetDefaultCharFormat(CHARFORMAT& cf);
    BOOL SetSelectionCharFormat(CHARFORMAT& cf);
    // The previous colour.
    COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr);
    DWORD GetEventMask() const;
    // The previous mask.
    DWORD SetEventMask(DWORD dwEventMask);
    BOOL SetAutoURLDetect(BOOL bEnable = TRUE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void LimitText(long nChars = 0);

    long GetTextLength() const;
    // The text of [nFirst, nLast); its length.
    int GetTextRange(int nFirst, int nLast, CString& refString) const;
    long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const;
    long StreamIn(int nFormat, EDITSTREAM& es);
    long StreamOut(int nFormat, EDITSTREAM& es);

    int GetLineCount() const;
    int GetFirstVisibleLine() const;
    int LineIndex(int nLine = -1) const;
    long LineFromChar(long nIndex) const;
    void LineScroll(int nLines, int nChars = 0);
    CPoint GetCharPos(long lChar) const;
    void GetRect(LPRECT lpRect) const;
    void SetRect(LPCRECT lpRect);
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    void Copy();
    void Clear();
};
