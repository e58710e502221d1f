#pragma once
// The formula manager: the formulas of the formula store in a tree by kind
// (技术指标, 条件选股, 交易系统, 五彩K线) with the selection's description
// below, and the commands new, edit (also a double click), delete (user
// formulas only, after asking), import and export of formula files.
// Modeless; the library owns the object.

#include <vector>

#include "platform/afx/CDialog.h"
#include "platform/afx/CTreeCtrl.h"

class CExpression;

namespace compman {
class FormulaStore;
}

class CFormulaManagerWnd : public CDialog {
public:
    static constexpr UINT kTemplate = 5202;
    static constexpr int kTreeId = 1001;
    static constexpr int kNewId = 1002;
    static constexpr int kEditId = 1003;
    static constexpr int kDeleteId = 1004;
    static constexpr int kImportId = 1005;
    static constexpr int kExportId = 1006;
    static constexpr int kInfoId = 1007;

    explicit CFormulaManagerWnd(compman::FormulaStore& store);

    // Fills the tree again, keeping the selection where it can.
    void Refresh();
    // Selects a formula of the tree; false when it is not there.
    bool SelectFormula(const CExpression* formula);
    void SelectKind(int kind);
    // The selected formula, null when a kind or nothing is selected.
    CExpression* SelectedFormula() const;
    // The kind of the selection; technical indicators without one.
    int SelectedKind() const;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override { DestroyWindow(); }
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnImport();
    void OnExport();
    void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
    void OnSelectionChanged(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    // The items of the kinds carry their kind, those below them their
    // formula.
    HTREEITEM KindItem(int kind) const;
    bool SelectItemOf(int kind, DWORD_PTR data);
    void ShowInfo();
    int Ask(const CString& text, UINT style);

    compman::FormulaStore& store_;
    CTreeCtrl tree_;
};
