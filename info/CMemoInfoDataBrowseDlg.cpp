/*
 * Shows one stock's memos as list rows and edits the selected one in two rich edit views. SetStock
 * saves the memos of the stock being left, then ResetAndLoad reads the index of the new one into
 * m_records, and each row carries the raw address of its record. SaveMemo writes the content of
 * one memo, while SaveIndex writes the rows as they stand in the list, so the content has to be
 * saved first and the index after it. The row at the list's selection mark decides which record
 * the editors belong to. Record states tell SaveEditedMemo whether leaving a memo needs a write.
 */
#include "info/CMemoInfoDataBrowseDlg.h"

#include <algorithm>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "formula/DragDataRecord.h"
#include "frame/CKxChildFrame.h"
#include "frame/KeyboardSpiritApi.h"
#include "info/CRichEditViewExt.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CHeaderCtrl.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/DateTimeConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/core/CTime.h"
#include "platform/gdi/CDC.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/PageParts.h"

// The three edit controls share one handler, since OnEditChange reads all the fields again instead
// of asking which one sent the notice.
BEGIN_MESSAGE_MAP(CMemoInfoDataBrowseDlg, CMemoBrowseDialogBase)
    ON_COMMAND(CMemoInfoDataBrowseDlg::IDC_SAVE, &CMemoInfoDataBrowseDlg::OnSave)
    ON_COMMAND(CMemoInfoDataBrowseDlg::IDC_MORE, &CMemoInfoDataBrowseDlg::OnMore)
    ON_COMMAND(CMemoInfoDataBrowseDlg::IDC_NEW, &CMemoInfoDataBrowseDlg::OnNew)
    ON_COMMAND(CMemoInfoDataBrowseDlg::IDC_DELETE, &CMemoInfoDataBrowseDlg::OnDelete)
    ON_COMMAND(CMemoInfoDataBrowseDlg::IDC_PREVIOUS, &CMemoInfoDataBrowseDlg::OnPrevious)
    ON_COMMAND(CMemoInfoDataBrowseDlg::IDC_NEXT, &CMemoInfoDataBrowseDlg::OnNext)
    ON_CONTROL(CBN_SELCHANGE, CMemoInfoDataBrowseDlg::IDC_STOCKS, &CMemoInfoDataBrowseDlg::OnStockChange)
    ON_CONTROL(EN_CHANGE, CMemoInfoDataBrowseDlg::IDC_SUBJECT_EDIT, &CMemoInfoDataBrowseDlg::OnEditChange)
    ON_CONTROL(EN_CHANGE, CMemoInfoDataBrowseDlg::IDC_CONTENT, &CMemoInfoDataBrowseDlg::OnEditChange)
    ON_CONTROL(EN_CHANGE, CMemoInfoDataBrowseDlg::IDC_SUBJECT, &CMemoInfoDataBrowseDlg::OnEditChange)
    ON_NOTIFY(DTN_DATETIMECHANGE, CMemoInfoDataBrowseDlg::IDC_DATE, &CMemoInfoDataBrowseDlg::OnDateChange)
    ON_MESSAGE(kListNotify, &CMemoInfoDataBrowseDlg::OnListNotice)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CMemoInfoDataBrowseDlg::OnDragData)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr int kMemoListType = 21;
constexpr WORD kDefaultMemoMarket = 0x1201;
constexpr char kDefaultMemoCode[] = "000001";
// Both distances set the list's top edge in RelayOut: with content from 100 to 300, the list
// starts at 98 when it covers the editor and at 332 when it lies below.
constexpr int kMoreListOverlap = 2;
constexpr int kListGap = 32;

// Packs a date into one decimal number, so 7 March 2024 becomes 2024 * 10000 + 3 * 100 + 7 =
// 20240307. Such numbers compare in date order.
LONG MemoDateOf(const CTime& time) { return time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay(); }

// "%Y/%m/%d" of a YYYYMMDD date; empty for a date that is none.
CString MemoDateText(LONG date) {
    // Undoes MemoDateOf: 20240307 / 10000 is 2024, 202403 % 100 is 3 and 20240307 % 100 is 7,
    // giving "2024/03/07". A date of 0, which PickerDate returns for an unset picker, fails the
    // year test and gives empty text.
    const int year = date / 10000, month = date / 100 % 100, day = date % 100;
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) return CString();
    return CTime(year, month, day, 0, 0, 0).Format("%Y/%m/%d");
}

