/*
 * Shows the ex-rights records of one stock and writes each edit into the store they come from. The
 * rows carry pointers to the store's own records, so a change or a toggle alters the record in
 * place, and the active page frame is told afterwards. ShowStock refills the list, whether the
 * stock comes from the caller, the stock list or a handed-over message. The mode must be set
 * before the window is made, because OnInitDialog picks the layout by it.
 */
#include "data/CDlgFinanceExRight.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "comm/CMarketTable.h"
#include "comm/CStockInfo.h"
#include "comm/ExRightsData.h"
#include "comm/FinanceData.h"
#include "comm/MarketTables.h"
#include "data/CDlgExRightItem.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "foundation/ClassRoleApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/CZelFileDialogBase.h"

IMPLEMENT_DYNCREATE(CDlgFinanceExRight, CZelBaseDialog)
REGISTER_CLASS_ROLE(CDlgFinanceExRight, ClassRole::kExRights);

BEGIN_MESSAGE_MAP(CDlgFinanceExRight, CZelBaseDialog)
    ON_CONTROL(BN_CLICKED, CDlgFinanceExRight::kAddButton, &CDlgFinanceExRight::OnAdd)
    ON_CONTROL(BN_CLICKED, CDlgFinanceExRight::kModifyButton, &CDlgFinanceExRight::OnModify)
    ON_CONTROL(BN_CLICKED, CDlgFinanceExRight::kDeleteButton, &CDlgFinanceExRight::OnDelete)
    ON_CONTROL(BN_CLICKED, CDlgFinanceExRight::kImportExRightsButton, &CDlgFinanceExRight::OnImportExRights)
    ON_CONTROL(BN_CLICKED, CDlgFinanceExRight::kImportFinanceButton, &CDlgFinanceExRight::OnImportFinance)
    ON_NOTIFY(LVN_ITEMCHANGED, CDlgFinanceExRight::kStockList, &CDlgFinanceExRight::OnStockChanged)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgFinanceExRight::OnCompileDragData)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kStockListMode = 1;
constexpr int kFillingMode = 2;
constexpr BYTE kCheckListType = 19;
constexpr BYTE kFillingListType = 20;
constexpr int kDateColumnWidth = 87;
constexpr int kValueColumnWidth = 48;
// RecordText picks its text by the position in this array, so a new or moved column needs its case
// there too.
constexpr std::array<const char*, 5> kColumns{"除权日", "送股", "配股", "配股价", "红利"};

// Shares of the stock markets, but the sub-markets' indexes (kind 0) and
// kind 0xE.
bool IsListedShare(WORD type) {
    // With the 0x0F00 digit at zero every kind passes, so 0x1000 is listed. With it set, 0x1101 is
    // listed while 0x1100 and 0x110E are not, and 0x2101 already fails the first test.
    if ((type & 0xF000) != 0x1000) return false;
    const WORD kind = type & 0xF;
    return (type & 0x0F00) == 0 || (kind != 0 && kind != 0xE);
}

CString RecordText(const ExRightsRecord& record, int column) {
    CString text;
    switch (column) {
    // The date is one decimal number: 20240607 gives 2024, then 202406 % 100 = 6, then 7, shown as
    // 2024/06/07.
    case 0: text.Format("%04d/%02d/%02d", record.date / 10000, record.date / 100 % 100, record.date % 100); break;
    case 1: text.Format("%.3f", record.bonusRatio * 10.0); break;
    case 2: text.Format("%.3f", record.rightsRatio * 10.0); break;
    case 3: text.Format("%.3f", static_cast<double>(record.rightsPrice)); break;
    default: text.Format("%.3f", record.dividend * 10.0); break;
    }
    return text;
}

// Compares the four values only; the date and the on/off mark do not count as a change.
bool SameValues(const ExRightsRecord& a, const ExRightsRecord& b) {
    return a.bonusRatio == b.bonusRatio && a.rightsRatio == b.rightsRatio && a.rightsPrice == b.rightsPrice &&
           a.dividend == b.dividend;
}

}  // namespace

CDlgFinanceExRight::CDlgFinanceExRight() : CZelBaseDialog(IDD, nullptr) {}

