#pragma once
// The chart region of a K-line page: a vertical stack of panes (figure
// groups), each holding one or more K-line figures drawn in one rectangle,
// with a splitter bar between two panes. It owns the bars of the page's
// stock and of the stocks overlaid on it, one data block each, and carries
// the page's period, zoom, cursor, percent-axis range and main-chart state.
// It is saved with the page: its panes and the formula of every figure.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CCutBase.h"
#include "chart/core/CFigureGroup.h"
#include "chart/core/CPageRegion.h"
#include "chart/core/ChartRequestRecords.h"
#include "chart/core/IndicatorGroupEntry.h"
#include "chart/kline/AllindicatorSave.h"
#include "chart/kline/BarNotes.h"
#include "chart/kline/KLineAxisCommands.h"
#include "chart/kline/KLineIndicatorPanes.h"
#include "chart/kline/KLineDataBlock.h"
#include "chart/kline/ZoomRecord.h"
#include "comm/CStockInfo.h"
#include "comm/ExRightsData.h"
#include "comm/PacketReader.h"
#include "comm/StockCode.h"
#include "disk/files/BarRequest.h"
#include "disk/info/InfoDateGroup.h"
#include "formula/CKxDataSource.h"
#include "foundation/EventList.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"

class CDrawHint;
class CDrawSplitterBar;
class CDrawTechKLine;
class CExpression;
class CTechAnalysisObj;
class CTime;
struct BarDateTime;
struct ChartPeriodBlock;
struct DragDataRecord;
struct RequestList;
struct SubMarketRecord;

class CCutTechAnalysis : public CCutBase, public CPageRegion {
    DECLARE_DYNCREATE(CCutTechAnalysis)
public:
    // Fixed ids of the standard figures.
    static constexpr DWORD kMainFigureId = CKxBase::kMainFigureId;
    static constexpr DWORD kVolumeFigureId = 0x20001;
    static constexpr DWORD kMacdFigureId = 0x20002;
    static constexpr DWORD kNetValueFigureId = 0x20003;
    static constexpr DWORD kIndexFigureId = 0x20004;
    // Period codes.
    static constexpr int kPeriodDay = 6;
    static constexpr int kPeriodMulti = 9;
    static constexpr int kPeriodCount = 10;
    // The scroll commands.
    static constexpr UINT kScrollLeftCommand = 28742;
    static constexpr UINT kScrollRightCommand = 28743;
    // Drop codes: an indicator list, a formula picked from a menu, a
    // formula added into the target's pane, the figure title under the
    // mouse as target, and the main figure's own drop.
    static constexpr int kDropIndicatorList = 4096;
    static constexpr int kDropFormula = 4098;
    static constexpr int kDropIntoPane = 4100;
    static constexpr int kDropAtTitle = 1;
    static constexpr int kDropToMainFigure = -1;
    // Kinds of a drop record: a stock and a formula.
    static constexpr int kDropStockKind = 13;
    static constexpr int kDropFormulaKind = 14;
    // The profile section and key of the indicator set new pages start from.
    static constexpr char kInitialIndicatorsEntry[] = "日线初始指标组合";
    // Blocks a region holds: the main one and two overlays, one overlay
    // less while the main stock is a promoted overlay.
    static constexpr std::size_t kMostBlocks = 3;
    // The level the first zoom step lands on.
    static constexpr int kFirstZoomLevel = 9;
    // DeleteFigure's flags: ask first; the main figure may go too.
    static constexpr int kDeleteAsk = 1;
    static constexpr int kDeleteMainFigure = 2;
    // DeleteFigure's id of the first figure whose series is selected.
    static constexpr DWORD kSelectedSeriesFigure = static_cast<DWORD>(-2);
    // MoveFigureToGroup's targets: the first and the last pane.
    static constexpr DWORD kFirstPaneTarget = static_cast<DWORD>(-100);
    static constexpr DWORD kLastPaneTarget = static_cast<DWORD>(-200);
    // Bar-merge modes: plain bars, or runs of like-direction bars merged.
    static constexpr int kMergePlain = 28748;
    static constexpr int kMergeRuns = 28749;
    // Mode byte: normal, formula-line mode, no cursor line nor info box.
    static constexpr BYTE kModeNormal = 0;
    static constexpr BYTE kModeFormulaLine = 1;
    static constexpr BYTE kModeNoCursorLine = 2;
    static constexpr int kDefaultFigureCount = 3;
    static constexpr int kDefaultPriceUnit = 1000;
    // The base's style and drag mode after a reset.
    static constexpr DWORD kResetStyle = 1;
    static constexpr BYTE kResetDragMode = 4;
    // Splitter bars are this tall.
    static constexpr int kSplitterHeight = 5;

    // The period part of the last bar request (bytes 20-39 of its packet).
    // held -1: the server has no older bars.
    struct PeriodRequestBlock {
        WORD multiplier = 0;
        // Bars the local files answered.
        WORD localBars = 0;
        std::int32_t held = 0;
        WORD asked = 0;
        WORD kind = 0;
        StockCode stock;

        // The history request of the block: its period, kind and stock.
        BarRequestSpec Spec() const;
    };

    // The figures of a standard pane: name and fixed id (0: a running id).
    struct FigureSpec {
        LPCTSTR name;
        DWORD id;
    };

    // Creation by class name and archive loading: no view, no figures.
    CCutTechAnalysis();
    // The page region: see SetUpRegion.
    CCutTechAnalysis(const RECT& rect, CKxView* view, CStockInfo* stock, int figureCount, int period, BYTE pageByte,
                     BYTE mode, const std::vector<IndicatorGroupEntry>* indicators);
    // The comparison page: the stock over the index (none: its market's
    // index) in a pane of its own; the index follows the stock's market.
    CCutTechAnalysis(const RECT& rect, CKxView* view, CStockInfo* stock, int period, CStockInfo* index);
    ~CCutTechAnalysis() override;
    CCutTechAnalysis(const CCutTechAnalysis&) = delete;
    CCutTechAnalysis& operator=(const CCutTechAnalysis&) = delete;

