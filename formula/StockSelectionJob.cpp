/*
 * Runs a stock selection on the job thread: it prepares groups and result columns, lets a pool of
 * threads test the stocks, and takes their outcomes in range order, batch by batch. For each batch
 * the dated hits are kept before the reports go out. The list of selected stocks grows as the
 * reports are made, so their order matters.
 */
#include "formula/StockSelectionJob.h"

#include <algorithm>

#include "comm/CStockInfo.h"
#include "formula/AnalysisParams.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/FormulaMarkers.h"
#include "formula/ResultColumnSet.h"
#include "formula/SelectionHitMap.h"
#include "formula/StockTestPool.h"
#include "platform/win/MessageApi.h"

namespace {

// The most reports that cross to the window at once: the window's thread
// serves nothing else meanwhile.
constexpr std::size_t kMostPerBatch = 256;

}  // namespace

StockSelectionJob::StockSelectionJob(CalcJobContext& context, CalcEngine& engine)
    : context_(context), engine_(engine), record_(engine.Record()), engines_(context.SelectionEngines()) {}

// Defined here because deleting the column set needs its complete type.
StockSelectionJob::~StockSelectionJob() = default;

void StockSelectionJob::Run() {
    try {
        Prepare();
        TestAndReport();
    } catch (const std::exception&) {
        // The job ends as if it had finished.
    }
    // Reached after a standard exception too, so the end is still sent. The pool has joined its
    // threads by now, so no engine is testing while its groups are reset.
    columns_.reset();
    engine_.ResetCalcGroups();
    for (CalcEngine* engine : engines_) engine->ResetCalcGroups();
    engine_.SendEnd(record_.flags);
}

void StockSelectionJob::Prepare() {
    engine_.ResetGroups();
    if (record_.columns != nullptr && *record_.columns != nullptr) {
        columns_ = std::make_unique<ResultColumnSet>();
        engine_.RegisterResultColumns(columns_.get(), **record_.columns);
        columnSets_.push_back(columns_.get());
    }
    engine_.SetHistoryMode(record_.Has(AnalysisParams::kHistoryMode));
    if (record_.Has(AnalysisParams::kSingleCondition | AnalysisParams::kFromScheme)) engine_.BuildGroups(record_, true);
    context_.SetDescription(engine_.DescribeSelection());
    engine_.SetLineIds(CalcJobContext::kJobLineId);
}

void StockSelectionJob::TestAndReport() {
    // Without conditions there is nothing to test.
    if (engine_.Groups().empty()) return;
    const std::size_t count = engine_.Range().size();
    // Testing starts here; leaving the function by any path destroys the pool, which waits for its
    // threads.
    StockTestPool pool(engines_, engine_.Range(), record_.Has(AnalysisParams::kReaderOption) ? 1 : 0);
    for (std::size_t first = 0; first < count && engine_.Running();) {
        // With a range of 600 stocks all ready, the batches end at 256, 512 and 600.
        const std::size_t end = std::min(pool.AwaitReady(first), first + kMostPerBatch);
        // No progress means that every thread has ended without finishing this stock, so a further
        // wait would bring nothing.
        if (end == first) return;
        KeepHits(pool, first, end);
        ReportBatch(pool, first, end);
        first = end;
    }
}

void StockSelectionJob::KeepHits(const StockTestPool& pool, std::size_t first, std::size_t end) {
    if (!record_.Has(AnalysisParams::kKeepHits)) return;
    for (std::size_t i = first; i < end; ++i) {
        const SelectionHitList& kept = pool.At(i).kept;
        if (!kept.empty()) RegisterStockHits(StockInfo::GetCodeText(*engine_.Range()[i]), kept);
    }
}

void StockSelectionJob::ReportBatch(const StockTestPool& pool, std::size_t first, std::size_t end) {
    if (engine_.Target() == HWND()) return;
    // The lambda borrows locals by reference, so it must have run before this call returns. A stop
    // within the batch leaves its remaining stocks unreported.
    plat::RunOnWindowThread(engine_.Target(), [&] {
        for (std::size_t i = first; i < end && engine_.Running(); ++i) {
            Report(*engine_.Range()[i], static_cast<int>(i), pool.At(i).hits);
        }
        return LRESULT{0};
    });
}

void StockSelectionJob::Report(const CStockInfo& stock, int index, int hits) {
    if (columns_ != nullptr) columns_->ResetValues();
    CalcValueBlock value;
    CalcProgressRecord progress;
    if (hits != 0) {
        // Added before the value block is filled, so the list handed over already includes this
        // stock.
        selected_.push_back(&stock);
        value = {kFormulaInvalid, &columnSets_, &stock, &selected_};
        progress.value = &value;
    }
    progress.selected = static_cast<int>(selected_.size());
    progress.stock = &stock;
    progress.total = static_cast<int>(engine_.Range().size());
    progress.totalAgain = progress.total;
    progress.index = index;
    // The record and the value block live on this stack frame, so their pointers hold only during
    // the send.
    engine_.Send(kCalcItemDone, &progress);
}

DWORD CalcSelection(LPVOID parameter) {
    return RunCalcJob(parameter, [](CalcJobContext& context) { StockSelectionJob(context, context.JobEngine()).Run(); });
}
