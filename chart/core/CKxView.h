#pragma once
// The chart side of a page view: the chart objects the view draws and
// hit-tests, the regions of the current page, the page record, a stock
// list to page through, the history of opened pages and the link to the
// program's main data object. OpenPage turns a page record into regions.
// It also takes the chart hot keys. Whatever needs the window (repaints,
// coordinates, the client rectangle, panes) is a virtual operation that
// does little here; the base view and the page views override it.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CHotKeyTarget.h"
#include "chart/core/IndicatorGroupEntry.h"
#include "chart/core/PageHistoryEntry.h"
#include "chart/core/PageInfo.h"
#include "chart/core/PageLayout.h"
#include "chart/core/RegionKindApi.h"
#include "foundation/ViewFlagBits.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

class CArchive;
class CDC;
class CDocument;
class CKxBase;
class CKxDrawObj;
class CMenu;
class CStockInfo;
class CWnd;
class CZelMainBase;
struct LinePropertyRecord;
struct PageRegionArgs;

class CKxView : public CHotKeyTarget {
public:
    using ObjectList = std::vector<CKxBase*>;
    using StockList = std::vector<CStockInfo*>;

    CKxView();
    CKxView(const CKxView&) = delete;
    CKxView& operator=(const CKxView&) = delete;
    // Releases what DeleteContents releases.
    ~CKxView() override;

    // Frees the history, the own regions and panels, the memory block and
    // the stock list, empties the object lists, then resets.
    virtual void DeleteContents();
    // Forgets every region, panel and link without freeing them.
    virtual void ResetRegions();

    // Logical units to window pixels and back; unchanged here.
    virtual void LPtoDP(POINT* point) { (void)point; }
    virtual void LPtoDP(RECT* rect) { (void)rect; }
    virtual void DPtoLP(RECT* rect) { (void)rect; }
    virtual void DPtoLP(POINT* point) { (void)point; }

    // The page record.
    virtual void SetPageInfo(const PageInfo& page) { m_pageInfo = page; }
    virtual PageInfo* GetPageInfo() { return &m_pageInfo; }
    // The record of the current region's history entry, else the current
    // record; either with the code of its stock.
    virtual PageInfo GetHistoryPageInfo();
    // The low half of the page flags; the high half becomes 1 in the mode
    // views, else the third flag byte becomes 3.
    virtual void SetSubCode(int value);
    virtual int GetSubCode() { return PageFlagByte(m_pageInfo, 0); }
    // Period codes 1-9 in a cycle; -1 stands for the current sub-code.
    virtual int NextPeriod(int code);
    virtual int PreviousPeriod(int code);

    // Window hooks; nothing here.
    virtual void ActivatePage(BOOL activate) { (void)activate; }
    // The client rectangle of the view's window; left alone here.
    virtual void GetViewRect(RECT* rect) { (void)rect; }
    virtual void PrepareDC(CDC* dc) { (void)dc; }
    virtual void OnViewSize(int cx, int cy) { (void)cx, (void)cy; }
    // Asks for the object's update rectangle (null: the whole view) to be
    // painted again.
    virtual int RepaintObject(CKxBase* object) {
        (void)object;
        return 0;
    }
    // Moves what shows of the area (logical coordinates) of the object dy
    // units down, for an object that scrolls its contents; what the move
    // uncovers is the object's to repaint. 0 when nothing moved (the
    // object repaints instead): so here.
    virtual int ScrollObject(CKxBase* object, const RECT& area, int dy) {
        (void)object, (void)area, (void)dy;
        return 0;
    }
    virtual CWnd* GetEnclosingSplitView() { return nullptr; }

    // The chart objects in drawing order, and the selected ones among
    // them. An added object belongs to the view's document.
    virtual void AddObject(CKxBase* object);
    virtual void RemoveObject(CKxBase* object);
    virtual void ClearObjectLists();
    virtual ObjectList* GetObjectList() { return &m_objects; }
    ObjectList& GetSelection() { return m_selection; }

    virtual BOOL IsSplitPane() { return FALSE; }
    virtual BOOL IsInSplitView() { return FALSE; }
    // The document the view's objects belong to.
    virtual CDocument* GetDocument() { return nullptr; }
    // The view's window; none here.
    virtual HWND GetSafeHwnd() { return HWND(); }
    virtual CWnd* GetWnd() { return nullptr; }
    virtual CString GetPaneTitle() { return CString(); }