    // After the region's base: page byte, period, caption, zoom level and
    // the panes with every figure's formula. Storing outside the mode views
    // also keeps the names as the initial indicator list of new pages.
    void Serialize(CArchive& ar) override;
    // Hands a user-line command to the figures; the first that acts
    // answers.
    int OnLineCommand(CKxView* view, int code, BOOL flag) override;
    BOOL IsKindOfClass() const override;

    // Made by run-time class name: the page constructor's remaining steps,
    // with the figure count in pageKind and the mode byte in value. A
    // saved indicator set builds the panes, else the standard ones stand;
    // then the period switch shows the stock.
    void SetUpRegion(const PageRegionArgs& args) override;

    // Periods and stocks switched.
    // The page byte (the block's flag), period and caption of the page's
    // period block, a main block for the stock, the panes of the list,
    // then the period switch.
    void SetupFromPage(CKxView* view, const CStockInfo* stock, const ChartPeriodBlock& page,
                       const std::vector<IndicatorGroupEntry>* list);
    // Switches to the period (-1 keeps it) with its caption and units, then
    // to the stock (null: the present one). force asks the next stock
    // switch to reload even the same stock. SetStock's answer.
    int SetPeriod(int period, CStockInfo* stock, CKxView* view, BOOL force) override;
    // 0 when nothing was switched (the same record without a forced
    // reload only tells the view), else the zoom level's answer. The
    // blocks, marks and cursor start afresh; Shift held keeps the zoom.
    int SetStock(const CStockInfo* stock);
    CStockInfo* SetStock(CStockInfo* stock) override;
    // Sends every request of the region again.
    void Reload();
    // Overlays again the stock that was overlaid before it became the
    // main stock; AddOverlayStock's answer, 0 when none is pending.
    int ApplyPendingOverlay();

    // Overlays, drops and commands.
    // Overlays the stock over the target figure, or with ownPane in a pane
    // of its own under the fixed id target; 0 added, -1 refused.
    int AddOverlayStock(const CStockInfo* stock, DWORD target, LPCTSTR name, BOOL ownPane, CDrawTechKLine** out);
    // A dropped indicator list, formula or stock (record: RegionDropRecord
    // or a view notice of the same head).
    int OnDropObject(int code, const RegionDropRecord* record);
    int OnDragData(WPARAM kind, LPARAM data) override;
    int OnViewNotification(WPARAM code, LPARAM data) override;
    // A figure's double click (its bar marks, parameters, pan refit),
    // else reduces the page to its main chart, or restores its panes.
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    // A recompiled formula: the blocks are fed and recalculated again.
    void OnCompileUpdate(CKxView* view, WPARAM wParam, LPARAM lParam) override;
    // Asks the view for the after-hours information marks.
    int LoadInfoMines(CPoint point) override;
    // The percent-axis range of the main pane's shown bars; 1 when the
    // main pane has figures.
    int RecalcPercentRange();
    int ResetPercentRange() override { return RecalcPercentRange(); }
    // Another stock was chosen: the index follows it, or an overlay of it
    // is promoted to the main stock.
    void OnStockChosen(const CStockInfo* stock);
    // Formula-line mode: the main block's bars are the values of the first
    // output line of the main pane's formula.
    void BuildBarsFromLine();
    BOOL IsMainOnly() const { return m_bMainOnly; }
    // The one data-edit window of the program ("修改数据"), null while none.
    static HWND& DataEditWindow();
    const AllindicatorSave* GetIndicatorSave() const { return m_pIndicatorSave.get(); }
    const CStockInfo* GetPendingOverlay() const { return m_pPendingOverlay.get(); }

    // Text export: the shown bars of the main stock with every series'
    // values, then the overlaid stocks' bars; 1 written, -1 failed. An
    // image export goes to the chart library's.
    int ExportData(LPCTSTR path, int kind, CKxView* view) override { return ExportText(path, kind, view); }
    int ExportText(LPCTSTR path, int kind, CKxView* view);
    // The exported text (GBK, tab-separated); empty without a main block.
    std::string FormatExportText(const CStockInfo& stock) const;

    // The initial value of every own field.
    void Reset();

    // The drawable's; when the rectangle changed, the panes keep their
    // shares of the new one.
    int SetRect(const RECT& rect, CKxView* view) override;

