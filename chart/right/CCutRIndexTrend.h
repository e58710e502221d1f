#pragma once
// The right-hand panel beside an index K-line page: the index's name line,
// its information table and a small intraday trend of the index below.
// A click on the name line opens the multi-stock page; a double click
// switches between the trend alone and the table with the trend.

#include <memory>

#include "chart/core/CCutBase.h"
#include "chart/core/CPageRegion.h"
#include "chart/right/RightPanelData.h"
#include "comm/PacketReader.h"

class CCutStockTrend;
class CDrawRIndexInfo;
class CDrawRNameCode;

class CCutRIndexTrend : public CCutBase, public CPageRegion {
    DECLARE_DYNCREATE(CCutRIndexTrend)
public:
    // The trend's style of a small panel.
    static constexpr DWORD kTrendStyle = 0x4000;
    // The trend starts this far below the table, and ends this far above
    // the bottom.
    static constexpr int kTrendGap = 10;
    static constexpr int kBottomGap = 3;

    CCutRIndexTrend() = default;
    CCutRIndexTrend(const RECT& rect, CStockInfo* stock, CKxView* view);

    // Without a stock the panel stays empty.
    void SetUpRegion(const PageRegionArgs& args) override;
    BOOL IsKindOfClass() const override;
    void Serialize(CArchive& ar) override { (void)ar; }
    void RemoveAll() override;
    int AttachToView(CKxView* view, BOOL addSelf) override;
    CKxBase* RemoveFromView(CKxBase* object, BOOL withSelf) override;
    // The data object reads it for the tables (the small chart takes its
    // own answers on the view).
    void OnAnswer(const PacketReader& answer, CKxView* view) override { m_data.OnAnswer(answer, view); }

    int SetRect(const RECT& rect, CKxView* view) override;
    int Layout(const RECT& rect, CKxView* view, int flag) override;
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // Another stock for the three objects; the same or none changes nothing.
    CStockInfo* SetStock(CStockInfo* stock) override;
    // The name line opens the multi-stock page.
    int OnLButtonDown(UINT flags, int x, int y) override;
    // Switches between the trend alone and the table with the trend.
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnSetCursor(UINT flags, int x, int y) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override { (void)key, (void)repeat, (void)flags; return 0; }
    CString GetTitle() const override;

    CDrawRNameCode* GetNameCode() const { return m_pNameCode; }
    CDrawRIndexInfo* GetIndexTable() const { return m_pIndexTable; }
    CCutStockTrend* GetTrend() const { return m_pTrend; }
    // Whether the trend alone shows.
    bool IsTrendZoomed() const { return m_bTrendZoomed; }

private:
    // The name line widened to the left, where a click opens a page.
    bool InNameLine(int x, int y) const;

    CDrawRNameCode* m_pNameCode = nullptr;
    CDrawRIndexInfo* m_pIndexTable = nullptr;
    // What the index table draws.
    RightPanelData m_data;
    CCutStockTrend* m_pTrend = nullptr;
    bool m_bTrendZoomed = false;
};
