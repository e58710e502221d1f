#pragma once
// The base of the plotted figures of the chart pages (K-line, volume,
// intraday and indicator figures). On top of the drawable object it keeps
// the plot's geometry (drawing area, the positions of the time axis's
// points, the cell rows and the value range) with the conversions between
// pixels, point indexes and values; the painter it creates and owns; the
// figure's name and formula reference, from which it draws its title
// line; a rubber-band tracker for zooming and interval selection; and the
// scans derived figures fit their value axis with.
//
// The base draws only the title line. Derived figures fill the point
// positions and values, draw their data and recompute their axes in
// RecalAxisScalePos, which every size change ends in.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/core/ChartPainterOwner.h"
#include "disk/files/KLineRecord.h"
#include "formula/FormulaValue.h"
#include "formula/IndicatorRef.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"

class CAreaStatChart;
class CDrawLineTool;
class FormulaSeries;
struct LineAnchors;

class CKxMinuteFigure : public CKxDrawObj, public ChartPainterOwner {
    DECLARE_DYNCREATE(CKxMinuteFigure)
public:
    // One position of the time axis: its x in pixels and the value it
    // stands for.
    struct PointPosition {
        float x;
        std::int32_t value;
    };
    // A pixel taken back to the data: a point index and a value.
    struct DataPoint {
        double index;
        double value;
    };

    // One trading day of 240 minutes plus the opening point.
    static constexpr int kDefaultPointCount = 241;
    static constexpr int kDefaultRowHeight = 18;
    // Style bits of the figure flags that the K-line figures read.
    static constexpr WORD kFigureTimeAxis = 1;
    // The integer scans skip this value.
    static constexpr std::int32_t kSkippedValue = 0x7FFFFFFF;
    // The start of a maximum search.
    static constexpr std::int32_t kMaxSearchStart = static_cast<std::int32_t>(0x80000000u);
    // TrackSelectRect kinds that select along the bottom axis.
    static constexpr BYTE kTrackBottomAxis = 17;
    static constexpr BYTE kTrackBottomAxisOnly = 18;
    // TrackSelectRect's answer when a selection was taken.
    static constexpr int kTrackTaken = 4;
    // OnTrackNotify and OnSelectRect codes.
    static constexpr int kTrackStartMove = 5;
    static constexpr int kTrackEndMove = 6;
    static constexpr int kTrackMoveStep = 9;
    static constexpr int kTrackFirstMove = 10;
    static constexpr int kSelectPlain = 12;
    static constexpr int kSelectZoom = 13;
    // The view's page option that hides figure titles.
    static constexpr DWORD kPageNoTitles = 0x400;
    // HitTestHandle's answer when the current line takes the mouse.
    static constexpr int kLineTakesMouse = -32000;
    // The view's pending tool after a line was created: neither a tool
    // nor none, so the rest of the gesture neither picks nor creates.
    static constexpr int kToolCreated = 0x75950000;

    // An empty figure without margins.
    CKxMinuteFigure();
    // The drawing area is the rectangle less the margins, never negative.
    CKxMinuteFigure(const RECT& rect, const RECT& margins);
    ~CKxMinuteFigure() override;

    BOOL IsKindOfClass() const override;
    // The drawable object's SetRect; when it succeeds the drawing area is
    // the whole rectangle and the axes are recomputed.
    int SetRect(const RECT& rect, CKxView* view) override;
    // The painter's drawing area in screen pixels of the view's window.
    BOOL GetDragClipRect(RECT* rect) override;
    // A figure is never dragged by the left button.
    int OnLButtonDown(UINT flags, int x, int y) override;
    // The figure shows no tip of its own: both texts empty, 0.
    int GetTipText(ChartTip* tip, int value, CPoint point) override;
    // The title line, when IsTitleShown.
    void Draw(CDC* dc, const RECT& clip) override;

