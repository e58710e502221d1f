#pragma once
// The base of the index pages that show several indices at once (the six
// classified indices, the Shanghai-Shenzhen pair): per index its stock,
// its minutes, its line figure and, where shown, its volume figure. Each
// index figure asks for its own index's minutes and takes the answers
// keyed with it; pushes of any of the indices update theirs. The cursor
// moves over all figures together, without a cursor line or data box;
// Up and Down zoom every figure. Each index figure's title shows the
// index's name, last value and change.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/trend/CCutIndexBase.h"
#include "chart/trend/CCutMajorIndexTrendSeries.h"
#include "comm/CStockInfo.h"

class CDrawTMajorIndexTrend;
class CDrawTVolume;
struct RequestList;

class CCutIndexGroup : public CCutIndexBase {
public:
    // One index of the group.
    struct Index {
        CStockInfo stock;
        CCutMajorIndexTrendSeries series;
        std::int32_t previousClose = 0;
        CDrawTMajorIndexTrend* figure = nullptr;
        CDrawTVolume* volume = nullptr;
        // The figure's key in the object-id table, which its requests carry.
        DWORD key = 0;
    };

    CCutIndexGroup() = default;
    ~CCutIndexGroup() override;
    CCutIndexGroup(const CCutIndexGroup&) = delete;
    CCutIndexGroup& operator=(const CCutIndexGroup&) = delete;

    void RemoveAll() override;

    // One 0x0703 request per index, keyed with its figure: the first
    // index's here, the others' appended; the stocks go to stocks.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    void AppendMoreRequests(int requestIndex, std::vector<std::string>* packets,
                            std::vector<const CStockInfo*>* stocks) override;
    void CollectRequests(RequestList* list);
    // Sends the requests with a new request index; 0 without a view or
    // before the stocks were loaded.
    int RequestData();
    void OnAnswer(const PacketReader& answer, CKxView* view) override;

    // Moves the cursor of every figure to the minute (-1 hides it).
    void MoveCrossCursor(int minute, CKxView* view);
    int OnCursorKey(UINT key, int a, int b, CKxView* view) override;
    // Up and Down zoom all figures; never handled.
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;

    // TrendRegionHost: the title of the index whose figure paints.
    int DrawTrendTitle(CChartPainter* painter) override;
    void GetBarUnits(int* divisor, int* decimals) const override;

    bool AreStocksLoaded() const { return m_bStocksLoaded; }
    int GetIndexCount() const { return static_cast<int>(m_indices.size()); }
    Index& IndexAt(int i) { return *m_indices[static_cast<std::size_t>(i)]; }
    int GetCursorPoint() const { return m_nCursorPoint; }

protected:
    // Adds an index with its line figure (and a volume figure when asked).
    Index& AddIndex(const RECT& indexMargins, DWORD indexFlags, const RECT* volumeMargins, DWORD volumeFlags,
                    CKxView* view);
    // A horizontal or vertical splitter bar between the figures given.
    void AddSplitter(DWORD id, bool vertical, const std::vector<CKxBase*>& above, const std::vector<CKxBase*>& below,
                     CKxView* view);
    // Units, previous close, point count and empty figures of every index;
    // an index without its sub-market record stops the set-up.
    void SetUpFigures();
    void SetStocksLoaded(bool loaded) { m_bStocksLoaded = loaded; }
    // The lot size of the answer sets the volume unit of the index.
    virtual void TakeAnswerUnits(Index& index) { (void)index; }
    void PlaceSplitter(DWORD id, const CRect& rect, CKxView* view);
    // The stock records in their archive layout.
    void SerializeStocks(CArchive& ar);

    std::vector<std::unique_ptr<Index>> m_indices;

private:
    static std::string IndexRequest(const Index& index, int requestIndex);
    void OnPush(const PacketReader& packet, CKxView* view);
    void OnIndexAnswer(const PacketReader& packet, CKxView* view);
    void UpdateIndex(Index& index, int firstChanged, const CCutMajorIndexTrendSeries::PassedValues& values,
                     CKxView* view);
    // The cursor point a key asks for; false when the key is not the
    // group's.
    bool CursorKeyPoint(UINT key, int* point) const;

    bool m_bStocksLoaded = false;
    int m_nCursorPoint = -1;
};
