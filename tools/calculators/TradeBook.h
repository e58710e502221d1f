#pragma once
// The floating-profit calculator's book: per stock the lots bought and
// sold and those taken back, the averages and net quantities, the profit
// realised after tax and the floating profit at the last price the quote
// server gave; the total and remaining capital. Kept in ".ykh" files:
//
//   f64 total capital, f64 remaining, f32 tax rate (per mille), u32 count;
//   per record: the six code characters, u16 market type, counted code and
//   name texts, f32 buy average, i32 buy quantity, f32 sell average, i32
//   sell quantity, counted date text, f32 realised, f32 floating, then the
//   buy lots, buy returns, sell lots and sell returns, each a u32 count
//   and per lot i32 quantity then f32 price.
//
// Single precision, as the figures are kept.

#include <cstdint>
#include <string>
#include <vector>

#include "comm/PacketTypes.h"
#include "comm/StockCode.h"
#include "platform/base/CString.h"

class CArchive;
class PacketReader;

struct TradeLot {
    float price = 0;
    std::int32_t quantity = 0;
};

struct TradeRecord {
    StockCode stock;
    CString code;
    CString name;
    std::vector<TradeLot> buyLots;
    std::vector<TradeLot> buyReturns;
    std::vector<TradeLot> sellLots;
    std::vector<TradeLot> sellReturns;
    float buyAverage = 0;
    std::int32_t buyQuantity = 0;
    float sellAverage = 0;
    std::int32_t sellQuantity = 0;
    float realised = 0;
    float floating = 0;
    // The day of the first buy, "year/month/day".
    CString date;
};

// The stock a trade is booked for.
struct TradeStock {
    StockCode stock;
    CString code;
    CString name;
};

enum class TradeSide { Buy = 0, Sell = 1 };

// What booking a trade did.
enum class BookOutcome {
    Booked,
    // A buy taken back for a stock without a record: nothing at all.
    Nothing,
    // A sale for a stock without a record.
    NoTradeData,
    // A sale of more than was bought.
    BuysShort,
};

class TradeBook {
public:
    // The quote request's type and sequence byte, which its answers carry.
    static constexpr std::uint16_t kQuoteType = kPacketQuotes;
    static constexpr std::uint8_t kQuoteSequence = 0x67;

    std::vector<TradeRecord> records;
    double totalCapital = 0;
    double remainingCapital = 0;
    // Per mille of both trades.
    float taxRate = 10;

    // The record of the stock's code text, or -1.
    int Find(const CString& code) const;
    // Books the lot for the stock on the side, added or taken back; a new
    // record is dated today. The booked side's quantity and average, the
    // realised profit and the remaining capital follow. A record taken
    // back to a negative quantity, or to none on both sides, is removed;
    // a new record joins only with shares bought.
    BookOutcome Book(const TradeStock& stock, TradeSide side, bool add, TradeLot lot);
    // The realised profit of the record at the index and the remaining
    // capital again (after a new tax rate).
    void Recompute(int index);
    // Takes the last prices of a complete quote answer to the book's
    // request: the records of every code get their floating profit. The
    // indexes of the records changed; none for other answers. The walk
    // ends at a record the answer does not hold whole.
    std::vector<int> TakeQuotes(const PacketReader& answer);

    float TotalRealised() const;
    float TotalFloating() const;

    // The quote request for the codes: 20-byte header (type, sequence
    // byte, count), then the codes, 8 bytes each.
    static std::string QuoteRequest(const std::vector<StockCode>& codes);

    void Save(CArchive& archive) const;
    // Throws the archive's exception for a short or damaged file; the book
    // then holds what was read.
    void Load(CArchive& archive);
    // The ".ykh" bytes of the book.
    std::string SaveBytes() const;
    // Through a temporary file; false when it cannot be written.
    bool SaveFile(const CString& path) const;
    // False for a file that is missing or no whole book, which then
    // leaves the book empty.
    bool LoadFile(const CString& path);

private:
    void UpdateRemaining();
    void Realise(TradeRecord& record) const;
};
