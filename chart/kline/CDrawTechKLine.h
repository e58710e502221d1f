#pragma once
// One figure of a chart pane: the main K-line of a technical-analysis
// page, an indicator in its own pane or over the K-line, and the base of
// the intraday and index figures. A bar figure places one bar per pitch
// chosen from a zoom level and shows a scrolling window of consecutive
// bars; a time figure spreads a fixed number of points evenly over its
// width and shows them all. The figure owns at most one series object,
// which evaluates its formula over the bars and draws the output lines.
//
// Fields of the base figure in the K-line sense: m_nValueCount is the bar
// count, m_nPointCount the shown count (the point count of a time figure),
// m_arrPoints the shown bars' positions (one more entry, whose value is the
// plot's right edge), m_arrRowLines the row lines from the bottom,
// m_arrValues the column lines of a time figure, m_nPeriodCode the unit
// prices are stored in and m_nPeriodCount the decimals shown,
// m_wFigureFlags the kind bits, m_nRowParameter the fixed-rows flag.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "chart/kline/CTechAnalysisKLine.h"
#include "chart/kline/KLineBarView.h"
#include "chart/kline/ZoomRecord.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "disk/files/KLineRecord.h"
#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"

class CCutBase;
class CCutTechAnalysis;
class CDC;
class CExpression;
class CFigureGroup;
class CKxDataSource;
class CKxView;
class CMenu;
class CStockInfo;
class CTechAnalysisObj;
struct BarDateTime;
struct BarNotes;
struct ExRightsRecord;
struct IndicatorPoint;
struct IntervalStats;
struct IntervalWindow;
struct BarsUpdate;
struct KLineDataBlock;
struct KLineStyleRecord;
struct SeriesLineRequest;
struct ValuePoint;

class CDrawTechKLine : public CKxMinuteFigure {
    DECLARE_DYNCREATE(CDrawTechKLine)
public:
    // Kind bits (m_wFigureFlags).
    static constexpr WORD kTimeFigure = 1;
    static constexpr WORD kBarFigure = 2;
    static constexpr WORD kDefaultFigure = 4;
    // The view object of the right-hand cost figure.
    static constexpr DWORD kCostFigureId = 40008;
    // The cost figure among the view's objects, else the right-hand
    // panel's, else the first one the panel registered with the main data
    // object; null.
    static CDrawTechKLine* FindCostFigure(CKxView* view);
    // The painter (the figure's own or the cost figure's) takes the
    // figure's value range, so that cost rows line up with the price axis.
    void LendValueRange(CChartPainter* painter);
    static constexpr WORD kAxisFlipped = 8;
    // The axis flag of the constructor that makes a time figure.
    static constexpr int kTimeAxis = -1;
    static constexpr int kLevelCount = 17;
    // The bar pitch of level 0: every bar of the data block fits.
    static constexpr float kFitAllPitch = 0.01f;
    // A figure with a series keeps this much above its drawing area for
    // the series' title.
    static constexpr int kSeriesTitleHeight = 14;
    static constexpr int kBarRowHeight = 54;
    // The prices are stored in thousandths and shown with two decimals.
    static constexpr int kDefaultUnit = 1000;
    static constexpr int kDefaultDecimals = 2;
    // Longer formula parameters do not make a region ask for more bars.
    static constexpr int kLongestParameter = 360;
    // Series kinds (the low byte of the series' reference flags).
    static constexpr int kSelectionKind = 0x2;
    static constexpr int kTradingSystemKind = 0x4;
    static constexpr int kColourBarKind = 0x8;
    // The settings' background colour; series titles take its inverse.
    static constexpr int kBackgroundColourItem = 4;

