#pragma once
// Asks for the file of a formula import or export: a path the user types,
// prefilled. Modal.

#include "outside/compman/detail/CCompManDialog.h"

class CFormulaFileDlg : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5208;
    static constexpr int kPathId = 1002;

    CFormulaFileDlg(const CString& caption, const CString& path, CWnd* parent);

    // The path typed, without blanks at its ends.
    CString m_path;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CString caption_;
};
