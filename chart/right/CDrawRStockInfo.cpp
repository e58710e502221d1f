/*
 * Turns the panel's current stock quote into the texts of a one-column table. A changed quote
 * arrives at StockQuoteChanged, which runs UpdateValues; that walks m_rowFields, whose order is
 * the row order, and asks FieldText for each cell. The helpers for lot, previous close, turnover,
 * average and volume ratio supply fallbacks, so that a missing figure becomes a blank or a
 * substitute instead of a division by zero.
 */
#include "chart/right/CDrawRStockInfo.h"

#include <algorithm>
#include <cmath>

#include "chart/core/CKxView.h"
#include "chart/right/RTableText.h"
#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "comm/QuoteFields.h"
#include "foundation/CPublicData.h"
#include "foundation/ValueText.h"

IMPLEMENT_DYNCREATE(CDrawRStockInfo, CDrawRTable)

namespace {

// The class is the top hexadecimal digit: 0x1103 belongs to it, 0x2103 does not.
bool IsShareClass(WORD type) { return (type & 0xF000) == 0x1000; }

}  // namespace

CDrawRStockInfo::CDrawRStockInfo() : CDrawRStockInfo(CRect(), kLayoutStock) {}

CDrawRStockInfo::CDrawRStockInfo(const RECT& rect, int layout) : CDrawRTable(rect), m_nLayout(layout) {
    RemoveStyle(kStyleBorderLeft | kStyleBorderRight);
    AddStyle(kStyleRowLabels | kStyleFixedRows | kStyleBorderBottom | kStyleBorderTop);
    // Takes back the borders just added unless the display flag asks for them.
    if (GetPublicData()->TestDisplayFlags(1) == 0) RemoveStyle(kStyleBorderTop | kStyleBorderBottom);
    if (GetPublicData()->TestDisplayFlags(4) != 0) AddStyle(kStyleNoView);
    SetTitle("[个股-右小图基本信息]");
}

BOOL CDrawRStockInfo::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRStockInfo)); }

int CDrawRStockInfo::Lot(const CStockInfo& stock) const {
    const int lot = GetLotSize(&stock.code, GetQuote().lotArgument);
    // The result serves as a divisor throughout, so an unknown lot counts as 100.
    return lot > 0 ? lot : 100;
}

int CDrawRStockInfo::VolumeLot(const CStockInfo& stock) const {
    const WORD type = stock.code.marketType;
    // The two tests together match type 0x110A alone, whose order-book volumes are divided by 100
    // whatever its lot is. Traded volumes use Lot instead.
    return (type & 0xFFF0) == 0x1100 && (type & 0xF) == 0xA ? 100 : Lot(stock);
}

const StockQuoteModel& CDrawRStockInfo::GetQuote() const {
    // Static because a reference is returned; without a data object the fields of a default quote
    // are shown.
    static const StockQuoteModel empty;
    return m_pData != nullptr ? m_pData->GetStockQuote() : empty;
}

std::int32_t CDrawRStockInfo::PreviousClose(const CStockInfo& stock) const {
    const std::int32_t close = m_pData != nullptr ? m_pData->GetPreviousClose() : 0;
    // The data object's close takes precedence; below 1 it counts as not given and the stock
    // record's reference price is used.
    return close >= 1 ? close : stock.referencePrice;
}

void CDrawRStockInfo::StockQuoteChanged(CKxView* view) {
    // The call is virtual, so a derived table fills its own cells here.
    RefreshCells(view, [this] { UpdateValues(); });
}

void CDrawRStockInfo::UpdateValues() {
    const CStockInfo* stock = GetStockInfo();
    // Without a stock or main data the cells keep their former texts.
    if (stock == nullptr || GetMainData(m_pView) == nullptr) return;
    const std::int32_t previousClose = PreviousClose(*stock);
    for (std::size_t row = 0; row < m_rowFields.size(); ++row) {
        SetCellText(0, static_cast<int>(row), FieldText(m_rowFields[row], *stock, previousClose));
    }
}