    // The action byte of the mouse operations, which callers read back.
    static constexpr BYTE kActionSeriesLine = 0;
    static constexpr BYTE kActionPress = 1;
    static constexpr BYTE kActionRightPress = 2;
    // Pan mode: started (the value range becomes the series'), a drag
    // ended, the value window refitted, a vertical step, a stretch step,
    // the first stretch step, one edge of the value window moved.
    static constexpr BYTE kActionPanStart = 5;
    static constexpr BYTE kActionPanEnd = 6;
    static constexpr BYTE kActionRefit = 7;
    static constexpr BYTE kActionPanStep = 8;
    static constexpr BYTE kActionStretch = 9;
    static constexpr BYTE kActionStretchStart = 10;
    static constexpr BYTE kActionPanEdge = 11;
    // The end of a right-button selection (13: its rectangle was drawn).
    static constexpr BYTE kActionSelection = 12;
    static constexpr BYTE kActionSelectionDrawn = 13;
    // Areas that took a click: the value axis or cursor values, the title.
    static constexpr BYTE kActionValueArea = 14;
    static constexpr BYTE kActionTitle = 15;
    static constexpr BYTE kActionRightDrag = 16;
    // Drags in the region's time-axis strip: scroll, stretch.
    static constexpr BYTE kActionAxisScroll = 17;
    static constexpr BYTE kActionAxisStretch = 18;
    // The mouse operations' types: the buttons, and the menu after a
    // right-button selection.
    static constexpr int kLeftButton = 1;
    static constexpr int kRightButton = 2;
    static constexpr int kSelectionMenu = 38;

    struct InitRecord {
        CString formulaName;
        int level = 0;
        CDrawTechKLine* templateFigure = nullptr;
        CExpression* expression = nullptr;
    };

    // Dynamic creation builds only the base figure: Init before use.
    CDrawTechKLine();
    // A time figure for axis flag kTimeAxis, else a bar figure, without
    // a series.
    CDrawTechKLine(const RECT& rect, const RECT& margins, int axisFlag, int level);
    // A bar figure with the named formula's series (or the expression's),
    // taking cursor and first bar from the template when one is given.
    CDrawTechKLine(const RECT& rect, const RECT& margins, LPCTSTR formulaName, int level,
                   CDrawTechKLine* templateFigure, CExpression* expression);
    ~CDrawTechKLine() override;
    BOOL IsKLineFigure() const override { return TRUE; }

    BOOL IsKindOfClass() const override;
    // The base's, then OnRectChanged with the new rectangle.
    int SetRect(const RECT& rect, CKxView* view) override;
    // Time figures: x of a shown point, -1 outside the bars.
    float GetPointX(int index) override;
    // A figure with a series ends its title where the series' title and
    // values end: the next figure of the pane writes its title after them.
    int GetTitleEnd() const override { return m_pSeries != nullptr ? m_nValuesEnd : CKxMinuteFigure::GetTitleEnd(); }
    void RecalAxisScalePos() override;
    // Time figures: the drawing area's strip over the points from first to
    // last (excluded when above 0), one pixel wider on each side.
    void GetBarRect(int first, int last, RECT* rect) override;

    // The pixel of a bar index and value; (-1, -1) for an empty range.
    virtual CPoint DataToPoint(double bar, double value);
    // inside 0: the bar nearest x, which may lie outside the data; else the
    // bar whose slot holds the point, -1 when none.
    virtual int HitTestBar(int x, int y, BOOL inside);
    // The bar whose slot holds the point, plus 1; 0 for none.
    int HitTestBarNumber(int x, int y) { return HitTestBar(x, y, TRUE) + 1; }
    // The data block's bars from the first key to the second, both
    // included; 0 without bars.
    virtual int CountBarsBetween(std::uint32_t fromKey, std::uint32_t toKey);
    virtual CTechAnalysisObj* GetSeries() const { return m_pSeries.get(); }
    // Called with every new rectangle; nothing here.
    virtual void OnRectChanged(const RECT& rect) { (void)rect; }

