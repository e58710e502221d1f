/*
 * Shows which blocks contain one stock, in a modeless window that is hidden rather than closed.
 * The stock comes from the constructor or the active page; SetStock only remembers it, and Refresh
 * must follow to rebuild the caption and the rows. Double-clicking a row sends the block's name to
 * the active page's frame window.
 */
#include "tools/blocks/CBlockIncludeDlg.h"

#include <vector>

#include "comm/BlockEdits.h"
#include "comm/BlockFileReaders.h"
#include "comm/CStockInfo.h"
#include "formula/DragDataRecord.h"
#include "frame/DialogKindApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/NotifyStructs.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "tools/blocks/ActivePageStocksApi.h"
#include "tools/blocks/BlockStockText.h"
#include "widgets/BitmapLoading.h"

IMPLEMENT_DYNCREATE(CBlockIncludeDlg, CZelBaseDialog)
REGISTER_DIALOG_KIND(CBlockIncludeDlg, {.id = 30045, .singleton = true});

BEGIN_MESSAGE_MAP(CBlockIncludeDlg, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, 3, &CBlockIncludeDlg::OnRefreshButton)
    ON_NOTIFY(NM_DBLCLK, 7062, &CBlockIncludeDlg::OnRowDoubleClick)
END_MESSAGE_MAP()

namespace {

constexpr int kIncludeBlockList = 7062;
constexpr UINT kIncludeImages = 30998;
constexpr int kIncludeRowImage = 4;
// Label tips: the platform's list draws whole texts, so only the style bit.
constexpr DWORD kIncludeLabelTip = 0x4000;
constexpr WPARAM kOpenBlockPage = 0x1005;
constexpr char kIncludeCaptionFormat[] = "%s(%s)所属板块";

}  // namespace

CBlockIncludeDlg::CBlockIncludeDlg() : CZelBaseDialog(IDD, nullptr) {}

// Create runs OnInitDialog before it returns, so m_stock has to be set in the initialiser list for
// the first Refresh to find it. If Create fails, nothing is shown.
CBlockIncludeDlg::CBlockIncludeDlg(CStockInfo* stock, CWnd* owner) : CZelBaseDialog(IDD, owner), m_stock(stock) {
    if (Create(IDD, owner)) AnimateShowWindow(SW_SHOW);
}

void CBlockIncludeDlg::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIncludeBlockList, m_list);
}

BOOL CBlockIncludeDlg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    CenterWindow(GetParent());
    if (m_images.GetSafeHandle() == nullptr) CreateResourceImageList(m_images, kIncludeImages, 16, 16, RGB(255, 255, 255));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    // One-click activation is cleared because two-click activation is set in its place.
    const DWORD styles = m_list.GetExtendedStyle() & ~LVS_EX_ONECLICKACTIVATE;
    m_list.SetExtendedStyle(styles | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE |
                            kIncludeLabelTip);
    m_list.InsertColumn(0, "板块名称", LVCFMT_CENTER, 150);
    m_list.InsertColumn(1, "支数", LVCFMT_CENTER, 60);
    // Covers creation by name and a null stock given to the other constructor.
    if (m_stock == nullptr) m_stock = ActivePageStock();
    Refresh();
    return TRUE;
}

int CBlockIncludeDlg::SetStock(CStockInfo* stock) {
    if (stock == nullptr) return 0;
    m_stock = stock;
    return 1;
}

int CBlockIncludeDlg::Refresh() {
    if (m_stock == nullptr) return 0;
    CString caption;
    // Formatting takes raw character pointers, and the temporary strings behind them live until
    // the end of this statement.
    caption.Format(kIncludeCaptionFormat, ShortStockName(*m_stock).GetString(), m_stock->code.GetCode().GetString());
    SetWindowText(caption);
    m_list.DeleteAllItems();
    std::vector<CString> blocks;
    FindBlocksOfStock(m_stock, blocks, nullptr);
    for (const CString& block : blocks) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), block, kIncludeRowImage);
        CString count;
        // With no output list only the returned count is used. Each block's file is read again at
        // every refresh, so the cost grows with the number of blocks found.
        count.Format("%i", ReadBlockFile(nullptr, block, FALSE, nullptr, nullptr));
        m_list.SetItemText(row, 1, count);
    }
    return 1;
}

void CBlockIncludeDlg::Reshow() {
    // Without a current stock on the page the former one is kept, and Refresh lists its blocks
    // anew.
    SetStock(ActivePageStock());
    Refresh();
    AnimateShowWindow(SW_SHOW);
}

// Hiding keeps the window, its stock and its images for the next Reshow.
void CBlockIncludeDlg::OnCancel() { AnimateShowWindow(SW_HIDE); }

void CBlockIncludeDlg::OnRefreshButton() {
    // Unlike Reshow, does nothing when the page has no current stock.
    if (SetStock(ActivePageStock()) != 0) Refresh();
}

void CBlockIncludeDlg::OnRowDoubleClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    PageFrame* frame = GetActiveChildFrame();
    CWnd* frameWnd = frame != nullptr ? frame->GetFrameWnd() : nullptr;
    // A double click on empty space can leave no row selected, and there may be no active page
    // frame to receive the message.
    if (row < 0 || frameWnd == nullptr) return;
    DragDataRecord record;
    record.SetName(m_list.GetItemText(row, 0));
    // SendMessage returns only after the message is handled, so the record may live on the stack.
    frameWnd->SendMessage(g_msgCompileDragData, kOpenBlockPage, reinterpret_cast<LPARAM>(&record));
}