    // ChartPainterOwner.
    CKxBase& GetPainterFigure() override { return *this; }
    CChartPainter* GetChartPainter() override;
    // Normal layout here; compact figures answer kCompactLayout.
    int GetLayoutOptions() const override { return 0; }
    // The x after the title drawn at the last Draw.
    int GetTitleEnd() const override { return m_nTitleEnd; }

    // Geometry. An empty rectangle only recomputes the axes and, in mode
    // 2, repaints the figure; otherwise SetRect without the recompute. 1
    // for an empty rectangle.
    virtual int Resize(const RECT& rect, CKxView* view, int mode);
    virtual void SetPointCount(int count);
    virtual void SetRowHeight(int height);
    // With a count the row height is the drawing area's height shared
    // among the rows.
    virtual void SetRowCount(int count, int parameter);
    // -1 outside the point positions.
    virtual float GetPointX(int index);
    // The value array holds value count + 1 entries; -1 outside them.
    virtual int GetValueAt(int index);
    virtual DataPoint PixelToData(int x, int y);
    // (-1, -1) for a value range of zero width; x is -1 without points.
    virtual CPoint DataToPixel(double index, double value);
    // exact: the point whose column holds (x, y), else the index the
    // x falls on by the even step, not clamped; -1 when none.
    virtual int PointToIndex(int x, int y, BOOL exact);
    // The bars user lines bind their anchors to and their period; none
    // here, the K-line figures answer theirs.
    virtual std::span<const KLineRecord> GetLineBars(int* period) const {
        (void)period;
        return {};
    }
    // Derived figures recompute their point positions and value axis.
    virtual void RecalAxisScalePos() {}
    // The drawing area's strip from point first to point last (the last
    // one excluded when above 0).
    virtual void GetBarRect(int first, int last, RECT* rect);
    // User lines (see CKxMinuteFigureLines.cpp). Each is drawn after the
    // derived figure's data.
    virtual void DrawUserLines(CDC* dc, const RECT& clip);
    // The line becomes current; with a view the figure is repainted. The
    // line command's answer, 0 for no line.
    virtual int SetCurrentLine(CDrawLineTool* line, CKxView* view, int command, BOOL force);
    // A copy of the line 10 pixels down and right becomes the current
    // line; 0 for no line or an unknown kind.
    virtual int DuplicateLine(CDrawLineTool* line, CKxView* view);
    // The prefix followed by the data kind as a signed number.
    virtual void SetName(LPCTSTR prefix);
    // A modal rubber band from (x, y) with button 1 or 2; option, when
    // given, points at the kind byte. kTrackTaken when a selection was
    // taken, else 0.
    virtual int TrackSelectRect(int button, int x, int y, const BYTE* option);
    // The rectangle chosen with the tracker; 0 here.
    virtual int OnSelectRect(int x1, int y1, int x2, int y2, int code);
    virtual void SetFormulaName(LPCTSTR name);
    // With a view that shows titles and a formula name.
    virtual BOOL IsTitleShown();
    virtual void GetDrawArea(RECT* rect);
    // Called by the tracker while it runs; 0 here.
    virtual int OnTrackNotify(int button, int x1, int y1, int x2, int y2, int code);
    // The value of the position within half a step of x, searched from
    // where x falls by the step; -1 when none.
    virtual int FindPointAt(const std::vector<PointPosition>& positions, float step, int x);

    // length / row count when there are rows (to width); length.
    double GetPointWidth(double length, double* width) const;
    // An empty text always occurs; null never.
    BOOL NameContains(LPCTSTR text) const;
    const CString& GetName() const { return m_strName; }
    // With cap, a count above the settings' cap is stored as the cap.
    void SetPeriod(int code, int count, BOOL cap);
    CAreaStatChart* GetPainter() const { return m_pPainter.get(); }
    const IndicatorRef& GetFormulaRef() const { return m_formula; }
    CRect GetFigureArea() const { return m_rcDrawArea; }
    WORD GetFigureFlags() const { return m_wFigureFlags; }
    void ToggleFigureFlags(WORD bits) { m_wFigureFlags ^= bits; }
    // Whether the figure is of the K-line figure's class or one derived
    // from it (which says so).
    virtual BOOL IsKLineFigure() const { return FALSE; }

