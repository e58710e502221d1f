#pragma once
// The minute list of a stock-market index ("[大盘-一分钟成交明细]", or
// every five minutes "[大盘-五分钟成交明细]"): time, index value, change
// and change percent against the previous close, rising and falling
// stocks, turnover and volume, each of the day and of the row. A 0x0605
// answer replaces the list, pushes add the minutes after it.

#include <string>
#include <vector>

#include "grid/CGridTableDetailBase.h"
#include "grid/IndexMinuteRecord.h"

class PacketReader;

class CGridMajorIndexDetail : public CGridTableDetailBase {
    DECLARE_DYNCREATE(CGridMajorIndexDetail)
public:
    static constexpr char kOneMinuteCaption[] = "[大盘-一分钟成交明细]";
    static constexpr char kFiveMinuteCaption[] = "[大盘-五分钟成交明细]";

    explicit CGridMajorIndexDetail(CWnd* owner = nullptr);

    // The page's kind chooses one row per minute or per five minutes.
    void SetStockRecord(const PageInfo& record) override;
    void OnColumnsChanged(const CString& scheme) override;
    std::string BuildRequests(int requestIndex, int info, StockRecordList* rowStocks,
                              std::vector<std::string>* packets) override;
    void OnAnswer(const PacketReader& answer) override;
    int FillRow(int row, int dataRow, const RowFormat& format) override;
    void SortRecords(int fieldId) override;

    const std::vector<IndexMinuteRecord>& Records() const { return m_records; }
    bool ShowsFiveMinutes() const { return m_fiveMinutes; }

protected:
    void OnGridCreated() override;

private:
    // The answer's points, in place of the list.
    void TakePoints(const PacketReader& answer);
    // A pushed index point as the row of a new minute.
    void AppendPush(const PacketReader& record);
    // Appends a record made of a point, the volume and turnover since the
    // last one taken, which the point then becomes.
    void Append(const IndexMinuteRecord& point);
    static double SortValue(const IndexMinuteRecord& record, int fieldId, int previousClose);

    std::vector<IndexMinuteRecord> m_records;
    // The last point taken: the rows' volume and turnover count from it.
    IndexMinuteRecord m_last{};
    bool m_fiveMinutes = false;
};
