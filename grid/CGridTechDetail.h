#pragma once
// The bars of one stock in the period of the K-line page it was opened
// from ("[F1日线成交明细]"): time, change, open, high, low, close, volume
// and the five-bar averages of close and volume. The first request asks
// for about three screens of bars; paging back to the first page asks
// for as many more, which are merged by date with the bars held.

#include <cstdint>
#include <string>
#include <vector>

#include "comm/RequestHeader.h"
#include "disk/files/BarRequest.h"
#include "disk/files/KLineRecord.h"
#include "grid/BarRequestBody.h"
#include "grid/CGridTableDetailBase.h"

class PacketReader;

class CGridTechDetail : public CGridTableDetailBase {
    DECLARE_DYNCREATE(CGridTechDetail)
public:
    static constexpr char kCaption[] = "[F1日线成交明细]";
    static constexpr std::size_t kRequestSize = kPayloadAt + sizeof(BarRequestSpec);

    // A bar shown: the bar of the page's period and its five-bar averages.
    struct ShownBar {
        KLineRecord bar;
        std::int32_t averageClose;
        std::uint32_t averageVolume;
    };

    explicit CGridTechDetail(CWnd* owner = nullptr);

    // The stock, and the period from the page's flags; history starts over.
    void SetStockRecord(const PageInfo& record) override;
    void OnColumnsChanged(const CString& scheme) override;
    std::string BuildRequests(int requestIndex, int info, StockRecordList* rowStocks,
                              std::vector<std::string>* packets) override;
    void OnAnswer(const PacketReader& answer) override;
    int FillRow(int row, int dataRow, const RowFormat& format) override;
    void SortRecords(int fieldId) override;
    // Page Up onto the first pages and Home ask for older bars.
    void OnScrollKey(UINT key) override;
    // The newest bars show until a paging key chose the row to keep in
    // view: the older bars merged in then leave that row's page shown.
    BOOL AnchorsLastRow() override { return m_keepRow < 0; }

    // Merges bars into those held, rolls them into the page's period and
    // shows them.
    void MergeBars(std::vector<KLineRecord> bars);
    const std::vector<KLineRecord>& RawBars() const { return m_raw; }
    const std::vector<ShownBar>& ShownBars() const { return m_shown; }
    const BarRequestBody& RequestBody() const { return m_body; }
    bool WantsMore() const { return m_loadMore; }

protected:
    // Small screens stretch the columns over one row block.
    void OnGridCreated() override;

private:
    // The older bars once more when paging asked for them.
    void LoadMoreIfNeeded();
    // The bars asked for at first: three grids full, 50 for a small grid.
    int FirstRequestCount();
    void ComputeAverages();
    CString TimeText(const KLineRecord& bar) const;

    BarRequestBody m_body{};
    int m_period = 0;
    CString m_periodName;
    std::vector<ShownBar> m_shown;
    std::vector<KLineRecord> m_raw;
    bool m_loadMore = true;
    // The table row to keep in view across a merge; -1 for none.
    int m_keepRow = -1;
};
