#pragma once
// Everything the price alarms need: the enabled tests (a mask), eight
// thresholds, the watched stocks with their break prices and marks, and
// the alarm messages found so far; and the engine that runs the tests
// over the real-time quote records of an answer. The conditions and the
// stocks are kept in "Setting\HqAlarm.Dat" (archive layout, no header):
//
//   8 f64 thresholds, i32 count, i32 mask, i32 reserved 0, count entries
//   (counted code text, u16 market type, f64 upper and lower break
//   price, i32 high mark, low mark, last total volume), i32 pop-up switch
//
// Saves go through a temporary file; a short or damaged file is kept
// aside as "HqAlarm.Dat.bad" with the values read before the damage.
// Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/CString.h"
#include "tools/alarms/AlarmRecords.h"

class PacketReader;
namespace alarmvalues {
struct Quote;
}

class CHqAlarmData {
public:
    // The tests, by their bits in the mask.
    enum Kind : std::uint32_t {
        kNewHigh = 0x001,
        kNewLow = 0x002,
        kTradingStop = 0x004,
        kRise = 0x008,
        kVolumeRatio = 0x010,
        kBigTradeMove = 0x020,
        kBigTradeAmount = 0x040,
        kBigTradeShare = 0x080,
        kOrderDiff = 0x100,
        kFall = 0x200,
        kOrderRatio = 0x400,
    };
    // The thresholds, by their place in the file.
    enum Threshold {
        kRiseLimit,
        kFallLimit,
        kVolumeRatioLimit,
        kBigTradeMoveLimit,
        kBigTradeAmountLimit,
        kBigTradeShareLimit,
        kOrderRatioLimit,
        kOrderDiffLimit,
        kThresholdCount
    };
    static constexpr std::uint32_t kDefaultMask = 2043;
    static constexpr std::array<double, kThresholdCount> kDefaultThresholds = {5.0, 5.0, 5.0, 0.1, 50.0, 0.1, 50.0, 500.0};

    // The defaults, then the program's alarm file.
    CHqAlarmData();
    // Only the defaults.
    explicit CHqAlarmData(const CString& path);
    // Saves to the file it was loaded from.
    ~CHqAlarmData();
    CHqAlarmData(const CHqAlarmData&) = delete;
    CHqAlarmData& operator=(const CHqAlarmData&) = delete;

    // "Setting\HqAlarm.Dat" of the program folder.
    static CString DefaultPath();
    // The program-wide switch that lets new messages bring the list up.
    static std::int32_t& PopUpSwitch();

    // 1 when the whole file was read. Appends to the stock list.
    int Load(const CString& path);
    // 1 when written.
    int Save(const CString& path) const;
    int Save() const { return Save(m_path); }

    // The first item that names the stock, or -1.
    int FindStock(const StockCode* code) const;
    AlarmStockItem* GetStockItem(const StockCode* code);
    void ClearStocks() { m_stocks.clear(); }
    std::vector<AlarmStockItem>& Stocks() { return m_stocks; }

    // 1 when appended, 0 when an equal message is listed already.
    int AddHit(const AlarmHit& hit);
    void ClearHits() { m_hits.clear(); }
    const std::vector<AlarmHit>& GetHits() const { return m_hits; }

    // While alarms run, the codes of every item appended; how many.
    int CollectAlarmStocks(std::vector<const StockCode*>& codes) const;

    // Runs the tests over every record of a quote answer (0x0A03 or
    // 0x0201): 1 when a new message was added, else 0. The walk stops at a
    // record the answer does not hold whole.
    int CheckAnswer(const PacketReader& answer);
    // Runs the enabled tests over one record of a listed stock: 1 when a
    // test fired, with the hit filled.
    int CheckRecord(const PacketReader& record, AlarmHit& hit);

    std::uint32_t mask = kDefaultMask;
    std::array<double, kThresholdCount> thresholds = kDefaultThresholds;

private:
    // The tests after the trading stop, in their order; the reason texts
    // appended.
    void RunTests(const alarmvalues::Quote& quote, AlarmStockItem& item, CString& reason) const;

    CString m_path;
    std::vector<AlarmStockItem> m_stocks;
    std::vector<AlarmHit> m_hits;
};
