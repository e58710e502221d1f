#pragma once
// What the futures quote table and the futures position table share: the
// answers that carry the quote of their contract (pushes, the quote
// answer with a 96-byte body, the day's minutes, the quote with ticks and,
// in the history window, the past day's minutes) read into one futures
// quote, which the subclass writes into its rows.

#include "chart/right/CDrawRTable.h"
#include "chart/right/FuturesQuoteModel.h"

class PacketReader;

class CDrawRFuturesTable : public CDrawRTable {
    DECLARE_DYNAMIC(CDrawRFuturesTable)
public:
    // A complete, current answer for the shown contract fills the rows.
    void OnCommData(const CommEvent* answer, CKxView* view) override;
    // Writes the rows from the quote.
    virtual void FillQuote(FuturesQuoteModel quote) = 0;

protected:
    explicit CDrawRFuturesTable(const RECT& rect) : CDrawRTable(rect) {}
    // Answers other than quotes the table takes (true when it took one).
    virtual bool TakeOtherAnswer(const PacketReader& packet) {
        (void)packet;
        return false;
    }
    // The quote of the answer; false when it carries none for this table.
    bool ReadQuote(const PacketReader& packet, FuturesQuoteModel* quote);
    // Volumes in lots, with a blank sign.
    CString LotsText(std::uint32_t volume, int lot) const;
};