void CDlgFinanceExRight::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, kRecordList, m_records);
    DDX_ControlEx(pDX, kStockList, m_stocks);
}

BOOL CDlgFinanceExRight::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_records.SetListType(m_nMode == kFillingMode ? kFillingListType : kCheckListType);
    for (int column = 0; column < static_cast<int>(kColumns.size()); ++column) {
        m_records.InsertColumn(column, kColumns[static_cast<std::size_t>(column)], LVCFMT_RIGHT,
                               column == 0 ? kDateColumnWidth : kValueColumnWidth);
    }
    // MoveWindow takes client coordinates of the dialog, so the screen rectangle is converted
    // first.
    CRect records;
    m_records.GetWindowRect(&records);
    ScreenToClient(&records);
    if (m_nMode == kStockListMode) {
        FillStockList();
        // A stock given to ShowStock before the window existed is kept; the first share is only
        // the fallback.
        if (m_pStock == nullptr && m_stocks.GetItemCount() > 0) {
            m_pStock = reinterpret_cast<CStockInfo*>(m_stocks.GetItemData(0));
        }
    } else if (m_nMode == kFillingMode) {
        CRect client;
        GetClientRect(&client);
        m_records.MoveWindow(&client);
        m_stocks.ShowWindow(SW_HIDE);
    } else {
        // The records take the stock list's place too.
        CRect stocks;
        m_stocks.GetWindowRect(&stocks);
        ScreenToClient(&stocks);
        m_stocks.ShowWindow(SW_HIDE);
        // Only the left edge moves; the top, right and bottom of the record list stay.
        records.left = stocks.left;
        m_records.MoveWindow(&records);
    }
    // Fills the list now that the window exists, including for a stock that was set earlier.
    ShowStock(m_pStock);
    CenterWindow();
    return TRUE;
}

void CDlgFinanceExRight::FillStockList() {
    m_stocks.InsertColumn(0, "股票", LVCFMT_LEFT, 120);
    WalkMarketTables([this](const CMarketTable& table) {
        for (int i = 0; i < table.GetStockCount(); ++i) {
            CStockInfo* stock = table.GetStock(i);
            if (stock == nullptr || !IsListedShare(stock->code.marketType)) continue;
            const int row = m_stocks.InsertItem(m_stocks.GetItemCount(), stock->GetName());
            // The row borrows the pointer, and OnStockChanged and ShowStock read it back to tell
            // which stock a row stands for.
            m_stocks.SetItemData(row, reinterpret_cast<DWORD_PTR>(stock));
        }
        return false;
    });
}

void CDlgFinanceExRight::ShowStock(CStockInfo* stock) {
    // Kept before the window test, so a call made too early still has its effect when OnInitDialog
    // shows the stock.
    m_pStock = stock;
    if (!::IsWindow(m_records.m_hWnd)) return;
    m_records.DeleteAllItems();
    if (stock == nullptr) return;
    SetDlgItemText(kStockName, stock->GetName());
    if (m_nMode == kStockListMode) {
        for (int row = 0; row < m_stocks.GetItemCount(); ++row) {
            if (m_stocks.GetItemData(row) != reinterpret_cast<DWORD_PTR>(stock)) continue;
            m_stocks.EnsureVisible(row, FALSE);
            m_stocks.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            break;
        }
    }
    std::vector<ExRightsRecord*> records;
    GetExRights(&stock->code, records);
    for (int row = 0; row < static_cast<int>(records.size()); ++row) ShowRecord(row, *records[static_cast<std::size_t>(row)], true);
}

// The record must be the store's own, not a temporary, because an inserted row keeps its address.
// Without insert only the texts are rewritten; the row's image and pointer stay.
void CDlgFinanceExRight::ShowRecord(int row, const ExRightsRecord& record, bool insert) {
    if (insert) {
        // The control returns the row it really used, and the other columns are written there.
        // Image 1 marks a record that is switched on, image 0 one that is off.
        row = m_records.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, row, RecordText(record, 0), 0, 0,
                                   record.valid == 1 ? 1 : 0, reinterpret_cast<LPARAM>(&record));
    } else {
        m_records.SetItemText(row, 0, RecordText(record, 0));
    }
    for (int column = 1; column < static_cast<int>(kColumns.size()); ++column) {
        m_records.SetItemText(row, column, RecordText(record, column));
    }
}

