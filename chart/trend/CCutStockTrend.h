#pragma once
// The intraday chart of one stock: the trading day minute by minute (or
// trade by trade in the tick chart) in a price figure with its average
// line, a volume figure below it and, in the ETF view, a figure of extra
// lines. It asks the quote servers for the day, turns the answers into
// its per-slot series, hands the figures their data, lays them out by
// mode and composes their title. The same class serves full pages, the
// small trend chart of the right-hand panels and the history window's day.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "chart/core/CCutBase.h"
#include "chart/core/CPageRegion.h"
#include "chart/core/StockRecordFinder.h"
#include "chart/trend/CTrendLineSet.h"
#include "chart/trend/TrendDayBlock.h"
#include "chart/trend/TrendPoint.h"
#include "chart/trend/TrendRegionHost.h"
#include "chart/trend/TrendSeries.h"
#include "comm/PacketWriter.h"
#include "disk/info/InfoDateGroup.h"
#include "disk/files/KLineRecord.h"
#include "formula/CKxDataSource.h"

class CChartPainter;
class CDrawTechKLine;
class CDrawHorzSplitter;
class CDrawTBuySellForce;
class CDrawTOpenInterest;
class CMarketTable;
class CMenu;
struct ChartPointInfo;
class CDrawTOverlayTrend;
class CDrawTStockTrend;
class CDrawTVolumeRatio;
class CDrawTVolume;
class CZelMainBase;
class TrendLineStrategy;
struct TitleItem;
struct TrendIntervalStats;
struct TrendUpdate;

class CCutStockTrend : public CCutBase, public CPageRegion, public TrendRegionHost {
    DECLARE_DYNCREATE(CCutStockTrend)
public:
    // Modes, also the sub-indicator codes of the pages.
    static constexpr int kModePriceVolume = 48;
    static constexpr int kModeBuySellForce = 49;
    static constexpr int kModeVolumeRatio = 50;
    static constexpr int kModeOpenInterest = 51;
    static constexpr int kModeEtfLines = 52;
    static constexpr int kModePriceOnly = 53;
    // Style bits.
    static constexpr DWORD kStyleFullPage = 0x3000;
    static constexpr DWORD kStyleSmallPanel = 0x4000;
    static constexpr DWORD kStyleCaptioned = 0x80000;
    static constexpr DWORD kStyleMultiDay = 0x200000;
    static constexpr DWORD kStyleTick = 0x400000;
    // Ids of the two splitter bars.
    static constexpr DWORD kUpperSplitterId = 0x10000;
    static constexpr DWORD kLowerSplitterId = 0x10001;
    static constexpr int kDefaultSlotsPerDay = 240;
    // Slots per day of a sub-market without a minute count.
    static constexpr int kFallbackSlotsPerDay = 241;
    static constexpr int kMaxExtraDays = 9;
    // Today alone, and the last 2 to 10 days (extra days = id - 29936).
    static constexpr UINT kTodayCommand = 29858;
    static constexpr UINT kFirstDaysCommand = 29937;
    static constexpr UINT kLastDaysCommand = 29947;
    // The futures market whose series differ from the others'.
    static constexpr WORD kMarketIndexFutures = 0x5900;

    // The field initialisation alone: no figures, stock or view.
    CCutStockTrend();
    // A region on the view for the stock; style bits as the creators pass
    // them (kStyleFullPage for pages, kStyleSmallPanel for panels).
    CCutStockTrend(const RECT& rect, CKxView* view, const CStockInfo* stock, DWORD style);
    ~CCutStockTrend() override;
    CCutStockTrend(const CCutStockTrend&) = delete;
    CCutStockTrend& operator=(const CCutStockTrend&) = delete;

    // The line keys of line set A and the figures' formulas.
    void Serialize(CArchive& ar) override;
    BOOL IsKindOfClass() const override;
    // The region's own title, else that of the figure under the mouse.
    CString GetTitle() const override;

    // Made by run-time class name: the full construction's remaining steps.
    void SetUpRegion(const PageRegionArgs& args) override;
    // Switches the mode of a full page; with refresh, asks again.
    void SetSubIndicator(int code, BOOL refresh) override;

    // -1 without a record, 0 when it equals the current one, else the
    // result of ResetForStock.
    int SetStock(const CStockInfo* record);
    CStockInfo* SetStock(CStockInfo* stock) override;
    // 1 when done; 0 without a stock, main data object or market table.
    int ResetForStock(const CStockInfo* record);
    void SetGroupList(void* list) { m_pGroupList = list; }

