#pragma once
// What the program's tool bars put on the customise dialog while it runs:
// a text-label choice ("文字选项:", combo 1000) below the dialog's own
// controls, the bar's caption after the dialog's, and both button lists
// drawn in the program's way (image cell, text cell, "分割符" rows).

#include <memory>

#include "platform/afx/CComboBox.h"
#include "platform/afx/CStatic.h"
#include "widgets/CToolBarCustomizeDialog.h"

class CToolBarEx;

class CCustomizeDialog : public CToolBarCustomizeDialog {
public:
    static constexpr int kTextOptionCombo = 1000;
    static constexpr int kIconOptionCombo = 1001;

    CCustomizeDialog(CToolBarEx* bar, int textOption, int iconOption);

    // The tool bars' maker.
    static std::unique_ptr<CToolBarCustomizeDialog> Make(CToolBarEx* bar, int textOption, int iconOption);

    void SelectTextOption(int nOption) override;
    void SelectIconOption(int nOption) override;

protected:
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    void OnTextOptionChosen();
    void OnIconOptionChosen();
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnSysColorChange();
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    DECLARE_MESSAGE_MAP()

private:
    struct Colours {
        COLORREF highlightText, buttonText, highlight, greyText, face, shadow, light;
    };

    static bool IsButtonList(int id);
    void AddTextOptionControls();
    int RowHeight() const;
    void SetRowHeights();
    void DrawRow(CDC& dc, const DRAWITEMSTRUCT& item) const;
    void DrawRowText(CDC& dc, CRect cell, const CString& text, bool disabled, bool selected) const;
    void ReadColours();

    CToolBarEx* m_bar;
    CStatic m_textLabel;
    CComboBox m_textOptions;
    // Handled when present; the dialog does not make it.
    CComboBox m_iconOptions;
    Colours m_colours{};
};
