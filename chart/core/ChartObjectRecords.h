#pragma once
// Small records that chart objects fill for their callers.

#include "platform/base/CString.h"

// A value and two indexes a figure reports or is given (its value range).
struct ChartValueRange {
    double value = 0;
    int first = 0;
    int second = 0;
};

// What a tip over a chart object shows.
struct ChartTip {
    CString title;
    CString text;
    CString dateText;
};
