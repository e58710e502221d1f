/*
 * Fills a two-group quote table for a Hong Kong stock from the data object's quote. BuildRows
 * makes one table row per kQuoteRows entry, and UpdateValues writes the cells by the row constants
 * of the class, so both must keep the same order. HkQuoteChanged hands UpdateValues to
 * RefreshCells. The best bid and ask prices come from the quote and the other level prices are
 * worked out from the price step, while volumes and order counts are read for each level.
 */
#include "chart/right/CDrawRHKQuote.h"

#include <cmath>

#include "chart/right/RTableColours.h"
#include "chart/right/RTableText.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/MarketVocabulary.h"
#include "foundation/ValueText.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawRHKQuote, CDrawRStockInfo)

namespace {

constexpr DWORD kQuoteStyle = 0x9C00;

struct HkRow {
    const char* label;
    WORD flags;
    int colourItem;  // 0: coloured by prefix
};

// The first 17 entries make the left group, the other 17 the right one. The ten with empty labels
// are rows 18 to 27, which take the volumes and order counts, five for asks and then five for
// bids.
constexpr HkRow kQuoteRows[] = {
    {"委比", RTableLineDef::kSignedRow, 0}, {"卖⑤", RTableLineDef::kValueRow, 0}, {"卖④", RTableLineDef::kValueRow, 0}, {"卖③", RTableLineDef::kValueRow, 0}, {"卖②", RTableLineDef::kValueRow, 0},
    {"卖①", RTableLineDef::kValueRow, 0}, {"买①", RTableLineDef::kValueRow, 0}, {"买②", RTableLineDef::kValueRow, 0}, {"买③", RTableLineDef::kValueRow, 0}, {"买④", RTableLineDef::kValueRow, 0},
    {"买⑤", RTableLineDef::kValueRow, 0}, {"成交", RTableLineDef::kValueRow, 0}, {"涨跌", RTableLineDef::kChangeRow, 0}, {"幅度", RTableLineDef::kSignedRow, 0},
    {"总量", RTableLineDef::kValueRow, rtable::kTotalVolumeItem}, {"现量", RTableLineDef::kValueRow, rtable::kCurrentVolumeItem},
    {"IEP", RTableLineDef::kValueRow, rtable::kRiseItem},
    {" 委差", RTableLineDef::kSignedRow, 0}, {"", RTableLineDef::kValueRow, rtable::kCurrentVolumeItem}, {"", RTableLineDef::kValueRow, rtable::kCurrentVolumeItem},
    {"", RTableLineDef::kValueRow, rtable::kCurrentVolumeItem}, {"", RTableLineDef::kValueRow, rtable::kCurrentVolumeItem},
    {"", RTableLineDef::kValueRow, rtable::kCurrentVolumeItem}, {"", RTableLineDef::kValueRow, rtable::kCurrentVolumeItem},
    {"", RTableLineDef::kValueRow, rtable::kCurrentVolumeItem}, {"", RTableLineDef::kValueRow, rtable::kCurrentVolumeItem},
    {"", RTableLineDef::kValueRow, rtable::kCurrentVolumeItem}, {"", RTableLineDef::kValueRow, rtable::kCurrentVolumeItem},
    {" 均价", RTableLineDef::kValueRow, 0}, {" 开盘", RTableLineDef::kValueRow, 0}, {" 最高", RTableLineDef::kValueRow, 0}, {" 最低", RTableLineDef::kValueRow, 0},
    {" 量比", RTableLineDef::kValueRow, rtable::kCurrentVolumeItem}, {" IEV", RTableLineDef::kValueRow, rtable::kFallItem},
};

// The price step at a price, in price units.
std::int32_t StepAt(std::int32_t price, int unit, WORD marketType) {
    // The price is divided by the unit for the lookup and the step scaled back: 0.05 at a unit of
    // 1000 gives 50. Rounding matters because a float product just under 50 would be cut to 49 by
    // a plain cast.
    const float step = GetHKPriceSpread(static_cast<float>(price) / static_cast<float>(unit), marketType);
    return static_cast<std::int32_t>(std::lround(step * unit));
}

CString LevelText(std::int32_t volume, int orders) {
    CString text;
    // Order counts are padded to three places to keep the brackets aligned: 2000 shares in 12
    // orders give "+2000( 12)".
    text.Format("+%d(%3d)", volume, orders);
    return text;
}

}  // namespace

CDrawRHKQuote::CDrawRHKQuote() : CDrawRStockInfo(CRect(), kLayoutStock) {
    // Clears the styles left by the base constructor, so it has to run before AddStyle.
    RemoveStyle(~DWORD{0});
    AddStyle(kQuoteStyle);
}

BOOL CDrawRHKQuote::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRHKQuote)); }

int CDrawRHKQuote::BuildRows(CKxView* view) {
    std::vector<RTableLineDef> rows;
    for (const HkRow& row : kQuoteRows) {
        RTableLineDef& def = rows.emplace_back();
        def.Set(0, row.label, row.flags, DT_RIGHT, rtable::ColourOf(rtable::kFixedTextItem),
                row.colourItem != 0 ? rtable::ColourOf(row.colourItem) : nullptr);
    }
    RTableLineDef column;
    column.Set(0, "12345", RTableLineDef::kStretch | RTableLineDef::kShown, DT_CENTER, nullptr, nullptr);
    const int result = SetupTable(PanelSetup(1, kRowsPerGroup, 2, rtable::kTableFontItem), {column}, rows, view);
    m_nRowCount = static_cast<int>(rows.size());
    m_rowFields.clear();
    return result;
}

