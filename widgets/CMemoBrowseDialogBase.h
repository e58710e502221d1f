#pragma once
// The memo browser is a dialog of the information layer, whose maker the
// program's wiring sets as the widgets' services entry (WidgetServices.h);
// there is at most one, opened through OpenMemoBrowseDialog.

#include "widgets/CZelBaseDialog.h"

struct StockCode;

class CMemoBrowseDialogBase : public CZelBaseDialog {
public:
    // Makes the dialog's window modeless for the stock; *ppSlot is cleared
    // when the dialog is gone.
    using Maker = CMemoBrowseDialogBase* (*)(CWnd* pParent, CMemoBrowseDialogBase** ppSlot, const StockCode* pStock,
                                            int nReserved);

    // Shows the memo titles of the stock.
    virtual void SetStock(const StockCode* pStock, int nMode) = 0;

protected:
    using CZelBaseDialog::CZelBaseDialog;
};

// The memo browser, made on first use (and again once it was closed),
// shows the stock's memos: hidden with bHidden, else shown (restored when
// minimised). Null without a maker or when it cannot be made.
CMemoBrowseDialogBase* OpenMemoBrowseDialog(CWnd* pParent, const StockCode* pStock, int nReserved, BOOL bHidden);
