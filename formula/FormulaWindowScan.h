#pragma once
// The sliding window of the window functions. Element i enters, element
// i - period leaves, and the window ending at i is complete when it spans
// period elements that all have a value. Period 0 spans every bar so far
// and is complete once one element has a value.

#include "formula/FormulaCall.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaSeriesFill.h"

// The frame of the functions over the series of argument 0: scan(values,
// n, out) fills the call's result. The series marker, or the invalid
// marker without a series or a result.
template <class Scan>
double ScanSeriesArgument(FormulaCall& call, Scan scan) {
    const FormulaCall::Operand& x = call.SeriesArgument(0);
    double* out = x.IsSeries() ? call.Result(x.count) : nullptr;
    if (out == nullptr) return kFormulaInvalid;
    scan(x.values, x.count, out);
    return kFormulaSeriesMarker;
}

// The same with argument 1 as a window of at least minimum bars:
// scan(values, n, period, out).
template <class Scan>
double ScanWindowArgument(FormulaCall& call, int minimum, Scan scan) {
    const int period = call.BarCount(1);
    if (period < minimum) return kFormulaInvalid;
    return ScanSeriesArgument(
        call, [&scan, period](const double* values, int n, double* out) { scan(values, n, period, out); });
}

// The scans are inlined into their callers, so that the sums the callers
// keep stay in registers.
//
// enter(i, valid) and leave(j, valid) see every element, valid telling
// whether it has a value; value(i, count) gives out[i] for a complete
// window of count elements with a value. Other elements, and results that
// are not finite, get the invalid marker.
template <class Enter, class Leave, class Value>
[[gnu::always_inline]] inline void ScanFormulaWindow(const double* x, int n, int period, double* out, Enter enter,
                                                     Leave leave, Value value) {
    int missing = 0;
    int valid = 0;
    for (int i = 0; i < n; ++i) {
        // Branches rather than selects: elements without a value are rare
        // and the sums stay short chains.
        if (IsFormulaValid(x[i])) {
            enter(i, true);
            ++valid;
        } else {
            enter(i, false);
            ++missing;
        }
        if (period > 0 && i >= period) {
            if (IsFormulaValid(x[i - period])) {
                leave(i - period, true);
                --valid;
            } else {
                leave(i - period, false);
                --missing;
            }
        }
        const bool complete = period > 0 ? i + 1 >= period && missing == 0 : valid > 0;
        if (!complete) {
            out[i] = kFormulaInvalid;
            continue;
        }
        const double result = value(i, valid);
        out[i] = IsFiniteFormulaResult(result) ? result : kFormulaInvalid;
    }
}

// A recursive average: y starts at the first element with a value and
// becomes step(y, x[i], i) at each later one. Elements without a value,
// and steps without one or that are not finite, give the invalid marker
// and leave y as it was.
template <class Step>
[[gnu::always_inline]] inline void ScanFormulaRecursion(const double* x, int n, double* out, Step step) {
    int first = 0;
    while (first < n && !IsFormulaValid(x[first])) out[first++] = kFormulaInvalid;
    if (first == n) return;
    // Such elements are rare: a loop that assumes there are none keeps y's
    // chain short and tells whether it met one; then the careful loop runs.
    double y = x[first];
    out[first] = y;
    bool clean = true;
    for (int i = first + 1; i < n; ++i) {
        y = step(y, x[i], i);
        out[i] = y;
        clean &= IsFormulaValid(x[i]) & IsFormulaValid(y) & IsFiniteFormulaResult(y);
    }
    if (clean) return;
    y = x[first];
    for (int i = first + 1; i < n; ++i) {
        const double next = IsFormulaValid(x[i]) ? step(y, x[i], i) : kFormulaInvalid;
        const bool computed = IsFormulaValid(next) && IsFiniteFormulaResult(next);
        y = computed ? next : y;
        out[i] = computed ? next : kFormulaInvalid;
    }
}
