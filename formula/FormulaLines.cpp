/*
 * Walks the symbols once, offering the current position to the chain, then the pair, then the
 * symbol itself, and stops at the shorter list.
 */
#include "formula/FormulaLines.h"

#include "formula/CValue.h"
#include "formula/FormulaAveragePair.h"
#include "formula/FormulaLineChain.h"

void FormulaLines::Calculate(const std::vector<CValue*>& symbols, const std::vector<FormulaLineResult*>& lines,
                             int start, int end) {
    for (std::size_t i = 0; i < symbols.size() && i < lines.size(); ++i) {
        if (const std::size_t chained = FormulaLineChain::Calculate(symbols, lines, i, start, end); chained > 0) {
            // The loop's own ++i takes the last step: 3 statements chained at i = 2 continue at 5.
            i += chained - 1;
        } else if (FormulaAveragePair::Calculate(symbols, lines, i, start, end)) {
            ++i;
        } else if (symbols[i] != nullptr) {
            symbols[i]->CalculateLine(lines[i], start, end, nullptr);
        }
    }
}
