/*
 * Fills a two-column grid of titles and values for one stock. An answer with the day's figures is
 * copied whole into one held StockValueAnswer, a pushed quote changes some fields of it, and both
 * then rewrite the value rows from there. A price-limit answer goes straight to the two rows above
 * them and is not kept. Answers and pushes count only under a value panel, and whatever a packet
 * must hold is tested before the held figures change.
 */
#include "grid/CGridFinance.h"

#include <cstring>

#include "comm/CStockInfo.h"
#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/QuoteFields.h"
#include "comm/TradingMinutes.h"
#include "foundation/ValueText.h"
#include "grid/CDefRightBase.h"
#include "grid/CDefRightChartValue.h"
#include "platform/core/CTime.h"
#include "platform/net/CommEvent.h"
#include "views/PanelRequestArgs.h"
#include "chart/core/StockRequestPacket.h"

IMPLEMENT_DYNCREATE(CGridFinance, CKxGridTable)

namespace {

constexpr char kFinanceTitle[] = "财务报表";

int CurrentTradingMinute(WORD marketType) {
    // The local clock goes in as hours times 100 plus minutes, so 14:05 becomes 1405.
    const CTime now = CTime::GetCurrentTime();
    return ClockToMinuteIndex(marketType, now.GetHour() * 100 + now.GetMinute());
}

CString Printed(const char* format, double value, const char* unit) {
    CString text;
    text.Format(format, value);
    return text + unit;
}

CString PrintedInt(long long value, const char* unit) {
    CString text;
    text.Format("%lld", value);
    return text + unit;
}

}  // namespace

CGridFinance::CGridFinance() = default;

CGridFinance::~CGridFinance() = default;

void CGridFinance::OnColumnsChanged(const CString& scheme) {
    DeleteColumnItems(-1, -1);
    AddFieldColumn(kTitleField);
    AddFieldColumn(kValueField);
    CGridRightBase::OnColumnsChanged(scheme);
}

CString CGridFinance::GetTitle() const { return kFinanceTitle; }

bool CGridFinance::UnderValuePanel() const { return dynamic_cast<const CDefRightChartValue*>(GetParent()) != nullptr; }

// A parent of another type, or a panel without a stock, falls back to the page's stock. Callers
// still test the result for null.
CStockInfo* CGridFinance::PanelStock() const {
    auto* panel = dynamic_cast<const CDefRightBase*>(GetParent());
    if (panel != nullptr && panel->GetStock() != nullptr) return panel->GetStock();
    return GetCurrentStock();
}

// Created on first use, so a push can come before any answer. GetValues and PriceLine read the
// pointer itself and can meet null.
StockValueAnswer& CGridFinance::Values() {
    if (m_values == nullptr) m_values = std::make_unique<StockValueAnswer>(StockValueAnswer{});
    return *m_values;
}

std::string CGridFinance::BuildPanelRequests(PanelRequestArgs& args) {
    // Set first, so that the return without a stock also reports a length of 0.
    if (args.length != nullptr) *args.length = 0;
    CStockInfo* stock = PanelStock();
    args.stock = stock;
    if (stock == nullptr) return std::string();
    const int requestIndex = args.requestIndex != nullptr ? *args.requestIndex : 0;
    if (args.packets != nullptr) {
        args.packets->push_back(StockRequestPacket(kPacketPriceLimits, requestIndex, GetRequestKey(), stock->code, 1));
    }
    std::string packet = StockRequestPacket(kPacketDayFigures, requestIndex, GetRequestKey(), stock->code, 1);
    if (args.length != nullptr) *args.length = static_cast<WORD>(packet.size());
    return packet;
}

void CGridFinance::OnQuoteData(const PacketReader& packet, std::size_t recordsAt, int count) {
    (void)recordsAt, (void)count;
    if (!UnderValuePanel()) return;
    if (packet.Type() == kPacketDayFigures) {
        // Tested before Values() is touched: a short packet is logged and the earlier figures stay
        // whole.
        if (!packet.Holds(0, sizeof(StockValueAnswer))) return packet.LogMalformed();
        packet.Copy(0, &Values(), sizeof(StockValueAnswer));
        WriteValueRows();
    } else if (packet.Type() == kPacketPriceLimits) {
        PriceLimitRecord record{};
        if (!packet.Copy(pricelimitlayout::kRecordAt, &record, sizeof record)) return packet.LogMalformed();
        WriteLimitRows(record);
    }
}

void CGridFinance::OnPushData(const PacketReader& packet, std::size_t first, int count) {
    CStockInfo* stock = PanelStock();
    if (count <= 0 || !UnderValuePanel() || stock == nullptr) return;
    // Pushes of other stocks, and records that end before the amount does, are dropped without a
    // log line.
    if (packet.CodeAt(first) != stock->code || !packet.Holds(first, quotelayout::kAmountAt + sizeof(float))) return;
    StockValueAnswer& values = Values();
    const auto volume = packet.Get<std::uint32_t>(first + quotelayout::kVolumeAt);
    // The volume is the day's running total. A lower one leaves every figure as it was; an equal
    // one passes and still counts as a trade.
    if (volume < values.totalVolume) return;
    ++values.trades;
    values.totalVolume = volume;
    values.totalAmount = packet.Get<float>(first + quotelayout::kAmountAt);
    values.lastPrice = packet.Get<std::int32_t>(first + quotelayout::kLastAt);
    values.minute = CurrentTradingMinute(stock->code.marketType);
    WriteValueRows();
}

