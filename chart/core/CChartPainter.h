#pragma once
// The drawing engine of one chart figure: its geometry (the rectangle it
// was given, the plot area cut from it by four fractions, the chart
// rectangle inside four margins), its value axis and a second range for
// the horizontal axis, the grid cells, the selection rectangle, the
// figure lists of its region and the device context while a paint runs.
// It maps values to pixels and draws the background, grid, frame, axis
// texts, titles and markers every figure is made of. Abstract: the
// figure's own painter class stores the data window (SetXYRange) and adds
// the figure's paint operations.
//
// Every drawing operation needs BeginPaint first. Each selects its own
// pens, brushes and fonts and puts the previous ones back before it
// returns.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/WinStructs.h"
#include "platform/gdi/GdiStructs.h"

class CBrush;
class CDC;
class CFigureGroup;
class CFont;
class CImageList;
class CPen;
class CKxBase;
class ChartPainterOwner;
class ChartSeries;
class CKxDataSource;
class ColorItem;
class CostColorSet;
struct CostDistState;
class FormulaLineResult;
class FormulaSeries;
class FormulaValue;
class FormulaValueExt;
class IndicatorRef;
struct BarStyleState;
struct IndicatorSeriesRequest;
struct KLineBarRequest;
struct KLineRecord;
struct MarkerRequest;
struct PriceMark;
struct TitleItem;
struct ValueImagePoint;

class CChartPainter {
public:
    // Painter flags; every reader names the painter's bits with these.
    static constexpr DWORD kLeftTexts = 0x10;
    // Set with kTopMargin while an intraday figure shows its title in the
    // other mode; the painter itself draws nothing different for it.
    static constexpr DWORD kTitleMode = 0x20;
    static constexpr DWORD kRightTexts = 0x40;
    static constexpr DWORD kBottomTexts = 0x80;
    static constexpr DWORD kTopLabel = 0x100;
    static constexpr DWORD kBottomLabel = 0x200;
    static constexpr DWORD kPlainAxis = 0x400;
    static constexpr DWORD kFillBackground = 0x800;
    static constexpr DWORD kBorder = 0x1000;
    static constexpr DWORD kZeroLine = 0x2000;
    static constexpr DWORD kSolidEvenLines = 0x4000;
    static constexpr DWORD kTimeAxis = 0x8000;
    static constexpr DWORD kLeftMargin = 0x10000;
    static constexpr DWORD kTopMargin = 0x20000;
    static constexpr DWORD kRightMargin = 0x40000;
    // The right margin of a chart that is not compact, at least.
    static constexpr int kRightMarginWidth = 50;
    static constexpr int kRightLabelMargin = 2;
    static constexpr DWORD kBottomMargin = 0x80000;
    static constexpr DWORD kSelectionActive = 0x100000;
    // Set on the intraday price figure whose top the figures below it
    // share; the painter itself draws nothing different for it.
    static constexpr DWORD kSharedTop = 0x200000;
    static constexpr DWORD kSkipFirstLabel = 0x800000;
    static constexpr DWORD kSkipLastLabel = 0x1000000;
    // The value axis labels values, not percents of the first value: the
    // figure has a scale of its own.
    static constexpr DWORD kValueLabels = 0x2000000;
    // A value axis at one side (margin and texts), and the time axis row.
    static constexpr DWORD kLeftAxis = kLeftMargin | kLeftTexts;
    static constexpr DWORD kRightAxis = kRightMargin | kRightTexts;
    static constexpr DWORD kTimeAxisRow = kBottomMargin | kTimeAxis | kBottomTexts;
    static constexpr DWORD kDefaultFlags = kLeftAxis | kRightMargin;

    // Axis kinds.
    static constexpr int kLinearAxis = 0;
    static constexpr int kEqualRatioAxis = 4;
    static constexpr int kLogAxis = 5;
    static constexpr int kGoldenAxis = 7;
    static constexpr int kQuarterAxis = 8;

    // Colour-item slots.
    enum ColorSlot {
        kBackgroundSlot,
        kGridVLineSlot,
        kGridHLineSlot,
        kFrameLineSlot,
        kTickLineSlot,
        kAxisTextSlot,
        kTitleSlot,
        kColorSlotCount
    };

    // Font kinds of GetFont.
    static constexpr int kHorzAxisFont = 4;
    static constexpr int kVertAxisFont = 5;
    static constexpr int kMagnifyFont = 10;
    static constexpr int kTopTitleFont = 11;

