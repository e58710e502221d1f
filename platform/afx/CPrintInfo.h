#pragma once
// What a view's printing hooks share while one job prints or previews:
// the page range, the page being printed and the rectangle to print it in.

#include "platform/base/CRect.h"
#include "platform/base/CString.h"

class CPrintInfo {
public:
    CPrintInfo() = default;

    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The pages the user chose to print: all of them until the print
    // dialog chooses.
    UINT GetFromPage() const { return m_nMinPage; }
    UINT GetToPage() const { return m_nMaxPage; }

    // Printed without the print dialog.
    BOOL m_bDirect = FALSE;
    // Shown in the print preview instead of printed.
    BOOL m_bPreview = FALSE;
    // Cleared by the view when it has no more pages.
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    // Pages the preview shows side by side (1 or 2).
    UINT m_nNumPreviewPages = 1;
    LPVOID m_lpUserData = nullptr;
    // The printable area of the page, in logical units.
    CRect m_rectDraw;
    // The preview's page texts: one page, then a range ("%u" each).
    CString m_strPageDesc;
    // The PDF file the job writes; empty: a file named after the document
    // in the folder "Print\" of the program folder.
    CString m_strOutputFile;

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};
