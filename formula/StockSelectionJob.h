#pragma once
// The stock selection job: tests the record's conditions on every stock
// of the range and reports, stock by stock, which stocks meet them, with
// the values of the record's result columns; the dated hits of selected
// stocks can be kept in the selection hit map.
//
// The stocks are tested on the context's selection engines, one thread
// each; the job thread reports them in range order. The reports of the
// stocks ready at once cross to the target window's thread together and
// are sent there one by one, so the window sees every stock's send as
// before at the cost of one thread switch per batch.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/base/WinTypes.h"

class CStockInfo;
class CalcEngine;
class CalcJobContext;
class ResultColumnSet;
class StockTestPool;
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
    void TestAndReport();
    // Keeps the dated hits of stocks [first, end) when asked to.
    void KeepHits(const StockTestPool& pool, std::size_t first, std::size_t end);
    // Sends the reports of stocks [first, end) on the target's thread
    // while the job runs.
    void ReportBatch(const StockTestPool& pool, std::size_t first, std::size_t end);
    void Report(const CStockInfo& stock, int index, int hits);

    CalcJobContext& context_;
    CalcEngine& engine_;
    const AnalysisParams& record_;
    std::vector<CalcEngine*> engines_;
    std::unique_ptr<ResultColumnSet> columns_;
    std::vector<ResultColumnSet*> columnSets_;
    std::vector<const CStockInfo*> selected_;
};

// The job routine; parameter is the job state.
DWORD CalcSelection(LPVOID parameter);
