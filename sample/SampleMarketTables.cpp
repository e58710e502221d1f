/*
 * Turns the universe's securities into registered market tables and writes those tables, and the
 * day's data beside them, through the program's own writers. The constructor clears the process's
 * tables and calls AddMarket for each known market; AddMarket fills a table and notes in stocks_
 * where each security's record ended up. The write methods share that map, so the vectors of
 * SampleToday passed to them must run parallel to the universe's securities. WriteTables makes the
 * record files whose records WriteRecord then fills, so it comes first.
 */
#include "sample/SampleMarketTables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "comm/FixedText.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PinyinInitials.h"
#include "comm/StockFiles.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/files/MassDataStorage.h"
#include "disk/files/RecordFileFormat.h"

namespace {

struct MarketName {
    WORD key;
    const char* name;
};

// The order here is the order of registration. A security whose market key is not listed gets no
// table, and its entry in stocks_ stays null.
constexpr MarketName kMarketNames[] = {
    {0x1100, "上海证券"},   {0x1200, "深圳证券"}, {0x2100, "香港主板"}, {0x2200, "香港创业板"},
    {0x2300, "香港指数"},   {0x4200, "上海期货"}, {0x8100, "基本汇率"},
};

constexpr std::uint32_t kTableSharesPerHand = 100;

}  // namespace

// The universe is kept by reference and must outlive this object. stocks_ starts as one null per
// security, so its index is the security's index in the universe, not its position in a market.
SampleMarketTables::SampleMarketTables(const SampleUniverse& universe, int tradeDate)
    : universe_(universe), stocks_(universe.Securities().size(), nullptr) {
    DestroyAllMarketTables();
    for (const MarketName& market : kMarketNames) AddMarket(market.key, market.name, tradeDate);
}

// Works in two passes: the members are collected first because the table must have its full size
// before pointers to its records are taken.
void SampleMarketTables::AddMarket(WORD key, const char* name, int tradeDate) {
    std::vector<int> members;
    const auto& securities = universe_.Securities();
    for (std::size_t i = 0; i < securities.size(); ++i) {
        if (MarketKeyOf(securities[i].code.marketType) == key) members.push_back(static_cast<int>(i));
    }
    if (members.empty()) return;
    auto table = std::make_unique<CMarketTable>(key);
    MarketImage& image = table->marketImage;
    CopyFixedText(image.header.name, sizeof image.header.name, name);
    image.header.marketType = key;
    image.header.tradeDate = tradeDate;
    table->ResizeStocks(static_cast<WORD>(members.size()));
    for (std::size_t position = 0; position < members.size(); ++position) {
        const SampleSecurity& security = securities[members[position]];
        const SampleBoard& board = universe_.BoardOf(security);
        const int nibble = SubMarketOf(board.type);
        SubMarketRecord& record = image.subMarkets[nibble];
        // A count of zero marks the sub-market's first security, which supplies the description
        // and firstIndex. The pair of firstIndex and count describes a run, so a board's
        // securities must be adjacent: three on one board and two on the next give 0 and 3, then 3
        // and 2.
        if (record.stockCount == 0) {
            CopyFixedText(record.name, sizeof record.name, board.name);
            CopyFixedText(image.subMarketNames[nibble], kSubMarketNameLength, board.name);
            record.subMarketType = board.type;
            record.firstIndex = static_cast<std::int16_t>(position);
            record.priceUnit = static_cast<std::int16_t>(board.priceUnit);
            record.tradeMinutes = static_cast<std::int16_t>(board.TradeMinutes());
            record.volumeUnit = static_cast<std::int16_t>(board.lot);
            record.priceDecimals = static_cast<std::int16_t>(board.decimals);
            std::copy(board.periods.begin(), board.periods.end(), record.tradingPeriods);
            // The highest sub-market number in use plus one, not how many are in use: sub-markets
            // 0 and 3 alone give 4.
            image.header.subMarketCount = std::max<std::int16_t>(image.header.subMarketCount, static_cast<std::int16_t>(nibble + 1));
        }
        ++record.stockCount;
        CStockInfo* stock = table->GetStock(static_cast<int>(position));
        stock->code = security.code;
        stock->SetName(security.name);
        BuildPinyinInitials(security.name.data(), stock->initials, static_cast<int>(security.name.size()));
        // The keys are taken from the record itself, so its code, name and initials must be set
        // before this.
        table->AddStockKeys(stock->code.GetCode(), stock->GetName(), stock->GetInitialsText(), static_cast<int>(position));
        stocks_[members[position]] = stock;
    }
    // Ownership passes to the registry; tables_ and stocks_ hold plain pointers that end with the
    // registered tables.
    tables_.push_back(RegisterMarketTable(std::move(table)));
}

