#include "formula/FormulaLines.h"

#include "formula/CValue.h"
#include "formula/FormulaAveragePair.h"

void FormulaLines::Calculate(const std::vector<CValue*>& symbols, const std::vector<FormulaLineResult*>& lines,
                             int start, int end) {
    for (std::size_t i = 0; i < symbols.size() && i < lines.size(); ++i) {
        if (FormulaAveragePair::Calculate(symbols, lines, i, start, end)) {
            ++i;
        } else if (symbols[i] != nullptr) {
            symbols[i]->CalculateLine(lines[i], start, end, nullptr);
        }
    }
}
