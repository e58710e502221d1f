#pragma once
// The base of the tools that derive a set of lines from their two points
// and a list of twelve levels (level, fan and time-zone tools): the list
// stored after the base record, its kind's defaults overridden by the
// "Percent" value of the kind's section, the pen and extension read from
// that section, and the labels drawn beside their lines.

#include <array>
#include <initializer_list>

#include "chart/figure/CDrawLineTool.h"

class CDrawLineLevels : public CDrawLineTool {
    DECLARE_DYNAMIC(CDrawLineLevels)
public:
    using Levels = std::array<double, kLevelCount>;

    // The base record, then the twelve levels.
    void Serialize(CArchive& ar) override;
    void CopyLine(const CDrawLineTool& source) override;
    void EditProperties(int handle, CKxView* view) override;

    const Levels& GetLevels() const { return m_levels; }
    // The levels above 0; lists with zeros between them still index by
    // position, so their lines shift.
    int PositiveLevelCount() const;

protected:
    CDrawLineLevels(const RECT& rect, CKxMinuteFigure* owner, LPCTSTR key, DWORD startStyle,
                    std::initializer_list<double> defaults);

    // The level at a position; 0 outside the list.
    double Level(int index) const;
    // The text in the pen colour, top-left in a box 60 pixels wide and 20
    // high whose bottom-left corner is the point, over a transparent
    // background.
    void DrawLabel(CDC* dc, CPoint bottomLeft, const CString& text) const;
    // Points 1 and 2 at their pixels, none elsewhere.
    CPoint PointHandle(int handle) const;

    Levels m_levels{};
    LPCTSTR m_key;
};