    // Figures and panes.
    // The figure with the id among the children; for -1 the main block's
    // figure, else the first K-line figure.
    CDrawTechKLine* GetFigure(DWORD id) const;
    // The main figure's user lines become the region stock's, from its
    // drawings file.
    void ReloadUserLines();
    // The K-line figures are titled by their block's stock, not "KLINE".
    void TitleByStock();
    // The moving cost distribution of daily bars up to the bar (-1: the
    // cursor bar; outside the block: its last bar) of the block (null:
    // the main block), over the main chart or in the view's cost figure.
    void RecalcCostDistribution(KLineDataBlock* block, int bar);
    // A figure of the named formula (or of the expression) on the block,
    // with the fixed id (0: a running id), a splitter bar below it and a
    // pane of its own as asked, put on the view with addToView. Null when
    // it cannot be made.
    CDrawTechKLine* CreateFigure(LPCTSTR name, KLineDataBlock* block, DWORD id, BOOL withSplitter, BOOL newPane,
                                 BOOL addToView, CExpression* formula);
    // The pane holding the figure (the main figure's for null), and its
    // index; null when none holds it.
    CFigureGroup* FindGroupOf(const CKxBase* figure, int* index = nullptr) const;
    // 2 when the figure went, with its pane when that is left empty, the
    // first splitter bar and the overlays it drew; 0 for none, for the
    // main figure without kDeleteMainFigure or when the user says no.
    int DeleteFigure(DWORD id, int flags);
    // Moves the figure into the target's pane or, with newPane, into a
    // pane of its own above the target's (a figure alone in its pane, the
    // main figure and a main-chart formula trade panes instead). 0 when
    // nothing could be done.
    int MoveFigureToGroup(DWORD source, DWORD target, BOOL newPane);
    // Deletes every figure of an overlaid stock.
    void RemoveOverlayFigures();
    // Whether a figure's series has one of the flag bits (ChartSeries);
    // for kFirstPaneTarget or kLastPaneTarget only the figures of that pane
    // count unless it is empty. The second counts visible figures only.
    BOOL AnyFigureFlag(DWORD bits, DWORD pane) const;
    BOOL AnyVisibleFigureFlag(DWORD bits, DWORD pane) const;
    // The target under the point of a dragged figure title, with the drag
    // cursor shown: a figure's id (newPane set in the top strip of a pane
    // but the first), kFirstPaneTarget or kLastPaneTarget in the region's
    // top and bottom strips, -1 over no pane.
    DWORD HitTestGroupTitle(int x, int y, DWORD dragged, BOOL* newPane);
    // A shown region lets its figures' titles be dragged.
    BOOL IsClickable() const override { return IsVisible(); }
    // Drags the figure's title from the press (in the view's units) until
    // the button is released or Esc is pressed: into the pane under the
    // mouse, or, outside the window, the figure is deleted. 1 when
    // something was done; moved, when given, tells whether the mouse left
    // the press point.
    int DragFigureTitle(DWORD id, int x, int y, bool* moved = nullptr);
    // Divides the rectangle among the panes, top to bottom, with a splitter
    // bar between two; keepProportions keeps the panes' shares. 1.
    int Layout(const RECT& rect, CKxView* view, int keepProportions) override;

    // Periods and bar times.
    static BOOL IsDayPeriod(int period);
    // The key of the bar of the period holding the time: yyyymmdd for day
    // periods, (year - 1990) * 10^8 + MMDDhhmm for the others; 0 outside
    // the periods and for multi-minute and multi-second periods.
    std::uint32_t BarKeyFromTime(std::int64_t time) const;
    // The minute of day of a minute counted through the market's trading
    // periods; the last period's close past them, 0 without a market.
    static int SessionMinuteToClock(const SubMarketRecord* market, int minute);
    // 0 Monday ... 6 Sunday.
    static int Weekday(int year, int month, int day);
    static int DaysInMonth(int year, int month);
    static void AddMonths(BarDateTime& date, int months);
    // Days carry into months and years; a Sunday reached steps two more days.
    static void AddDays(BarDateTime& date, int days);
    // The distance of two bar keys of the period, in 100-nanosecond units.
    static std::int64_t TimeDifference(int period, std::uint32_t first, std::uint32_t second);
    // The bar of the key, else the nearest one (the first of equals); -1
    // without bars.
    static int NearestBar(int period, const KLineRecord* bars, int count, std::uint32_t key);

    // Zoom and history.
    // Steps the zoom level (from none to kFirstZoomLevel) and gives every
    // figure its bar width; the largest absolute answer of the figures, 0
    // when nothing changed.
    int ApplyZoomLevel(int step, CKxView* view, BOOL force);
    // Esc: leaves the cross cursor, hides the data box and puts every
    // figure's cursor on the main block's last bar; the cross-cursor state
    // left.
    int PopZoom(CKxView* view);
    // Codes 1024 (step kinds, or kind 5 emptying the zoom stack) and 1025
    // (fit and pitch kinds, their saved state pushed): every figure
    // applies the record; 0 for none or another kind.
    int ApplyZoomKey(UINT key, const ZoomRecord* record);
    // The saved states Esc steps back through, the last on top.
    const std::vector<ZoomRecord>& GetZoomStack() const { return m_arrZoomStack; }
    // The context menu's zoom entry: "取消放大(&B)" while a saved state
    // waits, else "返回(&B)".
    CString GetZoomMenuText() const;
    // The commands of the region's menus (main chart types, axis modes,
    // deleting and toggling indicators, the common indicators, scrolling
    // and zoom); others go to the figures. 1 handled.
    int OnCommand(UINT id) override;
    // The count of older bars to ask for next; 0 while a batch is pending
    // or when the server has no older bars.
    int NextHistoryBatch();

