#pragma once
// One output line of a series object for its figure's line drawing and
// line hit test (CDrawTechKLine::DrawColumns, HitTestColumns).

#include "platform/base/WinTypes.h"

class CDC;
class FormulaLineResult;

struct SeriesLineRequest {
    CDC* dc = nullptr;
    const FormulaLineResult* line = nullptr;
    // The line's style flags; 0x40000 added for the hit tests of series
    // that draw no lines (their signals).
    DWORD style = 0;
    // Bars drawn: count from firstBar.
    int firstBar = 0;
    int count = 0;
    // The series' extremes.
    double maximum = 0.0;
    double minimum = 0.0;
    // The line's place among the drawn lines, and with the full-range
    // flag the number of drawn lines (columns side by side), else 0.
    int ordinal = 0;
    int groups = 0;
    // The point of a hit test.
    int x = 0;
    int y = 0;
};
