#pragma once
// The order page of a Hong Kong stock: the stock's code and name, the
// best bid and ask in two header boxes, five levels of volume and order
// count on each side and a bar of bid against ask volume. It draws itself
// from the last Hong Kong quote of the panel's data object it took (none
// while quotes are delayed); its rows only give the geometry.

#include "chart/right/CDrawRTable.h"
#include "chart/right/HkQuote.h"

class CDrawRHKOrderQuote : public CDrawRTable {
    DECLARE_DYNCREATE(CDrawRHKOrderQuote)
public:
    static constexpr int kRowsPerGroup = 11;
    static constexpr int kHeaderRow = 2;
    static constexpr int kLevelRow = 4;
    static constexpr int kBarRow = 10;
    static constexpr COLORREF kHeaderStrip = 0x9C949C;

    CDrawRHKOrderQuote();

    BOOL IsKindOfClass() const override;
    virtual int BuildRows(CKxView* view);
    // No packet: the stock joins the list whose pushes the page asks for.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // The base's, then the stored quote is forgotten.
    void SetStocks(const CStockInfo* records, int count, CKxView* view) override;
    void HkQuoteChanged(CKxView* view) override;
    void Draw(CDC* dc, const RECT& clip) override;

    const HkQuote& GetHkQuote() const { return m_quote; }
    const CString& GetBidText() const { return m_bidText; }
    const CString& GetAskText() const { return m_askText; }
    // The bid side's share of the book's volume; a half without volume.
    double BidShare() const;

private:
    // Takes the quote and the bid and ask texts, unless Hong Kong quotes
    // are delayed.
    void FillOrderQuote(const HkQuote& quote);
    CRect Cell(int row) const;
    void DrawHeader(CDC* dc, int divider);
    void DrawHeaderBox(CDC* dc, CRect box, const char* side, int colourItem, const CString& price);
    void DrawLevels(CDC* dc, int firstRow, const std::int32_t* volumes, const WORD* orders);

    HkQuote m_quote;
    CString m_bidText;
    CString m_askText;
};
