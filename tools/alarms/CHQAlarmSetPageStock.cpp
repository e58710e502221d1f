/*
 * Edits the list of watched stocks on a private copy, m_items, taken in SetData and written back
 * to the alarm data in ApplyData. Stocks arrive by AddStock, from the caller or from a drag-data
 * message; the buttons delete, edit or clear them. After a change Refill rebuilds the rows in the
 * order of m_items, so a row number is always used as an index into it. The pop-up switch is
 * copied in and out in the same way.
 */
#include "tools/alarms/CHQAlarmSetPageStock.h"

#include <exception>
#include <new>

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/StockLookup.h"
#include "formula/DragDataRecord.h"
#include "foundation/RunLog.h"
#include "frame/CompileDataRecords.h"
#include "frame/FramePromptApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "tools/alarms/AlarmQuoteValues.h"
#include "tools/alarms/AlarmRecords.h"
#include "tools/alarms/CDlgHQAlarmParam.h"
#include "tools/alarms/CHqAlarmData.h"
#include "widgets/BitmapLoading.h"

namespace {

constexpr int kStockList = 10158;
constexpr int kAddStock = 4;
constexpr int kDeleteStock = 5;
constexpr int kEditStock = 6;
constexpr int kClearStocks = 7;
constexpr int kPopUpBox = 10177;
constexpr UINT kStockImages = 7107;
constexpr WPARAM kSpiritCode = 23;
constexpr double kBreakFraction = 0.05;
constexpr char kStockCaption[] = "提示";
constexpr char kNoSelection[] = "请先选择一支商品!";
constexpr char kListedAlready[] = "加入股票%s(%s)不成功:已经存在!";
constexpr char kNotMade[] = "加入股票%s(%s)不成功:未知的原因!";
constexpr char kAddFailed[] = "预警股票加入异常!";
constexpr char kListFailed[] = "列出预警数据发生异常!";
// Run-log records of the copies between the page and the alarm data, by
// the source lines they name.
constexpr char kLogSource[] = ".\\HQAlarmSetPageStock";
constexpr char kCopyFailed[] = "分配内存错误";
constexpr char kNoData[] = "设置数据错误";
constexpr int kCopyInLine = 445;
constexpr int kNoDataLine = 541;
constexpr int kCopyBackLine = 564;
constexpr char kClearStocksQuestion[] = "真的清空所有商品吗?";
constexpr char kClearStocksCaption[] = "确认";
constexpr const char* kStockColumns[] = {"代  码", "名  称", "上破价", "下破价"};
constexpr int kStockColumnWidth = 80;
// Where "增加" ends, from the page's bottom edge.
constexpr int kButtonsAboveBottom = 30;

}  // namespace

BEGIN_MESSAGE_MAP(CHQAlarmSetPageStock, CZelPropertyPage)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CHQAlarmSetPageStock::OnCompileDragData)
    ON_CONTROL(BN_CLICKED, kAddStock, &CHQAlarmSetPageStock::OnAdd)
    ON_CONTROL(BN_CLICKED, kDeleteStock, &CHQAlarmSetPageStock::OnDelete)
    ON_CONTROL(BN_CLICKED, kEditStock, &CHQAlarmSetPageStock::OnEdit)
    ON_CONTROL(BN_CLICKED, kClearStocks, &CHQAlarmSetPageStock::OnClear)
    ON_CONTROL(BN_CLICKED, kPopUpBox, &CHQAlarmSetPageStock::OnPopUp)
    ON_NOTIFY(NM_DBLCLK, kStockList, &CHQAlarmSetPageStock::OnRowDoubleClick)
END_MESSAGE_MAP()

CHQAlarmSetPageStock::CHQAlarmSetPageStock() : CZelPropertyPage(IDD, 0) {}

void CHQAlarmSetPageStock::SetData(CHqAlarmData* data) {
    m_data = data;
    // Emptied first, so that after a failed copy the page does not show the stocks of earlier
    // data.
    m_items.clear();
    try {
        if (data != nullptr) m_items = data->Stocks();
    } catch (const std::bad_alloc&) {
        WriteErrorLine(kLogModuleMain, kLogSource, kCopyInLine, kCopyFailed);
    }
    m_popUp = CHqAlarmData::PopUpSwitch();
}

void CHQAlarmSetPageStock::ApplyData() {
    if (m_data == nullptr) {
        WriteErrorLine(kLogModuleMain, kLogSource, kNoDataLine, kNoData);
        return;
    }
    m_data->ClearStocks();
    try {
        // Stocks gives a reference, so this replaces the data's own list, while m_items remains
        // the page's copy for further edits.
        m_data->Stocks() = m_items;
    } catch (const std::bad_alloc&) {
        WriteErrorLine(kLogModuleMain, kLogSource, kCopyBackLine, kCopyFailed);
    }
    // The switch is static, one for the program and not for each data object; it is stored even
    // when copying the stocks failed.
    CHqAlarmData::PopUpSwitch() = m_popUp;
}

