/*
 * Resizes a series by resetting, extending or reallocating it, so that elements not carried over
 * hold the invalid marker.
 */
#include "formula/SeriesSpan.h"

#include "formula/FormulaMarkers.h"

bool SeriesSpan::AllocateInvalid(FormulaSeries& target, int n) {
    if (!target.AllocateUnset(n)) return false;
    target.Fill(0, n, kFormulaInvalid);
    return true;
}

bool SeriesSpan::Resize(int n, int currentCount, bool keep) {
    if (n <= 0) {
        Free();
        return false;
    }
    if (n == currentCount && n == series.Count()) {
        series.Fill(0, n, kFormulaInvalid);
        return false;
    }
    // A series growing bar by bar grows in place.
    const int kept = series.Count();
    // With keep, growing from 100 to 101 elements fills only element 100; elements 0 to 99 stay.
    if (keep && series.Extend(n)) {
        series.Fill(kept, n, kFormulaInvalid);
        return true;
    }
    AllocateInvalid(series, n);
    return false;
}
