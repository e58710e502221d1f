#pragma once
// The data of the right-hand panel that its tables draw: the quote of the
// panel's stock as the last answer or push gave it, with the previous
// close it goes with; for an index its index quote instead, for a
// futures or foreign-market contract its futures quote and book depth,
// for a Hong Kong stock its Hong Kong quote, statistics and broker queue;
// for any the high-low statistics, the status word of the name line, the
// trades the tick lists take and the price levels. The panel owns it and
// hands it each answer once; it tells the tables given it what changed. A
// table keeps a pointer to the object, never into it.

#include <array>
#include <cstdint>
#include <vector>

#include "chart/right/FuturesQuoteModel.h"
#include "chart/right/HkQuote.h"
#include "chart/right/HighLowStatistics.h"
#include "chart/right/HkStatistics.h"
#include "chart/right/IndexQuoteModel.h"
#include "chart/right/PanelTicks.h"
#include "chart/right/PriceLevels.h"
#include "chart/right/StockQuoteModel.h"
#include "comm/StockCode.h"

class CKxView;
class CStockInfo;
class PacketReader;

class RightPanelData {
public:
    // A table drawing from the object; it hears of each part that
    // changed, view being the answer's (null: the table's own).
    class Client {
    public:
        // The stock quote or its previous close.
        virtual void StockQuoteChanged(CKxView* view) { (void)view; }
        // The index quote or its previous close.
        virtual void IndexQuoteChanged(CKxView* view) { (void)view; }
        virtual void FuturesQuoteChanged(CKxView* view) { (void)view; }
        // Levels 2-5 of the contract's book.
        virtual void FuturesDepthChanged(CKxView* view) { (void)view; }
        virtual void HkQuoteChanged(CKxView* view) { (void)view; }
        virtual void HkStatisticsChanged(CKxView* view) { (void)view; }
        virtual void HighLowChanged(CKxView* view) { (void)view; }
        // The status word changed, or an answer after which the name line
        // is drawn again came.
        virtual void StatusChanged(CKxView* view) { (void)view; }
        // GetTicks holds the trades of the answer just read.
        virtual void TicksChanged(CKxView* view) { (void)view; }
        virtual void PriceLevelsChanged(CKxView* view) { (void)view; }
        virtual void BrokerQueueChanged(CKxView* view) { (void)view; }
        // The object goes: the client forgets it.
        virtual void PanelDataGone() = 0;

    protected:
        ~Client() = default;
    };

    // A broker queued on a side (1 bid, 0 ask) at a price step from the
    // best price.
    struct BrokerEntry {
        std::array<char, 4> code{};
        std::int16_t side = 0;
        std::int16_t step = 0;
    };

    RightPanelData() = default;
    ~RightPanelData();
    RightPanelData(const RightPanelData&) = delete;
    RightPanelData& operator=(const RightPanelData&) = delete;

    // Whether the page's intraday region shows a day other than the date.
    static bool ShowsOtherDate(CKxView* view, std::int32_t date);
    // The previous close of the day the page shows, kept for the whole
    // program by the tables that read past days.
    static std::int32_t& ShownDayPreviousClose();

    void AddClient(Client* client);
    void RemoveClient(Client* client);

    // The stock whose answers are read (null: none); the quote starts
    // empty.
    void SetStock(const CStockInfo* stock);
    bool HasStock() const { return m_hasStock; }
    const StockCode& GetStockCode() const { return m_code; }
    // A history window's panel takes past days and no pushes.
    void SetHistory(bool history) { m_history = history; }
    bool IsHistory() const { return m_history; }

