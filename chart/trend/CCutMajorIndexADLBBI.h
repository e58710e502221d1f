#pragma once
// The index indicator pages (kinds 21-23 and 30-32): the index line, its
// minute volume and one indicator pane below them, chosen by the page
// kind: the advance-decline line, rises minus falls (long/short) or the
// buy and sell force of the index. It asks for the answer type of its
// indicator, which carries the index's minutes with the indicator's
// values. The view object makes a new one for every such page.

#include "chart/trend/CCutMajorIndexTrend.h"

class CDrawTMinuteIndicator;

class CCutMajorIndexADLBBI : public CCutMajorIndexTrend {
    DECLARE_DYNCREATE(CCutMajorIndexADLBBI)
public:
    static constexpr DWORD kLowerSplitterId = 0x10001;

    CCutMajorIndexADLBBI() = default;
    CCutMajorIndexADLBBI(const RECT& rect, CKxView* view, CStockInfo* stock, int pageKind);

    // The page kind comes as the page type of the arguments.
    void SetUpRegion(const PageRegionArgs& args) override;
    BOOL IsKindOfClass() const override;
    void RemoveAll() override;
    void Serialize(CArchive& ar) override;
    // The indicator pane's title when the region has one.
    CString GetTitle() const override;

    // The 28-byte request of the indicator's answer type, no information
    // request.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks,
                              std::vector<std::string>* requests) override;
    // Half of the height for the index line, a quarter for the volume, the
    // rest for the indicator.
    int Layout(const RECT& rect, CKxView* view, int flag) override;
    int DrawTrendTitle(CChartPainter* painter) override;
    // Up and Down zoom; no paging.
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // The index region's cursor keys without Enter.
    int OnCursorKey(UINT key, int a, int b, CKxView* view) override;

    int GetPageKind() const { return m_nPageKind; }
    WORD GetRequestType() const { return m_requestType; }
    CDrawTMinuteIndicator* GetBottomFigure() const { return m_pBottomFigure; }

protected:
    // The indicator's answer type.
    WORD RequestType() const override { return m_requestType; }
    void MoveIndicatorCursor(int minute, CKxView* view, CDC* dc) override;
    CDrawTechKLine* LowestFigure() const override;
    void UpdateFigures(int count, int firstChanged, std::int32_t base,
                       const CCutMajorIndexTrendSeries::PassedValues& values, bool lead, CKxView* view) override;
    void SetPointCount(int n) override;

private:
    // The indicator pane of the page kind, its request type and its
    // series; false for a kind without one.
    bool CreateIndicator(CKxView* view);
    void CreateLowerSplitter(CKxView* view);
    // The colour item and text of the indicator's title item.
    const char* IndicatorTitle(int* colour) const;

    int m_nPageKind = 0;
    WORD m_requestType = 0;
    CDrawTMinuteIndicator* m_pBottomFigure = nullptr;
};
