#pragma once
// What the chart painter reads and marks of a figure's technical-analysis
// series object: its signal flags and its output lines. The series objects
// of the K-line figures implement it; the painter reaches them through
// ChartPainterOwner::GetChartSeries.

#include "platform/base/WinTypes.h"

class FormulaLineResult;

class ChartSeries {
public:
    // Signal flags: the low byte is the formula kind.
    static constexpr DWORD kTechIndicator = 0x1;
    static constexpr DWORD kSignalImages = 0x2;
    static constexpr DWORD kTradeSignals = 0x4;
    static constexpr DWORD kColouredBars = 0x8;
    // Marks of a signal picked by a hit test; marked signals are drawn
    // greyed.
    static constexpr DWORD kImageSignalPicked = 0x20000000;
    static constexpr DWORD kBarSignalPicked = 0x40000000;
    static constexpr DWORD kTradeSignalPicked = 0x80000000;

    ChartSeries() = default;
    ChartSeries(const ChartSeries&) = delete;
    ChartSeries& operator=(const ChartSeries&) = delete;

    virtual DWORD GetSignalFlags() const = 0;
    virtual void AddSignalMarks(DWORD marks) = 0;
    virtual int GetLineCount() const = 0;
    // Null outside 0 ... line count - 1.
    virtual FormulaLineResult* GetLine(int index) const = 0;
    // Whether it is the main K-line series of its figure.
    virtual BOOL IsKLine() const = 0;

protected:
    ~ChartSeries() = default;
};