    void Init(const InitRecord& record);
    // Takes the bar pitch of a zoom level (a time figure: the first point
    // and the shown count), lays out and repaints on the view. The shown
    // count less the bar count plus the series' longest line extension;
    // with a negative level and no template nothing changes and 0.
    int SetBarWidth(int level, CKxView* view, CDrawTechKLine* templateFigure, int count);
    static int GetLevelCount() { return kLevelCount; }
    // Whether the region may zoom to the level: at the first level of the
    // table only when every bar fits.
    BOOL FitsLevel(int level);
    // x of a shown bar, -1 when it is not shown.
    float GetBarX(int bar) const;
    // The bar of the data block with the key, -1 when none (nearest then
    // holds the last bar before the key, -1 before every bar), -2 without
    // block bars.
    int FindBarByTime(std::uint32_t key, int* nearest) const;
    // The bar after the last one shown.
    int GetEndIndex() const;
    // The bars the region asks for: the shown count plus the longest
    // parameter below kLongestParameter of the formulas of its figures.
    int BarsNeeded() const;
    // Shows the bars from first (clamped to the bars) on the figure's view.
    void ScrollTo(CKxView* view, int first);

    // Data, scrolling and value range.
    // The region's bars changed: the figure keeps their view, the series
    // recalculates, a complete data set shows its newest bars, a pushed
    // quote only widens the axis. The update rectangle tells the region
    // what to repaint.
    void BarsChanged(const BarsUpdate& update, CKxView* view, BOOL live);
    // What a region hands RecalcIndicator: the owner the formula data
    // source has while the indicator calculates, the region's bars, its
    // view and the mode (2: recalculate even when the count stays).
    struct IndicatorUpdate {
        std::uint32_t owner = 0;
        const BarsUpdate* record = nullptr;
        CKxView* view = nullptr;
        int mode = 0;
    };
    // An intraday figure's indicator formula over its lines: recalculated
    // on the record's bars, emptied on none; nothing without one.
    void RecalcIndicator(const IndicatorUpdate& update);
    // The divisor and decimals of the bar records an indicator is drawn
    // in, and the value "none" of DrawSubIndicator's top, bottom and base.
    struct IndicatorUnits {
        int divisor = 1;
        int decimals = 0;
    };
    static constexpr float kNoValue = -1.0f;
    // Scrolls the bar into view (-1: no cursor) and draws its values on
    // dc when given; the series' geometry-only status, 0 without one.
    int SetCursorBar(int bar, CKxView* view, CDC* dc);
    // The bar count; the series is sized for it.
    virtual void SetDataCount(int count);
    // After the series' parameter dialog; handle is the user line's.
    virtual void Refresh(int handle, CKxView* view);
    // The series over all bars, its range over the shown ones; the axis
    // stays.
    void RecalculateAll();
    // A formula was recompiled (message "Compile Update Data" or "Compile
    // Data", argument the formula) or the colour scheme changed.
    void OnCompileUpdate(CKxView* view, WPARAM message, LPARAM argument) override;
    // Switches the indicator off when the series has the expression;
    // otherwise a new series bound to the expression or the named formula.
    void SetIndicator(LPCTSTR name, const CExpression* expression);
    // 1 when the series was taken; 0 for none.
    int ReplaceSeries(std::unique_ptr<CTechAnalysisObj> series, CKxView* view);
    // The base's without a series; a main K-line series shows the text,
    // or the block's stock name for an empty one; others ignore it.
    void SetFormulaName(LPCTSTR name) override;
    // The region's period caption to the series (native series load the
    // parameters kept for it).
    void SetSeriesPeriod(const CString& caption);
    void SetSeriesSelected(int flag);
    // Selected and the figure visible.
    BOOL IsSeriesSelected() const;
    // The axis range: the main figure's for signal and colour-bar
    // series, percent-based in a percent scale's first pane; 0 without a
    // series.
    virtual FormulaValue GetMinValue();
    virtual FormulaValue GetMaxValue();
    // The cost picture's scale: 1.
    void GetScaleFactor(double a, double b, double c, double* factor) const;