// Needs a stock, since unit, decimals and the reference price all come from it. The two rows lie
// above kFirstValueRow, so they and the value rows never overwrite each other.
void CGridFinance::WriteLimitRows(const PriceLimitRecord& record) {
    CStockInfo* stock = PanelStock();
    if (stock == nullptr) return;
    const int unit = GetPriceUnit(&stock->code);
    const auto decimals = static_cast<short>(GetPriceDecimals(&stock->code));
    WriteRow(0, "涨停价", FormatDoubleText(record.limitUp, stock->referencePrice, unit, decimals, 0));
    WriteRow(1, "跌停价", FormatDoubleText(record.limitDown, stock->referencePrice, unit, decimals, 0));
    RedrawVisibleCells();
}

// Reads a plain 0 until a trade is counted. After that the last price goes to the formatter in the
// place where WriteLimitRows passes the reference price.
CString CGridFinance::PriceLine(std::int32_t price) const {
    if (m_values == nullptr || m_values->trades == 0) return "0";
    CStockInfo* stock = PanelStock();
    const int unit = stock != nullptr ? GetPriceUnit(&stock->code) : 1;
    const auto decimals = static_cast<short>(stock != nullptr ? GetPriceDecimals(&stock->code) : 2);
    return FormatIntText(price, m_values->lastPrice, unit, decimals, 0);
}

void CGridFinance::WriteValueRows() {
    CStockInfo* stock = PanelStock();
    const StockValueAnswer& v = Values();
    const int unit = stock != nullptr ? GetPriceUnit(&stock->code) : 1;
    const FinanceRecord* finance = stock != nullptr ? FindFinanceRecord(&stock->code) : nullptr;
    double earnings = finance != nullptr ? GetQuoteFieldValue(finance->values, kFieldEarningsPerShare) : 0;
    // A missing figure becomes 0, which fails the test below and leaves the ratio's empty text.
    if (earnings == kMissingValue) earnings = 0;
    const double shares =
        finance != nullptr && stock != nullptr ? GetCirculatingShares(finance->values, &stock->code) : kMissingValue;
    const bool sharesKnown = shares != kMissingValue;
    int minute = v.minute;
    if (minute <= 0 && stock != nullptr) minute = CurrentTradingMinute(stock->code.marketType);
    const double volume = v.totalVolume;
    const double amount = v.totalAmount;

    CString pe = GetEmptyValueText();
    // No ratio for a loss, for zero earnings or before a last price. The ratio is multiplied by
    // the unit because the formatter is given that unit: with unit 100, price 1000 and earnings
    // 0.5, 1000 / 50 is 20 and 2000 is passed.
    if (earnings * unit > 0 && v.lastPrice != 0) {
        pe = FormatDoubleText(v.lastPrice / (earnings * unit) * unit, 0, unit, 2, kValueTextNoPlus);
    }
    // Stays 0 when the share count is unknown or next to nothing, so there is no division by zero.
    // Above 10000 shares the ratio is held times 10000, to go with the unit 10000 in its row:
    // 1000000 traded of 50000000 shares gives 200.
    double turnover = 0;
    if (sharesKnown && shares > 10000) {
        turnover = volume / (shares * 0.0001);
    } else if (sharesKnown && shares > 0.0001) {
        turnover = volume / shares;
    }
    CString circulating = GetEmptyValueText();
    if (sharesKnown) circulating = shares > 10000 ? Printed("%.2f", shares / 1000000, "亿") : Printed("%.2f", shares, "万");
    const long long trades = v.trades;
    // The minute is an index from 0, so index 29 means 30 minutes. An index of -1 would make the
    // divisor 0 and counts as one minute instead.
    const long long perMinute = minute == -1 ? 1 : minute + 1;

    // WriteRow returns the row it wrote, so adding 1 gives the next one; the order of these calls
    // is the order on screen.
    int row = kFirstValueRow;
    row = WriteRow(row, "市盈率", pe) + 1;
    row = WriteRow(row, "换手率", FormatDoubleText(turnover, 0, 10000, 2, kValueTextNoPlus | kValueTextPercent)) + 1;
    row = WriteRow(row, "流通盘", circulating) + 1;
    row = WriteRow(row, "总金额", Printed("%.2f", amount * 0.0001, "万")) + 1;
    row = WriteRow(row, "成交笔数", PrintedInt(trades, "笔")) + 1;
    // Both divisions are whole-number ones and drop the rest: a volume of 123456 in 100 trades
    // gives 1234, shown as 12. Without trades nothing is divided.
    row = WriteRow(row, "每笔均量", trades > 0 ? PrintedInt(v.totalVolume / trades / 100, "手") : CString("0手")) + 1;
    row = WriteRow(row, "每笔均额", trades > 0 ? Printed("%.2f", amount / trades * 0.0001, "万") : CString("0万")) + 1;
    row = WriteRow(row, "分钟均量", PrintedInt(v.totalVolume / perMinute / 100, "手")) + 1;
    row = WriteRow(row, "分钟均额", Printed("%.2f", amount / perMinute * 0.0001, "万")) + 1;
    const struct {
        const char* title;
        std::int32_t price;
    } prices[] = {{"10天均值", v.average10},  {"20天均值", v.average20},  {"50天均值", v.average50},
                  {"一个月最高", v.monthHigh}, {"一个月最低", v.monthLow}, {"一年最高", v.yearHigh},
                  {"一年最低", v.yearLow}};
    for (const auto& price : prices) row = WriteRow(row, price.title, PriceLine(price.price)) + 1;
    RedrawVisibleCells();
}
