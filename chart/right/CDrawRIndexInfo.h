#pragma once
// The top table of an index page and of the index panels: last value,
// change, volume and amount, buy and sell pressure and the counts of
// advancing, unchanged and declining stocks, in two groups with row
// labels. It writes its cells from the last index quote taken (its model).

#include "chart/right/CDrawRTable.h"
#include "chart/right/IndexQuoteModel.h"

class CDrawRIndexInfo : public CDrawRTable {
    DECLARE_DYNCREATE(CDrawRIndexInfo)
public:
    static constexpr int kRows = 22;

    CDrawRIndexInfo();
    explicit CDrawRIndexInfo(const RECT& rect);

    BOOL IsKindOfClass() const override;
    virtual int BuildRows(CKxView* view);
    // Takes the quote as the model and writes every cell; a previous close
    // of 0 or less is the stock record's.
    virtual void UpdateValues(const IndexQuoteModel& quote, std::int32_t previousClose);
    void OnCommData(const CommEvent* answer, CKxView* view) override;

    const IndexQuoteModel& GetQuote() const { return m_quote; }
    // " 500" for 500, " -- " for none.
    static CString CountText(int count);

private:
    bool ReadAnswerQuote(const PacketReader& packet, IndexQuoteModel* quote, std::int32_t* previousClose);

    IndexQuoteModel m_quote;
};
