#pragma once
// What a chart painter asks of the figure that owns it. The minute figure
// implements it; the painter keeps the owner for its whole life and finds
// the painters of neighbouring figures through it.

#include "platform/base/WinTypes.h"

class CChartPainter;
class CKxBase;
class ChartSeries;

class ChartPainterOwner {
public:
    // Layout option bit: a compact figure (small margins, solid grid).
    static constexpr int kCompactLayout = 1;

    ChartPainterOwner() = default;
    ChartPainterOwner(const ChartPainterOwner&) = delete;
    ChartPainterOwner& operator=(const ChartPainterOwner&) = delete;
    virtual ~ChartPainterOwner() = default;

    // The chart object the painter draws for: its id, style, visibility
    // and parent region.
    virtual CKxBase& GetPainterFigure() = 0;
    virtual CChartPainter* GetChartPainter() = 0;
    virtual int GetLayoutOptions() const = 0;
    // The x after the title the figure drew last.
    virtual int GetTitleEnd() const = 0;
    // Whether the figure has a K-line analysis object; its second 32-bit
    // value goes to value.
    virtual BOOL GetAnalysisState(DWORD* value) {
        (void)value;
        return FALSE;
    }
    // One of the two records the analysis object keeps (the second one
    // when second is not 0); null without the object.
    virtual void* GetAnalysisRecord(int second) {
        (void)second;
        return nullptr;
    }
    // The figure's technical-analysis series object; null without one.
    virtual ChartSeries* GetChartSeries() { return nullptr; }
    // Whether the bar closed at or above its open; 0 without bars.
    virtual int IsUpBar(int bar) {
        (void)bar;
        return 0;
    }
};