    // Keys, the cross cursor and the data box.
    // The values of the cursor bar, laid out like a bar.
    struct CursorValueRecord {
        std::int32_t time = 0;
        std::int32_t open = 0;
        std::int32_t high = 0;
        std::int32_t low = 0;
        std::int32_t close = 0;
        std::int32_t amount = 0;
        std::uint32_t volume = 0;
        // Open interest, or the net value per unit of a fund.
        std::int32_t interest = 0;
        // 0 for the first bar.
        std::int32_t previousClose = 0;
        std::int32_t reserved = 0;
    };
    // The floating data box's record of a point: the bar under it, the
    // stock, the information message's description read as a number and
    // the period.
    struct DataBoxRecord {
        CursorValueRecord bar;
        // The region's stock, not a copy: the record is filled at every
        // cursor step.
        const CStockInfo* stock = nullptr;
        float description = 0.0F;
        int period = 0;
    };
    // Fills the record with the bar under (x, y) when both are positive,
    // else with the cursor bar; a point off the bars leaves the bar empty.
    int GetDataBoxRecord(int x, int y, DataBoxRecord* record);
    // Whether a visible figure takes the point in its drawing area; an
    // asker of 0 is answered no.
    BOOL AcceptsAt(int asker, int x, int y);
    // What the stock's market makes of the texts: its type, price unit and
    // decimals, and the circulating shares of a share (<= 0: unknown).
    struct CursorTextMarket {
        WORD marketType = 0;
        int priceUnit = 1;
        short decimals = 0;
        double shares = 0.0;
    };
    // The region's information message: the tip of the bar under the
    // mouse and the texts the hint boxes show.
    struct TipMessage {
        CString title;
        CString tipName;
        CString tipText;
        CString description;
    };
    // Results of the cursor keys: Ctrl+Enter, and the history-day branch
    // of Enter (negative: the page switches day and intraday).
    static constexpr int kKeyInformation = 2;
    static constexpr int kKeyHistoryDay = 40003;
    // Internal key codes: a zoom record to apply, one to apply and save,
    // and the pane count.
    static constexpr UINT kKeyZoomRecord = 1024;
    static constexpr UINT kKeySavedZoomRecord = 1025;
    static constexpr UINT kKeyPaneCount = 1026;
    // Paging, history, zoom, the bar details, the period and the internal
    // codes; 1 handled.
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // Enter, Esc, the cursor keys, Del and the formula steps; 0 not
    // handled, 1 handled, or one of the results above.
    int OnCursorKey(UINT key, int repeat, int flags, CKxView* view) override;
    // Moves the cross cursor to the bar (a negative bar clears it) at the
    // height (-1: none), with the figures' cursors and the data box.
    virtual void MoveCursor(int bar, int y, CKxView* view);
    // The cross cursor in XOR: drawn twice it is gone.
    void DrawCrossCursor(CDC* dc);
    // The cross cursor unless the view asked to skip it, then the time
    // axis.
    void Draw(CDC* dc, const RECT& clip) override;
    // A region on a view keeps a cost picture.
    int AttachToView(CKxView* view, BOOL addSelf) override;
    // The data box, then the cost picture: 150 x 120 beside the box, shown
    // with it while the main figure's bar pitch is at most 3 pixels.
    void PlaceDataBox(BOOL show, const RECT& rect) override;
    // The bars around the cursor bar (the last without one) of the main
    // figure and the overlays, and the volume below a line, in the cost
    // picture while it is shown.
    void DrawCostPicture(CDC* dc);
    const CKxDrawObj* GetCostPicture() const { return m_pCostPicture.get(); }
    // The labels under the bottom pane where the month (daily bars), the
    // year (weeks, months, multi-day bars) or the time (minute bars)
    // changes, spaced by their widths, and the period box unless in
    // formula-line mode.
    void DrawTimeAxis(CDC* dc);
    // The first bar from start whose month, year or time differs from the
    // bar before it, with its label; -1 when none. Minute bars show the
    // date ("MM/DD") of a bar that starts a day, taken instead of the
    // first changed time when it lies within reach bars of start.
    int FindTimeLabelBar(int start, CString* text, int reach = 1) const;
    // 100 x 20 at the strip's bottom, 2 pixels up, at the end away from
    // the value axis.
    CRect PeriodBoxRect() const;
    static constexpr int kPeriodBoxWidth = 100;
    // The data box's texts of the cursor bar.
    void UpdateCursorTexts(CKxView* view, CDC* dc);
    // The record's texts to the data box, with the description appended.
    void BuildCursorValueTexts(const CursorValueRecord& record);
    // The texts of the record as the data box shows them (each with its
    // sign character first), and the box kind.
    static std::vector<CString> CursorValueTexts(const CursorValueRecord& record, const CursorTextMarket& market,
                                                 const CString& description, int* kind);
    // The time text of a bar's key given as text, by the period; the text
    // itself when none is made, empty for 0.
    CString& FormatBarTime(CString& out, LPCTSTR text) const;
    // The cross cursor switched off, or on with the data box; while the
    // data-edit window shows, it takes the cursor bar instead. An asker
    // below 1 hands it to the selected-drawing figure when there is one.
    void ToggleCrossCursor(int asker, CKxView* view) override;
    // n > 0: the cross cursor is on by a caller; 0 clears it.
    void SetCrossState(int n);
    BOOL IsCrossCursorOn() { return GetLinkState() > 0; }
    // The mouse: a figure's user line (its negative handle), else the bar
    // under the point moves the cross cursor and makes the tip (0).
    int HitTestHandle(int x, int y, CKxView* view, int pressed = 0, UINT flags = 0) override;
    // Drags the selected figure's user line, or the cross cursor with it.
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    HCURSOR GetHandleCursor(int handle) const override;
    // Opens a bar's information from the strip at the main figure's top,
    // else switches the cross cursor; the figure pressed becomes current.
    int OnLButtonDown(UINT flags, int x, int y) override;
    // The figure pressed becomes the current one, which the menu's
    // commands act on, and the point theirs.
    int OnRButtonDown(UINT flags, int x, int y) override;
    // The current figure's own menu; 0 lets the page show the region's.
    int OnContextMenu(int x, int y) override;
    // The current figure's menu after a release of the type (38: the
    // selection's menu), the figure's own when a line or signal is picked.
    int OnContextMenuOfType(UINT type, int x, int y) override;
    // The time axis strip shows its cursor, but over the period box.
    int OnSetCursor(UINT flags, int x, int y) override;
    int GetContextMenuId(int x, int y) override;
    // The current figure's caption while it is visible, else null.
    LPCTSTR GetCaptionText(int value) override;
    // The hints of the information message; a figure's formula values
    // under the mouse give its description as a tip (1).
    int OnMouseMove(UINT flags, int x, int y) override;
    const TipMessage& GetTipMessage() const { return m_tipMessage; }
    int GetHistoryDay() const { return m_nCursorTimeKey; }
    int GetCrossY() const { return m_nCrossY; }
    // The slot of a bar's event chain that holds its day of information.
    static constexpr int kInfoMineSlot = 0;
    // The first information record of the main block's bar; null when it
    // carries none.
    const InfoIndexRecord* BarInformation(int bar) const;
    // The bar's after-hours information in the browser; false without any.
    bool ShowBarInformation(int bar, CKxView* view);

