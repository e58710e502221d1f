#include "formula/SeriesSpan.h"

#include <utility>

#include "formula/FormulaMarkers.h"

bool SeriesSpan::AllocateInvalid(FormulaSeries& target, int n) {
    if (!target.AllocateUnset(n)) return false;
    target.Fill(0, n, kFormulaInvalid);
    return true;
}

void SeriesSpan::Resize(int n, int currentCount, bool keep) {
    if (n <= 0) {
        Free();
        return;
    }
    if (n == currentCount && n == series.Count()) {
        series.Fill(0, n, kFormulaInvalid);
        return;
    }
    if (!keep) {
        AllocateInvalid(series, n);
        return;
    }
    FormulaSeries grown;
    AllocateInvalid(grown, n);
    if (!grown.IsNull() && series.Count() < n) grown.CopyElements(series, series.Count());
    series = std::move(grown);
}
