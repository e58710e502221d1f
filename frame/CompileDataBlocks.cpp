// The blocks of the "Compile Data" channel: the block tree and the block
// statistics the formula manager asks for, block files and block lists.

#include <algorithm>

#include "comm/BlockFileReaders.h"
#include "comm/CStockInfo.h"
#include "formula/AnalysisParams.h"
#include "formula/CExpression.h"
#include "formula/CSelectCondition.h"
#include "formula/CommonIndicatorList.h"
#include "formula/SelectionScheme.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/NameValuePair.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/DateTime.h"
#include "frame/CKxChildFrame.h"
#include "frame/CompileDataChannel.h"
#include "frame/CompileDataRecords.h"
#include "frame/CompileDataState.h"
#include "messages/RegisteredMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/NewsTickerApi.h"
#include "widgets/CDlgProgress.h"

namespace {

constexpr char kAllBlocksNode[] = "所有板块";
constexpr char kUserBlockFile[] = "UsrDefblock.def";
constexpr char kSystemBlockFile[] = "block.def";
constexpr int kAllBlockKind = 0xF3;
constexpr int kUserBlockKind = 0xF1;
// A range item that names a block.
constexpr int kRangeBlockEntry = -1;
// These two go to the frame as "Compile Data" messages and come back as cases 13 and 14 of
// AnswerBlockRequest.
constexpr WPARAM kStatisticsPercent = 13;
constexpr WPARAM kStatisticsWindow = 14;
constexpr WPARAM kBlockNames = 0;
constexpr WPARAM kUserBlockNames = 2;
// Statistics percentages from 100 on are the block pass.
constexpr int kBlockPass = 100;
constexpr char kStocksPassText[] = "单股计算...";
constexpr char kBlocksPassText[] = "板块统计...";
constexpr char kPreparingText[] = "准备...";
constexpr char kStoppingText[] = "终止...";
constexpr char kImportText[] = "导入中: %d%%...";
constexpr int kDayPeriod = 6;

// The reader's result is not looked at, so a block that yields no stocks still gets its place in
// the tree.
BlockTreeBlock ReadTreeBlock(const CString& name) {
    BlockTreeBlock block{name, {}};
    ReadBlockFile(&block.stocks, name, FALSE, nullptr, nullptr);
    return block;
}

// The statistics job's record: its blocks as one range item each, and a
// condition per common indicator, whose last line it computes.
struct StatisticsJob {
    // The record holds plain pointers to range and scheme below, so the three must live and be
    // refilled together.
    AnalysisParams record;
    std::vector<NameValuePair> range;
    SelectionScheme scheme;
    // The stocks of the blocks: the job's last message is past them.
    int stockCount = 0;
};

// Puts all conditions into one group, in the order of the indicator list. The first empty name
// ends the list, so a gap in the names would cut off everything after it.
void AddCommonIndicators(SelectionScheme& scheme) {
    auto& group = *scheme.groups.emplace_back(std::make_unique<ConditionGroup>());
    for (int i = 0;; ++i) {
        const CString name = GetCommonIndicatorName(i);
        if (name.IsEmpty()) return;
        auto& condition = *group.conditions.emplace_back(std::make_unique<CSelectCondition>());
        condition.formulaName = name;
        condition.formulaKind = CExpression::kTechnical;
        condition.periodType = kDayPeriod;
    }
}

// The object is static because the engine keeps using the record after StartBlockStatistics has
// returned, and TakeBlockStatistics later needs its stock count.
StatisticsJob& CurrentStatisticsJob() {
    static StatisticsJob job;
    return job;
}

}  // namespace

LRESULT CompileDataChannel::AnswerBlockRequest(WPARAM code, LPARAM lParam) {
    CompileDataState& state = GetCompileDataState();
    switch (code) {
        case 10: BuildBlockTree(static_cast<int>(lParam)); return 0;
        case 11: StartBlockStatistics(static_cast<int>(lParam)); return 0;
        case 12: EndBlockStatistics(); return 0;
        case 13: ShowStatisticsPercent(static_cast<int>(lParam)); return 0;
        case 14: ShowStatisticsWindow(reinterpret_cast<const char*>(lParam)); return 0;
        case 15: TakeBlockStatistics(reinterpret_cast<const void*>(lParam)); return 0;
        // Tree and statistics notices go to this window, so it has to be registered before codes
        // 10 and 11 are sent. A zero lParam is not filtered out here, unlike in code 34.
        case 22: state.blockTreeWindow = RequestWindow(lParam); return 0;
        case 24: return lParam != 0 ? SendBlockNames(kAllBlockKind, RequestWindow(lParam), kBlockNames) : 0;
        case 30: return ReadBlockIntoRecord(reinterpret_cast<void*>(lParam));
        case 31: {
            const char* name = reinterpret_cast<const char*>(lParam);
            // The null list asks for the reader's result alone, without collecting the stocks.
            return name != nullptr ? ReadBlockFile(nullptr, name, FALSE, nullptr, nullptr) : 0;
        }
        case 34:
            if (lParam != 0) state.blockListWindow = RequestWindow(lParam);
            return 0;
        case 36: ShowImportPercent(static_cast<int>(lParam)); return 0;
        case 46: return SendBlockNames(kUserBlockKind, state.blockListWindow, kUserBlockNames);
        case 80: {
            auto* request = reinterpret_cast<NewsTickerBlockQuery*>(lParam);
            return request != nullptr ? ReadBlockFile(&request->stocks, request->name, FALSE, nullptr, nullptr) : 0;
        }
        default: return 0;
    }
}

