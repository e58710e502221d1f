#pragma once
// The right-hand panel beside a chart page: the one region of the
// right-hand pane's view object. It owns the panels that suit the kinds
// of main chart (the bottom region of stock pages and, made on first need
// by class name, the index panels), shows one of them and passes nearly
// every region operation on to it.

#include "chart/core/CCutBase.h"
#include "chart/core/CPageRegion.h"
#include "chart/core/RightPanelRegion.h"

class CCutRBottom;

class CCutRMainManager : public CCutBase, public CPageRegion, public RightPanelRegion {
    DECLARE_DYNCREATE(CCutRMainManager)
public:
    // The index panels' classes.
    static constexpr char kIndexTrendClass[] = "CCutRIndexTrend";
    static constexpr char kIndexDetailClass[] = "CCutRIndexDetail";
    static constexpr char kIndexDetail2Class[] = "CCutRIndexDetail2";

    CCutRMainManager() = default;
    CCutRMainManager(int pageKind, CStockInfo* stock, CKxView* view);
    ~CCutRMainManager() override;

    void SetUpRegion(const PageRegionArgs& args) override;
    // The region's form, then the page kind; a loaded manager builds its
    // panel again.
    void Serialize(CArchive& ar) override;
    BOOL IsKindOfClass() const override;

    // Makes the bottom region on the first call and chooses the panel of
    // the page kind (a share's kind other than 3, 4 and 15 becomes 3).
    void BuildPanel(CStockInfo* stock);
    // The panel of the page kind; a kind outside the table only takes the
    // shown panel's figures off the view.
    void SwitchPanel(int pageKind) override;
    // The bottom mode (40000-40040); only a view with flag 2 changes the
    // panel for it. The bottom region's answer, else 0.
    int SetPanelModeValue(int mode);
    void SetPanelMode(int mode) override { SetPanelModeValue(mode); }
    int GetPanelMode() override;
    CStockInfo* GetBottomStock() override;
    // The widest need of the shown panel's visible tables.
    int GetNeededWidth() override;
    CKxBase* GetPanelCommandTarget(UINT command) override;
    void RequestBottomData() override;
    void AppendQuoteRequests(int requestIndex, std::vector<std::string>* packets,
                             std::vector<const CStockInfo*>* stocks) override;
    CCutRBottom* GetRBottom() const { return m_pBottom; }
    CKxBase* GetBottomFigure(int mode);
    // 0 when the stocks' codes are equal or either is missing, else -1 or
    // 1 in byte order.
    int CompareStock(const CStockInfo* stock) const;
    int GetPageKind() const { return m_nPageKind; }
    CCutBase* GetCurrentPanel() const { return m_pCurrent; }

    // Passed on to the current panel.
    int SetRect(const RECT& rect, CKxView* view) override;
    int Layout(const RECT& rect, CKxView* view, int flag) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    void OnCompileUpdate(CKxView* view, WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnContextMenu(int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnSetCursor(UINT flags, int x, int y) override;
    CStockInfo* GetStockInfo() const override;
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    CStockInfo* SetStock(CStockInfo* stock) override;
    int OnCommand(UINT id) override;
    void SetViewFlag(int value) override;
    int GetContextMenuId(int x, int y) override;
    // The current panel goes on the view; the manager itself never.
    int AttachToView(CKxView* view, BOOL addSelf) override;
    // Only the current panel takes answers of the first handler.
    void OnAnswer(const PacketReader& answer, CKxView* view) override;
    CString GetTitle() const override;

private:
    // The panel of the class, made on first use and kept.
    CCutBase* IndexPanel(CCutBase*& slot, LPCTSTR className);
    CCutBase* Adopt(CCutBase* panel);
    // The shown panel's figures leave the view.
    void HidePanel();
    // The current panel goes on the view and takes the manager's place.
    void ShowCurrentPanel();
    static bool IsStockPageKind(int kind);

    int m_nPageKind = 0;
    CCutRBottom* m_pBottom = nullptr;
    CCutBase* m_pIndexTrend = nullptr;
    CCutBase* m_pIndexDetail = nullptr;
    CCutBase* m_pIndexDetail2 = nullptr;
    CCutBase* m_pCurrent = nullptr;
};
