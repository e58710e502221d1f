/*
 * Computes the columns of a block report and sends one row for each usable block. Run prepares a
 * result set and private copies of the column definitions, then walks the blocks. Each row clears
 * the results, looks up the members, lets the copies compute into the set and sends it. The
 * engine's stop state is asked between blocks and between members, and the target is checked
 * before computing or sending.
 */
#include "formula/BlockReportJob.h"

#include <new>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "formula/AnalysisParams.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/FormulaMarkers.h"
#include "formula/ReportColumnDef.h"
#include "formula/ResultColumnSet.h"

namespace {

// FindSpecialMarketStock's mode for a block's index stock.
constexpr int kBlockIndexMode = 2;
constexpr char kStopped[] = "计算终止";
constexpr char kInvalidData[] = "不合法数据";

}  // namespace

BlockReportJob::BlockReportJob(CalcEngine& engine) : engine_(engine), record_(engine.Record()) {}

BlockReportJob::~BlockReportJob() = default;

void BlockReportJob::Run() {
    try {
        WriteCalcLog(__LINE__, "开始计算");
        engine_.ResetGroups();
        engine_.SetLineIds(CalcJobContext::kJobLineId);
        if (Prepare()) ReportBlocks();
    } catch (const std::bad_alloc&) {
        WriteCalcLog(__LINE__, "板块计算内存异常");
    } catch (const std::exception&) {
        WriteCalcErrorLog(__LINE__, "BlockReport other Exception: %s");
    }
    // These steps follow the catch blocks, so a failed or stopped run also gives up its results
    // and copies and still sends the end message, as long as the target exists.
    columns_.reset();
    engine_.ResetCalcGroups();
    copies_.clear();
    if (!engine_.TargetGone()) engine_.SendEnd(record_.flags);
}

bool BlockReportJob::Prepare() {
    if (record_.columns == nullptr) {
        WriteCalcLog(__LINE__, "非法终止");
        return false;
    }
    columns_ = std::make_unique<ResultColumnSet>();
    static const ReportColumnList kNoColumns;
    // A null outer pointer ends the job, but a null list behind it counts as a report without
    // columns.
    const ReportColumnList& list = *record_.columns != nullptr ? **record_.columns : kNoColumns;
    engine_.RegisterBlockColumns(columns_.get(), list);
    for (const ReportColumnDef* definition : list) {
        if (definition == nullptr) continue;
        copies_.push_back(std::make_unique<ReportColumnDef>());
        copies_.back()->CopyFrom(*definition);
    }
    columnSets_.push_back(columns_.get());
    return record_.blocks != nullptr && record_.members != nullptr;
}

void BlockReportJob::ReportBlocks() {
    const ReportBlockList& blocks = *record_.blocks;
    const int count = static_cast<int>(blocks.size());
    // The index and total count skipped blocks too: with three blocks and the second empty, rows 0
    // and 2 are sent, both with a total of 3.
    for (int i = 0; i < count; ++i) {
        if (!engine_.Running()) {
            WriteCalcLog(__LINE__, kStopped);
            return;
        }
        const ReportBlock* block = blocks[static_cast<std::size_t>(i)];
        if (block == nullptr || block->members.empty()) {
            // No row: the next block keeps its own index.
            WriteCalcLog(__LINE__, kInvalidData);
            continue;
        }
        SendBlockRow(*block, i, count);
    }
}

void BlockReportJob::CollectMembers(const ReportBlock& block) {
    members_.clear();
    for (const CStockInfo* member : block.members) {
        if (!engine_.Running()) {
            // The block is still sent with what it has; the next block stops.
            WriteCalcLog(__LINE__, kStopped);
            return;
        }
        if (member == nullptr) {
            WriteCalcLog(__LINE__, kInvalidData);
            continue;
        }
        // Stocks are matched by code; one that the report's map lacks is left out silently.
        const auto found = record_.members->find(member->code.GetCode().str());
        if (found != record_.members->end()) members_.push_back(found->second);
    }
}

void BlockReportJob::SendBlockRow(const ReportBlock& block, int index, int count) {
    // The set is shared by all rows, so without this reset a column that gets no value could show
    // the previous block's.
    for (auto set = columnSets_.rbegin(); set != columnSets_.rend(); ++set) (*set)->ResetValues();
    CollectMembers(block);
    for (auto& copy : copies_) {
        if (!engine_.TargetGone()) copy->ComputeForBlock(columns_.get(), &members_);
    }
    const CStockInfo* indexStock = FindSpecialMarketStock(block.name, kBlockIndexMode);
    if (!engine_.TargetGone()) {
        const CalcValueBlock value{kFormulaInvalid, &columnSets_, indexStock, nullptr};
        // This record and the value it points to are locals, so the receiver must be done with
        // them when Send returns.
        CalcProgressRecord progress;
        progress.total = count;
        progress.totalAgain = count;
        progress.index = index;
        progress.value = &value;
        engine_.Send(kCalcItemDone, &progress);
    }
    members_.clear();
}

DWORD CalcBlockReport(LPVOID parameter) {
    return RunCalcJob(parameter, [](CalcJobContext& context) { BlockReportJob(context.JobEngine()).Run(); });
}