    // Bar statistics.
    // The open of the first valid bar shown; kFormulaInvalid without one.
    double GetFirstVisibleOpen() const;
    // The highest high over the valid bars [from, to), the lowest low to
    // low; both 0 without a valid bar.
    double GetHighLow(int from, int to, double unused, double* low) const;
    // The highest high and lowest low with their bars and the volume sum
    // over the valid bars [from, to); the marker block's marks are reset.
    void GetRangeStats(int from, int to, ValuePoint* highest, ValuePoint* lowest,
                       CTechAnalysisKLine::MarkerBlock* stats) const;
    // Whether a bar of the data block rose (candle colours).
    int IsUpBar(int bar) override;
    // The circulating shares of the stock of the figure's data block, in
    // lots (as GetCirculatingShares gives them); 0 while not known.
    double GetStockShares() const;
    // ChartPainterOwner: the series, and its signal flags as the analysis
    // state (FALSE without a series).
    ChartSeries* GetChartSeries() override { return GetSeries(); }
    BOOL GetAnalysisState(DWORD* value) override;
    // The shown bars' highest high and lowest low as percentages of the
    // first open shown; 0 (and both 0) without a usable open.
    virtual int GetPercentRange(double* maxPercent, double* minPercent);
    // The bars the user selected: how many, and the bar 2 before the one
    // after the last.
    void SetSelection(float selectedCount, float selectionEnd);
    // A right-button selection of bars first to last, on this figure and
    // its region's main figure.
    void MarkSelection(int first, int last);
    float GetSelectedCount() const { return m_fSelectedCount; }
    float GetSelectionEnd() const { return m_fSelectionEnd; }
    // Fills the record for its dates (both -1: the selection); 1 when
    // filled.
    virtual int GetIntervalStats(IntervalStats* stats) const;
    // The interval-statistics window's controls from the selection, or
    // from the bars of the dates of its two date pickers; 0.
    virtual int FillIntervalWindow(const IntervalWindow& window);
    virtual int FillIntervalWindowByDate(const IntervalWindow& window);

    // Painting.
    // Frame, grid, axes, the series' lines and the cursor bar's values;
    // the cost figure draws its buttons or why it shows nothing.
    void Draw(CDC* dc, const RECT& clip) override;
    // The bars and the region's period.
    std::span<const KLineRecord> GetLineBars(int* period) const override;
    // User lines' anchors are bars of the whole series: a bar's position
    // and a value on the price axis, whatever bars are shown; a pixel
    // snaps to the bar it falls on.
    CPoint DataToPixel(double index, double value) override;
    DataPoint PixelToData(int x, int y) override;
    // A compact copy centred on the cursor bar, into rect, for the cost
    // picture; the figure's own view is restored after it. 1.
    int DrawSmallChart(CDC* dc, int cursorBar, const RECT& rect);
    // The chart images of the cost figure's buttons, from the drawing
    // area's right edge.
    virtual void DrawCornerButtons(CDC* dc);
    // The cursor bar's values in the title line, xOffset further right;
    // the cursor bar drawn, 0 when nothing was drawn.
    int DrawCursorValues(CDC* dc, int xOffset);
    // The title line: the painter's top margin, else the series' title
    // line at the chart's top.
    CRect GetTitleRect() const;
    // Where the cursor bar's values stand in the title line.
    void GetCursorValueRect(RECT* rect) const;
    // Whether the point lies among the cursor bar's values.
    int OnMouseMove(UINT flags, int x, int y) override;
    // The tip of the bar under the point, from the first figure of the
    // pane whose series the point hits; 0 without a figure group.
    int GetTipText(ChartTip* tip, int bar, CPoint point) override;

    // Painting services for the series object.
    // The shown bars in the chart style of the record, in the candle
    // colours (an overlaid stock's in its series' colour).
    void DrawBars(CDC* dc, const KLineStyleRecord& style);
    // 1 when a shown bar from start holds the point, else 0; -1 without
    // bars or for a negative start.
    int HitTestBars(DWORD flags, int x, int y, int start);
    // The line over its bars in its drawing style, through the painter.
    void DrawColumns(const SeriesLineRequest& request);
    // 1 when the point hits the line (a column of its style, a signal
    // strip of a signal series), else 0; -1 for a negative first bar.
    int HitTestColumns(const SeriesLineRequest& request);