// The entry of the stock box: the code's first six characters, a blank and
// the stock's name.
CString MemoStockEntry(const CString& code) {
    // An unknown stock still gets an entry, the code and the blank without a name. OnStockChange
    // and AddStockEntry read the code back from these first characters, so it must stay in front.
    CStockInfo* stock = FindStock(code.Left(StockCode::kCodeLength), 0, 0, TRUE);
    return code.Left(StockCode::kCodeLength) + " " + (stock ? stock->GetName() : CString());
}

}  // namespace

// The default stock is set first and stands only when pStock is null, so m_stock holds a code
// before anything asks for Name().
CMemoInfoDataBrowseDlg::CMemoInfoDataBrowseDlg(CWnd* pParent, const StockCode* pStock)
    : CMemoBrowseDialogBase(IDD, pParent) {
    m_stock.marketType = kDefaultMemoMarket;
    m_stock.SetCode(kDefaultMemoCode);
    if (pStock) m_stock = *pStock;
}

CMemoInfoDataBrowseDlg::~CMemoInfoDataBrowseDlg() = default;

// The slot is handed over before Create, because OnInitDialog already runs inside that call. A
// dialog whose window cannot be made is deleted here and null is returned. The last argument is
// ignored.
CMemoBrowseDialogBase* CMemoInfoDataBrowseDlg::Make(CWnd* pParent, CMemoBrowseDialogBase** ppSlot,
                                                    const StockCode* pStock, int) {
    auto* dialog = new CMemoInfoDataBrowseDlg(pParent, pStock);
    dialog->SetOwnerSlot(ppSlot);
    if (!dialog->Create(IDD, pParent)) {
        delete dialog;
        return nullptr;
    }
    dialog->CenterWindow(pParent);
    return dialog;
}

void CMemoInfoDataBrowseDlg::DoDataExchange(CDataExchange* pDX) {
    CMemoBrowseDialogBase::DoDataExchange(pDX);
    DDX_ControlEx(pDX, IDC_LIST, m_list);
    DDX_ControlEx(pDX, IDC_DATE, m_date);
    DDX_ControlEx(pDX, IDC_STOCKS, m_stocks);
}

BOOL CMemoInfoDataBrowseDlg::OnInitDialog() {
    // The base call comes first because it runs the data exchange that attaches m_list, m_date and
    // m_stocks; the lines below already use these controls.
    CMemoBrowseDialogBase::OnInitDialog();
    const CTime first(1978, 1, 1, 0, 0, 0), last(2038, 1, 1, 0, 0, 0);
    m_date.SetRange(&first, &last);
    m_date.SetFormat("yyyy-MM-dd dddd");
    m_list.SetListType(kMemoListType);
    m_pContent = new CRichEditViewExt;
    m_pSubject = new CRichEditViewExt;
    // The editors start with an empty rectangle; RelayOut gives them their real places at the end
    // of this method.
    const CRect none;
    m_pContent->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL,
                       none, this, IDC_CONTENT);
    m_pSubject->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, none, this, IDC_SUBJECT);
    for (CRichEditViewExt* editor : {m_pContent, m_pSubject}) {
        editor->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
        editor->SendMessage(WM_SETFONT, static_cast<WPARAM>(SendMessage(WM_GETFONT)));
        // A rich edit control sends no EN_CHANGE until its event mask asks for it. Without this,
        // typing would neither mark a memo as changed nor update the buttons.
        editor->GetRichEditCtrl().SetEventMask(ENM_CHANGE);
    }
    FillStockList();
    RelayOut();
    UpdateButtons();
    m_nMoreRecords = 0;
    return TRUE;
}