CString CDrawRStockInfo::FieldText(Field field, const CStockInfo& stock, std::int32_t previousClose) const {
    const StockQuoteModel& q = GetQuote();
    const int unit = GetPriceUnit(&stock.code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(&stock));
    const auto price = [&](std::int32_t value) { return FormatInteger(value, previousClose, unit, decimals, 0); };
    const auto volume = [&](std::uint32_t shares) { return FormatUnsigned(shares, 0, VolumeLot(stock), 0, rtable::kBlankSign); };
    // Both prices must be given for a change to have a meaning; this also keeps the divisor of the
    // percentage above zero.
    const bool traded = q.last >= 1 && previousClose >= 1;
    const int lot = Lot(stock);
    switch (field) {
        case Field::kOrderRatio: {
            const double bids = q.BidSum();
            const double asks = q.AskSum();
            // Also keeps the divisor below from being 0. Bids of 300 against asks of 100 give 200
            // * 10000 / 400 = 5000, shown over 100 as 50.00.
            if (bids + asks == 0 || bids == asks) return GetEmptyValueText();
            return FormatInteger(rtable::RoundHalfAway((bids - asks) * 10000 / (bids + asks)), 0, 100, 2,
                                 kValueTextPercent);
        }
        case Field::kAsk5: case Field::kAsk4: case Field::kAsk3: case Field::kAsk2: case Field::kAsk1:
            // The ask fields run from 5 down to 1 while the array starts at the best price, so
            // kAsk1 reads index 0 and kAsk5 index 4. The enumerators must stay consecutive for
            // this.
            return price(q.askPrice[static_cast<int>(Field::kAsk1) - static_cast<int>(field)]);
        case Field::kBid1: case Field::kBid2: case Field::kBid3: case Field::kBid4: case Field::kBid5:
            return price(q.bidPrice[static_cast<int>(field) - static_cast<int>(Field::kBid1)]);
        case Field::kLast: return price(q.last);
        case Field::kChange:
            return traded ? FormatInteger(q.last - previousClose, 0, unit, decimals, 0) : GetEmptyValueText();
        case Field::kChangePercent:
            // A last price of 1050 against 1000 gives 50 * 100 / 1000 = 5 percent.
            return traded ? FormatDouble((q.last - previousClose) * 100.0 / previousClose, 0, 1, 2, kValueTextPercent)
                          : GetEmptyValueText();
        // The division drops a part lot: 12345 at a lot of 100 counts as 123.
        case Field::kTotalVolume: return rtable::LotsText(q.totalVolume / lot);
        case Field::kTurnover: return TurnoverText(stock);
        case Field::kCurrentVolume: return FormatUnsigned(q.currentVolume / lot, 0, 1, 0, rtable::kBlankSign);
        case Field::kOutsideVolume: return rtable::LotsText(q.outsideVolume / lot);
        case Field::kInsideVolume: return rtable::LotsText(q.insideVolume / lot);
        case Field::kNetValue: return FormatInteger(q.netValue, 0, 10000, 2, rtable::kBlankSign);
        // The same quote field as the net value, at another scale: 12345 is 123.45 here and 1.23
        // there.
        case Field::kInterest: return FormatInteger(q.netValue, 0, 100, 2, rtable::kBlankSign);
        // This row reads the quote's trades field, scaled by 10000.
        case Field::kAccumulatedNetValue: return FormatUnsigned(q.trades, 0, 10000, 2, rtable::kBlankSign);
        case Field::kOrderDifference: {
            // Converted before subtracting, so that a larger ask sum gives a negative difference.
            const double difference = static_cast<double>(q.BidSum()) - q.AskSum();
            return FormatDouble(difference / VolumeLot(stock), 0, 1, 0, 0);
        }
        case Field::kAskVolume5: case Field::kAskVolume4: case Field::kAskVolume3: case Field::kAskVolume2:
        case Field::kAskVolume1:
            return volume(q.askVolume[static_cast<int>(Field::kAskVolume1) - static_cast<int>(field)]);
        case Field::kBidVolume1: case Field::kBidVolume2: case Field::kBidVolume3: case Field::kBidVolume4:
        case Field::kBidVolume5:
            return volume(q.bidVolume[static_cast<int>(field) - static_cast<int>(Field::kBidVolume1)]);
        case Field::kAverage: return AverageText(stock, previousClose);
        case Field::kOpen: return price(q.open);
        case Field::kHigh: return price(q.high);
        case Field::kLow: return price(q.low);
        case Field::kVolumeRatio: return VolumeRatioText(stock);
        case Field::kFullPrice:
            // The interest is in hundredths and is brought to thousandths: 123, shown as 1.23,
            // adds 1230, which is 1.23 at a price unit of 1000.
            return q.last != 0 ? FormatInteger(q.last + q.netValue * 10, 0, unit, decimals, 0) : GetEmptyValueText();
        case Field::kAmount: {
            const CString scaled = rtable::ScaledText(q.amount, 1e8, 1e4, 0);
            // Used when the scaled text comes back empty; the factor and the divisor of 100 cancel
            // out.
            return !scaled.IsEmpty() ? scaled : FormatDouble(q.amount * 100.0, previousClose, 100, 0, 0);
        }
    }
    return GetEmptyValueText();
}