    // Zoom and pan (actions as above; null for none). A selection from
    // x1 to x2, or for the stretch actions x1 pixels: 1 when a zoom
    // record was sent or prepared.
    int ZoomToSelection(int x1, int y1, int x2, int y2, const BYTE* action);
    // 0, or for the step kinds ZoomBy's answer.
    int ApplyZoomRecord(const ZoomRecord* record);
    // 1 when the pitch changed.
    int ZoomBy(const ZoomRecord* record);
    void Scroll(CKxView* view, int value, const BYTE* action);
    // 1 when something moved.
    int PanBy(int type, int x1, int y1, int x2, int y2, const BYTE* action);
    // 1 when a pan window was set up.
    int SetValueRange(FormulaValue minimum, FormulaValue maximum, const BYTE* action);
    int GetPanTop() const { return static_cast<int>(m_fPanTop); }
    int GetPanBottom() const { return static_cast<int>(m_fPanBottom); }
    int GetPanSpan() const { return m_nPanSpan; }
    const ZoomRecord& GetZoomRecord() const { return m_zoom; }
    // The drag loop's notices and selection lead to PanBy and
    // ZoomToSelection.
    int OnTrackNotify(int button, int x1, int y1, int x2, int y2, int code) override;
    int OnSelectRect(int x1, int y1, int x2, int y2, int code) override;
    // The body width of a pitch set by a zoom.
    static float BodyWidthForPitch(float pitch);
    // The region the figure belongs to, null outside one.
    CCutTechAnalysis* GetTechRegion() const;

    // Replay: the bars after a position are hidden. BeginReplay and
    // EndReplay answer the invalidate's result.
    int BeginReplay();
    int EndReplay();
    void ReplayStep(int n);
    BOOL IsReplaying() const { return m_bActive != 0; }
    int GetReplayPosition() const { return m_nReplayPosition; }
    int GetReplayTotal() const { return m_nReplayEnd; }
    int GetReplayFirst() const { return m_nReplayFirst; }
    // The date and time of the bar at the replay offset; FALSE for
    // figures that do not replay by time.
    BOOL GetBarTime(int offset, BarDateTime* time) const;
    // The replay offset of the bar nearest the time; -1 when none.
    int FindReplayBar(const BarDateTime& time);
    // As Draw, the lines only up to the replay position.
    virtual void DrawReplay(CDC* dc, const RECT& clip);
    void DrawState(CDC* dc, const RECT& clip) override { DrawReplay(dc, clip); }

    // The mouse (actions above; null for none). Every operation first
    // offers the click to the figure's areas: 1 when one took it.
    int HandleClickAreas(int type, int x, int y, BYTE* action);
    using CKxMinuteFigure::OnLButtonDown;
    int OnLButtonDown(int type, int x, int y, BYTE* action);
    using CKxMinuteFigure::OnLButtonDblClk;
    int OnLButtonDblClk(int type, int x, int y, BYTE* action);
    using CKxMinuteFigure::OnRButtonDown;
    int OnRButtonDown(int type, int x, int y, CKxView* view, BYTE* action);
    // The title's menu (its commands go to this series): what a press on
    // the title shows, the right button's at once, the left button's when
    // it let go without dragging the title.
    void OpenTitleMenu(int type, CPoint point);
    using CKxMinuteFigure::OnContextMenu;
    // 1 when a menu was shown or the view took it.
    int OnContextMenu(int type, int x, int y, CKxView* view, BYTE* action);
    // 28714 sends the zoom record, 28739 copies the selected range; others
    // go to the series while it is selected. 0 when nobody handled it.
    int OnCommand(UINT id, LPARAM argument);
    int OnCommand(UINT id) override { return OnCommand(id, 0); }
    // The formula's name, the key of its help text; null without one.
    LPCTSTR GetCaptionText(int value) override;

