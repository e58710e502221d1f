/*
 * Builds a four-column grid once for the panel and passes requests of the panel's own kind to the
 * base's AnswerRequest, with all other messages going to the base's handler.
 */
#include "grid/CDefBuySellOrder.h"

#include "grid/CGridBuySellOrder.h"
#include "grid/GridSetup.h"

IMPLEMENT_DYNCREATE(CDefBuySellOrder, CDefRightBase)

CKxGridTable* CDefBuySellOrder::CreateGrid() {
    if (m_grid != nullptr) return m_grid.get();
    GridSetup setup;
    setup.flags = GridSetup::kColumns;
    setup.columnCount = 4;
    setup.fixedColumnCount = 1;
    CKxGridTable* grid = MakeGrid(std::make_unique<CGridBuySellOrder>(), kGridId, kCaption, setup);
    // Takes back the fixed column that the setup asked for.
    grid->SetFixedColumnCount(0);
    grid->SetFixedRowCount(0);
    return grid;
}

LRESULT CDefBuySellOrder::OnParentMsg(WPARAM wParam, LPARAM record) {
    if (wParam == static_cast<WPARAM>(kKind)) return AnswerRequest(wParam, record, kKind, false);
    return CDefRightBase::OnParentMsg(wParam, record);
}
