#pragma once
// Writes the quote-dependent cells of one report row from one quote
// record: the field list of the row's market class, each field computed
// from the record's quote part and extra part and written through the
// table. A field whose column the table lacks is skipped; a fixed text
// the market gives a field and stock replaces the computed value.
//
// Quote record parts are read bounded by their sizes: a value past the
// end of a part reads as 0.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "comm/PacketLayouts.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CStockInfo;

class GridRowWriter {
public:
    // Update flag bits of the cell writers that the futures rows exchange.
    static constexpr unsigned kPushedUpdate = 0x20;
    static constexpr unsigned kChangeMark = 0x04;
    static constexpr unsigned kVolumeChangeMark = 0x40;

    // The bytes each layout reads: the extra part and the quote parts.
    static constexpr std::size_t kExtraPartSize = sizeof(QuoteHeadValues);
    static constexpr std::size_t kStockQuoteSize = sizeof(StockQuoteBody);
    static constexpr std::size_t kIndexQuoteSize = sizeof(IndexQuoteBody);
    static constexpr std::size_t kFuturesQuoteSize = sizeof(FuturesQuoteBody);
    static constexpr std::size_t kForexQuoteSize = sizeof(ForexQuoteBody);
    static constexpr std::size_t kHKQuoteSize = sizeof(HongKongQuoteBody);

    // The table's side: one row of it, for one stock.
    class Target {
    public:
        virtual ~Target() = default;
        // The column of the field, -1 when the table has none; fixedText
        // gets the market's text for the field and stock, empty for none.
        virtual int FindFieldColumn(WORD fieldId, CString& fixedText) = 0;
        virtual void WriteText(int column, const CString& text, unsigned flags) = 0;
        // FormatIntText (value, reference, divisor, decimals).
        virtual void WriteNumber(int column, int value, int reference, int divisor, short decimals,
                                 unsigned flags) = 0;
        // FormatDoubleText of the float.
        virtual void WriteValue(int column, float value, int reference, int divisor, short decimals,
                                unsigned flags) = 0;
    };

    // The row's numbers: the stock's price unit and decimals, the price
    // prices are signed against, the writers' update flags and whether a
    // highlight style is given.
    struct Row {
        const CStockInfo& stock;
        int priceUnit;
        short priceDecimals;
        int reference;
        unsigned flags;
        bool styled;
    };

    GridRowWriter(Target& target, const Row& row);

    void WriteStockRow(std::span<const BYTE> quote, std::span<const BYTE> extra);
    void WriteIndexRow(std::span<const BYTE> quote, std::span<const BYTE> extra);
    // Futures and foreign markets; the previous settlement, when positive,
    // replaces the reference.
    void WriteFuturesRow(std::span<const BYTE> quote, std::span<const BYTE> extra);
    void WriteForexRow(std::span<const BYTE> quote, std::span<const BYTE> extra);
    // Also stores the stock's Hong Kong static value.
    void WriteHKRow(std::span<const BYTE> quote, std::span<const BYTE> extra);

    // The texts of the day-count and position-increase columns of an
    // answer 0x0509 record (kind 100 or 101, the record from its code on);
    // fields not written are left out.
    static std::vector<std::pair<WORD, CString>> RecordTexts(int kind, std::span<const BYTE> record);

    // A 32-bit value of a record part; 0 past its end.
    static std::int32_t ReadInt(std::span<const BYTE> part, std::size_t offset);
    static float ReadFloat(std::span<const BYTE> part, std::size_t offset);

private:
    // What one cell gets, unless the market's fixed text replaces it.
    struct Cell {
        enum Kind { kNone, kText, kNumber, kValue } kind = kNone;
        CString text;
        int value = 0;
        float floatValue = 0;
        int reference = 0;
        int divisor = 1;
        short decimals = 0;
    };

    // Writes the cell into the field's column; false without the column.
    bool Put(WORD fieldId, const Cell& cell);
    // The first field that has a column gets the cell.
    void PutEither(WORD fieldId, WORD otherFieldId, const Cell& cell);
    void PutEmpty(std::initializer_list<WORD> fieldIds);
    // Writes with bit 0x40 in place of 0x04 while a pushed, styled update
    // writes the field.
    void PutExchanged(WORD fieldId, const Cell& cell);

    static Cell Number(long long value, int reference, int divisor, short decimals);
    // FormatDoubleText of the float against 0.
    static Cell FloatValue(float value, int divisor, short decimals);
    static Cell Text(const char* text);
    static Cell Empty() { return Number(0, 0, 1, 0); }
    Cell Price(int price) const;
    // Volumes divided by the trading unit, else by the default.
    static Cell Volume(long long volume, int tradingUnit, int fallback);
    Cell Direction(int last) const;
    Cell Reciprocal(int last, short decimals) const;
    Cell Change(int last) const;
    // Empty when the reference is not positive.
    Cell ChangeIfReferenced(int last) const;
    // In two decimals, whatever the prices show.
    Cell ChangePercent(int last) const;
    Cell Amplitude(int high, int low) const;
    Cell VolumeRatio(std::uint32_t volume, std::span<const BYTE> extra) const;
    Cell AveragePrice(float amount, std::uint32_t volume) const;
    static Cell OrderRatio(long long bids, long long asks);
    Cell Turnover(std::uint32_t volume) const;
    Cell PriceEarnings(int last) const;

    Target& m_target;
    Row m_row;
};