    // The stock list, created on first use; emptied while it is not
    // positioned.
    virtual StockList* GetStockList();
    // Fills the list from stocks (else from the main data object's stocks
    // of the record's market list) and positions it at index, or at the
    // record's code for -1. The position, -1 when the code is not listed.
    virtual int SetStockList(const PageInfo* record, const StockList* stocks, int index);
    // The next (previous) stock of the positioned list, wrapping; else of
    // the record's market.
    virtual CStockInfo* NextStock(const PageInfo* record, BOOL forward);
    // Fills the rectangle (empty: the view's) with the chart background,
    // except when printing.
    virtual void DrawViewBackground(CDC* dc, const RECT& rect);

    // The current region's owner panel and data box.
    virtual void SetRegionOwnerPanel(CKxBase* panel);
    virtual void PlaceRegionDataBox(BOOL show);

    // Hooks of page opening; nothing here.
    virtual void BeforeOpenPage() {}
    virtual BOOL IsClosing() { return FALSE; }

    // The mode views: view flag viewflag::kNested or viewflag::kHosted.
    virtual BOOL TestModeFlags();
    // A sub view: one of the mode views.
    virtual BOOL IsSubView() { return TestModeFlags(); }
    // Embedded in a composite page: a sub view or a pane of a split page.
    virtual BOOL IsEmbedded() { return TestModeFlags() || IsSplitPane(); }
    // The right-hand manager region switched its panel (stockPage for the
    // bottom region of stock pages); the page views lay out again.
    virtual void OnPanelChanged(BOOL stockPage) { (void)stockPage; }
    virtual BOOL HasPageOption(DWORD option) {
        (void)option;
        return FALSE;
    }
    virtual BOOL CheckViewFlags(DWORD bits) { return TestViewFlags(bits); }
    virtual BOOL CheckViewFlagsEx(DWORD bits) { return TestViewFlags(bits); }
    // A chart object's popup menu at a point of the view (logical
    // coordinates); the command chosen goes to the owner window. type is
    // the mouse operation's (1 left, 2 right, 38 after a selection). 0
    // when it could not be shown.
    virtual int ShowPopupMenu(int type, POINT point, CMenu* menu, HWND owner);
    // A chart object's command (30101: show the line list).
    virtual int OnObjectCommand(UINT id, CKxBase* object) {
        (void)id, (void)object;
        return 0;
    }
    // The object of the right-hand panel a command (40008: the cost
    // figure) applies to; none here, the page views name theirs.
    virtual CKxBase* GetRightPanelObject(UINT command) {
        (void)command;
        return nullptr;
    }
    // A line tool's properties request (see LinePropertyRecord.h): shows
    // its property pages; 0.
    virtual int ShowLineProperties(LinePropertyRecord* const* records) {
        (void)records;
        return 0;
    }

    // Borrows the regions, the page history and the memory block of
    // another view. 0 without one.
    virtual int CopyRegionsFrom(CKxView* other);
    virtual BOOL OnRegionActivated(CKxBase* region, CStockInfo* stock);
    // The first entry of the key (when given) or of the same record, here
    // or in the linked history.
    virtual PageHistoryEntry* FindHistoryEntry(PageHistory* history, CKxBase* key, const PageInfo* record);
    // Takes the entry of the key out of the history (into removed) as the
    // mode says: 0 unless it is the last, answering the one after it; 1
    // unless it is the first, answering the one before it; 2 always,
    // answering it. The linked history is tried when nothing was removed.
    virtual PageHistoryEntry* RemoveHistoryEntry(PageHistory* history, CKxBase* key,
                                                 std::unique_ptr<PageHistoryEntry>* removed, int mode);
    virtual void DropCurrentHistoryEntry();

    // The page kind of a record's type (none: the current page kind).
    virtual int GetPageKind(const PageInfo* page = nullptr);
    virtual void SetPageKind(int kind) { m_nPageKind = kind; }
    virtual BOOL IsPageKind(int kind) { return m_nPageKind == kind; }
    virtual void SetPageMode(int mode) { m_nPageMode = mode; }
    virtual BOOL IsPageMode(int mode) { return m_nPageMode == mode; }

