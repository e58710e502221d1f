/*
 * Runs a picker in which a tab selects the source, the left list or tree shows its categories or
 * blocks, and the right list shows the stocks of the row selected there. Selections come back as
 * notices, through OnListNotify or OnTreeSelChanged, and these fill the right list. Pick delivers
 * a stock to a place that m_wOptions decides. As a chooser the dialog hides the stocks and writes
 * the selected category or block into the caller's record instead. Options, market filter and
 * record must be set before it opens, since OnInitDialog builds the tabs and lists from them.
 */
#include "tools/blocks/CDlgSelectStock.h"

#include <algorithm>

#include "comm/BlockFileReaders.h"
#include "comm/MarketType.h"
#include "comm/MarketVocabulary.h"
#include "comm/StockLookup.h"
#include "comm/StockEntryCodeApi.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "formula/ViewParamBlock.h"
#include "foundation/BlockFolder.h"
#include "foundation/BlockLists.h"
#include "foundation/CPublicData.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/win/WinMessages.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "formula/MarketCategoriesApi.h"
#include "formula/StockQueryApi.h"
#include "tools/blocks/StockSpiritApi.h"
#include "widgets/BitmapLoading.h"

namespace {

constexpr int kPickerStockList = 1037;
constexpr int kPickerCategoryList = 1038;
constexpr int kPickerTabs = 1100;
constexpr int kPickerBlockTree = 10306;
constexpr BYTE kStockListType = 2;
constexpr BYTE kCategoryListType = 4;
constexpr BYTE kNameListType = 8;
constexpr WPARAM kStockDoubleClick = 2;
constexpr UINT kPickerImages = 28601;
constexpr COLORREF kPickerImageMask = RGB(0, 128, 128);
constexpr int kPickerRowImage = 9;
// The caller record's first word that keeps the main indexes in the
// chooser's categories.
constexpr std::uint32_t kKeepIndexCategories = 0x110;
constexpr char kOverlayRow[] = "叠加大盘";
constexpr char kShanghaiIndex[] = "1A0001";
// Two trailing spaces pad this code to six characters, the length of the other index's code.
constexpr char kShenzhenIndex[] = "2A01  ";
constexpr UINT kOverlayMessage = 0x465;
constexpr WPARAM kOverlayStock = 0x20000;
constexpr WPARAM kOpenStockDragCode = 0x1000;
// A row dragged in the name list is reported with a point, not a record:
// moved (0) and dropped outside the list (1).
constexpr WPARAM kPickerRowDragged = 0;
constexpr WPARAM kPickerRowDraggedOut = 1;
// Posted to update OK once a press in a list has changed its selection.
constexpr UINT kPickerUpdateOk = WM_USER + 0x101;

// What the page view is handed with an overlay.
struct OverlayRequest {
    int code = 13;
    CWnd* view = nullptr;
    CStockInfo* record = nullptr;
};

// Buttons and the left list keep the sizes of the first layout for every
// later picker.
struct PickerSizes {
    bool measured = false;
    CSize button;
    int listWidth = 0;
};

PickerSizes& SharedPickerSizes() {
    static PickerSizes sizes;
    return sizes;
}

// Gives -1 when nothing is selected; callers test for a row of 0 or more.
int PickerSelectedRow(const CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

// The focus goes with the selection so that the arrow keys start from this row. An empty list is
// left alone.
void PickerSelectFirstRow(CListCtrl& list) {
    if (list.GetItemCount() > 0) list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSelectStock, CZelBaseDialog)
    ON_WM_SIZE()
    ON_MESSAGE(kListNotify, &CDlgSelectStock::OnListNotify)
    ON_MESSAGE(kPickerUpdateOk, &CDlgSelectStock::OnUpdateOk)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgSelectStock::OnCompileDragData)
    ON_NOTIFY(TCN_SELCHANGE, kPickerTabs, &CDlgSelectStock::OnTabChange)
    ON_NOTIFY(TVN_SELCHANGED, kPickerBlockTree, &CDlgSelectStock::OnTreeSelChanged)
END_MESSAGE_MAP()

CDlgSelectStock::CDlgSelectStock(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

void CDlgSelectStock::DoDataExchange(CDataExchange* pDX) {
    DDX_ControlEx(pDX, kPickerStockList, m_stockList);
    DDX_ControlEx(pDX, kPickerCategoryList, m_categoryList);
    DDX_ControlEx(pDX, kPickerTabs, m_tabs);
    DDX_ControlEx(pDX, kPickerBlockTree, m_blockTree);
}

// A filter of 0 sets no market class and counts as offering stocks. The answer decides whether the
// block tree is built and whether an overlay picker gets its index tab.
bool CDlgSelectStock::OffersStocks() const {
    return m_wMarketFilter == 0 || MarketClassOf(m_wMarketFilter) == kMarketClassStock;
}

BOOL CDlgSelectStock::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // The exclusions must be in place before the first tab is shown, because FillCategories reads
    // them. A chooser without a caller record excludes both kinds as well.
    if (IsChooser() && !(m_pCallerRecord != nullptr && m_pCallerRecord->pageWord == kKeepIndexCategories)) {
        m_excludedKinds = {kMarketShanghai, kMarketShenzhen};
    }
    if (m_wOptions & kSeveralStocks) m_stockList.ModifyStyle(LVS_SINGLESEL, 0);
    m_categoryList.SetListType(kCategoryListType);
    m_categoryList.InsertColumn(0, "");
    if (IsChooser()) {
        m_stockList.ShowWindow(SW_HIDE);
    } else {
        m_stockList.SetListType(kStockListType);
        m_stockList.InsertColumn(0, "");
    }
    SetCaption();
    if (OffersStocks()) BuildBlockTree();
    AddTabs();
    // Layout sets the width of column 0, so it follows the InsertColumn calls. The tabs must exist
    // before ShowSelectedTab, which looks up the kind of the current one.
    Layout();
    ShowSelectedTab();
    return TRUE;
}

void CDlgSelectStock::SetCaption() {
    CString caption;
    caption.Format((m_wOptions & kOverlay) ? "叠加%s" : "选择%s", GetInstrumentKindName(m_wMarketFilter));
    SetWindowText(caption);
}

// One root per section of "block.def", its blocks below it.
void CDlgSelectStock::BuildBlockTree() {
    // The image list is a member because the tree only refers to it and does not own it; it has to
    // live as long as the tree shows rows.
    CreateResourceImageList(m_treeImages, kPickerImages, 16, 0, kPickerImageMask);
    m_blockTree.SetImageList(&m_treeImages, TVSIL_NORMAL);
    const CString file = GetBlockFolderFile(kSystemBlockDefinitions);
    // A null section asks for the section names themselves; in the loop each of them is the
    // section whose keys are the block names.
    GetPublicData()->ReadSectionKeys(nullptr, m_systemCategories, file);
    for (const CString& category : m_systemCategories) {
        const HTREEITEM root = m_blockTree.InsertItem(category, kPickerRowImage, kPickerRowImage);
        std::vector<CString> blocks;
        GetPublicData()->ReadSectionKeys(category, blocks, file);
        for (const CString& block : blocks) {
            if (!block.IsEmpty()) m_blockTree.InsertItem(block, kPickerRowImage, kPickerRowImage, root);
        }
    }
}

void CDlgSelectStock::AddTabs() {
    if (IsChooser()) {
        // Only the bits 0xF00 count: a second word of 0x1234 gives 0x200 and so the system block
        // names. A missing record gives 0 and falls to the default, the categories.
        switch (m_pCallerRecord != nullptr ? m_pCallerRecord->secondWord & 0xF00 : 0) {
            case 0x200: AddTab("系统板块", TabKind::SystemNames); break;
            case 0x300: AddTab("自定板块", TabKind::UserNames); break;
            case 0x800: AddTab("自定板块/系统板块", TabKind::UserAndSystemNames); break;
            case 0x900: AddTab("所有分类", TabKind::Everything); break;
            default: AddTab("系统分类", TabKind::Categories); break;
        }
        return;
    }
    AddTab("系统分类", TabKind::Categories);
    AddTab("系统板块", TabKind::SystemBlocks);
    AddTab("自定板块", TabKind::UserBlocks);
    if ((m_wOptions & kOverlay) && OffersStocks()) {
        AddTab(kOverlayRow, TabKind::Overlay);
        // Setting the current tab from code sends no TCN_SELCHANGE, so the overlay rows appear
        // only through the ShowSelectedTab call that ends OnInitDialog.
        m_tabs.SetCurSel(m_tabs.GetItemCount() - 1);
    }
}

// The caption and the kind are added together and at the end, which keeps a tab's index equal to
// its index in m_tabKinds. A tab inserted elsewhere would break the lookup in ShowSelectedTab.
void CDlgSelectStock::AddTab(LPCTSTR caption, TabKind kind) {
    m_tabs.InsertItem(m_tabs.GetItemCount(), caption);
    m_tabKinds.push_back(kind);
}

void CDlgSelectStock::OnTabChange(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    ShowSelectedTab();
}

void CDlgSelectStock::ShowSelectedTab() {
    // No current tab (-1) is taken as the first one. The next test then covers the case that no
    // tab has been added yet.
    const int tab = std::max(m_tabs.GetCurSel(), 0);
    if (tab >= static_cast<int>(m_tabKinds.size())) return;
    // Set before any row is selected below: the selection notices lead to OnCategorySelected,
    // which reads m_shownTab to tell a user block from a category.
    m_shownTab = m_tabKinds[static_cast<std::size_t>(tab)];
    m_stockList.DeleteAllItems();
    const bool tree = m_shownTab == TabKind::SystemBlocks;
    m_blockTree.ShowWindow(tree ? SW_SHOW : SW_HIDE);
    m_categoryList.ShowWindow(tree ? SW_HIDE : SW_SHOW);
    if (tree) {
        // There is no root when the tree was not built for the market filter or when the file has
        // no sections; the stock list then stays empty.
        if (const HTREEITEM root = m_blockTree.GetRootItem()) {
            m_blockTree.Expand(root, TVE_EXPAND);
            if (const HTREEITEM first = m_blockTree.GetChildItem(root)) {
                // Selecting the block selected already tells nobody.
                if (m_blockTree.GetSelectedItem() == first) {
                    ListTreeBlock(first);
                } else {
                    // The stocks are not listed here: the change of selection raises
                    // TVN_SELCHANGED, and OnTreeSelChanged lists them.
                    m_blockTree.SelectItem(first);
                }
            }
        }
        m_blockTree.SetFocus();
        UpdateOk();
        return;
    }
    m_categoryList.DeleteAllItems();
    const bool names = m_shownTab != TabKind::Categories && m_shownTab != TabKind::UserBlocks;
    // The list type decides how a selection is reported: the category type brings a kind along
    // with the text, the name type is handled by its text alone. User blocks keep the category
    // type, so OnCategorySelected has to tell them apart by the tab.
    m_categoryList.SetListType(names ? kNameListType : kCategoryListType);
    switch (m_shownTab) {
        case TabKind::Categories: FillCategories(); break;
        case TabKind::UserBlocks:
        case TabKind::UserNames: AddNameRows(UserBlocks); break;
        case TabKind::SystemNames: AddNameRows(SystemBlocks); break;
        case TabKind::UserAndSystemNames:
            AddNameRows(SystemBlocks);
            AddNameRows(UserBlocks);
            break;
        case TabKind::Everything:
            FillCategories();
            AddNameRows(SystemBlocks);
            AddNameRows(UserBlocks);
            break;
        case TabKind::Overlay: m_categoryList.InsertItem(0, kOverlayRow); break;
        case TabKind::SystemBlocks: break;
    }
    // Nothing else here lists stocks for these tabs; the right list is filled by the notice that
    // follows this selection.
    PickerSelectFirstRow(m_categoryList);
    UpdateOk();
}

void CDlgSelectStock::FillCategories() {
    for (const MarketCategory& category : CollectMarketCategories(m_wMarketFilter, m_excludedKinds)) {
        const int row = m_categoryList.InsertItem(m_categoryList.GetItemCount(), category.name, kPickerRowImage);
        m_categoryList.SetItemData(row, category.kind);
    }
}

// Appends to the rows already there, so two calls in a row give one joined list.
void CDlgSelectStock::AddNameRows(int blockListKind) {
    std::vector<CString> names;
    GetPublicData()->FillBlockList(blockListKind, &names);
    for (const CString& name : names) m_categoryList.InsertItem(m_categoryList.GetItemCount(), name);
}

void CDlgSelectStock::OnSize(UINT nType, int cx, int cy) {
    CZelBaseDialog::OnSize(nType, cx, cy);
    Layout();
}

void CDlgSelectStock::Layout() {
    CWnd* ok = GetDlgItem(IDOK);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    // WM_SIZE can arrive while the dialog is still being created, before the controls exist or are
    // attached; OnInitDialog lays out again once they are.
    if (ok == nullptr || cancel == nullptr || m_categoryList.m_hWnd == nullptr) return;
    PickerSizes& sizes = SharedPickerSizes();
    if (!sizes.measured) {
        CRect button;
        CRect list;
        ok->GetWindowRect(&button);
        m_categoryList.GetWindowRect(&list);
        // Measured before anything is moved: a chooser stretches the left list over the whole
        // client width, and measuring after that would hand the stretched width to later pickers.
        sizes = {true, button.Size(), list.Width()};
    }
    CRect client;
    GetClientRect(&client);
    // With buttons 23 high the tabs end at 22 and the lists start at 24. In a client area 400 high
    // the buttons then start at 373 and the lists are 345 high.
    const int tabBottom = 2 + sizes.button.cy - 3;
    m_tabs.MoveWindow(4, 2, client.Width() - 8, tabBottom - 2);
    const int buttonTop = client.bottom - 4 - sizes.button.cy;
    cancel->MoveWindow(client.right - 4 - sizes.button.cx, buttonTop, sizes.button.cx, sizes.button.cy);
    // In a client area 500 wide with buttons 75 wide, Cancel starts at 421 and OK at 342, which
    // leaves 4 between them.
    ok->MoveWindow(client.right - 8 - 2 * sizes.button.cx, buttonTop, sizes.button.cx, sizes.button.cy);
    const int listTop = tabBottom + 2;
    const int listHeight = std::max(buttonTop - 4 - listTop, 0);
    // A left list 150 wide puts the stocks at 156, and in a client area 500 wide they get 340. In
    // a chooser the left list takes all the room, the stock width comes out as -2 and is raised to
    // 0.
    const int leftWidth = IsChooser() ? client.Width() - 8 : sizes.listWidth;
    m_categoryList.MoveWindow(4, listTop, leftWidth, listHeight);
    m_blockTree.MoveWindow(4, listTop, leftWidth, listHeight);
    m_categoryList.SetColumnWidth(0, std::max(leftWidth - 4, 0));
    const int stockLeft = 4 + leftWidth + 2;
    const int stockWidth = std::max(client.right - 4 - stockLeft, 0);
    m_stockList.MoveWindow(stockLeft, listTop, stockWidth, listHeight);
    m_stockList.SetColumnWidth(0, std::max(stockWidth - 4, 0));
}

void CDlgSelectStock::UpdateOk() {
    // The system block tab keeps OK enabled whatever is selected; the other tabs need a selected
    // row in one of the two lists.
    const bool selected = m_shownTab == TabKind::SystemBlocks || PickerSelectedRow(m_categoryList) >= 0 ||
                          PickerSelectedRow(m_stockList) >= 0;
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(selected);
}

LRESULT CDlgSelectStock::OnUpdateOk(WPARAM, LPARAM) {
    UpdateOk();
    return 0;
}

LRESULT CDlgSelectStock::OnListNotify(WPARAM wParam, LPARAM lParam) {
    // What lParam points to depends on wParam: text in the selection notices, a stock in a stock
    // double click. The cast pointer is therefore used only in the branches that have matched a
    // list type.
    const auto* text = reinterpret_cast<const CString*>(lParam);
    if (wParam == kListPressNotice) {
        PostMessage(kPickerUpdateOk);
    } else if (wParam == kListDoubleClick) {
        // Selecting the row has already filled the caller's record, so a double click in a chooser
        // only has to close the dialog.
        if (IsChooser()) OnOK();
    } else if (wParam == kStockDoubleClick) {
        // When several stocks may be chosen, a double click picks nothing and the selection waits
        // for OK.
        if (!(m_wOptions & kSeveralStocks)) Pick(reinterpret_cast<CStockInfo*>(lParam));
    } else if (LOWORD(wParam) == kCategoryListType && text != nullptr) {
        // The high word is the category's kind: a wParam of 0x00110004 means list type 4 and kind
        // 0x11.
        OnCategorySelected(HIWORD(wParam), *text);
    } else if (LOWORD(wParam) == kNameListType && text != nullptr) {
        OnBlockSelected(*text);
    }
    UpdateOk();
    return 0;
}

void CDlgSelectStock::OnCategorySelected(WORD kind, const CString& name) {
    if (IsChooser()) {
        ChooseCategory(kind);
    } else if (m_shownTab == TabKind::UserBlocks) {
        ListBlockStocks(name);
    } else {
        ListKindStocks(kind);
    }
}

void CDlgSelectStock::OnBlockSelected(const CString& name) {
    // Tested first because this row is not the name of a block and has no block file to read. The
    // option is tested too, so that in other pickers a block of that name is still read as a
    // block.
    if ((m_wOptions & kOverlay) && name == kOverlayRow) {
        ListOverlayIndexes();
    } else if (IsChooser()) {
        ChooseBlock(name);
    } else {
        ListBlockStocks(name);
    }
}

void CDlgSelectStock::ChooseCategory(WORD kind) {
    // The record is written on selection, not on OK, so it has changed even when the user cancels.
    // A caller has to look at the dialog's result before using it.
    if (m_pCallerRecord != nullptr) m_pCallerRecord->stockCode.marketType = kind;
}

void CDlgSelectStock::ChooseBlock(const CString& name) {
    if (m_pCallerRecord == nullptr) return;
    m_pCallerRecord->SetText(name);
    // This type tells the caller that the record's text names a block; a chosen category puts its
    // own kind in the same field.
    m_pCallerRecord->stockCode.marketType = kChosenBlockType;
}

void CDlgSelectStock::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    ListTreeBlock(reinterpret_cast<const NMTREEVIEW*>(pNMHDR)->itemNew.hItem);
}