    // The user lines' input, as the view hands it to the figure:
    // kLineTakesMouse when the current line takes the mouse, -1 for a
    // rubber-band selection, else the clicked point index + 1 (0: none).
    int HitTestHandle(int x, int y, CKxView* view, int pressed = 0, UINT flags = 0) override;
    HCURSOR GetHandleCursor(int handle) const override;
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    void EditProperties(int handle, CKxView* view) override;
    // Delete removes the current line and rewrites the stock's file.
    int OnCursorKey(UINT key, int a, int b, CKxView* view) override;
    int OnLineCommand(CKxView* view, int code, BOOL force) override;
    // The user lines: a count, then each line's kind and record.
    void Serialize(CArchive& ar) override;

    // A tool of the kind at the rectangle, owned by this figure; null for
    // a kind outside the tool table or without a registered maker.
    CDrawLineTool* CreateLineTool(int type, const RECT& rect);
    // The first line with a handle under the point, or null.
    CDrawLineTool* FindLineAt(CPoint point, CKxView* view);
    BOOL IsCurrentLine(const CDrawLineTool* line) const { return line != nullptr && line == m_pCurrentLine; }
    CDrawLineTool* GetCurrentLine() const { return m_pCurrentLine; }
    int GetCurrentHandle() const { return m_nCurrentHandle; }
    const std::vector<CDrawLineTool*>& GetUserLines() const { return m_arrUserLines; }
    // While Serialize reads the lines.
    BOOL IsReadingLines() const { return m_bReadingLines; }
    // Appends a line the figure then owns.
    void AddUserLine(CDrawLineTool* line);
    // Deletes every line.
    void DeleteUserLines();
    void DeselectIfOutside(CPoint point);
    BOOL PtInCurrentLine(CPoint point) const;
    void RedrawIn(CDrawLineTool* line, CKxView* view);
    // Anchors to pixels (left, top: point 1; right, bottom: point 2).
    void LineToPixels(RECT* rect, const LineAnchors& anchors);
    // Pixels to anchors, unbound to bars; range, when given, receives the
    // whole parts of the value range's maximum and minimum.
    void PixelsToLine(LineAnchors* anchors, const RECT& rect, int* range);
    // Only the main figure keeps a file: the stock code's ".dawline" in
    // the drawings folder, read or (save) written.
    int LoadUserLines(const CStockInfo* stock, BOOL save);
    // 1 on success. A damaged file keeps the lines read before the damage
    // and is kept aside as "<name>.bad"; a failed save leaves the file.
    static int UserLineFileIO(CKxMinuteFigure* figure, const CString& path, BOOL load);
    // The date of the bar, -1 outside the bars.
    static int GetBarDate(std::span<const KLineRecord> bars, int index);