// Category 0 rebuilds the whole tree, any other fills one existing node. Node 0 holds all blocks
// and the sections follow from index 1, so category 3 is the third section read from the files.
void CompileDataChannel::BuildBlockTree(int category) {
    CompileDataState& state = GetCompileDataState();
    const CString userFile = GetBlockFolderFile(kUserBlockFile);
    const CString systemFile = GetBlockFolderFile(kSystemBlockFile);
    if (category == 0) {
        state.blockTree.clear();
        BlockTreeNode all{kAllBlocksNode, {}, {}, {}, {}};
        std::vector<CString> names;
        GetPublicData()->FillBlockList(kAllBlockKind, &names);
        for (const CString& name : names) all.blocks.push_back(ReadTreeBlock(name));
        state.blockTree.push_back(std::move(all));
        std::vector<CString> sections;
        GetPublicData()->ReadSectionKeys(nullptr, sections, systemFile, userFile);
        // Sections start without blocks; each is filled when its own category is requested.
        for (const CString& section : sections) state.blockTree.push_back({section, {}, {}, {}, {}});
        // The window receives the address of the live tree, not a copy. The next category 0
        // request or EndBlockStatistics empties it.
        SendCompileData(state.blockTreeWindow, kBlockTreeBuilt, reinterpret_cast<LPARAM>(&state.blockTree));
        return;
    }
    // Before the tree is built its size is 0, so every category is refused here.
    if (category < 0 || category >= static_cast<int>(state.blockTree.size())) return;
    BlockTreeNode& node = state.blockTree[static_cast<std::size_t>(category)];
    std::vector<CString> names;
    GetPublicData()->ReadSectionKeys(node.name, names, userFile, systemFile);
    // Clearing first lets a category be requested again without doubling its blocks.
    node.blocks.clear();
    for (const CString& name : names) node.blocks.push_back(ReadTreeBlock(name));
    SendCompileData(state.blockTreeWindow, kBlockCategoryFilled, category);
}

void CompileDataChannel::StartBlockStatistics(int category) {
    CompileDataState& state = GetCompileDataState();
    if (category < 0 || category >= static_cast<int>(state.blockTree.size())) return;
    // A running job still reads the last run's scheme: it is asked to stop.
    if (GetCalcJobContext().state.load() != CalcJobContext::kIdle) {
        // The new request is not queued: the caller has to ask again once the engine is idle.
        StopCalcThread();
        return;
    }
    // The progress window must be up before the job reports, because ShowStatisticsPercent takes a
    // missing window as the user's wish to stop.
    frame_.SendMessage(g_msgCompileData, kStatisticsWindow, reinterpret_cast<LPARAM>(kPreparingText));
    state.statsCategory = category;
    BlockTreeNode& node = state.blockTree[static_cast<std::size_t>(category)];
    // Both lists are appended to record by record, so leftovers of an earlier run would shift the
    // new results.
    node.results.clear();
    node.values.clear();
    StatisticsJob& job = CurrentStatisticsJob();
    // The one job object is reused for each run. Wiping it is allowed only because the engine was
    // found idle above.
    job.record.Clear();
    job.range.clear();
    job.scheme.ClearGroups();
    for (const BlockTreeBlock& block : node.blocks) job.range.push_back({block.name, kRangeBlockEntry});
    AddCommonIndicators(job.scheme);
    job.record.flags = AnalysisParams::kBlockStatistics;
    job.record.first = GetTodayDate();
    job.record.range = &job.range;
    job.record.scheme = &job.scheme;
    if (!StartEngine(&job.record, frame_.m_hWnd)) {
        // A null text closes the progress window opened above, as no job will report to it.
        ShowStatisticsWindow(nullptr);
        return;
    }
    // The stocks are taken from the engine's context after the start, since the job's own range
    // holds only block names. Their number is the base for the percentages and for recognising the
    // last message.
    node.stocks = GetCalcJobContext().range;
    job.stockCount = static_cast<int>(node.stocks.size());
}

