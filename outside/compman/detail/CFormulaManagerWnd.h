#pragma once
// The formula manager: the formulas of the formula store in a tree by kind
// (技术指标, 条件选股, 交易系统, 五彩K线) with the selection's description
// below, and the commands new, edit (also a double click), delete (user
// formulas only, after asking), import and export of formula files, and
// the windows that have the page frame that showed the manager compute:
// the block statistics and the values of the selected formula's lines.
// Modeless; the library owns the object.

#include "outside/compman/detail/CCompManDialog.h"
#include "outside/compman/detail/CFormulaTreeWnd.h"

class CExpression;

class CFormulaManagerWnd : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5202;
    static constexpr int kTreeId = 1001;
    static constexpr int kNewId = 1002;
    static constexpr int kEditId = 1003;
    static constexpr int kDeleteId = 1004;
    static constexpr int kImportId = 1005;
    static constexpr int kExportId = 1006;
    static constexpr int kInfoId = 1007;
    static constexpr int kStatisticsId = 1008;
    static constexpr int kValuesId = 1009;

    explicit CFormulaManagerWnd(compman::FormulaStore& store);

    CFormulaTreeWnd& Tree() { return tree_; }
    // The page frame that the manager's computing windows ask.
    void SetRequestWindow(HWND window) { requestWindow_ = window; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override { DestroyWindow(); }
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnImport();
    void OnExport();
    void OnStatistics();
    void OnValues();
    void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
    void OnSelectionChanged(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    void ShowInfo();
    int Ask(const CString& text, UINT style);

    compman::FormulaStore& store_;
    CFormulaTreeWnd tree_;
    HWND requestWindow_{};
};
