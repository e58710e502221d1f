/*
 * Edits which instruments the rows of the index ticker show, whether each row is shown, and the
 * interval in seconds. Opening the dialog turns the stored entries into list items that point at
 * instrument records; adding and deleting change only the lists, and OK copies them back into the
 * StatusIndexData. The row being edited is m_pCurrent, set when a list gets the focus and dropped
 * when the interval edit or the dialog itself does. Instruments from the picker and from drag
 * messages both end in AddInstrument, which does nothing without a current row.
 */
#include "tools/settings/CDlgIndexUserDef.h"

#include "comm/StockEntryCodeApi.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "formula/ViewParamBlock.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CButton.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/win/WinMessages.h"
#include "shell/StatusIndexData.h"
#include "tools/blocks/CDlgSelectStock.h"
#include "tools/blocks/StockSpiritApi.h"

namespace {

// The position in this table is the row number, shared with the show boxes below and the rows of
// the data. The ids follow no order, so a row cannot be computed from its id.
constexpr UINT kIndexRowLists[CDlgIndexUserDef::kRowCount] = {10158, 16134, 10317, 33404};
constexpr UINT kIndexRowShowBoxes[CDlgIndexUserDef::kRowCount] = {10378, 33406, 10377, 33405};
constexpr UINT kIndexIntervalEdit = 10036;
constexpr UINT kIndexAddButton = 10066;
constexpr UINT kIndexDeleteButton = 10065;

// Blocks (0x14x0) and former names (0xF000 and up) are no instruments a
// ticker can show.
bool IsTickerInstrument(WORD marketType) {
    // The low four bits do not count: 0x1405 becomes 0x1400 and is refused.
    const WORD group = marketType & 0xFFF0;
    return group != 0x1400 && group != 0x1800 && (marketType & 0xF000) != 0xF000;
}

// The quote is emptied along with the record, since WriteRow copies only a record in; a new
// instrument would otherwise start with the figures of the one before it.
void ClearIndexEntry(StatusIndexEntry& entry) {
    const CStockInfo empty;
    entry.record.Copy(&empty);
    entry.quote.fill(0);
}

}  // namespace

// The focus range runs from the lowest list id to the highest and takes in ids that are no row
// list; OnListFocus ignores those.
BEGIN_MESSAGE_MAP(CDlgIndexUserDef, CZelBaseDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgIndexUserDef::OnCompileDragData)
    ON_CONTROL(BN_CLICKED, kIndexAddButton, &CDlgIndexUserDef::OnAdd)
    ON_CONTROL(BN_CLICKED, kIndexDeleteButton, &CDlgIndexUserDef::OnDelete)
    ON_CONTROL_RANGE(LBN_SETFOCUS, 10158, 33404, &CDlgIndexUserDef::OnListFocus)
    ON_CONTROL(EN_SETFOCUS, kIndexIntervalEdit, &CDlgIndexUserDef::OnIntervalFocus)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CDlgIndexUserDef::CDlgIndexUserDef(CWnd* pParent, StatusIndexData* pData)
    : CZelBaseDialog(IDD, pParent), m_pData(pData) {}

// The seconds are a pointer, so the data exchange writes the caller's value directly. The show
// flags only set the boxes at the start; on OK the new ones go to the data through SetShown.
INT_PTR CDlgIndexUserDef::RunSettings(CWnd* pParent, IndexBarSettingsRequest& request) {
    CDlgIndexUserDef dialog(pParent, request.data);
    dialog.m_pSeconds = request.seconds;
    dialog.m_bShow = request.shown;
    return dialog.DoModal();
}

void CDlgIndexUserDef::DoDataExchange(CDataExchange* pDX) {
    for (int row = 0; row < kRowCount; ++row) DDX_ControlEx(pDX, static_cast<int>(kIndexRowLists[row]), List(row));
    if (m_pSeconds != nullptr) DDX_Text(pDX, kIndexIntervalEdit, *m_pSeconds);
}

BOOL CDlgIndexUserDef::OnInitDialog() {
    // Has to come first: the base class runs the data exchange that attaches the list controls
    // FillRow adds to.
    CZelBaseDialog::OnInitDialog();
    for (int row = 0; row < kRowCount; ++row) {
        CheckDlgButton(static_cast<int>(kIndexRowShowBoxes[row]), m_bShow[static_cast<std::size_t>(row)] ? 1 : 0);
        FillRow(row);
    }
    return TRUE;
}

// Entries whose instrument the code tables no longer hold are emptied.
void CDlgIndexUserDef::FillRow(int row) {
    if (m_pData == nullptr) return;
    for (int entry = 0; entry < kRowEntries; ++entry) {
        StatusIndexEntry& stored = m_pData->Entry(entry, row);
        // Market type 0 marks an unused entry.
        if (stored.record.code.marketType == 0) continue;
        CStockInfo* record = FindStockOrCurrent(&stored.record.code, FALSE);
        if (record == nullptr) {
            // This empties the stored entry at once, not on OK, so it stays empty when the dialog
            // is cancelled.
            ClearIndexEntry(stored);
            continue;
        }
        const int item = List(row).AddString(GetStockEntryLabel(*record));
        // The item holds a pointer, not a copy, and WriteRow reads through it on OK, so the record
        // must stay in place while the dialog is open.
        List(row).SetItemDataPtr(item, record);
    }
}

