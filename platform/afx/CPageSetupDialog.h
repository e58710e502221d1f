#pragma once
// The framework's page setup dialog over PageSetupDlg (PrintDialogApi.h),
// which the test hook answers first; sizes in the record's unit
// (hundredths of a millimetre unless PSD_INTHOUSANDTHSOFINCHES).

#include "platform/afx/CDialog.h"
#include "platform/afx/PrintDialogApi.h"
#include "platform/base/CSize.h"

class CPageSetupDialog : public CDialog {
    DECLARE_DYNAMIC(CPageSetupDialog)
public:
    explicit CPageSetupDialog(DWORD dwFlags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS, CWnd* pParentWnd = nullptr);

    // IDOK when the user set the page up, else IDCANCEL.
    INT_PTR DoModal() override;

    CSize GetPaperSize() const { return CSize(static_cast<int>(m_psd.ptPaperSize.x), static_cast<int>(m_psd.ptPaperSize.y)); }
    void GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const;
    CString GetDeviceName() const { return kPdfPrinterName; }

    PAGESETUPDLG m_psd;
};
