#pragma once
// The figure of the star field: it scales the stars of its region to its
// plot, draws them through the chart painter with the two axes, their
// field captions and the count of stars, turns points into values, finds
// the stars near a point and selects the nearest one on a double click.
// It reads the star records of its region (its parent) whenever it draws
// or looks for stars, so it always sees the latest pushed values.

#include <vector>

#include "chart/kline/CDrawTechKLine.h"
#include "chart/special/StarRecord.h"

class CCutStarField;

class CDrawTStarField : public CDrawTechKLine {
    DECLARE_DYNCREATE(CDrawTStarField)
public:
    // 涨幅%: a field whose axis is cut to +-11.1.
    static constexpr int kChangePercentField = 10057;
    static constexpr double kChangePercentLimit = 11.1;
    // Stars stand this far inside the plot's edges.
    static constexpr int kStarInset = 8;

    // The axes' extent.
    struct AxisRanges {
        double xMax = 0;
        double xMin = 0;
        double yMin = 0;
        double yMax = 0;
    };
    CDrawTStarField();
    ~CDrawTStarField() override;

    // The region's fields; the axes' captions follow them.
    void SetFields(int xField, int yField);
    void SetValueDecimals(int decimals) { m_nValueDecimals = decimals; }
    int GetValueDecimals() const { return m_nValueDecimals; }
    const AxisRanges& GetRanges() const { return m_ranges; }

    int SetRect(const RECT& rect, CKxView* view) override;
    // The ranges over the records, then the painter's plot.
    void RecalAxisScalePos() override;
    void Draw(CDC* dc, const RECT& clip) override;
    // Selects the nearest star (in value units) among those near the
    // point; 1 when one was selected.
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    // The stars near the point, their codes, names and values; the title
    // stays empty. 1.
    int GetTipText(ChartTip* tip, int value, CPoint point) override;
    // The category's name, drawn with the count of stars.
    void SetName(LPCTSTR name) override;

    // The painter's plot rectangle, and the same less kStarInset on each
    // side, where the stars stand.
    CRect GetPlotArea() const;
    CRect GetStarArea() const;
    // The height of a line of the value axis below the plot.
    int GetAxisLineHeight() const;
    // The values at a point, clamped into the star area; 0 on an axis
    // without extent.
    void PointToValue(CPoint point, double* x, double* y) const;
    // The values of a point as the tip shows them.
    void PointValueTexts(CPoint point, CString* x, CString* y) const;
    // The indices of the stars near the values, in record order.
    std::vector<int> FindNearStars(double x, double y) const;
    // The index of the nearest of the near stars, -1 for none.
    int FindNearestStar(CPoint point) const;

private:
    CCutStarField* Region() const;
    // The region's stars; none without a region.
    const std::vector<StarRecord>& Stars() const;
    // A value as it stands on its axis: clamped for 涨幅%.
    double OnAxis(double value, int field) const;
    void ComputeRanges();
    void DrawStars();
    // The axes' captions and the count of stars with the category.
    void DrawLabels(CDC* dc);
    CString ValueText(double value) const;
    // Decimals of an axis's labels: none for the share and lot counts.
    int AxisDecimals(int field) const;

    int m_nXField = 0;
    int m_nYField = 0;
    AxisRanges m_ranges;
    CString m_strXUnit;
    CString m_strYUnit;
    int m_nValueDecimals = 2;
};