    // Requests.
    // The 0x0402 bar request of the stock in the period: the main request
    // sets the period request's held and asked counts, the others take
    // them. Empty in formula-line mode, without a code or outside the
    // periods.
    std::string BuildBarRequest(const StockCode& code, BYTE index, BOOL main);
    // The main bar request of the stock (null: the region's) with the
    // overlays' bar requests and, for day bars, the after-hours
    // information request of the page appended to packets when given;
    // the requests count as sent. Empty in formula-line mode or without a
    // stock.
    std::string BuildRequests(const CStockInfo* stock, BYTE index, std::vector<std::string>* packets);
    // The request cycle's slot: the main bar request, the region's stock
    // appended to stocks for its pushes.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // The right-hand panel's quote of the stock (its current, outside and
    // inside volumes), which the page's bar requests do not bring.
    void AppendMoreRequests(int requestIndex, std::vector<std::string>* packets,
                            std::vector<const CStockInfo*>* stocks) override;
    // Sends the requests unless they were sent already. A refresh sends
    // the bar requests alone without a subscription; otherwise the
    // right-hand panel's requests, a quote request and the stock's pushes
    // go along. Index -1 takes the next request index.
    void SendRequests(BOOL refresh, int index = -1);
    // Whether the stock the answer's header names has a block here.
    BOOL IsAnswerForStock(const PacketReader& answer, const CStockInfo* stock) override;

    // Answers and recalculation.
    // Information-index answers, pushed quotes and the own answers.
    void OnAnswer(const PacketReader& answer, CKxView* view) override;
    // Information answers of the information pages' latest request, read
    // by the information plug-in: the dated information marks the bars.
    void OnInfoAnswer(const PacketReader& answer, CKxView* view) override;
    // Merges bars into the block's received bars by date (a server bar
    // wins over a local one, bars without four positive prices are
    // dropped), then recalculates with the whole-recalculation value.
    void MergeReceivedBars(KLineDataBlock& block, const KLineArray& bars, CKxView* view, int wholeRecalc);
    // Rebuilds the block's working bars (rebuild), feeds the data source,
    // aligns the overlays and hands every figure its bars; live is the
    // bar a pushed quote changed. 0 without a main data object, 1 when it
    // ran.
    int RecalculateBlocks(KLineDataBlock* block, CKxView* view, BOOL rebuild, const KLineRecord* live);
    // The same after the working bars were edited in place: they are not
    // rebuilt, only handed to the data source again.
    int RecalculateEditedBlocks(KLineDataBlock* block, CKxView* view, BOOL rebuild, const KLineRecord* live);
    // A pushed quote record of the block's stock updates the last bar or
    // opens a new one; 1 when the bars changed.
    int ApplyLiveQuote(KLineDataBlock& block, const PacketReader& quote, CKxView* view);

    // Feeding the figures and the data source.
    // The working bars of the main block from its received bars (full):
    // adjusted for ex-rights and marked, rolled up to the period and merged
    // into runs as set; then handed to the data source (without full, as
    // they are).
    void FeedMainBlock(KLineDataBlock& block, BOOL full);
    // An overlay's working bars: ex-rights adjusted, rolled up for weeks,
    // months and multi-day periods and merged into runs as set.
    void PrepareOverlayBars(KLineDataBlock& block);
    // An overlay's bars read from the local files for the period and
    // rolled up; 1 when bars were read.
    int LoadOverlayFromLocal(KLineDataBlock& overlay, const PeriodRequestBlock& period);
    // The stock's bars of the base kind of the period request's spec read
    // whole from the local files; null when there are none.
    static const KLineArray* ReadLocalBaseBars(const StockCode& stock, BarRequestSpec spec);
    // The bars of the period rolled up here from the stock's local base
    // bars; false when there are none.
    bool RollLocalBaseBars(const StockCode& stock, KLineArray& bars) const;
    // Adjusts the bars for ex-rights and marks the bars of the dates of
    // the information-mine list, on chains of a new marking.
    void MarkBars(KLineArray& bars);
    // Each run of bars moving the same way becomes one bar.
    static void MergeTrendRuns(KLineArray& bars);
    // Fills the live bar from a quote record for the period: 1 when the
    // quote opens a new bar (written into bar), 0 when it updated it, -1
    // without the market's tables.
    int UpdateLastBarFromQuote(KLineRecord& bar, const PacketReader& quote, KLineDataBlock& block);
    // 1 when a quote at the time (of the trading minute given) opens a new
    // bar of N units after the live bar of the bar time. Steps of 0 count
    // runs of N trading minutes from the open: the block's bar start
    // becomes the new run's start and its live-bar key a key within the
    // closed run. Other steps count N steps of that many seconds from the
    // block's bar start (the bar time when none is set), which advances
    // by whole spans.
    int SameMultiPeriodBar(std::int64_t quote, std::int64_t barTime, int minute, int n, KLineDataBlock& block,
                           std::int64_t stepSeconds) const;
    // The live bar's start from the received bars (two or more): the
    // last one's time, the one before it for minute periods with three or
    // more.
    void TakeBarStart(KLineDataBlock& block) const;
    // Steps a time by the bar minutes of the session table's entry for
    // them (the last entry for others): past the morning's end to the
    // afternoon, past the day's end to the first bar of the next weekday.
    static void StepSessionTime(BarDateTime& time, int barMinutes);

    // Data blocks.
    // The first block of the stock, or null.
    KLineDataBlock* FindBlock(const StockCode& stock) const;
    BOOL HasBlock(const StockCode& stock) const { return FindBlock(stock) != nullptr; }
    // Whether an overlay (a block from index 1) has the kind number.
    BOOL IsOverlayKindUsed(WORD kind) const;
    // The name of the block's stock; empty when the stock tables do not
    // know it.
    static CString GetBlockStockName(const KLineDataBlock& block);
    // Both bar arrays released.
    static void FreeBars(KLineDataBlock& block);

