/*
 * Writes one security's generated series into the history files and builds its record for the
 * current day. Write saves the day bars, the weeks and months rolled from them, the minute and
 * five-minute bars, then the trend days and, dated by the last trend day, the ticks, index minutes
 * and order books. Today packs the closing quote, latest ticks, minute items and large trades as
 * raw record bytes. SampleRecords supplies the layouts and SamplePricing the steps and limits. An
 * empty series counts as written, so false means that a step failed.
 */
#include "sample/SampleSeriesFiles.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "comm/MarketType.h"
#include "comm/PacketTypes.h"
#include "disk/files/BarFiles.h"
#include "disk/files/HisDataBaseFile.h"
#include "disk/files/PeriodBuilding.h"
#include "disk/files/RecordFileFormat.h"
#include "disk/files/StockHistoryFiles.h"
#include "sample/SamplePricing.h"
#include "sample/SampleRecords.h"

namespace {

constexpr int kWeekPeriod = 7;
constexpr int kMonthPeriod = 30;
constexpr int kFiveMinutes = 5;
// The least level a user may give the large-trade lists: 4 hundred lots.
constexpr long long kLargeTradeLots = 400;

// The records' bytes, as the files keep them.
template <class T>
std::string RecordBytes(const std::vector<T>& records) {
    // Copies the structs' memory as it is, so T must be trivially copyable and its layout, padding
    // included, is what gets stored.
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T));
}

}  // namespace

bool SampleSeriesFiles::WriteBars(const StockCode& code, WORD kind, int period, const KLineArray& bars) const {
    if (bars.empty()) return true;
    BarRequestSpec spec{};
    spec.kind = kind;
    spec.period = static_cast<std::int16_t>(period);
    spec.code = code;
    return SaveAfterHoursData(&spec, bars.data(), static_cast<int>(bars.size())) != 0;
}

// Rolls bars of one kind into a longer period and saves them under savedKind. The request
// describes the source bars, not the result.
bool SampleSeriesFiles::WriteRolled(const StockCode& code, WORD kind, int period, const KLineArray& bars,
                                    WORD savedKind) const {
    if (bars.empty()) return true;
    BarRequestSpec spec{};
    spec.kind = kind;
    spec.period = static_cast<std::int16_t>(period);
    spec.code = code;
    // The rolled bars are borrowed: they are written at once and neither kept nor freed here.
    const KLineArray* rolled = BuildPeriodKLines(bars.data(), static_cast<int>(bars.size()), &spec, kRollBufferA);
    if (rolled == nullptr) return false;
    // A kind of its own already says the period, so it is saved with period 1: one-minute bars
    // rolled by 5 go out as the five-minute kind, period 1.
    return WriteBars(code, savedKind, savedKind == kind ? period : 1, *rolled);
}

// The limits are worked out around the reference passed in, so a past day needs its own previous
// close, not the series' latest one. Only the futures body shows them.
std::string SampleSeriesFiles::ClosingBody(int security, const SampleQuote& quote, std::int32_t reference) const {
    const SampleSecurity& spec = universe_.Securities()[security];
    const SampleBoard& board = universe_.BoardOf(spec);
    const SamplePricing pricing(board, spec);
    SampleRecords::Limits limits;
    limits.reference = reference;
    limits.up = pricing.Limit(reference, 1);
    limits.down = pricing.Limit(reference, -1);
    limits.lot = board.lot;
    return SampleRecords::QuoteBody(spec.kind, quote, limits);
}

bool SampleSeriesFiles::WriteTrendDays(int security, const SampleSeries& series) const {
    if (series.trendDays.empty()) return true;
    const SampleSecurity& spec = universe_.Securities()[security];
    const std::size_t count = series.trendDays.size();
    // Both vectors get their full size first, because days holds pointers into them; growing them
    // in the loop could leave those pointers dangling.
    std::vector<std::string> points(count);
    std::vector<HisTrendEntry> entries(count);
    std::vector<HisDayRecords> days;
    for (std::size_t i = 0; i < count; ++i) {
        const SampleTrendDay& day = series.trendDays[i];
        points[i] = SampleRecords::TrendPoints(spec.kind, day.points);
        // The block's snapshot is the day's last point, so a trend day must have at least one.
        entries[i].block = SampleRecords::TrendDayBlock(
            day.date, day.previousClose, ClosingBody(security, day.points.back(), day.previousClose),
            static_cast<int>(day.points.size()));
        days.push_back({points[i].data(), static_cast<int>(day.points.size()), &entries[i], day.date});
    }
    return WriteStockHistory(spec.code, kPacketTrendDay, days);
}

bool SampleSeriesFiles::WriteTicks(int security, int date, const SampleSeries& series) const {
    if (series.ticks.empty()) return true;
    const SampleSecurity& spec = universe_.Securities()[security];
    // The whole day from its first trade, so the volume before it is the default 0.
    const std::vector<TickRecord> ticks = SampleRecords::Ticks(spec.kind, series.ticks);
    return WriteStockHistory(spec.code, kPacketQuoteTicks,
                             {{ticks.data(), static_cast<int>(series.ticks.size()), nullptr, date}});
}

bool SampleSeriesFiles::WriteIndexMinutes(int security, int date, const SampleSeries& series) const {
    const SampleSecurity& spec = universe_.Securities()[security];
    // Taken before the kind is tested, so the caller must make sure there is a trend day, as Write
    // does.
    const std::vector<SampleQuote>& points = series.trendDays.back().points;
    if (spec.kind != SampleSecurity::Kind::kIndex || points.empty()) return true;
    const std::vector<IndexMinute16Record> records = SampleRecords::IndexMinuteRecords(points);
    return WriteStockHistory(spec.code, kPacketTick16Records,
                             {{records.data(), static_cast<int>(points.size()), nullptr, date}});
}