    // Horizontal and vertical text alignments of DrawTextAt.
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignCentre = 1;
    static constexpr int kAlignRight = 2;
    static constexpr int kAlignTop = 0;
    static constexpr int kAlignMiddle = 4;
    static constexpr int kAlignBottom = 8;

    // DrawTextAt option: a box around the text.
    static constexpr int kTextBox = 0x2;

    // K-line chart styles: the command ids of the K-line figure's style
    // menu.
    static constexpr int kCandleStyle = 28724;
    static constexpr int kCloseLineStyle = 28725;
    static constexpr int kOhlcStyle = 28726;
    static constexpr int kTowerStyle = 28727;
    static constexpr int kCompressedStyle = 28728;
    static constexpr int kPointFigureStyle = 28731;

    // HitTest flags: shapes that never hit, shapes tested as a rectangle,
    // a trade signal of the owner's series, and a test that leaves the
    // series unmarked.
    static constexpr DWORD kHitNever = 0x70;
    static constexpr DWORD kHitRect = 0x284;
    static constexpr DWORD kHitSignal = 0x40000;
    static constexpr DWORD kHitNoMark = 0x4000;

    // One side's margin sizes: the width or height in use, then two
    // values the owner reads (the left record's second is the height of
    // one line of axis text).
    struct MarginRecord {
        int size = 0;
        int second = 0;
        int third = 0;
    };

    using FigureList = std::vector<std::unique_ptr<CKxBase>>;
    using GroupList = std::vector<std::unique_ptr<CFigureGroup>>;

    explicit CChartPainter(ChartPainterOwner* owner);
    CChartPainter(const CChartPainter&) = delete;
    CChartPainter& operator=(const CChartPainter&) = delete;
    virtual ~CChartPainter();

    // The data window that ValueToPoint maps.
    virtual void SetXYRange(double xMin, double yMin, double xMax, double yMax) = 0;
    virtual void DrawBottomTexts();
    virtual void DrawPriceAxisTexts();
    virtual void DrawPriceAxisRightTexts();
    virtual void DrawLeftTexts();
    virtual void DrawRightTexts();
    virtual void DrawGrid();
    // One line in the middle-line colour with the style and width given.
    virtual void DrawStyledLine(int x1, int y1, int x2, int y2, int width, int style);
    // A legend line of the current pen and its text, row rows down from
    // the top of the right margin. The text colour stays at colour.
    virtual void DrawLegendItem(COLORREF colour, int row, LPCTSTR text);
    // A data point to a pixel, kept as the last point: x is not clamped, y
    // stays one pixel inside the chart rectangle.
    virtual CPoint ValueToPoint(double x, double y);
    // Whether point hits the line from rect's (left, top) to its (right,
    // bottom), the rectangle (kHitRect) or a signal strip beside it
    // (kHitSignal; index picks the strip of a trade signal's line): 1 hit,
    // 0 miss, 2 for kHitNever shapes. A signal hit marks the owner's
    // series unless kHitNoMark is set.
    virtual int HitTest(DWORD flags, POINT point, RECT rect, int index);
    // The image of each valid point of points[start ...], placed by the
    // value range (y) and the second range (x), with a pen of penItem.
    virtual void DrawValueImages(const ValueImagePoint* points, int start, int count, const ColorItem& penItem);

    void SetFigureLists(const FigureList* figures, const GroupList* groups);
    ChartPainterOwner* GetOwner() const { return m_pOwner; }

    // Painting.
    void BeginPaint(CDC* dc);
    void EndPaint();
    CDC* GetDC() const { return m_pDC; }
    void SetPrinting(BOOL printing) { m_bPrinting = printing ? 1 : 0; }
    BOOL IsPrinting() const { return m_bPrinting; }
    void SetKeepContext(BOOL keep) { m_bKeepContext = keep ? 1 : 0; }