// The memos of the stock left are kept before another stock shows.
void CMemoInfoDataBrowseDlg::SetStock(const StockCode* pStock, int nMode) {
    // The window test covers a call made before the list exists. The save has to happen while
    // m_stock still names the old stock, because Name() decides where memos are written.
    if (pStock && m_list.m_hWnd && pStock->CodeView() != m_stock.CodeView()) {
        SaveEditedMemo();
        SaveIndex();
    }
    if (pStock) m_stock = *pStock;
    CStockInfo* stock = FindStockByCode(&m_stock, TRUE);
    const CString entry = m_stock.GetCode() + " " + (stock ? stock->GetName() : CString());
    // The search starts at the top of the box. A stock without an entry is only shown as text;
    // AddStockEntry lists it once a memo of it is saved.
    if (m_stocks.m_hWnd && m_stocks.SelectString(-1, entry) == CB_ERR) m_stocks.SetWindowText(entry);
    SetWindowText("备忘录 [ " + entry + " ] ");
    m_nMode = static_cast<BYTE>(nMode);
    ResetAndLoad();
}

// The rows go before the records, since they hold the records' addresses. In a mode other than 0
// the list and editors simply stay empty.
void CMemoInfoDataBrowseDlg::ResetAndLoad() {
    m_list.DeleteAllItems();
    m_records.clear();
    SetEditors("", "");
    m_strShownText.Empty();
    if (m_nMode == 0) {
        // Columns are added only while the header has none, so loading a second stock does not add
        // them again. RelayOut then sets their widths.
        if (m_list.GetHeaderCtrl() && m_list.GetHeaderCtrl()->GetItemCount() == 0) {
            m_list.InsertColumn(0, "标题");
            m_list.InsertColumn(1, "时间");
            RelayOut();
        }
        m_records = LoadMemoIndex(Name());
        for (const auto& record : m_records) UpdateMemoRow(record.get());
        if (!m_records.empty()) {
            SelectRow(0);
            m_list.SetFocus();
        }
    }
    UpdateButtons();
}

// Gives the records in list order. A record whose row was deleted is still in m_records but does
// not appear here, which is how it drops out of the index and of the numbers in use.
std::vector<MemoRecord*> CMemoInfoDataBrowseDlg::RowRecords() const {
    std::vector<MemoRecord*> rows;
    for (int row = 0; row < m_list.GetItemCount(); ++row) rows.push_back(RecordOfRow(row));
    return rows;
}

// Returns null for a row out of range, including the -1 that the selection mark holds when nothing
// is marked. Callers rely on this instead of testing the row themselves.
MemoRecord* CMemoInfoDataBrowseDlg::RecordOfRow(int row) const {
    if (row < 0 || row >= m_list.GetItemCount()) return nullptr;
    return reinterpret_cast<MemoRecord*>(m_list.GetItemData(row));
}

MemoRecord* CMemoInfoDataBrowseDlg::SelectedRecord() const { return RecordOfRow(m_list.GetSelectionMark()); }

// A row within the list is taken as given. The default of -1 leads to a search by address, and a
// record not found is appended at the end, so a record gets one row however often it is saved.
int CMemoInfoDataBrowseDlg::UpdateMemoRow(MemoRecord* record, int row) {
    if (row < 0 || row >= m_list.GetItemCount()) {
        const auto rows = RowRecords();
        const auto found = std::find(rows.begin(), rows.end(), record);
        row = found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
    }
    if (row < 0) {
        row = m_list.InsertItem(m_list.GetItemCount(), "");
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
    }
    m_list.SetItemText(row, 0, record->GetSubject());
    m_list.SetItemText(row, 1, MemoDateText(record->GetDate()));
    return row;
}

// Selecting an item does not move the selection mark, so the mark is set as well; SelectedRecord
// reads the mark and not the selected state.
void CMemoInfoDataBrowseDlg::SelectRow(int row) {
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
}

// The vector holds pointers, so its growth moves those and not the records. The returned reference
// and the addresses kept in the rows stay valid until m_records is cleared.
MemoRecord& CMemoInfoDataBrowseDlg::AppendRecord() {
    m_records.push_back(std::make_unique<MemoRecord>());
    return *m_records.back();
}

// Gives 0 when the picker holds no valid date, which OnNew replaces by today and MemoDateText
// shows as blank.
LONG CMemoInfoDataBrowseDlg::PickerDate() const {
    CTime time;
    if (m_date.GetTime(time) != GDT_VALID) return 0;
    return MemoDateOf(time);
}

// Empty before OnInitDialog has made the editor and after OnCancel has dropped it, as is
// SubjectText.
CString CMemoInfoDataBrowseDlg::ContentText() const {
    CString text;
    if (m_pContent) m_pContent->GetWindowText(text);
    return text;
}

