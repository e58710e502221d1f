#pragma once
// The dialog shown while a view prints: the document's name, the page
// going out and a Cancel button. The job's abort procedure keeps the
// thread's messages moving between pages and stops the job once Cancel was
// pressed.

#include "platform/afx/CDialog.h"
#include "platform/gdi/PrintApi.h"

namespace plat::detail {

class PrintingDialog : public CDialog {
public:
    // Shown at once, disabling the owner's top-level window meanwhile.
    PrintingDialog(CWnd* pParent, LPCTSTR docName);
    ~PrintingDialog() override;

    void ShowPage(UINT page);
    // For SetAbortProc: pumps waiting messages; FALSE once Cancel was
    // pressed.
    static BOOL AbortProc(HDC hdc, int code);

protected:
    void OnCancel() override;

private:
    CWnd* top_;
};

}  // namespace plat::detail
