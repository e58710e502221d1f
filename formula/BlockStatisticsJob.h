#pragma once
// The block statistics job: for every stock of the range, the value of
// each condition's indicator at the stock's last day bar and the stock's
// circulating shares, sent stock by stock to the frame, which sums them
// up per block. A last message past the range marks the end.

#include "platform/base/WinTypes.h"

class CStockInfo;
class CalcEngine;
class ConditionCalcState;
struct BlockStatRecord;

class BlockStatisticsJob {
public:
    explicit BlockStatisticsJob(CalcEngine& engine) : engine_(engine) {}

    void Run();

private:
    void ComputeStock(const CStockInfo& stock, BlockStatRecord& record);
    // The main line at the last bar; 0 without bars, with one bar or an
    // invalid value.
    double ComputeValue(const CStockInfo& stock, ConditionCalcState& state);

    CalcEngine& engine_;
};

// The job routine; parameter is the job state.
DWORD CalcBlockStatistics(LPVOID parameter);