BOOL CHQAlarmSetPageStock::OnApply() {
    ApplyData();
    // Reports success even without alarm data; that case shows only in the run log.
    return TRUE;
}

BOOL CHQAlarmSetPageStock::OnInitDialog() {
    CZelPropertyPage::OnInitDialog();
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    if (CreateResourceImageList(m_images, kStockImages, 16, 16, RGB(255, 255, 255)))
        m_list.SetImageList(&m_images, LVSIL_SMALL);
    int column = 0;
    for (const char* title : kStockColumns) m_list.InsertColumn(column++, title, LVCFMT_CENTER, kStockColumnWidth);
    Refill();
    Layout();
    return TRUE;
}

void CHQAlarmSetPageStock::Layout() {
    CWnd* add = GetDlgItem(kAddStock);
    if (add == nullptr) return;
    CRect page;
    GetClientRect(&page);
    CRect button;
    add->GetWindowRect(&button);
    // GetWindowRect gives screen coordinates, while MoveWindow on a child takes the page's, so
    // each rectangle is converted before use.
    ScreenToClient(&button);
    // In a page 400 high with this button ending at 300, the shift is 400 - 30 - 300 = 70: the
    // five controls move down by 70. A lower page gives a negative shift and moves them up. A
    // second call at the same size finds a shift of 0.
    const int shift = page.bottom - kButtonsAboveBottom - button.bottom;
    for (int id : {kAddStock, kDeleteStock, kEditStock, kClearStocks, kPopUpBox}) {
        CWnd* item = GetDlgItem(id);
        if (item == nullptr) continue;
        CRect place;
        item->GetWindowRect(&place);
        ScreenToClient(&place);
        place.OffsetRect(0, shift);
        item->MoveWindow(&place);
    }
    CRect list;
    m_list.GetWindowRect(&list);
    ScreenToClient(&list);
    // The top stays and only the bottom moves, so the list grows or shrinks by the shift and keeps
    // its distance from the buttons.
    list.bottom += shift;
    m_list.MoveWindow(&list);
}

void CHQAlarmSetPageStock::DoDataExchange(CDataExchange* pDX) {
    CZelPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kStockList, m_list);
}

// Returns 1 when the stock was added, -1 when it was null, listed already or could not be added.
int CHQAlarmSetPageStock::AddStock(const CStockInfo* stock) {
    if (stock == nullptr) return -1;
    try {
        return AppendStock(*stock);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler has to stand first to give its own
        // message.
        return RefuseStock(*stock, kNotMade);
    } catch (const std::exception&) {
        ShowErrorPrompt(kAddFailed);
        return -1;
    }
}

// The format must take two strings, the name and then the code. The result is fixed at -1, so that
// callers can return it directly.
int CHQAlarmSetPageStock::RefuseStock(const CStockInfo& stock, const char* format) {
    CString text;
    text.Format(format, CString(stock.NameView()).GetString(), stock.code.GetCode().GetString());
    ::MessageBox(m_hWnd, text, kStockCaption, MB_OK | MB_ICONWARNING);
    return -1;
}

int CHQAlarmSetPageStock::AppendStock(const CStockInfo& stock) {
    for (const AlarmStockItem& item : m_items) {
        if (item.Names(stock.code)) return RefuseStock(stock, kListedAlready);
    }
    // The previous close is asked for in currency units, and the price unit turns it into the raw
    // units of the marks. A close of 20.00 with a unit of 100 gives breaks of 21.00 and 19.00 and
    // marks of 2000.
    m_items.push_back(AlarmStockItem::Init(stock.code, alarmvalues::PrevClose(&stock.code, true), kBreakFraction,
                                           GetPriceUnitOfType(stock.code.marketType)));
    // Before the page has its list control the stock is kept all the same and counts as added;
    // OnInitDialog lists it later.
    if (!::IsWindow(m_list.m_hWnd)) return 1;
    Refill();
    // The new stock was pushed at the end, so it has the last row.
    const int row = static_cast<int>(m_items.size()) - 1;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
    return 1;
}

void CHQAlarmSetPageStock::Refill() {
    try {
        FillRows();
    } catch (const std::exception&) {
        ShowErrorPrompt(kListFailed);
    }
    // Done outside the try, so the box and the buttons match the page's state even when filling
    // the rows broke off.
    CheckDlgButton(kPopUpBox, m_popUp != 0 ? BST_CHECKED : BST_UNCHECKED);
    UpdateButtons();
}

