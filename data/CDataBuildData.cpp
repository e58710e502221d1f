/*
 * Turns a list of checked rows, a choice of days and a file name into one build order. The list
 * begins with the market categories and grows at its end with stocks handed over by message;
 * m_stockCodes keeps their codes in the same order, so row numbers tie the two together. Building
 * reads the controls, settles the file, resolves the checked rows and then works out the days, and
 * each step can stop the order. The stocks travel in the global selection, the rest in a
 * BuildDataRecord.
 */
#include "data/CDataBuildData.h"

#include <cstdlib>

#include "comm/CStockInfo.h"
#include "comm/StockSelection.h"
#include "data/CDownloadData.h"
#include "formula/CZelMainLink.h"
#include "formula/DragDataRecord.h"
#include "formula/MarketCategoriesApi.h"
#include "formula/StockQueryApi.h"
#include "frame/DataJobRecords.h"
#include "frame/KeyboardSpiritApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/core/CTime.h"
#include "platform/sys/FileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/PageFrameApi.h"

namespace {

constexpr BYTE kBuildTickList = 18;
// What the list's own toggles send with "Compile Drag Data" besides the
// page itself: a double click.
constexpr WPARAM kBuildListDoubleClick = 515;
constexpr int kBuildEarliestYear = 1987;
constexpr time_t kBuildSecondsPerDay = 86400;
constexpr char kBuildFileTitle[] = "保存到数据文件";
constexpr char kBuildFileFilter[] =
    "翎川数据 (*.vtq,*.day,*.nmn,*.dat,*.dad,*.zip)|*.vtq;*.day;*.nmn;*.dat;*.dad;*.zip|所有文件 (*.*)|*.*||";
constexpr char kBuildSettingsWrong[] = " 设置有误，请重新调整！ ";
constexpr char kBuildTooManyDays[] = " 您输入的数值太大,导致了时间越界,请重新调整！ ";

// Packs a date into decimal digits: 7 March 2024 gives 2024 * 10000 + 3 * 100 + 7 = 20240307.
// Comparing two such numbers therefore compares the dates, which SetOrderDays relies on.
std::uint32_t TimeToYmd(const CTime& time) {
    return static_cast<std::uint32_t>(time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay());
}

}  // namespace

IMPLEMENT_DYNAMIC(CDataBuildData, CZelPropertyPage)

BEGIN_MESSAGE_MAP(CDataBuildData, CZelPropertyPage)
    ON_CONTROL(BN_CLICKED, CDataBuildData::kBrowseButton, &CDataBuildData::OnBrowse)
    ON_CONTROL(BN_CLICKED, CDataBuildData::kBuildButton, &CDataBuildData::OnBuild)
    ON_CONTROL(BN_CLICKED, CDataBuildData::kResetButton, &CDataBuildData::OnReset)
    ON_CONTROL(BN_CLICKED, CDataBuildData::kAddStockButton, &CDataBuildData::OnAddStock)
    ON_CONTROL(BN_CLICKED, CDataBuildData::kRangeMode, &CDataBuildData::OnRangeMode)
    ON_CONTROL(BN_CLICKED, CDataBuildData::kCountMode, &CDataBuildData::OnCountMode)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDataBuildData::OnStockHandOver)
END_MESSAGE_MAP()

CDataBuildData::CDataBuildData() : CZelPropertyPage(IDD, 0) {}

// DDX_Radio stores a position inside a radio group, counted from 0 at the button given, so the
// order and group borders in the template decide what the numbers mean. m_mode is 0 for the day
// range and 1 for the day count.
void CDataBuildData::DoDataExchange(CDataExchange* pDX) {
    CZelPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kRangeList, m_list);
    DDX_Control(pDX, kStartPicker, m_start);
    DDX_Control(pDX, kEndPicker, m_end);
    DDX_Radio(pDX, kDayBars, m_period);
    DDX_Radio(pDX, kRangeMode, m_mode);
    DDX_Text(pDX, kFileEdit, m_path);
}