CString CMemoInfoDataBrowseDlg::SubjectText() const {
    CString text;
    if (m_pSubject) m_pSubject->GetWindowText(text);
    return text;
}

// Setting the texts is no change of the user's.
void CMemoInfoDataBrowseDlg::SetEditors(const CString& subject, const CString& text) {
    // Setting a text can raise EN_CHANGE and so run OnEditChange halfway, with the new text beside
    // the old subject. Callers therefore select the right record first, or restore its state
    // afterwards as ShowMemo does.
    if (m_pContent) m_pContent->SetWindowText(text);
    if (m_pSubject) m_pSubject->SetWindowText(subject);
    SetDlgItemText(IDC_SUBJECT_EDIT, subject);
}

// Works on the selected record or appends one. Empty text is replaced by kEmptyText and an empty
// subject by one made from the text, so a memo is stored with both. The number is drawn before the
// new record has a row, so it is compared with the other memos only.
BOOL CMemoInfoDataBrowseDlg::SaveMemo(BOOL bKeepDate) {
    CString text = ContentText();
    if (text.IsEmpty()) text = kEmptyText;
    m_strShownText = text;
    CString subject = SubjectText();
    if (subject.IsEmpty()) {
        subject = MemoSubjectFromText(text);
        if (m_pSubject) m_pSubject->SetWindowText(subject);
    }
    MemoRecord* record = SelectedRecord();
    const bool added = record == nullptr;
    if (added) {
        record = &AppendRecord();
        record->SetNumber(NewMemoNumber(Name(), RowRecords()));
    }
    if (!bKeepDate) record->SetDate(PickerDate());
    record->SetSubject(subject);
    // The folder is looked for before the write, as the answer could differ afterwards. A stock
    // that had none has just got its first memo and joins the stock box.
    const bool folderMissing = !HasMemoFolder(Name());
    // After a failed write the list is left as it was: an added record gets no row and so stays
    // out of the index.
    if (!WriteMemoContent(Name(), *record, text)) return FALSE;
    if (folderMissing) AddStockEntry(Name());
    const int row = UpdateMemoRow(record);
    if (added) SelectRow(row);
    UpdateButtons();
    return TRUE;
}

void CMemoInfoDataBrowseDlg::SaveIndex() {
    const std::vector<MemoRecord*> rows = RowRecords();
    // With no rows there is no memo to offer, so the stock is not added to the box even if its
    // folder is missing. The index itself is written for an empty list too, which is how the last
    // deletion is kept.
    const bool folderMissing = !rows.empty() && !HasMemoFolder(Name());
    SaveMemoIndex(Name(), rows);
    if (folderMissing) AddStockEntry(Name());
    // A chart of the stock rereads its memo marks.
    PageParts* page = ActivePage(GetActiveChildFrame());
    // Only the active page is told, and only when its stock has the same code as the memos.
    CStockInfo* shown = page ? page->ActiveStock() : nullptr;
    if (shown && shown->code.CodeView() == m_stock.CodeView()) page->Window()->SendMessage(g_msgCompileUpdateData, 0);
}

// Called before the selection or the stock changes. It writes new and changed memos and passes
// TRUE, so the record's own date is kept instead of the picker's.
void CMemoInfoDataBrowseDlg::SaveEditedMemo() {
    MemoRecord* record = SelectedRecord();
    if (record && (record->GetState() == MemoRecord::kChanged || record->GetState() == MemoRecord::kNew)) SaveMemo(TRUE);
}

void CMemoInfoDataBrowseDlg::ShowMemo(MemoRecord* record) {
    if (!record) {
        SetEditors("", "");
        m_strShownText.Empty();
        return;
    }
    // Filling the editors can make OnEditChange mark this record as changed when it is the
    // selected one. The state is noted here and put back at the end, so merely looking at a memo
    // causes no save.
    const BYTE state = record->GetState();
    // The shown text is set before the editors because OnEditChange compares the content with it.
    m_strShownText = ReadMemoContent(Name(), *record);
    SetEditors(record->GetSubject(), m_strShownText);
    const LONG date = record->GetDate();
    const CString shown = MemoDateText(date);
    // A record without a usable date shows today in the picker; the record itself is not altered.
    m_date.SetTime(shown.IsEmpty() ? CTime::GetCurrentTime()
                                   : CTime(date / 10000, date / 100 % 100, date % 100, 0, 0, 0));
    record->SetState(state);
}

