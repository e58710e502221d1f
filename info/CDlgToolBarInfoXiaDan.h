#pragma once
// The order bar (bar 4103 of the main frame): a docking bar at the bottom
// hosting the window of the business container library, where orders are
// entered. The bar bridges that window and the quote system through
// "VORMTEK": the business window asks for stock lists, the code finder, a
// stock's trend page and the grade upgrade; the bar asks the servers for
// the stocks' quotes and hands answers, pushes and dropped stocks back.
// Without the library the bar stays empty and still answers.
//
// A record sent to the business window is a 32-bit kind, a 32-bit record
// count and the records (wParam its size); it lives for the send only.

#include <cstdint>
#include <string>

#include "comm/PacketLayouts.h"
#include "frame/CodeListRequestApi.h"
#include "info/CExtControlBarZel.h"
#include "platform/base/Handle.h"

class CFrameWnd;
class PacketReader;

class CDlgToolBarInfoXiaDan : public CExtControlBarZel {
    DECLARE_DYNAMIC(CDlgToolBarInfoXiaDan)
public:
    static constexpr UINT kBarId = 4103;
    // Bar style: visible child, bottom aligned, top border, tooltips,
    // fly-by, hide in place, dynamic size; docked at the top or bottom.
    static constexpr DWORD kBarStyle = 0x5000823C;
    static constexpr DWORD kDockingSides = 0xA000;
    static constexpr CSize kDefaultDockedSize{200, 254};

    // Kinds of the records sent to the business window.
    enum Kind : std::int32_t {
        kDroppedStock = 1,
        kPushedQuotes = 2,
        kDepthRecords = 3,
        kStockRecords = 5,
        kPriceLimitRecords = 8,
        kDragBlock = 16,
    };
    // Operations of the business window's records.
    enum Operation : std::int32_t {
        kOpenCodeFinder = 1,
        kFirstStockList = 2,
        kSecondStockList = 4,
        kShowTrendPage = 17,
        kUpgradeGrade = 38,
    };
    // The head of a record sent to the business window or got from it (a
    // window's record, no packet): the kind or operation, the record count.
    struct BusinessRecordHead {
        std::int32_t kind;
        std::int32_t count;
    };
    // The business window's code finder and trend page operations: the
    // stock, then the point the finder opens at (a trend page's record may
    // end after the code).
    struct BusinessStockOperation {
        BusinessRecordHead head;
        StockCode stock;
        std::int32_t x;
        std::int32_t y;
    };
    static_assert(sizeof(BusinessRecordHead) == 8 && sizeof(BusinessStockOperation) == 24);
    // The business window's stock record; the quote, depth and price
    // limit records it takes as the answers carry them.
    static constexpr std::size_t kStockRecordSize = 52;  // not a packet
    static constexpr std::size_t kQuoteRecordSize = sizeof(QuoteRecordHead) + sizeof(StockQuoteBody);
    static constexpr std::size_t kDepthRecordSize = sizeof(DepthRecord);
    static constexpr std::size_t kPriceLimitRecordSize = sizeof(PriceLimitRecord);
    // The drag source's special block: 61 bytes sent as kind 16.
    static constexpr WPARAM kDragBlockCode = 3344;
    static constexpr std::size_t kDragBlockSize = 61;  // not a packet
    // The market whose stocks also want the code-list request 0x0209.
    static constexpr WORD kDepthMarket = 0x4501;

    CDlgToolBarInfoXiaDan();
    ~CDlgToolBarInfoXiaDan() override;

    // The bar made on the frame, docked at the bottom; null when its
    // window cannot be made.
    static CDlgToolBarInfoXiaDan* CreateOnFrame(CFrameWnd* frame);
    // The main frame's order bar, null while it has none.
    static CDlgToolBarInfoXiaDan* MainFrameBar();
    // The stocks of the main frame's order bar (FrameServices): its first
    // list while the bar shows, else none.
    static StockRecordList ShownStocks();

    HWND BusinessWindow() const { return m_businessWindow; }
    const StockRecordList& FirstList() const { return m_firstList; }
    const StockRecordList& SecondList() const { return m_secondList; }
    int RequestIndex() const { return m_requestIndex; }

protected:
    int OnCreateHook(LPCREATESTRUCT lpCreateStruct) override;
    void OnLayoutHook() override;

    void OnDestroy();
    // Pushed quotes and depth, and the answers of the bar's own requests.
    int OnAnswer(const PacketReader& answer);
    LRESULT OnBusinessRecord(WPARAM wParam, LPARAM lParam);
    LRESULT OnDragData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Sends the business window kind and count and the records (count of
    // recordSize bytes from records).
    void SendRecords(std::int32_t kind, const BYTE* records, std::int32_t count, std::size_t recordSize);
    // The count's records from offset 20 of the packet, as many as it
    // holds; nothing for a count below 1.
    void ForwardRecords(std::int32_t kind, const PacketReader& packet, std::int64_t count, std::size_t recordSize);
    void SendStockRecords(std::int32_t kind, const StockRecordList& stocks);
    // Whether an answer carries the bar's key and latest request index.
    bool IsOwnAnswer(const PacketReader& packet) const;

    void OpenCodeFinder(const BYTE* record);
    // Fills the list with the stocks of the record's codes (size: the
    // record's size, 0 when not given), tells the business window and asks
    // for their quotes.
    void TakeStockList(StockRecordList& list, const BYTE* record, WPARAM size);
    // A 20-byte header of the type with the bar's key, then the codes.
    std::string CodesRequest(WORD type, const StockRecordList& stocks) const;
    // The stocks' quotes, their price limits, the main data object's
    // further requests and, with a stock of 0x4501, the code list 0x0209.
    void RequestQuotes(const StockRecordList& stocks);
    void ShowTrendPage(const BYTE* record);
    LRESULT DropStock(WPARAM wParam, LPARAM lParam);

    int m_requestIndex = 0;
    StockRecordList m_firstList;
    StockRecordList m_secondList;
    std::int32_t m_lastOperation = 0;
    HWND m_businessWindow;
};