    // Getters.
    int GetPeriod() const { return m_nPeriod; }
    const CString& GetPeriodCaption() const { return m_strPeriodCaption; }
    int GetPeriodSubKind() const { return m_nPeriodSubKind; }
    int GetZoomLevel() const { return m_nZoomLevel; }
    int GetCursorBar() const { return m_nCursorBar; }
    int GetVolumeUnit() const { return m_nVolumeUnit; }
    int GetPriceUnit() const { return m_nPriceUnit; }
    short GetPriceDecimals() const { return m_nPriceDecimals; }
    BYTE GetPageByte() const { return m_nPageByte; }
    BYTE GetMode() const { return m_nMode; }
    BOOL IsReverseRate() const { return m_bReverseRate; }
    BOOL IsIndexFollowing() const { return m_bIndexFollows; }
    int GetBarMergeMode() const { return m_nBarMergeMode; }
    // The formulas of the panes, the indications they show and the
    // indicator sets.
    KLineIndicatorPanes& GetIndicatorPanes() { return m_indicatorPanes; }
    const KLineIndicatorPanes& GetIndicatorPanes() const { return m_indicatorPanes; }
    CDrawTechKLine* GetMainFigure() const { return m_pMainFigure; }
    // Whether a figure of the main figure's pane shows the formula (its
    // name without regard to case).
    bool IsIndicatorShown(const CString& formulaName) const;
    CDrawTechKLine* GetBottomFigure() const { return m_pBottomFigure; }
    CDrawTechKLine* GetSelectedDrawingFigure() const { return m_pSelectedFigure; }
    CDrawTechKLine* GetCurrentFigure() const { return m_pCurrentFigure; }
    double GetMaxPercent() override { return m_dMaxPercent; }
    double GetMinPercent() override { return m_dMinPercent; }
    BOOL HasOverlays() const { return m_arrBlocks.size() > 1; }
    KLineDataBlock* GetMainBlock() const { return m_pMainBlock; }
    // The figure that draws the block's bars as its stock's K-line, null
    // when none does.
    CDrawTechKLine* FigureOfBlock(const KLineDataBlock& block) const;
    // The figure (null: none) becomes the block's, no other of its figures.
    void SetFigureOfBlock(const KLineDataBlock& block, CDrawTechKLine* figure);
    const std::vector<std::unique_ptr<KLineDataBlock>>& GetBlocks() const { return m_arrBlocks; }
    const std::vector<std::unique_ptr<CFigureGroup>>& GetGroups() const { return m_arrGroups; }
    int GetFigureCount() const { return static_cast<int>(m_arrFigures.size()); }
    int GetSplitterCount() const { return static_cast<int>(m_arrObjects.size()); }
    // Splitter bar i lies below pane i; null out of range.
    CKxBase* GetSplitter(int index) const {
        return index >= 0 && index < GetSplitterCount() ? m_arrObjects[static_cast<std::size_t>(index)].get() : nullptr;
    }
    const PeriodRequestBlock& GetPeriodRequest() const { return m_periodRequest; }
    // The key of the region's requests, which its answers carry.
    DWORD GetRequestKey() const { return m_nRequestKey; }
    CKxDataSource& GetDataSource() { return m_dataSource; }
    BOOL IsHistoryPending() const { return m_bHistoryPending; }
    const InfoDateGroupList* GetInfoMines() const { return m_pInfoMines.get(); }

protected:
    // A new block for the stock with the kind number, appended.
    KLineDataBlock* AddBlock(const StockCode& stock, WORD kind);
    // The standard panes of a new page for n figures on the stock's market.
    void BuildDefaultFigures(int figureCount);
    // Puts the figure into the pane, drawn over its first figure.
    void JoinGroup(CDrawTechKLine* figure, CFigureGroup* group);
    // Every pane, figure and splitter bar deleted.
    void DeleteAllFigures();
    // The panes and figures as stored, then the layout and zoom.
    void LoadFigures(CArchive& ar);
    void StoreFigures(CArchive& ar);
    // The stored names joined into the initial indicator list.
    void SaveIndicatorList(const CString& list);
    // The received bars of every block go to the local bar files.
    void SaveReceivedBars();
    // The main data object's cost figures that draw one of this region's
    // blocks let go of it, so a closed window's bars are not drawn.
    void ReleaseCostFigures();
    // Placing the panes.
    void LayoutSingle(const CRect& rect, CKxBase* figure);
    void LayoutTwo(const CRect& rect, const CRect& oldTotal, int keepProportions, CKxView* view);
    void LayoutMany(const CRect& rect, const CRect& oldTotal, int keepProportions, CKxView* view);
    // The splitter below pane i between it and pane i + 1, at y.
    void PlaceSplitter(int index, const CRect& rect, int y, CKxView* view);
    // Sets the pane's rectangle; the first figure of the first pane is the
    // main figure, the first of the last one the bottom figure.
    void PlaceGroup(int index, const CRect& rect);
    CDrawTechKLine* FirstFigureOf(const CFigureGroup& group) const;
    void RemoveChild(const CKxBase* child);
    void RemoveGroup(CFigureGroup* group);
    // Every member of a pane but the first is drawn over the first.
    void MarkSharedAreas();
    CDrawTechKLine* FindSelectedSeriesFigure() const;
    // A first pane with a figure in percent scale turns wholly to own scale.
    void RestoreFirstPaneScale();
    // The first neighbour of the splitter that is not the dragged figure.
    DWORD SplitterNeighbour(const CDrawSplitterBar& splitter, DWORD dragged, DWORD fallback) const;
    BOOL AnyFigureWith(DWORD bits, DWORD pane, bool visibleOnly) const;
    void SplitIntoNewPane(CDrawTechKLine* moved, CFigureGroup& from, CFigureGroup& to, int targetIndex);