void CompileDataChannel::TakeBlockStatistics(const void* record) {
    CompileDataState& state = GetCompileDataState();
    const auto* step = static_cast<const BlockStatRecord*>(record);
    // After EndBlockStatistics the category is -1, so records of a job that is still reporting are
    // dropped here.
    if (step == nullptr || state.statsCategory < 0 || state.statsCategory >= static_cast<int>(state.blockTree.size()))
        return;
    BlockTreeNode& node = state.blockTree[static_cast<std::size_t>(state.statsCategory)];
    // The job counts the blocks' stocks, not the blocks.
    const int count = CurrentStatisticsJob().stockCount;
    // With 200 stocks, an index of 201 ends the run; that record carries no result to store.
    if (step->index > count) {
        SendCompileData(state.blockTreeWindow, kBlockStatisticsFinished, state.statsCategory);
        return;
    }
    node.results.push_back(step->values);
    // An empty line still adds 0.0, which keeps values and results at the same length and matching
    // by position.
    node.values.push_back(step->values.empty() ? 0.0 : step->values.back());
    // Integer division: index 50 of 200 gives 25. Index 200 gives 100, which ShowStatisticsPercent
    // reads as the start of the block pass. A count of 0 reports 0 instead of dividing.
    frame_.SendMessage(g_msgCompileData, kStatisticsPercent, count > 0 ? step->index * 100 / count : 0);
}

void CompileDataChannel::ShowStatisticsPercent(int percent) {
    CompileDataState& state = GetCompileDataState();
    if (!IsLiveDialog(state.statsProgress)) {
        // The user closed the window: the run stops.
        StopCalcThread();
        SendCompileData(state.blockTreeWindow, kBlockStatisticsStopped, 0);
        return;
    }
    // A value of 130 means the block pass at 30 percent: 100 is taken off and the bar is set to
    // 0.30. A value of 30 sets the same position under the stock pass text.
    const bool blockPass = percent >= kBlockPass;
    if (blockPass) percent -= kBlockPass;
    state.statsProgress->m_status.SetWindowText(blockPass ? kBlocksPassText : kStocksPassText);
    state.statsProgress->SetPos(static_cast<float>(percent) * 0.01f);
}

// A null text closes the window, any other text opens it if needed and shows the text in it.
void CompileDataChannel::ShowStatisticsWindow(const char* text) {
    CompileDataState& state = GetCompileDataState();
    CDlgProgress*& dialog = state.statsProgress;
    if (text == nullptr) {
        if (!IsLiveDialog(dialog)) return;
        dialog->m_status.SetWindowText(kStoppingText);
        dialog->DestroyWindow();
        return;
    }
    if (!IsLiveDialog(dialog)) {
        // The variable is a reference, so this passes the address of statsProgress in the shared
        // state, not of a local that would be gone after the return.
        dialog = new CDlgProgress(0, &dialog, LiveWindow(state.blockTreeWindow), FALSE);
    }
    dialog->m_status.SetWindowText(text);
    dialog->m_nStopMode = kStatisticsStopMode;
    dialog->ShowWindow(SW_SHOW);
}

// Uses the statistics window if one is open. Unlike ShowStatisticsPercent, a missing window stops
// nothing here. Values outside the range are clamped, so 130 shows as 100% and sets the bar to
// 1.0.
void CompileDataChannel::ShowImportPercent(int percent) {
    CDlgProgress* dialog = GetCompileDataState().statsProgress;
    if (!IsLiveDialog(dialog)) return;
    percent = std::clamp(percent, 0, 100);
    CString text;
    text.Format(kImportText, percent);
    dialog->m_status.SetWindowText(text);
    dialog->SetPos(static_cast<float>(percent) * 0.01f);
}

void CompileDataChannel::EndBlockStatistics() {
    CompileDataState& state = GetCompileDataState();
    state.blockTree.clear();
    // The category is reset along with the tree because it is an index into it.
    state.statsCategory = -1;
    state.blockTreeWindow = HWND();
}

// Returns 1 only if the block has at least the wanted number of stocks. With 10 wanted and 9 read
// it returns 0 and leaves the request's list untouched; with 0 wanted even an empty block
// succeeds.
LRESULT CompileDataChannel::ReadBlockIntoRecord(void* record) {
    auto* request = static_cast<BlockFileRequest*>(record);
    if (request == nullptr) return 0;
    std::vector<CStockInfo*> stocks;
    ReadBlockFile(&stocks, request->name, FALSE, nullptr, nullptr);
    if (static_cast<int>(stocks.size()) < request->wanted) return 0;
    request->stocks = std::move(stocks);
    return 1;
}

LRESULT CompileDataChannel::SendBlockNames(int kind, HWND window, WPARAM code) {
    std::vector<CString> names;
    GetPublicData()->FillBlockList(kind, &names);
    // The list is a local, so the receiver must copy the names it needs before it returns from the
    // message. The count is returned to the requester either way.
    SendCompileData(window, code, reinterpret_cast<LPARAM>(&names));
    return static_cast<LRESULT>(names.size());
}
