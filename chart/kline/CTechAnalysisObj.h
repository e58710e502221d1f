#pragma once
// The series object of a chart figure: it names a formula by name and
// kind, holds one output line per symbol of that formula, calculates the
// lines over the figure's bars against the current formula data source,
// keeps the value range of its lines, and draws the lines and its title
// through the figure's painter. It serves indicator formulas; the main
// chart of a K-line page is a CTechAnalysisKLine.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/ChartSeries.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaValue.h"
#include "formula/IndicatorRef.h"
#include "platform/base/CString.h"
#include "platform/base/WinStructs.h"
#include "platform/core/CObject.h"

class CChartPainter;
class CDC;
class CDrawTechKLine;
class CExpression;
class CFormulaMap;
class CValue;
struct KLineRecord;
struct SeriesLineRequest;
struct ValuePoint;

class CTechAnalysisObj : public CObject, public ChartSeries {
    DECLARE_DYNCREATE(CTechAnalysisObj)
public:
    // The commands the series takes itself: all bars to the clipboard;
    // the formula's parameter dialog through the main data object.
    static constexpr int kCopyAllCommand = 28719;
    static constexpr int kAdjustParametersCommand = 28721;
    // Reference flag bits (the low byte is the kind).
    static constexpr std::uint16_t kTitleHighlighted = 0x400;
    static constexpr std::uint16_t kSecondTextValid = 0x800;
    static constexpr std::uint16_t kBindingPending = 0x1000;
    static constexpr std::uint16_t kPeriodDisabled = 0x2000;
    // Line style bit: the line takes no part in the value range.
    static constexpr std::uint32_t kLineNotRanged = 0x40000000;
    // Line word bit: the line is computed from the figure's geometry.
    static constexpr std::uint16_t kLineUsesGeometry = 0x1;
    // Formula flag bits read: calculated over all bars at once; drawn
    // over the main chart.
    static constexpr std::uint32_t kFormulaFullRange = 0x10000000;
    static constexpr std::uint32_t kFormulaOnMainChart = 0x8;
    // The row count of a figure with a series.
    static constexpr int kDefaultRowCount = 3;
    // Calculate status: preset to kGeometryOnly, only the lines computed
    // from the figure's geometry are calculated; kRepaintNeeded comes back
    // when there was one.
    static constexpr int kGeometryOnly = 1;
    static constexpr int kRepaintNeeded = -1;
    // Title style of a selected series.
    static constexpr int kSelectedStyle = 0x800;
    // HitTest flag: fill the hit record.
    static constexpr int kHitRecord = 0x4000;
    // Style added to the lines of kinds 2, 4 and 8 in hit tests.
    static constexpr DWORD kSignalLineStyle = 0x40000;

    // What HitTest found with kHitRecord.
    struct Hit {
        int result = -1;
        const FormulaLineResult* line = nullptr;
    };

    CTechAnalysisObj();
    ~CTechAnalysisObj() override;
    CTechAnalysisObj(const CTechAnalysisObj&) = delete;
    CTechAnalysisObj& operator=(const CTechAnalysisObj&) = delete;

