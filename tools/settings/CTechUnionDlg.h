#pragma once
// "指标组合设置" (template 10091), a page of the system settings: the
// user's named indicator combinations, each an ordered list of technical
// formulas kept as "VOL;MACD" under its name in the favourites of the
// profile. The combination "缺省" always exists and cannot be edited,
// deleted or taken as a new name; K-line pages restore it on a double
// click.

#include <vector>

#include "platform/afx/CComboBox.h"
#include "platform/afx/CListBox.h"
#include "platform/base/CString.h"
#include "widgets/CKxPropertyPageBase.h"

class CExpression;

class CTechUnionDlg : public CKxPropertyPageBase {
    DECLARE_DYNAMIC(CTechUnionDlg)
public:
    static constexpr UINT IDD = 10091;

    explicit CTechUnionDlg(CWnd* pOwner);

    BOOL OnInitDialog() override;

    // Writes the list under the combo's name, asking for a name when the
    // combo is empty; FALSE when no name was given or it was refused.
    BOOL SaveCombination();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelectCombination();
    void OnSelectIndicator();
    void OnMoveUp();
    void OnMoveDown();
    void OnRemove();
    void OnRemoveAll();
    void OnAdd();
    void OnSave();
    void OnDelete();
    void OnSaveAs();

    DECLARE_MESSAGE_MAP()

private:
    CString SelectedName() const;
    // The list shows the combination of the name; unknown formulas are
    // left out.
    void LoadCombination(const CString& name);
    void AppendFormula(CExpression& formula);
    // The selected item and the one at offset from it exchange places.
    void SwapWithNeighbour(int offset);
    // The name in the combo, added when new, and selected.
    void SelectName(const CString& name);
    // Whether the name may name a new combination; says why not.
    BOOL RefuseDefaultName(const CString& name);
    // The buttons of the combination and of the selected indicator.
    void UpdateCombinationButtons();
    void UpdateIndicatorButtons();
    void EnableButton(int id, bool enable);

    CComboBox m_names;
    CListBox m_indicators;
    // The names of the listed formulas, in list order: the formula
    // manager's dialog may replace the formula objects while this page
    // lives, so none is kept.
    std::vector<CString> m_formulaNames;
};
