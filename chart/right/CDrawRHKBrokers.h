#pragma once
// The broker queue of one side of a Hong Kong stock's order book: the
// brokers queued at the best price and at each further price step,
// grouped by step under headers such as "` -1s", shown as broker codes or
// as Chinese or English broker names and paged. A press on a broker shows
// its names and codes in a tip until the button comes up; a double click
// on a known broker code opens the broker.

#include "chart/right/CDrawRHKPageTable.h"

class CDrawRHKBrokers : public CDrawRHKPageTable {
    DECLARE_DYNCREATE(CDrawRHKBrokers)
public:
    static constexpr int kBidSide = 1;
    static constexpr int kAskSide = 0;
    // Name modes.
    static constexpr int kCodes = 0;
    static constexpr int kChineseNames = 1;
    static constexpr int kEnglishNames = 2;
    static constexpr COLORREF kHeaderBack = 0xFFCECE;
    // What a double click hands the main window with "Compile Drag Data".
    static constexpr WPARAM kOpenBrokerCode = 0x100D;

    CDrawRHKBrokers() : CDrawRHKBrokers(kBidSide) {}
    explicit CDrawRHKBrokers(int side);

    BOOL IsKindOfClass() const override;
    virtual int BuildRows(CKxView* view, int nameMode);
    // The 28-byte broker-queue request (0x0A05) of the stock.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // The base's, then no entries.
    void SetStocks(const CStockInfo* records, int count, CKxView* view) override;
    // The entries of the data object's queue on the table's side (none
    // while the table shows another stock), so that a switch of side or
    // language needs no request.
    void BuildList();
    void BrokerQueueChanged(CKxView* view) override;
    // A quote answer repaints a shown table as it shows its page.
    void HkQuoteChanged(CKxView* view) override;
    void Draw(CDC* dc, const RECT& clip) override;
    // The broker tip on a broker's cell.
    int OnLButtonDown(UINT flags, int x, int y) override;
    // Hides the tip. 1.
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;

    void SetNameMode(int nameMode) { m_nNameMode = static_cast<std::int16_t>(nameMode); }
    int GetNameMode() const { return m_nNameMode; }
    int GetSide() const { return m_nSide; }
    // The rows of entries in a column of every broker table: 10 with the
    // tall display style, else 7.
    static int RowsPerColumn();
    // The tip's text of the broker a cell's text names, or empty when the
    // text names none (empty, short, the placeholder or a group header).
    static CString BrokerTipText(const CString& cellText);

private:
    // The broker code or name the cell's text shows; empty when it is no
    // broker entry.
    static CString BrokerText(const CString& cellText);
    CString EntryName(const char* code) const;

    int m_nSide = kBidSide;
    std::int16_t m_nNameMode = kCodes;
};