// Gives -1 when no row is selected, which OnModify and OnDelete test for.
int CDlgFinanceExRight::SelectedRow() const { return m_records.GetNextItem(-1, LVNI_SELECTED); }

// SendMessage returns only after the frame has handled the message, so a pointer to a local, such
// as the import count, is good for the whole call. What it points at differs by caller: a record,
// the stock's record list or a count. Without an active frame nothing is sent.
void CDlgFinanceExRight::TellPageFrame(const void* what) {
    if (PageFrame* frame = GetActiveChildFrame()) {
        frame->GetFrameWnd()->SendMessage(g_msgCompileUpdateData, g_msgCompileUpdateData, reinterpret_cast<LPARAM>(what));
    }
}

void CDlgFinanceExRight::OnAdd() {
    ExRightsRecords* records = m_pStock != nullptr ? GetOrCreateExRights(&m_pStock->code) : nullptr;
    if (records == nullptr) return;
    CDlgExRightItem item(CDlgExRightItem::kAddMode, ExRightsRecord(), this);
    if (item.DoModal() != IDOK) return;
    const ExRightsRecord& entered = item.m_record;
    const auto sameDate = [&entered](const std::unique_ptr<ExRightsRecord>& r) { return r->date == entered.date; };
    // Date 0 means that no value was entered. A date the stock already has is refused without a
    // message, so adding never makes two records for one day.
    if (entered.date == 0 || std::any_of(records->begin(), records->end(), sameDate)) return;
    // Finds the first later record, which keeps ascending dates in order: 20210601 entered between
    // 20200601 and 20220601 goes to index 1. With no later one it goes to the end.
    const auto at = std::find_if(records->begin(), records->end(),
                                 [&entered](const std::unique_ptr<ExRightsRecord>& r) { return r->date > entered.date; });
    // Worked out before the insertion, which makes the iterator invalid.
    const int row = std::min(static_cast<int>(at - records->begin()), m_records.GetItemCount());
    // The store holds its records through unique_ptr, so they keep their addresses when the vector
    // grows and the pointers in the other rows stay good.
    ExRightsRecord* added = records->insert(at, std::make_unique<ExRightsRecord>(entered))->get();
    // Set before ShowRecord, which takes the row's image from it; a new record starts switched on.
    added->valid = 1;
    ShowRecord(row, *added, true);
    TellPageFrame(added);
}

// Reached from the button, the Enter key and a double-click, so there may be no selected row.
void CDlgFinanceExRight::OnModify() {
    const int row = SelectedRow();
    if (row < 0) return;
    auto* record = reinterpret_cast<ExRightsRecord*>(m_records.GetItemData(row));
    CDlgExRightItem item(CDlgExRightItem::kModifyMode, *record, this);
    if (item.DoModal() != IDOK || SameValues(item.m_record, *record)) return;
    // The date is taken from the stored record, not from the dialog, whose date is 0 when all
    // values were cleared. Assigning in place keeps the address that the row holds.
    const ExRightsRecord& entered = item.m_record;
    const BYTE applied = record->valid;
    *record = MakeExRightsRecord(record->date, entered.bonusRatio, entered.rightsRatio, entered.rightsPrice,
                                 entered.dividend);
    record->valid = applied;
    ShowRecord(row, *record, false);
    TellPageFrame(record);
}