    // Requests.
    void RequestData();
    // One packet (its size in size, 0 for none); further packets go to the
    // list when one is given. type 0 is the region's main request; a null
    // stock is filled with the region's.
    std::string BuildRequest(const CStockInfo*& stock, BYTE index, int& size, int type,
                             std::vector<std::string>* packets);
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // A page's request: the days of the multi-day view and the overlays'
    // minutes, which BuildRequests' one packet cannot carry.
    void AppendMoreRequests(int requestIndex, std::vector<std::string>* packets,
                            std::vector<const CStockInfo*>* stocks) override;
    // 0x0309 for the two main indexes (and the special average), else 0x0304.
    WORD GetDayRequestType(const CStockInfo* stock);

    // Answers.
    void OnAnswer(const PacketReader& answer, CKxView* view) override;
    // The information plug-in's dated items from an information answer.
    void OnInfoAnswer(const PacketReader& answer, CKxView* view) override;
    // Whether the plug-in gave a list; an absent plug-in leaves the list.
    bool OnPluginAnswer(const PacketReader& packet, CKxView* view);

    // Pushes and information marks (see CCutStockTrendPush.cpp).
    // The slot of a clock time (hours * 100 + minutes) in the market of
    // the object's stock; 0 without a stock.
    static int SlotOfTime(const CKxBase* object, int hhmm);
    // Clears the information marks of the records, then marks every slot
    // an item of the day's information list falls on with its group.
    void MarkInfoMinutes(TrendPoint* records, int count);
    // The information group marking a received slot, or null.
    const InfoDateGroup* GetInfoGroupAt(int slot) const;
    // The tip of the first marked slot from two before to three after the
    // slot: a numbered line for each of its items; empty without one.
    CString GetInfoTipText(int slot) const;
    // The item the information browser opens for a slot: the first of the
    // slot's group, else of the first marked slot from three before to two
    // after; null without one.
    const InfoIndexRecord* GetInfoItemToOpen(int slot) const;
    const InfoDateGroupList& GetInfoList() const { return m_info.groups; }
    // The tip "个股信息地雷" of the marked minute near the point of the
    // price figure, shown by the view; 0 when nothing is shown.
    int ShowInfoTip(CPoint point);
    int LoadInfoMines(CPoint point) override;
    // Opens the information browser on the slot's item (see
    // GetInfoItemToOpen); 1 when opened.
    int OpenInfoAtSlot(int slot);
    BYTE GetInfoReceived() const { return m_bInfoReceived; }

    // Series memory.
    void InitSeries(int slots);
    void AllocSeries(int slots);
    void GrowSeries(int add, int reserve, int position);
    void RebuildBars(int count, int first);
    // Rebuilds the bars of slots first to end - 1 and hands the data
    // source count bars (with tail, only those from first on: the bars
    // before it stayed where they were). Bars a push left behind come
    // along.
    void RebuildBarRange(int first, int end, int count, bool tail = false);
    // The bars pushes left behind rebuilt and handed to the data source.
    void UpdateStaleBars();
    void GetBarUnits(int* divisor, int* decimals) const override;

    // Layout, title and time labels.
    // Stacks the figures by mode; keep holds the proportions the user
    // dragged. 1.
    int Layout(const RECT& rect, CKxView* view, int keep) override;
    // A new rectangle stacks the figures in it again.
    int SetRect(const RECT& rect, CKxView* view) override;
    // Gives every figure its window of slots; the first call after a
    // reset shows all slots from slot 0. 0.
    int ShowFromStart(int delta, CKxView* view);
    // The title line drawn by the painter of the figure that asks, with
    // the extra items after it; the width it takes.
    int DrawTitle(CChartPainter* painter, const std::vector<const TitleItem*>* extra);
    CString FormatTimeLabel(int slot, int kind) override;
    // The small panels' caption.
    void Draw(CDC* dc, const RECT& clip) override;
    // The point of the slot's value in the figure; 1 when computed.
    int GetValuePoint(int slot, POINT* out, CKxBase* figure);
    // 2 empties the price figure's name; 0 and 1 switch its axis texts.
    void SetAxisTextMode(int mode);

