// The rows of the stock quote table by layout.

#include "chart/right/CDrawRStockInfo.h"
#include "chart/right/RTableColours.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/TextConstants.h"

namespace {

using Field = CDrawRStockInfo::Field;

// Which layouts have a row.
constexpr int kStockRows = 1;
// Each layout has its own bit so that one row can name several layouts in its mask: stock and fund
// together are 1 | 4 = 5. These bits are not the kLayout numbers, and LayoutBit turns one into the
// other.
constexpr int kBondRows = 2;
constexpr int kFundRows = 4;
constexpr int kAllRows = kStockRows | kBondRows | kFundRows;
// PS_INSIDEFRAME, the separators' pen.

enum class SeparatorLine { kNone, kAlways, kUnlessCompact };

// One line of the tables below: what a row looks like, what it shows and where it appears. MakeRow
// turns it into a table row definition, while BuildRows reads the field and the mask.
struct StockRow {
    const char* label;
    WORD flags;
    int colourItem;  // 0: coloured by prefix
    SeparatorLine line;
    Field field;
    // Mask of the k...Rows bits; BuildRows drops the row when it shares no bit with the current
    // layout.
    int layouts;
};

// Equal-share rows split the height between them: 360 pixels over 18 rows gives 20 each, unless a
// row's minimum is larger.
constexpr WORD kValue = RTableLineDef::kShown | RTableLineDef::kEqualShare;
constexpr WORD kSigned = kValue | RTableLineDef::kKeepPrefix;

// Left group from top to bottom. For each layout it must yield as many rows as kRightRows, now 18
// for stocks, 17 for bonds and 18 for funds, because the table splits the joined list in half. A
// row added here for one layout needs a partner there.
constexpr StockRow kLeftRows[] = {
    {"委比", kSigned, 0, SeparatorLine::kAlways, Field::kOrderRatio, kAllRows},
    {"卖⑤", kValue, 0, SeparatorLine::kNone, Field::kAsk5, kAllRows},
    {"卖④", kValue, 0, SeparatorLine::kNone, Field::kAsk4, kAllRows},
    {"卖③", kValue, 0, SeparatorLine::kNone, Field::kAsk3, kAllRows},
    {"卖②", kValue, 0, SeparatorLine::kNone, Field::kAsk2, kAllRows},
    {"卖①", kValue, 0, SeparatorLine::kUnlessCompact, Field::kAsk1, kAllRows},
    {"买①", kValue, 0, SeparatorLine::kNone, Field::kBid1, kAllRows},
    {"买②", kValue, 0, SeparatorLine::kNone, Field::kBid2, kAllRows},
    {"买③", kValue, 0, SeparatorLine::kNone, Field::kBid3, kAllRows},
    {"买④", kValue, 0, SeparatorLine::kNone, Field::kBid4, kAllRows},
    {"买⑤", kValue, 0, SeparatorLine::kAlways, Field::kBid5, kAllRows},
    {"成交", kValue, 0, SeparatorLine::kNone, Field::kLast, kAllRows},
    {"涨跌", kValue | RTableLineDef::kMarkerBefore, 0, SeparatorLine::kNone, Field::kChange, kAllRows},
    {"幅度", kSigned, 0, SeparatorLine::kNone, Field::kChangePercent, kAllRows},
    {"总手", kValue, rtable::kTotalVolumeItem, SeparatorLine::kNone, Field::kTotalVolume, kAllRows},
    {"净值", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kUnlessCompact, Field::kNetValue, kFundRows},
    {"换手", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kNone, Field::kTurnover, kStockRows},
    {"换手", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kUnlessCompact, Field::kTurnover, kBondRows},
    {"现手", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kUnlessCompact, Field::kCurrentVolume, kStockRows},
    {"利息", kValue, rtable::kFixedTextItem, SeparatorLine::kNone, Field::kInterest, kBondRows},
    {"外盘", kValue, rtable::kRiseItem, SeparatorLine::kUnlessCompact, Field::kOutsideVolume, kStockRows | kFundRows},
    {"累计净值", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kNone, Field::kAccumulatedNetValue, kFundRows},
};

// Right group, line by line beside the left one: the volume rows carry no label because the price
// row to their left names the level. Their order must therefore follow the ask and bid rows of
// kLeftRows.
constexpr StockRow kRightRows[] = {
    {" 委差", kSigned, 0, SeparatorLine::kAlways, Field::kOrderDifference, kAllRows},
    {"", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kNone, Field::kAskVolume5, kAllRows},
    {"", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kNone, Field::kAskVolume4, kAllRows},
    {"", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kNone, Field::kAskVolume3, kAllRows},
    {"", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kNone, Field::kAskVolume2, kAllRows},
    {"", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kUnlessCompact, Field::kAskVolume1, kAllRows},
    {"", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kNone, Field::kBidVolume1, kAllRows},
    {"", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kNone, Field::kBidVolume2, kAllRows},
    {"", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kNone, Field::kBidVolume3, kAllRows},
    {"", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kNone, Field::kBidVolume4, kAllRows},
    {"", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kAlways, Field::kBidVolume5, kAllRows},
    {" 均价", kValue, 0, SeparatorLine::kNone, Field::kAverage, kAllRows},
    {" 开盘", kValue, 0, SeparatorLine::kNone, Field::kOpen, kAllRows},
    {" 最高", kValue, 0, SeparatorLine::kNone, Field::kHigh, kAllRows},
    {" 最低", kValue, 0, SeparatorLine::kNone, Field::kLow, kAllRows},
    {" 量比", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kNone, Field::kVolumeRatio, kStockRows},
    {" 量比", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kUnlessCompact, Field::kVolumeRatio, kBondRows | kFundRows},
    {" 全价", kValue, rtable::kFixedTextItem, SeparatorLine::kNone, Field::kFullPrice, kBondRows},
    {" 总额", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kUnlessCompact, Field::kAmount, kStockRows},
    {" 内盘", kValue, rtable::kFallItem, SeparatorLine::kUnlessCompact, Field::kInsideVolume, kStockRows | kFundRows},
    // The fund layout has no 总额 row: its amount shows on the unlabelled
    // line beside 累计净值.
    {" ", kValue, rtable::kCurrentVolumeItem, SeparatorLine::kNone, Field::kAmount, kFundRows},
};

// Any layout other than bond or fund, kLayoutOther included, gets the stock rows.
int LayoutBit(int layout) {
    switch (layout) {
        case CDrawRStockInfo::kLayoutBond: return kBondRows;
        case CDrawRStockInfo::kLayoutFund: return kFundRows;
        default: return kStockRows;
    }
}

RTableLineDef MakeRow(const StockRow& row) {
    RTableLineDef def;
    // The label has a fixed colour, while a null value colour stands for item 0, where the text's
    // prefix decides.
    def.Set(0, row.label, row.flags, DT_RIGHT, rtable::ColourOf(rtable::kFixedTextItem),
            row.colourItem != 0 ? rtable::ColourOf(row.colourItem) : nullptr);
    // The display flag is read while the row is built, so the choice of separators is settled
    // here.
    const bool compact = GetPublicData()->TestDisplayFlags(4) != 0;
    if (row.line == SeparatorLine::kAlways || (row.line == SeparatorLine::kUnlessCompact && !compact)) {
        def.SetLine(CDrawRTable::kSeparatorStyle, 1, rtable::ColourOf(rtable::kRowLineItem),
                    rtable::ColourOf(rtable::kColumnLineItem));
    }
    return def;
}

}  // namespace

