/*
 * Lets the user tick stocks of the active page and add them to one block. The list is filled once
 * when the dialog opens, and a row's tick exists only as its image index, from which the ticked
 * stocks are read again whenever they are needed. The add button opens the block manager modally,
 * and the chosen name comes back through OnCompileData, which does the writing.
 */
#include "tools/blocks/CBlockBatch.h"

#include <vector>

#include "comm/BlockEdits.h"
#include "comm/CStockInfo.h"
#include "frame/DialogKindApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "tools/blocks/ActivePageStocksApi.h"
#include "tools/blocks/BlockStockText.h"
#include "tools/blocks/CDlgBlockManager.h"

IMPLEMENT_DYNCREATE(CBlockBatch, CZelBaseDialog)
REGISTER_DIALOG_KIND(CBlockBatch, {.id = 30039});

namespace {

constexpr int kBatchList = 10192;
constexpr int kBatchAddButton = 10191;
constexpr int kBatchTickAllButton = 5;
constexpr int kBatchTickNoneButton = 4;
constexpr BYTE kBatchListType = 18;
constexpr int kBatchTicked = 1;
constexpr int kBatchUnticked = 0;

}  // namespace

BEGIN_MESSAGE_MAP(CBlockBatch, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, kBatchTickAllButton, &CBlockBatch::OnTickAll)
    ON_CONTROL(BN_CLICKED, kBatchTickNoneButton, &CBlockBatch::OnTickNone)
    ON_CONTROL(BN_CLICKED, kBatchAddButton, &CBlockBatch::OnAddToBlock)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CBlockBatch::OnTickToggled)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CBlockBatch::OnCompileData)
END_MESSAGE_MAP()

CBlockBatch::CBlockBatch(CWnd* owner) : CZelBaseDialog(IDD, owner) {}

void CBlockBatch::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, kBatchList, m_list);
}

BOOL CBlockBatch::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // Disabled because the rows below all start unticked; a toggled tick updates it.
    GetDlgItem(kBatchAddButton)->EnableWindow(FALSE);
    m_list.ShowWindow(SW_SHOW);
    m_list.SetListType(kBatchListType);
    AddCodeNameColumns(m_list);
    for (CStockInfo* stock : ActivePageVisibleStocks()) AppendCodeNameRow(m_list, stock, kBatchUnticked);
    return TRUE;
}

void CBlockBatch::OnTickAll() { m_list.SetAllChecks(kBatchTicked); }

void CBlockBatch::OnTickNone() { m_list.SetAllChecks(kBatchUnticked); }

// Keeps no separate selection state: a row counts as ticked when its image index is kBatchTicked,
// so the images given to AppendCodeNameRow must stay these two values.
std::vector<CStockInfo*> CBlockBatch::TickedStocks() const {
    std::vector<CStockInfo*> stocks;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        LVITEM item{};
        // Only the image is requested; the record is fetched from the item data for ticked rows
        // alone.
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        if (m_list.GetItem(&item) && item.iImage == kBatchTicked)
            stocks.push_back(reinterpret_cast<CStockInfo*>(m_list.GetItemData(row)));
    }
    return stocks;
}

void CBlockBatch::UpdateAddButton() { GetDlgItem(kBatchAddButton)->EnableWindow(!TickedStocks().empty()); }

LRESULT CBlockBatch::OnTickToggled(WPARAM, LPARAM) {
    UpdateAddButton();
    return 0;
}

// This dialog is passed as the manager's owner; the stocks are gathered only once a name arrives.
void CBlockBatch::OnAddToBlock() {
    CDlgBlockManager manager(CDlgBlockManager::kAddToBlock, this);
    manager.DoModal();
}

LRESULT CBlockBatch::OnCompileData(WPARAM wParam, LPARAM lParam) {
    // For kBlockChosen, lParam is read as a pointer to the block's name, so other codes and a null
    // pointer are turned away before the cast.
    if (wParam != CDlgBlockManager::kBlockChosen || lParam == 0) return 0;
    const std::vector<CStockInfo*> stocks = TickedStocks();
    // The item only points to the local vector, which must therefore stay alive through the call
    // below.
    const BlockEditItem item{.stocks = &stocks};
    ReadBlockDefinition(*reinterpret_cast<const CString*>(lParam), BlockEdit::AddStockList, item, nullptr, false);
    return 1;
}