    // Keys (see CCutStockTrendKeys.cpp). The page keys switch the
    // sub-figure, the tick chart and the stock; 1 when handled.
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // The page keys first, then the keys that move the cross-hair.
    int OnCursorKey(UINT key, int repeat, int flags, CKxView* view) override;
    // The 150 ms timer that requests the stock paged to last.
    static void TrendRequestTimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);
    UINT_PTR GetScrollTimer() const { return m_nScrollTimer; }

    // Cursor and data box (see CCutStockTrendCursor.cpp). Slot -1 hides
    // the cross-hair; y is the mouse's, -1 for none.
    void SetCursor(int slot, int y, CKxView* view);
    BOOL IsCursorShown() const { return m_nCursorSlot >= 0 ? TRUE : FALSE; }
    // The data-box texts of the slot and their layout code (1 index, 2
    // stock, 64 exchange rate, 258 futures); empty for a slot not received.
    std::vector<CString> FormatDataBox(int slot, int* layout);
    // The layout code of the market's data-box texts.
    static int DataBoxLayoutOf(WORD marketType);
    void RefreshDataBox();

    // Mouse (see CCutStockTrendCursor.cpp).
    int OnMouseMove(UINT flags, int x, int y) override;
    int HitTestHandle(int x, int y, CKxView* view, int pressed, UINT flags) override;
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags) override;
    // Toggles the price-only view.
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    // The hot figure, else the figure under the point, takes the press: a
    // right drag selects slots (their popup asks the view), a press alone
    // lets the view hear the release for its menu.
    int OnRButtonDown(UINT flags, int x, int y) override;
    // The stock and the price of the slot under the point; 0 without one.
    int GetPointInfo(CPoint point, CKxView* view, ChartPointInfo* info) override;

    // Drops (see CCutStockTrendDrops.cpp): codes of OnDrop.
    static constexpr int kDropOnFigure = -9999;
    static constexpr int kDropStock = 13;
    static constexpr int kDropFormula = 14;
    // -9999: the figure takes the formula; 14: a formula lands on the
    // figure it belongs to; 13: the stock is overlaid. 1 when taken.
    int OnDrop(int code, CDrawTechKLine* figure, LPARAM data);
    int OnDragData(WPARAM kind, LPARAM data) override;
    // The figures' formulas over count bars from first; type is the
    // packet that changed the bars (a pushed quote recalculates only the
    // shown slots' range).
    void RecalcIndicators(int first, int count, CKxView* view, WORD type = 0);

    // Overlays (see CCutStockTrendOverlays.cpp): up to three other stocks
    // drawn over the price figure on a shared percent scale, numbered and
    // coloured in the order they were added.
    static constexpr int kMaxOverlays = 3;
    static constexpr int kRemoveAllOverlays = -1;
    static constexpr int kRemoveSelectedOverlay = 1;
    // The overlay of the stock (an existing one again); null for the
    // region's own stock or, with the warning box, a fourth stock.
    CDrawTOverlayTrend* AddOverlay(const CStockInfo* stock, CKxView* view);
    // All overlays, or the selected one; with request, outside the tick
    // and multi-day styles, the data are asked for again.
    void RemoveOverlays(int which, BOOL request);
    void RemoveOverlay(const CStockInfo* stock, BOOL request);
    CDrawTOverlayTrend* FindOverlay(const CStockInfo* stock) const;
    int GetOverlayCount() const { return static_cast<int>(m_overlays.size()); }
    CDrawTOverlayTrend* GetOverlay(int index) const { return m_overlays[static_cast<std::size_t>(index)].figure; }
    DWORD GetOverlayKey(int index) const { return m_overlays[static_cast<std::size_t>(index)].key; }
    void MoveOverlays(const RECT& rect) override;
    // The popup "删除叠加" on an overlay's title item: 1 when shown.
    int OnContextMenu(int x, int y) override;
    // Type 38 (a range selected): the popup of 阶段统计 alone; 1 when shown.
    int OnContextMenuOfType(UINT type, int x, int y) override;
    // A stock kept beside the overlays: taken out of them, and overlaid
    // again by RestoreCompanion. With a companion at most two others.
    void SetCompanion(const CStockInfo* stock);
    void RestoreCompanion();
    const CStockInfo* GetCompanion() const { return m_pCompanion; }
    // A stock dropped on the page (notice 13) is overlaid.
    int OnViewNotification(WPARAM code, LPARAM data) override;
    // A complete answer keyed to an overlay fills it (true: used up).
    bool OnOverlayAnswer(const PacketReader& packet, CKxView* view);
    // A 0x0302 request per overlay, keyed to it, its stock in the codes.
    void AppendOverlayRequests(BYTE index, std::vector<std::string>& packets, std::vector<const CStockInfo*>& stocks);

    // Menus and commands (see CCutStockTrendMenus.cpp). The page menu the
    // view shows for the region, -1 for none.
    int GetContextMenuId(int x, int y) override;
    // Checks the mode among 28403-28406 (28406 only for futures) and, in
    // the multi-day view, the day count among 29858-29947.
    void UpdateMenu(CMenu* menu);
    // The day command of the days shown (29858 today, 29936 + the extra
    // days) in multi-day style, else 0.
    UINT GetDaysCommand() const;
    // The ETF view's line menu at the point, its lines of set A checked;
    // the line chosen is switched on or off, 返回 goes to the main view.
    void ShowLineMenu(int x, int y);
    void ToggleLine(UINT command);
    // 29881 toggles the fixed +-10 % price axis, 28716 goes to the view;
    // then the hot figure: 1 when it took the command.
    int OnCommand(UINT id) override;
    // 29881 is ticked while the axis is fixed at +-10 %.
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override;

    // What the figures ask of their region.
    double* GetTrendAxisRange() override { return &m_dAxisRange; }
    BYTE* GetTrendAxisMode() override { return &m_nAxisMode; }
    BYTE GetAxisMode() const { return m_nAxisMode; }
    int DrawTrendTitle(CChartPainter* painter) override { return DrawTitle(painter, nullptr); }

    // Getters.
    int GetMode() const { return m_nMode; }
    int GetCursorSlot() const { return m_nCursorSlot; }
    CKxBase* GetTitleFigure() const { return m_pTitleFigure; }
    CKxBase* GetUpperSubFigure() const { return m_pUpperSub; }
    CKxBase* GetHotFigure() const { return m_pHotFigure; }
    CDrawTStockTrend* GetPriceFigure() const { return m_pPrice; }
    CDrawTVolume* GetVolumeFigure() const { return m_pVolume; }
    CDrawTStockTrend* GetLineFigure() const { return m_pLines; }
    CDrawTBuySellForce* GetBuySellFigure() const { return m_pBuySell; }
    CDrawTVolumeRatio* GetVolumeRatioFigure() const { return m_pVolumeRatio; }
    CDrawTOpenInterest* GetOpenInterestFigure() const { return m_pOpenInterest; }
    // Markets without an average-price line: the foreign markets but the
    // index futures, and the exchange rates.
    static BOOL HasNoAverageLine(WORD marketType);
    int GetSlotCount() const { return m_nSlotCount; }
    int GetReceivedCount() const { return m_nReceived; }
    int GetSlotsPerDay() const { return m_nSlotsPerDay; }
    int GetPreviousClose() const { return m_nPreviousClose; }
    int GetLotSize() const { return m_nLotSize; }
    const TrendSeries& GetTrendSeries() const { return m_series; }
    const TrendPoint* GetMinutes() const { return m_series.minutes.data(); }
    const std::int32_t* GetVolumes() const { return m_series.volumes.data(); }
    const std::int32_t* GetAverages() const { return m_series.averages.data(); }
    const std::int32_t* GetVolumeRatios() const { return m_volumeRatios.data(); }
    const std::int32_t* GetBuySums() const { return m_buySums.data(); }
    const std::int32_t* GetSellSums() const { return m_sellSums.data(); }
    const std::int32_t* GetOpenInterest() const { return m_openInterest.data(); }
    // Brought up to date with the pushes first.
    const KLineRecord* GetBars();
    const TrendDayBlock& GetToday() const { return m_today; }
    // The past day the region shows (with kStyleHistory): its date is
    // what the region asks for (see CCutStockTrendDays.cpp). Null goes
    // back to the market's trading day.
    void SetDayRecord(const TrendDayRecord* day);
    const CString& GetDayCaption() const { return m_strDayCaption; }
    CTrendLineSet& GetLineSetA() { return m_series.lineSetA; }
    CTrendLineSet& GetLineSetB() { return m_series.lineSetB; }
    BYTE GetSpecialAverage() const { return m_bSpecialAverage; }
    int GetTitleWidth() const { return m_nTitleWidth; }
    DWORD GetRequestKey() const { return m_nRequestKey; }
    CKxDataSource& GetDataSource() { return m_dataSource; }
    int GetExtraDays() const { return m_nExtraDays; }
    BYTE GetTickFlag() const { return m_bTickFlag; }
    // Days (see CCutStockTrendDays.cpp). Commands 29858 (0: today alone,
    // the past days dropped and the region reset) and 29937-29947: the
    // extra days taken, the past days beyond them dropped with their
    // slots; the caller then asks for the missing days. 1.
    int ShowDays(int extraDays);
    int GetPastDayCount() const { return static_cast<int>(m_pastDays.size()); }
    const TrendDayBlock& GetPastDay(int index) const { return *m_pastDays[static_cast<std::size_t>(index)]; }
    // Merges a day answer into the multi-day series: past days oldest
    // first, today last.
    void InsertDay(const PacketReader& packet, CKxView* view);
    // The calendar time of a slot in seconds since 1970; 0 for none.
    std::int64_t GetSlotTime(int slot) const;

    // Statistics and export (see CCutStockTrendStats.cpp). 1 when the
    // record was filled for its range; 0 for an empty or invalid one.
    int GetIntervalStats(TrendIntervalStats* stats) const;
    // Kinds 0 and 1 write the received minutes as text (1 with tabs after
    // the labels of the heading), 2 the picture; 1, or -1 with "保存失败".
    int ExportData(LPCTSTR path, int kind, CKxView* view) override;
    CString FormatExportText(int kind);