    const KLineRecord* GetBars() const { return Bars(); }
    int GetBarCount() const { return m_nValueCount; }
    int GetShownCount() const { return m_nPointCount; }
    int GetFirstBar() const { return m_nFirstBar; }
    float GetBarPitch() const { return m_fBarPitch; }
    float GetBodyWidth() const { return m_fBodyWidth; }
    int GetCursorBar() const { return m_nCursorBar; }
    int GetRowCount() const { return m_nRowCount; }
    int GetUnit() const { return m_nPeriodCode; }
    // The unit K-line values count in, 1 when none is set.
    int UnitOrOne() const { return GetUnit() != 0 ? GetUnit() : 1; }
    int GetDecimals() const { return m_nPeriodCount; }
    WORD GetKind() const { return m_wFigureFlags; }
    BOOL IsTimeFigure() const { return (m_wFigureFlags & kTimeFigure) != 0; }
    BOOL IsBarFigure() const { return (m_wFigureFlags & kBarFigure) != 0; }
    KLineDataBlock* GetDataBlock() const { return m_pDataBlock; }
    const CCutBase* GetBlockOwner() const { return m_pBlockOwner; }
    // The moving cost distribution of the block's bar in this figure's
    // painter, on the value range the region gave it; 1 when computed.
    int CalcCostDistribution(const KLineDataBlock& block, int bar);
    // The last distribution computed, into the rectangle of the view's
    // first object.
    void DrawCostDistribution(CDC* dc);
    // The prompt of the selection or ex-rights mark of the bar, or of one
    // up to three bars before or two after it, when the point lies in the
    // bar's mark strip at the bottom of the drawing area; in the strip
    // above it, the bar's memos. 1 when one was made.
    int GetEventPrompt(ChartTip* prompt, int bar, int x, int y);
    // The ex-rights record a bar's marks carry; null without one.
    static const ExRightsRecord* ExRightsOfBar(const KLineRecord& bar);
    // The notes of the bar's day when it carries the mark; null otherwise.
    static const BarNotes* NotesOfBar(const KLineRecord& bar, std::int16_t mark);
    // Dash-dot lines through the drawing area where the region's time
    // axis has a label, at least 20 pixels apart.
    void DrawDateLines(CDC* dc);
    // The block the figure draws and the region that owns it, which is
    // not the figure's own for the panel's cost figure.
    void SetDataBlock(KLineDataBlock* block, CCutBase* owner = nullptr) {
        m_pDataBlock = block;
        m_pBlockOwner = owner;
    }
    // The figure draws its block's bars as the stock's K-line (the main
    // figure, an overlaid stock's); the region marks one per block.
    void SetBlockFigure(bool drawsBlock) { m_bBlockFigure = drawsBlock ? 1 : 0; }
    bool IsBlockFigure() const { return m_bBlockFigure != 0; }
    int GetValuesOffset() const { return m_nValuesOffset; }
    // The body width drawn: an even width above 1 loses a pixel, so a
    // candle has a middle column for its shadow.
    int GetDrawnBodyWidth() const;
    void SetSharedArea(BOOL shared) { m_bSharedArea = shared ? 1 : 0; }
    BOOL IsSharedArea() const { return m_bSharedArea; }

protected:
    // The indicator over count slots on an axis of its own from its
    // minimum to its maximum (raised to top and bottom in display units
    // when given), in the units of the region's bars; the grid too unless
    // frame is given. Nothing without an indicator.
    void DrawSubIndicator(CDC* dc, const BOOL* frame, int count, float top, float bottom, float base,
                          const IndicatorUnits& units);
    // Whether the series is bound to a formula of the expression's name and kind.
    bool ShowsFormula(const CExpression& expression) const;
    // The prompt of the marked bar at or near the bar in the mark strip.
    int StripPrompt(ChartTip* prompt, int bar) const;
    // The body width of a zoom level's pitch.
    float LevelBodyWidth(float pitch) const;
    // Painting, as a replay or not.
    void DrawChart(CDC* dc, const RECT& clip, bool replay);
    // Sets the painter's axis from min to max with rows of the span.
    void SetIndicatorRange(double min, double max, double unit, int decimals, float base, double rowDivisor);
    // Whether the global chart options have the bit.
    static bool HasChartOption(std::uint32_t option);
    // Zoom and pan's parts.
    bool UsesWideTable() const;
    float LargestPitch() const;
    // The K-line figures of the region, else the figure itself.
    std::vector<CDrawTechKLine*> RegionFigures();
    std::vector<CFigureGroup*> GroupsOfFigure() const;
    std::vector<CDrawTechKLine*> MembersOf(const CFigureGroup& group) const;
    LRESULT SendToViewWindow(UINT message, WPARAM wParam, LPARAM lParam) const;
    // A refused selection repaints the figure, which removes its band.
    void RepaintAfterRefusal();
    // The figure's zoom record and its saved state, linked.
    ZoomRecord* PrepareZoom(std::uint8_t kind, float value, float second, std::uint8_t savedKind, float savedValue,
                            float savedSecond);
    // The value window fitted to the shown bars.
    void RefitValueWindow();
    float PanAnchor() const;
    // In pan mode with a pan window: its end as a value.
    bool PanWindowRange(bool maximum, double* value) const;
    // The first pane on a percent scale: its figures share one range.
    bool InPercentPane() const;
    // The pan window's end this figure draws by: its own, or that of the
    // figure it is drawn over, in its own units.
    bool PanePanRange(bool maximum, double* value) const;
    // The figure whose pane this one is drawn over, else itself.
    const CDrawTechKLine* PaneFirstFigure() const;
    // Replay's parts.
    void ReplayScroll(int first);
    void ShowTimeFigureWhole();
    bool ReplaysByBarTime() const;
    int NearestReplayPoint(const std::function<std::int64_t(int)>& keyOf, std::int64_t key) const;
    int GetReplayShownBars() const;
    // The mouse's parts.
    enum class ClickArea { kNone, kValueAxis, kTitle, kCursorValues };
    ClickArea ClickAreaAt(int type, CPoint point) const;
    bool SelectsSeriesLines() const;
    // The value-axis margin's menu (axis modes, or the period box's).
    void ShowAxisMenu(int type, CPoint point);
    // The main chart's types (the one shown marked), else the indicator's
    // menu; false when the menu is missing.
    bool ShowTitleMenu(int type, CPoint point);
    // A menu resource's first popup, shown through the view; false when
    // the menu is missing.
    bool ShowMenu(int type, CPoint point, UINT menuId, const std::function<void(CMenu&)>& prepare, HWND owner);
    // The marks of the bar under the double click.
    int OpenBarMark(int x, int y);
    // The bar around the cursor bar with the mark, -1 when none.
    int FindMarkedBar(int bar, std::int16_t mark) const;

