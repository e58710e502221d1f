#pragma once
// The right-hand panel beside an index's intraday page: a caption with the
// index's name, the index information table and the list of the other
// indices of its exchange. The keys and the wheel go to the list; a double
// click on a row of the list opens that index.

#include "chart/core/CCutBase.h"
#include "chart/core/CPageRegion.h"
#include "chart/right/RightPanelData.h"
#include "comm/PacketReader.h"

class CDrawRIndexInfo;
class CDrawRTickDetail;
class CDrawTitle;

class CCutRIndexDetail : public CCutBase, public CPageRegion {
    DECLARE_DYNCREATE(CCutRIndexDetail)
public:
    CCutRIndexDetail() = default;
    CCutRIndexDetail(const RECT& rect, CStockInfo* stock, CKxView* view);
    ~CCutRIndexDetail() override;

    // Without a stock the panel stays empty.
    void SetUpRegion(const PageRegionArgs& args) override;
    BOOL IsKindOfClass() const override;
    void Serialize(CArchive& ar) override { (void)ar; }
    void RemoveAll() override;
    // The data object reads it for the tables (the small chart takes its
    // own answers on the view).
    void OnAnswer(const PacketReader& answer, CKxView* view) override { m_data.OnAnswer(answer, view); }

    int SetRect(const RECT& rect, CKxView* view) override;
    int Layout(const RECT& rect, CKxView* view, int flag) override;
    // The list's requests.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    CStockInfo* SetStock(CStockInfo* stock) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    // The row's index opens; 0.
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnSetCursor(UINT flags, int x, int y) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    CString GetTitle() const override;

    CDrawTitle* GetCaption() const { return m_pTitle; }
    CDrawRIndexInfo* GetIndexTable() const { return m_pIndexTable; }
    CDrawRTickDetail* GetList() const { return m_pList; }
    int GetTitleHeight() const { return m_nTitleHeight; }

protected:
    // Whether a click on the caption opens the multi-stock page.
    virtual bool CaptionOpensPage() const { return false; }
    bool InCaption(int x, int y) const;

private:
    // The caption's height from the name-title font.
    void MeasureTitle(CKxView* view);
    // Hands the stock of the list row under the point to the main window.
    void OpenListStock(int x, int y);

    CDrawRIndexInfo* m_pIndexTable = nullptr;
    // What the index table draws.
    RightPanelData m_data;
    CDrawTitle* m_pTitle = nullptr;
    int m_nTitleHeight = 0;
    CDrawRTickDetail* m_pList = nullptr;
    COLORREF m_titleColour = 0;
};