void CDlgSelectStock::ListTreeBlock(HTREEITEM item) {
    // Items with children are category headings and list nothing; the stocks shown before stay.
    if (item == nullptr || m_blockTree.ItemHasChildren(item)) return;
    m_stockList.DeleteAllItems();
    ListBlockStocks(m_blockTree.GetItemText(item));
    m_blockTree.Expand(item, TVE_EXPAND);
}

void CDlgSelectStock::ListStocks(const std::vector<CStockInfo*>& stocks) {
    m_stockList.DeleteAllItems();
    for (CStockInfo* stock : stocks) AddStockRow(stock);
    // The first stock is selected so that OK has a stock to pick at once.
    PickerSelectFirstRow(m_stockList);
}

int CDlgSelectStock::AddStockRow(CStockInfo* stock) {
    const int row = m_stockList.InsertItem(m_stockList.GetItemCount(), GetStockEntryLabel(*stock));
    // The row holds a bare pointer that Pick and PickSelectedRows cast back, so the stock record
    // must outlive the row.
    m_stockList.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
    return row;
}

void CDlgSelectStock::ListKindStocks(WORD kind) { ListStocks(QueryCategoryStocks(kind)); }

void CDlgSelectStock::ListBlockStocks(const CString& name) {
    std::vector<CStockInfo*> stocks;
    ReadBlockFile(&stocks, name, FALSE, nullptr, nullptr);
    ListStocks(stocks);
}

