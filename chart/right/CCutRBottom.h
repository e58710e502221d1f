#pragma once
// The panel of the right-hand pane beside stock charts: from the top, the
// stock's name-and-code line, a quote table chosen by the stock's market
// (the top table) and one object below it chosen by the bottom mode: the
// trade list (40001), the price-level chart (40002), a small intraday
// chart of the stock (40003) or of its market index (40004), the cost
// distribution (40008 and 40041), or room for the pane's own windows.
// Each object is made on first need and kept with the region; the mode
// survives stock and panel changes.

#include <string>
#include <vector>

#include "chart/core/CCutBase.h"
#include "chart/right/DisplayItemFlags.h"
#include "chart/right/RightPanelData.h"

class CCutRCostChart;
class CCutStockTrend;
class CDrawRFuturesDetail;
class CDrawRFuturesInfo;
class CDrawRFuturesPosition;
class CDrawRHKBidAsk;
class CDrawRHKBrokers;
class CDrawRHKOrderQuote;
class CDrawRHKQuote;
class CDrawRHKRelated;
class CDrawRHKStatic;
class CDrawRHKTextQuote;
class CDrawRHighLow;
class CDrawRIndexInfo;
class CDrawRQuote;
class CDrawRNameCode;
class CDrawRPriceTable;
class CDrawRStockInfo;
class CDrawRTable;
class CDrawRTickDetail;
class CWnd;
struct ChartModeParams;

class CCutRBottom : public CCutBase {
    DECLARE_DYNCREATE(CCutRBottom)
public:
    // Bottom modes.
    static constexpr int kModeTopOnly = 40000;
    static constexpr int kModeTicks = 40001;
    static constexpr int kModePriceLevels = 40002;
    static constexpr int kModeStockTrend = 40003;
    static constexpr int kModeIndexTrend = 40004;
    static constexpr int kModeNothing = 40005;
    static constexpr int kModeWebPage = 40007;
    static constexpr int kModeCost = 40008;
    static constexpr int kModeTicksOnly = 40010;
    // The Hong Kong modes: text quote (stock, warrant), order page, broker
    // queues (bid and ask by code, bid and ask by name), related
    // securities, static data (stock, warrant) and bid/ask data (stock,
    // warrant).
    static constexpr int kModeHkTextQuote = 40012;
    static constexpr int kModeHkOrders = 40013;
    static constexpr int kModeHkBidCodes = 40014;
    static constexpr int kModeHkAskCodes = 40015;
    static constexpr int kModeHkBidNames = 40016;
    static constexpr int kModeHkAskNames = 40017;
    static constexpr int kModeHkRelated = 40018;
    static constexpr int kModeHkStatic = 40019;
    static constexpr int kModeHkBidAsk = 40020;
    static constexpr int kModeHkWarrantText = 40021;
    static constexpr int kModeHkWarrantStatic = 40022;
    static constexpr int kModeHkWarrantBidAsk = 40023;
    static constexpr int kModeHighLow = 40024;
    static constexpr int kModeFuturesTicks = 40025;
    static constexpr int kModeFuturesTop = 40026;
    static constexpr int kModeForexTop = 40027;
    static constexpr int kModePosition = 40028;
    static constexpr int kModeWholePane = 40033;
    static constexpr int kModeNameOnly = 40040;
    static constexpr int kModeCost2 = 40041;
    // What the view is told by the companion-window command and the
    // embedded page window's kinds.
    static constexpr int kCompanionCommand = 30018;
    static constexpr int kPageWindowDestroy = 1;
    static constexpr int kPageWindowCreate = 2;
    static constexpr int kPageWindowShow = 3;
    static constexpr int kPageWindowHide = 4;
    // Requests.
    static constexpr UINT kRequestFlags = 0x801;
    static constexpr int kFewTicks = 18;
    // The broker tables' language commands (menu 26011) and the menu.
    static constexpr UINT kBrokerChinese = 29988;
    static constexpr UINT kBrokerEnglish = 29989;
    static constexpr UINT kBrokerCodes = 29990;
    static constexpr int kBrokerMenu = 26011;

    CCutRBottom();
    // A missing stock is logged and leaves a zeroed record.
    CCutRBottom(const RECT& rect, const CStockInfo* stock, CKxView* view);
    ~CCutRBottom() override;

    BOOL IsKindOfClass() const override;
    // Stores nothing.
    void Serialize(CArchive& ar) override;
    // Deletes every object (taking it off the view) and asks the view to
    // destroy the embedded page window.
    void RemoveAll() override;