// Filters both tables by layout, joins them into one list and hands it to SetupTable as two groups
// of one column.
int CDrawRStockInfo::BuildRows(CKxView* view) {
    const int layout = LayoutBit(m_nLayout);
    std::vector<RTableLineDef> rows;
    m_rowFields.clear();
    // Both vectors grow together, so the index of a field in m_rowFields is also its row in the
    // table.
    const auto take = [&](const StockRow& row) {
        if ((row.layouts & layout) == 0) return;
        rows.push_back(MakeRow(row));
        m_rowFields.push_back(row.field);
    };
    // Left rows must come first: the first half of the list becomes group 0. In the stock layout
    // 委比 is row 0 and 委差 is row 18.
    for (const StockRow& row : kLeftRows) take(row);
    for (const StockRow& row : kRightRows) take(row);
    // The single column stretches over the room left beside the labels; its title text only serves
    // as a first width to measure.
    RTableLineDef column;
    column.Set(0, "12345", RTableLineDef::kStretch | RTableLineDef::kShown, DT_CENTER, nullptr, nullptr);
    const Setup setup = PanelSetup(1, static_cast<int>(rows.size()) / 2, 2, rtable::kTableFontItem);
    const int result = SetupTable(setup, {column}, rows, view);
    // SetupTable leaves the row count alone, and SetScrollPos limits the first row by it.
    m_nRowCount = static_cast<int>(rows.size());
    return result;
}

CString CDrawRStockInfo::ColumnSample(int) const { return "-88.88%"; }

// No layout has the same field twice, so the first match is the only one. A field the layout
// lacks, such as the turnover for funds, gives -1.
int CDrawRStockInfo::FindRow(Field field) const {
    for (std::size_t row = 0; row < m_rowFields.size(); ++row) {
        if (m_rowFields[row] == field) return static_cast<int>(row);
    }
    return -1;
}