void CDlgIndexUserDef::OnOK() {
    // When the exchange fails, for instance on an interval that is no number, the dialog stays
    // open and no row is written.
    if (!UpdateData(TRUE)) return;
    if (m_pData != nullptr) {
        for (int row = 0; row < kRowCount; ++row) {
            m_pData->SetShown(row, IsDlgButtonChecked(static_cast<int>(kIndexRowShowBoxes[row])) != 0);
            WriteRow(row);
        }
    }
    CZelBaseDialog::OnOK();
}

// An emptied entry is cleared whole, so no ticker shows a name left behind.
void CDlgIndexUserDef::WriteRow(int row) {
    // The whole row is cleared, then filled from the front, so a deleted item leaves no gap: if
    // the second of three is gone, the third moves to entry 1.
    for (int entry = 0; entry < kRowEntries; ++entry) ClearIndexEntry(m_pData->Entry(entry, row));
    int entry = 0;
    for (int item = 0; item < List(row).GetCount() && entry < kRowEntries; ++item) {
        const auto* record = static_cast<const CStockInfo*>(List(row).GetItemDataPtr(item));
        if (record == nullptr) continue;
        m_pData->Entry(entry++, row).record.Copy(record);
    }
}

BOOL CDlgIndexUserDef::PreTranslateMessage(MSG* pMsg) {
    // Caught before the list box sees the key, which it would use to jump to a matching item. The
    // window is compared because m_pCurrent stays set while a button has the focus.
    if (pMsg->message == WM_CHAR && m_pCurrent != nullptr && pMsg->hwnd == m_pCurrent->m_hWnd &&
        IsSpiritKey(static_cast<UINT>(pMsg->wParam))) {
        OpenStockSpirit(this, static_cast<UINT>(pMsg->wParam), 0);
        return TRUE;
    }
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgIndexUserDef::OnCompileDragData(WPARAM wParam, LPARAM lParam) {
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (CarriesDragRecord(wParam) && record != nullptr) AddInstrument(record->stockCode);
    return 0;
}

// The checks run from refusal to change: an unknown code is dropped silently, an unsuitable one
// with a message, and one already in this row is only selected. Other rows are not searched, so
// the same instrument may stand in several.
void CDlgIndexUserDef::AddInstrument(const StockCode& code) {
    if (m_pCurrent == nullptr) return;
    CStockInfo* record = FindStockOrCurrent(&code, FALSE);
    if (record == nullptr) return;
    if (!IsTickerInstrument(record->code.marketType)) {
        AfxMessageBox("不是有效的代码，请重新选择！");
        return;
    }
    if (const int held = FindEntry(record); held >= 0) {
        m_pCurrent->SetCurSel(held);
        return;
    }
    // A full row gives up its selected item, or its last one when none is selected, so the count
    // never passes the entries WriteRow can store.
    if (m_pCurrent->GetCount() >= kRowEntries) {
        const int selected = m_pCurrent->GetCurSel();
        m_pCurrent->DeleteString(static_cast<UINT>(selected >= 0 ? selected : m_pCurrent->GetCount() - 1));
    }
    const int item = m_pCurrent->AddString(GetStockEntryLabel(*record));
    m_pCurrent->SetItemDataPtr(item, record);
}

// Needs a current list, which AddInstrument has checked. Instruments are compared by code, so a
// different record of the same instrument counts as held.
int CDlgIndexUserDef::FindEntry(const CStockInfo* record) const {
    for (int item = 0; item < m_pCurrent->GetCount(); ++item) {
        const auto* held = static_cast<const CStockInfo*>(m_pCurrent->GetItemDataPtr(item));
        if (held != nullptr && held->code == record->code) return item;
    }
    return -1;
}

void CDlgIndexUserDef::OnAdd() {
    if (m_pCurrent == nullptr) return;
    ViewParamBlock picked;
    CDlgSelectStock picker(this);
    picker.m_wOptions = CDlgSelectStock::kPickIntoRecord;
    // The picker reports its choice through this pointer, so the block has to outlive DoModal.
    picker.m_pCallerRecord = &picked;
    if (picker.DoModal() != IDOK) return;
    DragDataRecord record;
    record.SetStockCode(&picked.stockCode);
    AddInstrument(record.stockCode);
}

void CDlgIndexUserDef::OnDelete() {
    if (m_pCurrent == nullptr) return;
    const int selected = m_pCurrent->GetCurSel();
    if (selected >= 0) m_pCurrent->DeleteString(static_cast<UINT>(selected));
}

void CDlgIndexUserDef::OnListFocus(UINT nID) {
    for (int row = 0; row < kRowCount; ++row) {
        if (kIndexRowLists[row] == nID) m_pCurrent = &List(row);
    }
}

// From here on, adding and deleting do nothing until a list has the focus again. The buttons do
// not reset m_pCurrent, so clicking one still acts on the list used last.
void CDlgIndexUserDef::OnIntervalFocus() { m_pCurrent = nullptr; }

void CDlgIndexUserDef::OnSetFocus(CWnd* pOldWnd) {
    m_pCurrent = nullptr;
    CZelBaseDialog::OnSetFocus(pOldWnd);
}
