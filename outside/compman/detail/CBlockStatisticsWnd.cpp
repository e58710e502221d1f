/*
 * Averages the common indicators over the members of each block and lists the results by category.
 * The owner keeps the block tree and this code only reads it: a run goes from OnStart to the
 * owner, comes back as the finished code, passes through RunBlockPass into values_ and ends in
 * ShowBlocks. Requests are sent synchronously, so an answer can arrive before the request returns.
 * Once the end code has gone out, tree_ must not be read again.
 */
#include "outside/compman/detail/CBlockStatisticsWnd.h"

#include <unordered_map>

#include "formula/AnalysisParams.h"
#include "formula/BlockTreeRecords.h"
#include "formula/CalcJobContext.h"
#include "formula/CommonIndicatorList.h"
#include "messages/RegisteredMessages.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

// The program's "Compile Data" codes this window sends.
constexpr WPARAM kBuildTree = 10;
constexpr WPARAM kStartStatistics = 11;
constexpr WPARAM kEndStatistics = 12;
constexpr WPARAM kStatisticsPercent = 13;
constexpr WPARAM kStatisticsWindow = 14;
constexpr WPARAM kStopJob = 9;
constexpr WPARAM kRegister = 22;
// Percents from here on are the block pass's.
constexpr int kBlockPass = 100;
constexpr int kBlockNameWidth = 90;
constexpr int kBlockCountWidth = 50;
constexpr int kBlockValueWidth = 64;
constexpr int kBlockSharesWidth = 96;
// The job's circulating shares are lots of 100 shares; shown in 10 000s.
constexpr double kLotsPerShownUnit = 100.0;

std::vector<CString> CommonIndicators() {
    std::vector<CString> names;
    for (CString name = GetCommonIndicatorName(0); !name.IsEmpty(); name = GetCommonIndicatorName(int(names.size())))
        names.push_back(name);
    return names;
}

// A block's value of each indicator: its members' last values, weighted by
// their circulating shares (plainly averaged when none has a share count),
// over the members the run reached, then the members' circulating shares
// together. Empty when it reached none.
std::vector<double> BlockValues(const BlockTreeNode& node, const BlockTreeBlock& block,
                                const std::unordered_map<const CStockInfo*, std::size_t>& rows, std::size_t count) {
    // Both sums are kept because whether any shares exist is known only after the last member. Two
    // members with values 10 and 20 and shares 100 and 300 give (1000 + 6000) / 400 = 17.5; with
    // no shares at all they give 30 / 2 = 15.
    std::vector<double> weighted(count), plain(count);
    double weights = 0;
    int members = 0;
    for (const CStockInfo* stock : block.stocks) {
        const auto row = rows.find(stock);
        if (row == rows.end() || row->second >= node.results.size()) continue;
        const std::vector<double>& values = node.results[row->second];
        // A usable row holds one value per indicator and then the share count; a row of another
        // length, such as an empty one, is left out of both the sums and the member count.
        if (values.size() != count + 1) continue;
        const double shares = values.back() > 0 ? values.back() : 0.0;
        for (std::size_t i = 0; i < count; ++i) {
            weighted[i] += values[i] * shares;
            plain[i] += values[i];
        }
        weights += shares;
        ++members;
    }
    if (members == 0) return {};
    for (std::size_t i = 0; i < count; ++i) weighted[i] = weights > 0 ? weighted[i] / weights : plain[i] / members;
    // The total goes last, where ShowBlocks reads it, so a block with a reached member has count +
    // 1 entries and an empty vector means that none was reached.
    weighted.push_back(weights);
    return weighted;
}

// Whether the job thread runs block statistics.
bool StatisticsRunning() {
    // Being busy is not enough, since the job context also serves other calculations: the record's
    // flag tells them apart.
    const CalcJobContext& job = GetCalcJobContext();
    return job.state.load() != CalcJobContext::kIdle && job.record != nullptr &&
           (job.record->flags & AnalysisParams::kBlockStatistics) != 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBlockStatisticsWnd, CCompManDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CBlockStatisticsWnd::OnCompileData)
    ON_CONTROL(LBN_SELCHANGE, kCategoriesId, &CBlockStatisticsWnd::OnCategoryChanged)
    ON_COMMAND(kStartId, &CBlockStatisticsWnd::OnStart)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CBlockStatisticsWnd::OnInitDialog() {
    categories_.SubclassDlgItem(kCategoriesId, this);
    blocks_.SubclassDlgItem(kBlocksId, this);
    CCompManDialog::OnInitDialog();
    blocks_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    indicators_ = CommonIndicators();
    ShowColumns();
    return TRUE;
}

