#pragma once
// The symbols of a formula computed into their lines in order, as a chart
// computes them: statements that one loop over the bars can compute
// together (FormulaAveragePair) go in one loop, the others each by its
// CalculateLine.

#include <vector>

class CValue;
class FormulaLineResult;

class FormulaLines {
public:
    // As symbols[i]->CalculateLine(lines[i], start, end, nullptr) for
    // each i in order (null symbols skipped).
    static void Calculate(const std::vector<CValue*>& symbols, const std::vector<FormulaLineResult*>& lines, int start,
                          int end);
};