    // Opens the page before the current region's; 1 when the view went
    // back (or the region's cross cursor took the key).
    virtual int GoBack();
    // A chart object asks the view for what it cannot do itself: a menu, a
    // dialog, a window (the code says which, the data is a record of
    // ChartRequestRecords.h or a value). 0 when not handled.
    virtual int OnObjectRequest(int code, void* data) {
        (void)code, (void)data;
        return 0;
    }
    // Runs the tool dialog of the code ('p' the Gann square's, 'q' the
    // hexagon's) on the tool's parameter record; 1 when it ended with OK.
    virtual int OpenGannDialog(int code, void* record) {
        (void)code, (void)record;
        return 0;
    }
    virtual void OnOpenPageRecord(const PageInfo& page) { (void)page; }
    // The right-hand panel's rectangle for the pane's own windows (empty
    // when its panel leaves the view; flag for the mode without objects).
    virtual void OnPanelRect(BOOL flag, const RECT& rect) { (void)flag, (void)rect; }
    // The price-level chart built its request.
    virtual void OnTableRequest() {}
    virtual void ResetScrollSizes() {}
    // Empties the object lists (deleting the objects unless keep) and
    // forgets the current region.
    virtual void DetachRegions(BOOL keep);
    virtual void OnRegionsDetached() {}
    virtual void AfterGoBack() {}

    // The current region's stock, else the linked view's for panes, else
    // the stock of the page code.
    virtual CStockInfo* GetCurrentStockInfo();
    // The current region shows the stock, and the page takes its code.
    virtual int SetStock(int value, CStockInfo* stock);
    virtual CStockInfo* GetPageStockInfo() { return GetCurrentStockInfo(); }
    // Appends the page's stock; the count of stocks.
    virtual int CollectCurrentStock(StockList* stocks);
    virtual CStockInfo* GetLinkedStockInfo() { return nullptr; }
    virtual CKxDrawObj* GetRMainManager() { return OwnRegion(RegionKind::kRightPanel); }
    // The right-hand panel manager made current again when the page
    // record opened no region of its own; false when nothing changed.
    bool ReattachRMainManager();
    // A region showed another stock; the page views bring their right-hand
    // pane in step.
    virtual void SyncRightPaneStock(CStockInfo* stock) { (void)stock; }
    virtual CKxDrawObj* GetCurrentRegion() { return m_pCurrentRegion; }
    // The separate history window gives way to the page being opened.
    static void HideHistoryWindow();
    // The own K-line region for kinds 4 and 5, else the linked one; none
    // for other kinds.
    virtual CKxDrawObj* GetTechAnalysisRegion(int kind);
    virtual void RelayoutPage() {}

