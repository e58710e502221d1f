#pragma once
// A tree of the formula store's formulas by kind (技术指标, 条件选股, 交易系
// 统, 五彩K线): the items of the kinds carry their kind, those below them
// their formula. The manager and the pickers list formulas in one; the
// navigator bar hosts one whose double click hands the formula to the
// program window ("Compile Drag Data" 0x1002).

#include "platform/afx/CTreeCtrl.h"

class CExpression;

namespace compman {
class FormulaStore;
}

class CFormulaTreeWnd : public CTreeCtrl {
public:
    // kinds: a mask of the kinds listed. handsOver: a double click hands
    // the formula to the program window instead of telling the parent.
    CFormulaTreeWnd(compman::FormulaStore& store, int kinds, bool handsOver = false)
        : store_(store), kinds_(kinds), handsOver_(handsOver) {}

    // "NAME - description", or the name alone.
    static CString ItemText(const CExpression& formula);

    // Fills the tree again, keeping the selection where it can.
    void Refresh();
    // Selects a formula of the tree; false when it is not there.
    bool SelectFormula(const CExpression* formula);
    void SelectKind(int kind);
    // The selected formula, null when a kind or nothing is selected.
    CExpression* SelectedFormula() const;
    // The kind of the selection; the first kind listed without one.
    int SelectedKind() const;

protected:
    BOOL OnDoubleClick(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM KindItem(int kind) const;
    // The selection is found again by its formula's address, never read:
    // a removed formula is gone from the store.
    bool SelectItemOf(int kind, DWORD_PTR data);

    compman::FormulaStore& store_;
    int kinds_;
    bool handsOver_;
};