    // Scans over [start, end), clamped to the values given.
    // Values other than kSkippedValue: the larger of max and the largest;
    // the smallest lowers min.
    static int GetMaxMin(std::span<const std::int32_t> values, int start, int end, int max, double* min);
    static int GetMaxMinInt(std::span<const std::int32_t> values, int start, int end, int max, int* min);
    // The same over a formula series, skipping its invalid value.
    static FormulaValue GetMaxMinValue(const FormulaSeries& series, int start, int end, double max, double* min);
    // A bar field (1 open, 2 high, 3 low, 4 close, 5 volume, 6 amount):
    // its maximum and minimum and their indexes over the bars with a date.
    static void GetFieldMaxMin(int field, std::span<const KLineRecord> bars, int start, int end, int* maxIndex,
                               int* minIndex, int* max, int* min);
    // The field's sum over bars first..last; -2147483648.0 when no value
    // counts.
    static double GetFieldSum(int field, std::span<const KLineRecord> bars, int first, int last);
    // The larger of startValue and the largest distance of a value from
    // base; 0 without values.
    static int MaxAbsDeviation(std::span<const std::int32_t> values, int start, int end, int base, int startValue);
    // The same over 10-byte price records whose first int32 is the price,
    // of the prices above 0.
    static int MaxAbsDeviationRec(std::span<const BYTE> records, int start, int end, int base, int startValue);

protected:
    // The value range of the value axis.
    FormulaValue m_maxValue;
    FormulaValue m_minValue;
    int m_nRowHeight = kDefaultRowHeight;
    int m_nRowCount = 0;
    // Vertical grid columns of the time figures; not read here.
    int m_nColumnCount = 0;
    // SetRowCount's second argument, kept for derived figures.
    int m_nRowParameter = 0;
    int m_nPointCount = kDefaultPointCount;
    int m_nValueCount = 0;
    CRect m_rcDrawArea;
    // Filled by derived figures; empty means none.
    std::vector<std::int32_t> m_arrRowLines;
    std::vector<float> m_arrValues;
    std::vector<PointPosition> m_arrPoints;
    // 2 makes a time figure's row count even.
    int m_nRowParity = 1;
    // Set by SetPeriod; the K-line figures take them as the price unit
    // and the decimals.
    int m_nPeriodCode = 1000;
    int m_nPeriodCount = 2;
    // Bits for derived figures (kFigureTimeAxis and others); not set here.
    WORD m_wFigureFlags = 0;
    double m_dValuePerRow = 0.0;
    int m_nCursorBar = -1;
    int m_nPaintedCursorBar = -1;
    CString m_strName;
    std::unique_ptr<CAreaStatChart> m_pPainter;
    int m_nTitleEnd = 0;
    // An array object of the K-line figures; owned.
    std::unique_ptr<CObject> m_pAuxiliary;
    IndicatorRef m_formula;

    // Owned, in drawing order.
    std::vector<CDrawLineTool*> m_arrUserLines;
    CDrawLineTool* m_pCurrentLine = nullptr;
    BOOL m_bReadingLines = FALSE;
    int m_nCurrentHandle = 0;

private:
    // The press or move of OnDrawTool's steps without a pending tool.
    int HitTestLinesWithoutTool(CPoint point, CKxView* view, int pressed, UINT flags);
    // A line of the pending kind at the point becomes current.
    int CreatePendingLine(int type, CPoint point, CKxView* view);
    void DeleteCurrentLine(CKxView* view);
    // Anchors bound to a date move to that date's bar; dates are the bars'
    // dates, ordered: in date order.
    static void BindAnchorsToBars(LineAnchors& anchors, std::span<const std::int32_t> dates, bool ordered);

    // Where a rubber band stands.
    struct TrackState {
        int button;
        BYTE kind;
        CPoint start;
        CPoint last;
        bool zoom = false;
        bool moved = false;
        bool moveStarted = false;
        bool cancelled = false;
        // The rectangle drawn last, empty for none.
        CRect band{};
    };

    // The drawable object's SetRect; the drawing area follows it.
    int PlaceRect(const RECT& rect, CKxView* view);
    // The rectangle with the margins taken off, each pair collapsed to 0
    // when it would turn negative.
    static CRect ShrinkArea(const RECT& rect, const RECT& margins);
    // Client pixels of the window to screen pixels.
    static CRect ToScreen(HWND window, const CRect& rect);
    // The step between even point positions; 0 without two points.
    double EvenStep() const;
    // The screen rectangle the cursor stays in: the strip under the
    // drawing area for the bottom-axis kinds, else the drag rectangle.
    BOOL GetTrackClipRect(BYTE kind, RECT* clip);
    void RunTrackLoop(HWND window, TrackState& state, const std::function<void(const CRect&)>& outline);
    bool OnTrackLeftPress(TrackState& state);
    void OnTrackMove(TrackState& state, CPoint point, UINT keys, const std::function<void(const CRect&)>& outline);
    int FinishTrack(HWND window, TrackState& state);
};
