#pragma once
// The stock selection job: tests the record's conditions on every stock
// of the range and reports, stock by stock, which stocks meet them, with
// the values of the record's result columns; the dated hits of selected
// stocks can be kept in the selection hit map.

#include <memory>
#include <optional>
#include <vector>

#include "disk/KLineRecord.h"
#include "platform/base/WinTypes.h"

class CStockInfo;
class CalcEngine;
class CalcJobContext;
class ConditionCalcState;
class ConditionGroupState;
class ResultColumnSet;
class SelectionTester;
struct AnalysisParams;

class StockSelectionJob {
public:
    StockSelectionJob(CalcJobContext& context, CalcEngine& engine);
    ~StockSelectionJob();
    StockSelectionJob(const StockSelectionJob&) = delete;
    StockSelectionJob& operator=(const StockSelectionJob&) = delete;

    void Run();

private:
    void Prepare();
    // The states of line conditions, whose bars are read ahead.
    std::vector<ConditionCalcState*> LineStates() const;
    void TestStock(const CStockInfo& stock);
    void TestGroup(ConditionGroupState& group, const CStockInfo& stock);
    // The stock's number of hits; registers its hits when asked to.
    int CountHits(const CStockInfo& stock);
    void Report(const CStockInfo& stock, int index, int hits);

    CalcJobContext& context_;
    CalcEngine& engine_;
    const AnalysisParams& record_;
    std::unique_ptr<SelectionTester> tester_;
    std::unique_ptr<ResultColumnSet> columns_;
    std::vector<ResultColumnSet*> columnSets_;
    std::vector<const CStockInfo*> selected_;
    // The current stock's bars, per line state in order, and the next.
    const std::vector<std::optional<KLineArray>>* bars_ = nullptr;
    std::size_t nextBars_ = 0;
};

// The job routine; parameter is the job state.
DWORD CalcSelection(LPVOID parameter);