bool SampleMarketTables::WriteTables(const std::vector<SampleToday>& today) const {
    for (std::size_t i = 0; i < stocks_.size(); ++i) {
        if (stocks_[i] == nullptr) continue;
        // The values go into the shared records before the files are written below. An average of
        // 250000 shares becomes 2500 hands.
        stocks_[i]->referencePrice = today[i].previousClose;
        // In hands, as the volume ratio reckons with it.
        stocks_[i]->extraValue = static_cast<std::int32_t>(today[i].averageVolume / kTableSharesPerHand);
    }
    bool written = true;
    for (CMarketTable* table : tables_) {
        // The call stands left of && so that one failure is remembered without skipping the
        // remaining files.
        written = WriteStockFile(table) && written;
        written = SaveMarketCodeTable(table, FALSE) && written;
    }
    return written;
}

bool SampleMarketTables::WriteRecord(int security, const SampleToday& today) const {
    const StockCode& code = universe_.Securities()[security].code;
    const int ticks = static_cast<int>(today.ticks.size() / kTickSize);
    const int items = static_cast<int>(today.items.size() / kMinuteItemSize);
    const BOOL stored = StoreDayData(code, today.body.data(), today.head.data(), ticks > 0 ? today.ticks.data() : nullptr,
                                     ticks, items > 0 ? today.items.data() : nullptr, items);
    // A refused store counts as a failure only when there were ticks or minute items to keep; a
    // security with neither passes.
    return stored != FALSE || (ticks == 0 && items == 0);
}

bool SampleMarketTables::WriteLargeTrades(const std::vector<SampleToday>& today) const {
    using Record = std::array<char, kMassDataRecordSize>;
    const auto minuteOf = [](const Record& record) {
        std::int32_t minute = 0;
        std::memcpy(&minute, record.data(), sizeof minute);
        return minute;
    };
    bool written = true;
    for (const CMarketTable* table : tables_) {
        std::vector<Record> records;
        for (std::size_t i = 0; i < stocks_.size(); ++i) {
            // Records are gathered in universe order, market by market. The loop below takes whole
            // records only, so a shorter remainder at the end is dropped.
            if (stocks_[i] == nullptr || MarketKeyOf(stocks_[i]->code.marketType) != table->marketType) continue;
            const std::string& trades = today[i].largeTrades;
            for (std::size_t at = 0; at + kMassDataRecordSize <= trades.size(); at += kMassDataRecordSize) {
                std::memcpy(records.emplace_back().data(), trades.data() + at, kMassDataRecordSize);
            }
        }
        // Stable, so trades of the same minute keep universe order, and a security's own trades
        // their sequence. Minutes 1 and 5 of one security and 1 of the next come out as 1 (first),
        // 1 (second), 5 (first).
        std::stable_sort(records.begin(), records.end(),
                         [&](const Record& a, const Record& b) { return minuteOf(a) < minuteOf(b); });
        written = StoreMassData(table->marketType, records.data(), static_cast<int>(records.size())) && written;
    }
    return written;
}
