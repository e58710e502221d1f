#pragma once
// The region of the Gann analysis page (type 116): it hosts one Gann tool
// for the page's stock, the square or the hexagon as the page record's
// tool key says ('p' or 'q'), hands it the mouse, the keys, the tips, the
// menu and the parameters, and gives it the stock's price as its start
// price. Both tools, once made, live on as children with their own
// parameters; reopening the page shows the one asked for.

#include "chart/core/CCutBase.h"
#include "chart/core/CPageRegion.h"
#include "chart/core/ChartTip.h"

class CDrawGannBase;

class CCutGannAnalysis : public CCutBase, public CPageRegion {
    DECLARE_DYNCREATE(CCutGannAnalysis)
public:
    static constexpr DWORD kRegionStyle = 0x3000;

    CCutGannAnalysis() = default;
    ~CCutGannAnalysis() override;

    void SetUpRegion(const PageRegionArgs& args) override;
    // The page record; the byte at offset 4 is the tool key.
    void SetPageInfo(const PageInfo& page) override;
    BOOL IsKindOfClass() const override;
    // The own name, or the current tool's when the own one is empty.
    CString GetTitle() const override;

    // The current tool's parameters dialog; 0 without a tool.
    int EditParams();
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    // Zoom and pan keys; every key is taken while there is a tool.
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // The page's keys reach the region here; Esc stays the page's, so it
    // goes back as the menu's "返回\tEsc" says.
    int OnCursorKey(UINT key, int repeat, int flags, CKxView* view) override;
    // The tool's data tip at the point, shown by the view.
    int LoadInfoMines(CPoint point) override;
    int GetContextMenuId(int x, int y) override;
    // The stock is pushed; the region asks for nothing of its own.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // The right-hand panel's quote of the stock, which no other region of
    // the page asks for (the page adds the panel's mode requests).
    void AppendMoreRequests(int requestIndex, std::vector<std::string>* packets,
                            std::vector<const CStockInfo*>* stocks) override;
    // Takes the stock and shows the tool the page record asks for.
    CStockInfo* SetStock(CStockInfo* stock) override;

    // Hides the current tool and shows (or makes) the one of the page
    // record's key, with the stock's price as its start price.
    void SelectTool(const CStockInfo* stock, CKxView* view);
    CDrawGannBase* GetTool() const { return m_pTool; }
    const PageInfo& GetPageRecord() const { return m_page; }

private:
    // The existing tool of the key's id, or a new one; null for another key.
    CDrawGannBase* FindOrMakeTool(BYTE key, bool* made);
    void TakeStockPrice(const CStockInfo* stock, CKxView* view);

    ChartTip m_tip;
    CDrawGannBase* m_pTool = nullptr;
    PageInfo m_page{};
};