    // The current region's request packet (empty without one).
    virtual std::string BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks);
    // Appends the information-path request of the stock for the page type
    // ("infopath.ini") to the caller's packets. 1 when one was appended.
    virtual int BuildInfoPathRequest(const CStockInfo* stock, int requestIndex, int pageType,
                                     std::vector<std::string>* packets, std::vector<int>* sizes);
    virtual BOOL HasLinkedView() { return FALSE; }

    virtual void SetLayoutKind(int kind) { m_nLayoutKind = kind; }
    virtual int GetLayoutKind() { return m_nLayoutKind; }
    virtual BOOL IsFirstLayout() { return m_nLayoutKind == 1; }
    virtual BOOL IsSecondLayout() { return m_nLayoutKind == 2; }
    virtual BOOL IsDefaultLayout() { return m_nLayoutKind == 0; }

    // The chart library opens only K-line pages; the page views accept
    // every record.
    virtual BOOL CanOpenPage(const PageInfo& page);
    // Whether the object is the own region of the page kind.
    virtual BOOL IsMainRegion(CKxBase* object);
    // Whether DeleteContents frees the object itself: an own region or the
    // object of an owned history entry.
    BOOL OwnsObject(const CKxBase* object);
    // Whether object (none: the current region) is a or b.
    virtual BOOL IsCurrentRegion(CKxBase* a, CKxBase* b, CKxBase* object = nullptr);
    // Whether the view's window has the focus, and whether it is the
    // active view: the selected figure's title is highlighted only then.
    // No here; the views with windows answer.
    virtual BOOL IsFocusState() { return FALSE; }
    virtual BOOL IsActiveState() { return FALSE; }
    // The saved indicator set of a name, pane by pane; the count of panes
    // (none here).
    virtual int GetIndicatorList(LPCTSTR name, std::vector<IndicatorGroupEntry>* list) {
        (void)name, (void)list;
        return 0;
    }

    virtual BOOL TestViewFlags(DWORD bits) { return (m_dwViewFlags & bits) != 0; }
    // The whole word of view flags.
    DWORD GetViewFlags() const { return m_dwViewFlags; }
    // With repaint the whole view is painted again.
    virtual void SetViewFlags(DWORD bits, BOOL repaint);
    virtual void ClearViewFlags(DWORD bits, BOOL repaint);
    virtual BOOL RegionHasStyle(DWORD bits);
    // The current region's style, or every object's.
    virtual void AddObjectStyle(DWORD bits, BOOL currentOnly);
    virtual void RemoveObjectStyle(DWORD bits, BOOL currentOnly);

    virtual void AfterOpenPage(BOOL opened) { (void)opened; }
    // Opens the page of the record: fixes its type from the stock's
    // market, then creates (or reuses) its regions when create is set.
    // Always 0.
    virtual int OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2,
                         BOOL forceTrend);

    // Opens the region of the kind (the slot-th of a kind with several)
    // for the stock, reusing the view's or a linked view's; 1, but 0 when
    // the right-hand panel finds no stock or a Gann region cannot be made.
    virtual int OpenRegion(RegionKind kind, int slot, CStockInfo* stock);
    // The page type becomes the value, the page code that of its index.
    virtual void SelectIndexStock(std::uint32_t value);

    // The table window of a page row; the page views open theirs here.
    virtual int OpenTableWindow(PageTable table) {
        (void)table;
        return 0;
    }
    // The stock selection of a ranking-table record flagged 'J'.
    virtual int CreatePaneJ(const PageInfo& page) { return IgnorePage(page); }
    virtual int PrepareRightPanel() { return 0; }
    // The cells of the multi-chart page.
    virtual int CreatePane256(const PageInfo& page) { return IgnorePage(page); }
    // The view object of the information page, or none.
    virtual CKxView* OpenInfoPage(const PageInfo& page) {
        (void)page;
        return nullptr;
    }

    // Line-tool commands of the current region.
    virtual int EditSelectedLine() { return LineCommand(0, TRUE); }
    virtual int CopySelectedLine() { return LineCommand(1, TRUE); }
    virtual int DeleteSelectedLine() { return LineCommand(2, TRUE); }
    virtual int DeleteAllLines() { return LineCommand(3, FALSE); }
    virtual int ShowLineList() { return LineCommand(4, FALSE); }
    virtual int LineToolNone() { return LineCommand(5, FALSE); }

    // Page kind, layout kind and the page record.
    virtual void SerializePageState(CArchive& ar);
    // A flag byte, then the current region.
    virtual void SerializeCurrentRegion(CArchive& ar);
    virtual CString GetTitleText() { return CString(); }
    // A different rectangle repaints the whole view.
    virtual void SetViewRect(const RECT& rect);
    virtual void LayoutTabStrip() {}
    // Every object takes the stock's record. 1.
    virtual int UpdateStockInfoAll(const CStockInfo* record);

    void SetMainData(CZelMainBase* mainData) { m_pMainData = mainData; }
    CZelMainBase* GetMainData() const { return m_pMainData; }
    void SetLastMouseMessage(UINT message) { m_nLastMouseMessage = message; }
    BOOL IsCurrentMessage(UINT message) const { return message == m_nLastMouseMessage; }
    void FreeStockList();
    static COLORREF GetChartBackColor();
    // The page record's code becomes the entry stock's, unless it names a
    // stock-market index.
    static void UpdateHistoryEntryCode(PageHistoryEntry* entry);
    // 0 marks the right-hand panel as having no view.
    void SetRightPanelFlag(int value);
    BYTE GetRightPanelFlag() const { return m_bRightPanelFlag; }
    PageHistory& GetPageHistory() { return m_history; }
    const PageInfo& GetLastOpenedPage() const { return m_lastPage; }
    short GetStockIndex() const { return m_nStockIndex; }
    CRect GetViewRectValue() const { return m_rcView; }
    // The view's global-memory block (freed with the contents) and the
    // block of a linked view.
    void SetMemoryBlock(HGLOBAL block) { m_hMemory = block; }
    HGLOBAL GetLinkedMemoryBlock() const { return m_hLinkedMemory; }
    int GetCurrentTool() const { return m_nCurrentTool; }
    void SetCurrentTool(int tool) { m_nCurrentTool = tool; }