    // The bars: the data block's working bars while the figure has a
    // block, else those of the last BarsChanged; null while the vector
    // holds fewer than the figure counts.
    const KLineRecord* Bars() const;
    // x of the first shown bar or point.
    float FirstX() const { return m_arrPoints.front().x; }
    // The painter's margins for the figure kind, measured on the view's
    // window when there is one; the row height follows the painter's
    // unless the series is a main K-line.
    CRect RecalcMargins(CKxView* view);
    // The series of the expression, else of the formula name, owned and
    // bound, with its value range and rows.
    void CreateSeries(const InitRecord& record);
    // Each answers whether the layout goes on.
    bool LayOutTimeAxis(const CRect& plot);
    bool LayOutBars(const CRect& plot);
    void LayOutRows(const CRect& plot);
    // The longest parameter below kLongestParameter of the series'
    // formula; 0 without one.
    int LongestParameter() const;
    // The first bar moved so that the cursor bar stays shown.
    int FirstBarShowingCursor() const;
    void UpdatePainterGeometry();
    bool FindIntervalBars(const IntervalStats& stats, int* first, int* count) const;
    // The view's pan mode (the given view, else the figure's).
    BOOL IsPanMode(CKxView* view) const;
    // The series' range over [from, to) becomes the figure's.
    void RangeFromSeries(int from, int to, int reset);
    // The range ends a whole number of units above its minimum.
    void ApplyNiceSpan();
    void ShowNewestBars(CKxView* view);
    // After a push of count bars (countBefore before it).
    void TakePushedRange(int count, int countBefore);
    FormulaValue ValueOfAxis(bool maximum);
    // The period code of the block's region (its view's), 0 without one.
    int RegionPeriod() const;
    // The figure's range from GetMinValue and GetMaxValue, flipped with
    // the axis.
    void TakeAxisRange();
    void SetPainterRange(CChartPainter* painter) const;
    void ShareCostFigureRange();
    void DrawCostFigure(CDC* dc);
    // The block's data source, else the current one: its share capital.
    CKxDataSource* CostDataSource() const;
    bool TipOfSeries(ChartTip* tip, int bar, CPoint point);
    void BarTip(ChartTip* tip, int bar) const;
    void SeriesTip(ChartTip* tip, int bar, const FormulaLineResult* hitLine) const;
    // The background colour item with its inverse colour.
    static ColorItem InverseBackgroundColour();
    // The pixel row of a value on the painter's axis.
    int ValueY(double value) const;
    // The shown bars from first on.
    int ShownBarCount(int first) const;
    // A shown bar's box from high to low; its body to body.
    CRect BarBox(int bar, CRect* body) const;
    std::vector<IndicatorPoint> LinePoints(const SeriesLineRequest& request, int count) const;
    // The width of a line's columns: the body width shared by its groups.
    int ColumnWidth(const SeriesLineRequest& request) const;
    void FillIntervalControls(const IntervalWindow& window, IntervalStats& stats) const;
    // Whether the bar closed up: above its open, or at it and not below
    // the previous close (the first bar counts as up).
    static BOOL BarRises(const KLineRecord* bars, int count, int bar);

