#pragma once
// The sliding window of the window functions. Element i enters, element
// i - period leaves, and the window ending at i is complete when it spans
// period elements that all have a value. Period 0 spans every bar so far
// and is complete once one element has a value.
//
// The scans here and in the kernels of the window and average functions
// run over a whole series at once or block by block in order, with the
// same results: a block's input points at its first element and the
// elements before it that the scan reads stay readable. Blocks are taken
// in chunks; a chunk without elements lacking a value takes a loop that
// skips the checks.

#include <algorithm>
#include <vector>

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

// The window of period bars over n elements: one longer than the series
// (never complete) counts as n + 1 bars, so that no allocation or loop
// follows a period a formula, perhaps from a server, names beyond the bars.
inline int FormulaWindowPeriod(int period, int n) { return period > n ? n + 1 : period; }

// Where the window that periods names at bar i starts: -1 when it names
// none of at least minimum bars or one reaching before the first bar.
inline int FormulaWindowStart(const FormulaCall::Operand& periods, int i, int minimum) {
    const int period = FormulaCall::BarCountOf(periods.At(i));
    if (period < minimum) return -1;
    return period == 0 ? 0 : std::max(i + 1 - period, -1);
}

// Windows whose length argument 1 gives bar by bar (HHV(H,BARSLAST(X)+1)):
// element i is the last of the scan over the window named at bar i; a
// window reaching before the first bar, or shorter than minimum, has no
// value. With growing, a scan of period 0 gives at each element the
// result over every element before: bars whose windows start together
// and hold only values then take one scan, not one each.
template <class Scan>
double ScanWindowsByBar(FormulaCall& call, const FormulaCall::Operand& periods, int minimum, bool growing,
                        Scan& scan) {
    return ScanSeriesArgument(call, [&periods, minimum, growing, &scan](const double* values, int n, double* out) {
        std::vector<double> window(static_cast<std::size_t>(n));
        for (int i = 0; i < n;) {
            const int first = FormulaWindowStart(periods, i, minimum);
            int end = i + 1;
            while (growing && first >= 0 && end < n && FormulaWindowStart(periods, end, minimum) == first) ++end;
            if (end - i > 1 && AllFormulaValid(values + first, end - first)) {
                scan(values + first, end - first, 0, window.data());
                std::copy(window.begin() + (i - first), window.begin() + (end - first), out + i);
                i = end;
                continue;
            }
            for (; i < end; ++i) {
                if (first < 0) {
                    out[i] = kFormulaInvalid;
                    continue;
                }
                scan(values + first, i + 1 - first, FormulaCall::BarCountOf(periods.At(i)), window.data());
                out[i] = window[i - first];
            }
        }
    });
}

// The same with argument 1 as a window of at least minimum bars:
// scan(values, n, period, out); growing as above.
template <class Scan>
double ScanWindowArgument(FormulaCall& call, int minimum, Scan scan, bool growing = false) {
    const FormulaCall::Operand& periods = call.Argument(1);
    if (FormulaCall::VariesByBar(periods)) return ScanWindowsByBar(call, periods, minimum, growing, scan);
    const int period = FormulaCall::BarCountOf(periods);
    if (period < minimum) return kFormulaInvalid;
    return ScanSeriesArgument(call, [&scan, period](const double* values, int n, double* out) {
        scan(values, n, FormulaWindowPeriod(period, n), out);
    });
}

// Elements per chunk of a scan that looks over the chunk first.
inline constexpr int kFormulaScanChunk = 64;
// Elements per chunk of a loop that assumes every element has a value and
// runs again with checks when one does not.
inline constexpr int kFormulaCleanChunk = 1024;

// out for a complete window from value(), which is not finite at times.
template <class Value>
[[gnu::always_inline]] inline double FormulaWindowResult(Value& value, int i, int count) {
    const double result = value(i, count);
    return IsFiniteFormulaResult(result) ? result : kFormulaInvalid;
}

// The counts of a sliding window, kept from block to block. enter(i,
// valid) and leave(j, valid) see every element by its index from the
// start of the series, valid telling whether it has a value; value(i,
// count) gives out[i] for a complete window of count elements with a
// value. Other elements, and results that are not finite, get the invalid
// marker.
class FormulaWindowScan {
public:
    explicit FormulaWindowScan(int period) : period_(period) {}

    // Whether the window ending before element first spans period
    // elements that all have a value; so it stays while the elements from
    // first on have one.
    bool IsFull(int first) const { return period_ > 0 && first >= period_ && missing_ == 0; }

    // Elements [first, first + count): x and out point at element first.
    template <class Enter, class Leave, class Value>
    [[gnu::always_inline]] void Run(const double* x, double* out, int first, int count, Enter enter, Leave leave,
                                    Value value) {
        for (int done = 0; done < count;) {
            const int chunk = std::min(count - done, kFormulaScanChunk);
            if (missing_ == 0 && AllFormulaValid(x + done, chunk)) {
                RunComplete(out + done, first + done, chunk, enter, leave, value);
            } else {
                RunChecked(x + done, out + done, first + done, chunk, enter, leave, value);
            }
            done += chunk;
        }
    }

private:
    // Every element of the chunk and of the window before it has a value.
    template <class Enter, class Leave, class Value>
    [[gnu::always_inline]] void RunComplete(double* out, int first, int count, Enter& enter, Leave& leave,
                                            Value& value) {
        int valid = valid_;
        const int end = first + count;
        // Until the window first fills, nothing leaves it.
        const int filling = period_ == 0 ? end : std::clamp(period_, first, end);
        for (int i = first; i < filling; ++i) {
            enter(i, true);
            ++valid;
            out[i - first] = period_ == 0 || i + 1 >= period_ ? FormulaWindowResult(value, i, valid) : kFormulaInvalid;
        }
        for (int i = filling; i < end; ++i) {
            enter(i, true);
            leave(i - period_, true);
            out[i - first] = FormulaWindowResult(value, i, valid);
        }
        valid_ = valid;
    }

    // Branches rather than selects: elements without a value are rare and
    // the sums stay short chains.
    template <class Enter, class Leave, class Value>
    [[gnu::always_inline]] void RunChecked(const double* x, double* out, int first, int count, Enter& enter,
                                           Leave& leave, Value& value) {
        int missing = missing_;
        int valid = valid_;
        for (int k = 0; k < count; ++k) {
            const int i = first + k;
            if (IsFormulaValid(x[k])) {
                enter(i, true);
                ++valid;
            } else {
                enter(i, false);
                ++missing;
            }
            if (period_ > 0 && i >= period_) {
                if (IsFormulaValid(x[k - period_])) {
                    leave(i - period_, true);
                    --valid;
                } else {
                    leave(i - period_, false);
                    --missing;
                }
            }
            const bool complete = period_ > 0 ? i + 1 >= period_ && missing == 0 : valid > 0;
            out[k] = complete ? FormulaWindowResult(value, i, valid) : kFormulaInvalid;
        }
        missing_ = missing;
        valid_ = valid;
    }

    int period_;
    int missing_ = 0;
    int valid_ = 0;
};

// A whole series through the window: the callbacks index from values.
template <class Enter, class Leave, class Value>
[[gnu::always_inline]] inline void ScanFormulaWindow(const double* values, int n, int period, double* out, Enter enter,
                                                     Leave leave, Value value) {
    FormulaWindowScan(period).Run(values, out, 0, n, enter, leave, value);
}

