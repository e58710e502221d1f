/*
 * Combines the stocks of two blocks and lets the user trim the result and add it to a block. Each
 * choice runs the block manager modally: ChooseBlock records what the name is for, and
 * OnCompileData then stores it in a group's label or adds the listed stocks to the named block.
 * Computing reads both names back from the labels, and the result list is the only place the
 * outcome is kept, so rows deleted by hand are left out of a later add.
 */
#include "tools/blocks/CBlockCalDlg.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "comm/BlockEdits.h"
#include "comm/BlockFileReaders.h"
#include "comm/BlockStockFile.h"
#include "comm/CStockInfo.h"
#include "frame/DialogKindApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "tools/blocks/BlockListRows.h"
#include "tools/blocks/BlockStockText.h"
#include "tools/blocks/CDlgBlockManager.h"
#include "widgets/BitmapLoading.h"

IMPLEMENT_DYNCREATE(CBlockCalDlg, CZelBaseDialog)
REGISTER_DIALOG_KIND(CBlockCalDlg, {.id = 29810});

namespace {

constexpr int kCalResultList = 10193;
constexpr int kCalOperationCombo = 10196;
constexpr int kCalGroupOneLabel = 10200;
constexpr int kCalGroupTwoLabel = 10201;
constexpr int kCalResultLine = 10202;
constexpr int kCalGroupOneButton = 10194;
constexpr int kCalGroupTwoButton = 10195;
constexpr int kCalComputeButton = 10197;
constexpr int kCalAddButton = 10198;
constexpr int kCalDeleteButton = 10199;
constexpr UINT kCalImages = 30998;
constexpr int kCalRowImage = 3;
constexpr char kCalHintTitle[] = "提示";
constexpr char kCalQuestionTitle[] = "提示：";
constexpr char kCalNothingToAdd[] = "没有要加入到板块的股票!";
constexpr char kCalChooseTwo[] = "请选择组合二!";
constexpr char kCalChooseOne[] = "请选择组合一!";
constexpr char kCalChooseBoth[] = "请选择两个股票组合!";
constexpr char kCalDeleteAllQuestion[] = "确认要删除全部的结果？";
constexpr char kCalResultHeader[] = "计算结果:";
constexpr char kCalResultFormat[] = "计算结果:共 %4d 只股票";
constexpr char kCalRemainingFormat[] = "删除结果:还有 %4d 只股票";

// Block membership goes by the eight bytes of the code.
using BlockCodeSet = std::unordered_set<std::uint64_t>;

// The entries of the block's file.
BlockCodeSet BlockFileCodes(const CString& name) {
    BlockCodeSet codes;
    // A file that yields no codes counts as an empty block, so a difference against it leaves all
    // of A.
    for (const StockCode& code : ReadBlockCodes(name).value_or(std::vector<StockCode>{})) codes.insert(StockCodeKey(code));
    return codes;
}

// Takes the codes from records already loaded, which spares a second read of the block's file.
BlockCodeSet CodesOf(const std::vector<CStockInfo*>& stocks) {
    BlockCodeSet codes;
    codes.reserve(stocks.size());
    for (const CStockInfo* stock : stocks) codes.insert(StockCodeKey(stock->code));
    return codes;
}

bool HoldsCode(const BlockCodeSet& codes, const CStockInfo* stock) { return codes.count(StockCodeKey(stock->code)) != 0; }

std::vector<CStockInfo*> BlockStocks(const CString& name) {
    std::vector<CStockInfo*> stocks;
    ReadBlockFile(&stocks, name, FALSE, nullptr, nullptr);
    return stocks;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBlockCalDlg, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, kCalGroupOneButton, &CBlockCalDlg::OnChooseGroupOne)
    ON_CONTROL(BN_CLICKED, kCalGroupTwoButton, &CBlockCalDlg::OnChooseGroupTwo)
    ON_CONTROL(BN_CLICKED, kCalAddButton, &CBlockCalDlg::OnAddToBlock)
    ON_CONTROL(BN_CLICKED, kCalComputeButton, &CBlockCalDlg::OnCompute)
    ON_CONTROL(BN_CLICKED, kCalDeleteButton, &CBlockCalDlg::OnDeleteRows)
    ON_CONTROL(CBN_SELCHANGE, kCalOperationCombo, &CBlockCalDlg::OnOperationChange)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CBlockCalDlg::OnCompileData)
END_MESSAGE_MAP()

CBlockCalDlg::CBlockCalDlg(CWnd* owner) : CZelBaseDialog(IDD, owner) {}

void CBlockCalDlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kCalOperationCombo, m_operations);
    DDX_Control(pDX, kCalResultList, m_result);
}

