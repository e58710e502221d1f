#pragma once
// Tests one stock of a stock selection with an engine of its own: reads
// the bars of every line condition, runs the testers group by group and
// counts the stock's hits. Each thread of a selection has one, so no two
// threads share evaluator state.

#include "formula/SelectionHit.h"
#include "formula/SelectionTester.h"
#include "platform/base/WinTypes.h"

class CStockInfo;
class CalcEngine;
class ConditionGroupState;

class StockHitCounter {
public:
    // Builds the engine's groups from its record; option goes to the reader.
    StockHitCounter(CalcEngine& engine, DWORD option);

    // The stock's number of hits; the hits that count go to kept. The
    // count is 0 when the job stops meanwhile.
    int Count(const CStockInfo& stock, SelectionHitList& kept);

private:
    void TestGroup(ConditionGroupState& group, const CStockInfo& stock);

    CalcEngine& engine_;
    SelectionTester tester_;
    const DWORD option_;
};
