#pragma once
// A control bar whose content is a dialog made from a template: the
// template's controls on a child window as big as the template says
// (m_sizeDefault), laid out along the frame edge its style names. The
// controls' notifications go on to the frame, and at idle time each
// control with an id is enabled, checked or given its text by the update
// handlers of that id, as a dialog's controls would be. The bar shows
// once made, whatever its style says.

#include "platform/afx/CControlBar.h"

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();

    // A template of the resources (by name or MAKEINTRESOURCE id); nStyle
    // holds the window and CBRS_ styles. FALSE without the template or
    // when the window cannot be made.
    virtual BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

    // The template's size; a stretched bar fills its edge.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
};