    // Flags.
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD flags) { m_dwFlags = flags; }
    void AddFlags(DWORD bits) { m_dwFlags |= bits; }
    void RemoveFlags(DWORD bits) { m_dwFlags &= ~bits; }
    BOOL HasFlags(DWORD bits) const { return (m_dwFlags & bits) != 0; }
    void SetNoRightTexts(BOOL none) { m_bNoRightTexts = none ? 1 : 0; }

    // Value axis and ranges. -1 (and a reference of 0x7FFFFFFF) keeps a
    // value; min and max are always stored.
    void SetValueRange(double min, double max, double extra, double reference, int divisor, int decimals,
                       int spare);
    void SetSecondRange(double min, double max, double spare, double origin, int divisor, int decimals,
                        int spareInt);
    double GetMin() const { return m_dMin; }
    double GetMax() const { return m_dMax; }
    double GetExtra() const { return m_dExtra; }
    double GetReference() const { return m_dReference; }
    int GetDivisor() const { return m_nDivisor; }
    int GetDecimals() const { return m_nDecimals; }
    void SetAxisKind(int kind) { m_nAxisKind = kind; }
    int GetAxisKind() const { return m_nAxisKind; }
    BOOL IsAxisKind(int kind) const { return m_nAxisKind == kind; }
    // With clear set empties the reference-line list, else appends value.
    void AddAxisValue(double value, BOOL clear);
    const std::vector<double>& GetAxisValues() const { return m_axisValues; }
    void SetXCells(int cells);
    void SetYCells(int cells);
    int GetXCells() const { return m_nXCells; }
    int GetYCells() const { return m_nYCells; }
    int GetXTicks() const { return m_nXTicks; }
    int GetYTicks() const { return m_nYTicks; }
    // Pixels above the chart bottom; not clamped.
    int ValueToY(double value) const;
    // The value at that many pixels above the chart bottom, ValueToY's
    // inverse; the minimum on an axis without height or span.
    double YToValue(int offset) const;

    // Geometry.
    void SetPlotFractions(double left, double top, double right, double bottom);
    void SetDrawRect(const RECT& rect);
    void SetMargins(int left, int top, int right, int bottom);
    CRect GetMargins() const { return m_margins; }
    // Side 0 left, 1 top, 2 right, 3 bottom (low byte); null otherwise.
    MarginRecord* GetMargin(int side);
    // Compact when bit 0 of options is set. The left record's line height
    // (plus 1 compact, 3 otherwise) goes to record's second value.
    CRect CalcMargins(MarginRecord* record, int options, CDC* dc);
    void MeasureMargins(CDC* dc);
    CRect RecalcMargins(CDC* dc);
    CRect GetDrawArea() const { return m_rcChart; }
    CRect GetPlotArea() const { return m_rcPlot; }
    CRect GetDrawRect() const { return m_rcDraw; }
    int GetSize() const { return m_nSize; }
    // One margin strip of the plot area by flag; the first of left, top,
    // right, bottom that is set.
    CRect GetMarginRect(DWORD flag) const;
    CRect GetTitleRect() const;

    // The button strip at the top of the value-axis margin: mode 1 the
    // box the buttons are drawn in, 2 a zero-width box at its start.
    CRect GetCornerRect(int mode) const;
    // The button bit (0x20, 0x100, 0x200, 0x80, 0x40) hit, else -1.
    int HitCornerButton(int x, int y, int buttons) const;
    void DrawCornerButtons(int buttons);

    // Selection (the highlight of the selected figure's title).
    void SetSelectRect(int left, int top, int right, int bottom, CKxBase* exceptFigure, int mode);
    void ClearSelectRect();
    CRect GetSelectRect() const { return m_rcSelect; }
    CRect GetSelectMarkRect() const;

    // Figures and groups.
    CFigureGroup* FindFigureGroup(CKxBase* figure = nullptr) const;
    BOOL IsInFirstGroup() const;
    CKxBase* NextVisibleFigure(CKxBase* figure, BOOL forward) const;
    void* GetOwnerRecord(int second) const;
    int AskOwnerBar(int bar) const;

    // Fonts: a settings font by kind (null when the settings have none).
    static CFont* GetFont(int kind);
    // Sets height and weight of the shared label font; the height.
    int PrepareLabelFont(int kind);
    static const LOGFONT& GetLabelFont();

    // Colour items. A settings item by id, listed or not; null when the
    // settings have none.
    static ColorItem* FindColorItem(int id);
    // The colour of a settings item; missing when the settings have none.
    static COLORREF ItemColor(int id, COLORREF missing = 0xFFFFFF);
    ColorItem* GetColorSlot(ColorSlot slot) const { return m_colorSlots[slot]; }
    // Redirects a slot to another item; null is not taken.
    void SetColorSlot(ColorSlot slot, ColorItem* item);
    ColorItem GetGridVLineItem() const;
    ColorItem GetFrameLineItem() const;
    ColorItem GetTickLineItem() const;
    ColorItem GetAxisTextItem() const;

    // Texts and lines (grid, frame and axes).
    void SetTextAlign(int horizontal, int vertical);
    int DrawTextAt(int x, int y, double angle, LPCTSTR text, int options = 0);
    // The value with that many decimals (0-9); a bare trailing point is
    // dropped.
    static CString FormatNumber(int decimals, double value);
    static CString UnitSuffix(int multiplier);
    int MeasureLabel(CDC* dc, int widthMode) const;
    int FormatValueAtY(CString& text, int y) const;
    CString FormatTimeLabel(int value, BOOL last) const;
    // The bottom axis label of tick i; empty between labelled ticks.
    CString BottomLabel(int i) const;
    void FillBackground();
    void DrawBorder(const ColorItem& item, int inset);
    void DrawDottedLine(int x1, int y1, int x2, int y2, int step, const ColorItem* item);
    void DrawFrame(BOOL extend);
    void DrawAxes(BOOL extend);
    void DrawAxisTexts();
    void DrawUnitText(LPCTSTR text, BOOL atBottom);
    void DrawBottomLabel(LPCTSTR text, int alignment);

    // Titles, markers and marks.
    void DrawMarker(const MarkerRequest& request);
    void DrawCross(POINT point, int half);
    void DrawRectOutline(int left, int top, int right, int bottom);
    void DrawCircle(int x, int y, int r);
    void DrawGradientRect(int left, int top, int right, int bottom, const ColorItem& item);
    // The x after the last item drawn.
    int DrawTitleItems(const std::vector<const TitleItem*>& items);
    int DrawTitleItemArray(const std::vector<const TitleItem*>& items);
    // An indicator's title: name, parameters and the line values at bar;
    // the x after it, 0 when there is nothing to draw.
    int DrawFigureTitle(CKxBase* figure, const IndicatorRef& indicator,
                        const std::vector<const FormulaLineResult*>* lines, int bar, int decimals, int options,
                        int frameOptions, int imageOptions, int indent);
    // Marks at the highest and lowest bar (either may be null): a plus,
    // a leader line and the price, kept inside the chart rectangle.
    void DrawHighLowMarks(int x, int yLow, int yHigh, const PriceMark* high, const PriceMark* low);

    // K-line bars. One bar in its chart style, with the trade signals of
    // the group's series at it and its event icons; 0.
    int DrawKLineBar(const KLineBarRequest& request);
    // One bar in one style with the request's pens and brushes. The close
    // line and the tower line follow the state from bar to bar.
    void DrawCandle(const KLineBarRequest& bar);
    void DrawCloseLine(BarStyleState& state, const KLineBarRequest& bar);
    void DrawOhlcBar(const KLineBarRequest& bar);
    void DrawTowerBar(BarStyleState& state, const KLineBarRequest& bar);
    void DrawCompressedBar(const KLineBarRequest& bar);
    void DrawPointFigureColumn(const KLineBarRequest& bar);
    // The event icons of a bar, y being the row they stand on.
    void DrawBarEvents(int x, int y, const KLineRecord& bar);
    // Whether p lies within a pixel of a or of b.
    static BOOL IsNearEndpoint(POINT a, POINT b, POINT p);
    // Whether p lies near the segment from a to b.
    static BOOL IsNearSegment(POINT a, POINT b, POINT p);

    // An indicator's output line in its drawing style, in the pen of its
    // colour item: a curve through the points, a mark at each, the points
    // joined by dotted segments, sticks or their boxes on the zero row,
    // rising and falling sticks; a line across at the zero row besides.
    void DrawIndicatorSeries(const IndicatorSeriesRequest& series);

    // Formula drawings. One drawing instruction at a point of an output
    // line; kinds 1, 2 and 8 move p1 and p2. -1.
    int DrawFormulaPoint(const ColorItem& item, POINT& p1, POINT& p2, const FormulaValue& value,
                         const FormulaValueExt& instruction, int index, int barWidth, POINT c, POINT d);
    // A whole-line instruction of the line's values at index (count values
    // in all; column is the pixel column of index): 1 when the line needs
    // no further drawing, 0 when its points are drawn normally.
    int DrawFormulaLine(const ColorItem& item, const FormulaSeries& values, int count, int index, int column);
    // A bitmap file, from the images of face folder face when face >= 1:
    // stretched by mode's high word around x when mode's low word is 1,
    // else unscaled at (x, y). FALSE when it cannot be loaded.
    static BOOL DrawBitmapFile(CDC* dc, int x, int y, LPCTSTR fileName, int face, int mode);
    // The file "<number>.bmp" through DrawBitmapFile.
    static BOOL DrawNumberedBitmap(CDC* dc, int x, int y, int number, int face, int mode);

    // The moving cost distribution. Computed for bar `bar` of the bars in
    // the pixel rows of this painter's chart and value range; source
    // gives the share capital (none: missing). 1 when computed.
    int CalcCostDistribution(std::span<const KLineRecord> bars, CostDistState* state, int bar, CKxDataSource* source);
    // Draws the last distribution computed, between BeginPaint and
    // EndPaint; area takes the summary texts, source gives the
    // circulating shares. 0 while the state is not valid.
    int DrawCostDistribution(const CostDistState& state, const CostColorSet& colours, const RECT& area,
                             CKxDataSource* source);