void CDlgFinanceExRight::OnDelete() {
    const int row = SelectedRow();
    if (row < 0 || m_pStock == nullptr) return;
    if (::MessageBox(m_hWnd, "您确认要删除该项数据吗(Y/N)？", "警告", MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
    // Read before the row goes, since its item data goes with it.
    const auto* record = reinterpret_cast<const ExRightsRecord*>(m_records.GetItemData(row));
    // The row is removed before the record is freed, so no row is left pointing at a freed record.
    m_records.DeleteItem(row);
    ExRightsRecords* records = GetOrCreateExRights(&m_pStock->code);
    if (records == nullptr) return;
    // Matches by address and frees the record; the pointer must not be followed after this.
    std::erase_if(*records, [record](const std::unique_ptr<ExRightsRecord>& r) { return r.get() == record; });
    // The record no longer exists, so the list it was in is passed instead.
    TellPageFrame(records);
}

CString CDlgFinanceExRight::PickImportFile(const char* filter) {
    CZelFileDialogBase dialog(TRUE, "PWR", nullptr, OFN_HIDEREADONLY, filter, this);
    dialog.m_ofn.lpstrTitle = "引入数据";
    // A cancelled dialog gives an empty path, on which both importers stop.
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

void CDlgFinanceExRight::OnImportExRights() {
    const CString path = PickImportFile("除权数据 (*.PWR)|*.PWR||");
    if (path.IsEmpty()) return;
    // A file that does not read leaves the store and the list as they were.
    const int imported = ImportExRightsData(path);
    CString message;
    // A negative result, which means a failed read, is shown as 0 groups.
    message.Format("导入了 %i 组除权数据!", std::max(imported, 0));
    if (imported >= 0) {
        // The rows point into the store, so they are built again from it after an import.
        ShowStock(m_pStock);
        TellPageFrame(&imported);
    }
    AfxMessageBox(message);
}

void CDlgFinanceExRight::OnImportFinance() {
    const CString path = PickImportFile("财务数据 (*.FIN)|*.FIN||");
    if (path.IsEmpty()) return;
    CString message;
    // A negative result is shown as 0 here too. The list holds no finance data, so it is not
    // refilled.
    message.Format("导入了 %i 组财务数据!", std::max(ImportFinanceData(path), 0));
    AfxMessageBox(message);
}

LRESULT CDlgFinanceExRight::OnCompileDragData(WPARAM wParam, LPARAM lParam) {
    // The toggled row arrives as a list item whose image is already the new state.
    if (wParam == reinterpret_cast<WPARAM>(this)) {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        std::vector<ExRightsRecord*> records;
        if (item == nullptr || m_pStock == nullptr) return 0;
        // The pointer from the item is only compared with the stock's present records, and it is
        // followed only once it is found among them.
        GetExRights(&m_pStock->code, records);
        // Only a row of the stock's records is taken as one.
        const auto found = std::find(records.begin(), records.end(), reinterpret_cast<ExRightsRecord*>(item->lParam));
        if (found == records.end()) return 0;
        ExRightsRecord* record = *found;
        // Image 1 switches the record on, any other image switches it off.
        record->valid = static_cast<BYTE>(item->iImage == 1 ? 1 : 0);
        TellPageFrame(record);
        return 0;
    }
    if (wParam == kListDoubleClick) {
        OnModify();
        return 0;
    }
    // lParam is read as a drag record only for the wParam values that carry one; other messages
    // are ignored.
    if (!CarriesDragRecord(wParam)) return 0;
    if (const auto* drag = reinterpret_cast<const DragDataRecord*>(lParam)) ShowStock(FindStockOrCurrent(&drag->stockCode, TRUE));
    return 0;
}

void CDlgFinanceExRight::OnStockChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    constexpr UINT kPicked = LVIS_SELECTED | LVIS_FOCUSED;
    // Acts only when a row becomes both selected and focused. A row that loses the selection, or
    // that already had both states, does not refill the records.
    if (change != nullptr && change->iItem >= 0 && (change->uNewState & kPicked) == kPicked && (change->uOldState & kPicked) != kPicked) {
        ShowStock(reinterpret_cast<CStockInfo*>(m_stocks.GetItemData(change->iItem)));
    }
    if (pResult != nullptr) *pResult = 0;
}

BOOL CDlgFinanceExRight::PreTranslateMessage(MSG* pMsg) {
    // Enter opens the selected record for editing. Returning TRUE ends the key here, so it does
    // not go on to press the dialog's default button.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        OnModify();
        return TRUE;
    }
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}

void CDlgFinanceExRight::OnSize(UINT nType, int cx, int cy) {
    CZelBaseDialog::OnSize(nType, cx, cy);
    // A size message can come before the list control exists, hence the window test. The other
    // modes keep the layout made in OnInitDialog.
    if (m_nMode == kFillingMode && ::IsWindow(m_records.m_hWnd)) m_records.MoveWindow(0, 0, cx, cy);
}