    int SetMainChartType(UINT id);
    // The figures of the main pane.
    std::vector<CDrawTechKLine*> MainPaneFigures() const;
    WORD NextOverlayKind() const;
    // The first bar request of a new overlay, reaching back over the
    // bars the main stock shows.
    void SendOverlayRequest(KLineDataBlock& block, const CStockInfo& stock);
    // The figures go on the view again, the region after them.
    void ReattachToView();
    // Every figure's units: a "VOL" figure the volume unit and no decimals,
    // the others the price unit and decimals.
    void GiveFiguresUnits();
    // The "净值" figure is shown for funds only.
    void ShowNetValueFigure();
    // The special index of the stock's market (none when it has none).
    static CStockInfo* MarketIndexOf(const CStockInfo& stock);

    // The period's caption, sub-kind, multiplier and base kind, taken into
    // the period request; false outside the periods.
    bool TakePeriodName();
    // Marks the bars from first on with the present list (the marking's
    // chains kept).
    void MarkBarsFrom(KLineArray& bars, std::size_t first);
    // The bar's event chain, made in the mark list when it has none.
    EventNode* BarEventChain(KLineRecord& bar);
    // A pushed quote's bars: the working bars taken again from the last
    // one on and handed to the data source, when they are the received
    // bars as they came; false when a whole rebuild is needed.
    bool FeedLiveTail(KLineDataBlock& block);
    // The K-line figures among the figures; with a block, those bound to it.
    std::vector<CDrawTechKLine*> KLineFigures(const KLineDataBlock* block = nullptr) const;
    // The block's working bars put on the main block's dates.
    void AlignToMain(KLineDataBlock& block) const;
    // Every figure bound to the block takes its working bars.
    void NotifyFigures(const KLineDataBlock& block, std::uint16_t type, CKxView* view, BOOL live);
    // The block's working bars to the data source, with the period kind.
    void FeedDataSource(const KLineDataBlock& block);
    // The data source's ex-rights bits from the chart flags.
    void PrepareSourceOptions();
    // The ex-rights records of the block's stock (none without any).
    static const ExRightsRecords* ExRightsOf(const KLineDataBlock& block);
    // The bars the main block's figures show put on the last bar.
    void PutCursorOnLastBar(CKxView* view);
    bool IsCrossCursorShown() { return GetLinkState() > 0; }
    void RepaintRegion(CKxView* view);
    // Leaves the cross cursor, hides the data box and puts every figure's
    // cursor on the main block's last bar; the cross-cursor state left.
    int LeaveCrossCursor(CKxView* view);
    // Esc in pan mode: the pans end and the page leaves pan mode.
    void LeavePanMode(CKxView* view);
    // The keys' parts.
    int PageStock(bool next, CKxView* view);
    // Whether the main figure shows the oldest bar, where Left and Down
    // ask for older ones.
    bool AtLeftEdge() const;
    // Sends the bar requests again for so many older bars (none for 0).
    void RequestOlderBars(int count);
    // The data box shown for a cursor bar above 0 outside the modes.
    void ShowInfoBoxForCursor();
    int OpenBarDetails(CKxView* view);
    int CyclePeriod(UINT repeat, UINT flags, CKxView* view);
    // The bar Left or Right moves to; false when the key is not handled.
    bool StepLeftRight(bool right, int repeat, int flags, CKxView* view, int* bar);
    // 1 or 0 as the key's answer; -1 when the cross cursor left.
    int OnEscapeKey(CKxView* view);
    // The cross cursor to the bar's close, with the bar's tip.
    void StepCursorTo(int bar, CKxView* view);
    int DeleteOverlaysAndSignals();
    // The next (previous) formula in the pane of the selected series.
    int StepFormula(bool next, CKxView* view);
    int OnEnterKey(int repeat, int flags, CKxView* view);
    // The stock's after-hours information in the browser, the item chosen.
    void ShowInformation(const InfoIndexRecord* item, CKxView* view);
    // The day of the bar in the right-hand panel.
    int ShowHistoryDay(int bar, CKxView* view);
    int SwitchToPendingStock(DragDataRecord& pending, const CString& name);
    // The cursor bar's values.
    CursorTextMarket TextMarket() const;
    // The period caption in a yellow box.
    void DrawPeriodBox(CDC* dc);
    // The mouse's parts.
    // The bottom figure's bottom margin across its width.
    CRect TimeAxisStrip() const;
    // The selected-drawing figure while the point is in it, else the
    // first visible pane figure holding it.
    CDrawTechKLine* FigureUnderMouse(CPoint point) const;
    // The figure's tip of the bar into the information message, a mark's
    // prompt in its place.
    void TakeBarTip(CDrawTechKLine* figure, int bar, CPoint point);
    // Off the bars the hints have nothing to tell: a bar's time and tip go.
    void ForgetBarTip();
    // The prompt's title in the time-axis strip, the description at the
    // price axis at the mouse's height.
    void ShowHints(int x, int y);
    // Shows the hint with the text at the place, or hides it for no text;
    // the place it left is painted again.
    void PlaceHint(CDrawHint& hint, const CString& text, const CRect& place, CKxView* view);
    // Hides the name and value hints, as the stock or period changes.
    void HideHints();
    // The value hint's place: as wide and high as its line, opening into
    // the chart from the price axis at the height y.
    CRect ValueHintRect(const CString& line, int y) const;
    // A press on the information strip of a bar with information opens
    // it; false elsewhere.
    bool OpenStripInformation(CPoint point);
    // The figure pressed becomes the current one; its title may be dragged.
    int ClickFigure(CPoint point);
    // The press offered to the figures holding the point (right: the right
    // button): the first that takes it, else the last of them pressed on
    // its bars or the time axis; the figure and its action, null for none.
    CDrawTechKLine* OfferClick(CPoint point, bool right, BYTE* action);
    // The figure under the cross cursor's lines: from the main figure's
    // chart top to the bottom figure's chart bottom.
    CRect CrossCursorBounds() const;