// The two main indexes, the one of the current stock's exchange selected.
void CDlgSelectStock::ListOverlayIndexes() {
    m_stockList.DeleteAllItems();
    const WORD exchange = MarketKeyOf(CurrentStockCode().marketType);
    const std::pair<const char*, WORD> indexes[] = {{kShanghaiIndex, kMarketShanghai},
                                                    {kShenzhenIndex, kMarketShenzhen}};
    for (const auto& [code, market] : indexes) {
        CStockInfo* stock = FindStock(code, 0, kFindByCode | kFindNoCurrent, FALSE);
        // An index that is not found gets no row, and the other one is still listed.
        if (stock == nullptr) continue;
        const int row = AddStockRow(stock);
        // When the current stock is on neither exchange, no index is selected, and OK closes the
        // dialog without an overlay.
        if (exchange == market) {
            m_stockList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
    }
}

void CDlgSelectStock::Pick(CStockInfo* stock) {
    if (stock == nullptr) return;
    PageFrame* frame = GetActiveChildFrame();
    // The first option that matches wins, in the order written here. Only the last branch closes
    // the dialog itself; after the others it stays open unless the caller of Pick closes it.
    if (m_wOptions & kOverlay) {
        CWnd* view = frame != nullptr ? frame->GetActivePageView() : nullptr;
        OverlayRequest request{13, view, stock};
        // The request lives on the stack, which is enough because SendMessage returns only after
        // the view has handled it. The view must not keep the pointer.
        if (view != nullptr) view->SendMessage(kOverlayMessage, kOverlayStock, reinterpret_cast<LPARAM>(&request));
    } else if (m_wOptions & kSendDragData) {
        DragDataRecord record;
        record.SetStockCode(&stock->code);
        if (CWnd* frameWnd = frame != nullptr ? frame->GetFrameWnd() : nullptr) {
            frameWnd->SendMessage(g_msgCompileDragData, kOpenStockDragCode, reinterpret_cast<LPARAM>(&record));
        }
    } else if (m_wOptions & kSeveralStocks) {
        // The stock passed in only shows that there is a choice; the result is every selected row.
        PickSelectedRows();
    } else if (m_wOptions & kPickIntoRecord) {
        if (m_pCallerRecord != nullptr) m_pCallerRecord->stockCode = stock->code;
        EndDialog(IDOK);
    }
}

void CDlgSelectStock::PickSelectedRows() {
    if (m_pResultList == nullptr) return;
    // The caller's list is replaced, not extended. With no row selected OnOK does not call Pick,
    // so the list then keeps what it held.
    m_pResultList->clear();
    for (int row = PickerSelectedRow(m_stockList); row >= 0; row = m_stockList.GetNextItem(row, LVNI_SELECTED)) {
        m_pResultList->push_back(reinterpret_cast<CStockInfo*>(m_stockList.GetItemData(row)));
    }
}

void CDlgSelectStock::OnOK() {
    // A chooser never picks a stock: its result was written to the record when the row was
    // selected.
    const int row = IsChooser() ? -1 : PickerSelectedRow(m_stockList);
    if (row >= 0) Pick(reinterpret_cast<CStockInfo*>(m_stockList.GetItemData(row)));
    CZelBaseDialog::OnOK();
}

BOOL CDlgSelectStock::PreTranslateMessage(MSG* pMsg) {
    // The character is taken before the focused control sees it, so it opens the keyboard spirit
    // instead of moving the list's selection. It is passed on as the first key, and TRUE stops any
    // further handling.
    if (pMsg->message == WM_CHAR && IsSpiritKey(static_cast<UINT>(pMsg->wParam))) {
        OpenStockSpirit(this, static_cast<UINT>(pMsg->wParam), m_wMarketFilter);
        return TRUE;
    }
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}

// The keyboard spirit's stock: the one stock of the result list, or
// picked; then the dialog closes.
LRESULT CDlgSelectStock::OnCompileDragData(WPARAM wParam, LPARAM lParam) {
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    // The drag codes 0 and 1 come with a point, so they must be turned away before lParam is read
    // as a record.
    if (wParam == kPickerRowDragged || wParam == kPickerRowDraggedOut || !CarriesDragRecord(wParam) ||
        record == nullptr) {
        return 0;
    }
    CStockInfo* stock = FindStockOrCurrent(&record->stockCode, FALSE);
    if (stock == nullptr) return 0;
    // The result list is set directly because Pick would collect the selected rows, which need not
    // include the stock just typed.
    if ((m_wOptions & kSeveralStocks) && m_pResultList != nullptr) {
        *m_pResultList = {stock};
    } else {
        Pick(stock);
    }
    // Needed here because Pick closes the dialog in only one of its branches.
    EndDialog(IDOK);
    return 0;
}
