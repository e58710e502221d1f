#pragma once
// The indicator sort job: for every stock of the range, the values of the
// report's column functions at the last bar of a date interval and the
// last values of chosen indicator lines, sent stock by stock to the
// report grid, which sorts by them.

#include <memory>
#include <optional>
#include <vector>

#include "disk/files/KLineRecord.h"
#include "platform/base/WinTypes.h"

class CSelectCondition;
class CStockInfo;
class CalcEngine;
class ConditionCalcState;
class ReportColumnDef;
class ResultColumnSet;
struct AnalysisParams;

class IndicatorSortJob {
public:
    explicit IndicatorSortJob(CalcEngine& engine);
    ~IndicatorSortJob();
    IndicatorSortJob(const IndicatorSortJob&) = delete;
    IndicatorSortJob& operator=(const IndicatorSortJob&) = delete;

    void Run();

private:
    // False when the job cannot run: it ends at once.
    bool Prepare();
    void PrepareConditions();
    void AcquireConditionLines();
    // The stock's values from the first condition state's bars, if any.
    void ComputeStock(const CStockInfo& stock, const std::vector<std::optional<KLineArray>>& bars);
    void ComputeInterval(const CStockInfo& stock, const KLineArray& bars);
    // False when the report grid went.
    bool Report(const CStockInfo& stock, int index);

    CalcEngine& engine_;
    const AnalysisParams& record_;
    std::unique_ptr<ResultColumnSet> columns_;
    std::vector<std::unique_ptr<ReportColumnDef>> copies_;
    std::vector<std::unique_ptr<CSelectCondition>> conditions_;
    std::vector<ResultColumnSet*> columnSets_;
    ConditionCalcState* first_ = nullptr;
};

// The job routine; parameter is the job state.
DWORD CalcTechSort(LPVOID parameter);