    // The bars of a figure without a data block.
    KLineBarView m_bars;
    std::unique_ptr<CTechAnalysisObj> m_pSeries;
    int m_nFirstBar = 0;
    float m_fBarPitch = 0.0f;
    float m_fBodyWidth = 0.0f;
    // First bar to take on the next complete data set; -1 none.
    int m_nPendingFirstBar = -1;
    // x of the cursor-value texts within the title line.
    int m_nValuesOffset = 0;
    // The owner region's block; null outside a technical-analysis region.
    KLineDataBlock* m_pDataBlock = nullptr;
    CCutBase* m_pBlockOwner = nullptr;
    // 1 while the figure paints itself into a foreign rectangle.
    BYTE m_bPaintingElsewhere = 0;
    // Set by the region on every figure of a pane but the first, which it
    // is drawn over.
    BYTE m_bSharedArea = 0;
    BYTE m_bBlockFigure = 0;
    // Time figures: the first argument of the last SetBarWidth.
    int m_nPointLevel = 0;
    // The selection: bars selected and where it ends.
    float m_fSelectedCount = 0.0f;
    float m_fSelectionEnd = 0.0f;
    // x after the cursor bar's values in the title line.
    int m_nValuesEnd = 0;
    // The last zoom and the state it saved.
    ZoomRecord m_zoom;
    std::unique_ptr<ZoomRecord> m_pSavedZoom;
    // Pan window: the series' full span in pixels (0: none), the shown
    // part of the value axis in pixels of that span, the anchor value and
    // the value per pixel.
    int m_nPanSpan = 0;
    float m_fPanTop = 0.0f;
    float m_fPanBottom = 0.0f;
    float m_fPanAnchor = 0.0f;
    double m_dPanValuePerPixel = 0.0;
    // Replay: the position from start, start and end of the bars, the
    // first bar shown and the pitch before the replay.
    int m_nReplayPosition = 0;
    int m_nReplayStart = 0;
    int m_nReplayEnd = 0;
    int m_nReplayFirst = 0;
    float m_fReplayPitch = 0.0f;
};