void CBlockStatisticsWnd::Open(HWND owner) {
    // Only a new, living owner is registered with and asked for its tree; opening again for the
    // same owner just brings the window up with what it holds.
    if (::IsWindow(owner) && owner != owner_) {
        owner_ = owner;
        SendOwner(kRegister, reinterpret_cast<LPARAM>(this));
        SendOwner(kBuildTree, 0);
    }
    ShowWindow(SW_SHOW);
    BringWindowToTop();
}

void CBlockStatisticsWnd::OnDestroy() {
    // The run is stopped first, because the end code lets the owner free the tree that holds the
    // run's results.
    if (running_) SendOwner(kStopJob, 0);
    running_ = false;
    SendOwner(kEndStatistics, 0);
    tree_ = nullptr;
    CCompManDialog::OnDestroy();
}

LRESULT CBlockStatisticsWnd::OnCompileData(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
        case kBlockTreeBuilt:
            tree_ = reinterpret_cast<const std::vector<BlockTreeNode>*>(lParam);
            ShowCategories();
            return 1;
        case kBlockCategoryFilled:
            // The user may have moved to another category since asking; that one's list is left as
            // it is.
            if (static_cast<int>(lParam) == categories_.GetCurSel()) ShowBlocks();
            return 1;
        case kBlockStatisticsFinished:
            // Without running_ a late finish, after a stop or a refused start, is ignored. The
            // pass sends its percents from in here, and a stop code arriving meanwhile sets
            // stopped_ and makes it return false, so the text about the stop is not overwritten.
            if (running_ && RunBlockPass(static_cast<int>(lParam))) {
                SendOwner(kStatisticsWindow, 0);
                CString state;
                state.Format(indicators_.empty() ? "统计完成: %d 个板块 (没有常用指标, 只统计流通股)"
                                                 : "统计完成: %d 个板块",
                             static_cast<int>(values_.size()));
                SetDlgItemText(kStateId, state);
            }
            running_ = false;
            return 1;
        case kBlockStatisticsStopped:
            stopped_ = true;
            running_ = false;
            SetDlgItemText(kStateId, "统计已终止");
            return 1;
        default: return 0;
    }
}

void CBlockStatisticsWnd::ShowCategories() {
    categories_.ResetContent();
    if (tree_ == nullptr) return;
    for (const BlockTreeNode& node : *tree_) categories_.AddString(node.name);
    categories_.SetCurSel(0);
    ShowBlocks();
}

const BlockTreeNode* CBlockStatisticsWnd::Category() const {
    const int category = categories_.GetCurSel();
    if (tree_ == nullptr || category < 0 || category >= static_cast<int>(tree_->size())) return nullptr;
    return &(*tree_)[static_cast<std::size_t>(category)];
}

// Every category but the first is filled by the program when first shown.
void CBlockStatisticsWnd::OnCategoryChanged() {
    const BlockTreeNode* node = Category();
    if (node != nullptr && node->blocks.empty() && categories_.GetCurSel() > 0) {
        SendOwner(kBuildTree, categories_.GetCurSel());
        return;
    }
    ShowBlocks();
}

void CBlockStatisticsWnd::ShowColumns() {
    while (blocks_.DeleteColumn(0)) {
    }
    blocks_.InsertColumn(0, "板块", LVCFMT_LEFT, kBlockNameWidth);
    blocks_.InsertColumn(1, "股票数", LVCFMT_RIGHT, kBlockCountWidth);
    blocks_.InsertColumn(2, "流通股(万股)", LVCFMT_RIGHT, kBlockSharesWidth);
    for (std::size_t i = 0; i < indicators_.size(); ++i)
        blocks_.InsertColumn(static_cast<int>(i) + 3, indicators_[i], LVCFMT_RIGHT, kBlockValueWidth);
}

