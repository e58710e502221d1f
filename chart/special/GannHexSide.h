#pragma once
// One side of a ring of the Gann hexagon: the two vertices (without the
// pan offset) and the numbers written along it, each with the user's
// mark, the highlight bit and where its text was last drawn.

#include <vector>

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/WinTypes.h"

class CDC;

struct GannHexMark {
    // The user's mark in bits 0-3: 0 none, 1 framed in the rise colour, 2
    // in the fall colour.
    static constexpr int kMarkBits = 0x0F;
    static constexpr int kHighlighted = 0x10;

    int number = 0;
    int flags = 0;
    // The text's rectangle of the last drawing, inflated by 1, pan included.
    CRect rect;
};

// What a side needs to draw its numbers.
struct GannHexPaint {
    CPoint pan;
    CPoint origin;
    CRect clip;
    COLORREF text = 0;
    COLORREF rise = 0;
    COLORREF fall = 0;
};

class GannHexSide {
public:
    // Numbers above this one (the outermost ring) are never drawn.
    static constexpr int kLastShownNumber = 720;

    // Keeps the marks when the count stays; otherwise count fresh ones.
    bool Resize(int count);
    // The vertices and, unless first is -1, the numbers first, first + 1,
    // ... with the highlight bit where a number equals highlight.
    bool Set(const POINT* start, const POINT* end, int highlight, int first, int count);
    // Cycles the mark of the first number whose text holds the point: none,
    // rise, fall, none. False when no number was hit.
    bool ToggleMark(CPoint point);
    // The numbers, then the line from the end vertex back to the start.
    void Draw(CDC* dc, const GannHexPaint& paint);

    int Count() const { return static_cast<int>(m_marks.size()); }
    const GannHexMark& Mark(int index) const { return m_marks[static_cast<std::size_t>(index)]; }
    CPoint Start() const { return m_start; }
    CPoint End() const { return m_end; }
    // Where mark index is drawn, without the pan offset.
    CPoint MarkPoint(int index) const;

private:
    void DrawMark(CDC* dc, GannHexMark& mark, CPoint point, const GannHexPaint& paint);

    std::vector<GannHexMark> m_marks;
    CPoint m_start;
    CPoint m_end;
};
