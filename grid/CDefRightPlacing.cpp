/*
 * Turns the ex-rights records of a stock into one line of text each and writes the lines to the
 * grid's rows. CreateGrid makes the grid once. SetStock runs the base first, then reuses the rows
 * already there, adds what is lacking and deletes the surplus.
 */
#include "grid/CDefRightPlacing.h"

#include <vector>

#include "comm/CStockInfo.h"
#include "comm/ExRightsData.h"
#include "formula/FormulaText.h"
#include "grid/CGridRightPlacing.h"
#include "grid/GridSetup.h"

IMPLEMENT_DYNCREATE(CDefRightPlacing, CDefRightBase)

namespace {


CString Figure(const char* format, double value) {
    CString text;
    text.Format("%.3f", value);
    CString out;
    out.Format(format, TrimNumberText(text).GetString());
    return out;
}

}  // namespace

CString CDefRightPlacing::EventText(const ExRightsRecord& record) {
    CString text;
    // The date is a number of the form YYYYMMDD: 20240605 gives 24, 06 and 05, so the text opens
    // with 24/06/05.
    text.Format("%02d/%02d/%02d", record.date / 10000 % 100, record.date / 100 % 100, record.date % 100);
    // The ratios and the dividend are per share, so 0.3 becomes 3 per ten shares; the price is not
    // scaled.
    if (record.bonusRatio != 0) text += Figure(" 10送%s", record.bonusRatio * 10.0);
    if (record.rightsRatio != 0) text += Figure(" 10配%s", record.rightsRatio * 10.0);
    if (record.rightsPrice != 0) text += Figure(" 配价%s元", record.rightsPrice);
    if (record.dividend != 0) text += Figure(" 10派%s元", record.dividend * 10.0);
    return text;
}

CKxGridTable* CDefRightPlacing::CreateGrid() {
    if (m_grid != nullptr) return m_grid.get();
    GridSetup setup;
    setup.flags = GridSetup::kColumns;
    setup.rowCount = 1;
    setup.columnCount = 1;
    setup.fixedColumnCount = 3;
    return MakeGrid(std::make_unique<CGridRightPlacing>(), kGridId, kCaption, setup);
}

CKxGridTable* CDefRightPlacing::SetStock(CStockInfo* stock) {
    CKxGridTable* grid = CDefRightBase::SetStock(stock);
    if (stock == nullptr || grid == nullptr) return grid;
    grid->SetFocusCell(-1, -1);
    std::vector<ExRightsRecord*> records;
    GetExRights(&stock->code, records);
    int row = grid->GetFixedRowCount();
    for (const ExRightsRecord* record : records) {
        const CString text = EventText(*record);
        if (row >= grid->GetRowCount()) row = grid->InsertRow(text);
        grid->SetCellText(row, CGridRightPlacing::kDateField, text, CKxGridTable::kByField, nullptr);
        grid->RedrawRow(row);
        ++row;
    }
    // Here row is the one after the last event written. Going from the bottom up keeps the numbers
    // of the rows still to be deleted valid.
    for (int last = grid->GetRowCount() - 1; last >= row; --last) grid->DeleteRow(last);
    grid->Invalidate();
    grid->UpdateScrollBars();
    return grid;
}
