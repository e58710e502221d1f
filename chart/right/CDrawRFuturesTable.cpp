/*
 * Hands the data object's futures quote to the subclass's FillQuote within a cell refresh, and
 * formats volumes as lots.
 */
#include "chart/right/CDrawRFuturesTable.h"

#include <algorithm>

#include "chart/right/RTableText.h"

IMPLEMENT_DYNAMIC(CDrawRFuturesTable, CDrawRTable)

void CDrawRFuturesTable::FuturesQuoteChanged(CKxView* view) {
    if (GetMainData(view) == nullptr) return;
    RefreshCells(view, [this] { FillQuote(m_pData->GetFuturesQuote()); });
}

// Counts whole lots only: 250 at a lot of 100 gives 2. A lot below 1 counts as 1, which prevents
// division by zero.
CString CDrawRFuturesTable::LotsText(std::uint32_t volume, int lot) const {
    return FormatUnsigned(volume / static_cast<std::uint32_t>(std::max(lot, 1)), 0, 1, 0, rtable::kBlankSign);
}
