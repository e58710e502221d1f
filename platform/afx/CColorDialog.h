#pragma once
// The framework's colour dialog over ChooseColor (ColorDialogApi.h), which
// the test hook answers first. The custom colours are the object's own
// unless the caller points m_cc.lpCustColors at its own 16, which then
// keep what the user adds from one dialog to the next.

#include "platform/afx/CDialog.h"
#include "platform/afx/ColorDialogApi.h"

class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    // Starts from clrInit, with the flags added.
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    // IDOK when a colour was chosen, else IDCANCEL.
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLOR m_cc;

private:
    COLORREF m_customColors[16] = {};
};