    // The parameter dialog of the formula through the main data object;
    // its answer, 0 when the object takes no commands.
    virtual int AdjustParameters();
    // The title line with the line values at cursorBar, drawn by the
    // figure's painter; the x after it, 0 without a figure.
    virtual int DrawTitle(CDC* dc, CDrawTechKLine* figure, int cursorBar, int decimals, BOOL highlighted, int xOffset);
    // The value range of the lines over [from, to) of the figure's bars;
    // reset starts the extremes afresh.
    virtual void ComputeRange(CDrawTechKLine* figure, int from, int to, int reset);
    // Marks the highest and lowest points of the bars [from, to).
    virtual void MarkPoints(CDrawTechKLine* figure, int from, int to) { (void)figure, (void)from, (void)to; }
    // Calculates the lines over [from, to) of bars (the figure's, null for
    // the owner). status, when given, see kGeometryOnly.
    virtual void Calculate(const KLineRecord* bars, int from, int to, int* status, CDrawTechKLine* figure);
    // Draws the lines for count bars from firstBar through the figure.
    virtual void Draw(CDC* dc, CDrawTechKLine* figure, int firstBar, int count);
    // The painter's value range, when a painter is given.
    virtual void SetPainterRange(CChartPainter* painter, double min, double max, double perRow, double reference,
                                 int divisor, int decimals, int spare);
    // The marked highest and lowest points; none here.
    virtual const ValuePoint* GetHighPoint() const { return nullptr; }
    virtual const ValuePoint* GetLowPoint() const { return nullptr; }
    // The period's key: a native series loads the parameters kept under
    // it; formula series take their parameters from the formula.
    virtual void SetPeriodKey(const CString& key) { (void)key; }
    // A word the figure keeps with the series; nothing here.
    virtual void SetValue(std::int32_t value) { (void)value; }
    virtual std::int32_t GetValue() const { return 0; }
    // The main chart type (a command id); none here.
    virtual int GetChartType() const { return 0; }
    virtual void SetChartType(int commandId) { (void)commandId; }
    virtual BOOL IsChartType(int commandId) const {
        (void)commandId;
        return FALSE;
    }
    // The line under (x, y) among count bars from `from`: the figure's
    // hit test answer, -1 when no line is hit; with kHitRecord the hit
    // line goes to hit.
    virtual int HitTest(CDrawTechKLine* figure, int x, int y, int from, int count, int flags, Hit* hit);
    // An indicator command: 28719 copies all bars, any other goes to the
    // main data object with the reference; 0 without a main data object.
    virtual int OnCommand(int id, LPARAM argument);
    // The figure's selected bars, or all bars, on the clipboard as
    // tab-separated text; 1 placed, 0 for nothing to copy or a failure.
    int CopyToClipboard(CDrawTechKLine* figure);
    int CopyAllToClipboard(int id, LPARAM argument);
    BOOL IsKLine() const override { return FALSE; }
    // A formula drawn over the main chart, in its prices.
    BOOL IsOnMainChart() const;

    // ChartSeries: the reference's flags with the marks of the signals a
    // hit test picked.
    DWORD GetSignalFlags() const override { return m_ref.flags | m_dwSignalMarks; }
    void AddSignalMarks(DWORD marks) override { m_dwSignalMarks |= marks; }
    DWORD GetSignalMarks() const { return m_dwSignalMarks; }
    // The picked signals are drawn plain again.
    void ClearSignalMarks() { m_dwSignalMarks = 0; }

    // Binding: 1 bound, 0 refused.
    int SetFormula(const CString& name, int kind);
    int SetFormulaFrom(const CExpression& expression);
    // The compiled formula of the reference, or null.
    CExpression* GetExpression() const;
    // The parameter values, "%.3f" trimmed, joined by ",".
    static CString GetParamText(const CExpression& expression);

    // Sizes every line for n bars.
    void SetDataCount(int n);
    int GetDataCount() const { return m_nBarCount; }
    // One title per line, each followed by separator.
    CString GetColumnTitles(LPCTSTR separator) const;
    // The values of the lines at bar, each followed by separator; an
    // invalid value leaves its cell empty.
    CString GetBarText(int bar, LPCTSTR separator) const;

    int GetLineCount() const override { return static_cast<int>(m_lines.size()); }
    // Null outside the array.
    FormulaLineResult* GetLine(int index) const override;
    // The lines in order, for the painter's title.
    std::vector<const FormulaLineResult*> GetLines() const;
    // Deletes the lines from index n on.
    void TruncateLines(int n);
    // The lines that took the settings' indicator colours take them again
    // (after a colour scheme was applied).
    void RetakeDefaultColours();

    const FormulaValue& GetMinimum() const { return m_minimum; }
    const FormulaValue& GetMaximum() const { return m_maximum; }
    void GetRange(FormulaValue& minimum, FormulaValue& maximum) const;
    // The extremes over the figure group of the owner figure.
    double GetMinValue() const;
    double GetMaxValue() const;
    // The extremes of the percent scale, given the parent's percent
    // extreme.
    double GetPercentMin(CDrawTechKLine* figure, double percent) const;
    double GetPercentMax(CDrawTechKLine* figure, double percent) const;
    // 1 (reference flag kPeriodDisabled set) when the bound formula may
    // not be used in the period (chart period codes 1 to 9; 0 for none).
    int UpdatePeriodFlag(int periodCode);

