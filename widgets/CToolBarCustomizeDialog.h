#pragma once
// The window object a customisable tool bar puts on the tool bar
// control's customise dialog while it runs (made by the settings layer,
// which adds its text-label and icon-size lists): it hears which options
// the lists should show.

#include "platform/afx/CWnd.h"

class CToolBarCustomizeDialog : public CWnd {
public:
    CToolBarCustomizeDialog(int nTextOption, int nIconOption)
        : m_nTextOption(nTextOption), m_nIconOption(nIconOption) {}

    virtual void SelectTextOption(int nOption) { m_nTextOption = nOption; }
    virtual void SelectIconOption(int nOption) { m_nIconOption = nOption; }
    int GetTextOption() const { return m_nTextOption; }
    int GetIconOption() const { return m_nIconOption; }

protected:
    int m_nTextOption;
    int m_nIconOption;
};