void CBlockStatisticsWnd::ShowBlocks() {
    blocks_.DeleteAllItems();
    const BlockTreeNode* node = Category();
    if (node == nullptr) return;
    // values_ belongs to one category and is matched to its blocks by index; under another
    // category only names and member counts are shown.
    const bool computed = categories_.GetCurSel() == valuesCategory_;
    for (std::size_t i = 0; i < node->blocks.size(); ++i) {
        const BlockTreeBlock& block = node->blocks[i];
        const int row = blocks_.InsertItem(blocks_.GetItemCount(), block.name);
        CString text;
        text.Format("%d", static_cast<int>(block.stocks.size()));
        blocks_.SetItemText(row, 1, text);
        if (!computed || i >= values_.size() || values_[i].empty()) continue;
        const std::vector<double>& values = values_[i];
        // The last entry is the share total: 25000 lots are 2500000 shares, shown as 250.
        text.Format("%.0f", values.back() / kLotsPerShownUnit);
        blocks_.SetItemText(row, 2, text);
        for (std::size_t k = 0; k + 1 < values.size(); ++k) {
            text.Format("%.2f", values[k]);
            blocks_.SetItemText(row, static_cast<int>(k) + 3, text);
        }
    }
    CString state;
    state.Format("%s: %d 个板块", node->name.GetString(), static_cast<int>(node->blocks.size()));
    SetDlgItemText(kStateId, state);
}

void CBlockStatisticsWnd::OnStart() {
    const BlockTreeNode* node = Category();
    if (running_ || node == nullptr) return;
    if (node->blocks.empty()) {
        SetDlgItemText(kStateId, "该分类没有板块");
        return;
    }
    indicators_ = CommonIndicators();
    // Old results are dropped before the columns are rebuilt, since the indicator list may have
    // changed and the values would land under the wrong headings.
    valuesCategory_ = -1;
    values_.clear();
    ShowColumns();
    ShowBlocks();
    // Both flags are set before the send: a run that finishes inside it has to find running_ true,
    // or its block pass would be skipped.
    running_ = true;
    stopped_ = false;
    SetDlgItemText(kStateId, "统计中...");
    SendOwner(kStartStatistics, categories_.GetCurSel());
    // The program starts nothing while another job still runs; a run
    // that ended meanwhile has told its end already.
    if (running_ && !StatisticsRunning()) {
        running_ = false;
        SetDlgItemText(kStateId, "另一项计算正在进行,请稍后再统计");
    }
}

bool CBlockStatisticsWnd::RunBlockPass(int category) {
    if (tree_ == nullptr || category < 0 || category >= static_cast<int>(tree_->size())) return false;
    const BlockTreeNode& node = (*tree_)[static_cast<std::size_t>(category)];
    std::unordered_map<const CStockInfo*, std::size_t> rows;
    // Maps a stock to its row in the results, which run parallel to node.stocks; a stock listed
    // twice keeps its first row.
    for (std::size_t i = 0; i < node.stocks.size(); ++i) rows.emplace(node.stocks[i], i);
    const int count = static_cast<int>(node.blocks.size());
    values_.clear();
    // For 4 blocks the owner gets 125, 150, 175 and 200. Any of these sends can bring in the stop
    // code, so stopped_ is tested before each block. Without blocks the loop, and with it the
    // division by count, never runs.
    for (int i = 0; i < count && !stopped_; ++i) {
        values_.push_back(BlockValues(node, node.blocks[static_cast<std::size_t>(i)], rows, indicators_.size()));
        // The progress window, when the user closed it, stops the pass.
        SendOwner(kStatisticsPercent, kBlockPass + (i + 1) * 100 / count);
    }
    if (stopped_) return false;
    // Set only after a complete pass: after a stopped one it stays -1 and the partial values_ are
    // not shown.
    valuesCategory_ = category;
    ShowBlocks();
    return true;
}

LRESULT CBlockStatisticsWnd::SendOwner(WPARAM code, LPARAM lParam) {
    return ::IsWindow(owner_) ? ::SendMessage(owner_, g_msgCompileData, code, lParam) : 0;
}
