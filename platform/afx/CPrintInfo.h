#pragma once
// What a view's printing hooks share while one job prints or previews:
// the print dialog (its page range and the printer DC it makes), the page
// being printed and the rectangle to print it in.

#include <memory>

#include "platform/afx/CPrintDialog.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"

class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();

    // The pages there are, kept in the print dialog.
    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage); }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    // The pages the user chose to print: all of them unless the dialog
    // chose a range.
    UINT GetFromPage() const;
    UINT GetToPage() const;

    // Owned; its m_pd.hDC is the job's printer DC once preparation made it.
    CPrintDialog* m_pPD;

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
    // The PDF file the job writes, which the view may set up to its
    // OnBeginPrinting; empty: a file named after the document in the
    // folder "Print\" of the program folder (DefaultPrintFile).
    CString m_strOutputFile;

private:
    std::unique_ptr<CPrintDialog> dialog_;
};