BOOL CDataBuildData::OnInitDialog() {
    CZelPropertyPage::OnInitDialog();
    m_list.SetListType(kBuildTickList);
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, "", LVCFMT_LEFT, client.Width() - 20);
    FillList();
    OnRangeMode();
    const CTime earliest(1978, 1, 1, 0, 0, 0);
    const CTime latest(2038, 1, 1, 0, 0, 0);
    m_start.SetRange(&earliest, &latest);
    m_end.SetRange(&earliest, &latest);
    return TRUE;
}

// Appends at the end, which keeps earlier row numbers fixed. Image 1 is the checked state
// CheckedEntries looks for, so a new row starts checked.
void CDataBuildData::AddRow(const CString& text, int data) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), text, 1);
    m_list.SetItemData(row, static_cast<DWORD_PTR>(static_cast<LPARAM>(data)));
}

void CDataBuildData::FillList() {
    for (const MarketCategory& category : CollectMarketCategories(0, {})) AddRow(category.name, category.kind);
    // The row number at which handed-over stocks begin. It must be taken before the first stock is
    // added, because CheckedEntries subtracts it.
    m_categoryRows = m_list.GetItemCount();
}

void CDataBuildData::ShowRangeControls(bool range) {
    for (const int id : {kStartPicker, kEndPicker}) GetDlgItem(id)->ShowWindow(range ? SW_SHOW : SW_HIDE);
    for (const int id : {kDayCountEdit, kDayCountHint}) GetDlgItem(id)->ShowWindow(range ? SW_HIDE : SW_SHOW);
}

void CDataBuildData::OnRangeMode() {
    CheckRadioButton(kRangeMode, kCountMode, kRangeMode);
    ShowRangeControls(true);
}

void CDataBuildData::OnCountMode() {
    CheckRadioButton(kRangeMode, kCountMode, kCountMode);
    ShowRangeControls(false);
}

bool CDataBuildData::IsOwnKeyTarget(HWND focus) const {
    for (const int id : {kFileEdit, kDayCountEdit, kStartPicker, kEndPicker}) {
        const HWND control = ::GetDlgItem(m_hWnd, id);
        if (focus == control || ::IsChild(control, focus)) return true;
    }
    return false;
}

// Key presses inside the page may open the keyboard spirit, except where a control needs them: in
// the file, count and date fields, and the space bar on the list. A key it takes goes no further.
BOOL CDataBuildData::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        const HWND focus = ::GetFocus();
        const bool listSpace = pMsg->wParam == VK_SPACE && focus == m_list.m_hWnd;
        if (!IsOwnKeyTarget(focus) && !listSpace && TriggerKeyboardSpirit(this, pMsg)) return TRUE;
    }
    return CZelPropertyPage::PreTranslateMessage(pMsg);
}

void CDataBuildData::OnAddStock() { OpenKeyboardSpiritForChar(this, 0); }

LRESULT CDataBuildData::OnStockHandOver(WPARAM wParam, LPARAM lParam) {
    // These tests come before lParam is read as a record pointer. A message from the page itself,
    // a double click in the list or a sender without a record is dropped.
    if (wParam == reinterpret_cast<WPARAM>(static_cast<CWnd*>(this)) || wParam == kBuildListDoubleClick ||
        !CarriesDragRecord(wParam)) {
        return 0;
    }
    const auto* record = reinterpret_cast<const DragDataRecord*>(lParam);
    if (record == nullptr || GetActiveChildFrame() == nullptr) return 0;
    const CStockInfo* stock = FindStockOrCurrent(&record->stockCode, TRUE);
    if (stock == nullptr) return 0;
    // Shown by name, resolved by code.
    AddRow(stock->GetName(), kRangeStockEntry);
    // Belongs with the AddRow above: one code per added row, in the same order, or later rows
    // would resolve to the wrong stock. A stock handed over twice is listed twice.
    m_stockCodes.push_back(stock->code.GetCode());
    return 0;
}

void CDataBuildData::OnReset() {
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        LVITEM item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        item.iImage = 0;
        m_list.SetItem(&item);
    }
}

void CDataBuildData::OnBrowse() {
    const CString path = CDownloadData::BrowseDataFile(this, kBuildFileTitle, kBuildFileFilter);
    if (path.IsEmpty()) return;
    m_path = path;
    SetDlgItemText(kFileEdit, path);
}