    // The answers.
    bool TakeInfoIndexAnswer(const PacketReader& packet, CKxView* view);
    // The dated information becomes the information-mine list that marks
    // the main block's bars; the region is repainted when it dates any.
    void TakeInfoMines(std::unique_ptr<InfoDateGroupList> groups, CKxView* view);
    void TakeQuotes(const PacketReader& packet);
    void TakeBarAnswer(const PacketReader& packet, CKxView* view);
    void TakeDataSourceRecords(const PacketReader& packet);
    // The bars of a bar answer as 40-byte records, moved and filtered as
    // the answer's origin asks; false when the answer is to be ignored.
    bool ReadAnsweredBars(const PacketReader& packet, const KLineDataBlock& block, bool local, KLineArray& bars);
    // The bars an answer says it holds, cut to those it carries.
    static std::size_t AnsweredBarCount(const PacketReader& packet);
    void MoveEveningBars(KLineArray& bars) const;
    // The recalculation after the working bars were rebuilt or edited.
    int Recalculate(KLineDataBlock* block, CKxView* view, BOOL rebuild, const KLineRecord* live, bool edited);
    void ApplyReverseRate(CKxView* view);
    // The calendar time of a bar key of the period.
    std::int64_t BarTimeOfKey(std::uint32_t key) const;
    // Periods whose bars are runs of trading minutes, and their length.
    BOOL IsMinutePeriod() const;
    int BarMinutes() const;
    // The calendar time of a trading minute on the market's trade date (the
    // last minute's for minutes past the day); false without the tables.
    bool MinuteTime(int minute, std::int64_t* time) const;
    // N-second bars (keys MMDDhhmmss).
    bool IsSecondsPeriod() const;
    // The time a quote of the trading minute stands for: the end of its
    // run for minute periods, with the clock's second for N-second bars.
    bool QuoteTime(int minute, std::int64_t* time) const;
    // Whether a quote at the time (of the trading minute given) belongs to
    // a later bar than the bar.
    bool OpensNewBar(const KLineRecord& bar, const CTime& quote, int minute, KLineDataBlock& block) const;

    DWORD m_nRequestKey = 0;
    // The formula data source of the region's bars.
    CKxDataSource m_dataSource;
    // The information-mine list of the main stock and the chains the bars
    // of the last marking hang their attachments on.
    std::unique_ptr<InfoDateGroupList> m_pInfoMines;
    std::unique_ptr<EventList> m_pBarMarks;
    // The main stock's selection hits and memos, and the dates of its
    // local information records, read with every whole marking; marked
    // bars point at their day's notes.
    BarNotesByDay m_barNotes;
    std::vector<std::int32_t> m_infoRecordDates;
    StockCode m_barNotesStock;
    bool m_bBarNotesRead = false;
    // Shown beside the data box while the bars are too narrow to read.
    std::unique_ptr<CKxDrawObj> m_pCostPicture;
    int m_nPeriod = kPeriodDay;
    int m_nVolumeUnit = 1;
    int m_nPriceUnit = kDefaultPriceUnit;
    short m_nPriceDecimals = 0;
    int m_nCursorBar = -1;
    int m_nZoomLevel = -1;
    CString m_strPeriodCaption;
    int m_nPeriodSubKind = 0;
    CDrawTechKLine* m_pSelectedFigure = nullptr;
    CDrawTechKLine* m_pCurrentFigure = nullptr;
    CDrawTechKLine* m_pSeriesTarget = nullptr;
    int m_nCursorTimeKey = -1;
    int m_bRequestsSent = 0;
    int m_bForceReload = 0;
    int m_bWholeRecalc = 0;
    PeriodRequestBlock m_periodRequest;
    BYTE m_nPageByte = 0;
    int m_bHistoryPending = 0;
    std::vector<std::unique_ptr<CFigureGroup>> m_arrGroups;
    CPoint m_ptMouse{-1, -1};
    CRect m_rcTip;
    int m_nBarMergeMode = kMergePlain;
    std::vector<std::unique_ptr<KLineDataBlock>> m_arrBlocks;
    KLineDataBlock* m_pMainBlock = nullptr;
    CDrawTechKLine* m_pMainFigure = nullptr;
    CDrawTechKLine* m_pBottomFigure = nullptr;
    BYTE m_bInfoArrived = 0;
    BYTE m_bSecondInfoArrived = 0;
    double m_dMaxPercent = 50.0;
    double m_dMinPercent = -50.0;
    BYTE m_nMode = kModeNormal;
    BYTE m_bReverseRate = 0;
    BYTE m_bIndexFollows = 0;
    std::vector<CString> m_arrMainOverlayNames;
    std::unique_ptr<AllindicatorSave> m_pIndicatorSave;
    // What the view is asked with for the after-hours information marks.
    ChartTipRequest m_infoMessage;
    TipMessage m_tipMessage;
    // The height of the cross cursor's horizontal line (-1: none).
    int m_nCrossY = -1;
    // The bar count F1 and F2 hand the detail table.
    int m_nDetailBarCount = 0;
    int m_bMainOnly = 0;
    // The states saved by the figures' area zooms.
    std::vector<ZoomRecord> m_arrZoomStack;
    // A stock overlaid before it became the main stock, overlaid again on
    // the next switch.
    std::unique_ptr<CStockInfo> m_pPendingOverlay;
    // Friends: they put formulas into the panes and figures above, and
    // change the axes and bars.
    friend class KLineIndicatorPanes;
    KLineIndicatorPanes m_indicatorPanes{*this};
    friend class KLineAxisCommands;
    KLineAxisCommands m_axisCommands{*this};
};