BOOL CBlockCalDlg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_result.ShowWindow(SW_SHOW);
    // Loaded only when there is no image list yet, so a repeated initialisation reuses the first
    // one.
    if (m_images.GetSafeHandle() == nullptr) CreateResourceImageList(m_images, kCalImages, 16, 16, RGB(255, 255, 255));
    m_result.SetImageList(&m_images, LVSIL_SMALL);
    // Matches the starting value of m_operation; setting the selection from code sends no
    // CBN_SELCHANGE, so OnOperationChange does not run here.
    m_operations.SetCurSel(kUnion);
    AddCodeNameColumns(m_result);
    m_result.SetExtendedStyle(m_result.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_result.DeleteAllItems();
    // Nothing is chosen or computed yet, so there is nothing to compute, delete or add.
    EnableItems({kCalComputeButton, kCalDeleteButton, kCalAddButton}, FALSE);
    EnableItems({kCalGroupTwoButton}, TRUE);
    GetDlgItem(kCalGroupOneButton)->SetFocus();
    // FALSE tells the dialog manager to leave the focus on the button set above; TRUE would move
    // it to the default control.
    return FALSE;
}

void CBlockCalDlg::EnableItems(std::initializer_list<int> ids, BOOL enable) {
    for (int id : ids) GetDlgItem(id)->EnableWindow(enable);
}

INT_PTR CBlockCalDlg::ChooseBlock(Target target, int mode) {
    // Must be set before the manager runs, since OnCompileData uses it to decide what the chosen
    // name is for.
    m_target = target;
    CDlgBlockManager manager(mode, this);
    return manager.DoModal();
}

void CBlockCalDlg::OnChooseGroupOne() {
    if (ChooseBlock(kGroupOne, CDlgBlockManager::kChooseBlock) == IDOK) {
        // The listed result belonged to the former first block, so it goes together with its count
        // line and the buttons that act on it.
        m_result.DeleteAllItems();
        EnableItems({kCalGroupOneButton, kCalGroupTwoButton}, TRUE);
        EnableItems({kCalDeleteButton, kCalAddButton}, FALSE);
        SetDlgItemText(kCalResultLine, kCalResultHeader);
    }
    EnableComputeWhenBothChosen();
}

void CBlockCalDlg::OnChooseGroupTwo() {
    if (ChooseBlock(kGroupTwo, CDlgBlockManager::kChooseBlock) == IDOK) EnableItems({kCalGroupTwoButton}, TRUE);
    EnableComputeWhenBothChosen();
}

// Both flags stay set once a block has been chosen, so after that every further visit to the
// manager, even a cancelled one, enables computing again.
void CBlockCalDlg::EnableComputeWhenBothChosen() {
    if (m_groupOneChosen && m_groupTwoChosen) EnableItems({kCalComputeButton}, TRUE);
}

void CBlockCalDlg::OnAddToBlock() {
    // Checked before the manager opens, so the user is not asked for a block when no rows are left
    // to add.
    if (m_result.GetItemCount() == 0) {
        ::MessageBox(m_hWnd, kCalNothingToAdd, kCalHintTitle, MB_ICONINFORMATION);
        return;
    }
    ChooseBlock(kAddResult, CDlgBlockManager::kSaveToBlock);
}

void CBlockCalDlg::OnOperationChange() {
    const int row = m_operations.GetCurSel();
    // The combo's rows must stand in the order of the Operation values. With no selection
    // GetCurSel gives -1, and the former operation is kept.
    if (row >= kUnion && row <= kIntersection) m_operation = row;
    // Enabled even when a group is still missing; OnCompute then asks for it.
    EnableItems({kCalComputeButton}, TRUE);
}

// Returns 1 only when stocks were passed on to a block; a name taken for a group, or a message
// that is not for this dialog, gives 0.
LRESULT CBlockCalDlg::OnCompileData(WPARAM wParam, LPARAM lParam) {
    if (wParam != CDlgBlockManager::kBlockChosen || lParam == 0) return 0;
    const CString& name = *reinterpret_cast<const CString*>(lParam);
    switch (m_target) {
        case kGroupOne:
            SetDlgItemText(kCalGroupOneLabel, name);
            m_groupOneChosen = true;
            return 0;
        case kGroupTwo:
            SetDlgItemText(kCalGroupTwoLabel, name);
            m_groupTwoChosen = true;
            return 0;
        case kAddResult: {
            std::vector<CStockInfo*> stocks;
            // Reads the rows as they stand now, after any deletions, instead of combining the
            // blocks again.
            for (int row = 0; row < m_result.GetItemCount(); ++row)
                stocks.push_back(reinterpret_cast<CStockInfo*>(m_result.GetItemData(row)));
            const BlockEditItem item{.stocks = &stocks};
            ReadBlockDefinition(name, BlockEdit::AddStockList, item, nullptr, false);
            return 1;
        }
        default: return 0;
    }
}

