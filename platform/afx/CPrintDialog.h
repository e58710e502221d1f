#pragma once
// The framework's print dialog over PrintDlg (PrintDialogApi.h), which the
// test hook answers first. A printer DC asked for with PD_RETURNDC is the
// caller's to delete (GetPrinterDC).

#include "platform/afx/CDialog.h"
#include "platform/afx/PrintDialogApi.h"

class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);

    // IDOK when the user chose to print, else IDCANCEL.
    INT_PTR DoModal() override;
    // The printer's settings without a dialog.
    BOOL GetDefaults();

    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    int GetCopies() const { return m_pd.nCopies; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
    CString GetDeviceName() const { return kPdfPrinterName; }
    HDC GetPrinterDC() const { return m_pd.hDC; }
    // A new DC of the printer (the caller deletes it).
    HDC CreatePrinterDC();

    PRINTDLG m_pd;
};
