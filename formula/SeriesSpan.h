#pragma once
// A series whose elements start out holding the invalid marker; the data
// source keeps one per bar field.

#include "formula/FormulaSeries.h"

class SeriesSpan {
public:
    bool IsEmpty() const { return series.IsNull() || series.Count() <= 0; }
    bool IsNull() const { return series.IsNull(); }
    int Count() const { return series.Count(); }
    void Free() { series.Free(); }
    // Makes n elements. currentCount is the count the caller holds for
    // current: at that length the elements are only reset. With keep, the
    // old elements move to the front of a longer series. True when they
    // did.
    bool Resize(int n, int currentCount, bool keep);

    FormulaSeries series;

private:
    bool AllocateInvalid(FormulaSeries& target, int n);
};
