/*
 * Makes the panel's grid on first use, sizes its title column to fit, repaints the grid when a
 * stock is handed over, and answers the request message of the panel's own kind.
 */
#include "grid/CDefRightChartValue.h"

#include "grid/CGridFinance.h"
#include "grid/GridSetup.h"
#include "platform/afx/CClientDC.h"

IMPLEMENT_DYNCREATE(CDefRightChartValue, CDefRightBase)

CKxGridTable* CDefRightChartValue::CreateGrid() {
    if (m_grid != nullptr) return m_grid.get();
    GridSetup setup;
    setup.flags = GridSetup::kColumns;
    setup.columnCount = 2;
    setup.fixedColumnCount = 1;
    CKxGridTable* grid = MakeGrid(std::make_unique<CGridFinance>(), kGridId, kCaption, setup);
    const int column = grid->FindColumnByField(CGridFinance::kTitleField);
    // MakeGrid hands the grid back even when its window could not be made, and the width is
    // measured with a device context of that window, so the handle is tested first.
    if (grid->m_hWnd != nullptr && column >= 0) {
        CClientDC dc(grid);
        grid->SetColumnWidth(column, grid->GetCharsExtent(0, column, kTitleCharacters, &dc).cx);
    }
    return grid;
}

CKxGridTable* CDefRightChartValue::SetStock(CStockInfo* stock) {
    CKxGridTable* grid = CDefRightBase::SetStock(stock);
    if (grid != nullptr) {
        grid->UpdateScrollBars();
        grid->RedrawVisibleCells();
    }
    return grid;
}

LRESULT CDefRightChartValue::OnParentMsg(WPARAM wParam, LPARAM record) {
    if (wParam == static_cast<WPARAM>(kKind)) return AnswerRequest(wParam, record, kKind, true);
    return CDefRightBase::OnParentMsg(wParam, record);
}