bool SampleSeriesFiles::WriteOrderBooks(int security, int date, const SampleSeries& series) const {
    const SampleSecurity& spec = universe_.Securities()[security];
    if (series.ticks.empty() || !SampleRecords::KeepsOrderBooks(spec)) return true;
    // The days before with a book at each quote kept, the last at each trade.
    std::vector<std::vector<BuySellOrderData>> books;
    // Holds pointers into the buffers of books. Each book is moved there before its address is
    // taken, and books lives until the write returns.
    std::vector<HisDayRecords> days;
    books.reserve(series.bookDays.size() + 1);
    for (const SampleTrendDay& day : series.bookDays) {
        std::vector<BuySellOrderData> book;
        for (const SampleQuote& quote : day.points) {
            // The quote is recast as a trade at its own last price and best prices, so that kept
            // quotes and real trades go through the same OrderBook.
            const SampleTick at{quote.minute, quote.last, quote.volume, quote.bids[0], quote.asks[0]};
            book.push_back(SampleRecords::OrderBook(at, quote, day.previousClose));
        }
        books.push_back(std::move(book));
        days.push_back({books.back().data(), static_cast<int>(day.points.size()), nullptr, day.date});
    }
    const std::vector<SampleQuote>& points = series.trendDays.back().points;
    std::vector<BuySellOrderData> book;
    for (const SampleTick& tick : series.ticks) {
        // Trades carry just a best bid and ask, so the deeper levels come from the minute points
        // of the same day.
        book.push_back(SampleRecords::OrderBook(tick, SampleRecords::BookOf(tick, points), series.previousClose));
    }
    books.push_back(std::move(book));
    days.push_back({books.back().data(), static_cast<int>(series.ticks.size()), nullptr, date});
    return WriteStockHistory(spec.code, kPacketBsoRecords, days);
}

// Each call stands before "&& written", so a failure is remembered but the remaining files are
// still attempted; the other way round, the first failure would skip them.
bool SampleSeriesFiles::Write(int security, const SampleSeries& series) const {
    const StockCode& code = universe_.Securities()[security].code;
    bool written = WriteBars(code, kBarKindDay, 1, series.dayBars);
    KLineArray weeks;
    KLineArray months;
    BuildWeeksAndMonths(series.dayBars.data(), static_cast<int>(series.dayBars.size()), weeks, months);
    // Weeks and months are saved under the day kind and told apart by their period.
    written = WriteBars(code, kBarKindDay, kWeekPeriod, weeks) && written;
    written = WriteBars(code, kBarKindDay, kMonthPeriod, months) && written;
    written = WriteBars(code, kBarKindMinute, 1, series.minuteBars) && written;
    written = WriteRolled(code, kBarKindMinute, kFiveMinutes, series.minuteBars, kBarKindFiveMinutes) && written;
    written = WriteTrendDays(security, series) && written;
    // The last trend day dates the three files below, and two of them read its points, so without
    // one they are skipped.
    if (!series.trendDays.empty()) {
        const int date = series.trendDays.back().date;
        written = WriteTicks(security, date, series) && written;
        written = WriteIndexMinutes(security, date, series) && written;
        written = WriteOrderBooks(security, date, series) && written;
    }
    return written;
}

SampleToday SampleSeriesFiles::Today(int security, const SampleSeries& series) const {
    const SampleSecurity& spec = universe_.Securities()[security];
    SampleToday today;
    today.previousClose = series.previousClose;
    today.averageVolume = series.averageVolume;
    if (spec.kind == SampleSecurity::Kind::kHongKong) {
        const SamplePricing pricing(universe_.BoardOf(spec), spec);
        // The step depends on the price in Hong Kong, so the ask and the bid can lie in different
        // bands and are looked up apart.
        today.head = SampleRecords::HongKongHead(series.quote, pricing.Step(series.quote.asks[0]),
                                                 pricing.Step(series.quote.bids[0]),
                                                 static_cast<std::uint32_t>(series.ticks.size()));
    } else {
        today.head = SampleRecords::QuoteHead(series.quote);
    }
    today.body = ClosingBody(security, series.quote, series.previousClose);
    // Keeps the latest kStoredTicks trades. With ten too many, first is 10 and the total of tick 9
    // is passed along, so the first Hong Kong trade kept shows its own volume and not the whole
    // day's before it.
    const std::size_t first = series.ticks.size() > kStoredTicks ? series.ticks.size() - kStoredTicks : 0;
    const std::vector<TickRecord> ticks = SampleRecords::Ticks(spec.kind, std::span(series.ticks).subspan(first),
                                                               first > 0 ? series.ticks[first - 1].totalVolume : 0);
    today.ticks = RecordBytes(ticks);
    if (!series.trendDays.empty()) today.items = SampleRecords::MinuteItems(spec.kind, series.trendDays.back().points);
    // An index's volume is its members', no trade of its own.
    if (spec.kind != SampleSecurity::Kind::kIndex) {
        // Runs over all the day's ticks, not the stored tail, since LargeTrades counts from 0. The
        // upper bound is the largest value, so no trade is too big for the list.
        const std::vector<MassDataRecord> trades =
            SampleRecords::LargeTrades(spec.code, series.ticks, kLargeTradeLots, std::numeric_limits<long long>::max());
        today.largeTrades = RecordBytes(trades);
    }
    return today;
}