private:
    using SeriesList = std::vector<std::int32_t>;

    // Every per-slot buffer: the minute records, the six series and the
    // bars.
    template <class Fn>
    void ForEachSlotBuffer(Fn&& fn) {
        fn(m_series.minutes);
        for (SeriesList* series :
             {&m_series.volumes, &m_series.averages, &m_volumeRatios, &m_buySums, &m_sellSums, &m_openInterest}) {
            fn(*series);
        }
        fn(m_bars);
    }

    // What the price figure is handed besides the minutes: the average
    // (and the ETF lines in their view), the day answers' special average,
    // or the minutes alone.
    enum class PriceSeries { kWithAverage, kDay, kMinutesOnly };
    struct TitlePart {
        CString text;
        COLORREF colour;
    };

    void InitFields();
    void CreateFigures(const CStockInfo* stock, CKxView* view);
    template <class Figure>
    Figure* AddTrendFigure(DWORD painterFlags, CKxView* view);
    template <class Figure>
    Figure* AddIndicatorFigure(CKxView* view);
    CDrawHorzSplitter* AddSplitter(DWORD id, CKxView* view);
    // Overlays (see CCutStockTrendOverlays.cpp).
    struct Overlay {
        CString code;
        CDrawTOverlayTrend* figure = nullptr;
        // Names the overlay in the key field of its requests.
        DWORD key = 0;
    };
    void DestroyOverlay(const Overlay& overlay);
    void NumberOverlays();
    void OnOverlayMinutes(CDrawTOverlayTrend& overlay, const PacketReader& packet, CKxView* view);
    void OnOverlayQuote(CDrawTOverlayTrend& overlay, const PacketReader& quote, CKxView* view);
    // A quote push moves the overlays' last minutes: records[k] is the
    // quote of overlay k where bit k of found is set.
    void TakeOverlayQuotes(std::span<const PacketReader> records, unsigned found, CKxView* view);

    void ApplyCreationFlags();
    // The global chart option of a value axis at the right.
    static bool AxisAtRight();
    void ChangeFlags(CKxBase* figure, int operation, DWORD bits) const;
    // The figures there are, listed without memory of their own, as a
    // push walks them.
    struct FigureList {
        std::array<CDrawTechKLine*, 6 + kMaxOverlays> items{};
        std::size_t count = 0;
        CDrawTechKLine* const* begin() const { return items.data(); }
        CDrawTechKLine* const* end() const { return items.data() + count; }
    };
    FigureList Figures() const;
    // Every figure learns the slot count of the series.
    void TellFiguresSlotCount();
    void GiveFiguresUnits();
    // What the price figure draws of the series.
    const TrendLineStrategy& PriceLines(PriceSeries series) const;
    // firstChanged: the first slot that may differ since the last data.
    void SendPriceData(int count, int extraAbove, int extraBelow, PriceSeries series, CKxView* view,
                       int firstChanged = 0);
    void SendVolumeData(int count, CKxView* view, int firstChanged = 0);
    // The buy/sell force and the volume ratio figures take their series.
    void SendIndicatorData(int count, CKxView* view, int firstChanged = 0);
    // Every figure gets an empty update.
    void ClearFigures(CKxView* view);
    // After a complete answer: the cursor goes and the figures show all.
    void ShowAnswer(CKxView* view);
    // The mode from the page record: 48 in small panels, 51 for futures.
    void ChooseMode(const CStockInfo* stock, CKxView* view);
    BOOL IsSmallPanel() const { return HasStyle(kStyleSmallPanel | kStyleCaptioned); }
    BOOL IsHistoryView(CKxView* view) const;
    // The multi-day view; the day regions of a page that shows several
    // days (multi-day style with a day record each) show their one day.
    bool ShowsSeveralDays() const { return HasStyle(kStyleMultiDay) && !HasStyle(kStyleHistory); }
    CZelMainBase* MainData() const;
    int MarketClass() const;
    void RepaintRegion(CKxView* view);
    // A negative date counts trading days back from the market's date.
    int ResolveTrendDate(int date, WORD marketType) const;
    static CString FormatDayCaption(int date);
    CString FormatMultiDayLabel(int slot, int kind) const;
    // The slot's time label of kind 0 as a number (MMDDhhmm), as the bars
    // and the information marks take it, without formatting a time: the
    // clock of each minute of the trading day is worked out once per
    // stock and trading date.
    int SlotTimeNumber(int slot);
    void RefreshMinuteLabels();
    const CMarketTable* LabelsMarketTable(WORD market);

    // Answers (see CCutStockTrendAnswers.cpp).
    struct MinuteItem;
    struct MinuteRun;
    // The wire forms of the items: 8 bytes of price and volume, the
    // 20 bytes of day answers (with the average rate), the 24 of ticks.
    enum class ItemLayout { kMinute, kDay, kTick };
    static std::vector<MinuteItem> ReadItems(const PacketReader& packet, int at, int count, ItemLayout layout);
    bool IsOwnAnswer(const PacketReader& packet);
    void OnMinuteAnswer(const PacketReader& packet, CKxView* view);
    void OnDayAnswer(const PacketReader& packet, CKxView* view);
    void OnTickAnswer(const PacketReader& packet, CKxView* view);
    void OnIndexMinuteAnswer(const PacketReader& packet, CKxView* view);
    void OnBuySellAnswer(const PacketReader& packet);
    void OnOpenInterestAnswer(const PacketReader& packet);
    // Series answers: the slots per day and the count the packet holds,
    // which becomes the received count.
    int TakeSeriesCount(const PacketReader& packet, int itemSize);
    void ClearDaySeries();
    void FillSlots(const MinuteRun& run, const std::vector<MinuteItem>& items);
    void TakeQuoteParts(const PacketReader& packet, int prefixAt, int snapshotAt);
    void TakeLotSize();
    void ResizeSeries(int slots, bool keepReceived, int position, int add);

    // Pushes and information (see CCutStockTrendPush.cpp). The day's
    // information items, and the ids their groups have in the object-id
    // table while they mark slots.
    struct InfoMarks {
        InfoMarks() = default;
        InfoMarks(const InfoMarks&) = delete;
        InfoMarks& operator=(const InfoMarks&) = delete;
        ~InfoMarks() { Forget(); }
        void Forget();
        void Take(InfoDateGroupList list);

        InfoDateGroupList groups;
        std::vector<DWORD> ids;
    };
    // Information answers and pushes, ahead of the complete answers;
    // whether the answer was one of them.
    bool TakePushedAnswer(const PacketReader& packet, CKxView* view);
    bool TakeInfoAnswer(const PacketReader& packet);
    void ClearInfo();
    int FindInfoSlot(int first, int last) const;
    bool CanTakePush(int minute) const;
    // The slot a push for the minute changes: the last received one for
    // an earlier minute, else the minute, after copying the last received
    // record into the slots up to it.
    int OpenPushSlot(int minute, bool* added);
    std::int32_t VolumeRatioAt(int slot) const;
    void OnMinutePush(const PacketReader& packet, CKxView* view);
    // A quote push: the overlays' records, then the stock's, found in one
    // walk of the packet.
    void OnCodeListPush(const PacketReader& packet, CKxView* view);
    // Whether the stock's own quote pushes change the chart: not for Hong
    // Kong or a past day, nor before the first answer.
    bool TakesQuotePushes() const;
    void OnQuotePush(const PacketReader& quote, CKxView* view);
    // Small panels take live quotes only while they show the trading day.
    bool ShowsTradingDay() const;
    void TakeQuoteMinute(const PacketReader& quote, int minute, CKxView* view);
    void TakeQuoteTrade(const PacketReader& quote, CKxView* view);
    // The price and volume figures' data after a push that found the
    // received count given; the data box follows a change of the cursor's
    // minute.
    void SendPushData(int oldReceived, std::int32_t extraAbove, std::int32_t extraBelow, CKxView* view);

    // Statistics (see CCutStockTrendStats.cpp): the slot offset of a day
    // of the multi-day view (today's for a day not held) and the range.
    int StatsDayOffset(int date) const;
    bool FindStatsRange(const TrendIntervalStats& stats, int* first, int* last, int* count) const;

    // Days (see CCutStockTrendDays.cpp).
    // The first slots of every series dropped: the oldest days leave.
    void DropFirstSlots(int count);
    // The slots of a past day to reuse at the end of the past days, the
    // oldest day's slots dropped; the slot offset of the freed day.
    int ReuseOldestDay(int offset);
    // Fills the p slots of a day from offset with the answer's items.
    void FillDaySlots(const PacketReader& packet, const TrendDayRecord& day, int offset);
    int MarketTradeDate() const;
    // Up and Down: fewer and more days.
    int StepDays(bool more);

    // Keys (see CCutStockTrendKeys.cpp).
    int ToggleTickChart();
    int PageStock(bool next);
    // PgUp/PgDn on a history day: the day before or after; 0 without
    // the history window.
    int StepHistoryDay(bool next);
    void ArmScrollTimer(CKxView* view);
    void KillScrollTimer();
    int StepSubFigure(bool next);
    // The cursor-key form of a key: the slot the cursor moves to, -2 for
    // a key not handled.
    int CursorKeySlot(UINT key) const;
    void MoveCursorTo(int slot, CKxView* view);
    // Hides the time and value labels that follow the mouse.
    void HideAxisLabels();
    // Plain Enter: the stock typed in the keyboard spirit; Shift+Enter
    // goes to the main chart's window.
    int OnEnterKey(CKxView* view);
    int TakeTypedStock(CKxView* view);

    // Cursor (see CCutStockTrendCursor.cpp).
    void DrawCrossHair(CDC* dc);
    // The x of the cursor slot and the rows the cross-hair spans.
    CRect CrossHairBounds();
    // The time label under the point and the value label at its y.
    void PlaceAxisLabels(CDrawTechKLine* figure, int x, int y);
    // The formulas of the stored figures, in the stored order.
    std::vector<CDrawTechKLine*> StoredFigures() const;
    void ApplyStoredFormula(int figure, const CString& name, int kind);

    // Rebuilds the bars of slots first to end - 1 from the minutes.
    void FillBars(int first, int end);

    // Layout and title (see CCutStockTrendLayout.cpp).
    void LayoutPriceOnly(const CRect& area, CKxView* view);
    // Whether a layout keeping the figures' shares has shares to keep.
    bool KeepsShares(bool keep, const CRect& oldPrice) const;
    void LayoutPriceVolume(const CRect& area, CKxView* view, bool keep);
    void LayoutWithSubFigure(const CRect& area, CKxView* view, bool keep);
    CKxBase* ModeSubFigure() const;
    // Hides the sub-figures below the volume other than the one shown.
    void HideSubFiguresBut(const CKxBase* shown, CKxView* view);
    // The buy/sell force, volume ratio or open interest figure shown takes
    // the update; null when none of them is shown.
    void UpdateSubFigure(CKxBase* figure, const TrendUpdate& update, CKxView* view);
    // Moves the mode's sub-figure's cursor to the slot (-1: its newest
    // minute), drawing its values with a device context.
    void SetSubFigureCursorBar(int slot, CKxView* view, CDC* dc);
    // After a change of mode: the sub-figure shown takes the cursor slot,
    // so that it shows the cursor minute's values when it is painted.
    void ShowSubFigureCursor(CKxView* view);
    void PlaceSplitters();
    std::vector<TitlePart> ComposeTitle() const;
    // The last price, its change and the last trade's lots.
    std::vector<TitlePart> ComposeCompactTitle() const;
    std::vector<TitlePart> ComposeLineTitle() const;

    // Requests (see CCutStockTrendRequests.cpp).
    // A stock request of the region's stock (chart/core/StockRequestPacket.h).
    PacketWriter RequestWriter(WORD type, BYTE index, DWORD key, std::int16_t count) const;
    // With the region's key and a count of 1.
    std::string MakePacket(WORD type, BYTE index) const;
    // A trend day request of size bytes for the day (a date, or trading
    // days back when below 0).
    std::string MakeDayPacket(WORD type, BYTE index, std::int32_t day, std::size_t size) const;
    // Sized in 8-byte units for sizedFor items.
    std::string MakeLineSetPacket(WORD type, BYTE index, const std::vector<WORD>& items, int sizedFor) const;
    std::string BuildMainRequest(const CStockInfo* stock, BYTE index, std::vector<std::string>* packets);
    void BuildMultiDayRequests(BYTE index, std::vector<std::string>& packets);

    CDrawTStockTrend* m_pPrice = nullptr;
    CDrawTVolume* m_pVolume = nullptr;
    // The ETF lines of line set B, shown in mode 52.
    CDrawTStockTrend* m_pLines = nullptr;
    CDrawTBuySellForce* m_pBuySell = nullptr;
    CDrawTVolumeRatio* m_pVolumeRatio = nullptr;
    CDrawTOpenInterest* m_pOpenInterest = nullptr;
    CKxBase* m_pTitleFigure = nullptr;
    CKxBase* m_pUpperSub = nullptr;
    // The sub-figure below the volume that follows the data: only the one
    // shown does (see SendIndicatorData).
    CKxBase* m_pFedSubFigure = nullptr;
    int m_nSlotCount = 0;
    // What the figures draw.
    TrendSeries m_series;
    SeriesList m_volumeRatios;
    SeriesList m_buySums;
    SeriesList m_sellSums;
    SeriesList m_openInterest;
    std::vector<KLineRecord> m_bars;
    // The bars serve the figures' formulas only: a push without one leaves
    // them from this slot on to the next reader (kNoStaleBars: none).
    static constexpr int kNoStaleBars = std::numeric_limits<int>::max();
    int m_nStaleBarsFrom = kNoStaleBars;
    int m_nReceived = 0;
    int m_nPreviousClose = 0;
    double m_dCumVolume = 0.0;
    double m_dCumAmount = 0.0;
    int m_nCursorSlot = -1;
    int m_nDisplayPage = -1;
    int m_nSlotsPerDay = kDefaultSlotsPerDay;
    int m_nLotSize = 100;
    float m_fBarPriceDivisor = 1000.0f;
    int m_nBarPriceDecimals = 2;
    int m_nMode = kModePriceVolume;
    // The mode the price-only view returns to.
    int m_nSavedMode = kModePriceVolume;
    int m_nMouseY = -1;
    // The paging timer's window and identifier, 0 for none.
    HWND m_hScrollWindow = HWND();
    UINT_PTR m_nScrollTimer = 0;
    int m_nInset = 0;
    CKxBase* m_pHotFigure = nullptr;
    CString m_strDayCaption;
    BOOL m_bBuySellAsked = FALSE;
    BOOL m_bBuySellWanted = FALSE;
    BOOL m_bOpenInterestAsked = FALSE;
    BOOL m_bOpenInterestWanted = FALSE;
    int m_nExtraDays = 2;
    BYTE m_bTickFlag = 0;
    TrendDayBlock m_today;
    // Multi-day style, oldest first.
    std::vector<std::unique_ptr<TrendDayBlock>> m_pastDays;
    BYTE m_bInfoReceived = 0;
    BYTE m_bInfoPending = 0;
    InfoMarks m_info;
    // Set by the page that builds several day regions; not read here.
    void* m_pGroupList = nullptr;
    double m_dAxisRange = 0.0;
    BYTE m_nAxisMode = 0;
    int m_nAxisTextState = -1;
    std::int16_t m_nTitleWidth = 0;
    BYTE m_bSpecialAverage = 0;
    CKxDataSource m_dataSource;
    // Names the region in the key field of its requests.
    DWORD m_nRequestKey = 0;
    std::vector<CDrawHorzSplitter*> m_splitters;
    // In the order they were added.
    std::vector<Overlay> m_overlays;
    // Finds the stock's and the overlays' quotes in the pushes.
    StockRecordFinder m_quoteFinder;
    // A stock of the market table, not owned.
    const CStockInfo* m_pCompanion = nullptr;
    // The kind-0 labels of the minute indexes of a trading date (-1 for
    // none), for the market they were worked out for.
    struct MinuteLabels {
        WORD market = 0;
        int tradeDate = 0;
        std::vector<int> labels;
        // The market table the trade date is read from, looked up for
        // tableMarket at the tables' revision.
        const CMarketTable* table = nullptr;
        WORD tableMarket = 0;
        unsigned tablesRevision = 0;
        bool tableKept = false;
    };
    MinuteLabels m_minuteLabels;
};
