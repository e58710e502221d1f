#pragma once
// A bar index and a plain value.

#include "formula/FormulaMarkers.h"

struct IndexedValue {
    // True when the pair names bar i and holds a value.
    bool IsValidAt(int i) const {
        return index != -1 && index == i && value != kFormulaInvalid && value != kFormulaLowStart;
    }

    int index = -1;
    double value = -1.0;
};