std::vector<NameValuePair> CDataBuildData::CheckedEntries() const {
    std::vector<NameValuePair> entries;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        LVITEM item{};
        item.mask = LVIF_IMAGE | LVIF_PARAM;
        item.iItem = row;
        if (!m_list.GetItem(&item) || item.iImage != 1) continue;
        const int data = static_cast<int>(item.lParam);
        // With 12 category rows, row 13 is stock 13 - 12 = 1, the second code in m_stockCodes.
        // Category rows give a negative number and are entered by their text.
        const int stock = row - m_categoryRows;
        const bool handed = data == kRangeStockEntry && stock >= 0 && stock < static_cast<int>(m_stockCodes.size());
        entries.push_back({handed ? m_stockCodes[static_cast<std::size_t>(stock)] : m_list.GetItemText(row, 0), data});
    }
    return entries;
}

// In range mode endOrCount receives the last day, in count mode the number of days. A range of a
// single day is accepted; an end before the start or after today is refused.
bool CDataBuildData::SetOrderDays(BuildDataRecord& record) {
    const CTime now = CTime::GetCurrentTime();
    if (m_mode == 0) {
        CTime start;
        CTime end;
        m_start.GetTime(start);
        m_end.GetTime(end);
        record.start = TimeToYmd(start);
        record.endOrCount = TimeToYmd(end);
        if (record.endOrCount < record.start || record.endOrCount > TimeToYmd(now)) {
            AfxMessageBox(kBuildSettingsWrong);
            return false;
        }
        return true;
    }
    CString text;
    GetDlgItemText(kDayCountEdit, text);
    const long long days = std::strtoll(text, nullptr, 10);
    if (days < 0) {
        AfxMessageBox(kBuildSettingsWrong);
        return false;
    }
    const time_t nowSeconds = now.GetTime();
    // The first test must stay first: it keeps a huge count out of the multiplication and the
    // resulting time above zero. At 1700000000 seconds, 1700000000 / 86400 = 19675, so a count of
    // 19675 is refused at once, while 14000 passes but lands in 1985 and is refused by the year.
    if (days >= nowSeconds / kBuildSecondsPerDay ||
        CTime(nowSeconds - static_cast<time_t>(days) * kBuildSecondsPerDay).GetYear() < kBuildEarliestYear) {
        AfxMessageBox(kBuildTooManyDays);
        return false;
    }
    record.start = TimeToYmd(CTime(nowSeconds - static_cast<time_t>(days) * kBuildSecondsPerDay));
    record.endOrCount = static_cast<std::uint32_t>(days);
    return true;
}

void CDataBuildData::OnBuild() {
    if (!UpdateData(TRUE)) return;
    if (m_path.IsEmpty()) OnBrowse();
    if (m_path.IsEmpty()) return;
    if (::GetFileAttributes(m_path) != INVALID_FILE_ATTRIBUTES &&
        AfxMessageBox("指定文件: " + m_path + " 已经存在，如果继续，文件将被覆盖，继续吗？", MB_YESNO | MB_ICONQUESTION) !=
            IDYES) {
        return;
    }
    // The result is read back through CalcStockList, so nothing may refill that list before its
    // codes are copied below.
    CollectRangeStocks(CheckedEntries());
    if (CalcStockList().empty()) {
        AfxMessageBox(kBuildSettingsWrong);
        return;
    }
    BuildDataRecord record;
    if (!SetOrderDays(record)) return;
    // The job reads the stocks from the global selection.
    std::vector<StockCode> codes;
    codes.reserve(CalcStockList().size());
    for (const CStockInfo* stock : CalcStockList()) codes.push_back(stock->code);
    SetStockSelection(std::move(codes));
    // The record points at m_path instead of copying it and itself lives on this stack frame, so
    // the receiver must take what it needs during the call.
    record.path = &m_path;
    record.period = static_cast<std::uint32_t>(m_period);
    CDownloadData::HandOrder(*this, kBuildDataOrder, &record);
}