protected:
    // Whether the owner lays out compact; true without an owner.
    BOOL IsCompactOwner() const;
    BOOL HasOwner() const { return m_pOwner != nullptr; }
    // The label range after scaling labels wider than the margin; the
    // multiplier applied (1 when none) goes to multiplier.
    void ScaleLabels(int margin, double* min, double* max, int* multiplier) const;
    // The width of a label in the value axis' font.
    int LabelWidth(CDC* dc, const CString& label) const;
    // The wider of the range ends' labels divided by the scale: a negative
    // minimum's sign can make it the wider one.
    int EndLabelsWidth(double scale) const;
    // The width a right-hand label has: the right margin less a label
    // margin at the plot's edge and one clear of the axis line.
    int RightLabelRoom() const { return m_margins.right - 2 * kRightLabelMargin; }
    // The ratio between neighbouring cells of the ratio axes.
    double CellRatio(int cells) const;
    // Row of a value of a ratio axis (kinds 4 and 5), max / ratio^k.
    int RatioRow(double ratio, int k) const;
    // The chart image list; null when it is missing or empty.
    static CImageList* ChartImages();
    void DrawChartImage(int image, int x, int y, BOOL disabled);
    // A pen of the item's style (a solid one for text items), width and
    // colour; the width grows by the print scale while printing.
    BOOL MakeItemPen(CPen& pen, const ColorItem& item) const;
    // Truncated toward zero; 0 for values no int holds.
    static int Trunc(double value);

    BYTE m_bKeepContext = 0;
    BYTE m_bPrinting = 0;
    int m_nSavedBkMode = 0;
    int m_nPrintScale = 8;
    DWORD m_dwFlags = kDefaultFlags;

    double m_dMin = 0.0;
    double m_dMax = 0.0;
    double m_dExtra = 1.0;
    double m_dReference = 0.0;
    int m_nDivisor = 1;
    int m_nDecimals = 0;
    int m_nRangeSpare = 0;
    std::vector<double> m_axisValues;

    double m_dXMin = 0.0;
    double m_dXMax = 0.0;
    double m_dXSpare = 1.0;
    double m_dXOrigin = 0.0;
    int m_nXDivisor = 1;
    int m_nXDecimals = 0;
    int m_nXRangeSpare = 0;

    std::array<ColorItem*, kColorSlotCount> m_colorSlots{};

    double m_dXUnitsPerPixel = 0.0;
    double m_dYUnitsPerPixel = 0.0;
    double m_dDataXMin = 0.0;
    double m_dDataYMin = 0.0;
    double m_dDataXMax = 0.0;
    double m_dDataYMax = 0.0;

    double m_dPlotLeft = 0.0;
    double m_dPlotTop = 0.0;
    double m_dPlotRight = 1.0;
    double m_dPlotBottom = 1.0;
    int m_nSize = 0;
    int m_nAlignH = kAlignLeft;
    int m_nAlignV = kAlignTop;
    BYTE m_bNoRightTexts = 0;
    int m_nAxisKind = kLinearAxis;

    CRect m_margins;
    std::array<MarginRecord, 4> m_marginRecords{};
    const FigureList* m_pFigures = nullptr;
    const GroupList* m_pGroups = nullptr;
    ChartPainterOwner* m_pOwner;
    CRect m_rcPlot;
    CRect m_rcDraw;
    CDC* m_pDC = nullptr;
    CPoint m_lastPoint;
    CRect m_rcSelect;
    CRect m_rcChart;
    int m_nChartWidth = 0;
    int m_nChartHeight = 0;
    int m_nXTicks = 50;
    int m_nYTicks = 50;
    int m_nXCells = 10;
    int m_nYCells = 10;
    BYTE m_nGapLeft = 3;
    BYTE m_nGapTop = 3;
    BYTE m_nGapRight = 3;
    BYTE m_nGapBottom = 4;
    int m_nXSub = 5;
    int m_nYSub = 5;

