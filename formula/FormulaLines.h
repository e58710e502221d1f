#pragma once
// The symbols of a formula computed into their lines in order, as a chart
// computes them: statements whose lines feed each other go block by block
// together (FormulaLineChain), two averages whose inputs the blocks do not
// take in one loop (FormulaAveragePair), the others each by its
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