// The new row is selected before the editors are filled. The other way round, OnEditChange would
// compare the new text with the memo selected before and mark that one as changed. The state kNew
// makes SaveEditedMemo write the memo later.
void CMemoInfoDataBrowseDlg::AddMemoFromText(const CString& subject, const CString& text) {
    MemoRecord& record = AppendRecord();
    record.SetDate(MemoDateOf(CTime::GetCurrentTime()));
    record.SetNumber(NewMemoNumber(Name(), RowRecords()));
    record.SetSubject(subject.IsEmpty() ? MemoSubjectFromText(text) : subject);
    record.SetState(MemoRecord::kNew);
    SelectRow(UpdateMemoRow(&record));
    SetEditors(record.GetSubject(), text);
    UpdateButtons();
}

void CMemoInfoDataBrowseDlg::OnSave() { SaveMemo(FALSE); }

void CMemoInfoDataBrowseDlg::OnNew() {
    // With an empty list the typed text belongs to no record, so it is saved as a memo of its own
    // before the editors are cleared. This precedes the change of the picker below, because
    // SaveMemo reads the date from it.
    if (m_list.GetItemCount() == 0 && (!ContentText().IsEmpty() || !SubjectText().IsEmpty())) SaveMemo(FALSE);
    if (PickerDate() == 0) m_date.SetTime(CTime::GetCurrentTime());
    MemoRecord& record = AppendRecord();
    record.SetNumber(NewMemoNumber(Name(), RowRecords()));
    record.SetDate(PickerDate());
    record.SetState(MemoRecord::kNew);
    SelectRow(UpdateMemoRow(&record));
    SetEditors("", "");
    m_strShownText.Empty();
    if (m_pSubject) {
        m_pSubject->SetFocus();
        m_pSubject->GetRichEditCtrl().SetSel(0, -1);
    }
    UpdateButtons();
}

