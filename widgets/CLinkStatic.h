#pragma once
// A static text that opens a link when clicked: its URL, or its own text
// when it has none, through the desktop's opener, which takes only http,
// https and mailto links. It shows its own cursor over it when given one.

#include "platform/afx/CStatic.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"

class CLinkStatic : public CStatic {
public:
    CLinkStatic();
    ~CLinkStatic() override;

    // Clicks reach the control (SS_NOTIFY) only while the link is on.
    void EnableLink(BOOL bEnable);
    void SetLinkCursor(HCURSOR hCursor) { m_hLinkCursor = hCursor; }
    void SetURL(const CString& strURL) { m_strURL = strURL; }
    // Redraws at once.
    void SetTextColor(COLORREF crText);
    void SetBkColor(COLORREF crBackground);

protected:
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    DECLARE_MESSAGE_MAP()

    COLORREF m_crText;
    CBrush m_brush;
    CFont m_font;
    BOOL m_bLink = TRUE;
    HCURSOR m_hLinkCursor;
    CString m_strURL;
};