void CDrawRHKQuote::HkQuoteChanged(CKxView* view) {
    RefreshCells(view, [this] { UpdateValues(); });
}

void CDrawRHKQuote::UpdateValues() {
    const CStockInfo* stock = GetStockInfo();
    if (m_pData == nullptr || stock == nullptr || GetMainData(m_pView) == nullptr) return;
    const HkQuote& q = m_pData->GetHkQuote();
    const std::int32_t reference = stock->referencePrice;
    const int unit = GetPriceUnit(&stock->code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(stock));
    const WORD type = stock->code.marketType;
    const auto price = [&](std::int32_t value) { return FormatInteger(value, reference, unit, decimals, 0); };
    const auto set = [&](int row, const CString& text) { SetCellText(0, row, text); };

    // With 300 bid and 100 ask, (300 - 100) * 10000 / 400 is 5000, shown with a unit of 100 as
    // 50.00 percent. An empty book, which would divide by zero, and a balanced one show the empty
    // text.
    const double bids = q.BidSum();
    const double asks = q.AskSum();
    set(kOrderRatioRow, bids + asks == 0 || bids == asks
                            ? GetEmptyValueText()
                            : FormatInteger(rtable::RoundHalfAway((bids - asks) * 10000 / (bids + asks)), 0, 100, 2,
                                            kValueTextPercent));
    // The step is looked up once at each best price and used for all levels of that side. Without
    // a best price it goes unused and the level prices are set to 0.
    const std::int32_t askStep = StepAt(q.ask, unit, type);
    const std::int32_t bidStep = StepAt(q.bid, unit, type);
    for (int level = 0; level < HkQuote::kLevels; ++level) {
        // Ask rows run from the farthest level down to the best: at 50000 with a step of 50, level
        // 0 has far 4 and shows 50200, level 4 shows 50000. Bid rows start at the best, so they
        // use level itself.
        const int far = HkQuote::kLevels - 1 - level;
        set(kFirstAskRow + level, price(q.ask > 0 ? q.ask + far * askStep : 0));
        set(kFirstBidRow + level, price(q.bid > 0 ? q.bid - level * bidStep : 0));
        set(kFirstLevelRow + level, LevelText(q.askVolume[far], q.askOrders[far]));
        set(kFirstLevelRow + HkQuote::kLevels + level, LevelText(q.bidVolume[level], q.bidOrders[level]));
    }
    // Without a trade or a reference price the change is 0 and the percentage empty, not a fall of
    // 100 percent.
    const bool traded = q.last > 0 && reference > 0;
    set(kLastRow, price(q.last));
    set(kChangeRow, FormatInteger(traded ? q.last - reference : 0, 0, unit, decimals, 0));
    set(kChangePercentRow, traded ? FormatDouble((q.last - reference) * 100.0, 0, reference, 2, kValueTextPercent)
                                  : GetEmptyValueText());
    set(kVolumeRow, rtable::LotsText(q.totalVolume));
    set(kCurrentVolumeRow, FormatInteger(q.currentVolume, 0, 1, 0, rtable::kBlankSign));
    set(kIepRow, FormatInteger(q.iep, reference, unit, decimals, rtable::kBlankSign));
    set(kOrderDifferenceRow, FormatDouble(bids - asks, 0, 1, 0, 0));
    set(kAverageRow, AverageText(q, reference, unit, decimals));
    set(kAverageRow + 1, price(q.open));
    set(kAverageRow + 2, price(q.high));
    set(kAverageRow + 3, price(q.low));
    set(kVolumeRatioRow, VolumeRatioText(q, *stock));
    set(kIevRow, FormatInteger(q.iev, 0, 1, 0, rtable::kBlankSign));
}

CString CDrawRHKQuote::AverageText(const HkQuote& quote, std::int32_t reference, int unit, short decimals) {
    const std::uint32_t volume = quote.totalVolume;
    // Multiplying by the unit gives price units: an amount of 1050000 over 100000 shares at a unit
    // of 1000 is 10500, that is 10.5. No volume gives 0 and avoids the division.
    const auto average = volume == 0 ? 0 : static_cast<std::int32_t>(quote.amount * unit / volume);
    return FormatInteger(average, reference, unit, decimals, 0);
}

CString CDrawRHKQuote::VolumeRatioText(const HkQuote& quote, const CStockInfo& stock) {
    const auto average = static_cast<std::uint32_t>(stock.extraValue);
    if (average == 0) return FormatInteger(0, 0, 1, 0, rtable::kBlankSign);
    // Scales the volume so far to the whole day and sets it against the average. With 330 minutes
    // in the day, 109 elapsed, 660000 shares and an average of 10000, 660000 * 330 / (110 * 10000)
    // is 198, shown as 1.98. Adding 1 to the elapsed minutes keeps the divisor from being zero at
    // minute 0.
    const double minutes = GetTradingMinuteCount(stock.code.marketType);
    // The record's average counts hundreds of shares, as the stock table
    // and the report rows read it: the shares against it give the ratio
    // in hundredths.
    const int ratio = rtable::RoundHalfAway(static_cast<double>(quote.totalVolume) * minutes /
                                            ((quote.minutes + 1.0) * average));
    return FormatInteger(ratio, 0, 100, 2, rtable::kBlankSign);
}