    // The kind of the bound formula, 0 while unbound.
    int GetKind() const { return static_cast<int>(m_dwKind & 0xFF); }
    int GetRowCount() const { return m_nRowCount; }
    void SetRowCount(int rows) { m_nRowCount = rows; }
    BOOL IsSelected() const { return m_nSelected != 0; }
    void SetSelected(BOOL selected) { m_nSelected = selected ? 1 : 0; }
    BOOL IsFullRange() const { return m_bFullRange; }
    CDrawTechKLine* GetOwner() const { return m_pOwner; }
    void SetOwner(CDrawTechKLine* owner) { m_pOwner = owner; }
    int GetDrawnLineCount() const { return m_nDrawnLines; }
    // Kinds 2, 4 and 8 draw no lines of their own.
    BOOL DrawsLines() const;

    // The formula named, its texts, flags and title colour.
    IndicatorRef m_ref;

protected:
    // The extremes as before any range computation.
    void ResetRange();
    // The formula's name, a zero and its kind, as the main data object
    // takes a formula.
    std::string LinkReference() const;
    // The main chart's series copies its bars, the others their lines.
    bool CopiesBars() const;
    // Each line's clipboard title (its name, else the formula's) or its
    // value at the bar ("%f", empty when invalid), each with a tab; none
    // for the main chart.
    void AppendLineTitles(std::string& text) const;
    void AppendLineValues(std::string& text, int bar) const;
    BOOL IsRangeValid(int from, int to) const;
    // Widens the extremes by [minimum, maximum].
    void Widen(double minimum, double maximum);
    // The owner figure when figure is null.
    CDrawTechKLine* FigureOr(CDrawTechKLine* figure) const { return figure != nullptr ? figure : m_pOwner; }

    // The bound formula's kind.
    DWORD m_dwKind = 0;
    // Marks of the signals a hit test picked (ChartSeries::k...Picked),
    // kept apart from the 16-bit reference flags.
    DWORD m_dwSignalMarks = 0;
    int m_nRowCount = kDefaultRowCount;
    std::vector<std::unique_ptr<FormulaLineResult>> m_lines;
    int m_nBarCount = 0;
    FormulaValue m_maximum{kFormulaLowStart};
    FormulaValue m_minimum{kFormulaInvalid};
    int m_nSelected = 0;
    BOOL m_bFullRange = FALSE;
    CDrawTechKLine* m_pOwner = nullptr;
    int m_nDrawnLines = 0;

private:
    // Makes the lines follow the symbols of the formula.
    int BindLines(const CFormulaMap& symbols, const CExpression* expression);
    void StyleLine(FormulaLineResult& line, CValue& symbol, const CFormulaMap& symbols,
                   const CExpression* expression, int& colourCounter);
    // Whether an argument set the colour.
    static bool ApplyArguments(FormulaLineResult& line, const CFormulaMap& arguments, int& colourCounter);
    void AddReferenceLines(CValue& symbol);
    static void TakeDefaultColour(FormulaLineResult& line, int& colourCounter);
    // One line per symbol of the list, created where missing.
    void FitLines(const CFormulaMap& symbols);
    CFormulaMap* FindSymbols() const;
    static bool HasOutputLines(const CFormulaMap& symbols);
    CChartPainter* OwnerPainter() const;
    void GiveGeometry(CDrawTechKLine* figure);
    static void RangeOfLine(FormulaLineResult& line, int from, int to);
    double GroupExtreme(bool maximum) const;
    double PercentExtreme(CDrawTechKLine* figure, double percent, bool maximum) const;
    // Whether count bars from first lie within the bars.
    BOOL IsShownRange(int first, int count) const { return count >= 1 && IsRangeValid(first, first + count); }
    SeriesLineRequest MakeLineRequest(CDC* dc, int firstBar, int count) const;
};

// A series object for the name: a CTechAnalysisKLine for a main chart
// type, else a CTechAnalysisObj (null when strict).
std::unique_ptr<CTechAnalysisObj> CreateSeriesObject(LPCTSTR name, BOOL strict);
// The series name of a main chart type's command; null for other ids.
LPCTSTR ChartTypeNameOf(int commandId);