protected:
    // A K-line region the view made itself becomes its K-line region,
    // attached and active. 1.
    int HoldTechAnalysis(CKxDrawObj* region, CStockInfo* stock);

private:
    // An own region and one borrowed from a linked view.
    struct RegionPair {
        CKxDrawObj* own = nullptr;
        CKxDrawObj* linked = nullptr;
        CKxDrawObj* Either() const { return own ? own : linked; }
    };

    static int IgnorePage(const PageInfo& page) {
        (void)page;
        return 0;
    }
    // The view's regions of the kind, the index-th of its slots.
    RegionPair& Region(RegionKind kind, int index = 0) {
        return m_regions[static_cast<std::size_t>(RegionSlotOf(kind) + index)];
    }
    CKxDrawObj*& OwnRegion(RegionKind kind) { return Region(kind).own; }
    void ApplyPageInfo(const PageInfo& page);
    CStockInfo* FindPageStock(const PageInfo& page) const;
    void AdjustPageType(PageInfo& page, const CStockInfo& stock);
    // Opens what the page's row names; false for a word without a page.
    bool OpenPageParts(const PageInfo& page, CStockInfo* stock);
    int OpenTechAnalysis(CStockInfo* stock);
    int OpenStockTrend(CStockInfo* stock);
    int OpenMajorIndexADLBBI(CStockInfo* stock);
    int OpenMulIndex(int slot, CStockInfo* stock);
    int OpenRightPanel(CStockInfo* stock);
    int OpenRightBasicInfo(CStockInfo* stock);
    int OpenStarField(CStockInfo* stock);
    int OpenGannAnalysis(CStockInfo* stock);
    void OpenCompanyInfo(const PageInfo& page);
    // Empty rectangle, this view, the stock, the flags and the page type.
    PageRegionArgs RegionArgs(CStockInfo* stock, DWORD flags);
    CKxDrawObj* NewRegion(RegionKind kind, const PageRegionArgs& args);
    int OpenRegionPair(RegionPair& pair, RegionKind kind, const PageRegionArgs& args);
    // Attached and made current.
    void ActivateRegion(CKxDrawObj* region);
    int LineCommand(int code, BOOL needsSelection);
    int FindInStockList(const PageInfo& record) const;
    void FreeHistoryEntry(std::unique_ptr<PageHistoryEntry> entry);
    void ForgetObject(const CKxBase* object);
    static void DestroyRegion(CKxDrawObj*& region);
    // Destroys a region that the lists or other slots may still name.
    void DiscardRegion(CKxDrawObj*& slot);

    int m_nCurrentTool = 0;
    PageInfo m_pageInfo;
    ObjectList m_objects;
    ObjectList m_selection;
    UINT m_nLastMouseMessage = 0;
    std::unique_ptr<StockList> m_pStockList;
    short m_nStockIndex = -1;
    HGLOBAL m_hMemory = HGLOBAL();
    HGLOBAL m_hLinkedMemory = HGLOBAL();
    // Slot by slot as kRegionKindRows lists the kinds.
    std::array<RegionPair, kRegionSlotCount> m_regions{};
    PageHistory m_history;
    PageHistory* m_pLinkedHistory = nullptr;
    int m_nLayoutKind = 0;
    int m_nPageKind = 0;
    int m_nPageMode = 1;
    CKxDrawObj* m_pCurrentRegion = nullptr;
    PageInfo m_lastPage;
    DWORD m_dwViewFlags = viewflag::kDefault;
    CRect m_rcView;
    BYTE m_bRightPanelFlag = 1;
    CZelMainBase* m_pMainData = nullptr;
};
