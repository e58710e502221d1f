/*
 * Asks for the high-low statistics of the stock and writes the seven returned prices into the
 * table. BuildRows chooses between the one-group and the two-group layout, BuildRequests adds the
 * request, and HighLowChanged fills the cells once the data object holds the answer. Values are
 * matched to labels by position alone, so both label lists must keep the order of
 * HighLowStatistics::values.
 */
#include "chart/right/CDrawRHighLow.h"

#include "chart/right/RTableColours.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketTypes.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawRHighLow, CDrawRTable)

namespace {

constexpr const char* kHighLowLabels[] = {"10天均价", "20天均价", "50天均价", "月最高", "月最低", "52周最高", "52周最低"};
constexpr const char* kHighLowCompactLabels[] = {"  10天均价", "  20天均价", "  50天均价", "  月最高",
                                          "  月最低",   "  52周最高", "  52周最低"};
constexpr int kHighLowCompactFlag = 4;
// Labels at the left of the rows (the table has no title).
constexpr DWORD kHighLowStyle = CDrawRTable::kStyleRowLabels | CDrawRTable::kStyleFixedRows | CKxBase::kStyleNoView;

}  // namespace

CDrawRHighLow::CDrawRHighLow() : CDrawRHighLow(CRect()) {}

CDrawRHighLow::CDrawRHighLow(const RECT& rect) : CDrawRTable(rect) {
    RemoveStyle(kStyleBorders);
    AddStyle(kHighLowStyle);
}

BOOL CDrawRHighLow::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRHighLow)); }

int CDrawRHighLow::BuildRows(CKxView* view, const CStockInfo* stock) {
    (void)stock;
    // The display flag is read just here, so a change of display style takes effect when the rows
    // are built again.
    const bool compact = GetPublicData()->TestDisplayFlags(kHighLowCompactFlag) != 0;
    std::vector<RTableLineDef> rows;
    for (int row = 0; row < kRows; ++row) {
        RTableLineDef def;
        def.Set(0, compact ? kHighLowCompactLabels[row] : kHighLowLabels[row], RTableLineDef::kValueRow, DT_RIGHT,
                rtable::ColourOf(rtable::kFixedTextItem), nullptr);
        rows.push_back(def);
    }
    // Two groups of four: the right group's last line stays empty.
    if (compact) rows.emplace_back().Set(0, "", RTableLineDef::kValueRow, DT_RIGHT, nullptr, nullptr);
    RTableLineDef column;
    column.Set(0, "", RTableLineDef::kStretch | RTableLineDef::kShown, DT_RIGHT, nullptr, nullptr);
    const int groups = compact ? 2 : 1;
    // The division rounds up so that an odd row still gets a place: (7 + 2 - 1) / 2 = 4 rows in
    // each of two groups, and (7 + 1 - 1) / 1 = 7 in a single one.
    const int result = SetupTable(PanelSetup(1, (kRows + groups - 1) / groups, groups, rtable::kTableFontItem),
                                  {column}, rows, view);
    // This counts the empty filler line too: 8 in the compact layout, 7 otherwise.
    m_nRowCount = static_cast<int>(rows.size());
    return result;
}

std::string CDrawRHighLow::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    return StockRequest(kPacketHighLowStatistics, requestIndex, stocks);
}

void CDrawRHighLow::HighLowChanged(CKxView* view) {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr) return;
    const HighLowStatistics& statistics = m_pData->GetHighLow();
    const int unit = GetPriceUnit(&stock->code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(stock));
    RefreshCells(view, [&] {
        for (int row = 0; row < HighLowStatistics::kValues; ++row) {
            // The reference belongs to the same answer as the values, while the unit and the
            // decimals come from the stock record.
            SetCellText(0, row, FormatInteger(statistics.values[row], statistics.reference, unit, decimals, 0));
        }
    });
}

int CDrawRHighLow::OnMouseWheel(UINT flags, short delta, int x, int y) { return ScrollByWheel(flags, delta, x, y); }