// With A holding 1, 2, 2 and B holding 2, 3, the union is 1, 2, 2, 3, the difference is 1 and the
// intersection is 2. The order comes from A first, except for the intersection, which follows B.
std::vector<CStockInfo*> CBlockCalDlg::Combine(int operation, const CString& nameA, const CString& nameB) {
    std::vector<CStockInfo*> stocksA = BlockStocks(nameA);
    // One block against itself needs no second read, and the union must not list its stocks twice.
    if (nameA.CompareNoCase(nameB) == 0) return operation == kDifference ? std::vector<CStockInfo*>{} : stocksA;
    std::vector<CStockInfo*> result;
    if (operation == kDifference) {
        // Only B's codes matter here, so its file entries are used without looking up their stock
        // records.
        const BlockCodeSet codesB = BlockFileCodes(nameB);
        std::copy_if(stocksA.begin(), stocksA.end(), std::back_inserter(result),
                     [&](const CStockInfo* stock) { return !HoldsCode(codesB, stock); });
        return result;
    }
    // Only B's known stocks are looked up, so A's known codes serve.
    const BlockCodeSet codesA = CodesOf(stocksA);
    const bool keepsMembers = operation == kIntersection;
    if (!keepsMembers) result = stocksA;
    for (CStockInfo* stock : BlockStocks(nameB)) {
        // One test serves both operations: the intersection keeps B's stocks that are in A, while
        // the union, already holding all of A, adds those that are not.
        if (HoldsCode(codesA, stock) == keepsMembers) result.push_back(stock);
    }
    return result;
}

void CBlockCalDlg::OnCompute() {
    // Stays disabled after a run, since the same input would give the same result; choosing a
    // block or changing the operation enables it again.
    EnableItems({kCalComputeButton}, FALSE);
    if (!m_groupOneChosen || !m_groupTwoChosen) {
        // Asks for the group that is missing: the second if only the first is chosen, the first if
        // only the second is, otherwise both.
        const char* text = m_groupOneChosen ? kCalChooseTwo : m_groupTwoChosen ? kCalChooseOne : kCalChooseBoth;
        ::MessageBox(m_hWnd, text, kCalQuestionTitle, MB_ICONINFORMATION);
        EnableItems({kCalGroupOneButton}, TRUE);
        return;
    }
    CString nameA;
    CString nameB;
    // The labels hold the only copy of the chosen names, so their text must remain exactly the
    // block name.
    GetDlgItemText(kCalGroupOneLabel, nameA);
    GetDlgItemText(kCalGroupTwoLabel, nameB);
    const std::vector<CStockInfo*> stocks = Combine(m_operation, nameA, nameB);
    CString line;
    // The cast matters because %4d reads an int from the variable arguments, while size() may be
    // wider.
    line.Format(kCalResultFormat, static_cast<int>(stocks.size()));
    SetDlgItemText(kCalResultLine, line);
    ListResult(stocks);
    if (!stocks.empty()) EnableItems({kCalDeleteButton, kCalAddButton}, TRUE);
    EnableItems({kCalGroupOneButton, kCalGroupTwoButton}, TRUE);
}

void CBlockCalDlg::ListResult(const std::vector<CStockInfo*>& stocks) {
    m_result.DeleteAllItems();
    for (CStockInfo* stock : stocks) AppendCodeNameRow(m_result, stock, kCalRowImage);
}

// Deletes the selected rows, or offers to clear the whole list when none is selected.
void CBlockCalDlg::OnDeleteRows() {
    const std::vector<int> rows = SelectedListRows(m_result);
    if (!rows.empty()) {
        DeleteListRows(m_result, rows);
        // Keeps a selection near the deleted place: removing row 4 of five rows leaves four, so
        // min(4, 3) selects row 3. If no rows remain the argument is -1 and nothing is selected.
        SelectBlockListRow(m_result, std::min(rows.front(), m_result.GetItemCount() - 1));
    } else if (::MessageBox(m_hWnd, kCalDeleteAllQuestion, kCalHintTitle, MB_ICONQUESTION | MB_YESNOCANCEL) == IDYES) {
        m_result.DeleteAllItems();
        EnableItems({kCalGroupOneButton, kCalGroupTwoButton}, TRUE);
    }
    CString line;
    // Reached on every path, so a declined question also replaces the result line with the
    // remaining count.
    line.Format(kCalRemainingFormat, m_result.GetItemCount());
    SetDlgItemText(kCalResultLine, line);
    if (m_result.GetItemCount() == 0) EnableItems({kCalDeleteButton, kCalAddButton}, FALSE);
}
