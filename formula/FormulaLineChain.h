#pragma once
// Statements whose lines feed each other, as KDJ's RSV, K, D and J do,
// computed block by block together: every statement computes a block of
// its line in turn, so that the lines a statement reads are still in the
// cache when it reads them, as a hand loop computes a bar's values
// together instead of one line after the other. The lines are the ones
// the statements give one after the other.

#include <cstddef>
#include <memory>
#include <vector>

#include "formula/FormulaBlockPlan.h"

class CExpValue;
class CExpression;
class CValue;
class FormulaLineResult;

class FormulaLineChain {
public:
    // Computes symbols[first], symbols[first + 1], ... into their lines
    // over [start, end) as their CalculateLine(line, start, end, nullptr)
    // does, from the first as long as each later one reads the line of
    // one before it and each line is a whole new line or holds exactly the
    // bars. Returns how many it computed: 0, the lines as they were, when
    // fewer than two go together.
    static std::size_t Calculate(const std::vector<CValue*>& symbols, const std::vector<FormulaLineResult*>& lines,
                                 std::size_t first, int start, int end);

private:
    struct Link {
        CExpValue* symbol = nullptr;
        FormulaLineResult* line = nullptr;
        std::unique_ptr<FormulaBlockPlan::LineRun> run;
    };

    FormulaLineChain(int start, int end) : start_(start), end_(end) {}
    FormulaLineChain(const FormulaLineChain&) = delete;
    FormulaLineChain& operator=(const FormulaLineChain&) = delete;

    // Starts the calculation of symbol's line when it goes with the links
    // before it; false, the line as it was, when not.
    bool Join(CValue* symbol, FormulaLineResult* line);
    // Whether a statement joining the links reads one of their lines, and
    // only as its blocks run.
    bool ReadsLinksInBlocks(CExpression& statement) const;
    // Computes every block of every link; the lines from a link whose run
    // computed nothing on are then computed each by its statement.
    void Compute();

    int start_;
    int end_;
    std::vector<Link> links_;
};