    // Top and bottom table by the stock's market.
    void SelectTables();
    // The page kind of the manager; a first kind sets the default mode.
    void SetPageKind(int pageKind);
    // Always 0; the current mode sends nothing.
    int SetBottomMode(int mode);
    int GetBottomMode() const { return m_nMode; }
    int GetPageKind() const { return m_nPageKind; }
    // The index trend in 40004 (for 40004), a cost chart's figure in
    // 40008 and 40041; else none.
    CKxBase* GetBottomFigure(int mode);
    // The object a command of the panel applies to.
    CKxBase* GetCommandTarget(UINT command);
    // Asks for the data of the mode (and of the top table) at once.
    void RequestData();
    // The packets of the selector (see the source); the first is answered.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    void BuildRequestList(int requestIndex, int selector, std::vector<std::string>* packets,
                          std::vector<const CStockInfo*>* stocks);
    CStockInfo* SetStock(CStockInfo* stock) override;
    CStockInfo* GetStockInfo() const override;
    int GetContextMenuId(int x, int y) override;
    // The region's figures and the small charts go on the view.
    int AttachToView(CKxView* view, BOOL addSelf) override;
    CKxBase* RemoveFromView(CKxBase* object, BOOL withSelf) override;
    void SetViewFlag(int value) override { (void)value; }
    // The broker tables' language commands.
    int OnCommand(UINT id) override;
    // The data object reads it; its tables and the price chart draw what it
    // read (the small charts take their own answers on the view).
    void OnAnswer(const PacketReader& answer, CKxView* view) override;
    CString GetTitle() const override;

    // Layout (CCutRBottomLayout.cpp).
    int SetRect(const RECT& rect, CKxView* view) override;
    // 0 while no mode was set, else 1.
    int Layout(const RECT& rect, CKxView* view, int flag) override;
    void HideOthers(CDrawRTable* top);
    void ShowTables(CKxBase* top, CKxBase* table, CKxView* view, int mode, const CRect& area);
    // The data object reads only the panel stock's answers: a shown table
    // kept from an earlier stock (a contract's high-low table after a
    // share, a Hong Kong table) takes the panel's stock, or it would never
    // refresh.
    void ShowPanelStock(CKxBase* object);
    // A mode's table below the top table (the top table hidden when the
    // mode is maximised or the view nested), never lower than its own
    // height; with fit exactly its height.
    void PlaceBottomTable(int mode, CDrawRTable* top, CDrawRTable* table, CKxView* view, CRect area, bool fit);
    // Flips the mode's display item (not under view flag 0x800000) and
    // lays out again.
    void ToggleMaximised();

    // Input (CCutRBottomInput.cpp).
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnSetCursor(UINT flags, int x, int y) override;
    int OnContextMenu(int x, int y) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    int OnLButtonDblClk(UINT flags, int x, int y) override;

    // What the quote tables draw.
    const RightPanelData& GetPanelData() const { return m_data; }
    const DisplayItemFlags& GetDisplayItems() const { return m_items; }
    DisplayItemFlags& DisplayItems() { return m_items; }
    const std::vector<CKxBase*>& GetObjects() const { return m_objects; }
    CDrawRTable* GetTopTable() const { return m_pTop; }
    CDrawRTable* GetBottomTable() const { return m_pBottomTable; }
    CDrawRNameCode* GetNameCode() const { return m_pNameCode; }
    CDrawRPriceTable* GetPriceTable() const { return m_pPrice; }
    CDrawRTable* GetPositionTable() const { return m_pPosition; }
    CDrawRTable* GetHighLowTable() const { return m_pHighLow; }
    CCutStockTrend* GetStockTrend() const { return m_pStockTrend; }
    CCutStockTrend* GetIndexTrend() const { return m_pIndexTrend; }
    CCutRCostChart* GetCostChart(int variant) const { return m_pCost[variant]; }

    // Lazy creators: the existing object, else a new one; null where the
    // object does not apply (an embedded view's other modes, a market
    // without it).
    CDrawRNameCode* NameCode();
    CDrawRStockInfo* StockTable(int layout);
    CDrawRIndexInfo* IndexTable();
    CDrawRTickDetail* TickList(int option);
    CDrawRPriceTable* PriceTable();
    CCutStockTrend* StockTrend();
    CCutStockTrend* IndexTrend();
    CCutRCostChart* CostChart(int variant);
    // Futures quote table 1 (plain), 2 (three- and five-level), 3 (0x5900).
    CDrawRFuturesInfo* FuturesTable(int index);
    // The futures quote table of the stock's market type; embedded views
    // only in 40000 and 40026.
    CDrawRFuturesInfo* FuturesTop();
    // Its columns follow the stock's market on every call.
    CDrawRFuturesDetail* FuturesTickList();
    CDrawRFuturesPosition* PositionTable();
    // Embedded views only in 40026 and 40027.
    CDrawRQuote* ForexQuote();
    CDrawRHighLow* HighLowTable();
    // The Hong Kong tables.
    CDrawRHKQuote* HkQuoteTable();
    // Variant 1 (stocks) exists only in 40012, variant 0 (warrants) only
    // in 40021.
    CDrawRHKTextQuote* HkTextQuote(int variant);
    CDrawRHKOrderQuote* HkOrderQuote();
    // By mode, 40014-40017.
    CDrawRHKBrokers* HkBrokers(int mode);
    CDrawRHKRelated* HkRelated();
    CDrawRHKStatic* HkStatic(int variant);
    CDrawRHKBidAsk* HkBidAsk(int setting);
    // The table of a Hong Kong mode (40012-40023), made when missing
    // (CCutRBottomHongKong.cpp).
    CDrawRTable* HkModeTable(int mode);
    // The Hong Kong modes whose table asks for data of its own.
    static bool AsksForHkTable(int mode);