    // Reads the whole answer of the latest request its panel hands on,
    // one of the stock (a push, 0x0201, 0x0301, 0x0305,
    // 0x0304 or 0x0309; for an index a push, 0x0201, 0x0304, 0x0309 or
    // an index answer; for a contract a push, 0x0201, 0x0301, 0x0305, the
    // past day's 0x0304 or 0x0309 and the depth answers (not in history);
    // for a Hong Kong stock a push, 0x0201, 0x0301,
    // 0x0305, 0x0609 or its broker queue 0x0A05; for any the high-low
    // statistics 0x060A, the status word, tick lists and pushes and the
    // price levels) into its parts and tells the clients.
    void OnAnswer(const PacketReader& answer, CKxView* view);
    // The quote and its previous close (below 1: the stock record's)
    // become the object's, and the clients are told.
    void SetStockQuote(const StockQuoteModel& quote, std::int32_t previousClose, CKxView* view);
    const StockQuoteModel& GetStockQuote() const { return m_quote; }
    std::int32_t GetPreviousClose() const { return m_previousClose; }
    // The same for an index.
    void SetIndexQuote(const IndexQuoteModel& quote, std::int32_t previousClose, CKxView* view);
    const IndexQuoteModel& GetIndexQuote() const { return m_indexQuote; }
    void SetFuturesQuote(const FuturesQuoteModel& quote, CKxView* view);
    const FuturesQuoteModel& GetFuturesQuote() const { return m_futuresQuote; }
    void SetFuturesDepth(const FuturesQuoteModel::Depth& depth, CKxView* view);
    const FuturesQuoteModel::Depth& GetFuturesDepth() const { return m_futuresDepth; }
    void SetHkQuote(const HkQuote& quote, CKxView* view);
    const HkQuote& GetHkQuote() const { return m_hkQuote; }
    void SetHkStatistics(const HkStatistics& statistics, CKxView* view);
    const HkStatistics& GetHkStatistics() const { return m_hkStatistics; }
    void SetHighLow(const HighLowStatistics& statistics, CKxView* view);
    const HighLowStatistics& GetHighLow() const { return m_highLow; }
    std::uint32_t GetStatus() const { return m_status; }
    const PanelTicks& GetTicks() const { return m_ticks; }
    // The levels are built only once a client keeps them.
    void KeepPriceLevels() { m_keepLevels = true; }
    // A history window's chart empties them before it asks for the day.
    void ClearPriceLevels() { m_levels.Clear(); }
    // Adds the trades to the levels and tells the clients.
    void TakePriceTicks(const std::vector<TickRecord>& ticks, bool fresh, CKxView* view);
    const PriceLevels& GetPriceLevels() const { return m_levels; }
    // The most items a broker queue answer holds.
    static constexpr int kMostQueueItems = 80;
    // The stock's broker queue, both sides, in the answer's order (empty
    // while none or a count outside 1-kMostQueueItems came).
    const std::vector<BrokerEntry>& GetBrokerQueue() const { return m_brokerQueue; }

private:
    // Tells every client that a part changed.
    void Tell(void (Client::*changed)(CKxView*), CKxView* view);
    // The quote of an answer other than a push; false when it carries
    // none the panel takes.
    bool ReadAnswerQuote(const PacketReader& packet, CKxView* view, StockQuoteModel* quote,
                         std::int32_t* previousClose) const;

    // The index quote of an answer other than a push.
    bool ReadIndexAnswer(const PacketReader& packet, CKxView* view, IndexQuoteModel* quote,
                         std::int32_t* previousClose) const;
    // A contract's quote or depth answer.
    void ReadFuturesAnswer(const PacketReader& packet, CKxView* view);
    bool ReadFuturesQuote(const PacketReader& packet, CKxView* view, FuturesQuoteModel* quote) const;
    bool ReadFuturesDepth(const PacketReader& packet, FuturesQuoteModel::Depth* depth) const;
    // A Hong Kong quote or statistics answer.
    void ReadHongKongAnswer(const PacketReader& packet, CKxView* view);
    // The quote parts of the stock's market.
    void ReadQuote(const PacketReader& packet, CKxView* view);
    // The name line's status word; whether the line is drawn again.
    bool ReadStatus(const PacketReader& packet, CKxView* view);
    bool UpdateStatus(std::uint32_t status);
    void ReadPriceLevels(const PacketReader& packet, CKxView* view);
    void ReadBrokerQueue(const PacketReader& packet, CKxView* view);

    std::vector<Client*> m_clients;
    StockCode m_code;
    bool m_hasStock = false;
    bool m_history = false;
    bool m_index = false;
    bool m_futures = false;
    StockQuoteModel m_quote;
    std::int32_t m_previousClose = 0;
    IndexQuoteModel m_indexQuote;
    FuturesQuoteModel m_futuresQuote;
    FuturesQuoteModel::Depth m_futuresDepth;
    HkQuote m_hkQuote;
    HkStatistics m_hkStatistics;
    HighLowStatistics m_highLow;
    std::uint32_t m_status = 0;
    PanelTicks m_ticks;
    bool m_keepLevels = false;
    PriceLevels m_levels;
    std::vector<BrokerEntry> m_brokerQueue;
};
