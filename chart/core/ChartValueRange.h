#pragma once
// A value and two indexes a figure reports or is given (its value range).

struct ChartValueRange {
    double value = 0;
    int first = 0;
    int second = 0;
};
