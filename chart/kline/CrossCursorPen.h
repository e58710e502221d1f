#pragma once
// The public cross-cursor pen (colour item 55: style, width and colour)
// selected in XOR mode for the life of the object, so that a cross
// cursor drawn twice is gone; the previous pen and mode come back.

#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"

class CrossCursorPen {
public:
    explicit CrossCursorPen(CDC* dc);
    ~CrossCursorPen();
    CrossCursorPen(const CrossCursorPen&) = delete;
    CrossCursorPen& operator=(const CrossCursorPen&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_previousPen;
    int m_previousMix;
};
