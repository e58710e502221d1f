#pragma once
// The block report job: for every block of the report, the report's block
// column functions over the block's member stocks, sent block by block to
// the block report grid as its rows.

#include <memory>
#include <vector>

#include "platform/base/WinTypes.h"

class CStockInfo;
class CalcEngine;
class ReportColumnDef;
class ResultColumnSet;
struct AnalysisParams;
struct ReportBlock;

class BlockReportJob {
public:
    explicit BlockReportJob(CalcEngine& engine);
    ~BlockReportJob();
    BlockReportJob(const BlockReportJob&) = delete;
    BlockReportJob& operator=(const BlockReportJob&) = delete;

    void Run();

private:
    // False when the job cannot run: it ends at once.
    bool Prepare();
    void ReportBlocks();
    // The block's members the report knows, until a stop request.
    void CollectMembers(const ReportBlock& block);
    void SendBlockRow(const ReportBlock& block, int index, int count);

    CalcEngine& engine_;
    const AnalysisParams& record_;
    std::unique_ptr<ResultColumnSet> columns_;
    std::vector<std::unique_ptr<ReportColumnDef>> copies_;
    std::vector<ResultColumnSet*> columnSets_;
    std::vector<const CStockInfo*> members_;
};

// The job routine; parameter is the job state.
DWORD CalcBlockReport(LPVOID parameter);
