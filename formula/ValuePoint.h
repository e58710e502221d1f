#pragma once
// One bar and its value: a cursor or a picked point.

#include "formula/FormulaValue.h"

struct ValuePoint {
    int index = -1;
    FormulaValue value{-1.0};
};