void CHQAlarmSetPageStock::FillRows() {
    m_list.DeleteAllItems();
    for (std::size_t row = 0; row < m_items.size(); ++row) {
        const AlarmStockItem& item = m_items[row];
        const CStockInfo* stock = FindStockByCode(&item.code, TRUE);
        const int at = static_cast<int>(row);
        m_list.InsertItem(at, item.code.GetCode(), 0);
        // An unknown stock gets an empty name but keeps its row; skipping it would shift the later
        // rows against m_items.
        m_list.SetItemText(at, 1, stock != nullptr ? CString(stock->NameView()) : CString());
        m_list.SetItemText(at, 2, AlarmPriceText(item.upperBreak, item.code));
        m_list.SetItemText(at, 3, AlarmPriceText(item.lowerBreak, item.code));
    }
}

void CHQAlarmSetPageStock::UpdateButtons() {
    // These depend on whether there are stocks, not on a selection, so OnDelete and OnEdit check
    // the selected row themselves.
    for (int id : {kDeleteStock, kEditStock, kClearStocks}) {
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(!m_items.empty());
    }
}

// Gives -1 when no row is selected.
int CHQAlarmSetPageStock::SelectedRow() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

// True when the page frame's window answered the message with a nonzero result; false also when no
// page is active, so the key then takes its normal way. The trigger can live on the stack because
// SendMessage waits for the handler.
bool CHQAlarmSetPageStock::ForwardKey(const MSG* message) {
    PageFrame* frame = GetActiveChildFrame();
    if (frame == nullptr) return false;
    SpiritTrigger trigger{message, this};
    return frame->GetFrameWnd()->SendMessage(g_msgCompileData, kSpiritCode, reinterpret_cast<LPARAM>(&trigger)) != 0;
}

BOOL CHQAlarmSetPageStock::PreTranslateMessage(MSG* pMsg) {
    // A key the frame has used stops here; otherwise it would be handled a second time by the
    // page.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) && ForwardKey(pMsg)) return TRUE;
    return CZelPropertyPage::PreTranslateMessage(pMsg);
}

void CHQAlarmSetPageStock::OnAdd() {
    // The button takes the same way as a typed key, with a character message whose wParam is zero.
    // Nothing is added here: m_items grows only when a stock comes in through AddStock.
    MSG message{};
    message.hwnd = m_hWnd;
    message.message = WM_CHAR;
    ForwardKey(&message);
}

void CHQAlarmSetPageStock::OnDelete() {
    const int row = SelectedRow();
    if (row < 0 || row >= static_cast<int>(m_items.size())) {
        ::MessageBox(m_hWnd, kNoSelection, kStockCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    m_items.erase(m_items.begin() + row);
    // Rebuilding the rows closes the gap, so the row numbers match the shortened list again.
    Refill();
}

void CHQAlarmSetPageStock::OnEdit() {
    const int row = SelectedRow();
    if (row < 0 || row >= static_cast<int>(m_items.size())) {
        ::MessageBox(m_hWnd, kNoSelection, kStockCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    // The dialog writes into the item through this pointer, so m_items must not grow or shrink
    // while it is open.
    CDlgHQAlarmParam dialog(this, &m_items[static_cast<std::size_t>(row)]);
    if (dialog.DoModal() != IDOK) return;
    Refill();
    // Refill has deleted the old rows and with them the selection, so the edited row is selected
    // again.
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CHQAlarmSetPageStock::OnRowDoubleClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // OnEdit checks the selection itself, so a double click that leaves no row selected ends in
    // its message.
    OnEdit();
}

void CHQAlarmSetPageStock::OnClear() {
    if (::MessageBox(m_hWnd, kClearStocksQuestion, kClearStocksCaption, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    // Clears only the page's copy; the alarm data keeps its stocks until ApplyData.
    m_items.clear();
    Refill();
}

// Kept in the page until ApplyData stores it.
void CHQAlarmSetPageStock::OnPopUp() { m_popUp = IsDlgButtonChecked(kPopUpBox) == BST_CHECKED ? 1 : 0; }

LRESULT CHQAlarmSetPageStock::OnCompileDragData(WPARAM wParam, LPARAM lParam) {
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    // The lParam is read as a record only after wParam says that it carries one.
    if (record == nullptr || !CarriesDragRecord(wParam)) return -1;
    // A code that finds no stock gives null, which AddStock turns away without a message. Its
    // result is not passed on: 0 means the record was taken, not that the stock was added.
    AddStock(FindStockByCode(&record->stockCode, TRUE));
    m_list.SetFocus();
    return 0;
}