private:
    // Draws the label of major tick i at row y; the row of its tick.
    using TickLabel = std::function<int(int i, int y)>;

    CString DividedLabel(double value) const;
    CString PercentLabel(double value) const;
    void DrawVerticalGrid();
    void DrawGridRow(int y, int i, int middle, int ratioPower, double ratio);
    BOOL IsLabelShown(int i, int count, int sub) const;
    // The value ticks from outer to edge, minor ones from minorOuter.
    void WalkValueTicks(int edge, int minorOuter, int majorOuter, const TickLabel& label);
    void DrawPlainTexts(BOOL right);
    void DrawUnitLabel(int multiplier, int x, int y);
    void DrawPriceLabel(double value, int x, int y, BOOL right);
    void DrawReferenceLines();
    int DrawTitleLine(const std::vector<const TitleItem*>& items, BOOL arrayForm);
    int DrawIndicatorLines(const IndicatorRef& indicator, const std::vector<const FormulaLineResult*>& lines, int x,
                           int y, int limit, int bar, int decimals, int options);
    // An up or down triangle by the sign of the value text, filled in
    // colour, outlined with the item's pen (a solid one of colour).
    void DrawSignMark(int x, int y, const CString& value, COLORREF colour, const ColorItem* penItem);
    void DrawHighLowMark(int x, int markY, const PriceMark& mark, int* start);
    // The bar in its chart style; the point-and-figure style only with
    // pointFigure.
    void DrawBarStyle(const KLineBarRequest& request, BOOL pointFigure);
    // The signals of one series at the bar; whether it coloured the bar.
    BOOL DrawSeriesSignals(ChartSeries& series, const KLineBarRequest& request);
    void DrawTradeSignal(const FormulaLineResult& line, const KLineBarRequest& request, BOOL picked);
    void DrawSignalImage(int image, int x, int y, const CRect& focus, BOOL picked);
    int HitSignal(DWORD flags, POINT point, const CRect& rect, int index);
    // The pixel row of a price below the chart top.
    int CostRow(double price) const;
    // The chip lines of each row; the outlines between the bands.
    void DrawCostLines(const CostDistState& state, const CostColorSet& colours, int closeRow);
    void DrawCostOutlines(const CostDistState& state);
    void DrawCostTexts(const CostColorSet& colours, const CRect& area, CKxDataSource* source);
    // One point of an indicator's line that is not a rising or falling
    // stick; previous is the point before when that has a value.
    void DrawSeriesPoint(const IndicatorSeriesRequest& series, CPoint at, const CPoint* previous);
    void DrawDottedJoin(const ColorItem& item, CPoint from, CPoint to);
    void DrawRiseFallSticks(const IndicatorSeriesRequest& series);
    // Point instructions by kind.
    void DrawFormulaIcon(POINT& p2, const FormulaValueExt& instruction);
    void DrawFormulaStraightLine(POINT& p1, POINT& p2, int mode);
    void DrawFormulaText(const ColorItem& item, POINT p2, const FormulaValueExt& instruction);
    void DrawFormulaStick(const ColorItem& item, POINT p1, POINT p2, const FormulaValueExt& instruction,
                          int barWidth);
    void DrawFormulaDot(POINT p1, POINT p2, int rising);
    void DrawFormulaTradeMark(POINT p1, POINT p2, int mode, int barWidth);
    void DrawFormulaSlope(POINT p1, POINT& p2, const FormulaValueExt& instruction);
    // A line from from towards to with slope k (rows per column), its end
    // moved left until its row lies inside the chart.
    void DrawSlopeToBorder(POINT from, POINT to, double k);
    void DrawFormulaCandle(POINT p1, const FormulaValue& value, const FormulaValueExt& instruction, int barWidth);
    void DrawFormulaBand(POINT p1, POINT p2, POINT c, POINT d, const FormulaValueExt& instruction, int barWidth);
    // Whole-line instructions.
    void DrawBorderHistogram(const FormulaSeries& values, int count);
    void DrawOrderSizeStatistic(const FormulaSeries& values);
};
