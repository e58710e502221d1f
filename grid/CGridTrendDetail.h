#pragma once
// The tick list of the detail page ("[F1分笔成交明细]"): every trade of the
// day of one stock with its time, price, change, bid, ask and volume
// marked as bought ('+', at the ask) or sold ('-', at the bid); futures
// add the change of open interest and the kind of trade, foreign exchange
// shows only time, price and change in three row blocks. A 0x0601 answer
// replaces the list, pushes and Hong Kong 0x0A06 answers add to its end.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "comm/TickRecord.h"
#include "grid/CGridTableDetailBase.h"

class PacketReader;

class CGridTrendDetail : public CGridTableDetailBase {
    DECLARE_DYNCREATE(CGridTrendDetail)
public:
    explicit CGridTrendDetail(CWnd* owner = nullptr);
    ~CGridTrendDetail() override;

    void SetStockRecord(const PageInfo& record) override;
    void OnColumnsChanged(const CString& scheme) override;
    void OnAnswer(const PacketReader& answer) override;
    void RedrawPage(const PageEntry* page) override;
    int FillRow(int row, int dataRow, const RowFormat& format) override;
    void SortRecords(int fieldId) override;

    // Deletes every tick.
    virtual void ClearRecords();
    // The sort key of the tick for the field (previous: the tick before
    // it in the list, or none).
    virtual double GetSortValue(const TickRecord& tick, const TickRecord* previous, int fieldId) const;

    // The list; in it a tick's volume is that of the trade alone.
    const std::vector<TickRecord>& Ticks() const { return m_ticks; }

private:
    // A 0x0601 answer's ticks, cumulative volumes, in place of the list.
    void TakeTicks(const std::vector<TickRecord>& ticks);
    void TakeHongKongTicks(const std::vector<TickRecord>& ticks);
    void TakeForeignTicks(const std::vector<TickRecord>& ticks);
    void TakeStockTicks(const std::vector<TickRecord>& ticks);
    // 0x0A06 ticks (per trade) at the end, up to one older than the last.
    void AppendTicks(const std::vector<TickRecord>& ticks);
    // The stock's record of a 0x0A01 push as a new trade.
    void AppendPush(const PacketReader& record);
    void AppendTick(const TickRecord& tick);
    // Works out what the tick's row shows against the tick that arrived
    // before it, whatever order the list is sorted in later.
    void NoteArrival(const TickRecord& tick);
    CString TimeText(const TickRecord& tick);
    // The hour and minute of a minute index of the stock's market; false
    // outside its trading periods.
    bool ClockOfMinute(WORD minuteIndex, int& hour, int& minute);

    std::vector<TickRecord> m_ticks;
    // What each tick's row shows beside the tick itself, in step with the
    // list: the +/- mark, the price shown (a tick without one shows the
    // one before it; 0: the previous close) and, after the first tick,
    // the change of open interest.
    struct ArrivalValues {
        char mark = ' ';
        bool hasPrevious = false;
        std::int32_t price = 0;
        std::int32_t interestChange = 0;
    };
    std::vector<ArrivalValues> m_arrivals;
    // The tick that arrived last and the price its row shows.
    std::optional<TickRecord> m_lastArrived;
    std::int32_t m_lastShownPrice = 0;
    // An answer's ticks as read, before they go to the list.
    std::vector<TickRecord> m_answerTicks;
    // The last minute index turned into a clock, for the page being filled.
    struct MinuteClock {
        int minuteIndex = -1;
        int hour = 0;
        int minute = 0;
    };
    MinuteClock m_minuteClock;
    int m_lotSize = 1;
    std::uint32_t m_lastCumulativeVolume = 0;
    int m_lastMinuteShown = -1;
    int m_lastPushedSecond = -1;
};