CString CDrawRStockInfo::TurnoverText(const CStockInfo& stock) const {
    const FinanceRecord* record = FindFinanceRecord(&stock.code);
    if (record == nullptr) return GetEmptyValueText();
    const double shares = GetCirculatingShares(record->values, &stock.code);
    double turnover = 0;
    // A missing or zero share count leaves the turnover at 0 instead of dividing by it.
    if (shares != kMissingValue && shares != 0) {
        const double lots = static_cast<double>(GetQuote().totalVolume) / Lot(stock);
        turnover = shares > 10000 ? lots / (shares * 0.0001) : lots / shares;
    }
    return FormatDouble(turnover, 0, 100, 2, kValueTextPercent | rtable::kBlankSign);
}

CString CDrawRStockInfo::AverageText(const CStockInfo& stock, std::int32_t previousClose) const {
    const StockQuoteModel& quote = GetQuote();
    // The volume is the divisor of the average.
    if (quote.totalVolume == 0) return GetEmptyValueText();
    const int unit = GetPriceUnit(&stock.code);
    const double shares = static_cast<double>(quote.totalVolume) * 100 / Lot(stock);
    // An amount of 1050000 for a volume of 100000 at a lot of 100 and a unit of 1000 gives 10500,
    // that is 10.50. At a lot of 10 the share count is ten times the volume, so the average is a
    // tenth.
    auto average = static_cast<std::int32_t>(quote.amount * unit / shares);
    const WORD type = stock.code.marketType;
    // Share types ending in 3 need ten times the computed figure to match their price scale.
    if (IsShareClass(type) && (type & 0xF) == 3) average *= 10;
    return FormatInteger(average, previousClose, unit, static_cast<short>(GetRecordPriceDecimals(&stock)), 0);
}

CString CDrawRStockInfo::VolumeRatioText(const CStockInfo& stock) const {
    const auto average = static_cast<std::uint32_t>(stock.extraValue);
    // The average is part of the divisor below; 0 means there is nothing to compare with.
    if (average == 0) return GetEmptyValueText();
    const double minutes = GetTradingMinuteCount(stock.code.marketType);
    const StockQuoteModel& quote = GetQuote();
    // Compares the volume so far with the average for the same number of minutes. With 240 minutes
    // a day, index 59, a volume of 300000 and an average of 10000 it is 300000 * 240 / (60 *
    // 10000) = 120, shown as 1.20. The index counts from 0, so adding 1 also keeps the first
    // minute from dividing by zero.
    const int ratio = rtable::RoundHalfAway(quote.totalVolume * minutes / ((quote.minuteIndex + 1.0) * average));
    return FormatInteger(ratio, 0, 100, 2, rtable::kBlankSign);
}
