#pragma once
// The library's dialogs, painted in the colours the program hands over
// (SetControlColor): their background, labels and edits take the colours
// when they paint, their list and tree controls when told (ApplyColors).

#include "platform/afx/CDialog.h"

class CCompManDialog : public CDialog {
public:
    using CDialog::CDialog;

    // Gives the list and tree controls the library's colours, or their
    // own look again without any.
    void ApplyColors();

protected:
    BOOL OnInitDialog() override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()

private:
    void SpaceListRows();
};