void CMemoInfoDataBrowseDlg::OnDelete() {
    const int row = m_list.GetSelectionMark();
    if (!RecordOfRow(row)) return;
    if (AfxMessageBox("你确定要删除此项？", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const int count = m_list.GetItemCount();
    ShowMemo(RecordOfRow(row + 1 < count ? row + 1 : row - 1));
    // Only the row is removed. The record stays in m_records until the next load or closing, so
    // addresses still in use remain valid, and SaveIndex leaves it out.
    m_list.DeleteItem(row);
    const int next = row > 0 ? row - 1 : 0;
    if (next < m_list.GetItemCount()) {
        SelectRow(next);
    } else {
        ShowMemo(nullptr);
    }
    UpdateButtons();
}

void CMemoInfoDataBrowseDlg::OnPrevious() {
    const int row = m_list.GetSelectionMark();
    // Neither the first row nor the unmarked -1 passes this test, so the selection stops at the
    // top instead of wrapping.
    if (row > 0) SelectRow(row - 1);
    m_list.SetFocus();
}

void CMemoInfoDataBrowseDlg::OnNext() {
    const int row = m_list.GetSelectionMark();
    // The test for row >= 0 matters because an unmarked list gives -1, and -1 + 1 would otherwise
    // select row 0.
    if (row >= 0 && row + 1 < m_list.GetItemCount()) SelectRow(row + 1);
    m_list.SetFocus();
}

void CMemoInfoDataBrowseDlg::OnMore() {
    // Used as a switch between 0 and -1. RelayOut reads it right after, before the focus moves to
    // the part now in front.
    m_nMoreRecords = m_nMoreRecords ? 0 : -1;
    RelayOut();
    if (m_nMoreRecords) {
        m_list.SetFocus();
    } else if (CWnd* subject = GetDlgItem(IDC_SUBJECT_EDIT)) {
        subject->SetFocus();
        subject->SendMessage(EM_SETSEL, 0, -1);
    }
}

// A changed subject, date or text marks the selected memo as changed.
void CMemoInfoDataBrowseDlg::OnEditChange() {
    MemoRecord* record = SelectedRecord();
    const CString subject = SubjectText();
    // An empty subject marks nothing. A new memo keeps its state, which already causes a save, and
    // one typed back to its stored values is not marked again but also not reset.
    if (!subject.IsEmpty() && record && record->GetState() != MemoRecord::kNew &&
        (subject != record->GetSubject() || PickerDate() != record->GetDate() || ContentText() != m_strShownText)) {
        record->SetState(MemoRecord::kChanged);
    }
    UpdateButtons();
}

void CMemoInfoDataBrowseDlg::OnDateChange(NMHDR*, LRESULT* pResult) {
    OnEditChange();
    *pResult = 0;
}

void CMemoInfoDataBrowseDlg::UpdateButtons() {
    if (!m_hWnd) return;
    // Either text is enough to save, as SaveMemo supplies the other.
    if (CWnd* save = GetDlgItem(IDC_SAVE)) save->EnableWindow(!SubjectText().IsEmpty() || !ContentText().IsEmpty());
    if (CWnd* erase = GetDlgItem(IDC_DELETE)) erase->EnableWindow(SelectedRecord() != nullptr);
}

// A press saves the memo being left before the list moves its selection;
// a double click shows the memo; without either the editors are emptied.
LRESULT CMemoInfoDataBrowseDlg::OnListNotice(WPARAM wParam, LPARAM lParam) {
    if (wParam != kListPressNotice && wParam != kListDoubleClick) return 0;
    // SaveEditedMemo relies on the mark still being at the old row. Afterwards lParam is the
    // record pressed; when it is null and a memo is still selected, the editors stay as they are.
    SaveEditedMemo();
    if (auto* record = reinterpret_cast<MemoRecord*>(lParam)) {
        ShowMemo(record);
    } else if (!SelectedRecord()) {
        ShowMemo(nullptr);
    }
    UpdateButtons();
    return 0;
}

void CMemoInfoDataBrowseDlg::OnStockChange() {
    CString entry;
    const int index = m_stocks.GetCurSel();
    if (index >= 0) m_stocks.GetLBText(index, entry);
    CStockInfo* stock = FindStock(entry.Left(StockCode::kCodeLength), 0, 0, TRUE);
    // Choosing the stock already shown ends here, so its list is not reloaded under the user's
    // edits.
    if (!stock || stock->code.CodeView() == m_stock.CodeView()) return;
    SaveEditedMemo();
    SaveIndex();
    SetStock(&stock->code, 0);
}

LRESULT CMemoInfoDataBrowseDlg::OnDragData(WPARAM wParam, LPARAM lParam) {
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (!record || !CarriesDragRecord(wParam)) return 0;
    // Saved here because SetStock skips its own save when the dropped stock is the one shown, yet
    // still reloads the list from the files.
    SaveEditedMemo();
    SaveIndex();
    SetStock(&record->stockCode, 0);
    m_stocks.SetFocus();
    return 0;
}

void CMemoInfoDataBrowseDlg::FillStockList() {
    for (const CString& name : ListMemoStocks()) AddStockEntry(name);
}

// Entries are compared by code alone, so a stock is listed once whatever name follows the code.
void CMemoInfoDataBrowseDlg::AddStockEntry(const CString& code) {
    const CString start = code.Left(StockCode::kCodeLength);
    for (int i = 0; i < m_stocks.GetCount(); ++i) {
        CString entry;
        m_stocks.GetLBText(i, entry);
        if (entry.Left(StockCode::kCodeLength) == start) return;
    }
    m_stocks.AddString(MemoStockEntry(code));
}

void CMemoInfoDataBrowseDlg::OnSize(UINT nType, int cx, int cy) {
    CMemoBrowseDialogBase::OnSize(nType, cx, cy);
    // A minimised window reports a size of zero, which would give the controls meaningless places.
    if (cx && cy) RelayOut();
}

// The editors take the places of the hidden controls; with more records
// the list covers the editor's area.
void CMemoInfoDataBrowseDlg::RelayOut() {
    CWnd* subjectPlace = GetDlgItem(IDC_SUBJECT_EDIT);
    CWnd* contentPlace = GetDlgItem(IDC_CONTENT_PLACE);
    // Sizes can arrive while the dialog is still being created, before the editors exist; the
    // layout then waits for the call in OnInitDialog.
    if (!m_pContent || !m_pSubject || !subjectPlace || !contentPlace || !m_list.m_hWnd) return;
    CRect subject, content, list;
    subjectPlace->GetWindowRect(&subject);
    contentPlace->GetWindowRect(&content);
    m_list.GetWindowRect(&list);
    ScreenToClient(&subject);
    ScreenToClient(&content);
    ScreenToClient(&list);
    m_pSubject->MoveWindow(&subject);
    m_pContent->MoveWindow(&content);
    // The top edge is computed from the content's place and not from the list's present one, so
    // switching back and forth does not shift it. The bottom edge stays.
    list.top = m_nMoreRecords ? content.top - kMoreListOverlap : content.bottom + kListGap;
    m_list.MoveWindow(&list);
    if (m_nMoreRecords) {
        m_list.BringWindowToTop();
        return;
    }
    CClientDC dc(this);
    // The dialog's font must be selected for the measured width of "A" to match the text shown;
    // the former font goes back before the device context ends.
    const HGDIOBJ previous = dc.SelectObject(HGDIOBJ(static_cast<DWORD>(SendMessage(WM_GETFONT))));
    const int w = dc.GetTextExtent("A", 1).cx;
    dc.SelectObject(previous);
    CRect client;
    m_list.GetClientRect(&client);
    // With a client width of 400 and w = 8, the subject gets 400 - 208 - 20 = 172 and the date
    // 120, leaving 11 * w + 20 = 108 free.
    m_list.SetColumnWidth(0, client.Width() - 26 * w - 20);
    m_list.SetColumnWidth(1, 15 * w);
}

BOOL CMemoInfoDataBrowseDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        const HWND focus = pMsg->hwnd;
        // A code typed in the stock box is looked up by the keyboard
        // spirit, whose choice comes back as "Compile Drag Data".
        if ((focus == m_stocks.m_hWnd || ::IsChild(m_stocks.m_hWnd, focus)) && TriggerKeyboardSpirit(this, pMsg)) {
            return TRUE;
        }
        // A negative key state means Ctrl is held down. Ctrl+Enter closes through OnCancel, so the
        // memo and the index are saved. It is tested before the plain Enter cases, which would
        // otherwise take the key.
        if (pMsg->wParam == VK_RETURN && GetKeyState(VK_CONTROL) < 0) {
            OnCancel();
            return TRUE;
        }
        // Enter moves on from the date to the text and from the list to the subject. In the
        // content editor none of these cases applies, and the key goes on to the base class.
        if (pMsg->wParam == VK_RETURN && m_pContent && m_pSubject) {
            if (focus == m_date.m_hWnd || ::IsChild(m_date.m_hWnd, focus)) {
                m_pContent->SetFocus();
                return TRUE;
            }
            if (focus == m_list.m_hWnd) {
                m_pSubject->SetFocus();
                return TRUE;
            }
            if (focus == GetDlgItem(IDC_SUBJECT_EDIT)->m_hWnd) {
                NextDlgCtrl();
                return TRUE;
            }
        }
        if (pMsg->wParam == VK_DELETE && focus == m_list.m_hWnd) {
            OnDelete();
            return TRUE;
        }
    }
    return CMemoBrowseDialogBase::PreTranslateMessage(pMsg);
}

// What is being edited is kept: the selected memo when it changed or
// holds text, else the editors as a new memo when they hold text.
void CMemoInfoDataBrowseDlg::OnCancel() {
    MemoRecord* record = SelectedRecord();
    const bool typed = !ContentText().IsEmpty() || !SubjectText().IsEmpty();
    // A selected memo keeps its date, while text without a selection becomes a new memo with the
    // picker's date. SaveIndex follows because this call may add a row or change a subject.
    if (record ? (record->GetState() != MemoRecord::kSaved || typed) : typed) SaveMemo(record != nullptr);
    SaveIndex();
    // The rows are emptied before the records they point to are freed.
    m_list.DeleteAllItems();
    m_records.clear();
    for (CRichEditViewExt** editor : {&m_pContent, &m_pSubject}) {
        // Clearing each pointer after its window is gone makes ContentText, SetEditors and
        // RelayOut pass over the editors if they are called while the dialog closes.
        if (*editor) (*editor)->DestroyWindow();
        *editor = nullptr;
    }
    CMemoBrowseDialogBase::OnCancel();
}