private:
    bool IsEmbedded() const;
    // Top and bottom table of a Hong Kong stock.
    void SelectHongKongTables();
    // Every Hong Kong table made takes the stock.
    void GiveHongKongTablesStock(CStockInfo* stock);
    // 29988-29990 in a broker mode.
    int OnBrokerCommand(UINT id);
    // The mode's broker table takes the queue of the table of another
    // mode, which becomes current.
    void SwitchBrokerMode(int from, int to);
    bool IsHistory() const;
    bool ViewHasFlag(DWORD bits) const;
    // Whether an embedded view makes the object in the current mode.
    bool EmbeddedAllows(std::initializer_list<int> modes) const;
    // The table takes its set-up, the stock and the data object and joins
    // the lists.
    template <class Table>
    Table* AdoptTable(CDrawRTable*& slot, Table* table);
    template <class Table, class Build>
    Table* AdoptTable(CDrawRTable*& slot, Table* table, Build build);
    void AdoptObject(CKxDrawObj* object);
    CCutStockTrend* MakeTrend(const CStockInfo* stock, DWORD flags, LPCTSTR title);
    const CStockInfo* IndexStockOf() const;
    CStockInfo* OwnStock() const;
    // The view told of the mode with the stock and the embedded window.
    void NotifyMode();
    int NotifyView(int code, ChartModeParams* params);
    CKxBase* ModeObject() const;
    std::string TickRequest(int requestIndex);
    void RequestsOfMode(int requestIndex, std::vector<std::string>* packets, std::vector<const CStockInfo*>* stocks);
    // Layout steps.
    void LayoutByMode(const CRect& region, CRect area, const CRect& nameRect, CKxView* view);
    // The mode's object in the area above its last 3 pixels, below the
    // top table or, maximised, right under the name line.
    void PlaceObject(CKxDrawObj* object, CRect area, const CRect& nameRect, CKxView* view, bool maximised,
                     bool chart);
    void PlaceCost(int variant, const CRect& region, const CRect& area, CKxView* view);
    void PlacePageWindow(const CRect& region, CRect area, CKxView* view);
    // Whether the mode's object fills the panel without the top table.
    bool Maximised(int mode, const CKxBase* object, bool chart) const;
    // The object the keys and double clicks of the mode go to.
    CKxDrawObj* KeyObject();

    CDrawRNameCode* m_pNameCode = nullptr;
    CDrawRTable* m_pStockTables[3] = {};
    CDrawRTable* m_pIndexTable = nullptr;
    CDrawRTable* m_pTicks[2] = {};
    CDrawRTable* m_pForexTicks = nullptr;
    CDrawRTable* m_pFutures[3] = {};
    CDrawRTable* m_pFuturesTicks = nullptr;
    CDrawRTable* m_pPosition = nullptr;
    CDrawRTable* m_pForexQuote = nullptr;
    CDrawRTable* m_pHighLow = nullptr;
    CDrawRTable* m_pTop = nullptr;
    CDrawRTable* m_pBottomTable = nullptr;
    CDrawRPriceTable* m_pPrice = nullptr;
    CCutStockTrend* m_pStockTrend = nullptr;
    CCutStockTrend* m_pIndexTrend = nullptr;
    CCutRCostChart* m_pCost[2] = {};
    CDrawRTable* m_pHkQuote = nullptr;
    CDrawRTable* m_pHkText[2] = {};
    CDrawRTable* m_pHkOrders = nullptr;
    CDrawRTable* m_pHkBrokers[4] = {};
    CDrawRTable* m_pHkRelated = nullptr;
    CDrawRTable* m_pHkStatic[2] = {};
    CDrawRTable* m_pHkBidAsk[2] = {};
    CWnd* m_pPageWindow = nullptr;
    RightPanelData m_data;
    DisplayItemFlags m_items;
    int m_nPageKind = -1;
    int m_nMode = -1;
    // Every object made, in the order made.
    std::vector<CKxBase*> m_objects;
    CKxBase* m_pBottomFigure = nullptr;
};
