#pragma once
// The base of the program's edit controls (the coloured text field, the
// grid's in-place edit): a plain edit whose colours stay its parent's
// unless a subclass gives its own.

#include "platform/afx/CEdit.h"

class CZelEdit : public CEdit {
    DECLARE_DYNAMIC(CZelEdit)
public:
    CZelEdit();
    ~CZelEdit() override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // No brush: the parent's colour handling applies.
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};
